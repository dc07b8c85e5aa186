// The modeless find dialog over a view's masks, and the two small modal input dialogs for a
// bookmark remark and for a word highlight.
#include <cstdio>
#include <cstring>

#include "base/text_match.h"
#include "base/text_utils.h"
#include "gui/search/find_dialog.h"
#include "base/app_log.h"
#include "gui/frame/text_view.h"

HWND findDialog = nullptr;
int32_t findDialogView = -1;
HWND findDialogOwner = nullptr;
int32_t findDialogLeft = -1, findDialogTop = -1;
int32_t inputDialogLeft = -1, inputDialogTop = -1;

FocusHookFn focusHook = nullptr;

void focusWindow(HWND window) {
  if (focusHook)
    focusHook(window);
  else
    SetFocus(window);
}

namespace {

constexpr UINT kRefillMessage = WM_USER + 261;
constexpr int kFindEdit = 801, kPathEdit = 802, kPrevButton = 803, kNextButton = 804;
constexpr int kFilterCheck = 805, kHintText = 807;
constexpr int kMaskBuffer = 300;

// Set while a dialog fills its own fields: the notifications this causes are not the user's.
uint8_t dialogFilling = 0;
// What the find dialog last put into or read from its two edit fields.
char lastFindText[kMaskBuffer] = {};
char lastPathText[kMaskBuffer] = {};

// The remark or highlight dialog's owner while one is open, and the remark dialog's mode.
TextView *inputDialogView = nullptr;
int inputDialogEditMode = 0;

void destroyFindDialog() {
  HWND dialog = findDialog;
  findDialog = nullptr;
  findDialogOwner = nullptr;
  findDialogView = -1;
  if (dialog && IsWindow(dialog)) DestroyWindow(dialog);
}

// The view that owns the dialog, found by its window so that a closed view is noticed even when
// another view now holds its number; null when it is gone.
TextView *ownerView() {
  for (int32_t i = 0; i < viewCount; i++) {
    TextView *view = viewTable[i];
    if (view && view->window && view->window == findDialogOwner) {
      findDialogView = i;
      return view;
    }
  }
  return nullptr;
}

// Places a dialog at a remembered position without activating it, or centres it.
void placeDialog(HWND dialog, int32_t left, int32_t top) {
  if (left > 0 && top > 0)
    SetWindowPos(dialog, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  else
    centerDialog(dialog);
}

void rememberPosition(HWND dialog, int32_t *left, int32_t *top) {
  RECT r;
  if (!GetWindowRect(dialog, &r)) return;
  *left = r.left;
  *top = r.top;
}

const char *hintFor(HWND dialog, HWND control) {
  const int id = control ? GetDlgCtrlID(control) : 0;
  if (!control || GetParent(control) != dialog) return "";
  switch (id) {
    case kNextButton: return "[F3 in main window]";
    case kPrevButton: return "[SHIFT+F3 in main window]";
    case kFilterCheck: return "Results only [F4 in main window]";
    case IDCANCEL: return "Continue search without this dialog";
    case kFindEdit: return "Use AND OR NOT to combine words";
    case kPathEdit: return "For example: .cpp OR .hpp";
    default: return "";
  }
}

void refill(HWND dialog, TextView *view, bool creating) {
  dialogFilling = 1;
  if (creating || strcmp(view->pos.findMask, lastFindText) != 0) {
    copyBounded(lastFindText, view->pos.findMask, sizeof lastFindText);
    SetDlgItemTextA(dialog, kFindEdit, lastFindText);
  }
  if (creating || strcmp(view->pos.pathMask, lastPathText) != 0) {
    copyBounded(lastPathText, view->pos.pathMask, sizeof lastPathText);
    SetDlgItemTextA(dialog, kPathEdit, lastPathText);
  }
  CheckDlgButton(dialog, kFilterCheck, view->viewMode() != VIEW_NORMAL ? BST_CHECKED : BST_UNCHECKED);
  char caption[260];
  snprintf(caption, sizeof caption, "%s Find", view->titleArrow());
  SetWindowTextA(dialog, caption);
  if (creating) placeDialog(dialog, findDialogLeft, findDialogTop);
  dialogFilling = 0;
}

// The edit fields or the check box changed: both masks go to the view, which then searches.
void applyMasks(HWND dialog, TextView *view, int id, bool filtered) {
  if (id == kFindEdit || id == kPathEdit) view->noteKeystroke(120);
  char find[kMaskBuffer] = {}, path[kMaskBuffer] = {};
  GetDlgItemTextA(dialog, kFindEdit, find, sizeof find);
  GetDlgItemTextA(dialog, kPathEdit, path, sizeof path);
  copyBounded(lastFindText, find, sizeof lastFindText);
  copyBounded(lastPathText, path, sizeof lastPathText);
  if (strcmp(find, view->pos.findMask) == 0 && strcmp(path, view->pos.pathMask) == 0 &&
      id != kFilterCheck)
    return;
  ShowWindow(view->window, SW_SHOWNA);
  view->setPathMask(path, 1);
  view->highlightWholeLine = 1;
  if (filtered) {
    view->setFindMask(find, 1);
    if (view->viewMode() == VIEW_NORMAL) view->createFilterIndex(VIEW_FILTERED, 0);
    view->setFindMask(find, 1);
    view->armSearchTimer(0);
  } else {
    view->leaveFilter(0);
    view->setFindMask(find, 1);
    view->runSearch(0);
  }
}

}  // namespace

void closeFindDialog() {
  if (findDialog) destroyFindDialog();
}

void TextView::openFindDialog(int) {
  if (findDialog) {
    focusWindow(findDialog);
    return;
  }
  findDialogView = index;
  findDialogOwner = window;
  findDialog = CreateDialogParamA(appInstance, MAKEINTRESOURCEA(800), nullptr, findDialogProc, 0);
  if (!findDialog) {
    findDialogView = -1;
    findDialogOwner = nullptr;
  }
}

INT_PTR CALLBACK findDialogProc(HWND dialog, UINT msg, WPARAM wp, LPARAM) {
  TextView *view = ownerView();
  if (!view) {
    // The view it belonged to is gone: the dialog goes with it.
    if (findDialog == dialog || !findDialog) {
      findDialog = nullptr;
      findDialogOwner = nullptr;
      findDialogView = -1;
    }
    DestroyWindow(dialog);
    return 0;
  }
  switch (msg) {
    case WM_SETCURSOR: {
      POINT p;
      GetCursorPos(&p);
      ScreenToClient(dialog, &p);
      HWND control = ChildWindowFromPoint(dialog, p);
      SetDlgItemTextA(dialog, kHintText, hintFor(dialog, control == dialog ? nullptr : control));
      return FALSE;
    }
    case WM_CHAR:
      logMessage("dialog.wmchar");
      view->redraw();
      return FALSE;
    case WM_INITDIALOG:
      refill(dialog, view, true);
      return TRUE;
    case kRefillMessage:
      refill(dialog, view, false);
      return TRUE;
    case WM_COMMAND: {
      if (dialogFilling) return FALSE;
      const int id = LOWORD(wp);
      const bool filtered = IsDlgButtonChecked(dialog, kFilterCheck) == BST_CHECKED;
      SetDlgItemTextA(dialog, kHintText, "");
      switch (id) {
        case IDCANCEL:
          rememberPosition(dialog, &findDialogLeft, &findDialogTop);
          focusWindow(view->window);
          destroyFindDialog();
          return TRUE;
        case kFindEdit:
        case kPathEdit:
        case kFilterCheck:
          applyMasks(dialog, view, id, filtered);
          return FALSE;
        case kPrevButton:
        case kNextButton:
          ShowWindow(view->window, SW_SHOWNA);
          if (id == kPrevButton)
            view->prevHit();
          else
            view->nextHit();
          return FALSE;
        default:
          return FALSE;
      }
    }
    default:
      return FALSE;
  }
}

// ---- The remark and highlight dialogs

namespace {

bool runInputDialog(TextView *view, int resource, DLGPROC proc, int editMode) {
  inputDialogView = view;
  inputDialogEditMode = editMode;
  INT_PTR result = DialogBoxParamA(appInstance, MAKEINTRESOURCEA(resource), view->window, proc, 0);
  inputDialogView = nullptr;
  if (view->window) focusWindow(view->window);
  return result != IDOK;
}

}  // namespace

bool TextView::showRemarkDialog(int mode) { return runInputDialog(this, 900, remarkDialogProc, mode); }

bool TextView::showHighlightDialog() { return runInputDialog(this, 920, highlightDialogProc, 0); }

namespace {

// The common course of the remark and highlight dialogs: placed at their shared position at
// creation, ended by button 1 (after accept) or 2, which also remembers where they were.
INT_PTR inputDialogStep(HWND dialog, UINT msg, WPARAM wp, void (*init)(HWND, TextView *),
                        void (*accept)(HWND, TextView *)) {
  TextView *view = inputDialogView;
  if (msg == WM_INITDIALOG) {
    dialogFilling = 1;
    placeDialog(dialog, inputDialogLeft, inputDialogTop);
    if (init && view) init(dialog, view);
    dialogFilling = 0;
    return TRUE;
  }
  if (msg != WM_COMMAND || dialogFilling) return FALSE;
  const int id = LOWORD(wp);
  if (id != IDOK && id != IDCANCEL) return FALSE;
  if (id == IDOK && view) accept(dialog, view);
  rememberPosition(dialog, &inputDialogLeft, &inputDialogTop);
  EndDialog(dialog, id);
  return TRUE;
}

void showRemark(HWND dialog, TextView *view) {
  if (!inputDialogEditMode) return;
  // The bookmark code keeps the remark in the find mask field.
  SetDlgItemTextA(dialog, 901, view->pos.findMask);
  SetWindowTextA(dialog, "Edit Bookmark Remark");
  SetDlgItemTextA(dialog, IDOK, "Change Remark Line");
}

void takeRemark(HWND dialog, TextView *view) {
  memset(view->pos.findMask, 0, sizeof view->pos.findMask);
  GetDlgItemTextA(dialog, 901, view->pos.findMask, 304);
}

void takeHighlight(HWND dialog, TextView *view) {
  char word[180] = {};
  GetDlgItemTextA(dialog, 921, word, sizeof word);
  char entry[200];
  snprintf(entry, sizeof entry, "any %s", word);
  view->addHighlightEntry(entry, 1);
}

}  // namespace

INT_PTR CALLBACK remarkDialogProc(HWND dialog, UINT msg, WPARAM wp, LPARAM) {
  return inputDialogStep(dialog, msg, wp, showRemark, takeRemark);
}

INT_PTR CALLBACK highlightDialogProc(HWND dialog, UINT msg, WPARAM wp, LPARAM) {
  return inputDialogStep(dialog, msg, wp, nullptr, takeHighlight);
}

// Nothing to tidy up before a view closes.
void TextView::onBeforeClose() {}
