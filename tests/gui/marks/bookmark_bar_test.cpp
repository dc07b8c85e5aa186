// Clicks, resizing and dragging on the bookmark bar, with the geometry a paint would leave.
#include <cstring>
#include <functional>
#include <string>

#include "gui/marks/bookmarks.h"
#include "gui/paint/overlays.h"
#include "gui/search/search_view_support.h"
#include "gui/frame/modal_script.h"
#include "gui/frame/master_frame.h"

namespace {

using searchtest::SearchViewTest;

// The bar spans x 400 to 520, with rows 14 high starting at y 40. Four rows therefore end at 40 +
// 4 * 14 = 96, and every click below is measured from these edges.
constexpr int32_t kEdge = 400, kRight = 520, kTop = 40, kRow = 14;


// The tests call the view's mouse methods directly, with no window messages. openBar() writes the
// bar's rectangle into the view, and those methods test their points against it. The bookmarks,
// the bar widths and the frame's third are globals, so SetUp saves the measures and TearDown
// restores them and empties the slots.
class BookmarkBarTest : public SearchViewTest {
 protected:
  void SetUp() override {
    SearchViewTest::SetUp();
    savedWide = bookBarWidthWide;
    savedNarrow = bookBarWidthNarrow;
    savedThird = masterFrame.thirdWidth;
    modaltest::install();
  }
  void TearDown() override {
    modaltest::remove();
    // Slots outlive the view. Entries left here would still be on the bar in the next test and
    // upset its counts.
    for (int32_t i = 0; i < kBookmarkSlots; i++) *bookmarkSlot(i) = ViewPosition();
    currentBookmark = -1;
    activeBookmarkSet = -1;
    bookmarkDropView = -1;
    bookBarWidthWide = savedWide;
    bookBarWidthNarrow = savedNarrow;
    masterFrame.thirdWidth = savedThird;
    SearchViewTest::TearDown();
  }
  // One view on a text, four bookmarks on the bar, the first current; wide or narrow.
  TextView *openBar(bool wide) {
    std::string body;
    for (int i = 0; i < 100; i++) body += "line " + std::to_string(i) + "\n";
    TextView *v = open({{"a.txt", body}});
    if (!v) return nullptr;
    activeBookmarkSet = 1;
    bookmarksHidden = 0;
    const char *labels[] = {"first", "second", "third", "fourth"};
    for (int32_t i = 0; i < 4; i++) {
      ViewPosition *b = bookmarkSlot(i);
      *b = v->pos;
      b->inUse = 1;
      // The lines are 10, 20, 30 and 40, so a view's topLine tells which bookmark was applied:
      // slot 2 gives 30.
      b->topLine = static_cast<uint32_t>(10 * (i + 1));
      b->spotLine = static_cast<int32_t>(10 * (i + 1));
      snprintf(b->clipText, sizeof b->clipText, "%s", labels[i]);
    }
    currentBookmark = 0;
    // Width is judged against the frame's third, so the view need not be resized. A third of half
    // the window makes isTwoThirdsWide() true; a third of the whole window makes it false.
    masterFrame.thirdWidth = wide ? v->winWidth / 2 : v->winWidth;
    v->bookBarLeft = kEdge;
    v->bookBarRight = kRight;
    v->bookBarTop = kTop;
    v->bookBarRowHeight = kRow;
    v->bookBarBottom = kTop + 4 * kRow;
    v->bookBarFirst = 0;
    return v;
  }
  // The middle of row i, away from the row borders: row 2 gives 40 + 28 + 7 = 75.
  static int32_t rowY(int32_t i) { return kTop + i * kRow + kRow / 2; }
  // Counts up to the first free slot, so it is right only while the used slots stand together from
  // 0. Deleting keeps them so by moving later entries up.
  static int32_t bookmarksInUse() {
    int32_t n = 0;
    while (n < kBookmarkSlots && bookmarkSlot(n)->inUse) n++;
    return n;
  }
  int32_t savedWide = 0, savedNarrow = 0, savedThird = 0;
};

TEST_F(BookmarkBarTest, PressNearTheEdgeStartsAResize) {
  TextView *v = openBar(false);
  ASSERT_NE(v, nullptr);
  ASSERT_TRUE(v->showsBookmarkBar());
  // The grip reaches from 10 left of the edge to 5 right of it, both included. In height it ends
  // with the rows: y 39 and y 97 both miss.
  struct Case {
    int32_t dx, y;
    bool resizes;
  } cases[] = {{-10, rowY(1), true}, {-11, rowY(1), false}, {5, rowY(1), true},
               {6, rowY(1), false},  {0, kTop - 1, false},   {0, kTop + 4 * kRow + 1, false}};
  for (const Case &c : cases) {
    // A hit sets the flag and a miss leaves it alone, so without this reset a miss after a hit
    // would look like a hit.
    v->resizingBookmarkBar = 0;
    EXPECT_EQ(v->hitBookmarkBarEdge(kEdge + c.dx, c.y), c.resizes) << c.dx << " " << c.y;
    EXPECT_EQ(v->resizingBookmarkBar != 0, c.resizes);
  }
  EXPECT_TRUE(v->endBookmarkBarResize());
  EXPECT_EQ(v->resizingBookmarkBar, 0);
}

TEST_F(BookmarkBarTest, WidthFollowsTheEdgeInStepsWithinItsLimits) {
  TextView *v = openBar(false);
  ASSERT_NE(v, nullptr);
  ASSERT_FALSE(v->isTwoThirdsWide());
  // The narrow width's upper limit is the frame's third.
  const int32_t third = masterFrame.thirdWidth;
  // Leaves room between the starting width of 120 and the upper limit, so that the step to 126 is
  // not cut off.
  ASSERT_GT(third, 200);
  bookBarWidthNarrow = 120;
  // Each case starts from the width the one before left. Moves of up to 5 are ignored; 6 to the
  // left widens 120 to 126 and 6 to the right brings it back. Far moves stop at the third or at
  // 66, and a further 20 the same way changes nothing.
  struct Case {
    int32_t dx;
    int32_t width;
  } cases[] = {{-5, 120}, {5, 120}, {-6, 126}, {6, 120}, {-3000, third}, {-20, third},
               {3000, 66}, {20, 66}};
  for (const Case &c : cases) {
    EXPECT_TRUE(v->resizeBookmarkBar(kEdge + c.dx, rowY(0)));
    EXPECT_EQ(bookBarWidthNarrow, c.width) << c.dx;
  }
  EXPECT_FALSE(v->resizeBookmarkBar(kEdge - 50, kTop - 5));
}

TEST_F(BookmarkBarTest, ClickRightOfTheBarAppliesInNarrowViewsAndDeletesInWideOnes) {
  TextView *v = openBar(false);
  ASSERT_NE(v, nullptr);
  // Narrow goes first because its click only applies a bookmark. The wide click deletes one, which
  // would spoil the count of four.
  for (bool wide : {false, true}) {
    SCOPED_TRACE(wide ? "wide" : "narrow");
    masterFrame.thirdWidth = wide ? v->winWidth / 2 : v->winWidth;
    ASSERT_EQ(v->isTwoThirdsWide(), wide);
    // With null for the entry pointer the click acts. With a pointer, as below, it only reports
    // the entry and changes nothing.
    EXPECT_TRUE(v->clickBookmarkBar(kRight + 30, rowY(2), 0, 0, nullptr, nullptr));
    if (wide) {
      EXPECT_EQ(bookmarksInUse(), 3);
      // Row 2 held "third"; the entry below has moved up into its slot.
      EXPECT_STREQ(bookmarkSlot(2)->clipText, "fourth");
    } else {
      EXPECT_EQ(bookmarksInUse(), 4);
      EXPECT_EQ(currentBookmark, 2);
      EXPECT_EQ(v->pos.topLine, 30u);
    }
    // The query form names the entry only where a plain click would apply it.
    int32_t entry = -1;
    EXPECT_EQ(v->clickBookmarkBar(kRight + 30, rowY(1), 0, 0, &entry, nullptr), !wide);
    EXPECT_TRUE(v->clickBookmarkBar(kEdge + 5, rowY(1), 0, 0, &entry, nullptr));
    EXPECT_EQ(entry, 1);
    // Just outside on each side: one left of the bar, 51 right of it where 30 still counted, and y
    // 124, below the last row.
    EXPECT_FALSE(v->clickBookmarkBar(kEdge - 1, rowY(1), 0, 0, &entry, nullptr));
    EXPECT_FALSE(v->clickBookmarkBar(kRight + 51, rowY(1), 0, 0, &entry, nullptr));
    EXPECT_FALSE(v->clickBookmarkBar(kEdge + 5, kTop + 6 * kRow, 0, 0, &entry, nullptr));
  }
}

TEST_F(BookmarkBarTest, ContextZoneSwitchesTheBookmarksSearchContext) {
  TextView *v = openBar(true);
  ASSERT_NE(v, nullptr);
  ViewPosition *b = bookmarkSlot(1);
  snprintf(b->findMask, sizeof b->findMask, "line");
  clearMessageRing();
  // In a wide view, 10 right of the bar is the context zone; 30 right of it, as in the test above,
  // deletes. Each click flips ignoreContext, provided the bookmark has a findMask.
  EXPECT_TRUE(v->clickBookmarkBar(kRight + 10, rowY(1), 0, 0, nullptr, nullptr));
  EXPECT_EQ(b->ignoreContext, 1);
  EXPECT_TRUE(viewtest::logHas("[note] ignoring search context."));
  EXPECT_TRUE(v->clickBookmarkBar(kRight + 10, rowY(1), 0, 0, nullptr, nullptr));
  EXPECT_EQ(b->ignoreContext, 0);
  EXPECT_TRUE(viewtest::logHas("[note] using search context."));
  EXPECT_TRUE(v->clickBookmarkBar(kRight + 10, rowY(2), 0, 0, nullptr, nullptr));
  EXPECT_TRUE(viewtest::logHas("[note] this bookmark has no search context."));
}

TEST_F(BookmarkBarTest, CurrentRemarkClickedTwiceOpensItsDialog) {
  TextView *v = openBar(false);
  ASSERT_NE(v, nullptr);
  ViewPosition *b = bookmarkSlot(1);
  b->remarkOnly = 1;
  snprintf(b->clipText, sizeof b->clipText, "a remark");
  std::string title, button;
  bool opened = false;
  // Runs while the dialog is up. It reads the title and the OK button's text, then posts a Cancel;
  // without that the modal dialog would wait for a user and the click would never return.
  modaltest::script() = [&](HWND dialog) {
    opened = true;
    char text[100] = {};
    GetWindowTextA(dialog, text, sizeof text);
    title = text;
    GetDlgItemTextA(dialog, IDOK, text, sizeof text);
    button = text;
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  };
  // openBar() made slot 0 current, so this first click only makes slot 1 current. The second, 300
  // ms later on the fake clock, finds it current and opens the dialog.
  EXPECT_TRUE(v->clickBookmarkBar(kEdge + 5, rowY(1), 0, 0, nullptr, nullptr));
  EXPECT_FALSE(opened);
  searchtest::fakeNow() += 300;
  EXPECT_TRUE(v->clickBookmarkBar(kEdge + 5, rowY(1), 0, 0, nullptr, nullptr));
  EXPECT_TRUE(opened);
  EXPECT_EQ(title, "Edit Bookmark Remark");
  EXPECT_EQ(button, "Change Remark Line");
  EXPECT_STREQ(bookmarkSlot(1)->clipText, "a remark");
}

TEST_F(BookmarkBarTest, DragMovesOnePlaceAMoveAndIndentsAfterSixSidewaysSteps) {
  TextView *v = openBar(false);
  ASSERT_NE(v, nullptr);
  // The press is on row 0, "first". A move onto another row swaps it one place towards that row
  // and returns true, so reaching slot 2 takes two moves.
  v->beginBookmarkDrag(kEdge + 20, rowY(0));
  EXPECT_EQ(v->draggingBookmark, 1);
  // Three entries down in one move: one place.
  EXPECT_TRUE(v->dragBookmark(kEdge + 20, rowY(3)));
  EXPECT_EQ(currentBookmark, 1);
  EXPECT_STREQ(bookmarkSlot(1)->clipText, "first");
  EXPECT_TRUE(v->dragBookmark(kEdge + 20, rowY(3)));
  EXPECT_EQ(currentBookmark, 2);
  // On its own row now: small moves right, the sixth indents the label.
  const int32_t y = rowY(2);
  // x goes from 421 to 426 while the row stays the same. Five steps leave the label alone and the
  // sixth puts one space before it; none changes the order, so each returns false.
  for (int i = 1; i <= 6; i++) {
    EXPECT_FALSE(v->dragBookmark(kEdge + 20 + i, y));
    EXPECT_STREQ(bookmarkSlot(2)->clipText, i < 6 ? "first" : " first") << i;
  }
  EXPECT_FALSE(v->endBookmarkDrag());
  EXPECT_EQ(v->draggingBookmark, 0);
}

TEST_F(BookmarkBarTest, SendingPicksTheViewTheDragPointsAt) {
  TextView *v = openBar(false);
  ASSERT_NE(v, nullptr);
  TextView *w = addView();
  ASSERT_NE(w, nullptr);
  v->pickTargetView(100, -200);
  EXPECT_EQ(bookmarkDropView, 1);
  // Makes four views. The target depends on how many are open as well as on the point.
  for (int i = 0; i < 2; i++) ASSERT_NE(addView(), nullptr);
  v->pickTargetView(100, 160);
  EXPECT_EQ(bookmarkDropView, 2);
}

}  // namespace
