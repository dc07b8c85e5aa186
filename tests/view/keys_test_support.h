#pragma once
// A view over a small text of its own, driven by key messages with chosen modifier keys.
#include <memory>
#include <string>

#include "base/clock.h"
#include "text/text_store.h"
#include "view/view_test_support.h"

namespace keystest {

enum Mods : int { NONE = 0, SHIFT = 1, CTRL = 2, ALT = 4 };

inline int &heldMods() {
  static int mods = 0;
  return mods;
}
inline SHORT modifierState(int key) {
  int m = heldMods();
  bool down = (key == VK_SHIFT && (m & SHIFT)) || (key == VK_CONTROL && (m & CTRL)) ||
              (key == VK_MENU && (m & ALT));
  return down ? static_cast<SHORT>(0x8000) : 0;
}

inline int64_t &fakeNow() {
  static int64_t now = 1000000;
  return now;
}
inline int64_t fakeTick() { return fakeNow(); }

// Counts the paint messages of one window, so that a test can tell whether a key redrew it.
inline int &paintCount() {
  static int count = 0;
  return count;
}
inline WNDPROC &originalProc() {
  static WNDPROC proc = nullptr;
  return proc;
}
inline LRESULT CALLBACK countingProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_PAINT) ++paintCount();
  return CallWindowProcA(originalProc(), w, msg, wp, lp);
}

// "first line", "line 1" ... as a text without files, or as loaded files of the given lines.
inline std::string plainText(int lines) {
  std::string text;
  for (int i = 0; i < lines; ++i) text += "line " + std::to_string(i) + "\n";
  return text;
}

class KeysTest : public viewtest::FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    keyStateHook = modifierState;
    heldMods() = 0;
    tickHook = fakeTick;
    fakeNow() = 1000000;
    view = addView();
    ASSERT_NE(view, nullptr);
    text = std::make_unique<TextStore>();
  }
  void TearDown() override {
    if (view && originalProc()) {
      SetWindowLongPtrA(view->window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(originalProc()));
      originalProc() = nullptr;
    }
    keyStateHook = nullptr;
    tickHook = nullptr;
    heldMods() = 0;
    FrameTest::TearDown();
    text.reset();
  }
  // Lines without file structure.
  void loadPlain(int lines) {
    text->addText(plainText(lines).c_str());
    text->finish();
    view->attachStore(text.get());
    view->setPrefixFlags(text->prefixMode, text->sameLinePrefix);
  }
  // Loaded files: each a name and its number of content lines.
  void loadFiles(const std::vector<std::pair<std::string, int>> &files) {
    text->addLine(":snapfile zmt,1.0.7,lprefix=:file:,memory \n", 1);
    text->addLine(" \n", 1);
    for (const auto &f : files) {
      text->addLine(":file: mtime=1 size=1 \n", 1);
      text->addLine((f.first + " \n").c_str(), 1);
      for (int i = 0; i < f.second; ++i)
        text->addLine(("content " + std::to_string(i + 1) + " of " + f.first + " \n").c_str(), 1);
      text->addLine(" \n", 1);
    }
    text->finish();
    view->attachStore(text.get());
    view->setPrefixFlags(text->prefixMode, text->sameLinePrefix);
  }
  LRESULT send(UINT msg, WPARAM wp, int mods = NONE) {
    heldMods() = mods;
    LRESULT r = SendMessageA(view->window, msg, wp, 0);
    heldMods() = 0;
    return r;
  }
  LRESULT key(WPARAM vk, int mods = NONE) { return send(WM_KEYDOWN, vk, mods); }
  LRESULT keyUp(WPARAM vk, int mods = NONE) { return send(WM_KEYUP, vk, mods); }
  LRESULT character(int ch, int mods = NONE) { return send(WM_CHAR, static_cast<WPARAM>(ch), mods); }
  void countPaints() {
    paintCount() = 0;
    originalProc() = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(view->window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(countingProc)));
  }
  // The page size: the text rows the composition shows below the header and title rows, less
  // one, so that one line of the page before stays in sight.
  int32_t expectedPage() {
    if (!view->lineHeight) return 600;
    view->fillScreen();
    return view->rows - 2 - (view->headerRowCount() + view->titleRowShown) - 1;
  }

  TextView *view = nullptr;
  std::unique_ptr<TextStore> text;
};

}  // namespace keystest
