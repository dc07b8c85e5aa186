// The file monitor of a view: timer 16 steps.
#include "reload_test_support.h"

#include "base/file_system.h"
#include "text/text_block.h"

using reloadtest::fakeNow;
using viewtest::logHas;

namespace {

// The tests call fileMonitorTick directly, in place of timer 16, and check whether the view
// reloads its file, arms the timer again or stops monitoring. Time comes from a fake clock with
// step 0, so it moves only when a test adds to fakeNow. SetUp installs that clock before
// startMonitor and then drops the recorded timer calls, so monitorTimer reports only what later
// ticks armed. Reading it empties the record, and a second look without a tick in between gives
// -1.
class FileMonitor : public reloadtest::ReloadTest {
 protected:
  void SetUp() override {
    reloadtest::ReloadTest::SetUp();
    snprintf(configFile.fileMonOptions, sizeof configFile.fileMonOptions, "show=bottom");
    configFile.fileMonWait = 5000;
    configFile.fileMonDeep = 0;
    useFakeClock(5000000, 0);
    view = viewTable[1];
    view->startMonitor(paths[3].c_str(), 500);
    viewtest::timerCalls().clear();
  }
  // The period timer 16 was last armed with, -1 when it was not armed since the last look.
  int32_t monitorTimer() {
    int32_t period = -1;
    for (const viewtest::TimerCall &c : viewtest::timerCalls())
      if (c.window == view->window && c.id == 16) period = c.period;
    viewtest::timerCalls().clear();
    return period;
  }
  TextView *view = nullptr;
};

TEST_F(FileMonitor, AGrowingFileIsReloadedAndKeptAtItsBottom) {
  view->fileMonitorTick();
  EXPECT_EQ(monitorTimer(), 500) << "no change yet";
  EXPECT_FALSE(logHas("filemon: running"));

  fakeNow() += 3000;
  rewrite(3, reloadtest::numberedLines("d.txt", 1, kLines + 40));
  view->fileMonitorTick();
  EXPECT_TRUE(logHas("filemon: running"));
  EXPECT_EQ(monitorTimer(), 500);
  TextBlock *d = blockOf(3);
  EXPECT_EQ(bodyOf(d).back(), "line 70 of d.txt");
  // The view may scroll past the end of the block: with endLine 200 and 40 rows the top line is
  // 165, five lines below the plain bottom position.
  EXPECT_EQ(view->pos.topLine, static_cast<uint32_t>(d->endLine - view->rows + 5));
  EXPECT_EQ(view->monitorStart, fakeNow());
  EXPECT_TRUE(view->isMonitoring());

  // The change restarted the wait: 4 s later the monitor still runs.
  fakeNow() += 4000;
  // Now 7000 ms after the start but 4000 after the change; counted from the start, the limit of
  // 5000 would have passed.
  view->fileMonitorTick();
  EXPECT_TRUE(view->isMonitoring());
  EXPECT_EQ(monitorTimer(), 500);

  // Without a change for filemonwait it stops.
  fakeNow() += 1000;
  // Exactly 5000 ms since the change, so reaching the limit is enough to stop.
  view->fileMonitorTick();
  EXPECT_TRUE(logHas("[note] file monitor stops, no changes for 5000 msec."));
  EXPECT_FALSE(view->isMonitoring());
  EXPECT_EQ(monitorTimer(), -1) << "the timer stays stopped";
  view->fileMonitorTick();
  EXPECT_TRUE(logHas("stopping file monitor."));
}

TEST_F(FileMonitor, AMonitoredFileThatIsDeletedKeepsItsText) {
  ASSERT_EQ(fsRemoveFile(paths[3].c_str()), 0);
  view->fileMonitorTick();
  EXPECT_EQ(monitorTimer(), 500);
  // The deletion does not restart the wait, so the 5000 ms still count from startMonitor.
  fakeNow() += 5000;
  view->fileMonitorTick();
  EXPECT_TRUE(logHas("[note] file monitor stops, no changes for 5000 msec."));
  EXPECT_FALSE(view->isMonitoring());
  std::vector<std::string> body = bodyOf(blockOf(3));
  ASSERT_EQ(body.size(), static_cast<size_t>(kLines));
  EXPECT_EQ(body.back(), "line 30 of d.txt");
}

TEST_F(FileMonitor, ATextThatIsNotLoadedEndsTheMonitor) {
  view->startMonitor("C:\\not\\loaded.txt", 100);
  // The requested 100 ms is raised to 300.
  EXPECT_EQ(view->monitorDelay, 300);
  view->fileMonitorTick();
  EXPECT_TRUE(logHas("filemon: no matching file: \"C:\\not\\loaded.txt\""));
  EXPECT_FALSE(view->isMonitoring());
}

}  // namespace
