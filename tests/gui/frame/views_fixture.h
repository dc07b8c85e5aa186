#pragma once
// Several views together: a master frame with views over a small two-file text, the modifier
// keys and the message boxes answered by the test, and the shared state put back afterwards.
#include <string>

#include "base/message_box.h"
#include "base/user_break.h"
#include "config/config_file.h"
#include "config/settings_store.h"
#include "gui/dialogs/setup_dialog.h"
#include "gui/marks/user_commands.h"
#include "gui/search/find_dialog.h"
#include "gui/search/search_toggles.h"
#include "text/neighbours.h"
#include "text/text_store.h"
#include "gui/frame/app_startup.h"
#include "gui/frame/view_messages.h"
#include "gui/frame/view_test_support.h"

namespace viewstest {

// The keys the test holds down, by virtual key code.
inline uint8_t *heldKeys() {
  static uint8_t held[256];
  return held;
}
inline SHORT heldKeyState(int key) {
  return key >= 0 && key < 256 && heldKeys()[key] ? static_cast<SHORT>(0x8000) : 0;
}
inline void hold(std::initializer_list<int> keys) {
  memset(heldKeys(), 0, 256);
  for (int k : keys) heldKeys()[k] = 1;
}

struct BoxRecord {
  std::string text, caption;
};
inline std::vector<BoxRecord> &boxes() {
  static std::vector<BoxRecord> list;
  return list;
}
inline int &boxAnswer() {
  static int answer = ANSWER_NO;
  return answer;
}
inline int answerBox(const char *text, const char *caption, unsigned) {
  boxes().push_back({text ? text : "", caption ? caption : ""});
  return boxAnswer();
}

// The quit code when a WM_QUIT is waiting (the other posted messages are handled), else -1.
inline int takeQuit() {
  int code = -1;
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      code = static_cast<int>(msg.wParam);
      continue;
    }
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return code;
}

// Two files: C:\a.txt with the lines a0..a49, C:\b.txt with b0..b49.
inline void loadTwoFiles() {
  mainText.clear();
  std::string text = ":snapfile zmt,1.0.7,lprefix=:file:\n:file:\nC:\\a.txt\n";
  for (int i = 0; i < 50; ++i) text += "a" + std::to_string(i) + "\n";
  text += ":file:\nC:\\b.txt\n";
  for (int i = 0; i < 50; ++i) text += "b" + std::to_string(i) + "\n";
  mainText.addText(text.c_str());
  mainText.finish();
}

// The global line number of the line with this text, -1 when none.
inline int32_t lineOf(const char *text) {
  // Loaded lines keep a blank at their end.
  size_t n = strlen(text);
  for (int32_t i = 0; i < mainText.lineCount(); ++i) {
    const char *line = mainText.line(i);
    if (strncmp(line, text, n) == 0 && (line[n] == 0 || line[n] == ' ')) return i;
  }
  return -1;
}

class ViewsTest : public viewtest::FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    hold({});
    keyStateHook = heldKeyState;
    boxes().clear();
    boxAnswer() = ANSWER_NO;
    messageBoxHook = answerBox;
    timerHook = viewtest::recordTimer;
    loadTwoFiles();
    scratchView = new TextView();
    // Exiting writes no configuration file from these tests.
    settingsStore.setFlag(SET_SAVECONFIGONEXIT, 0);
  }
  void TearDown() override {
    reloadBusy = 0;
    busyView = nullptr;
    userBreak = 0;
    traceMode = 0;
    lineMatchMode = 0;
    startupDone = 0;
    appActive = 0;
    viewsMinimized = 0;
    userCommandWaiting = 0;
    setupDialog = nullptr;
    closeFindDialog();
    searchDelayOverride = 0;
    configFile.clip = ClipSettings();
    for (int32_t id : {SET_AUTORELOAD, SET_ESCCLOSEAPP, SET_APPEXITASK, SET_ONECLICKRESIZE,
                       SET_SAVECONFIGONEXIT})
      settingsStore.setFlag(id, savedFlag(id));
    FrameTest::TearDown();
    keyStateHook = nullptr;
    messageBoxHook = nullptr;
    shiftDown = ctrlDown = altDown = 0;
    delete scratchView;
    scratchView = nullptr;
    mainText.clear();
    takeQuit();
  }
  int32_t savedFlag(int32_t id) {
    for (auto &f : flags)
      if (f.first == id) return f.second;
    return 0;
  }
  TextView *view(int i) { return viewTable[i]; }
  void addViews(int n) {
    for (int i = 0; i < n; ++i) ASSERT_NE(addView(), nullptr);
    viewtest::drainMessages();
  }
  LRESULT send(TextView *v, UINT msg, WPARAM wp = 0, LPARAM lp = 0) {
    return SendMessageA(v->window, msg, wp, lp);
  }

 private:
  std::vector<std::pair<int32_t, int32_t>> flags = {
      {SET_AUTORELOAD, settingsStore.getFlag(SET_AUTORELOAD)},
      {SET_ESCCLOSEAPP, settingsStore.getFlag(SET_ESCCLOSEAPP)},
      {SET_APPEXITASK, settingsStore.getFlag(SET_APPEXITASK)},
      {SET_ONECLICKRESIZE, settingsStore.getFlag(SET_ONECLICKRESIZE)},
      {SET_SAVECONFIGONEXIT, settingsStore.getFlag(SET_SAVECONFIGONEXIT)},
  };
};

}  // namespace viewstest
