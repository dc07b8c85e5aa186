// The clipboard viewer chain of the first view's window and the message routing of the view
// window procedure.
#include "config/config_file.h"
#include "gui/frame/message_names.h"
#include "gui/frame/view_test_support.h"

using viewtest::FrameTest;
using viewtest::logHas;

namespace {

// A plain window standing for another program in the chain.
HWND makeOtherWindow() {
  return CreateWindowExA(0, "STATIC", "other", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                         GetModuleHandleA(nullptr), nullptr);
}

TEST_F(FrameTest, SetClipViewerRegistersOnce) {
  EXPECT_EQ(setClipViewer(), 9);
  EXPECT_TRUE(logHas("int. #161291"));
  TextView *v = addView();
  ASSERT_NE(v, nullptr);
  clearMessageRing();
  EXPECT_EQ(setClipViewer(), 0);
  EXPECT_EQ(clipViewerWindow, v->window);
  EXPECT_TRUE(logHas("listening for clipboard changes."));
  clearMessageRing();
  EXPECT_EQ(setClipViewer(), 0);
  EXPECT_FALSE(logHas("listening")) << "the second call does nothing";
  ChangeClipboardChain(clipViewerWindow, clipViewerNext);
}

TEST_F(FrameTest, ChainChangesFollowTheNextWindow) {
  TextView *v = addView();
  ASSERT_NE(v, nullptr);
  clipViewerWindow = v->window;
  HWND other = makeOtherWindow();
  HWND follower = makeOtherWindow();
  clipViewerNext = other;
  // The next window leaves: its follower takes its place.
  SendMessageA(v->window, WM_CHANGECBCHAIN, reinterpret_cast<WPARAM>(other),
               reinterpret_cast<LPARAM>(follower));
  EXPECT_EQ(clipViewerNext, follower);
  // Another window leaves while the next one was already closed: forgotten, not forwarded.
  DestroyWindow(follower);
  SendMessageA(v->window, WM_CHANGECBCHAIN, reinterpret_cast<WPARAM>(other), 0);
  EXPECT_EQ(clipViewerNext, nullptr);
  DestroyWindow(other);
  clipViewerWindow = nullptr;
}

TEST_F(FrameTest, ClosingTheViewerLeavesTheChainAndStopsAutomation) {
  TextView *a = addView();
  TextView *b = addView();
  ASSERT_TRUE(a && b);
  clipViewerWindow = a->window;
  clipViewerNext = nullptr;
  configFile.clip.autoReload = 1;
  configFile.clip.searchInView[1] = 1;
  // Another view's end leaves everything as it was.
  DestroyWindow(b->window);
  b->window = nullptr;
  EXPECT_EQ(clipViewerWindow, a->window);
  EXPECT_EQ(configFile.clip.autoReload, 1);
  clearMessageRing();
  DestroyWindow(a->window);
  a->window = nullptr;
  EXPECT_EQ(clipViewerWindow, nullptr);
  EXPECT_EQ(configFile.clip.autoReload, 0);
  EXPECT_EQ(configFile.clip.searchInView[1], 0);
  EXPECT_TRUE(logHas("clipboard automation deactivated"));
  EXPECT_TRUE(logHas("event receiver view was closed."));
  viewtest::drainMessages();
}

TEST_F(FrameTest, WindowWithoutItsViewGetsTheDefaultProcedure) {
  TextView *v = addView();
  ASSERT_NE(v, nullptr);
  SetWindowLongPtrA(v->window, GWLP_USERDATA, 0);
  // The default procedure answers WM_GETTEXTLENGTH with the real title's length.
  EXPECT_EQ(SendMessageA(v->window, WM_GETTEXTLENGTH, 0, 0),
            static_cast<LRESULT>(strlen("bview")));
  EXPECT_EQ(SendMessageA(v->window, WM_DESTROY, 0, 0), 0);
  EXPECT_FALSE(viewtest::drainMessages()) << "no view, so no quit";
  SetWindowLongPtrA(v->window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(v));
}

TEST(MessageNames, BothWays) {
  int n = 0;
  while (messageNames[n].name[0]) ++n;
  EXPECT_EQ(n, 194);
  EXPECT_STREQ(messageNames[n - 1].name, "WM_UNINITMENUPOPUP");
  EXPECT_STREQ(messageNameOf(WM_PAINT), "WM_PAINT");
  EXPECT_STREQ(messageNameOf(WM_CHANGECBCHAIN), "WM_CHANGECBCHAIN");
  EXPECT_STREQ(messageNameOf(0x7fff), "?");
  EXPECT_EQ(messageIdOf("WM_TIMER"), static_cast<UINT>(WM_TIMER));
  EXPECT_EQ(messageIdOf("WM_NOSUCH"), 0u);
}

}  // namespace
