/*
 * Covers the small helpers around command options, the emptying of the global tables and the
 * joining of numbered part files. The helpers are called directly with literal words. The join
 * tests work on real files in a temporary folder and compare the return code, the printed text,
 * the captured messages and the joined file.
 */
#include "commands/option_helpers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "base/md5.h"
#include "base/tables.h"
#include "base/tool_settings.h"
#include "commands/command_globals.h"
#include "commands/part_join.h"
#include "commands_test_support.h"
#include "files/coi.h"
#include "files/coi_table.h"
#include "files/file_set_parms.h"
#include "support/message_capture.h"

using testsupport::MessageCapture;
using testsupport::TempFolder;
using Strings = std::vector<std::string>;

TEST(OptionHelpers, HelpWords) {
  for (const char *w : {"-h", "-help", "-?", "/?", "/help"}) EXPECT_TRUE(isHelpOption(w)) << w;
  // The match is exact and case-sensitive, and the slash form exists only for "/?" and "/help",
  // not for "/h".
  for (const char *w : {"-H", "help", "-hel", "/h", ""}) EXPECT_FALSE(isHelpOption(w)) << w;
}

TEST(OptionHelpers, OptionValuesInTheSameOrTheNextWord) {
  const char *words[] = {"+-to=x", "-to", "out.txt", "-tofile", "-to"};
  int index = 0;
  const char *value = nullptr;
  // The value after "=" is in the same word, so the index stays at 0; a leading "+" doesn't
  // prevent the match.
  EXPECT_TRUE(getOptionValue(words, 5, &index, "-to", &value));
  EXPECT_STREQ(value, "x");
  EXPECT_EQ(index, 0);
  index = 1;
  // Here the value is the next word, and the index moves from 1 to 2 so that the caller's loop
  // doesn't read "out.txt" as a word of its own.
  EXPECT_TRUE(getOptionValue(words, 5, &index, "-to", &value));
  EXPECT_STREQ(value, "out.txt");
  EXPECT_EQ(index, 2);
  index = 3;
  // "-tofile" merely begins with the option, so it is no match and the value is set to null.
  EXPECT_FALSE(getOptionValue(words, 5, &index, "-to", &value));
  EXPECT_EQ(value, nullptr);
  MessageCapture messages;
  index = 4;
  // A missing value also returns false; the message is what tells it from an option that isn't
  // there.
  EXPECT_FALSE(getOptionValue(words, 5, &index, "-to", &value));
  EXPECT_EQ(messages.texts(), Strings{"missing parameter after option -to"});
}

TEST(OptionHelpers, PartSuffixDigits) {
  EXPECT_EQ(partSuffixDigits(".part001"), 3);
  EXPECT_EQ(partSuffixDigits(".part7"), 1);
  EXPECT_EQ(partSuffixDigits(".txt"), 0);
  MessageCapture messages;
  // A letter after the digits spoils the whole suffix: the result is 0, not the 1 digit before it.
  EXPECT_EQ(partSuffixDigits(".part1a"), 0);
  EXPECT_EQ(messages.texts(), Strings{"non-digit character 'a' is not allowed"});
}

TEST(OptionHelpers, SeedRandomDependsOnTheTexts) {
  // A null pointer ends each list, while an empty text in the middle is an ordinary element.
  const char *a[] = {"one", "", nullptr}, *b[] = {"two", nullptr};
  seedRandom(a);
  int first = rand();
  seedRandom(a);
  int again = rand();
  seedRandom(b);
  int other = rand();
  // Within the same second the same texts give the same numbers.
  if (first == again) {
    EXPECT_NE(first, other);
  }
}

