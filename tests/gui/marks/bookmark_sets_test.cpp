// Bookmark sets on disk, the bookmark list as text, and bookmarks across a reload: the program
// started in-process on a tree of files.
#include <cstring>
#include <string>

#include "marks/bookmark_records.h"
#include "marks/bookmark_stream.h"
#include "gui/marks/bookmarks.h"
#include "gui/reload/reload_test_support.h"
#include "text/message_list.h"
#include "text/small_utils.h"
#include "gui/frame/view_messages.h"

namespace {

using reloadtest::boxes;
using viewtest::logHas;

// Stands in for the message box through messageBoxHook: it keeps the text and caption for the test
// to compare and answers at once, so no test waits for a user.
int answerYes(const char *text, const char *caption, unsigned) {
  boxes().push_back({text, caption});
  return ANSWER_YES;
}
int answerNo(const char *text, const char *caption, unsigned) {
  boxes().push_back({text, caption});
  return ANSWER_NO;
}

// Binary mode keeps the bytes as given; text mode would turn each \n into \r\n and damage a
// bookmark stream.
void writeFile(const std::string &path, const std::string &bytes) {
  FILE *f = fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  fwrite(bytes.data(), 1, bytes.size(), f);
  fclose(f);
}

// The reload fixture supplies a view on loaded files, and this one adds an empty set 1 with its
// files under a temporary path of their own. Slots, current set and the dirty flag are globals
// shared with the view's methods, so SetUp puts them all in a known state.
class BookmarkSets : public reloadtest::ReloadTest {
 protected:
  void SetUp() override {
    ReloadTest::SetUp();
    v = viewTable[0];
    base = testsupport::uniqueTempPath("marks");
    settingsStore.setBookmarksPath(base.c_str());
    clearBookmarkSlots();
    currentBookmark = -1;
    activeBookmarkSet = 1;
    bookmarksHidden = 0;
    bookmarksDirty = 0;
  }
  void TearDown() override {
    // Nothing is saved at exit.
    bookmarksDirty = 0;
    // A test that stops at a failed ASSERT while SHIFT is held would otherwise pass the held key
    // on to the next one.
    shiftDown = 0;
    ReloadTest::TearDown();
    // The tests use sets 1 to 3. Removing one that was never written just fails, and the result is
    // ignored.
    for (int set = 1; set <= 3; ++set) remove(setFile(set).c_str());
  }
  std::string setFile(int set) { return bookmarkSetFileName(base.c_str(), set); }
  // The global line that holds "line N of NAME".
  static int32_t lineOf(int file, int n) { return blockOf(file)->firstLine + 1 + n; }
  // A plain bookmark takes its label from the view's clipText, so that is filled first. The result
  // is 0 for success and not a slot number: the third bookmark added also gives 0.
  int add(int file, int n, const char *label) {
    snprintf(v->pos.clipText, sizeof v->pos.clipText, "%s", label);
    return addBookmark(v, lineOf(file, n), BOOKMARK_PLAIN);
  }
  TextView *v = nullptr;
  std::string base;
};

TEST_F(BookmarkSets, ASavedSetOpensAgain) {
  ASSERT_EQ(add(1, 10, "ten"), 0);
  // A remark takes its label from the find mask, not from clipText, which still holds "ten" here.
  v->setFindMask("Heading", 1);
  ASSERT_EQ(addBookmark(v, lineOf(1, 12), BOOKMARK_REMARK), 0);
  // Set after two bookmarks are made, so only the third, in slot 2, carries tab size 6 and offset
  // 4.
  v->pos.tabSize = 6;
  v->pos.hOffset = 4;
  ASSERT_EQ(add(2, 20, "twenty"), 0);
  ASSERT_EQ(v->saveBookmarkSet(1, 0), 0);
  EXPECT_FALSE(bookmarksDirty);
  EXPECT_EQ(testsupport::readFileBytes(setFile(1)).substr(0, 8), "BVBKM101");

  // Empties memory, so the checks below can only pass on what was read from the disk.
  clearBookmarkSlots();
  v->openBookmarkSet(1);
  EXPECT_EQ(activeBookmarkSet, 1);
  // Loading fills the slots without counting as a change; otherwise a set just opened would be
  // saved again.
  EXPECT_FALSE(bookmarksDirty);
  EXPECT_STREQ(bookmarkSlots[0].clipText, "ten");
  EXPECT_EQ(bookmarkSlots[0].spotLine, lineOf(1, 10));
  EXPECT_EQ(trimmed(bookmarkSlots[0].lineText), "line 10 of b.txt");
  EXPECT_TRUE(bookmarkSlots[1].remarkOnly);
  EXPECT_STREQ(bookmarkSlots[1].clipText, "Heading");
  EXPECT_EQ(bookmarkSlots[2].spotLine, lineOf(2, 20));
  EXPECT_EQ(bookmarkSlots[2].tabSize, 6);
  EXPECT_EQ(bookmarkSlots[2].hOffset, 4);
  EXPECT_FALSE(bookmarkSlots[2].lost);
  EXPECT_FALSE(bookmarkSlots[3].inUse);
  EXPECT_TRUE(logHas(":bookmark path:"));
}

TEST_F(BookmarkSets, OpeningReportsLostAndBrokenSets) {
  // A set made on other files: the bookmark is kept, marked lost.
  auto lost = std::make_unique<BookmarkRecord>();
  lost->hasFile = 1;
  snprintf(lost->fileName, sizeof lost->fileName, "gone.txt");
  snprintf(lost->label, sizeof lost->label, "elsewhere");
  lost->relativeLine = 5;
  lost->used = 1;
  RecordSink out;
  // The stream is built by hand: the eight-byte header, one record, then the closing tag. The
  // record names a file that is not loaded, so its line cannot be found.
  out.bytes = "BVBKM101";
  writeBookmarkStream(out, *lost);
  writeTag(out, "bme0");
  writeFile(setFile(2), out.bytes);
  v->openBookmarkSet(2);
  EXPECT_EQ(activeBookmarkSet, 2);
  EXPECT_STREQ(v->statusTextOf(), "bm set 2 open, some bookmarks lost. setup for details.");
  EXPECT_TRUE(bookmarkSlots[0].inUse);
  EXPECT_TRUE(bookmarkSlots[0].lost);

  // A broken stream keeps what was read before it.
  out.bytes += "loc1";
  // The added tag stands after the closing "bme0" and has no data behind it. The load still fails,
  // so reading goes on to the end of the bytes.
  writeFile(setFile(2), out.bytes);
  v->openBookmarkSet(2);
  EXPECT_STREQ(v->statusTextOf(), "bookmark loading failed");
  EXPECT_TRUE(bookmarkSlots[0].inUse);
  // One digit of the header differs, so no record is read. The slots are empty afterwards, which
  // shows that the old set is dropped before the new one is read.
  writeFile(setFile(2), "BVBKM100");
  v->openBookmarkSet(2);
  EXPECT_STREQ(v->statusTextOf(), "bookmark loading failed");
  EXPECT_FALSE(bookmarkSlots[0].inUse);

  // No file yet: an empty set, opened without an error.
  clearMessageRing();
  v->openBookmarkSet(3);
  EXPECT_EQ(activeBookmarkSet, 3);
  EXPECT_STREQ(v->statusTextOf(), "bookmark set 3 open.");
  // The path is logged only when a file was read. The ring was cleared above because the earlier
  // opens may have left that message.
  EXPECT_FALSE(logHas(":bookmark path:"));
}

TEST_F(BookmarkSets, ClearingAsksAndSavingSaysWhatItDid) {
  add(1, 10, "ten");
  messageBoxHook = answerNo;
  // 1 means the user declined and the bookmarks stay; 0, further down, means they were removed.
  EXPECT_EQ(v->clearBookmarkSet(), 1);
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_EQ(boxes()[0].text, "Remove all bookmarks\nfrom bookmark set no. 1?");
  EXPECT_EQ(boxes()[0].caption, "Please confirm:");
  EXPECT_TRUE(bookmarkSlots[0].inUse);

  // The three saves differ by state: the added bookmark left a change to save, the second call
  // finds none, and SHIFT saves even without a change.
  v->saveBookmarks();
  EXPECT_STREQ(v->statusTextOf(), "bookmark changes saved.");
  clearMessageRing();
  v->saveBookmarks();
  EXPECT_TRUE(logHas("no change in bookmarks."));
  shiftDown = 1;
  v->saveBookmarks();
  EXPECT_STREQ(v->statusTextOf(), "bookmarks saved.");
  shiftDown = 0;

  messageBoxHook = answerYes;
  EXPECT_EQ(v->clearBookmarkSet(), 0);
  EXPECT_FALSE(bookmarkSlots[0].inUse);
  // Clearing empties the slots only, so the set counts as changed until it is saved.
  EXPECT_TRUE(bookmarksDirty);
}

TEST_F(BookmarkSets, AWriteThatFailsKeepsTheOldSet) {
  add(1, 10, "ten");
  ASSERT_EQ(v->saveBookmarkSet(1, 0), 0);
  // The bytes of the good save, to compare with the file after the failed one.
  const std::string saved = testsupport::readFileBytes(setFile(1));
  // The temporary file cannot be made where a folder of its name stands.
  ASSERT_EQ(CreateDirectoryA((setFile(1) + ".tmp").c_str(), nullptr), TRUE);
  add(1, 11, "eleven");
  // Results above 1 are failures. The new set goes to the .tmp file first, so the old file is
  // untouched, and the dirty flag stays up so that a later save tries again.
  EXPECT_GT(v->saveBookmarkSet(1, 0), 1);
  EXPECT_TRUE(bookmarksDirty);
  EXPECT_EQ(testsupport::readFileBytes(setFile(1)), saved);
  // TearDown removes only the set files, so the folder has to go here.
  RemoveDirectoryA((setFile(1) + ".tmp").c_str());
}

TEST_F(BookmarkSets, TheListNamesFilesBelowTheirCommonFolderAndImportsBack) {
  // Labels are texts selected in their lines.
  add(1, 10, "line 10");
  // The two leading blanks are part of the label. They must come through the list and the import
  // unchanged, since they are its indent on the bar.
  v->setFindMask("  Part two", 1);
  addBookmark(v, lineOf(1, 12), BOOKMARK_REMARK);
  add(2, 20, "20 of c");
  char text[kBookmarkListSize];
  bookmarkListText(v, text);
  EXPECT_STREQ(text,
               ":brelvin-view-bookmarks,1.0\r\n"
               "line 10 [ line 10 in b.txt ]\r\n"
               "  Part two [ remark ]\r\n"
               "20 of c [ line 20 in c.txt ]\r\n");

  // The import has to rebuild the bookmarks from the text alone, finding each file by its name
  // among the loaded ones.
  clearBookmarkSlots();
  EXPECT_EQ(v->importBookmarkList(text), 0);
  EXPECT_STREQ(bookmarkSlots[0].clipText, "line 10");
  EXPECT_EQ(bookmarkSlots[0].spotLine, lineOf(1, 10));
  EXPECT_TRUE(bookmarkSlots[1].remarkOnly);
  EXPECT_STREQ(bookmarkSlots[1].clipText, "  Part two");
  EXPECT_STREQ(bookmarkSlots[2].clipText, "20 of c");
  EXPECT_EQ(bookmarkSlots[2].spotLine, lineOf(2, 20));
  EXPECT_FALSE(bookmarkSlots[3].inUse);
  EXPECT_TRUE(bookmarksDirty);
  v->showBookmarkImportSummary(0);
  EXPECT_STREQ(v->statusTextOf(), "bookmarks imported.");

  // A file that is not loaded and a line without its end: the rest comes in.
  EXPECT_EQ(v->importBookmarkList(":brelvin-view-bookmarks,1.0\r\n"
                                  "away [ line 3 in nothere.txt ]\r\n"
                                  "short\r\n"
                                  "line 10 [ line 10 in b.txt ]\r\n"
                                  "no line end [ remark ]"),
            64 | 16);
  // The import replaced the three bookmarks from before. The unknown file keeps its place as a
  // lost entry, "short" is skipped without using a slot, and the last line is dropped because it
  // has no line end, so two slots are in use.
  EXPECT_TRUE(bookmarkSlots[0].lost);
  EXPECT_STREQ(bookmarkSlots[1].clipText, "line 10");
  EXPECT_FALSE(bookmarkSlots[1].lost);
  EXPECT_FALSE(bookmarkSlots[2].inUse);
  // The summary takes the import's result. With both bits set it speaks of the file names.
  v->showBookmarkImportSummary(64 | 16);
  EXPECT_STREQ(v->statusTextOf(),
               "filename(s) mismatch during import, some bookmarks lost. setup for details.");
  EXPECT_EQ(v->importBookmarkList("no line end"), 9);
}

// A bookmark made without a label (CONTROL+SHIFT+R) shows its line in the bar; the copied list
// gives it the same label, and importing the list keeps it.
TEST_F(BookmarkSets, TheListGivesEveryBookmarkTheLabelTheBarShows) {
  // With clipText empty the command stores no label. The stored one stays "" and
  // bookmarkShownLabel() falls back to the text of the line.
  v->pos.clipText[0] = 0;
  v->selectedLine = lineOf(1, 12);
  ASSERT_EQ(v->onCommand(2061, 0, 0), 0);
  ASSERT_TRUE(bookmarkSlots[0].inUse);
  ASSERT_STREQ(bookmarkSlots[0].clipText, "");
  char shown[500];
  bookmarkShownLabel(&bookmarkSlots[0], shown, sizeof shown);
  EXPECT_STREQ(shown, "line 12 of b.txt");
  add(2, 20, "20 of c");
  char text[kBookmarkListSize];
  bookmarkListText(v, text);
  EXPECT_STREQ(text,
               ":brelvin-view-bookmarks,1.0\r\n"
               "line 12 of b.txt [ line 12 in b.txt ]\r\n"
               "20 of c [ line 20 in c.txt ]\r\n");
  clearBookmarkSlots();
  EXPECT_EQ(v->importBookmarkList(text), 0);
  // The label that was only shown before is now stored, because the import takes it from the list
  // as it stands.
  EXPECT_STREQ(bookmarkSlots[0].clipText, "line 12 of b.txt");
  EXPECT_EQ(bookmarkSlots[0].spotLine, lineOf(1, 12));
}

TEST_F(BookmarkSets, ALongListEndsWithTheLastWholeLine) {
  const std::string label(150, 'x');
  // The labels alone come to 95 * 150 = 14,250 characters, well past the limit, so the list must
  // be cut. The remainder keeps n between 1 and kLines however many are added.
  for (int32_t i = 0; i < 95; ++i) ASSERT_EQ(add(1, 1 + i % kLines, label.c_str()), 0);
  char text[kBookmarkListSize];
  const int32_t length = bookmarkListText(v, text);
  // A line of at most 171 characters goes in while the text stays below 9,900 with it.
  EXPECT_LT(length, 9900 + 2);
  EXPECT_GE(length, 9900 - 171);
  EXPECT_EQ(std::string(text + length - 2), "\r\n");
  int lines = 0;
  // Counts line ends, the header's included. A complete list would have 1 + 95, so fewer proves
  // that bookmarks were left out.
  for (const char *p = text; (p = strchr(p, '\n')) != nullptr; ++p) ++lines;
  EXPECT_LT(lines, 1 + 95);
}

TEST_F(BookmarkSets, AcrossAReloadBookmarksFollowTheirLines) {
  add(1, 10, "ten");
  add(2, 20, "twenty");
  // b.txt gets three lines at the top; c.txt loses the bookmarked line.
  rewrite(1, "new 1\nnew 2\nnew 3\n" + reloadtest::numberedLines("b.txt", 1, kLines));
  std::string c = reloadtest::numberedLines("c.txt", 1, kLines);
  c.replace(c.find("line 20 of c.txt"), 16, "something else");
  rewrite(2, c);
  ASSERT_EQ(v->reloadChanged(1, nullptr, nullptr, 0, 0), 2);
  EXPECT_EQ(trimmed(mainText.line(bookmarkSlots[0].spotLine)), "line 10 of b.txt");
  EXPECT_FALSE(bookmarkSlots[0].lost);
  EXPECT_TRUE(bookmarkSlots[1].lost);
  EXPECT_TRUE(bookmarkSlots[1].inUse) << "a lost bookmark is kept";
}

TEST_F(BookmarkSets, TheFarSearchQuestionIsAnsweredForTheRun) {
  messageBoxHook = answerYes;
  configFile.farBookSearch = 1;
  EXPECT_TRUE(v->askFarBookSearch("my label"));
  // The answer is kept in the setting: Yes turns 1 into 2, and No below turns it into 0.
  EXPECT_EQ(configFile.farBookSearch, 2);
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_EQ(boxes()[0].caption, "BView: Allow global bookmark search?");
  EXPECT_NE(boxes()[0].text.find("\"my label\""), std::string::npos);
  messageBoxHook = answerNo;
  // The setting is 2 by now and the question is still put, since the No decides the result. The
  // function itself does not skip asking after an earlier Yes.
  EXPECT_FALSE(v->askFarBookSearch("my label"));
  EXPECT_EQ(configFile.farBookSearch, 0);
  EXPECT_TRUE(logHas("farbooksearch off"));
  // The No left 0 in a global setting, which would keep the far search off for tests that run
  // later in this process.
  configFile.farBookSearch = 2;
}

}  // namespace
