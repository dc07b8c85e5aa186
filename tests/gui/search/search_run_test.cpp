#include <cstring>
#include <string>

#include "config/config_file.h"
#include "gui/search/search_toggles.h"
#include "search_view_support.h"

namespace {

using searchtest::File;
using searchtest::SearchViewTest;
using searchtest::fakeNow;

using searchtest::lines;
using searchtest::topFor;

class SearchRunTest : public SearchViewTest {};

TEST_F(SearchRunTest, TheTimerRunsTheSearchOverTheSelectedFiles) {
  TextView *v = open({{"a.txt", lines(80, "plain") + "\nalpha one"},
                      {"b.cpp", "beta\nalpha two\nalpha three"},
                      {"c.txt", "gamma"}});
  ASSERT_NE(v, nullptr);
  struct Case {
    const char *findMask, *pathMask;
    uint32_t hits;
    int32_t resultLine;
  } cases[] = {
      {"alpha", "", 3, searchtest::SearchViewTest::firstLineOf(1) + 82},
      {"alpha", ".cpp", 2, searchtest::SearchViewTest::firstLineOf(2) + 3},
      {"gamma", "", 1, searchtest::SearchViewTest::firstLineOf(3) + 2},
  };
  for (const Case &c : cases) {
    v->setPathMask(c.pathMask, 1);
    v->setFindMask(c.findMask, 0);
    ASSERT_GE(armedPeriod(1), 10);
    v->onTimer(1);
    EXPECT_EQ(v->searchTimerArmed, 0);
    EXPECT_EQ(v->searchState, 0);
    EXPECT_EQ(v->pos.hitCount, c.hits) << c.findMask << " in " << c.pathMask;
    EXPECT_EQ(v->pos.resultLine, c.resultLine) << c.findMask << " in " << c.pathMask;
    EXPECT_EQ(static_cast<int64_t>(v->pos.topLine), topFor(c.resultLine, v->resultFocusRow()));
  }
  // No hit: the view shows the start of the path selection.
  v->setPathMask("c.txt", 1);
  v->setFindMask("nothing", 0);
  v->onTimer(1);
  EXPECT_EQ(v->pos.hitCount, 0u);
  EXPECT_EQ(static_cast<int64_t>(v->pos.topLine), topFor(firstLineOf(3), v->fileHeadRows));
}

TEST_F(SearchRunTest, ARunGivesWayToInput) {
  TextView *v = open({{"a.txt", lines(3000, "hit")}, {"b.txt", "x"}});
  ASSERT_NE(v, nullptr);
  v->setFindMask("hit", 0);
  timerCalls().clear();
  // Each reading of the clock moves it on, so the first look at the input comes after 50 ms.
  tickHook = [] { return fakeNow() += 60; };
  inputWaitingHook = [] { return true; };
  v->onTimer(1);
  EXPECT_EQ(v->pos.hitCount, 1021u) << "the hits up to the first look";
  EXPECT_EQ(armedPeriod(1), 10) << "armed again for a run from the start";
  EXPECT_EQ(v->searchState, 1);
  inputWaitingHook = [] { return false; };
  v->onTimer(1);
  EXPECT_EQ(v->pos.hitCount, 3000u);
  EXPECT_EQ(v->searchState, 0);
}

TEST_F(SearchRunTest, ALongRunShowsItsFirstScreenBeforeItsEnd) {
  TextView *v = open({{"a.txt", lines(40, "plain") + "\n" + lines(4000, "hit here")}, {"b.txt", "x"}});
  ASSERT_NE(v, nullptr);
  ASSERT_GT(v->rows, 5);
  // What the view showed when the run first looked at the input, well before its end.
  static std::string shown;
  static int32_t filterModeThen;
  static int64_t topThen;
  static TextView *view;
  view = v;
  for (uint8_t filtered : {0, 1}) {
    SCOPED_TRACE(filtered ? "filtered view" : "normal view");
    v->autoFilter = filtered;
    shown.clear();
    filterModeThen = -1;
    v->setFindMask("hit", 0);
    tickHook = [] { return fakeNow() += 60; };
    inputWaitingHook = [] {
      if (filterModeThen < 0) {
        filterModeThen = view->filterMode;
        topThen = view->pos.topLine;
        for (int32_t r = 0; r < view->rows; r++) shown += std::string(view->rowText[r]) + "|";
      }
      return false;
    };
    v->onTimer(1);
    tickHook = searchtest::fakeTick;
    inputWaitingHook = nullptr;
    EXPECT_EQ(v->pos.hitCount, 4000u);
    EXPECT_EQ(filterModeThen, filtered ? VIEW_FILTERED : VIEW_NORMAL);
    EXPECT_NE(shown.find("hit here"), std::string::npos) << shown;
    if (filtered) {
      EXPECT_NE(shown.find("Filtered Result View"), std::string::npos) << shown;
    } else {
      EXPECT_EQ(topThen, topFor(firstLineOf(1) + 42, v->resultFocusRow())) << "at the first hit";
    }
    if (v->filterMode != VIEW_NORMAL) v->leaveFilter(0);
  }
}

TEST_F(SearchRunTest, TheAutoFilterShowsTheHitsOrJumps) {
  TextView *v = open({{"a.txt", "alpha one\nplain"}, {"b.txt", "alpha two\ngamma"}, {"c.txt", "z"}});
  ASSERT_NE(v, nullptr);
  v->autoFilter = 1;
  v->setFindMask("alpha", 0);
  v->onTimer(1);
  ASSERT_EQ(v->filterMode, VIEW_FILTERED);
  EXPECT_EQ(v->pos.hitCount, 2u);
  EXPECT_STREQ(v->rowText[0], "Filtered Result View. Click Any Line To Enter Text.");
  // The hits under their files' names, the groups apart.
  std::string shown;
  for (int32_t i = 0; i < v->lineCount(); i++) shown += std::string(v->lineText(i)) + "|";
  EXPECT_NE(shown.find("a.txt |alpha one |"), std::string::npos) << shown;
  EXPECT_NE(shown.find("alpha one ||:file: |b.txt |alpha two |"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("plain"), std::string::npos) << shown;
  // A short result stands in the middle of the view.
  EXPECT_GT(v->filterBlankRows, 0);
  // A relayout rebuilds from the marks alone, to the same rows.
  int32_t rowsBefore = v->lineCount();
  std::string again;
  ASSERT_EQ(ufview(v, 1, 1, 1), 0);
  for (int32_t i = 0; i < v->lineCount(); i++) again += std::string(v->lineText(i)) + "|";
  EXPECT_EQ(again, shown);
  EXPECT_EQ(v->lineCount(), rowsBefore);
  EXPECT_EQ(v->pos.hitCount, 2u);
  // Without the name rows only the hits are listed.
  v->filterFileNames = 0;
  ASSERT_EQ(ufview(v, 1, 0, 1), 0);
  std::string bare;
  for (int32_t i = 0; i < v->lineCount(); i++) bare += std::string(v->lineText(i)) + "|";
  EXPECT_NE(bare.find("|alpha one |alpha two |"), std::string::npos) << bare;
  EXPECT_EQ(bare.find("a.txt"), std::string::npos) << bare;
  v->filterFileNames = 1;

  // One hit leaves the filtered view at once.
  v->setFindMask("gamma", 0);
  v->onTimer(1);
  EXPECT_EQ(v->filterMode, VIEW_NORMAL);
  EXPECT_STREQ(v->statusText, "straight match.");
  int32_t hit = firstLineOf(2) + 3;
  EXPECT_EQ(static_cast<int64_t>(v->pos.topLine), topFor(hit, v->resultFocusRow()));

  // No mask and a path mask of one file: into that file.
  v->setFindMask("", 1);
  v->setPathMask("c.txt", 0);
  v->onTimer(1);
  EXPECT_EQ(v->filterMode, VIEW_NORMAL);
  EXPECT_EQ(static_cast<int64_t>(v->pos.topLine), topFor(firstLineOf(3), v->fileHeadRows));
  // No mask, all files: the list of files.
  v->setPathMask("", 0);
  v->onTimer(1);
  ASSERT_EQ(v->filterMode, VIEW_FILE_LIST);
  EXPECT_STREQ(v->lineText(0), "List Of Files. Click Any Line To Enter Text.");
}

TEST_F(SearchRunTest, FilterTogglesAndTheirMessages) {
  {
    TextView *v = open({{"only.txt", "alpha"}});
    ASSERT_NE(v, nullptr);
    v->toggleFilterView();
    EXPECT_EQ(v->filterMode, VIEW_NORMAL);
    EXPECT_STREQ(v->statusText, "nothing to filter or list.");
    delete viewTable[0];
    viewTable[0] = nullptr;
    viewCount = 0;
  }
  TextView *v = open({{"a.txt", lines(200, "alpha")}, {"b.txt", "beta"}});
  ASSERT_NE(v, nullptr);
  settingsStore.setFlag(SET_ASSIST, 1);
  v->toggleFilterView();
  ASSERT_EQ(v->filterMode, VIEW_FILE_LIST);
  EXPECT_STREQ(v->lineText(0), "List Of Files. Click Any Line To Enter Text.");
  EXPECT_STREQ(v->lineText(3 + v->filterBlankRows), "a.txt ")
      << "two title rows and one more with assist";
  EXPECT_STREQ(v->statusText, "nothing to search, showing file list.");
  v->toggleFilterView();
  EXPECT_EQ(v->filterMode, VIEW_NORMAL);
  settingsStore.setFlag(SET_ASSIST, 0);

  // Back into the same filter: the same top line and marked line.
  v->setFindMask("alpha", 1);
  v->toggleFilterView();
  ASSERT_EQ(v->filterMode, VIEW_FILTERED);
  EXPECT_STREQ(v->statusText, "filtered view.");
  EXPECT_EQ(v->pos.hitCount, 200u);
  EXPECT_EQ(v->filterBlankRows, 0) << "a result longer than the view is not centred";
  v->pos.topLine = 40;
  v->markedLine = 45;
  v->toggleFilterView();
  EXPECT_EQ(v->filterMode, VIEW_NORMAL);
  EXPECT_STREQ(v->statusText, "normal view.");
  EXPECT_STREQ(v->pos.findMask, "alpha");
  v->toggleFilterView();
  ASSERT_EQ(v->filterMode, VIEW_FILTERED);
  EXPECT_EQ(v->pos.topLine, 40u);
  EXPECT_EQ(v->markedLine, 45);
  // Another mask forgets it.
  v->toggleFilterView();
  v->setFindMask("alph", 1);
  v->toggleFilterView();
  EXPECT_EQ(v->pos.topLine, 0u);
  v->toggleFilterView();

  reloadBusy = 1;
  v->toggleFilter(VIEW_FILTERED, 0, 1);
  EXPECT_EQ(v->filterMode, VIEW_NORMAL);
  EXPECT_TRUE(viewtest::logHas("[note] cannot filter while loading."));
}

// A new height lays a shown list out anew: a short list of files is centred again and stays on
// the screen, a long filtered view keeps its place but never stands past its end.
TEST_F(SearchRunTest, ListsFollowTheViewsHeight) {
  TextView *v = open({{"a.txt", lines(200, "alpha")}, {"b.txt", "beta"}, {"c.txt", "gamma"}});
  ASSERT_NE(v, nullptr);
  const int32_t tall = v->winHeight;
  auto onScreen = [v](const char *name) {
    for (int32_t i = 0; i < v->filteredCount; ++i)
      if (strncmp(v->lineText(i), name, strlen(name)) == 0)
        return i >= static_cast<int32_t>(v->pos.topLine) &&
               i < static_cast<int32_t>(v->pos.topLine) + v->rows - 2;
    return false;
  };
  v->toggleFileList();
  ASSERT_EQ(v->filterMode, VIEW_FILE_LIST);
  const int32_t blankTall = v->filterBlankRows;
  ASSERT_GT(blankTall, 0) << "a short list is centred";
  for (int32_t height : {tall / 3, 150, tall}) {
    SCOPED_TRACE(height);
    v->moveWindow(v->winX, v->winY, v->winWidth, height);
    for (const char *name : {"a.txt", "b.txt", "c.txt"}) EXPECT_TRUE(onScreen(name)) << name;
    EXPECT_LE(v->filterBlankRows, blankTall);
  }
  EXPECT_EQ(v->filterBlankRows, blankTall);

  v->toggleFileList();
  v->setFindMask("alpha", 1);
  v->toggleFilterView();
  ASSERT_EQ(v->filterMode, VIEW_FILTERED);
  v->moveWindow(v->winX, v->winY, v->winWidth, tall / 2);
  // Scrolled to the end of the result, then made taller: the end moves down to the last row.
  const int32_t highest = v->filteredCount - (v->rows - 2);
  v->pos.topLine = static_cast<uint32_t>(highest);
  v->markedLine = v->filteredCount - 1;
  v->moveWindow(v->winX, v->winY, v->winWidth, tall);
  EXPECT_EQ(static_cast<int32_t>(v->pos.topLine), v->filteredCount - (v->rows - 2));
  EXPECT_EQ(v->markedLine, v->filteredCount - 1);
  // Made smaller, it keeps its top line.
  v->pos.topLine = 40;
  v->moveWindow(v->winX, v->winY, v->winWidth, tall / 2);
  EXPECT_EQ(v->pos.topLine, 40u);
  EXPECT_EQ(v->pos.hitCount, 200u);
}

// Leaving the filtered view gives back the place in the text, but the masks as they are being
// edited: the mask with the edit focus, the cursors and the case switch set while filtered.
TEST_F(SearchRunTest, LeavingTheFilterKeepsTheMasksAsTheyAreEdited) {
  TextView *v = open({{"a.txt", lines(100, "alpha")}, {"b.txt", "beta"}});
  ASSERT_NE(v, nullptr);
  v->pos.topLine = 30;
  v->pos.pathFocus = 1;
  v->setFindMask("alpha", 1);
  v->toggleFilterView();
  ASSERT_EQ(v->filterMode, VIEW_FILTERED);
  v->pos.pathFocus = 0;
  v->pos.findCursor = 2;
  v->pos.caseSensitive = 1;
  v->toggleFilterView();
  ASSERT_EQ(v->filterMode, VIEW_NORMAL);
  EXPECT_EQ(v->pos.topLine, 30u);
  EXPECT_EQ(v->pos.pathFocus, 0);
  EXPECT_EQ(v->pos.findCursor, 2);
  EXPECT_EQ(v->pos.caseSensitive, 1);
}

TEST_F(SearchRunTest, TheTimeOfDayChoosesTheBackground) {
  TextView *v = open({{"a.txt", "x"}, {"b.txt", "y"}});
  ASSERT_NE(v, nullptr);
  configFile.timeLines.reset(new StringTable());
  for (const char *line : {"time 08:30 background a.jpg", "time 20:00 background b.jpg",
                           "times 8:3 background c.jpg", "time 21:00 wallpaper d.jpg"})
    configFile.timeLines->addEntry(line);
  static int hour, minute;
  timeOfDayHook = [](int *h, int *m) {
    *h = hour;
    *m = minute;
  };
  struct Case {
    int hour, minute;
    const char *background;
  } cases[] = {
      {8, 29, "keep"}, {8, 30, "a.jpg"}, {19, 59, "a.jpg"}, {20, 0, "b.jpg"},
      // The wrong line at 21:00 is the latest and chooses nothing.
      {21, 30, "keep"},
  };
  for (const Case &c : cases) {
    configFile.backgroundName = "keep";
    hour = c.hour;
    minute = c.minute;
    v->applyTimeSchedule();
    ASSERT_NE(configFile.backgroundName, nullptr);
    EXPECT_STREQ(configFile.backgroundName, c.background) << c.hour << ":" << c.minute;
  }
  EXPECT_TRUE(viewtest::logHas("config: wrong syntax: on time 8:3"));
  EXPECT_TRUE(viewtest::logHas("config: wrong on syntax: wallpaper"));
  configFile.timeLines->addEntry("clock 07:00 background e.jpg");
  v->applyTimeSchedule();
  EXPECT_TRUE(viewtest::logHas("config: wrong syntax: on clock"));
  timeOfDayHook = nullptr;
  configFile.timeLines.reset();
  configFile.backgroundName = nullptr;
}

}  // namespace

namespace {

TEST_F(SearchRunTest, EachTimerEndsItselfFirst) {
  TextView *v = open({{"a.txt", "alpha"}, {"b.txt", "beta"}});
  ASSERT_NE(v, nullptr);
  v->flashLine = 3;
  v->markedLine = 4;
  const uint8_t resetWasOn = findMaskResetOn;
  const int32_t resetDelay = findMaskResetDelay;
  findMaskResetOn = 1;
  findMaskResetDelay = 3000;
  hoverWordShown = 0;
  for (UINT_PTR id = 1; id <= 20; id++) {
    timerCalls().clear();
    v->onTimer(id);
    ASSERT_FALSE(timerCalls().empty()) << id;
    EXPECT_EQ(timerCalls()[0].id, id);
    EXPECT_EQ(timerCalls()[0].period, -1) << "timer " << id << " is killed first";
    if (id == 7) {
      EXPECT_EQ(armedPeriod(7), 10000);
    }
    if (id == 20) {
      EXPECT_EQ(armedPeriod(20), 500);
    }
  }
  EXPECT_EQ(v->flashLine, -1);
  EXPECT_EQ(v->markedLine, -1);
  EXPECT_EQ(hoverWordShown, 1);
  EXPECT_EQ(v->findMaskResetPending, 1) << "timer 14 greys the mask";
  findMaskResetOn = resetWasOn;
  findMaskResetDelay = resetDelay;
  hoverWordShown = 0;

  // A typed character reaches the mask through the window.
  v->findMaskResetPending = 0;
  v->setFindMask("", 1);
  SendMessageA(v->window, WM_CHAR, 'q', 0);
  EXPECT_STREQ(v->pos.findMask, "q");

  // CONTROL+N narrows to the current file, and again widens.
  v->setCurFile("");
  v->narrowToCurrentFile(1);
  EXPECT_STREQ(v->statusText, "no subfile selected.");
  v->setCurFile("b.txt");
  v->narrowToCurrentFile(1);
  EXPECT_STREQ(v->pos.pathMask, "b.txt");
  v->narrowToCurrentFile(1);
  EXPECT_STREQ(v->pos.pathMask, "");

  int32_t count = v->lineCount();
  EXPECT_EQ(v->clampLine(-5), 0u);
  EXPECT_EQ(v->clampLine(count + 7), static_cast<uint32_t>(count - 1));
  EXPECT_EQ(v->clampLineEnd(count + 7), static_cast<uint32_t>(count));
}

}  // namespace
