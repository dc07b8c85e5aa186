/*
 * Checks how command text such as "-dir a -sub src -file .c" becomes roots, folder masks and file
 * masks, and how those masks then judge paths. Fixture tests usually pass text to parse(), which
 * fills the global fileSet, and then read the stored lists back or ask matchFileMasks and
 * matchDirMasks for a verdict. The set and the settings are global, so loops that build a new set
 * per case call restore() first. Both matchers use the layer of the currently selected root. The
 * MatchMask tests call the matching functions directly, without a fixture.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "file_sets_test_support.h"
#include "files/file_set.h"
#include "files/file_set_parms.h"

namespace {

using fstest::FileSetTest;
using fstest::Strings;

class FileMasks : public FileSetTest {};

// A mask that starts with a dot gets a trailing backslash, which ties it to the end of a name; one
// that already has it is not given a second. A mask with a star is kept as typed. A list that
// starts with an exclusion gets "*" in front, since otherwise nothing would be included for it to
// exclude from.
TEST_F(FileMasks, MasksAreStoredInTheirRewrittenForm) {
  struct Case {
    const char *masks;
    Strings stored;
  } cases[] = {
      {".txt", {".txt\\"}},
      {".txt\\", {".txt\\"}},
      {"*.c", {"*.c"}},
      {"!.bak", {"*", "!.bak\\"}},
      {"-all !.o", {"*", "!.o\\"}},
      {"* .h", {"*", ".h\\"}},
      {".c !tmp !.o", {".c\\", "!tmp", "!.o\\"}},
  };
  for (const Case &c : cases) {
    // fileMasks(0) reads layer 0, so each case needs an empty set for its masks to land there.
    restore();
    ASSERT_EQ(parse(std::string("-dir a -file ") + c.masks), 0) << c.masks;
    EXPECT_EQ(fileMasks(0), c.stored) << c.masks;
  }
}

// The folder is cut off and the rest is tested between backslashes. "a\x.txt.bak" becomes
// "\x.txt.bak\", which does not contain ".txt\", so ".txt" gives 0. "*.txt" has no such anchor and
// accepts the same ending with 1. The added backslashes also let "\foo" mean "starts with foo" and
// "foo\" mean "ends with foo".
TEST_F(FileMasks, MatchingFollowsTheExtensionAndSubstringRules) {
  struct Case {
    const char *masks;
    const char *name;
    int expected;  // 0 excluded, 1 included, 2 included by a mask without wildcards
  } cases[] = {
      {".txt", "a\\x.txt", 2},
      {".txt", "a\\X.TXT", 2},
      {".txt", "a\\x.txt.bak", 0},
      {".txt", "a\\x.TXTX", 0},
      {"*.txt", "x.txt.bak", 1},
      {"*.txt", "x.txt", 1},
      {"*.txt", "x.doc", 0},
      {"!.bak", "x.txt", 1},
      {"!.bak", "y.bak", 0},
      {"!.bak", "y.BAK", 0},
      {"!.bak", "y.bak.txt", 1},
      // A star between parts leaves the extension rule on for the last part.
      {"foo*.txt", "foo1.txt", 1},
      {"foo*.txt", "foo1.txt.bak", 0},
      {"\\foo", "foobar.c", 2},
      {"\\foo", "xfoo.c", 0},
      {"foo\\", "abcfoo", 2},
      {"foo\\", "foo.c", 0},
      {"x?z", "axyz.c", 1},
      {"c .txt", "notes.txt", 2},
      {"*.c !test", "src\\test_a.c", 0},
      {"*.c !test", "src\\main.c", 1},
      // Names without a backslash are cut at their last ':'.
      {".c", "C:main.c", 2},
  };
  for (const Case &c : cases) {
    restore();
    ASSERT_EQ(parse(std::string("-dir a -file ") + c.masks), 0) << c.masks;
    EXPECT_EQ(matchFileMasks(c.name), c.expected) << c.masks << " / " << c.name;
  }
}

// The root is added directly and not through parse(), which would supply "*" for a missing -file.
// The list is therefore really empty, and the result is 1, the same as for a wildcard match.
TEST_F(FileMasks, AnEmptyListTakesEveryFile) {
  ASSERT_EQ(fileSet.addRootDir("a", __LINE__, false), 0);
  EXPECT_EQ(matchFileMasks("x.anything"), 1);
}

// Positive masks must come before negative ones, and "-all" may appear once; breaking either rule
// fails with 9. A redundant mask only warns and still returns 0. The strict flag changes the
// wording for a late "-all", not the return code.
TEST_F(FileMasks, OrderErrorsAndWarnings) {
  struct Case {
    const char *masks;
    bool strict;
    int rc;
    int type;
    const char *message;
  } cases[] = {
      {".txt !tmp .c", false, 9, MSG_ERROR,
       "wrong sequence: negative file pattern already given, specify \".c\\\" before this."},
      {"!tmp -all", false, 9, MSG_ERROR,
       "wrong sequence: negative file pattern already given, specify \"-all\" before this."},
      {"-all *", false, 9, MSG_ERROR, "-all or * supplied multiple times."},
      {".txt -all", false, 0, MSG_WARNING,
       "positive file pattern already given, \"-all\" is unexpected."},
      {".txt -all", true, 0, MSG_WARNING,
       "wrong sequence: positive file pattern already given, specify \"-all\" before this."},
      {"-all .txt", false, 0, MSG_WARNING, "-all or * already given, \".txt\\\" has no effect."},
  };
  for (const Case &c : cases) {
    restore();
    // restore() does not touch the recorded messages, so without this the texts of earlier cases
    // would be compared too.
    messages().clear();
    // This has to follow restore(), which sets the flag back to 0.
    strictOrderWording = c.strict;
    EXPECT_EQ(parse(std::string("-dir a -file ") + c.masks), c.rc) << c.masks;
    // The whole list is compared, so a second message of the same type also fails the case.
    EXPECT_EQ(texts(c.type), Strings{c.message}) << c.masks;
  }
  // The viewer's wording does not warn about masks behind -all.
  restore();
  messages().clear();
  strictOrderWording = 1;
  EXPECT_EQ(parse("-dir a -file -all .txt"), 0);
  EXPECT_TRUE(messages().empty());
}

// The notes are hints only: addFileMask still returns 0 and stores the mask unchanged.
TEST_F(FileMasks, ArchiveMasksWhileArchivesAreWalkedGetNotes) {
  toolSettings.archiveSupport = 1;
  toolSettings.arc = 1;
  ASSERT_EQ(fileSet.addRootDir("a", __LINE__, false), 0);
  EXPECT_EQ(fileSet.addFileMask("*.zip"), 0);
  EXPECT_EQ(texts(MSG_NOTE),
            (Strings{"file mask \"*.zip\" may produce no results, because",
                     "option -arc is set, treating .zip files as directories.",
                     "say -dir ... *.zip -file ... instead to use *.zip as a path mask."}));
  EXPECT_EQ(fileMasks(0), Strings{"*.zip"});

  messages().clear();
  // With quickArc set on top of the other two settings, an archive mask is accepted without notes.
  toolSettings.quickArc = 1;
  EXPECT_EQ(fileSet.addFileMask("*.tgz"), 0);
  EXPECT_TRUE(messages().empty());
}

class FolderMasks : public FileSetTest {};

// "!.svn" is stored as "!.svn\", so "R\.svnx" stays while "R\src\.svn" goes. The set is parsed
// once and shared by all cases, as matching does not need a fresh one.
TEST_F(FolderMasks, ExclusionsPruneByTheWholePath) {
  ASSERT_EQ(parse("-dir R !.svn"), 0);
  EXPECT_EQ(dirMasks(0), Strings{"!.svn\\"});
  struct Case {
    const char *name;
    // When true, the name is itself tested to its end; when false, the last part is dropped first.
    // "R\.svn\entries" with false is thus judged as "\R\.svn\".
    bool wholeName;
    // Says whether positive folder masks count. With false, only exclusions can reject the name.
    bool positives;
    int expected;
  } cases[] = {
      {"R\\src\\.svn", true, false, 0},
      {"R\\src", true, false, 1},
      {"R\\.svnx", true, false, 1},
      // A file below an excluded folder is excluded by its folder.
      {"R\\.svn\\entries", false, true, 0},
      {"R\\src\\main.c", false, true, 1},
  };
  for (const Case &c : cases)
    EXPECT_EQ(matchDirMasks(c.name, c.wholeName, c.positives), c.expected) << c.name;
}

// The exclusions see the whole path, the root included: a root that matches one excludes every
// folder and file below it, however deep.
TEST_F(FolderMasks, ARootThatMatchesAnExclusionExcludesEverythingBelowIt) {
  // "!old" matches anywhere in the path, so it also rejects "C:\old\sub\deeper". "!.svn" starts
  // with a dot and counts only at the end of the tested folder: the file "C:\co.svn\main.c" is
  // judged as "\C:\co.svn\" and rejected, while the folder "C:\co.svn\src" ends in "src\" and is
  // kept.
  struct Case {
    const char *parms;
    const char *name;
    bool wholeName;
    bool positives;
    int expected;
  } cases[] = {
      {"-dir C:\\old !old", "C:\\old\\a.txt", false, true, 0},
      {"-dir C:\\old !old", "C:\\old\\sub", true, false, 0},
      {"-dir C:\\old !old", "C:\\old\\sub\\deeper", true, false, 0},
      {"-dir C:\\old !old", "C:\\old\\sub\\deeper\\b.txt", false, true, 0},
      {"-dir C:\\co.svn !.svn", "C:\\co.svn\\main.c", false, true, 0},
      {"-dir C:\\co.svn !.svn", "C:\\co.svn\\src", true, false, 1},
      {"-dir C:\\new !old", "C:\\new\\sub\\b.txt", false, true, 1},
      {"-dir C:\\new !old", "C:\\new\\sub", true, false, 1},
  };
  for (const Case &c : cases) {
    restore();
    ASSERT_EQ(parse(c.parms), 0) << c.parms;
    // Makes root 0 current, because the matcher reads the masks of the selected root's layer.
    fileSet.selectRoot(0);
    EXPECT_EQ(matchDirMasks(c.name, c.wholeName, c.positives), c.expected)
        << c.parms << ": " << c.name;
  }
}

// The mask "src" has to occur in the folder part, so the file name normally cannot satisfy it. If
// folders were held to positive masks as well, "R\doc" would be skipped and a "src" folder deeper
// inside it would never be reached.
TEST_F(FolderMasks, PositiveMasksSelectFilesByTheirFolder) {
  ASSERT_EQ(parse("-dir R -sub src"), 0);
  EXPECT_EQ(dirMasks(0), Strings{"src"});
  EXPECT_EQ(matchDirMasks("R\\src\\a.c", false, true), 1);
  EXPECT_EQ(matchDirMasks("R\\doc\\a.c", false, true), 0);
  // Folders are only pruned by exclusions.
  EXPECT_EQ(matchDirMasks("R\\doc", true, false), 1);
  // -broad matches against the whole name.
  EXPECT_EQ(matchDirMasks("R\\doc\\src.txt", true, true), 1);
}

// A token with a wildcard or a leading "++" does not become a root, even directly after -dir. Here
// "*.d" gets the closing backslash, whereas the file mask "*.c" is stored without one. A "++" mask
// keeps its plus signs in the list and also sets rootMaskFlag.
TEST_F(FolderMasks, WildcardAndPlusTokensAfterDirAreFolderMasks) {
  struct Case {
    const char *text;
    Strings roots;
    Strings masks;
    bool rootMask;
  } cases[] = {
      {"-dir R *src*", {"R"}, {"*src*"}, false},
      {"-dir R *.d", {"R"}, {"*.d\\"}, false},
      {"-dir R ++sub", {"R"}, {"++sub"}, true},
      // Without a root the current folder is walked.
      {"-dir *src*", {"."}, {"*src*"}, false},
      {"-dir ++sub", {"."}, {"++sub"}, true},
  };
  for (const Case &c : cases) {
    restore();
    ASSERT_EQ(parse(c.text), 0) << c.text;
    EXPECT_EQ(roots(), c.roots) << c.text;
    EXPECT_EQ(dirMasks(0), c.masks) << c.text;
    EXPECT_EQ(rootMaskFlag != 0, c.rootMask) << c.text;
  }
}

// The plus signs are stored but not searched for: "++sub" accepts "R\sub\a.c" because the folder
// contains "sub".
TEST_F(FolderMasks, APlusMaskSelectsSubFoldersByTheRestOfIt) {
  ASSERT_EQ(parse("-dir R ++sub"), 0);
  EXPECT_EQ(matchDirMasks("R\\sub\\a.c", false, true), 1);
  EXPECT_EQ(matchDirMasks("R\\doc\\a.c", false, true), 0);
}

class Roots : public FileSetTest {};

// "C:\" must keep its backslash, because on Windows "C:" alone means the current folder of that
// drive. A lone "\" is kept too, as cutting it would leave an empty root.
TEST_F(Roots, OneTrailingBackslashGoesExceptFromADriveRoot) {
  std::pair<const char *, const char *> cases[] = {
      {"C:\\", "C:\\"},
      {"C:\\data\\", "C:\\data"},
      {"C:\\data", "C:\\data"},
      {"\\\\server\\share\\", "\\\\server\\share"},
      {"\\", "\\"},
  };
  for (auto &c : cases) {
    restore();
    ASSERT_EQ(fileSet.addRootDir(c.first, __LINE__, false), 0);
    EXPECT_EQ(roots(), Strings{c.second}) << c.first;
  }
}

// The upper-case extension shows that letter case does not matter here. Adding the root changes
// the global toolSettings, so the effect reaches beyond the file set.
TEST_F(Roots, AnArchiveRootTurnsArchiveWalkingOn) {
  ASSERT_EQ(fileSet.addRootDir("C:\\x\\DATA.TGZ", __LINE__, false), 0);
  EXPECT_EQ(toolSettings.arc, 1);
  EXPECT_EQ(toolSettings.archiveSupport, 1);
}

// -file needs a -dir before it unless -any is given. The error ends in (0) when no -dir is present
// and in (1) when one follows too late. A -dir after a -file is legal and opens the next layer.
TEST_F(Roots, LayerOrderCheck) {
  struct Case {
    const char *text;
    int rc;
    Strings errors;
  } cases[] = {
      {"-file .txt", 9, {"wrong -dir and -file sequence (0)"}},
      {"-file .txt -dir a -file .c", 9, {"wrong -dir and -file sequence (1)"}},
      {"-any -file .txt", 0, {}},
      {"-dir a -file .txt -dir b -file .c", 0, {}},
  };
  for (const Case &c : cases) {
    restore();
    messages().clear();
    EXPECT_EQ(parse(c.text), c.rc) << c.text;
    EXPECT_EQ(errors(), c.errors) << c.text;
    // The note belongs to the failure, so it is checked for failing cases only.
    if (c.rc) {
      EXPECT_EQ(texts(MSG_NOTE), Strings{"specify -dir ... before -file"}) << c.text;
    }
  }
}

class Reading : public FileSetTest {};

// The second -dir comes after a -file and therefore starts layer 1, which does not inherit "src"
// or ".c" and gets "*" as its file mask. Until selectRoot(1) is called, the readers report on root
// "a".
TEST_F(Reading, SelectingARootSelectsItsLayer) {
  ASSERT_EQ(parse("-dir a -sub src -file .c -dir b"), 0);
  ASSERT_EQ(roots(), (Strings{"a", "b"}));
  EXPECT_EQ(fileMasks(1), Strings{"*"});

  EXPECT_STREQ(fileSet.currentRootOrEmpty(false), "a");
  EXPECT_STREQ(fileSet.layerMaskText(1), "a");
  // In the joined text each mask is followed by a blank, the last one included.
  EXPECT_STREQ(fileSet.layerMaskText(2), "src ");
  EXPECT_STREQ(fileSet.layerMaskText(3), ".c\\ ");
  EXPECT_STREQ(fileSet.firstFileMask(), ".c\\");
  EXPECT_TRUE(fileSet.hasRealFileMasks());
  EXPECT_EQ(matchFileMasks("x.h"), 0);

  EXPECT_STREQ(fileSet.selectRoot(1), "b");
  EXPECT_EQ(fileSet.currentLayer(), 1);
  EXPECT_STREQ(fileSet.layerMaskText(2), "");
  // Only "*": nothing to show.
  EXPECT_STREQ(fileSet.layerMaskText(3), "");
  EXPECT_FALSE(fileSet.hasRealFileMasks());
  // The same name gave 0 a few lines earlier; only the selected root has changed.
  EXPECT_EQ(matchFileMasks("x.h"), 1);

  EXPECT_FALSE(fileSet.hasRoot(2));
  fileSet.selectRoot(0);
  EXPECT_TRUE(fileSet.hasAnyRoot());
}

// The flag of currentRootOrEmpty chooses between a null pointer and an empty string when there is
// no root. The other readers fall back to "", "*" or 0, and none of them reports an error.
TEST_F(Reading, NothingToReadOnAnEmptySet) {
  EXPECT_EQ(fileSet.rootCount(), 0);
  EXPECT_FALSE(fileSet.hasRoot(0));
  EXPECT_EQ(fileSet.currentRootOrEmpty(true), nullptr);
  EXPECT_STREQ(fileSet.currentRootOrEmpty(false), "");
  EXPECT_STREQ(fileSet.layerMaskText(1), "");
  EXPECT_STREQ(fileSet.firstFileMask(), "*");
  EXPECT_EQ(fileSet.currentRootCommand(), 0);
  EXPECT_EQ(errors(), Strings{});
}

// The callback receives no context pointer, so its results go into this shared list, which a test
// has to clear before calling describe.
std::vector<std::pair<int, std::string>> described;
void collect(int kind, const char *text) { described.emplace_back(kind, text); }

// Roots "a" and "b" share one layer, yet its masks are repeated in full under each. For "c" there
// are no folder masks, so kind 4 is left out and kind 5 follows kind 3 directly.
TEST_F(Reading, DescribeListsEveryRootWithItsLayer) {
  ASSERT_EQ(parse("-dir a b -sub src -file .c .h -dir c"), 0);
  described.clear();
  fileSet.describe(collect);
  std::vector<std::pair<int, std::string>> expected = {
      {1, "directory tree 1:"}, {2, "a"},   {3, "... uses 1 dir masks:"},
      {4, "src "},              {5, "... uses 2 file masks:"}, {6, ".c\\ .h\\ "},
      {1, "directory tree 2:"}, {2, "b"},   {3, "... uses 1 dir masks:"},
      {4, "src "},              {5, "... uses 2 file masks:"}, {6, ".c\\ .h\\ "},
      {1, "directory tree 3:"}, {2, "c"},   {3, "... uses no dir masks."},
      {5, "... uses 1 file masks:"}, {6, "* "},
  };
  EXPECT_EQ(described, expected);
}

// Each entry takes 902 characters: 900 letters, a digit and a blank. Four entries make 3608 and
// five make 4510. Neither total fits the accepted range of 3997 to 4105, so the text is not simply
// a number of whole entries.
TEST_F(Reading, LongMaskListsAreCutForTheProgressText) {
  ASSERT_EQ(fileSet.addRootDir("a", __LINE__, false), 0);
  std::string mask(900, 'm');
  for (int i = 0; i < 10; i++) ASSERT_EQ(fileSet.addFileMask((mask + std::to_string(i)).c_str()), 0);
  std::string text = fileSet.layerMaskText(3);
  EXPECT_GT(text.size(), 3996u);
  EXPECT_LT(text.size(), 4106u);
  EXPECT_EQ(text.compare(0, 902, mask + "0 "), 0);
}

// Roots listed before a command take that command's number, counted from 1: "a" and "b" belong to
// -copy, "c" to -zip.
TEST_F(Reading, CommandNumbersOfRoots) {
  ASSERT_EQ(parse("-dir a b -copy -dir c -zip"), 0);
  int32_t expected[] = {1, 1, 2};
  for (int32_t i = 0; i < 3; i++) {
    fileSet.selectRoot(i);
    EXPECT_EQ(fileSet.currentRootCommand(), expected[i]) << i;
  }
}

TEST(MatchMask, SpanAndLimits) {
  bool any = false;
  // Starting at -1 makes sure the values checked below were written by the call.
  int pos = -1, len = -1;
  EXPECT_EQ(matchMask("\\src\\main.c\\", "src*main", &any, 3, &pos, &len), 1);
  EXPECT_TRUE(any);
  EXPECT_EQ(pos, 1);
  // The span runs from the "s" of "src", just behind the leading backslash, to the end of "main":
  // 3 + 1 + 4 = 8 characters, with the backslash bridged by the star.
  EXPECT_EQ(len, 8);
  // A negated mask matches where its parts are missing.
  EXPECT_EQ(matchMask("\\doc\\a.c\\", "!src"), 1);
  EXPECT_EQ(matchMask("\\src\\a.c\\", "!src"), 0);
  // Parts longer than 498 characters never match, negated or not.
  std::string longPart(499, 'a');
  std::string text = "\\" + longPart + "\\";
  EXPECT_EQ(matchMask(text.c_str(), longPart.c_str()), 0);
  // A negated mask normally returns 1 when its part is not found, so the length limit has to be
  // tested before the negation is applied.
  EXPECT_EQ(matchMask(text.c_str(), ("!" + longPart).c_str()), 0);
  // Exactly 498 characters are still allowed, and they are found inside the 499 in the text.
  EXPECT_EQ(matchMask(text.c_str(), longPart.substr(0, 498).c_str()), 1);
}

// Letter case is ignored, and a closing backslash on just one side makes no difference. The mask
// need not cover a whole folder name: ".svn\" also matches the end of "x.svn\".
TEST(MatchMask, FolderComparison) {
  EXPECT_TRUE(equalsAsFolder(".svn\\", ".SVN\\"));
  EXPECT_TRUE(equalsAsFolder(".svn\\", ".svn"));
  EXPECT_FALSE(equalsAsFolder(".svnx", ".svn"));
  EXPECT_EQ(matchMask("\\a\\.svn\\", ".svn", nullptr, 7), 1);
  EXPECT_EQ(matchMask("\\a\\x.svn\\", ".svn\\", nullptr, 7), 1);
}

}  // namespace

namespace {

using fstest::FileSetTest;

class Traces : public FileSetTest {};

// The counters show matching masks against the total, wmask for positive masks and bmask for
// exclusions. For files the positive mask is tried first, so "test.c" logs its match with ".c"
// before "!test" rejects it. With no positive folder masks the count is 0/0, and the folder is
// kept.
TEST_F(Traces, MaskTestsTraceTheirDecisions) {
  ASSERT_EQ(parse("-dir R !old -file .c !test"), 0);
  selectionTrace = 1;
  testing::internal::CaptureStdout();
  EXPECT_EQ(matchFileMasks("R\\x.c"), 2);
  EXPECT_EQ(matchFileMasks("R\\test.c"), 0);
  EXPECT_EQ(matchFileMasks("R\\x.h"), 0);
  EXPECT_EQ(matchDirMasks("R\\old\\x.c", false, true), 0);
  EXPECT_EQ(matchDirMasks("R\\src", true, false), 1);
  // This also ends the capture. Googletest allows one stdout capture at a time, so it must happen
  // before the next CaptureStdout.
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out,
            "file-wmatch: \\x.c\\ to \".c\\\"\n"
            "file-keep  : \\x.c\\ (wmask=1/1 bmask=0/1)\n"
            "file-wmatch: \\test.c\\ to \".c\\\"\n"
            "file-exclud: \\test.c\\ due to \"!test\"\n"
            "file-exclud: \\x.h\\ (wmask=0/1 bmask=0/1)\n"
            "dir-exclude: \\R\\old\\ due to \"!old\"\n"
            "dir-keep   : \\R\\src\\ (wmask=0/0 bmask=0/1)\n");

  // Only the folder trace value prints them.
  selectionTrace = 2;
  testing::internal::CaptureStdout();
  matchFileMasks("R\\x.c");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

// The -sub and -file after -copy still go into the layer of "a" and "b". Root "c" has no command
// behind it and shows cmd 0, and its layer holds just the supplied "*".
TEST_F(Traces, DumpShowsRootsAndLayers) {
  ASSERT_EQ(parse("-dir a b -copy -sub src -file .c .h -dir c"), 0);
  testing::internal::CaptureStdout();
  fileSet.dump();
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "=== fileset begin ===\n"
            "] ROOT a -> layer 0, cmd 1\n"
            "] ROOT b -> layer 0, cmd 1\n"
            "] ROOT c -> layer 1, cmd 0\n"
            "] layer 0:\n"
            "]  dmsk:\n"
            "]   src\n"
            "]  fmsk:\n"
            "]   .c\\, .h\\, \n"
            "] layer 1:\n"
            "]  dmsk:\n"
            "]  fmsk:\n"
            "]   *, \n"
            "=== fileset end ===\n");
}

}  // namespace
