/*
 * Checks the processor record, the text of the machine's own address, and the shutdown of the
 * library. Shutdown runs a table of steps in the table's order, and the tests look at both that
 * order and its effects on the global URL, file and folder lists. The step table and toolSettings
 * are shared by the whole process, so tests that replace them must put the old values back.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "base/library_lifecycle.h"
#include "base/md5.h"
#include "base/net_startup.h"
#include "base/processor_info.h"
#include "base/text_utils.h"
#include "base/tool_settings.h"
#include "files/coi.h"
#include "files/coi_cache.h"
#include "files/file_set.h"
#include "files/file_set_parms.h"
#include "files/file_status.h"
#include "net/http_client.h"
#include "util_test_support.h"

namespace {

TEST(ProcessorInfo, RecordLayoutAndSizeCheck) {
  uint8_t record[100];
  // The filler 0xAB makes an untouched byte distinguishable from one that was set to zero.
  memset(record, 0xAB, sizeof record);
  // The size must be exactly 82: one less or one more is refused before any byte is written.
  EXPECT_EQ(processorInfo(record, 81), 9);
  EXPECT_EQ(processorInfo(record, 83), 9);
  for (uint8_t b : record) ASSERT_EQ(b, 0xAB);

  ASSERT_EQ(processorInfo(record, 82), 0);
  for (int i = 0; i < 12; i++) EXPECT_TRUE(isprint(record[i])) << i;  // e.g. the vendor's name
  for (int i : {12, 13, 17, 18, 19, 68}) EXPECT_EQ(record[i], 0) << i;
  for (int i = 69; i < 82; i++) EXPECT_EQ(record[i], 0) << i;
  EXPECT_EQ(record[82], 0xAB);  // nothing past the record
  // The OR of the three bytes is below 16 only if each of them is, so one comparison checks that
  // all have their upper four bits clear.
  EXPECT_LT(record[14] | record[15] | record[16], 16);
}

struct SettingsScope {
  ToolSettings saved = toolSettings;
  ~SettingsScope() { toolSettings = saved; }
};

TEST(NetStartup, OwnAddressAndPort) {
  SettingsScope settings;
  EXPECT_EQ(startSockets(), 0);
  EXPECT_EQ(startSockets(), 0);

  copyBounded(toolSettings.ownAddress, "10.1.2.3", sizeof toolSettings.ownAddress);
  int done = 0;
  // done is read and written: at 0 the port is appended and done becomes 1, and at 1 the port is
  // left off.
  EXPECT_STREQ(ownIpText(&done, 8080, nullptr), "10.1.2.3:8080");
  EXPECT_EQ(done, 1);
  EXPECT_STREQ(ownIpText(&done, 8080, nullptr), "10.1.2.3");  // the port was given already
  done = 0;
  // Port 0 adds no colon or number, yet done is still set.
  EXPECT_STREQ(ownIpText(&done, 0, nullptr), "10.1.2.3");
  EXPECT_EQ(done, 1);

  toolSettings.ownAddress[0] = '\0';
  // Keeps ":21" out of the result, so the check below can accept digits and dots alone.
  done = 1;
  std::string looked = ownIpText(&done, 21, nullptr);
  // Whatever the machine's address is, it is dotted text or nothing.
  for (char c : looked) EXPECT_TRUE(isdigit(static_cast<unsigned char>(c)) || c == '.') << looked;
}

// The steps are plain function pointers and cannot carry state, so the recorders share this list.
std::vector<int> &stepsRun() {
  static std::vector<int> list;
  return list;
}
// Each N makes a separate function that adds its own number, which is how the list shows which
// step ran.
template <int N>
void recordStep() {
  stepsRun().push_back(N);
}

TEST(LibraryShutdown, RunsTheStepsOfEveryLayerInTheirOrder) {
  // The library's start has filled in all nine.
  ShutdownStepFn saved[SHUTDOWN_STEP_COUNT];
  // The real steps are kept to be put back at the end; otherwise later tests would shut down with
  // the recorders.
  for (int i = 0; i < SHUTDOWN_STEP_COUNT; i++) {
    saved[i] = shutdownStep(static_cast<ShutdownStep>(i));
    EXPECT_NE(saved[i], nullptr) << i;
  }
  const ShutdownStepFn recorders[SHUTDOWN_STEP_COUNT] = {
      recordStep<0>, recordStep<1>, recordStep<2>, recordStep<3>, recordStep<4>,
      recordStep<5>, recordStep<6>, recordStep<7>, recordStep<8>};
  // Filled in backwards: the order is the table's, not the filling's.
  for (int i = SHUTDOWN_STEP_COUNT - 1; i >= 0; i--)
    setShutdownStep(static_cast<ShutdownStep>(i), recorders[i]);
  // An empty step is skipped, which is why 3 is absent from the expected list.
  setShutdownStep(SHUTDOWN_CACHES, nullptr);
  // This index is one past the last step and must be ignored, so 99 never shows up.
  setShutdownStep(static_cast<ShutdownStep>(SHUTDOWN_STEP_COUNT), recordStep<99>);
  stepsRun().clear();
  shutdownLibrary();
  EXPECT_EQ(stepsRun(), (std::vector<int>{0, 1, 2, 4, 5, 6, 7, 8}));
  for (int i = 0; i < SHUTDOWN_STEP_COUNT; i++) setShutdownStep(static_cast<ShutdownStep>(i), saved[i]);
}

TEST(LibraryShutdown, RunsQuietlyAndEmptiesTheLayer) {
  utiltest::MessageCapture messages;
  seenUrls.put("http://example.invalid/", nullptr);
  uint8_t d[16];
  utiltest::TempFile file("shutdown.bin", "x");
  ASSERT_EQ(md5OfFileUnbuffered(file.path(), d, true), 0);  // takes the page buffer
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  shutdownLibrary();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  // Only the cache's own note, which the viewer's log keeps for trace mode.
  EXPECT_EQ(messages.joined(), "cache cleared.|");
  EXPECT_EQ(seenUrls.size(), 0);
  postLoadHook();
}

TEST(LibraryShutdown, ReleasesTheFileLayerAndReportsLeftoverFolders) {
  utiltest::MessageCapture messages;
  // The quotes keep the blank inside the root's path from splitting it into two parameters.
  ASSERT_EQ(processFlatDirParms(nullptr, "-dir \"/tmp/a root\" -file .txt", 0), 0);
  EXPECT_TRUE(fileSet.hasRoot(0));
  Coi *cached = new Coi("/tmp/cached.txt");
  ASSERT_EQ(coiCache.put("/tmp/cached.txt", cached, "test", 0), 0);
  EXPECT_EQ(coiCache.size(), 1);
  createdDirs.addEntry("/tmp/made-by-a-command");
  // Verbose makes shutdown print the leftover folder list to stdout, where the test looks for the
  // path.
  toolSettings.verbose = 1;
  testing::internal::CaptureStdout();
  shutdownLibrary();
  std::string dump = testing::internal::GetCapturedStdout();
  toolSettings.verbose = 0;
  EXPECT_FALSE(fileSet.hasRoot(0));
  EXPECT_EQ(coiCache.size(), 0);
  EXPECT_EQ(createdDirs.numberOfEntries(), 0);
  EXPECT_NE(dump.find("/tmp/made-by-a-command"), std::string::npos) << dump;
  // Calling back() on an empty list is undefined, so the test has to stop here if there are no
  // messages.
  ASSERT_FALSE(messages.all().empty());
  EXPECT_EQ(messages.all().back().text, "createddirs list has remaining entries:");
}

}  // namespace
