// The streaming and in-memory replace steps and the replace self-test.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#ifdef _WIN32
#include <io.h>
#include <sys/stat.h>
#endif

#include "commands/file_commands.h"
#include "commands/replace_command.h"
#include "commands_test_support.h"
#include "files/coi.h"
#include "files/coi_cache.h"
#include "files/file_sets_test_support.h"
#include "output_capture.h"
#include "support/message_capture.h"

using testsupport::MessageCapture;
using testsupport::OutputCapture;
using testsupport::TempFolder;
using Strings = std::vector<std::string>;

namespace {

// Runs both replace forms on files of a temporary tree. Patterns are kept in the global
// replacePatterns in the order they were added, and stream() and inMemory() apply them to one file
// and return its result code.
class Replace : public fstest::FileSetTest {
 protected:
  Replace() : tree("replace") {}
  void SetUp() override {
    FileSetTest::SetUp();
    replacePatterns.clear();
    commandChain.init();
    commandChain.collectText = 1;  // the streaming summary goes to the chain
  }
  ~Replace() override {
    replacePatterns.clear();
    // This is 300 * 1024 * 1024; tests lower the limit to a few bytes, which would make later
    // in-memory replaces fail.
    memLimit = 314572800;
  }
  static void pattern(const std::string &from, const std::string &to) {
    // Lengths are passed separately, so a pattern isn't cut off at a NUL.
    replacePatterns.add(from.data(), static_cast<int32_t>(from.size()), to.data(),
                        static_cast<int32_t>(to.size()), false);
  }
  static Strings lines() {
    Strings out;
    for (int32_t i = 0; i < commandChain.textOut->lineCount(); i++)
      out.push_back(commandChain.textOut->getLine(i));
    return out;
  }
  int stream(const std::string &path) {
    Coi coi(path.c_str());
    return replaceInFile(&coi);
  }
  int inMemory(const std::string &path) {
    Coi coi(path.c_str());
    return replaceInMemory(&coi);
  }
  TempFolder tree;
};

TEST_F(Replace, StreamingMatchAcrossTheFirstBlockBoundaryIsFoundOnce) {
  std::string text(200000, '.');
  // The match covers 99096 to 99103, four bytes on each side of the boundary at 99100. It would be
  // missed if blocks were searched separately, and counted twice if the overlap were searched
  // again.
  text.replace(99100 - 4, 8, "ABCDEFGH");
  std::string f = tree.write("big.dat", text);
  pattern("ABCDEFGH", "abcdefgh");
  toolSettings.quiet = 0;
  {
    OutputCapture out;
    EXPECT_EQ(stream(f), 0);
  }
  std::string want = text;
  want.replace(99100 - 4, 8, "abcdefgh");
  // Comparing inside EXPECT_TRUE keeps a failure from printing two texts of 200000 characters.
  EXPECT_TRUE(testsupport::readWhole(f) == want);
  ASSERT_FALSE(lines().empty());
  // The first number counts the hits and the second the patterns that were hit.
  EXPECT_NE(lines().back().find("[001/1/0] "), std::string::npos) << lines().back();
  // The next search position is right behind the match, 99104, so that no byte of it is looked at
  // again.
  EXPECT_EQ(replacePatterns.entries[0].nextPosition, 99100 + 4);
}

TEST_F(Replace, StreamingFirsthitSimulationAndTheUnequalRefusal) {
  std::string f = tree.write("f.txt", "xAxAxBx");
  pattern("A", "a");
  pattern("B", "b");
  toolSettings.firstHit = 1;
  toolSettings.quiet = 1;
  EXPECT_EQ(stream(f), 0);
  // The first hit ends the work for the whole file: the second "A" is left alone and so is the
  // "B", although it belongs to another pattern.
  EXPECT_EQ(testsupport::readWhole(f), "xaxAxBx");
  toolSettings.firstHit = 0;

  // Simulation counts and says "hits", and never opens the file for writing.
  std::string s = tree.write("s.txt", "xAxAxBx");
#ifdef _WIN32
  // A read-only file turns an attempt to open it for writing into a failure, which is how the test
  // proves that simulation doesn't try.
  ASSERT_EQ(_chmod(s.c_str(), _S_IREAD), 0);
#endif
  toolSettings.sim = 1;
  toolSettings.quiet = 0;
  std::string printed;
  {
    OutputCapture out;
    EXPECT_EQ(stream(s), 0);
    printed = out.text();
  }
  // Two hits of "A" and one of "B" make 3, which the summary below shows as 3 hits from 2
  // patterns.
  EXPECT_NE(printed.find(" : 3 hits "), std::string::npos) << printed;
  EXPECT_EQ(printed.find("changes"), std::string::npos) << printed;
  EXPECT_EQ(testsupport::readWhole(s), "xAxAxBx");
  EXPECT_NE(lines().back().find("[003/2/0] "), std::string::npos) << lines().back();
#ifdef _WIN32
  // The file has to be writable again so that the refusal below comes from the pattern lengths and
  // not from the file.
  _chmod(s.c_str(), _S_IREAD | _S_IWRITE);
#endif

  // Outside simulation a target of another length is refused before anything is written.
  toolSettings.sim = 0;
  replacePatterns.clear();
  pattern("A", "aa");
  MessageCapture messages;
  EXPECT_EQ(stream(s), 9);
  EXPECT_TRUE(messages.has("replace: the streaming form needs every target as long as its source: " + s));
  EXPECT_EQ(testsupport::readWhole(s), "xAxAxBx");
}

TEST_F(Replace, MissingAndEmptyFiles) {
  pattern("A", "a");
  MessageCapture messages;
  // A file that cannot be read is an error with code 1, while an empty one is only reported and
  // gives 0.
  EXPECT_EQ(stream(tree.file("none.txt")), 1);
  EXPECT_TRUE(messages.has("unable to read: "));
  std::string e = tree.write("e.txt", "");
  EXPECT_EQ(inMemory(e), 0);
  EXPECT_TRUE(messages.has("empty file: " + e + " - skipping"));
}

TEST_F(Replace, InMemoryGrowsTheFileAndReportsTheSize) {
  std::string text(100, '.');
  text.replace(10, 3, "abc");
  text.replace(50, 3, "abc");
  std::string f = tree.write("m.txt", text);
  pattern("abc", "abcde");
  std::string printed;
  {
    OutputCapture out;
    EXPECT_EQ(inMemory(f), 0);
    printed = out.text();
  }
  std::string result = testsupport::readWhole(f);
  // Two hits grow by 2 bytes each: 100 + 4 = 104. The second match moves from 50 to 52 because of
  // the first.
  EXPECT_EQ(result.size(), 104u);
  EXPECT_EQ(result.substr(10, 5), "abcde");
  EXPECT_EQ(result.substr(52, 5), "abcde");
  EXPECT_NE(printed.find("[002/1/0] "), std::string::npos) << printed;
  EXPECT_NE(printed.find("   +4 bytes\n"), std::string::npos) << printed;
}

TEST_F(Replace, InMemoryPatternsWorkOnEachOthersResult) {
  std::string f = tree.write("a.txt", std::string(1000, 'a'));
  pattern("a", "bb");
  pattern("b", "ccc");
  toolSettings.quiet = 1;
  MessageCapture messages;
  EXPECT_EQ(inMemory(f), 0);
  // The patterns run one after the other over the whole text: 1000 "a" become 2000 "b", and these
  // become 6000 "c". The original holds no "b", so a count made on it alone would miss the second
  // step.
  EXPECT_TRUE(testsupport::readWhole(f) == std::string(6000, 'c'));
  EXPECT_FALSE(messages.has("internal")) << messages.joined();

  // The growth that the first count could not see still honours the memory limit.
  std::string g = tree.write("g.txt", std::string(1000, 'a'));
  // The file (1000) and the first result (2000) fit, and only the second result (6000) goes over
  // the limit. The file must then be unchanged, so nothing may be written before all patterns are
  // done.
  memLimit = 3000;
  EXPECT_EQ(inMemory(g), 9);
  EXPECT_TRUE(messages.has("memory limit exceeded: " + g)) << messages.joined();
  EXPECT_TRUE(testsupport::readWhole(g) == std::string(1000, 'a'));
}

TEST_F(Replace, InMemoryRefusesFilesAboveTheMemoryLimit) {
  std::string a = tree.write("a.txt", std::string(100, 'a'));
  std::string b = tree.write("b.txt", std::string(100, 'a'));
  pattern("a", "b");
  memLimit = 50;
  MessageCapture messages;
  // Each file of 100 bytes is over the limit of 50 and gets its own error, but the general note
  // about the limit isn't repeated.
  EXPECT_EQ(inMemory(a), 9);
  EXPECT_EQ(inMemory(b), 9);
  int errors = 0, notes = 0;
  for (const std::string &m : messages.texts()) {
    if (m.find("file too large to load: ") == 0) errors++;
    if (m.find("some file(s) are larger than the memory limit") == 0) notes++;
  }
  EXPECT_EQ(errors, 2);
  EXPECT_LE(notes, 1);  // once per run: an earlier test may have given it already
  EXPECT_TRUE(testsupport::readWhole(a) == std::string(100, 'a'));
}

// The stand-in for the tool: checks the command and writes the expected result, or a
// corrupted one.
bool corruptResult = false;
// Kept outside the function because standIn is passed as a plain callback and the test reads the
// command line afterwards.
std::string seenCommand;
void standIn(const std::string &line) {
  seenCommand = line;
  std::string expected = testsupport::readWhole("tmp\\rep007dst.dat");
  // Flipping one bit keeps the size equal, so only a comparison of the contents can notice the
  // difference.
  if (corruptResult && !expected.empty()) expected[expected.size() / 2] ^= 1;
  FILE *f = fsOpen("tmp\\rep007dst2.dat", "wb");
  if (!f) return;
  fwrite(expected.data(), 1, expected.size(), f);
  fclose(f);
}

TEST_F(Replace, SelfTestComparesTheToolsResult) {
  // The self-test uses paths relative to the current folder, so the test moves into its own tree
  // and creates "tmp" there.
  tree.enter();
  fsMakeDir("tmp");
  const char *names[] = {"tmp\\rep007pat.txt", "tmp\\rep007src.dat", "tmp\\rep007dst.dat",
                         "tmp\\rep007dst2.dat"};
  for (const char *n : names) tree.track(tree.file(n));
  {
    // The recorder takes the place of the command interpreter: it reports 0 and calls standIn,
    // which writes the result file the self-test then compares.
    testsupport::CommandRecorder recorder(0, standIn);
    corruptResult = false;
    // The number 7 gives the three-digit part of the file names, rep007.
    EXPECT_EQ(replaceSelfTest(7), 0);
    EXPECT_EQ(seenCommand,
              ".\\zmt replace -quiet=2 -yes -bylist tmp\\rep007pat.txt tmp\\rep007src.dat -to "
              "tmp\\rep007dst2.dat");
  }
  std::string list;  // a text file: CR LF on Windows
  for (char c : testsupport::readWhole("tmp\\rep007pat.txt"))
    if (c != '\r') list += c;
  EXPECT_EQ(list.substr(0, 8), ":binary\n");
  // Eleven line ends, the one of the ":binary" line included.
  EXPECT_EQ(std::count(list.begin(), list.end(), '\n'), 11);
  {
    testsupport::CommandRecorder recorder(0, standIn);
    corruptResult = true;
    MessageCapture messages;
    OutputCapture out;
    // The command itself still returns 0, so the 10 comes from comparing the files.
    int rc = replaceSelfTest(7);
    std::string printed = out.text();
    EXPECT_EQ(rc, 10);
    EXPECT_TRUE(messages.has("Replace result mismatch:"));
  }
  // The files go first, as the folder can only be removed when empty.
  for (const char *n : names) fsRemoveFile(n);
  fsRemoveDir("tmp");
}

}  // namespace
