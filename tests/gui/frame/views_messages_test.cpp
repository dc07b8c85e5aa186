// The view message handler: busy rules, the wheel, the private messages, the clipboard notice
// and its chain, the nesting count and the close box.
#include "marks/clip_record.h"
#include "support/clipboard_open.h"
#include "views_fixture.h"

using viewstest::hold;
using viewstest::ViewsTest;
using viewtest::logHas;
using viewtest::timerCalls;

namespace {

// Hands messages to the views through send and reads the effect from the return value, the view,
// the globals and the log. Much of the handling depends on shared state that a test sets first:
// reloadBusy and busyView stand for a running load, clipViewerNext for the next window in the
// clipboard chain. Two tests go another way: one writes to the real clipboard and waits for the
// notice, one builds the nesting scopes itself. The isolated views at the end switch masterMode
// before their windows are made.
class MessageTest : public ViewsTest {};

TEST_F(MessageTest, WhileLoadingOnlyTheLoadingViewStopsTheLoad) {
  addViews(2);
  // No load runs here; these two globals alone make the handler believe that view 0 is loading.
  reloadBusy = 2;
  busyView = view(0);
  send(view(1), WM_KEYDOWN, VK_ESCAPE);
  send(view(1), WM_KEYUP, VK_ESCAPE);
  EXPECT_EQ(userBreak, 0) << "another view does nothing";
  send(view(0), WM_KEYDOWN, VK_ESCAPE);
  EXPECT_EQ(userBreak, 0) << "the key going down does not stop";
  EXPECT_EQ(send(view(0), WM_KEYUP, VK_ESCAPE), 0);
  EXPECT_EQ(userBreak, 1);
  EXPECT_EQ(viewCount, 2) << "nothing closes while loading";
}

TEST_F(MessageTest, WhileLoadingTheMonitorTimerIsKeptOrStopped) {
  addViews(1);
  view(0)->startMonitor("C:\\a.txt", 400);
  reloadBusy = 2;
  busyView = view(0);
  // startMonitor may have set a timer itself, so the list is emptied to leave just the call made
  // by the WM_TIMER below.
  timerCalls().clear();
  send(view(0), WM_TIMER, 16);
  ASSERT_EQ(timerCalls().size(), 1u);
  EXPECT_EQ(timerCalls()[0].id, 16u);
  EXPECT_EQ(timerCalls()[0].period, 400);
  // An empty path means nothing is monitored any more, so the timer is not set again. With a path
  // it is set again with its own period, and monitoring outlasts the load.
  view(0)->monitorPath[0] = 0;
  timerCalls().clear();
  send(view(0), WM_TIMER, 16);
  EXPECT_TRUE(timerCalls().empty());
  EXPECT_TRUE(logHas("[note] monitor stopped during reload."));
}

TEST_F(MessageTest, WheelMovesFiveLinesANotchAndKeepsTheRest) {
  addViews(1);
  TextView *v = view(0);
  v->pos.topLine = 40;
  send(v, WM_MOUSEWHEEL, MAKEWPARAM(0, 60));
  EXPECT_EQ(v->pos.topLine, 40u) << "half a notch moves nothing";
  send(v, WM_MOUSEWHEEL, MAKEWPARAM(0, 60));
  EXPECT_EQ(v->pos.topLine, 35u);
  EXPECT_EQ(v->wheelAccumulator, 0);
  // 130 is one notch and 10 over. Once the view moves, the 10 also costs a whole step: it goes up
  // 10 lines and 130 - 240 = -110 is carried over.
  send(v, WM_MOUSEWHEEL, MAKEWPARAM(0, 130));
  EXPECT_EQ(v->pos.topLine, 25u);
  EXPECT_EQ(v->wheelAccumulator, -110);
  // Without this reset the carried -110 would be added to the next notch.
  v->wheelAccumulator = 0;
  // The wheel distance is the signed high word of wParam, so a turn down goes in as a WORD and is
  // read back as -120.
  send(v, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)));
  EXPECT_EQ(v->pos.topLine, 30u);
  // topLine is unsigned: 3 - 5 would wrap to a huge line if the move did not stop at 0.
  v->pos.topLine = 3;
  send(v, WM_MOUSEWHEEL, MAKEWPARAM(0, 120));
  EXPECT_EQ(v->pos.topLine, 0u) << "never above the first line";
  // At the end of the text a notch down moves nothing.
  v->pos.topLine = static_cast<uint32_t>(v->lineCount() + v->nonTextRows - v->rows);
  uint32_t end = v->pos.topLine;
  send(v, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)));
  EXPECT_EQ(v->pos.topLine, end);
}

