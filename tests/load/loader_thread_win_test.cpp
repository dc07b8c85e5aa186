/*
 * Runs a tree load whose worker thread holds its first line until a message posted to a window has
 * been dispatched, which shows that messages still flow during a load. The window procedure sets
 * one atomic flag; the line sink polls it and stores what it saw in a second flag, which the test
 * reads once the load has returned. The last part sets the job's running mark by hand to show when
 * the pump dispatches.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>

#include "base/clock.h"
#include "files/file_set_parms.h"
#include "files/files_test_support.h"
#include "files/tree_walk.h"
#include "load_test_support.h"
#include "load/message_pump.h"

using namespace loadtest;

namespace {

std::atomic<bool> dispatched{false};
std::atomic<bool> workerSawIt{false};
const UINT kTestMessage = WM_APP + 17;

LRESULT CALLBACK testWindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == kTestMessage) {
    dispatched = true;
    return 0;
  }
  return DefWindowProcA(window, message, wparam, lparam);
}

// The worker holds its first line until the window got the message (at most 10 s).
int waitingSink(const char *text, int length, int addLineEnd) {
  // Once this flag is set, later lines go straight on; after a timeout it stays false and the next
  // line waits again.
  if (!workerSawIt) {
    for (int i = 0; i < 1000 && !dispatched; i++) sleepMs(10);
    workerSawIt = dispatched.load();
  }
  return onSnapLine(text, length, addLineEnd);
}

}  // namespace

TEST_F(LoadTest, MessagesReachTheirWindowWhileTheWorkerRuns) {
  WNDCLASSA windowClass = {};
  windowClass.lpfnWndProc = testWindowProc;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.lpszClassName = "BvLoaderPumpTest";
  RegisterClassA(&windowClass);
  // A message-only window is never shown, yet posted messages queue on the thread that created it,
  // so that thread has to pump.
  HWND window = CreateWindowExA(0, "BvLoaderPumpTest", "", 0, 0, 0, 10, 10, HWND_MESSAGE, nullptr,
                                windowClass.hInstance, nullptr);
  ASSERT_TRUE(window);

  filetest::TempTree tree;
  tree.file("a.txt", "alpha\n");
  resetFileSet();
  ASSERT_EQ(setupSingleDir(tree.root().c_str()), 0);
  loadTarget.store = newStore();
  snapLineSink = waitingSink;
  armLoadTimers();
  resetLoadStats(0);
  dispatched = false;
  workerSawIt = false;
  ASSERT_TRUE(PostMessageA(window, kTestMessage, 0, 0));
  int32_t files = 0, folders = 0;
  int64_t bytes = 0;
  EXPECT_EQ(startTreeLoadThread(nullptr, CMD_SNAPSHOT, &files, &folders, &bytes), 0);
  EXPECT_TRUE(workerSawIt);
  EXPECT_EQ(treeLoadJob.files, 1);

  // While the worker runs the hooks never pump; after it they do.
  dispatched = false;
  // The message stays queued through the first pump call, so the second one delivers this same
  // post.
  ASSERT_TRUE(PostMessageA(window, kTestMessage, 0, 0));
  treeLoadJob.running = 1;
  processPendingMessages();
  EXPECT_FALSE(dispatched);
  treeLoadJob.running = 0;
  processPendingMessages();
  EXPECT_TRUE(dispatched);

  DestroyWindow(window);
  UnregisterClassA("BvLoaderPumpTest", windowClass.hInstance);
  resetFileSet();
}
