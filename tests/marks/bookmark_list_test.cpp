// Bookmark list lines on the clipboard, the common folder of the loaded files, and finding a
// bookmark's line again in a text that changed.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "marks/bookmark_list.h"
#include "marks/bookmark_relocate.h"
#include "support/snapshot_feed.h"
#include "text/message_list.h"
#include "text/text_store.h"

namespace {

struct File {
  std::string name;
  std::vector<std::string> lines;
};

// A store of the files, each as header line, name line, its lines and a closing blank line.
std::unique_ptr<TextStore> load(const std::vector<File> &files) {
  auto store = std::make_unique<TextStore>();
  // The header names :file: as the prefix, so the store can tell where each file begins; it must
  // be fed before any file.
  testsupport::feedSnapshot(*store, ":snapfile zmt,1.0.7,lprefix=:file:,memory\n");
  for (const File &f : files) {
    std::string text = ":file:\n" + f.name + "\n";
    for (const std::string &line : f.lines) text += line + "\n";
    testsupport::feedSnapshot(*store, text + "\n");
  }
  // EXPECT, because ASSERT returns without a value and does not compile in a function that returns
  // one.
  EXPECT_EQ(store->finish(), 0);
  return store;
}

// The lines differ from each other, so a text placed among them by a test is found only where the
// test put it. numbered("a", 2) gives a0 and a1.
std::vector<std::string> numbered(const char *stem, int count) {
  std::vector<std::string> lines;
  for (int i = 0; i < count; ++i) lines.push_back(stem + std::to_string(i));
  return lines;
}

TEST(BookmarkList, TheCommonFolderEndsAtABackslash) {
  struct {
    std::vector<std::string> names;
    int32_t length;
  } cases[] = {
      {{"c:\\data\\a.txt", "c:\\data\\sub\\b.txt"}, 8},
      {{"c:\\data1\\x.txt", "c:\\data2\\y.txt"}, 3},
      {{"c:\\data\\a.txt"}, 0},
      {{"a.txt", "b.txt"}, 0},
  };
  for (const auto &c : cases) {
    std::vector<File> files;
    for (const std::string &n : c.names) files.push_back({n, {"text"}});
    auto store = load(files);
    EXPECT_EQ(commonPathLength(*store, store->prefixMode), c.length) << c.names[0];
    EXPECT_EQ(commonPathLength(*store, 0), 0) << "without file headers";
  }
}

TEST(BookmarkList, LinesAreFormattedAndParsedBack) {
  char line[600];
  formatBookmarkLine(line, sizeof line, "  Chapter", true, 0, "");
  EXPECT_STREQ(line, "  Chapter [ remark ]");
  formatBookmarkLine(line, sizeof line, "see [x] here", false, 12, "sub\\b.txt");
  EXPECT_STREQ(line, "see [x] here [ line 12 in sub\\b.txt ]");
  // This name already ends in a blank, so the formatter must not put another one before the
  // closing bracket.
  formatBookmarkLine(line, sizeof line, "lbl", false, 3, "name ");
  EXPECT_STREQ(line, "lbl [ line 3 in name ]") << "no second blank";

  BookmarkLine parsed;
  ASSERT_EQ(parseBookmarkLine("see [x] here [ line 12 in sub\\b.txt ]", parsed), 0);
  EXPECT_FALSE(parsed.remark);
  EXPECT_STREQ(parsed.label, "see [x] here") << "split at the last [";
  EXPECT_EQ(parsed.line, 12);
  // The parsed name keeps the blank that stood before the closing bracket. The file lookup has to
  // accept such a name, as the case with trailing blanks in the BookmarkFile test shows.
  EXPECT_STREQ(parsed.fileName, "sub\\b.txt ");
  ASSERT_EQ(parseBookmarkLine("  Chapter [ remark ]", parsed), 0);
  EXPECT_TRUE(parsed.remark);
  EXPECT_STREQ(parsed.label, "  Chapter");
}

// Two results are told apart: 16 for a line that is too short, 32 for a long enough line that
// lacks one of the fixed parts. Each refusal leaves exactly one message with the common prefix and
// its reason.
TEST(BookmarkList, WrongLinesAreRefusedWithTheirReason) {
  struct {
    const char *line;
    int result;
    const char *message;
  } cases[] = {
      {"123456789", 16, "line too short"},
      {"no bracket at all here", 32, "missing \"[ \""},
      {"label [ lines 5 in a.txt ]", 32, "missing \"[ line\""},
      {"label [ line 5 a.txt ]", 32, "missing \" in \""},
      {"label [ line 5 in a.txt]", 32, "missing \" ]\""},
  };
  for (const auto &c : cases) {
    // Messages collect in a global list, so without this the count of one would fail from the
    // second case on.
    clearCollectedMessages();
    BookmarkLine parsed;
    EXPECT_EQ(parseBookmarkLine(c.line, parsed), c.result) << c.line;
    ASSERT_TRUE(messageList);
    ASSERT_EQ(messageList->texts.numberOfEntries(), 1) << c.line;
    const std::string text = messageList->texts.getEntry(0, __LINE__);
    // rfind with start 0 can only match at the very beginning, so this is a test for the prefix.
    EXPECT_EQ(text.rfind("bookmark import error: ", 0), 0u) << text;
    EXPECT_NE(text.find(c.message), std::string::npos) << text;
  }
}

// Blanks and tabs are skipped on both sides. With exact set the rest must be equal, otherwise the
// search text may stand anywhere in the candidate: xabcx matches " a bc" only in the second way.
// The last case shows that upper and lower case differ.
TEST(SpotText, ComparesWithoutWhiteSpace) {
  struct {
    const char *candidate, *search;
    bool exact, match;
  } cases[] = {
      {"  a b\tc ", "abc", true, true},   {"xabcx", "abc", true, false},
      {"xabcx", " a bc", false, true},    {"ab", "abc", false, false},
      {"Abc", "abc", true, false},
  };
  for (const auto &c : cases)
    EXPECT_EQ(matchSpotText(c.candidate, c.search, c.exact), c.match)
        << '"' << c.candidate << "\" \"" << c.search << '"';
}

TEST(BookmarkFile, AShortNameMatchesOnlyAWholeLastPart) {
  // ab.txt comes first on purpose: it ends in b.txt, but not after a backslash, so a search for
  // b.txt must pass it and find dir\b.txt. Case is ignored, and a name may carry part of its
  // folder, such as x\notes.txt.
  auto store = load({{"ab.txt", {"x"}}, {"dir\\b.txt", {"x"}}, {"c:\\x\\Notes.TXT", {"x"}}});
  struct {
    const char *name;
    const char *found;
  } cases[] = {
      {"b.txt", "dir\\b.txt"}, {"b.txt  ", "dir\\b.txt"}, {"ab.txt", "ab.txt"},
      {"notes.txt", "c:\\x\\Notes.TXT"}, {"x\\notes.txt", "c:\\x\\Notes.TXT"},
      {"txt", nullptr}, {"zz.txt", nullptr},
  };
  for (const auto &c : cases) {
    const TextBlock *block = findBookmarkFile(*store, c.name);
    if (!c.found)
      EXPECT_EQ(block, nullptr) << c.name;
    else
      EXPECT_STREQ(block ? block->fileName() : "(none)", c.found) << c.name;
  }
}

class Relocate : public testing::Test {
 protected:
  void SetUp() override {
    // The found line is placed this many rows below the top line; the first test checks the
    // difference of 4.
    settings.contextRows = 4;
    settings.prefixMode = 1;
  }
  // The global line of a file's content line.
  int32_t at(int32_t file, int32_t content) { return store->blockAt(file)->firstLine + 2 + content; }
  std::unique_ptr<TextStore> store;
  RelocateSettings settings;
  SpotPlace spot;
};

TEST_F(Relocate, ALineThatMovedDownIsFoundByItsText) {
  std::vector<std::string> lines = numbered("line ", 30);
  // The extra blanks here and the trailing one in the search text must not matter, since lines are
  // compared without white space.
  lines[13] = "the   bookmarked line";
  store = load({{"a.txt", lines}});
  spot.lineText = "the bookmarked line ";
  spot.block = store->blockAt(1);
  spot.spotLine = at(1, 10);
  ASSERT_EQ(relocateSpotNearby(*store, spot, settings, "reload", true, true, false), 0);
  EXPECT_EQ(spot.spotLine, at(1, 13));
  EXPECT_EQ(spot.topLine, at(1, 13) - 4);
}

TEST_F(Relocate, ATieGoesDownAndTheOwnFileWins) {
  std::vector<std::string> lines = numbered("line ", 30);
  lines[8] = lines[12] = "target";
  store = load({{"a.txt", numbered("other ", 5)}, {"b.txt", lines}});
  spot.lineText = "target";
  spot.block = store->blockAt(2);
  spot.spotLine = at(2, 10);
  ASSERT_EQ(relocateSpotNearby(*store, spot, settings, "reload", true, true, false), 0);
  EXPECT_EQ(spot.spotLine, at(2, 12));

  // A nearer match in the file above loses against a farther one in the bookmark's own file.
  std::vector<std::string> above = numbered("other ", 5);
  above[4] = "target";
  lines = numbered("line ", 30);
  lines[13] = "target";
  store = load({{"a.txt", above}, {"b.txt", lines}});
  // The earlier store was destroyed by the assignment above, so the spot starts afresh instead of
  // keeping a block and lines from it.
  spot = SpotPlace();
  spot.lineText = "target";
  spot.block = store->blockAt(2);
  spot.spotLine = at(2, 1);
  ASSERT_EQ(relocateSpotNearby(*store, spot, settings, "reload", true, false, false), 0);
  EXPECT_EQ(spot.spotLine, at(2, 13));
  EXPECT_EQ(spot.block, store->blockAt(2));
}

TEST_F(Relocate, TheGlobalSearchTakesTheNearestMatchAnywhere) {
  store = load({{"a.txt", {"x", "far away", "x"}}, {"b.txt", numbered("y", 40)},
                {"c.txt", {"far away"}}});
  spot.label = "far away";
  spot.spotLine = at(2, 35);
  ASSERT_EQ(relocateSpotGlobally(*store, spot, settings, "import", false, true), 0);
  EXPECT_EQ(spot.spotLine, at(3, 0));
  EXPECT_EQ(spot.block, store->blockAt(3));
  spot.label = "nowhere";
  EXPECT_EQ(relocateSpotGlobally(*store, spot, settings, "import", false, true), 128);
  // A failed global search also resets the line to 0, so the place found before does not survive
  // it.
  EXPECT_EQ(spot.spotLine, 0);
}

TEST_F(Relocate, PlacingByFileAndLine) {
  store = load({{"c:\\d\\a.txt", numbered("a", 10)}, {"c:\\d\\sub\\b.txt", numbered("b", 10)}});
  // Line numbers count from the header line; a line beyond the file goes to its end.
  spot.label = "";
  EXPECT_EQ(relocateSpot(*store, spot, settings, "sub\\b.txt ", 5), 0);
  EXPECT_EQ(spot.spotLine, store->blockAt(2)->firstLine + 5);
  EXPECT_EQ(spot.block, store->blockAt(2));
  EXPECT_EQ(relocateSpot(*store, spot, settings, "a.txt", 1000), 0);
  const TextBlock *a = store->blockAt(1);
  // The 13 lines fed for this file are header, name, ten lines and a blank; lineCount - 2 is then
  // offset 11, the last content line a9.
  EXPECT_EQ(spot.spotLine, a->firstLine + a->lineCount - 2);

  clearCollectedMessages();
  // A missing file gives 64, a place or text that is not found gives 128, so callers can tell the
  // two apart.
  EXPECT_EQ(relocateSpot(*store, spot, settings, "gone.txt", 3), 64);
  EXPECT_EQ(spot.spotLine, 0);
  ASSERT_TRUE(messageList);
  EXPECT_STREQ(messageList->texts.getEntry(0, __LINE__),
               "bookmark adjustment failed: subfile not found:\ngone.txt");
  // Without file headers the number refers to the whole text, and lineCount() is already one past
  // its last line.
  settings.prefixMode = 0;
  EXPECT_EQ(relocateSpot(*store, spot, settings, "", store->lineCount()), 128);
}

// Refuses every question and counts it; the context must point to an int.
bool askNo(void *context, const char *) {
  ++*static_cast<int *>(context);
  return false;
}

// The label stands only in b.txt while the bookmark names a.txt, so it can be found only by
// searching beyond the named file. farBookSearch decides about that: 0 does not search there, 1
// asks first when the text is large, 2 searches without asking.
TEST_F(Relocate, AskingModeAsksOnlyForALargeText) {
  std::vector<std::string> lines = numbered("line ", 30);
  store = load({{"a.txt", lines}, {"b.txt", {"moved here"}}});
  int asked = 0;
  settings.ask = askNo;
  settings.askContext = &asked;
  settings.farBookSearch = 1;
  // A text of exactly the threshold still counts as small; one line less below makes the same text
  // large and brings the question.
  settings.askThreshold = store->lineCount();
  spot.label = "moved here";
  EXPECT_EQ(relocateSpot(*store, spot, settings, "a.txt", 5), 0) << "small: searched at once";
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(spot.block, store->blockAt(2));

  settings.askThreshold = store->lineCount() - 1;
  EXPECT_EQ(relocateSpot(*store, spot, settings, "a.txt", 5), 128);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(spot.spotLine, store->blockAt(1)->firstLine) << "refused: the file's first line";
  settings.farBookSearch = 2;
  EXPECT_EQ(relocateSpot(*store, spot, settings, "a.txt", 5), 0);
  // The count is still 1: mode 2 ran the same search over the same large text without a question.
  EXPECT_EQ(asked, 1);
  settings.farBookSearch = 0;
  EXPECT_EQ(relocateSpot(*store, spot, settings, "a.txt", 5), 128);
}

}  // namespace
