#pragma once
// Views over small loaded files with the mouse placed on a chosen character, the modifier keys,
// timers, message boxes and program starts answered or recorded by the test.
#include <string>
#include <vector>

#include "base/message_box.h"
#include "base/user_break.h"
#include "clip_test_support.h"
#include "gui/input/keys_test_support.h"
#include "config/config_file.h"
#include "config/settings_store.h"
#include "gui/marks/user_commands.h"
#include "text/neighbours.h"
#include "gui/frame/gui_seams.h"
#include "gui/frame/program_start.h"
#include "gui/frame/view_messages.h"

namespace selecttest {

using keystest::ALT;
using keystest::CTRL;
using keystest::heldMods;
using keystest::modifierState;
using keystest::NONE;
using keystest::SHIFT;

struct Start {
  std::string verb, line;
  int show;
};
inline std::vector<Start> &starts() {
  static std::vector<Start> list;
  return list;
}
inline bool &startAnswer() {
  static bool answer = true;
  return answer;
}
inline bool recordStart(const char *verb, const char *line, int show) {
  starts().push_back({verb ? verb : "", line ? line : "", show});
  return startAnswer();
}

struct Box {
  std::string text, caption;
};
inline std::vector<Box> &boxes() {
  static std::vector<Box> list;
  return list;
}
inline int recordBox(const char *text, const char *caption, unsigned) {
  boxes().push_back({text ? text : "", caption ? caption : ""});
  return ANSWER_OK;
}

class SelectTest : public cliptest::ClipViewTest {
 protected:
  void SetUp() override {
    ClipViewTest::SetUp();
    assist = settingsStore.getFlag(SET_ASSIST);
    settingsStore.setFlag(SET_ASSIST, 0);
    settingsStore.setFlag(SET_SAVECONFIGONEXIT, 0);
    keyStateHook = modifierState;
    heldMods() = 0;
    timerHook = viewtest::recordTimer;
    messageBoxHook = recordBox;
    boxes().clear();
    programStartHook = recordStart;
    starts().clear();
    startAnswer() = true;
    wordShowTime = configFile.wordShowTime;
    configFile.wordShowTime = 1500;
  }
  void TearDown() override {
    configFile.wordShowTime = wordShowTime;
    settingsStore.setFlag(SET_ASSIST, assist);
    keyStateHook = nullptr;
    heldMods() = 0;
    shiftDown = ctrlDown = altDown = 0;
    leftButtonDown = rightButtonDown = middleButtonDown = 0;
    messageBoxHook = nullptr;
    programStartHook = nullptr;
    processStandIn = nullptr;
    userBreak = 0;
    userCommandWaiting = 0;
    traceMode = 0;
    lastMouseView = nullptr;
    ClipViewTest::TearDown();
  }
  // Holds the modifier keys as the views read them.
  void hold(int mods) {
    heldMods() = mods;
    shiftDown = (mods & SHIFT) != 0;
    altDown = (mods & ALT) != 0;
    ctrlDown = (mods & CTRL) != 0 && !altDown;
  }
  // The mouse on a column of a screen row of the view.
  static void mouseAt(TextView *v, int32_t row, int32_t column) {
    v->mouseX = v->textLeft + column * v->charWidth + v->charWidth / 2;
    v->mouseY = v->textTop + row * v->lineHeight + v->lineHeight / 2;
    lastMouseView = v;
  }
  // Shows the line on screen row 3 and puts the mouse on its column.
  static void pointAt(TextView *v, int32_t line, int32_t column) {
    v->pos.topLine = static_cast<uint32_t>(line >= 3 ? line - 3 : 0);
    mouseAt(v, line - static_cast<int32_t>(v->pos.topLine), column);
  }
  // The global line whose text starts with the words (every loaded line ends with a blank).
  static int32_t lineOf(const char *text) {
    size_t n = strlen(text);
    for (int32_t i = 0; i < mainText.lineCount(); ++i) {
      const char *line = mainText.line(i);
      if (strncmp(line, text, n) == 0 && (line[n] == 0 || line[n] == ' ')) return i;
    }
    return -1;
  }
  static bool timerArmed(TextView *v, UINT_PTR id) {
    for (const auto &call : viewtest::timerCalls())
      if (call.window == v->window && call.id == id && call.period > 0) return true;
    return false;
  }
  static std::string clipText() { return clipRecord.text ? clipRecord.text : "<none>"; }

  int32_t assist = 0;
  int32_t wordShowTime = 0;
};

}  // namespace selecttest