TEST(OptionHelpers, GlobalTablesAreEmptiedAtShutdown) {
  // Each table gets an entry first, as a size of 0 afterwards would prove nothing for a table that
  // was empty anyway.
  Coi coi("listed.txt");
  flist.insertCopy(&coi);
  patternWords.addEntry("word");
  extraBinaryExtensions.addEntry(".xyz");
  freeGlobalTables();
  EXPECT_EQ(flist.size(), 0);
  EXPECT_EQ(patternWords.numberOfEntries(), 0);
  EXPECT_EQ(extraBinaryExtensions.numberOfEntries(), 0);
}

namespace {
std::string md5Hex(const std::string &data) {
  ZMTMD5 md5;
  md5.update(data.data(), data.size());
  const uint8_t *d = md5.digest();
  char hex[33];
  for (int i = 0; i < 16; i++) snprintf(hex + 2 * i, 3, "%02x", d[i]);
  return hex;
}

// Parts 01 and 02 are consecutive and 04 lies behind a gap, so a join has to stop after two parts:
// 12 + 11 = 23 bytes.
class PartJoin : public testing::Test {
 protected:
  PartJoin() : folder("parts") {
    first = folder.write("data.bin.part01", "first part, ");
    folder.write("data.bin.part02", "second part");
    folder.write("data.bin.part04", "after a gap");
    output = folder.file("data.bin");
    // The join creates this file, not folder.write, so it is registered with the folder by hand.
    folder.track(output);
  }
  // One test sets this global to overwrite an existing output; later tests must not inherit that.
  ~PartJoin() override { toolSettings.yes = 0; }
  int join(const char *firstPart, int testOnly, const char *md5, std::string *out) {
    testing::internal::CaptureStdout();
    // No output name is given, so the result goes to the first part's name without its suffix,
    // data.bin.
    int rc = joinParts(firstPart, nullptr, testOnly, md5);
    *out = testing::internal::GetCapturedStdout();
    return rc;
  }
  TempFolder folder;
  std::string first, output;
  const std::string joined = "first part, second part";
};
}  // namespace

TEST_F(PartJoin, JoinsUntilAPartIsMissingAndVerifies) {
  std::string out;
  std::string md5 = md5Hex(joined);
  EXPECT_EQ(join(first.c_str(), 0, md5.c_str(), &out), 0);
  EXPECT_EQ(testsupport::readWhole(output), joined);
  EXPECT_EQ(out, output + " created from 2 files, 23 total bytes.\nmd5 = " + md5 +
                     "   [verify] - OK\n");

  toolSettings.yes = 1;  // the output exists now
  MessageCapture messages;
  // The digest given here cannot match the joined parts, so the verification ends without "OK" and
  // the call returns 9.
  EXPECT_EQ(join(first.c_str(), 0, "0123456789abcdef0123456789abcdef", &out), 9);
  EXPECT_EQ(messages.texts(), Strings{"checksum mismatch - re-read of output files failed."});
  EXPECT_NE(out.find("[verify] \n"), std::string::npos) << out;
}

TEST_F(PartJoin, TestOnlyAndNamesThatCannotStart) {
  std::string out;
  MessageCapture messages;
  // Starting from part 02 still joins from part 01, as the 23 bytes and the digest of the full
  // text show; the other name is only reported.
  EXPECT_EQ(join(folder.file("data.bin.part02").c_str(), 1, nullptr, &out), 0);
  EXPECT_EQ(messages.texts(),
            Strings{"int. error while building name: " + folder.file("data.bin.part01")});
  EXPECT_EQ(out, "tested join of 2 files, 23 total bytes.\nmd5 = " + md5Hex(joined) + "    \n");
  // A test-only join reads and counts the parts but leaves no output file.
  EXPECT_FALSE(testsupport::exists(output));
  messages.clear();
  EXPECT_EQ(join(folder.file("data.bin").c_str(), 1, nullptr, &out), 9);
  EXPECT_EQ(join(folder.file("other.part01").c_str(), 1, nullptr, &out), 9);
  EXPECT_EQ(messages.texts(),
            (Strings{"expecting input filename ending like .part1, .part001 etc.",
                     "first input file not found: " + folder.file("other.part01")}));
}
