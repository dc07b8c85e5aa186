#pragma once
// A view without a window over a small text of its own, composed on demand.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "base/clock.h"
#include "base/text_utils.h"
#include "config/settings_store.h"
#include "base/app_log.h"
#include "text/neighbours.h"
#include "text/text_store.h"
#include "gui/frame/text_view.h"

namespace composetest {

// The snapshot form of files: ":file:", the name, the lines, a closing blank line.
inline std::string snapshot(std::initializer_list<std::pair<std::string, std::string>> files) {
  std::string text = ":snapfile zmt,1.0.7,lprefix=:file:\n";
  for (const auto &f : files) text += ":file:\n" + f.first + "\n" + f.second + "\n";
  return text;
}

class ComposeTest : public testing::Test {
 protected:
  void SetUp() override {
    assist = settingsStore.getFlag(SET_ASSIST);
    settingsStore.setFlag(SET_ASSIST, 0);
    // A workspace path would become the title of a text without file headers.
    workspace = settingsStore.workspacePath();
    settingsStore.setString(SET_WORKSPACE_PATH, "");
    clearMessageRing();
  }
  void TearDown() override {
    settingsStore.setFlag(SET_ASSIST, assist);
    settingsStore.setString(SET_WORKSPACE_PATH, workspace.c_str());
    traceMode = 0;
    view.reset();
    store.reset();
  }
  // Loads the text (lines separated by LF) and makes a 100-column view of the given rows.
  TextView *load(const std::string &text, int32_t rows = 12) {
    store.reset(new TextStore());
    store->addText(text.c_str());
    store->finish();
    view.reset(new TextView());
    view->attachStore(store.get());
    uint8_t mode = 0, sameLine = 0;
    store->getPrefix(&mode, &sameLine);
    view->setPrefixFlags(mode, sameLine);
    view->charWidth = 8;
    view->lineHeight = 16;
    view->innerWidth = 100 * 8 + 18;
    view->columns = 100;
    view->rows = rows;
    view->pos.tabSize = 4;
    return view.get();
  }
  // The row's text without the blank that every loaded line ends with.
  std::string row(int32_t r) const {
    std::string s = view->rowText[r];
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }
  // The row's codes over the first n cells.
  std::string codes(int32_t r, size_t n) const { return std::string(view->rowAttrs[r], n); }
  bool logged(const char *text) const {
    for (int i = 0; i < kMessageRingUsed; ++i)
      if (strstr(messageRing[i], text)) return true;
    return false;
  }

  std::unique_ptr<TextStore> store;
  std::unique_ptr<TextView> view;
  int32_t assist = 0;
  std::string workspace;
};

}  // namespace composetest
