#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/progress.h"
#include "base/text_match.h"
#include "base/tool_settings.h"
#include "base/user_break.h"
#include "files/command_chain.h"
#include "file_sets_test_support.h"
#include "files/coi.h"
#include "files/coi_cache.h"
#include "files/snapshot_loader.h"
#include "files/tree_walk.h"

namespace snaptest {

// One call of the snapshot sink.
struct SinkCall {
  std::string text;
  int flag;
};

// Collects what the loader sends to the sink; a test may make the sink answer with a status
// from a given call on.
class SinkCapture {
 public:
  SinkCapture() {
    calls().clear();
    failFrom() = -1;
    failStatus() = 0;
    snapLineSink = sink;
  }
  ~SinkCapture() { snapLineSink = nullptr; }
  SinkCapture(const SinkCapture &) = delete;
  SinkCapture &operator=(const SinkCapture &) = delete;

  static std::vector<SinkCall> &calls() {
    static std::vector<SinkCall> list;
    return list;
  }
  // From the call with this index on, the sink answers status.
  void failAt(int index, int status) {
    failFrom() = index;
    failStatus() = status;
  }
  // The lines as a reader sees them: every call is one line, its LF dropped.
  static std::vector<std::string> lines() {
    std::vector<std::string> out;
    for (const SinkCall &c : calls()) {
      std::string t = c.text;
      if (!t.empty() && t.back() == '\n') t.pop_back();
      out.push_back(t);
    }
    return out;
  }
  // True when every call ends its line: with its own LF or with the flag.
  static bool everyLineEnds() {
    for (const SinkCall &c : calls()) {
      bool lf = !c.text.empty() && c.text.back() == '\n';
      if (lf == (c.flag != 0)) return false;
    }
    return true;
  }

 private:
  static int &failFrom() {
    static int n = -1;
    return n;
  }
  static int &failStatus() {
    static int n = 0;
    return n;
  }
  static int sink(const char *text, int length, int addLineEnd) {
    std::string t = length > 0 ? std::string(text, (size_t)length) : std::string(text);
    calls().push_back({t, addLineEnd});
    int index = (int)calls().size() - 1;
    return failFrom() >= 0 && index >= failFrom() ? failStatus() : 0;
  }
};

// The file set and settings of fstest, plus the loader's and the walk's globals.
class LoaderTest : public fstest::FileSetTest {
 protected:
  void SetUp() override {
    resetLoader();
    FileSetTest::SetUp();
  }
  void TearDown() override {
    resetLoader();
    FileSetTest::TearDown();
  }
  static void resetLoader() {
    snapLineSink = nullptr;
    loadProgressHook = nullptr;
    fileLoadHook = nullptr;
    skipFileHook = nullptr;
    singleFileLoadFlag = 0;
    snapLoadFlag = 0;
    linePrefix = ":file:";
    loadedBytes = 0;
    perFileHook = nullptr;
    walkAbort = 0;
    walkInputStream = nullptr;
    userBreak = 0;
    commandType = 0;
    overallStatus = 0;
    accentThreshold = 255;
    resetScanCounter();
    clearSnapfileTargets();
    coiCache.clear();
    commandChain.release();
  }

  // A header line as the loader writes it for the prefix ":file:".
  static std::string header(int64_t mtime, int64_t size) {
    std::string attrs = " mtime=" + std::to_string(mtime) + " size=" + std::to_string(size);
    return ":file:" + std::string(78 - 6 - attrs.size(), ' ') + attrs;
  }

  // Snapshot of one named file through snapFile; its status.
  static int snapPath(const std::string &path) {
    Coi *coi = new Coi(path.c_str());
    int rc = snapFile(coi);
    delete coi;
    return rc;
  }
};

}  // namespace snaptest
