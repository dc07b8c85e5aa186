/*
 * Checks the freeze steps for single files, the lookup in a recorded time list and the status
 * line. The file steps write to global list handles, which the fixture points at temporary files
 * and which the tests read back after closing them. A file that can't be read ends up among the
 * kept messages, while a missing mode is returned as an error.
 */
#include "commands/freeze_files.h"

#include <gtest/gtest.h>

#include <string>

#include "base/progress.h"
#include "base/tool_settings.h"
#include "commands/file_commands.h"
#include "commands/freeze_messages.h"
#include "commands_test_support.h"
#include "support/message_capture.h"

using testsupport::TempFolder;

namespace {

class FreezeFiles : public testing::Test {
 protected:
  // The handles have to be open before a step runs. Quiet mode keeps status output out of the test
  // log.
  FreezeFiles() : folder("freeze") {
    freezeKeptMessages.reset();
    for (int i = 0; i < 3; i++) {
      paths[i] = folder.file("list" + std::to_string(i) + ".txt");
      folder.track(paths[i]);
      lists[i] = fsOpen(paths[i].c_str(), "wb");
    }
    freezeFileMd5List = lists[0];
    freezeArchiveMd5List = lists[1];
    freezeTimeSizeList = lists[2];
    toolSettings.quiet = 1;
  }
  // Closes the files before the temporary folder, a member, is destroyed and removes them.
  ~FreezeFiles() override {
    closeLists();
    freezeKeptMessages.reset();
    freezePreviousDirTimes = nullptr;
    toolSettings.quiet = 0;
    toolSettings.verbose = 0;
  }
  void closeLists() {
    for (FILE *&f : lists)
      if (f) fclose(f), f = nullptr;
    freezeFileMd5List = freezeArchiveMd5List = freezeTimeSizeList = nullptr;
  }
  // Closes all three lists so that buffered text reaches the file; call it after the last step of
  // a test.
  std::string list(int i) {
    closeLists();
    return testsupport::readWhole(paths[i]);
  }
  TempFolder folder;
  std::string paths[3];
  FILE *lists[3] = {};
};

TEST_F(FreezeFiles, DigestAndTimeLinesAndNewestTimes) {
  std::string abc = folder.write("abc.txt", "abc");
  int64_t newest = 0, tree = 0;
  // Both modes run on the same file, so the lists show what they share: each adds a digest line
  // and a time line.
  ASSERT_EQ(freezeMd5File(abc.c_str(), &newest, &tree, 1), 0);
  ASSERT_EQ(freezeCopyFile(abc.c_str(), &newest, &tree, 1), 0);
  EXPECT_GT(newest, 0);
  EXPECT_EQ(newest, tree);
  // The well-known MD5 of "abc".
  std::string digest = "900150983cd24fb0d6963f7d28e17f72 *" + abc + "\n";
  EXPECT_EQ(list(0), digest + digest);
  EXPECT_EQ(list(1), digest);  // only the copy mode writes the archive list
  char expected[64];
  // Time and size are both padded to 15 digits, so the size 3 ends a run of 14 zeros.
  snprintf(expected, sizeof expected, "%015lld %015lld ", (long long)newest, 3LL);
  EXPECT_EQ(list(2), std::string(expected) + abc + "\n" + expected + abc + "\n");
}

TEST_F(FreezeFiles, UnreadableFileIsKept) {
  int64_t newest = 0, tree = 0;
  std::string gone = folder.file("gone.txt");
  testing::internal::CaptureStdout();
  // Returns 0 although the read failed, and writes no digest line; the kept message is the trace
  // of it.
  EXPECT_EQ(freezeMd5File(gone.c_str(), &newest, &tree, 1), 0);
  testing::internal::GetCapturedStdout();
  ASSERT_EQ(freezeKeptMessages.numberOfEntries(), 1);
  EXPECT_EQ(std::string(freezeKeptMessages.getEntry(0, __LINE__)),
            "error: failed to read:\n   " + gone);
  EXPECT_EQ(list(0), "");
}

TEST_F(FreezeFiles, WithoutAModeTheWalkStops) {
  toolSettings.quiet = 0;
  testsupport::MessageCapture capture;
  int64_t newest = 0, tree = 0;
  EXPECT_EQ(freezeFile("x", &newest, &tree, 0), 9);
  EXPECT_TRUE(capture.has("no command supplied for directory")) << capture.joined();
}

TEST(FreezeLists, ListedNumberOfAFolder) {
  // Three names share the start "src", so the lookup has to compare whole names: "src" gives 456
  // and not 123, and "sr" gives 0. Without a recorded list the result is 0 too.
  freezePreviousDirTimes =
      "000000000000123 src\\01-arc-part.zip\r\n000000000000456 src\r\n000000000000789 src\\b\r\n";
  EXPECT_EQ(lookupListedNumber("src"), 456);
  EXPECT_EQ(lookupListedNumber("src\\b"), 789);
  EXPECT_EQ(lookupListedNumber("sr"), 0);
  freezePreviousDirTimes = nullptr;
  EXPECT_EQ(lookupListedNumber("src"), 0);
}

TEST(FreezeStatus, PaddedLineEndsWithCarriageReturnUnlessAsked) {
  // The line begins with this counter, so it has to start from zero for the expected "0000".
  scanCounter.reset();
  testing::internal::CaptureStdout();
  freezeStatusLine("zip ", "done", "a\\very\\long\\folder\\name\\that\\goes\\on\\and\\on\\x.txt",
                   1, 7, 0);
  freezeStatusLine("zip ", "done", "short", 0, 7, 1);
  std::string out = testing::internal::GetCapturedStdout();
  // The file name is cut off and the last 40 characters of the folder remain, which drops "a\v"
  // from the front.
  std::string first = "0000 zip  done 007 " +
                      std::string("ery\\long\\folder\\name\\that\\goes\\on\\and\\on") + " ";
  // Padding to 76 columns lets a short line cover a longer one printed before it with "\r".
  first.resize(76, ' ');
  std::string second = "0000 zip  done 007 short ";
  second.resize(76, ' ');
  EXPECT_EQ(out, first + "\r" + second + "\n");
}

}  // namespace
