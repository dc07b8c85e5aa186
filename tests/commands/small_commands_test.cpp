// The TAB scan, detab, entab, delete and version-report steps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#ifdef _WIN32
#include <io.h>
#else
#include <sys/stat.h>
#endif

#include "base/key_map.h"
#include "commands/file_commands.h"
#include "commands/tab_commands.h"
#include "commands/version_report.h"
#include "commands_test_support.h"
#include "files/coi_cache.h"
#include "files/file_sets_test_support.h"
#include "files/tree_walk.h"
#include "output_capture.h"
#include "support/message_capture.h"

using testsupport::MessageCapture;
using testsupport::OutputCapture;
using testsupport::TempFolder;

namespace {

// Drops carriage returns, so one expected text fits a rewrite that ends its lines with LF or with
// CRLF.
std::string noCr(std::string s) {
  std::string out;
  for (char c : s)
    if (c != '\r') out += c;
  return out;
}

class SmallCommands : public fstest::FileSetTest {
 protected:
  SmallCommands() : tree("small") {}
  // Puts back globals that outlive the test: a small memLimit left by a test that ended early
  // would make later files look too large, and the indent counters would add up from test to test.
  ~SmallCommands() override {
    memLimit = 314572800;
    for (int32_t &n : indentWidthFiles) n = 0;
  }
  int walk(int type) {
    int32_t files = 0, folders = 0;
    int64_t bytes = 0;
    return runWalkAllTrees(type, &files, &folders, &bytes);
  }
  TempFolder tree;
};

// A TAB fills up to the next multiple of the width. In "abcd\te" with width 4 the text already
// ends on a stop, so the TAB gives four blanks, not none.
TEST(DetabLine, WidensTabsToTheNextStop) {
  struct Case {
    const char *line;
    int width, size;
    const char *expected;
  } cases[] = {
      {"a\tb", 4, 64, "a   b"},
      {"\tx", 4, 64, "    x"},
      {"abcd\te", 4, 64, "abcd    e"},
      {"a\tb", 8, 64, "a       b"},
      {"a\tb", 4, 3, "a "},  // cut at size - 1, still terminated
  };
  for (const Case &c : cases) {
    char out[64];
    // The filler makes a missing terminator visible: the compared string would run on into the z
    // characters.
    memset(out, 'z', sizeof out);
    detabLine(c.line, out, c.size, c.width);
    EXPECT_EQ(std::string(out), c.expected) << c.line << " " << c.width;
  }
}

TEST_F(SmallCommands, DetabAndEntabRewriteTheFile) {
  toolSettings.tabSize = 4;
  toolSettings.yes = 1;
  toolSettings.quiet = 1;
  // The last line has no line end here but gets one in the rewritten file. Each line holds one
  // TAB, hence the count of 2 below.
  std::string a = tree.write("a.txt", "a\tb\n\tc");
  EXPECT_EQ(detabFile(a.c_str(), nullptr), 0);
  EXPECT_EQ(noCr(testsupport::readWhole(a)), "a   b\n    c\n");
  EXPECT_EQ(toolSettings.tabsConverted, 2);

  // The blank right before the stop at 4 becomes a TAB; the two leading ones do not reach one.
  std::string e = tree.write("e.txt", "  x y\n        z\n");
  OutputCapture out;
  EXPECT_EQ(entabFile(e.c_str()), 0);
  // The eight leading blanks of the second line span two stops of 4 and shrink to two TABs.
  EXPECT_EQ(noCr(testsupport::readWhole(e)), "  x\ty\n\t\tz\n");
  // This line is printed although quiet is set.
  EXPECT_TRUE(out.has("entab: " + e));
}

// The return code is 0 with or without a rewrite, so only the file itself and the counter show
// what happened.
TEST_F(SmallCommands, DetabWithoutYesOnlyReportsAndLeavesTheFile) {
  toolSettings.tabSize = 4;
  std::string a = tree.write("a.txt", "a\tb\n");
  EXPECT_EQ(detabFile(a.c_str(), nullptr), 0);
  EXPECT_EQ(testsupport::readWhole(a), "a\tb\n");
  EXPECT_EQ(toolSettings.filesWithTabs, 1);
}

// Result 5 means skipped, as opposed to 9 for a failure. The empty file is skipped silently, the
// other two with a message.
TEST_F(SmallCommands, DetabSkipsEmptyTooLargeAndNulFiles) {
  MessageCapture messages;
  std::string empty = tree.write("empty.txt", "");
  EXPECT_EQ(detabFile(empty.c_str(), nullptr), 5);
  EXPECT_EQ(messages.count(), 0u);

  // Ten digits, a TAB and a newline make 12 characters, so a file that just equals the limit of 12
  // is already refused.
  std::string big = tree.write("big.txt", "0123456789\t\n");
  memLimit = 12;
  EXPECT_EQ(detabFile(big.c_str(), nullptr), 5);
  EXPECT_TRUE(messages.has("skip: " + big + " - file too large"));
  EXPECT_EQ(toolSettings.overMemLimit, 1);
  memLimit = 314572800;

  // The explicit length is needed: built from the bare literal, the string would end at the null
  // byte and hold nothing but "a".
  std::string nul = tree.write("zero.txt", std::string("a\0\tb\n", 5));
  EXPECT_EQ(detabFile(nul.c_str(), nullptr), 5);
  EXPECT_TRUE(messages.has("text contains null byte(s)"));
}

#ifndef _WIN32
// A device that takes no bytes: the write (or the close that flushes it) fails.
TEST_F(SmallCommands, FailedWritesAreReportedNotDone) {
  toolSettings.tabSize = 4;
  toolSettings.yes = 1;
  toolSettings.quiet = 1;
  MessageCapture messages;
  std::string a = tree.write("a.txt", "a\tb\n");
  // The second argument names another output; with a null one, as in the tests above, detabFile
  // rewrites its input.
  EXPECT_EQ(detabFile(a.c_str(), "/dev/full"), 9);
  EXPECT_TRUE(messages.has("no space left")) << messages.joined();
}
#endif

TEST_F(SmallCommands, TabScanCountsIndentWidths) {
  std::string f = tree.write("ind.txt", "    four\n        eight\nplain\n");
  std::string t = tree.write("tab.txt", "\tx\n");
  toolSettings.indentFilter = 4;
  {
    OutputCapture out;
    EXPECT_EQ(scantabFile(f.c_str()), 0);
    EXPECT_EQ(out.text(), f + "\n");
  }
  EXPECT_EQ(indentWidthFiles[4], 1);
  // The file has a line indented by eight blanks, yet a filter of 8 prints nothing, because the
  // file is classed under width 4.
  toolSettings.indentFilter = 8;
  {
    OutputCapture out;
    EXPECT_EQ(scantabFile(f.c_str()), 0);
    EXPECT_EQ(out.text(), "");
  }
  toolSettings.indentFilter = 0;
  toolSettings.verbose = 2;
  {
    OutputCapture out;
    EXPECT_EQ(scantabFile(f.c_str()), 0);
    // Width 4 counts two lines, since both 4 and 8 blanks are multiples of it, while width 8
    // counts one.
    EXPECT_TRUE(out.has("indent 4: " + f + "\n   03/000 04/002 05/000 06/000 07/000 08/001 \n"))
        << out.text();
  }
  toolSettings.verbose = 0;
  // Three scans of a file indented with blanks leave this counter alone; the file with a real TAB
  // raises it.
  EXPECT_EQ(toolSettings.filesWithTabs, 0);
  {
    OutputCapture out;
    EXPECT_EQ(scantabFile(t.c_str()), 0);
    EXPECT_TRUE(out.has(t)) << out.text();
  }
  EXPECT_EQ(toolSettings.filesWithTabs, 1);
  MessageCapture messages;
  EXPECT_EQ(scantabFile(tree.file("missing.txt").c_str()), 9);
  EXPECT_TRUE(messages.has("cannot read.9: "));
}

// Files at both depths go while sub stays, and foldersSeen remains 0 even though the walk went
// into sub.
TEST_F(SmallCommands, DeleteTouchesNoFolderWithoutWithdirs) {
  tree.write("top.txt", "x");
  tree.write("sub\\inner.txt", "y");
  ASSERT_EQ(parse("-dir \"" + tree.path() + "\""), 0);
  OutputCapture out;
  EXPECT_EQ(walk(27), 0);
  EXPECT_FALSE(testsupport::exists(tree.file("top.txt")));
  EXPECT_FALSE(testsupport::exists(tree.file("sub\\inner.txt")));
  EXPECT_TRUE(testsupport::exists(tree.file("sub")));
  EXPECT_EQ(toolSettings.filesDeleted, 2);
  EXPECT_EQ(toolSettings.foldersSeen, 0);
  EXPECT_TRUE(out.has("DEL : "));
}

TEST_F(SmallCommands, DeleteWithDirsRemovesEmptiedFolders) {
  std::string sub = tree.file("sub");
  tree.write("sub\\inner.txt", "y");
  toolSettings.withDirs = 1;
  toolSettings.quiet = 1;
  // The file goes first, so that sub is empty when deleteOneDir gets to it.
  EXPECT_EQ(deleteOneFile(tree.file("sub\\inner.txt").c_str()), 0);
  EXPECT_EQ(deleteOneDir(sub.c_str(), 1, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
  EXPECT_FALSE(testsupport::exists(sub));
  EXPECT_EQ(toolSettings.foldersDeleted, 1);
}

#ifdef _WIN32
TEST_F(SmallCommands, ReadOnlyFileIsDeletedAndSaysSo) {
  std::string f = tree.write("ro.txt", "x");
  // Windows refuses to delete a read-only file, so a return of 0 below means that deleteOneFile
  // lifted the protection itself.
  ASSERT_EQ(_chmod(f.c_str(), _S_IREAD), 0);
  OutputCapture out;
  EXPECT_EQ(deleteOneFile(f.c_str()), 0);
  EXPECT_FALSE(testsupport::exists(f));
  EXPECT_TRUE(out.has("DEL : " + f)) << out.text();
  EXPECT_TRUE(out.has("(was write protected)")) << out.text();
  EXPECT_EQ(toolSettings.protectedFilesDeleted, 1);
}
#endif

TEST_F(SmallCommands, VersionRecordIsReported) {
  struct Case {
    const char *content;
    uint8_t numberOnly;
    int rc;
    const char *expected;
  } cases[] = {
      {"xx $version:vernum=1.0.3,fix=2$ yy", 1, 0, "1.0.3.2"},
      {"$version:vernum=1.0.3$", 1, 0, "1.0.3"},
      {"$version:vernum=1.0.,fix=7$", 1, 0, "1.0.7"},
      {"$version:name=tool,vernum=2,os=w$", 0, 0, "\ttool\t\tw\t2\t\t\t\t"},
      {"no record here", 1, 1, nullptr},
      {"$version:name=x$", 1, 9, nullptr},
  };
  int i = 0;
  for (const Case &c : cases) {
    std::string f = tree.write("v" + std::to_string(i++) + ".txt", c.content);
    // The chain starts afresh for each case; a line left from the case before would break the
    // count of 1 below.
    commandChain.release();
    commandChain.clear();
    commandChain.init();
    // Sends the report into the chain's textOut, where the test can read it back.
    commandChain.collectText = 1;
    toolSettings.versionNumberOnly = c.numberOnly;
    MessageCapture messages;
    Coi coi(f.c_str());
    EXPECT_EQ(printFileVersion(&coi), c.rc) << c.content;
    if (!c.expected) continue;
    ASSERT_EQ(commandChain.textOut->lineCount(), 1) << c.content;
    std::string line = commandChain.textOut->getLine(0);
    // The full form puts the file path in front of the TAB-separated fields; the number-only form
    // has no path.
    EXPECT_EQ(line, c.numberOnly ? c.expected : f + c.expected) << c.content;
  }
  StringMap map;
  // The length 10 covers the whole text; it is refused because the block begins with $vers: and
  // not $version:.
  EXPECT_EQ(parseVersionBlock("$vers:a=b$", 10, map), 9);
}

}  // namespace
