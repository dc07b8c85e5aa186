/*
 * Checks the search for references to file names in sources, the printing of reference chains and
 * the cleaning of file names. addRefTarget gives each target a column in the global table refDst:
 * row 0 holds the name, row 1 the number of sources that refer to it and rows 2 to 11 those
 * sources. Targets must be added before sources are scanned, because a scan fills the columns that
 * exist by then.
 */
#include "commands/ref_listing.h"

#include <gtest/gtest.h>

#include <string>

#include "base/tool_settings.h"
#include "commands/clean_names.h"
#include "files/command_chain.h"
#include "commands/file_commands.h"
#include "commands_test_support.h"
#include "files/coi.h"

using testsupport::TempFolder;

namespace {

class Refs : public testing::Test {
 protected:
  Refs() : folder("refs") { reset(); }
  ~Refs() override {
    reset();
    refDetails = 0;
    refFileNamesOnly = 1;
  }
  // All of this state is global and accumulates over calls, so it is cleared both before and after
  // a test.
  static void reset() {
    refDst.reset();
    refSources.reset();
    refSourceCount = refTargetCount = 0;
    refOverflow = 0;
    memset(refNameChars, 0, sizeof refNameChars);
  }
  // An ASSERT in a helper leaves only the helper, so the test goes on after a failure here.
  void target(const char *name) {
    Coi coi(name);
    ASSERT_EQ(addRefTarget(&coi), 0);
  }
  void scan(const std::string &name, const std::string &text) {
    std::string path = folder.write(name, text);
    ASSERT_EQ(scanSourceForRefs(path.c_str(), nullptr, 1, 1), 0);
  }
  static std::string stored(int32_t row, int32_t column = 0) {
    const char *s = refDst.getStringAt(row, column);
    return s ? s : "<null>";
  }
  TempFolder folder;
};

TEST_F(Refs, TargetIsStoredLowerCaseWithBackslashesAndEmptyRows) {
  target("Lib/Util.H");
  EXPECT_EQ(stored(0), "lib\\util.h");
  EXPECT_EQ(refDst.getLongAt(1, 0, __LINE__), 0);
  EXPECT_EQ(stored(2), "<null>");
  EXPECT_EQ(stored(11), "<null>");
  // The character table is filled from the stored form of the name, which is why 'u' is marked and
  // 'U' is not.
  EXPECT_TRUE(refNameChars['\\'] && refNameChars['u'] && !refNameChars['U']);
}

TEST_F(Refs, TwelveSourcesCountTwelveAndKeepTen) {
  target("main.h");
  for (int i = 0; i < 12; i++)
    scan("s" + std::to_string(i) + ".c", "#include \"main.h\"\n/* main.h again */\n");
  EXPECT_EQ(refDst.getLongAt(1, 0, __LINE__), 12);
  for (int row = 2; row < 12; row++) EXPECT_NE(stored(row), "<null>") << row;
  EXPECT_TRUE(refOverflow);
}

TEST_F(Refs, FileNamePartIsFoundAndWidenedToTheWord) {
  refDetails = 1;
  target("lib\\util.h");
  target("other.h");
  // The target has a folder and the source only the file name in other case, yet it counts as a
  // reference.
  scan("a.c", "#include <UTIL.H>\n");
  scan("b.c", "see c:\\src\\util.h\n");
  // Widening the match to the left stops at the drive letter, so the "x:" before it isn't part of
  // the reported word.
  scan("c.c", "x:c:\\src\\util.h\n");
  EXPECT_EQ(refDst.getLongAt(1, 0, __LINE__), 3);
  EXPECT_EQ(refDst.getLongAt(1, 1, __LINE__), 0);
  std::string a = stored(2), b = stored(3), c = stored(4);
  EXPECT_NE(a.find("\tlib\\util.h\t[by text \"util.h\"]"), std::string::npos) << a;
  EXPECT_NE(b.find("\t[by text \"util.h\" within \"c:\\src\\util.h\"]"), std::string::npos) << b;
  EXPECT_NE(c.find("within \"c:\\src\\util.h\"]"), std::string::npos) << c;
}

TEST_F(Refs, ChainFollowsTheReferences) {
  refDetails = 1;
  folder.write("a.c", "#include \"b.h\"\n");
  folder.write("b.h", "#include \"c.h\"\n");
  folder.write("c.h", "none\n");
  // Targets and sources use bare names here, which are found only from inside the folder.
  folder.enter();
  const char *names[] = {"a.c", "b.h", "c.h"};
  for (const char *n : names) target(n);
  for (const char *n : names) ASSERT_EQ(scanSourceForRefs(n, nullptr, 1, 3), 0);
  commandChain.release();
  commandChain.clear();
  commandChain.init();
  commandChain.collectText = 1;
  StringTable visited;
  uint8_t flags = 0;
  ASSERT_EQ(printRefChain(&visited, "a.c", 0, 1, &flags), 0);
  ASSERT_EQ(commandChain.textOut->lineCount(), 1);
  EXPECT_EQ(std::string(commandChain.textOut->getLine(0)), "a.c b.h c.h");
  // Every file reached is in the visited table; its lookup is case-sensitive.
  EXPECT_TRUE(listContains(&visited, "c.h"));
  EXPECT_FALSE(listContains(&visited, "c.H"));
  // The fixture doesn't look after the command chain, so the test that filled it empties it.
  commandChain.release();
  commandChain.clear();
}

TEST(RefNameChar, Table) {
  for (char c : std::string("aZ09#-./:\\_")) EXPECT_TRUE(isRefNameChar(c)) << c;
  for (char c : std::string(" \"<>!*")) EXPECT_FALSE(isRefNameChar(c)) << c;
}

class Deblank : public testing::Test {
 protected:
  ~Deblank() override {
    strictNames = 0;
    toolSettings.yes = 0;
  }
};

TEST_F(Deblank, WithoutYesOnlyTheLineIsPrinted) {
  // Only the last part of the path is cleaned, so the blank in "My Docs" stays and a clean file
  // name prints nothing. The strict form also drops the blank and the "!" and turns the name to
  // lower case.
  struct Case {
    const char *name;
    uint8_t strict;
    const char *printed;
  } cases[] = {
      {"My Docs\\a b.txt", 0, "My Docs\\a b.txt -> My Docs\\a_b.txt\n"},
      {"x\\Read Me!.TXT", 1, "x\\Read Me!.TXT -> x\\readme.txt\n"},
      {"My Docs\\ab.txt", 0, ""},
  };
  for (const Case &c : cases) {
    strictNames = c.strict;
    testing::internal::CaptureStdout();
    EXPECT_EQ(renameToCleanName(c.name), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed) << c.name;
  }
}

TEST_F(Deblank, YesRenamesAndAFailureGivesOne) {
  TempFolder folder("deblank");
  folder.write("a b.txt", "x");
  folder.track(folder.file("a_b.txt"));
  folder.enter();
  toolSettings.yes = 1;
  testing::internal::CaptureStdout();
  EXPECT_EQ(renameToCleanName("a b.txt"), 0);
  EXPECT_EQ(renameToCleanName("gone x.txt"), 1);
  // The text isn't needed, but this call ends the capture and gives standard output back.
  testing::internal::GetCapturedStdout();
  EXPECT_TRUE(testsupport::exists("a_b.txt"));
  EXPECT_FALSE(testsupport::exists("a b.txt"));
}

}  // namespace
