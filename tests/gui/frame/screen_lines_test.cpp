// What the screen shows is what the commands act on: the rows under the header and title rows,
// read back from the composition, against the page keys, the copies, the jumps, the fading event
// log and the bottom lines after a resize.
#include <set>
#include <string>
#include <vector>

#include "config/settings_store.h"
#include "render/embedded_images.h"
#include "render/image.h"
#include "gui/paint/view_paint.h"
#include "gui/marks/bookmarks.h"
#include "base/app_log.h"
#include "gui/marks/clip_test_support.h"
#include "gui/frame/app_startup.h"
#include "support/clipboard_open.h"

using cliptest::clipboardText;
using cliptest::ClipViewTest;

namespace {

// The assistance bar and the line height decide how many rows cover lines above the text.
struct Geometry {
  const char *name;
  int assist;
  int32_t lineHeight;
};
const Geometry kGeometries[] = {
    {"assistance bar, small font", 1, 16}, {"assistance bar, large font", 1, 24}, {"no bar", 0, 16}};

class ScreenLinesTest : public ClipViewTest {
 protected:
  void TearDown() override {
    settingsStore.set(SET_ASSIST, savedAssist);
    // A later test in this process starts without the icons, as in a process of its own.
    iconSheet.release();
    ClipViewTest::TearDown();
  }
  TextView *openNumbered(const Geometry &g, int lines = 200) {
    settingsStore.set(SET_ASSIST, g.assist);
    TextView *v = open({{"c:\\a\\num.txt", numbered("line ", lines)}});
    if (!v) return nullptr;
    v->lineHeight = g.lineHeight;
    v->rows = 20;
    return v;
  }
  // The text rows as the composition left them for the painter: below the header rows and the
  // title row, above the two mask lines, and only rows that stand for a line.
  static std::vector<std::string> onScreen(TextView *v) {
    v->fillScreen();
    std::vector<std::string> shown;
    for (int32_t r = v->headerRowCount() + v->titleRowShown; r < v->rows - 2; ++r) {
      if (static_cast<int64_t>(v->pos.topLine) + r >= v->lineCount()) break;
      std::string row = v->rowTextOf(r);
      while (!row.empty() && row.back() == ' ') row.pop_back();
      shown.push_back(row);
    }
    return shown;
  }
  static int overlap(const std::vector<std::string> &a, const std::vector<std::string> &b) {
    std::multiset<std::string> seen(a.begin(), a.end());
    int n = 0;
    for (const std::string &line : b)
      if (!line.empty() && seen.count(line)) ++n;
    return n;
  }
  int savedAssist = settingsStore.getFlag(SET_ASSIST);
};

TEST_F(ScreenLinesTest, PagingShowsEveryLineAndRepeatsAtMostOne) {
  for (const Geometry &g : kGeometries) {
    TextView *v = openNumbered(g);
    ASSERT_NE(v, nullptr) << g.name;
    for (WPARAM key : {static_cast<WPARAM>(VK_NEXT), static_cast<WPARAM>(VK_PRIOR)}) {
      std::set<std::string> seen;
      std::vector<std::string> before = onScreen(v);
      seen.insert(before.begin(), before.end());
      for (int step = 0; step < 100; ++step) {
        uint32_t top = v->pos.topLine;
        SendMessageA(v->window, WM_KEYDOWN, key, 0);
        SendMessageA(v->window, WM_KEYUP, key, 0);
        if (v->pos.topLine == top) break;
        std::vector<std::string> page = onScreen(v);
        // Only the step back to the text's start shows more of the page before.
        if (key == VK_NEXT || v->pos.topLine > 0) {
          EXPECT_LE(overlap(before, page), 1) << g.name << " top " << v->pos.topLine;
        }
        seen.insert(page.begin(), page.end());
        before = page;
      }
      for (int i = 1; i <= 200; ++i)
        EXPECT_EQ(seen.count("line " + std::to_string(i)), 1u) << g.name << " line " << i << " key " << key;
    }
    for (int32_t i = viewCount - 1; i >= 0; --i) {
      delete viewTable[i];
      viewTable[i] = nullptr;
    }
    viewCount = 0;
  }
}

TEST_F(ScreenLinesTest, TheScreenCopyHoldsExactlyTheLinesOnScreen) {
  for (const Geometry &g : kGeometries) {
    TextView *v = openNumbered(g, 60);
    ASSERT_NE(v, nullptr) << g.name;
    // The start, the first lines, the middle and the end of the text.
    for (uint32_t top : {0u, 1u, 2u, 30u, 50u}) {
      v->pos.topLine = top;
      std::vector<std::string> shown = onScreen(v);
      ASSERT_EQ(v->copyVisibleText(), 0) << g.name << " top " << top;
      std::string expected;
      for (const std::string &line : shown) expected += line + "\r\n";
      EXPECT_EQ(clipboardText(), expected) << g.name << " top " << top;
    }
    // The filtered view: its empty leading rows are no text.
    v->autoFilter = 0;
    v->setFindMask("line 1", 1);
    v->toggleFilterView();
    ASSERT_EQ(v->filterMode, 1) << g.name;
    v->pos.topLine = 0;
    std::vector<std::string> shown = onScreen(v);
    while (!shown.empty() && shown.front().empty()) shown.erase(shown.begin());
    ASSERT_EQ(v->copyVisibleText(), 0) << g.name;
    std::string expected;
    for (const std::string &line : shown) expected += line + "\r\n";
    EXPECT_EQ(clipboardText(), expected) << g.name;
    EXPECT_NE(expected.find("line 19\r\n"), std::string::npos) << expected;
    for (int32_t i = viewCount - 1; i >= 0; --i) {
      delete viewTable[i];
      viewTable[i] = nullptr;
    }
    viewCount = 0;
  }
}

TEST_F(ScreenLinesTest, TheClipboardBlockHoldsNothingBehindTheText) {
  ASSERT_NE(open({{"c:\\a\\one.txt", {"x"}}}), nullptr);
  ASSERT_EQ(clipRecord.copyText("short text"), 0);
  ASSERT_TRUE(testsupport::openClipboard());
  HANDLE data = GetClipboardData(CF_TEXT);
  ASSERT_NE(data, nullptr);
  const char *p = static_cast<const char *>(GlobalLock(data));
  size_t size = GlobalSize(data);
  ASSERT_GE(size, 11u);
  std::string behind(p + 10, p + size);
  GlobalUnlock(data);
  CloseClipboard();
  EXPECT_EQ(behind, std::string(size - 10, '\0'));
}

TEST_F(ScreenLinesTest, JumpsShowTheirTargetBelowTheHeaderRows) {
  const Geometry g = kGeometries[0];
  TextView *v = openNumbered(g);
  ASSERT_NE(v, nullptr);
  TextBlock *block = mainText.blockAt(1);
  ASSERT_NE(block, nullptr);
  auto visible = [&](int64_t line) {
    v->fillScreen();
    int32_t first = v->headerRowCount() + v->titleRowShown;
    int64_t row = line - v->pos.topLine;
    return row >= first && row < v->rows - 2;
  };
  // Every focus mode, the top one (row 0) too, for the goto, the hit steps and the bookmarks.
  for (int32_t mode = 0; mode < 4; ++mode) {
    v->pos.focusMode = mode;
    v->recalcRowsColumns();
    EXPECT_EQ(v->gotoLineInBlock(block, 150), 0);
    EXPECT_TRUE(visible(block->firstLine + 151)) << "goto, focus mode " << mode;

    snprintf(v->pos.findMask, sizeof v->pos.findMask, "line 120");
    v->pos.resultLine = static_cast<int32_t>(v->pos.topLine);
    v->pos.topLine = 0;
    EXPECT_EQ(v->stepToNextHit(-1), 0);
    EXPECT_EQ(v->pos.resultLine, block->firstLine + 121);
    EXPECT_TRUE(visible(v->pos.resultLine)) << "F3, focus mode " << mode;
    v->pos.findMask[0] = 0;

    ViewPosition slot = v->pos;
    v->pos.topLine = 80;
    v->saveAnchor(&slot);
    const int64_t spot = v->lineAtFocusRow();
    v->pos.topLine = 0;
    v->restoreAnchor(&slot);
    v->pos.topLine = slot.topLine;
    EXPECT_TRUE(visible(spot)) << "anchor, focus mode " << mode;
  }
}

TEST_F(ScreenLinesTest, HelpJumpsShowTheirTargetWithRowsAbove) {
  settingsStore.set(SET_ASSIST, 1);
  TextView *v = open({{"c:\\a\\one.txt", numbered("line ", 30)}});
  ASSERT_NE(v, nullptr);
  v->lineHeight = 16;
  v->rows = 30;
  ASSERT_EQ(v->openHelp("1"), 0);
  v->fillScreen();
  const int32_t first = v->headerRowCount() + v->titleRowShown;
  EXPECT_NE(std::string(v->rowTextOf(first + 2)).find("Welcome to the built-in help"), std::string::npos)
      << v->rowTextOf(first + 2);
}

TEST_F(ScreenLinesTest, TheEventLogIsDrawnAgainUntilItsMessagesHaveFaded) {
  ASSERT_NE(open({{"c:\\a\\one.txt", {"x"}}}), nullptr);
  TextView *v = viewTable[0];
  timerHook = viewtest::recordTimer;
  struct Case {
    int64_t age;
    bool armed;
  } cases[] = {{0, true}, {3000, true}, {5999, true}, {6000, false}, {-4000, true}, {60000, false}};
  for (const Case &c : cases) {
    clearMessageRing();
    logMessage("warn: cannot read");
    messageDeadlines[0] = cliptest::fakeNow() - c.age;
    viewtest::timerCalls().clear();
    v->hoverStartTick = 0;
    v->armHoverTimer();
    bool armed = false;
    for (const viewtest::TimerCall &t : viewtest::timerCalls())
      if (t.id == 2 && t.period > 0) armed = true;
    EXPECT_EQ(armed, c.armed) << "age " << c.age;
  }
}

// The load at the start logs its figures and draws them while it runs: the tick is armed
// then too, or the figures stay half faded on screen once the load is over.
TEST_F(ScreenLinesTest, TheFiguresOfALoadFadeAsWell) {
  ASSERT_NE(open({{"c:\\a\\one.txt", {"x"}}}), nullptr);
  TextView *v = viewTable[0];
  timerHook = viewtest::recordTimer;
  clearMessageRing();
  BusyScope busy(1, v);
  logMessage("loaded 1 files, 60 lines");
  viewtest::timerCalls().clear();
  v->hoverStartTick = 0;
  v->armHoverTimer();
  bool armed = false;
  for (const viewtest::TimerCall &t : viewtest::timerCalls())
    if (t.id == 2 && t.period > 0) armed = true;
  EXPECT_TRUE(armed);
}

TEST_F(ScreenLinesTest, TheBottomLinesFollowTheBarAfterAResize) {
  ASSERT_EQ(iconSheet.decodePng(embedded_icon_sheet_png, embedded_icon_sheet_png_size), 0);
  settingsStore.set(SET_ASSIST, 1);
  TextView *v = open({{"c:\\a\\one.txt", numbered("line ", 30)}});
  ASSERT_NE(v, nullptr);
  auto paint = [&] { return v->paint(v->window, v->textLeft, v->textTop); };
  v->moveWindow(0, 0, 1200, 700);
  ASSERT_EQ(paint(), 0);
  for (int32_t width : {500, 1200, 640, 1200}) {
    // As a resize does it: the rows are composed for the bar of the paint before, then painted.
    v->setStatusf("a message of some length that would run on far beyond the buttons at the right");
    v->moveWindow(0, 0, width, width < 1000 ? 400 : 700);
    ASSERT_EQ(paint(), 0) << width;
    ASSERT_GT(v->charWidth, 0);
    EXPECT_EQ(v->composedBarLeft, v->buttonBarLeft) << width;
    // Left of the bar, though the mask itself ("find: ><" here) always shows.
    int32_t limit = (v->buttonBarLeft - v->textLeft) / v->charWidth;
    if (limit < 8) limit = 8;
    for (int32_t row : {v->rows - 2, v->rows - 1}) {
      std::string text = v->rowTextOf(row);
      while (!text.empty() && text.back() == ' ') text.pop_back();
      if (v->buttonBarLeft > 0) {
        EXPECT_LE(static_cast<int32_t>(text.size()), limit) << width << ": " << text;
      }
    }
    // The message that this composition showed once is still there after the lines followed
    // (where it has room before the bar).
    if (width >= 1000) {
      EXPECT_NE(std::string(v->rowTextOf(v->rows - 2)).find("a message"), std::string::npos)
          << width << ": " << v->rowTextOf(v->rows - 2);
    }
  }
}

}  // namespace
