// Closing a view or the program: what stops it, what it asks, which view keeps the focus.
#include <functional>

#include "views_fixture.h"

using viewstest::hold;
using viewstest::ViewsTest;
using viewtest::logHas;

namespace {

class ClosingTest : public ViewsTest {};

// One situation for closeOrExit. In these cases result 0 means that nothing was closed, 1 that
// loading held it up, and 2 that a view was closed or the exit begun. An exit only posts WM_QUIT,
// so viewsLeft then still counts all views.
struct CloseCase {
  const char *name;
  int views;
  std::function<void(TextView *)> prepare;
  int force;
  int result;
  const char *logged;  // null: nothing to look for
  int viewsLeft;
  bool quits;
};

TEST_F(ClosingTest, WhatStopsAndWhatCloses) {
  HWND dialogOwner = nullptr;
  const CloseCase cases[] = {
      {"find dialog open", 1,
       [&](TextView *) {
         findDialog = CreateWindowA("STATIC", "find", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
         // Kept apart because closing clears findDialog, and the handle is needed to check that
         // the window is really gone.
         dialogOwner = findDialog;
         findDialogView = 0;
       },
       1, 0, nullptr, 1, false},
      {"info box shown", 1, [](TextView *v) { v->showInfoBox("statistics", 0); }, 1, 0, nullptr, 1,
       false},
      {"setup open", 1, [](TextView *) { setupDialog = reinterpret_cast<SetupDialog *>(1); }, 1, 0,
       "[note] cannot exit bview as long as setup is open", 1, false},
      {"user command waiting", 1, [](TextView *) { userCommandWaiting = 1; }, 1, 0,
       "[note] trying to stop wait for user command ...", 1, false},
      {"one view, esccloseapp off", 1,
       [](TextView *) { settingsStore.setFlag(SET_ESCCLOSEAPP, 0); }, 0, 0,
       "close app on escape is disabled.", 1, false},
      {"one view, esccloseapp on", 1,
       [](TextView *) { settingsStore.setFlag(SET_ESCCLOSEAPP, 1); }, 0, 2, nullptr, 1, true},
      {"two views close one", 2, [](TextView *) {}, 0, 2, nullptr, 1, false},
      {"two views, SHIFT exits", 2, [](TextView *) { hold({VK_SHIFT}); }, 0, 2, nullptr, 2, true},
      {"while loading", 2, [](TextView *) { reloadBusy = 2; }, 1, 1, nullptr, 2, false},
  };
  for (const CloseCase &c : cases) {
    SCOPED_TRACE(c.name);
    addViews(c.views);
    // With the question on, the default answer NO would stop the cases that are meant to exit.
    settingsStore.setFlag(SET_APPEXITASK, 0);
    clearMessageRing();
    TextView *v = view(c.views - 1);
    c.prepare(v);
    // Has to follow prepare, because the SHIFT case presses its key there.
    takeModifierSnapshot();
    EXPECT_EQ(v->closeOrExit(c.force), c.result);
    if (c.logged) {
      EXPECT_TRUE(logHas(c.logged));
    }
    EXPECT_EQ(viewCount, c.viewsLeft);
    // takeQuit gives the exit code 0 or -1 for no quit, and empties the queue, so a WM_QUIT cannot
    // leak into the next case.
    EXPECT_EQ(viewstest::takeQuit() == 0, c.quits);
    const std::string name = c.name;
    if (name == "find dialog open") {
      EXPECT_EQ(findDialog, nullptr);
      EXPECT_FALSE(IsWindow(dialogOwner));
    } else if (name == "info box shown") {
      EXPECT_STREQ(v->infoBoxText, "");
    } else if (name == "one view, esccloseapp off") {
      EXPECT_STREQ(v->statusTextOf(), "Press SHIFT+ESCAPE to close Brelvin View.");
    } else if (name == "user command waiting" || name == "while loading") {
      // Closing while something runs does not wait for it but asks it to stop through userBreak.
      EXPECT_EQ(userBreak, 1);
    }
    // Back to no views and nothing pending for the next case.
    reloadBusy = 0;
    userBreak = 0;
    userCommandWaiting = 0;
    // The setup case stored the made-up pointer 1, which must be gone before anything uses it as
    // an object.
    setupDialog = nullptr;
    hold({});
    for (int32_t i = viewCount - 1; i >= 0; --i) {
      delete viewTable[i];
      viewTable[i] = nullptr;
    }
    viewCount = 0;
  }
}

TEST_F(ClosingTest, ExitAsksFirstWhenConfigured) {
  addViews(1);
  settingsStore.setFlag(SET_APPEXITASK, 1);
  hold({VK_SHIFT});
  takeModifierSnapshot();
  // SetUp presets the answer NO. Then no WM_QUIT may be posted and userBreak has to stay 0, as
  // running work goes on.
  EXPECT_EQ(view(0)->closeOrExit(0), 0) << "NO keeps everything";
  ASSERT_EQ(viewstest::boxes().size(), 1u);
  EXPECT_EQ(viewstest::boxes()[0].text, "Exit Brelvin View?");
  EXPECT_EQ(viewstest::boxes()[0].caption, "Please confirm:");
  EXPECT_EQ(viewstest::takeQuit(), -1);
  EXPECT_EQ(userBreak, 0);
  viewstest::boxAnswer() = ANSWER_YES;
  EXPECT_EQ(view(0)->closeOrExit(0), 2);
  EXPECT_EQ(viewstest::takeQuit(), 0);
  EXPECT_EQ(userBreak, 1);
}

TEST_F(ClosingTest, ClosingAViewHandsTheFocusOn) {
  addViews(3);
  view(2)->weight = 1200;
  TextView *third = view(2);
  // closeView takes the table index, so this closes the middle view. The third moves down to index
  // 1, becomes active and has its weight of 1200 set back to 1000.
  ASSERT_EQ(masterFrame.closeView(1), 0);
  ASSERT_EQ(viewCount, 2);
  EXPECT_EQ(view(1), third) << "the former third view is now second";
  EXPECT_EQ(third->index, 1);
  EXPECT_EQ(third->weight, 1000);
  EXPECT_TRUE(third->active);
  EXPECT_FALSE(view(0)->active);
  char title[100];
  GetWindowTextA(third->window, title, sizeof title);
  // Only the mark depends on the position; the name keeps the number it was given at creation.
  EXPECT_STREQ(title, "> bview_3") << "titles follow the table";

  TextView *first = view(0);
  // No view is left to the right this time, so the focus goes to the left one.
  ASSERT_EQ(masterFrame.closeView(1), 0) << "closing the last view";
  EXPECT_TRUE(first->active);
  EXPECT_EQ(first->relRect[2], 100000);

  EXPECT_EQ(masterFrame.closeView(5), 9);
  EXPECT_TRUE(logHas("int. #2154636"));
  reloadBusy = 2;
  // A bad index and a running load both return 9; only the log tells them apart.
  EXPECT_EQ(masterFrame.closeView(0), 9);
  EXPECT_TRUE(logHas("close blocked, load ongoing"));
  EXPECT_EQ(viewCount, 1);
}

}  // namespace
