#pragma once
// A view on a small load of files, the clipboard read back in-process and the clip dialog driven
// through a CBT hook.
#include <string>
#include <vector>

#include "base/clock.h"
#include "gui/marks/clipboard.h"
#include "text/text_store.h"
#include "gui/frame/view_test_support.h"
#include "support/clipboard_open.h"

namespace cliptest {

inline int64_t &fakeNow() {
  static int64_t now = 7000000;
  return now;
}
inline int64_t fakeTick() { return fakeNow(); }

struct File {
  std::string name;
  std::vector<std::string> lines;
};

// The CF_TEXT on the clipboard; "<none>" when there is none.
inline std::string clipboardText() {
  std::string text = "<none>";
  if (!testsupport::openClipboard()) return "<not opened>";
  HANDLE data = GetClipboardData(CF_TEXT);
  if (data) {
    const char *p = static_cast<const char *>(GlobalLock(data));
    if (p) text = p;
    GlobalUnlock(data);
  }
  CloseClipboard();
  return text;
}

inline void putOnClipboard(const char *text) {
  ASSERT_TRUE(testsupport::openClipboard());
  EmptyClipboard();
  size_t n = strlen(text) + 1;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, n);
  memcpy(GlobalLock(block), text, n);
  GlobalUnlock(block);
  SetClipboardData(CF_TEXT, block);
  CloseClipboard();
}

inline void emptyClipboard() {
  ASSERT_TRUE(testsupport::openClipboard());
  EmptyClipboard();
  CloseClipboard();
}

// The text as the program's own last copy, as a copy leaves the record, without the clipboard:
// a paste takes it until another program changes the clipboard.
inline void keepOwnCopy(const char *text) {
  clipRecord.setText(text);
  clipRecord.ownSequence = GetClipboardSequenceNumber();
}

class ClipViewTest : public viewtest::FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    tickHook = fakeTick;
    clipRecord.clear();
    clipPhaseCounter = 0;
  }
  void TearDown() override {
    clipboardFailHook = nullptr;
    tickHook = nullptr;
    clipRecord.clear();
    FrameTest::TearDown();
    mainText.clear();
  }
  static void feed(const std::string &line) {
    std::string stored = line + " \n";
    mainText.addLine(stored.c_str(), 1);
  }
  // Loads the files and opens views on them.
  TextView *open(const std::vector<File> &files, int views = 1) {
    mainText.clear();
    feed(":snapfile zmt,1.0.7,lprefix=:file:,memory");
    feed("");
    for (const File &f : files) {
      feed(":file:");
      feed(f.name);
      for (const std::string &line : f.lines) feed(line);
      feed("");
    }
    EXPECT_EQ(mainText.finish(), 0);
    TextView *first = nullptr;
    for (int i = 0; i < views; i++) {
      TextView *v = addView();
      EXPECT_NE(v, nullptr);
      if (!v) return nullptr;
      v->setPrefixFlags(mainText.prefixMode, mainText.sameLinePrefix);
      if (!first) first = v;
    }
    return first;
  }
  static std::vector<std::string> numbered(const char *stem, int n) {
    std::vector<std::string> lines;
    for (int i = 1; i <= n; i++) lines.push_back(stem + std::to_string(i));
    return lines;
  }
};

// Posts a button click as the dialog gets it: the check box first takes the state.
inline void click(HWND dialog, int id, int check = -1) {
  if (check >= 0) CheckDlgButton(dialog, id, check ? BST_CHECKED : BST_UNCHECKED);
  PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

inline std::string itemText(HWND dialog, int id) {
  char text[4096] = {};
  GetDlgItemTextA(dialog, id, text, sizeof text);
  return text;
}

}  // namespace cliptest
