#pragma once
// The program started in-process on a temporary tree of text files, with two views, for the
// reload, monitor, configuration and font tests.
#include <memory>
#include <string>
#include <vector>

#include "base/clock.h"
#include "base/message_box.h"
#include "config/config_file.h"
#include "config/settings_store.h"
#include "files/files_test_support.h"
#include "support/temp_file.h"
#include "text/neighbours.h"
#include "text/text_store.h"
#include "gui/frame/app_startup.h"
#include "gui/frame/view_test_support.h"

namespace reloadtest {

struct Box {
  std::string text, caption;
};
inline std::vector<Box> &boxes() {
  static std::vector<Box> list;
  return list;
}
inline int answerBox(const char *text, const char *caption, unsigned) {
  boxes().push_back({text, caption});
  return ANSWER_OK;
}
inline uint64_t twoHundredMb() { return 200ull * 1000000; }

// A clock the test moves; every reading may also step it on.
inline int64_t &fakeNow() {
  static int64_t now = 0;
  return now;
}
inline int64_t &fakeStep() {
  static int64_t step = 0;
  return step;
}
inline int64_t fakeTick() {
  int64_t now = fakeNow();
  fakeNow() += fakeStep();
  return now;
}

// "line N of NAME" lines, N from 1.
inline std::string numberedLines(const std::string &name, int first, int count) {
  std::string text;
  for (int i = first; i < first + count; ++i) text += "line " + std::to_string(i) + " of " + name + "\n";
  return text;
}

class ReloadTest : public testing::Test {
 protected:
  static constexpr int kFiles = 6;
  static constexpr int kLines = 30;

  void SetUp() override {
    boxes().clear();
    messageBoxHook = answerBox;
    freeMemoryHook = twoHundredMb;
    timerHook = viewtest::recordTimer;
    viewtest::timerCalls().clear();
    for (int i = 0; i < kFiles; ++i) {
      std::string name = std::string(1, static_cast<char>('a' + i)) + ".txt";
      paths.push_back(tree.file(name, numberedLines(name, 1, kLines)));
      // An old time, so that every rewrite counts as a change.
      filetest::TempTree::setWriteTime(paths.back(), 1500000000);
    }
    const std::string head = "config-version 156\r\nlinux default\r\n";
    conf.reset(new testsupport::TempFile("bview-config.txt", head + configText()));
    line = std::string("-linux -conf ") + conf->path() + " \"" + tree.root() + "\"";
    int exitCode = 0;
    ASSERT_TRUE(appInit(GetModuleHandleA(nullptr), line.c_str(), SW_SHOWNOACTIVATE, &exitCode));
    viewtest::drainMessages();
    ASSERT_EQ(viewCount, 1);
    ASSERT_NE(masterFrame.insertView(viewCount), nullptr);
    ASSERT_EQ(mainText.fileCount(), kFiles);
    configFile.clearTouched();
    clearMessageRing();
  }
  void TearDown() override {
    tickHook = nullptr;
    fakeStep() = 0;
    appShutdown();
    viewtest::drainMessages();
    timerHook = nullptr;
    messageBoxHook = nullptr;
    freeMemoryHook = nullptr;
  }
  virtual std::string configText() { return ""; }

  // The block of the file a.txt, b.txt ... (0 for a.txt).
  static TextBlock *blockOf(int file) {
    std::string tail = std::string("\\") + static_cast<char>('a' + file) + ".txt";
    for (int32_t i = 0; i < mainText.blockCount(); ++i) {
      const char *name = mainText.blockAt(i)->fileName();
      if (name && std::string(name).size() >= tail.size() &&
          std::string(name).compare(std::string(name).size() - tail.size(), tail.size(), tail) == 0)
        return mainText.blockAt(i);
    }
    return nullptr;
  }
  // The content lines of a block, without header, name and closing blank line.
  static std::vector<std::string> bodyOf(TextBlock *block) {
    std::vector<std::string> out;
    for (int32_t i = 2; i < block->lineCount - 1; ++i) {
      std::string text = block->line(i);
      while (!text.empty() && text.back() == ' ') text.pop_back();
      out.push_back(text);
    }
    return out;
  }
  static std::string trimmed(const char *text) {
    std::string s = text;
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }
  // Rewrites a file and gives it a time other than its load time.
  void rewrite(int file, const std::string &bytes, int64_t unixTime = 1600000000) {
    std::string name = std::string(1, static_cast<char>('a' + file)) + ".txt";
    tree.file(name, bytes);
    filetest::TempTree::setWriteTime(paths[file], unixTime);
  }
  void useFakeClock(int64_t start, int64_t step) {
    fakeNow() = start;
    fakeStep() = step;
    tickHook = fakeTick;
  }

  filetest::TempTree tree;
  std::vector<std::string> paths;
  std::unique_ptr<testsupport::TempFile> conf;
  std::string line;
};

}  // namespace reloadtest
