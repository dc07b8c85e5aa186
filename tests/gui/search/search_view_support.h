#pragma once
// A view on a small load of several files, with its timers recorded.
#include <string>
#include <vector>

#include "base/clock.h"
#include "config/settings_store.h"
#include "text/char_classes.h"
#include "support/snapshot_feed.h"
#include "text/neighbours.h"
#include "text/text_store.h"
#include "gui/frame/view_messages.h"
#include "gui/frame/view_test_support.h"

namespace searchtest {

inline int64_t &fakeNow() {
  static int64_t now = 5000000;
  return now;
}
inline int64_t fakeTick() { return fakeNow(); }

// The text repeated count times, one a line.
inline std::string lines(int count, const char *text) {
  std::string body;
  for (int i = 0; i < count; i++) body += std::string(text) + (i + 1 < count ? "\n" : "");
  return body;
}

// The top line that shows a line at the given row.
inline int64_t topFor(int64_t line, int32_t row) { return line - row < 0 ? 0 : line - row; }

inline void feed(const std::string &snapshot) { testsupport::feedSnapshot(mainText, snapshot); }

struct File {
  std::string name, body;  // body lines joined by '\n'
};

class SearchViewTest : public viewtest::FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    codePageClasses.init(1252);
    tickHook = fakeTick;
    settingsStore.setFlag(SET_ASSIST, 0);
    settingsStore.setFlag(SET_AUTOSUGGEST, 0);
  }
  void TearDown() override {
    tickHook = nullptr;
    inputWaitingHook = nullptr;
    shiftDown = 0;
    reloadBusy = 0;
    FrameTest::TearDown();
    mainText.clear();
    settingsStore.setFlag(SET_ASSIST, 0);
  }
  // Loads the files and opens one view on them.
  TextView *open(const std::vector<File> &files) {
    mainText.clear();
    feed(":snapfile zmt,1.0.7,lprefix=:file:,memory\n\n");
    for (const File &f : files) feed(":file:\n" + f.name + "\n" + f.body + "\n\n");
    EXPECT_EQ(mainText.finish(), 0);
    TextView *v = addView();
    EXPECT_NE(v, nullptr);
    if (!v) return nullptr;
    v->setPrefixFlags(mainText.prefixMode, mainText.sameLinePrefix);
    v->autoFilter = 0;
    timerCalls().clear();
    timerHook = viewtest::recordTimer;
    return v;
  }
  static std::vector<viewtest::TimerCall> &timerCalls() { return viewtest::timerCalls(); }
  // The period timer id was last armed with, -1 when it was not armed since the last clear.
  static int32_t armedPeriod(UINT_PTR id) {
    int32_t period = -1;
    for (const viewtest::TimerCall &c : timerCalls())
      if (c.id == id && c.period >= 0) period = c.period;
    return period;
  }
  // Types the text as the message handler passes it on.
  static void type(TextView *v, const std::string &text) {
    for (char c : text) {
      v->noteKeystroke(static_cast<unsigned char>(c));
      v->typeSearchKey(static_cast<unsigned char>(c));
    }
  }
  static int32_t firstLineOf(int32_t block) { return mainText.blockAt(block)->firstLine; }
};

}  // namespace searchtest
