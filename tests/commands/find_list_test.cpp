// The find and list steps and the alias batch listing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/tables.h"
#include "base/time_text.h"
#include "commands/file_commands.h"
#include "commands/find_command.h"
#include "commands/list_command.h"
#include "commands_test_support.h"
#include "files/coi_table.h"
#include "files/file_sets_test_support.h"
#include "files/tree_walk.h"
#include "output_capture.h"
#include "support/message_capture.h"

using testsupport::MessageCapture;
using testsupport::OutputCapture;
using testsupport::TempFolder;
using Strings = std::vector<std::string>;

namespace {

// Fixture for the find and list steps over a temporary tree. A test either collects output in
// commandChain and reads it back with lines() and attrs(), or captures what is printed.
class FindList : public fstest::FileSetTest {
 protected:
  FindList() : tree("findlist") {}
  // These settings and flist are global, so what one test leaves would reach the next:
  // EntryColumns ends with sizeWidth 3, for example.
  ~FindList() override {
    listMode = 2;
    minSize = 0;
    sizeWidth = 12;
    quoteNames = 0;
    showLineNumbers = 0;
    flist.clear();
  }
  void collectText() {
    commandChain.init();
    commandChain.collectText = 1;
  }
  static Strings lines() {
    Strings out;
    for (int32_t i = 0; commandChain.textOut && i < commandChain.textOut->lineCount(); i++)
      out.push_back(commandChain.textOut->getLine(i));
    return out;
  }
  // One attribute character stands for each column of the text. Null becomes "", since a
  // std::string must not be built from null.
  static std::string attrs(int32_t i) {
    const char *a = nullptr;
    commandChain.textOut->getLine(i, &a);
    return a ? a : "";
  }
  // The quotes keep a path with blanks in one argument. Types 8 and 9 run the listing and the
  // search here; the totals are dropped.
  int walk(int type) {
    EXPECT_EQ(parse("-dir \"" + tree.path() + "\""), 0);
    int32_t files = 0, folders = 0;
    int64_t bytes = 0;
    return runWalkAllTrees(type, &files, &folders, &bytes);
  }
  // The reset lets a second call replace the words of the first instead of adding to them.
  static void patterns(const Strings &words) {
    patternWords.reset();
    for (const std::string &w : words) patternWords.addEntry(w.c_str());
  }
  TempFolder tree;
};

TEST_F(FindList, HitLinesHoldEveryPatternAndMarkAllOccurrences) {
  std::string f = tree.write("t.txt", "only foo here\nbar and foo\nfoo foo foo\n");
  collectText();
  patterns({"foo", "bar"});
  Coi coi(f.c_str());
  EXPECT_EQ(findInFile(&coi), 0);
  ASSERT_EQ(lines(), (Strings{":file " + f, "   bar and foo"}));
  EXPECT_EQ(attrs(0), std::string(lines()[0].size(), 'f'));
  // After three columns of indentation, bar fills columns 3 to 5 and foo 11 to 13, counted from 0.
  EXPECT_EQ(attrs(1), "   iii     iii");
  EXPECT_EQ(toolSettings.hitFound, 1);

  // Without this the two lines of the first run would spoil the count of 4 below: the file line
  // plus three hits.
  commandChain.clear();
  commandChain.collectText = 1;
  patterns({"foo"});
  showLineNumbers = 1;
  EXPECT_EQ(findInFile(&coi), 0);
  ASSERT_EQ(lines().size(), 4u);
  EXPECT_EQ(lines()[3], "   0003 foo foo foo");
  // Indentation of 3, four digits and a blank put the first mark at column 8.
  EXPECT_EQ(attrs(3), "        iii iii iii");
}

TEST_F(FindList, NamesWithCountsAndChainedFiles) {
  std::string three = tree.write("three.txt", "x\nfoo\nfoo\nfoo\n");
  tree.write("none.txt", "nothing\n");
  tree.write("one.txt", "foo\nfoo\n");
  patterns({"foo"});
  toolSettings.names = 1;
  toolSettings.countHits = 1;
  {
    Coi coi(three.c_str());
    OutputCapture out;
    EXPECT_EQ(findInFile(&coi), 0);
    EXPECT_EQ(out.text(), "00003 : " + three + "\n");
  }
  toolSettings.names = toolSettings.countHits = 0;
  commandChain.init();
  commandChain.collectFiles = 1;
  std::string printed;
  {
    OutputCapture out;
    EXPECT_EQ(walk(9), 0);
    printed = out.text();
  }
  EXPECT_EQ(printed, "");
  Strings names;
  for (int32_t i = 0; i < commandChain.filesOut->size(); i++)
    names.push_back(commandChain.filesOut->get(i, __LINE__)->name());
  // The walk's order is not part of the check, so the names are sorted first.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (Strings{tree.file("one.txt"), three}));
}

TEST_F(FindList, BinaryFilesAndOverlongLines) {
  // The length must be given, as the text starts with a zero byte: 4 + 22 + 4 = 30 bytes.
  std::string bin = tree.write("b.bin", std::string("\0\0\0\0needle in the haystack\0\0\1\2", 30));
  patterns({"needle"});
  {
    Coi coi(bin.c_str());
    OutputCapture out;
    EXPECT_EQ(findInFile(&coi), 0);
    EXPECT_TRUE(out.has("needle")) << out.text();
  }
  // Both lines pass the limit of 4096, yet one warning per file is expected.
  std::string lng = tree.write("long.txt", std::string(5000, 'x') + "\n" + std::string(5000, 'y') + "\n");
  MessageCapture messages;
  Coi coi(lng.c_str());
  EXPECT_EQ(findInFile(&coi), 0);
  int warnings = 0;
  for (const std::string &m : messages.texts())
    if (m.find("max line length 4096 reached, splitting input line(s) in file " + lng) == 0)
      warnings++;
  EXPECT_EQ(warnings, 1) << messages.joined();
}

TEST_F(FindList, EntryColumns) {
  std::string f = tree.write("five.txt", "12345");
  Coi coi(f.c_str());
  collectText();
  // The expected text comes from the file's own time, so the test does not depend on the clock.
  std::string time = timeAsText(coi.getTime(), 0);
  toolSettings.listColumns = 258;
  EXPECT_EQ(formatListEntry(0, &coi, false, 0), 0);
  toolSettings.listColumns = 513;
  EXPECT_EQ(formatListEntry(0, &coi, false, 0), 0);
  toolSettings.tabSeparated = 1;
  toolSettings.compactTime = 1;
  EXPECT_EQ(formatListEntry(0, &coi, false, 0), 0);
  toolSettings.tabSeparated = toolSettings.compactTime = 0;
  toolSettings.listColumns = 1;
  EXPECT_EQ(formatListEntry(0, &coi, false, 1), 0);
  ASSERT_EQ(lines().size(), 4u);
  EXPECT_EQ(lines()[0], "           5 " + time + " " + f);
  EXPECT_EQ(lines()[1], time + "            5 " + f);
  std::string tabbed = lines()[2];
  // The date fills columns 0 to 7 and the time 9 to 14, which puts tabs at 8 and 15. The size
  // column of 12 starts at 16 and the third tab follows it.
  ASSERT_EQ(std::count(tabbed.begin(), tabbed.end(), '\t'), 3) << tabbed;
  EXPECT_EQ(tabbed.find('\t'), 8u) << tabbed;                  // yyyymmdd
  EXPECT_EQ(tabbed.find('\t', 9), 15u) << tabbed;              // hhmmss
  EXPECT_EQ(tabbed.substr(16), "           5\t" + f);
  EXPECT_EQ(lines()[3], "[tim]            5 " + f);
  EXPECT_EQ(std::string(sizeColumn(0, LIST_DIR)), "       [dir]");
  sizeWidth = 3;
  EXPECT_EQ(std::string(sizeColumn(7, 0)), "  7");
}

TEST_F(FindList, SizeListingWithoutMinimumListsNoFiles) {
  tree.write("a.txt", "aaaa");
  tree.write("sub\\b.txt", "bb");
  listMode = 1;
  collectText();
  EXPECT_EQ(walk(8), 0);
  for (const std::string &line : lines()) EXPECT_EQ(line.find(".txt"), std::string::npos) << line;
  EXPECT_FALSE(lines().empty());
}

// The files are written in the order b, c, a, which is neither name order, so c, b, a can't come
// from the order of writing. During the walk nothing is printed; the entries wait in flist.
TEST_F(FindList, SortedListingByNameWhenTimeAndNameAreSet) {
  tree.write("b.txt", "b");
  tree.write("c.txt", "c");
  tree.write("a.txt", "a");
  toolSettings.sortByTime = 1;
  toolSettings.sortByName = -1;
  {
    OutputCapture out;
    EXPECT_EQ(walk(8), 0);
    EXPECT_EQ(out.text(), "");
  }
  Strings names;
  for (int32_t i = 0; i < flist.size(); i++) names.push_back(flist.get(i, __LINE__)->name());
  Strings sorted = names;
  std::sort(sorted.begin(), sorted.end());
  ASSERT_EQ(names.size(), 3u);
  EXPECT_EQ(Strings(names.rbegin(), names.rend()), sorted);  // lower case: descending
  EXPECT_EQ(std::string(flist.get(0, __LINE__)->listText()).substr(0, 6), "00000 ");
}

// The marker line is left out, the other lines are joined with " , " and a leading @ is dropped.
// Neither the plain batch nor the empty one adds a line; the empty one returns 1.
TEST_F(FindList, AliasBatchIsShownAsOneLine) {
  std::string bat = tree.write("build.bat", "@rem zmt alias batch\n@echo off\nmake\n");
  std::string other = tree.write("other.bat", "echo hi\n");
  std::string empty = tree.write("empty.bat", "");
  collectText();
  uint8_t alias = 0;
  EXPECT_EQ(listAliasBatch(bat.c_str(), &alias), 0);
  EXPECT_EQ(alias, 1);
  EXPECT_EQ(listAliasBatch(other.c_str(), &alias), 0);
  EXPECT_EQ(alias, 0);
  EXPECT_EQ(listAliasBatch(empty.c_str(), &alias), 1);
  EXPECT_EQ(lines(), (Strings{"build\t= echo off , make"}));
  char buffer[16] = "ab";
  padToColumn(buffer, sizeof buffer, '.', 5);
  EXPECT_STREQ(buffer, "ab...");
  // Column 16 would need 17 bytes with the terminator, so the 16-byte buffer stays as it was.
  padToColumn(buffer, sizeof buffer, '.', 16);
  EXPECT_STREQ(buffer, "ab...");
}

}  // namespace