TEST_F(MessageTest, ShiftWheelScrollsThePartnerToo) {
  addViews(1);
  view(0)->pos.topLine = 40;
  // The key stays down for all following messages until hold is called with an empty list, also
  // while the second view is added.
  hold({VK_SHIFT});
  send(view(0), WM_MOUSEWHEEL, MAKEWPARAM(0, 120));
  EXPECT_EQ(view(0)->pos.topLine, 35u) << "one view: no partner, this view scrolls";
  addViews(1);
  view(0)->pos.topLine = 40;
  view(1)->pos.topLine = 20;
  send(view(0), WM_MOUSEWHEEL, MAKEWPARAM(0, 120));
  EXPECT_EQ(view(0)->pos.topLine, 35u);
  EXPECT_EQ(view(1)->pos.topLine, 15u);
  hold({});
  send(view(0), WM_MOUSEWHEEL, MAKEWPARAM(0, 120));
  EXPECT_EQ(view(0)->pos.topLine, 30u);
  EXPECT_EQ(view(1)->pos.topLine, 15u) << "without SHIFT the partner stays";
}

TEST_F(MessageTest, PrivateMessages) {
  addViews(2);
  EXPECT_EQ(send(view(0), WM_USER + 256, 0, 450), 0);
  EXPECT_EQ(searchDelayOverride, 450);
  view(0)->search.searchseq = 1;
  // 0x100 is not zero, but its low byte is, so the switch goes off.
  send(view(0), WM_USER + 257, 0, 0x100);
  EXPECT_EQ(view(0)->search.searchseq, 0) << "the low byte counts";
  send(view(0), WM_USER + 257, 0, 1);
  EXPECT_EQ(view(0)->search.searchseq, 1);
  // A mark in the screen text shows whether the message really fills the rows again.
  view(0)->rowText[0][0] = 'X';
  send(view(0), WM_USER + 258);
  EXPECT_STRNE(view(0)->rowText[0], "X") << "refilled";
  EXPECT_EQ(send(view(0), WM_USER + 259, 5, 5), 0);
  // The view added last is active, so activating view 0 is a visible change.
  ASSERT_TRUE(view(1)->active);
  send(view(0), WM_USER + 260, 0);
  EXPECT_TRUE(logHas("ext. activate 0"));
  EXPECT_TRUE(view(0)->active);
  EXPECT_FALSE(view(1)->active);
}

// A window after the view in the clipboard viewer chain; it can send the notice straight back.
struct NextViewer {
  // The window procedure is static and has no object at hand, so the count and the echo target are
  // statics too.
  static int &notices() {
    static int n = 0;
    return n;
  }
  static HWND &echoTo() {
    static HWND w = nullptr;
    return w;
  }
  static LRESULT CALLBACK proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_DRAWCLIPBOARD) {
      ++notices();
      // SendMessageA returns only after the view has handled the echo, so the echo arrives while
      // the view is still inside its first notice.
      if (echoTo()) SendMessageA(echoTo(), WM_DRAWCLIPBOARD, 0, 0);
      return 0;
    }
    return DefWindowProcA(hwnd, msg, wp, lp);
  }
  HWND window = nullptr;
  NextViewer() {
    WNDCLASSA wc{};
    wc.lpfnWndProc = proc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "ViewsTestNextViewer";
    RegisterClassA(&wc);
    window = CreateWindowA("ViewsTestNextViewer", "", 0, 0, 0, 10, 10, nullptr, nullptr,
                           wc.hInstance, nullptr);
    // The statics outlive the object, so each new viewer starts them afresh.
    notices() = 0;
    echoTo() = nullptr;
  }
  ~NextViewer() {
    // A test that destroys the window itself must set the handle to null. The class can be
    // unregistered only when its window is gone.
    if (window) DestroyWindow(window);
    UnregisterClassA("ViewsTestNextViewer", GetModuleHandleA(nullptr));
  }
};

TEST_F(MessageTest, ClipboardNoticeGoesOnAlongTheChain) {
  addViews(1);
  traceMode = 1;
  NextViewer next;
  clipViewerNext = next.window;
  send(view(0), WM_DRAWCLIPBOARD);
  EXPECT_EQ(NextViewer::notices(), 1);
  EXPECT_TRUE(logHas("[blue] forwarding clip change to"));
  // A notice that comes back while it is handled is refused and not passed on again.
  NextViewer::echoTo() = view(0)->window;
  send(view(0), WM_DRAWCLIPBOARD);
  // One more than before: the first notice was passed on, the echo was not. Passing it on as well
  // would send the two windows round in circles.
  EXPECT_EQ(NextViewer::notices(), 2);
  EXPECT_TRUE(logHas("too many clip messages, skipping"));
  // The busy count must be back at 0 even after a refusal, or the next real notice would be
  // refused too.
  EXPECT_EQ(clipChainBusy, 0);
  DestroyWindow(next.window);
  next.window = nullptr;
  send(view(0), WM_DRAWCLIPBOARD);
  EXPECT_TRUE(logHas("[blue] next clipviewer window was closed"));
  EXPECT_EQ(clipViewerNext, nullptr);
}

