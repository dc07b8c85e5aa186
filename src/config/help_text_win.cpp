// The help text shown as the pseudo-file "// help", the how-to popups and the about box.
#include <windows.h>

#include <cstdio>
#include <cstring>

#include "config/help_text.h"
#include "render/pictures.h"
#include "text/app_log.h"
#include "text/loader_thread.h"
#include "text/neighbours.h"
#include "text/text_store.h"
#include "view/app_startup.h"
#include "view/text_view.h"

namespace {

constexpr int kAboutDialog = 2501;
constexpr int kAboutTitle = 2502;
constexpr int kAboutText = 2503;

TextBlock *findHelpBlock(TextStore *store) {
  for (int32_t i = 0; i < store->blockCount(); ++i) {
    TextBlock *block = store->blockAt(i);
    if (block && block->isHelpText) return block;
  }
  return nullptr;
}

// Appends and fills the help block under the busy code; every failure is logged and ends the
// build, and what was built so far is still closed and kept. True when the views were prepared
// (filters left), so that they are restored afterwards.
bool fillHelpBlock(TextView *view, TextStore *store) {
  BusyScope busy(2, view);
  if (waitNotBusy(view, "help creation")) {
    logError(0, "failed to open help");
    return false;
  }
  TextView::suspendFilters(1);
  killAllViewTimers();
  if (!pictureBitmap.created && !pictureBitmap.failed) createPictureBitmap();
  if (pictureBitmap.created && pictureTable.count == 0) loadPictures();
  view->saveBookmarkSpots();

  TextBlock *block = store->addBlock(nullptr);
  if (!block) {
    logError(0, "failed to open help (2)");
    return true;
  }
  StringTable entries;
  if (block->openForAdding()) {
    logError(0, "failed to open help (3)");
  } else {
    block->setFileName("// help");
    uint8_t prefixMode = 0, sameLine = 0;
    const char *prefix = store->getPrefix(&prefixMode, &sameLine);
    if (!prefix || !prefix[0]) {
      prefix = ":file:";
      sameLine = 0;
    }
    int rc = 0;
    if (sameLine) {
      char header[300];
      snprintf(header, sizeof header, "%s %s", prefix, "// help");
      rc = block->addText(header, 1);
    } else {
      rc = block->addText(prefix, 1);
      if (rc == 0) rc = block->addText("// help", 1);
    }
    const char *text = helpText();
    if (rc == 0) collectHelpIndex(text, entries);
    if (rc == 0) addHelpLines(block, text, entries);
  }
  if (block->isOpen()) block->close();
  block->isHelpText = 1;
  view->restoreBookmarkSpots(1);
  TextView::resetAllFileSelections();
  return true;
}

}  // namespace

int TextView::openHelp(const char *link) {
  if (reloadBusy) return 0;
  if (filterMode != 0) leaveFilter();
  TextStore *text = store ? store : &mainText;
  TextBlock *block = findHelpBlock(text);
  if (!block) {
    if (fillHelpBlock(this, text)) {
      TextView::resumeFilters(0);
      TextView::refreshAllViews(0);
    }
    block = findHelpBlock(text);
    if (!block) return 9;
  }
  int64_t top = block->firstLine;
  int32_t line = link ? findHelpAnchor(link) : -1;
  if (line >= 0) {
    // The anchor with two text rows above it, below the header and title rows.
    if (line >= block->lineCount) line = 0;
    top = topLineWithRowsAbove(top + line, 2);
  } else if (top > 1) {
    top -= 1;
  }
  pos.topLine = static_cast<uint32_t>(top);
  fillScreen();
  redraw();
  return 0;
}

int TextView::showHowTo(int32_t id) {
  const char *text = howToText(id);
  if (!text) return 0;
  showInfoBox(text, 0);
  return 1;
}

int TextView::showAboutHelp() { return openHelp("2"); }

namespace {

INT_PTR CALLBACK aboutProc(HWND dialog, UINT msg, WPARAM wp, LPARAM) {
  switch (msg) {
    case WM_INITDIALOG:
      // The program has no font larger than the dialog's own: the title keeps it.
      SetDlgItemTextA(dialog, kAboutTitle, kHelpProductTitle);
      SetDlgItemTextA(dialog, kAboutText, kAboutDescription);
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL) {
        EndDialog(dialog, LOWORD(wp));
        return TRUE;
      }
      break;
  }
  return FALSE;
}

}  // namespace

int TextView::showAbout() {
  INT_PTR rc = DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kAboutDialog), window,
                               aboutProc, 0);
  return rc == -1 ? 9 : 0;
}
