#pragma once
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/message_box.h"
#include "base/user_break.h"
#include "config/config_file.h"
#include "config/program_switches.h"
#include "config/settings_store.h"
#include "files/snapshot_loader.h"
#include "base/app_log.h"
#include "load/load_target.h"
#include "load/loader_thread.h"
#include "text/neighbours.h"
#include "text/text_store.h"
#include "text/timing.h"
#include "text/text_test_support.h"

namespace loadtest {

// A view as the load code sees it through the view hooks: rows and attributes by number, the
// status text, and how often it was redrawn.
struct FakeView {
  std::map<int, std::string> rows;
  std::map<int, std::string> attrs;
  std::string status;
  int redraws = 0;
  int middleRow = 40;
  int charWidth = 0;
  int frameWidth = 0;

  static FakeView *&current() {
    static FakeView *view = nullptr;
    return view;
  }
  TextView *handle() { return reinterpret_cast<TextView *>(this); }
  static FakeView *of(TextView *view) { return reinterpret_cast<FakeView *>(view); }

  void install() {
    current() = this;
    viewHooks.firstView = [] { return current()->handle(); };
    viewHooks.middleRow = [](TextView *v) { return (int32_t)of(v)->middleRow; };
    viewHooks.setRowText = [](TextView *v, int32_t row, const char *text) { of(v)->rows[row] = text; };
    viewHooks.setRowAttrs = [](TextView *v, int32_t row, const char *a) { of(v)->attrs[row] = a; };
    viewHooks.redraw = [](TextView *v) { of(v)->redraws++; };
    viewHooks.setStatus = [](TextView *v, const char *text) { of(v)->status = text; };
    viewHooks.charWidth = [](TextView *v) { return (int32_t)of(v)->charWidth; };
    viewHooks.frameWidth = [] { return (int32_t)current()->frameWidth; };
  }
};

// Every test starts with no target, a fresh header state and an empty log, and its store on the
// heap.
class LoadTest : public testing::Test {
 protected:
  void SetUp() override { reset(); }
  void TearDown() override { reset(); }

  void reset() {
    loadTarget = LoadTarget();
    loadState = LOAD_FRESH;
    userBreak = 0;
    loadLimitStop = 0;
    loadLimitConfirmed = 0;
    singleReload = 0;
    fixedTabSize = 0;
    tabSizeDetector = TabSizeDetector();
    loadShowBuffer.fill = 0;
    loadShowBuffer.skip = 0;
    messageBoxHook = nullptr;
    viewHooks = ViewHooks();
    busyView = nullptr;
    viewNestingEntries = 0;
    snapLineSink = nullptr;
    loadProgressHook = nullptr;
    fileLoadHook = nullptr;
    preparedBlockHook = nullptr;
    preparedFreeHook = nullptr;
    preparedSink = nullptr;
    preparedSinkLines = nullptr;
    mainText.clear();
    clearMessageRing();
    settingsStore.allocate();
    settingsStore.init();
    configFile.maxLoad = 500;
    configFile.fastLoad = 0;
  }

  TextStore *newStore() {
    store_ = std::make_unique<TextStore>();
    return store_.get();
  }
  // The indexed lines of the store.
  static std::vector<std::string> lines(TextStore *store) {
    store->finish();
    std::vector<std::string> out;
    for (int32_t i = 0; i < store->lineCount(); i++) out.push_back(store->line(i));
    return out;
  }

  std::unique_ptr<TextStore> store_;
};

using texttest::logged;
using texttest::loggedCount;

// count lines "line N of NAME", each with its LF.
inline std::string numberedLines(const std::string &name, int count) {
  std::string text;
  for (int i = 1; i <= count; i++) text += "line " + std::to_string(i) + " of " + name + "\n";
  return text;
}

}  // namespace loadtest