TEST_F(MessageTest, AClipboardWriteReachesTheViewer) {
  addViews(1);
  traceMode = 1;
  ASSERT_EQ(setClipViewer(), 0);
  // Joining the viewer chain already brings a notice. It is handled and its log line cleared, so
  // the line awaited below comes from the write.
  viewtest::drainMessages();
  clearMessageRing();
  ASSERT_TRUE(testsupport::openClipboard());
  EmptyClipboard();
  // The clipboard wants movable memory; 6 bytes hold the five letters and the closing zero.
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, 6);
  memcpy(GlobalLock(memory), "hello", 6);
  GlobalUnlock(memory);
  // From here on the system owns the memory, so it is not freed here.
  SetClipboardData(CF_TEXT, memory);
  CloseClipboard();
  EXPECT_TRUE(viewtest::waitFor([] { return logHas("received drawclip, phase=0"); }));
}

TEST_F(MessageTest, NestingCountsViewsInsideTheirHandler) {
  addViews(2);
  EXPECT_EQ(viewNestingCount(), 0);
  {
    // The count is of different views, not of scopes: two scopes on view 0 give 1, a third on view
    // 1 gives 2.
    MessageNestingScope outer(view(0));
    MessageNestingScope inner(view(0));
    EXPECT_EQ(viewNestingCount(), 1) << "one view, twice inside";
    MessageNestingScope other(view(1));
    EXPECT_EQ(viewNestingCount(), 2);
  }
  EXPECT_EQ(viewNestingCount(), 0);
  {
    MessageNestingScope lost(view(0));
    // Entries are keyed by the view's address. With its entry gone, the scope finds nothing to
    // remove when it ends; it logs this and the count does not drop below 0.
    viewNesting.removeNum(static_cast<int64_t>(reinterpret_cast<intptr_t>(view(0))));
  }
  EXPECT_TRUE(logHas("int. #2156606"));
  EXPECT_EQ(viewNestingCount(), 0);
}

TEST_F(MessageTest, ExtraButtonsAreOfferedAsUserKeys) {
  addViews(1);
  traceMode = 1;
  // The high word of wParam is the number of the button. 1 tells Windows that the message was
  // handled.
  EXPECT_EQ(send(view(0), WM_XBUTTONDOWN, MAKEWPARAM(0, 2)), 1);
  EXPECT_TRUE(logHas("[blue] xbutton2down"));
  EXPECT_EQ(send(view(0), WM_XBUTTONUP, MAKEWPARAM(0, 1)), 1);
  EXPECT_TRUE(logHas("[blue] xbutton1up"));
}

// Isolated views: each has a close box, which closes that view or asks and ends the program.
class IsolatedViewsTest : public ViewsTest {
 protected:
  void SetUp() override {
    ViewsTest::SetUp();
    // Set before a test adds views, so that their windows are made without a frame as parent.
    masterMode = 0;
    masterFrame.initWorkArea();
  }
  void TearDown() override {
    // The fixture cleans up while masterMode is still 0; only then is the global put back for the
    // tests that follow.
    ViewsTest::TearDown();
    masterMode = 1;
  }
};

TEST_F(IsolatedViewsTest, CloseBoxClosesOneOfTwoViews) {
  addViews(2);
  ASSERT_EQ(GetParent(view(0)->window), nullptr);
  // Kept now, because view 1 is no longer there to ask once it has closed.
  HWND second = view(1)->window;
  send(view(1), WM_CLOSE);
  EXPECT_EQ(viewCount, 1);
  EXPECT_FALSE(IsWindow(second));
  // takeQuit gives -1 when no quit was posted, otherwise the exit code.
  EXPECT_EQ(viewstest::takeQuit(), -1) << "the program runs on";
}

TEST_F(IsolatedViewsTest, CloseBoxOfTheOnlyViewAsks) {
  settingsStore.setFlag(SET_APPEXITASK, 1);
  addViews(1);
  send(view(0), WM_CLOSE);
  ASSERT_EQ(viewstest::boxes().size(), 1u);
  EXPECT_EQ(viewstest::boxes()[0].text, "Exit Brelvin View?");
  EXPECT_TRUE(IsWindow(view(0)->window)) << "NO keeps it";
  EXPECT_EQ(viewstest::takeQuit(), -1);
  // The box answered NO until now. With YES the same message ends the program with code 0.
  viewstest::boxAnswer() = ANSWER_YES;
  send(view(0), WM_CLOSE);
  EXPECT_EQ(viewstest::takeQuit(), 0);
}

TEST_F(IsolatedViewsTest, CloseBoxWhileLoadingStopsTheLoadAndKeepsTheWindow) {
  addViews(2);
  reloadBusy = 2;
  busyView = view(0);
  send(view(1), WM_CLOSE);
  send(view(0), WM_CLOSE);
  EXPECT_EQ(userBreak, 1);
  EXPECT_TRUE(IsWindow(view(0)->window));
  EXPECT_TRUE(IsWindow(view(1)->window));
  EXPECT_EQ(viewCount, 2);
}

}  // namespace
