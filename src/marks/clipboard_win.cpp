// The clipboard writes, the view's copy commands and the clip dialog.
#include "marks/clipboard.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "base/clock.h"
#include "config/config_file.h"
#include "config/program_switches.h"
#include "config/settings_store.h"
#include "marks/clip_copy.h"
#include "text/app_log.h"
#include "text/text_block.h"
#include "text/text_store.h"
#include "view/text_view.h"
#include "view/view_messages.h"
#include "view/view_window.h"

// While this is null, stepFails answers false and the system calls alone decide.
ClipboardFailHookFn clipboardFailHook = nullptr;
// Set by openClipDialog just for the time its modal dialog runs; it does not own the view.
TextView *clipDialogOwner = nullptr;

namespace {

// Callers ask this before the system call of the same step, so a step that is made to fail leaves
// the clipboard as the steps before it left it.
bool stepFails(int step) { return clipboardFailHook && clipboardFailHook(step); }

}  // namespace

// Runs the steps open, empty, allocate and hand over in this order. A failure is logged, undoes
// what is still held (the open clipboard, the block) and ends the copy. Needs a first view, since
// its window opens the clipboard.
int ClipRecord::copyText(const char *from) {
  if (!from) return logError(0, "int. #2117709") + 9;
  computeStats(from);
  if (viewCount <= 0) return logError(0, "int. #2117701") + 9;
  if (!viewTable[0]) return logError(0, "int. #2117702") + 9;
  // Emptied up front, so that after a failed write statusText does not repeat the message of an
  // earlier copy.
  status[0] = '\0';
  memset(clipTakenRecords, 0, sizeof clipTakenRecords);
  // Lives to the end of the method, so the phase counter drops again on each of the returns below.
  ClipPhaseGuard guard(__LINE__);
  // Set before the write because change notices can arrive while it is still going on.
  clipIgnoreUntil = currentTick() + clipWriteDelay;
  // A real window is needed here: EmptyClipboard makes the window given to OpenClipboard the
  // owner, and with a null owner SetClipboardData fails.
  if (stepFails(1) || !OpenClipboard(viewTable[0]->window)) return logError(0, "clipboard #1") + 9;
  // From here on each way out has to close the clipboard, or other programs could not open it.
  if (stepFails(2) || !EmptyClipboard()) {
    CloseClipboard();
    return logError(0, "clipboard #2") + 9;
  }
  size_t length = strlen(from);
  // Zeroed: X programs that paste are handed the whole block, not only the text.
  HGLOBAL block = stepFails(3) ? nullptr : GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, length + 10);
  // A movable block is only a handle; its bytes can be reached just between GlobalLock and
  // GlobalUnlock.
  char *target = block ? static_cast<char *>(GlobalLock(block)) : nullptr;
  if (!target) {
    if (block) GlobalFree(block);
    CloseClipboard();
    return logError(0, "clipboard #3") + 9;
  }
  // The terminator is copied too, since CF_TEXT has no length of its own and readers find the end
  // by the zero byte.
  memcpy(target, from, length + 1);
  GlobalUnlock(block);
  // Once this succeeds the block belongs to the system and must be neither freed nor written here.
  if (stepFails(4) || !SetClipboardData(CF_TEXT, block)) {
    // Only a block the clipboard took is the clipboard's.
    GlobalFree(block);
    CloseClipboard();
    return logError(0, "clipboard #4") + 9;
  }
  CloseClipboard();
  // Lines are named from two upwards: "ab\r\ncd" reports 2 lines, while "abc\r\n" is one line and
  // reports 5 chars.
  if (lineCount > 1)
    snprintf(status, sizeof status, "copied %d lines", static_cast<int>(lineCount));
  else
    snprintf(status, sizeof status, "copied %d chars", static_cast<int>(byteCount));
  // Replaced only after the clipboard took the block, so a failed write leaves the earlier kept
  // copy in place.
  setText(from);
  // Counted anew from the end of the write. With a delay of 500, a write from tick 1000 to 1200
  // moves the limit from 1500 to 1700.
  clipIgnoreUntil = currentTick() + clipWriteDelay;
  return 0;
}

namespace {

// Fits TextView::lineText to CopyLineFn; owner must be the TextView that copyLinesToClipboard
// passes as this.
const char *viewLine(void *owner, int32_t line) { return static_cast<TextView *>(owner)->lineText(line); }

// Moves the start of a filtered copy past its empty lines, at most one more than the filtered
// view puts above its first result.
int32_t skipFilteredBlanks(TextView *view, int32_t first) {
  // With filterBlankRows at 2, up to 3 empty lines are skipped, so blank lines further down stay
  // part of the copy. The trim is forced on here, whatever the settings say, so a line holding
  // nothing but blanks counts as empty.
  int32_t most = view->filterBlankRows + 1, count = view->lineCount();
  while (most-- > 0 && first < count && trimmedLength(view->lineText(first), 1, 0) == 0) first++;
  return first;
}

}  // namespace

// Takes the half-open range first .. end-1, cut to the lines the view has. outLines and outBytes
// are written only when 0 is returned; 1 means there was nothing to copy, 2 that the text was too
// large, and 9 that joining the lines failed.
int TextView::copyLinesToClipboard(int32_t first, int32_t end, int32_t *outLines, int64_t *outBytes) {
  first = static_cast<int32_t>(clampLine(first));
  int32_t count = lineCount();
  if (end > count) end = count;
  if (end < 0) end = 0;
  char *text = nullptr;
  int64_t bytes = 0;
  // The view passes itself as owner, so buildLineCopy reads the lines as this view shows them,
  // filtered or not.
  int rc = buildLineCopy(viewLine, this, first, end, settingsStore.getFlag(SET_TRIMONCOPY),
                         settingsStore.getFlag(SET_TRIMKEEPFIRST), &text, &bytes);
  if (rc == COPY_TOO_LARGE) {
    showStatus("visible text too large (>10 MB), cannot copy to clipboard.", 1, 0);
    return 2;
  }
  if (rc == COPY_EMPTY) return 1;
  if (rc == COPY_GREW) {
    showStatus("int. error during copy", 1, 0);
    return 9;
  }
  if (rc != COPY_DONE) return 9;
  clipRecord.copyText(text);
  // The record keeps its own duplicate, so the joined text is still ours to free.
  free(text);
  if (outLines) *outLines = end - first;
  if (outBytes) *outBytes = bytes;
  return 0;
}

int TextView::copyVisibleText() {
  // Exactly the lines on screen: the header and title rows cover the lines above the first.
  int64_t first = firstVisibleLine();
  // lastVisibleLine is itself on screen, while the copy wants the line behind it: a last line of
  // 49 gives end 50.
  int64_t end = lastVisibleLine() + 1;
  const bool filtered = filterMode != 0;
  // Clamped before the skip, because skipFilteredBlanks checks first against the line count but
  // not against 0.
  if (filtered) first = skipFilteredBlanks(this, static_cast<int32_t>(clampLine(first)));
  int32_t lines = 0;
  int64_t bytes = 0;
  int rc = copyLinesToClipboard(static_cast<int32_t>(first), static_cast<int32_t>(end), &lines, &bytes);
  if (rc == 0)
    showStatusf(filtered ? "clip: visible filtered text, %ld lines, %ld bytes."
                         : "clip: screen copy, %ld lines, %ld bytes.",
                static_cast<long>(lines), static_cast<long>(bytes));
  return rc;
}

// A filtered view is copied as a whole. Otherwise only the block of the current file is taken, not
// the entire text store; the result is 1 when there is no current file and 2 when the store has no
// block of that name.
int TextView::copyAllText() {
  int32_t first = 0, end = 0;
  const bool filtered = filterMode != 0;
  if (filtered) {
    // Starts behind the first two lines of the view; the clamp keeps the start valid in a view
    // shorter than that.
    first = skipFilteredBlanks(this, static_cast<int32_t>(clampLine(2)));
    end = lineCount();
  } else {
    if (!curFile[0]) return 1;
    // A view without a store of its own shows the main text.
    TextStore *text = store ? store : &mainText;
    TextBlock *block = text->blockByName(curFile);
    if (!block) return 2;
    first = block->firstLine + 2;
    if (text->prefixMode && strlen(text->line(block->firstLine)) < 3) first = block->firstLine + 3;
    end = block->endLine;
  }
  int32_t lines = 0;
  int64_t bytes = 0;
  if (copyLinesToClipboard(first, end, &lines, &bytes) == 0)
    showStatusf(filtered ? "clip: all filtered text, %ld lines, %ld bytes."
                         : "clip: text copy, %ld lines, %ld bytes.",
                static_cast<long>(lines), static_cast<long>(bytes));
  return 0;
}

int TextView::copyViewText(int all) {
  if (all)
    copyAllText();
  else
    copyVisibleText();
  return 0;
}

// Shows what the last copyText left in the record, so it belongs after that call.
int TextView::showCopyStatus() {
  showStatus(clipRecord.statusText(), 0, 0);
  if (infoBoxKind == 2) showStatsInfo(false, 0, 0);
  refresh();
  return 0;
}

// How the clipboard is loaded into a text is not worked out yet.
int TextView::loadClipboard(int) {
  showStatus("this function is not available.", 1, 0);
  return 9;
}

bool clipDialogOpen() { return clipDialogOwner != nullptr; }

// Only one clip dialog may be open across the views, since its procedure finds its view through
// the single clipDialogOwner. Gives 9 when another is open, 1 after the changes were applied, and
// 0 otherwise.
int TextView::openClipDialog() {
  if (clipDialogOpen()) {
    showStatus("close clip dialog in other view first", 1, 0);
    return 9;
  }
  // The modal dialog dispatches messages of the other windows too, so clipboard notices keep
  // coming in while it is open; the raised counter makes the first view ignore them.
  ClipPhaseGuard guard(__LINE__);
  memset(clipTakenRecords[0], 0, kClipTakenSize);
  clipDialogOwner = this;
  INT_PTR ended = DialogBoxParamA(appInstance, MAKEINTRESOURCEA(950), window, clipDialogProc, 0);
  clipDialogOwner = nullptr;
  memset(clipTakenRecords[0], 0, kClipTakenSize);
  if (window) SetFocus(window);
  // The value is the one given to EndDialog. Cancel (2), the load buttons (960 to 962), 980 and a
  // dialog that could not be created (-1) end here; 978 means that applyDialog has run.
  if (ended != 978) return 0;
  // applyDialog starts listening for reload, append and search but does not look at file name
  // monitoring, so that case is handled here.
  if (configFile.clip.fileNameMonitoring) {
    setClipViewer();
    redraw();
  }
  return 1;
}

namespace {

const char *const kFindHint =
    "On every clipboard change, set the find mask to this string. The word $clipline will be "
    "replaced by the first line of clipboard text. You may leave the field empty to not change "
    "the find mask at all.";
const char *const kPathHint =
    "On every clipboard change, set the path mask to this string. Leave this field empty to NOT "
    "change the path mask at all. The word $clipline, if present, will be replaced by the first "
    "line of clipboard text.";

struct ClipHint {
  int id;
  const char *text;  // "001" and "002" stand for the find and path hints
};

// hintFor walks this table up to the entry with id 0, which therefore has to stay last.
const ClipHint kClipHints[] = {
    {960, "If the clipboard contains plain ASCII text, load it into a text with name \"// clip\"."},
    {961, "If the clipboard contains plain ASCII text, append it to a text with name \"// clip\". "
          "After collecting many text contents into the clip text, you may press CTRL+SHIFT+C to "
          "copy the whole collected text back to the clipboard, to paste and save it in an "
          "external editor."},
    {962, "Reset the \"// clip\" text content."},
    {963, "Update the \"// clip\" text whenever the clipboard is changed. The reload is done in "
          "the FIRST VIEW (WINDOW) only. If the first view is hidden in the background, you may "
          "see no change.\n\nClipboard changes are ignored as long as this dialog is open."},
    {964, "Append to the \"// clip\" text whenever the clipboard is changed. The append is done "
          "in the FIRST VIEW (WINDOW) only. If the first view is hidden in the background, you "
          "may see no change.\n\nAfter collecting many text contents into the clip text, you may "
          "press CTRL+SHIFT+C to copy the whole collected text back to the clipboard, so you can "
          "paste and save it in an external editor."},
    {984, "Add/reload text from clipboard only if it has at least so many text lines.\nSet this "
          "to 2 or higher to ignore single text line or word copies,\nor set a configuration "
          "file entry like \"clipminlines 2\".\n\nTo change this permanently, set config file "
          "entry: clipminlines"},
    {985, "By default, if the same text is put TWICE into the clipboard, the second put is "
          "ignored, as this is often done in error either by the user or a buggy external "
          "application. If you are absolutely sure that you need duplicate text being appended "
          "correctly, check this option, or set the configuration file entry \"clipallowdups "
          "yes\""},
    {986, "Jump to start of clipboard text whenever it is reloaded.\n\nTo change this "
          "permanently, set config file entry: clipreloadtop"},
    {987, "Jump to end of clipboard text whenever it is reloaded.\n\nTo change this permanently, "
          "set config file entry: clipreloadbottom"},
    {983, "Separate text blocks appended to the \"// clip\" text by a separator line.\nThis line "
          "can be configured with a config file entry like\n\nseparatorline "
          "--------------------------"},
    {965, "Check to run an automated search in the first view (window).\n\nClipboard changes "
          "are ignored as long as this dialog is open."},
    {966, "001"},
    {967, "002"},
    {968, "Check to run an automated search in the second window, if any."},
    {969, "001"},
    {970, "002"},
    {971, "Check to run an automated search in the third window, if any."},
    {972, "001"},
    {973, "002"},
    {982, "Whenever a view is running a search, place it on top of all windows."},
    {978, "Apply changes and close the dialog."},
    {979, "Reset values to those from the config file."},
    {980, ""},
    {981, "Keep the dialog open while clicking on Append."},
    {0, nullptr},
};

// Controls 966, 969 and 972 hold "001" and so share kFindHint. An id without an entry, 0 included,
// gives an empty text, which clears the hint field.
const char *hintFor(int id) {
  for (const ClipHint *h = kClipHints; h->id; h++) {
    if (h->id != id) continue;
    if (!strcmp(h->text, "001")) return kFindHint;
    if (!strcmp(h->text, "002")) return kPathHint;
    return h->text;
  }
  return "";
}

// The eleven check boxes and the setting each stands for.
struct ClipCheck {
  int id;
  // Null when the box stands for a searchInView entry or, with view at -1 as well, for
  // fileNameMonitoring.
  uint8_t ClipSettings::*flag;
  int view;  // 0..2 for searchInView, -1 otherwise
};
// The order counts: clipDialogProc fills its checked array by index in this table, and applyDialog
// reads it back by the same index.
const ClipCheck kClipChecks[] = {
    {963, &ClipSettings::autoReload, -1},      {964, &ClipSettings::autoAppend, -1},
    {965, nullptr, 0},                         {968, nullptr, 1},
    {971, nullptr, 2},                         {982, &ClipSettings::onTop, -1},
    {983, &ClipSettings::addSeparator, -1},    {985, &ClipSettings::allowDuplicates, -1},
    {986, &ClipSettings::reloadTop, -1},       {987, &ClipSettings::reloadBottom, -1},
    {997, nullptr, -1},
};
constexpr int kCheckCount = sizeof kClipChecks / sizeof kClipChecks[0];

// The member pointer goes first, then the view: box 963 reads autoReload, 968 reads
// searchInView[1], and 997 has neither and reads fileNameMonitoring, whose values 1 and 2 both
// show as checked.
uint8_t settingOf(const ClipCheck &c) {
  ClipSettings &s = configFile.clip;
  if (c.flag) return s.*c.flag;
  if (c.view >= 0) return s.searchInView[c.view];
  return s.fileNameMonitoring ? 1 : 0;
}

void storeSetting(const ClipCheck &c, uint8_t on) {
  ClipSettings &s = configFile.clip;
  if (c.flag)
    s.*c.flag = on;
  else if (c.view >= 0)
    s.searchInView[c.view] = on;
  else
    s.fileNameMonitoring = on;
}

// The index in both tables is the view, as in findText and pathText.
const int kFindEdits[3] = {966, 969, 972};
const int kPathEdits[3] = {967, 970, 973};

// Takes the texts as parameters so that opening the dialog can show the current ones and button
// 979 the defaults.
void fillTexts(HWND dialog, const char (*find)[kClipTextSize], const char (*path)[kClipTextSize]) {
  for (int v = 0; v < 3; v++) {
    SetDlgItemTextA(dialog, kFindEdits[v], find[v]);
    SetDlgItemTextA(dialog, kPathEdits[v], path[v]);
  }
}

// Fills the controls from configFile.clip. Field 977 starts with general information and is later
// overwritten by the hints of WM_SETCURSOR.
void initDialog(HWND dialog) {
  ClipSettings &s = configFile.clip;
  for (const ClipCheck &c : kClipChecks)
    CheckDlgButton(dialog, c.id, settingOf(c) ? BST_CHECKED : BST_UNCHECKED);
  fillTexts(dialog, s.findText, s.pathText);
  char number[40];
  snprintf(number, sizeof number, "%ld", static_cast<long>(s.minLines));
  SetDlgItemTextA(dialog, 984, number);
  const char *lead = s.fileNameMonitoring == 1
                         ? "Clipboard filename monitoring is active. To disable, press ESCAPE then "
                           "right-click on Open.\n\n"
                     : s.fileNameMonitoring == 2
                         ? "Clipboard filename monitoring is active. To disable, press ESCAPE then "
                           "right-click on Append.\n\n"
                         : "";
  char info[4096];
  snprintf(info, sizeof info,
           "%sTo load clipboard text instantly, right click on the clip button.\nTo copy visible "
           "text lines to clipboard, press CTRL+Insert, or CTRL+C.\nTo copy all lines of a text "
           "to clipboard, press CTRL+SHIFT+Insert, or CTRL+SHIFT+C.\n\nClipboard changes are "
           "currently read with %ld msec delay.\n",
           lead, static_cast<long>(s.readDelay));
  SetDlgItemTextA(dialog, 977, info);
  centerDialog(dialog);
}

// Carries the controls back into configFile.clip; checked must have kCheckCount entries in the
// order of kClipChecks.
void applyDialog(HWND dialog, const uint8_t *checked) {
  ClipSettings &s = configFile.clip;
  for (int i = 0; i < kCheckCount; i++) storeSetting(kClipChecks[i], checked[i]);
  for (int v = 0; v < 3; v++) {
    // A text longer than the field is cut to kClipTextSize - 1 characters, and the terminator is
    // still written.
    GetDlgItemTextA(dialog, kFindEdits[v], s.findText[v], kClipTextSize);
    GetDlgItemTextA(dialog, kPathEdits[v], s.pathText[v], kClipTextSize);
  }
  // Relies on the CONF_ values from the first to the last of these being consecutive numbers.
  for (int item = CONF_VIEW1CLIPFIND; item <= CONF_VIEW3CLIPPATH; item++) configFile.touch(item);
  char number[40] = {};
  GetDlgItemTextA(dialog, 984, number, sizeof number);
  // strtol reads leading digits only: "12x" gives 12, and an empty or non-numeric field gives 0.
  s.minLines = static_cast<int32_t>(strtol(number, nullptr, 10));
  if (s.autoReload || s.autoAppend || s.searchInView[0] || s.searchInView[1] || s.searchInView[2])
    if (setClipViewer() != 0) logError(0, "cannot listen to clipboard changes");
  // A change notice cut short while the dialog ran must not keep later notices away.
  clipChainBusy = 0;
}

}  // namespace

// Keeps the hint field in step with the mouse and handles the buttons. The value passed to
// EndDialog is what openClipDialog gets back and judges the outcome by.
INT_PTR CALLBACK clipDialogProc(HWND dialog, UINT msg, WPARAM wp, LPARAM) {
  // Static because it has to last from one message to the next; one variable is enough, as only
  // one clip dialog is open at a time.
  static int lastHint = -1;
  switch (msg) {
    case WM_INITDIALOG:
      lastHint = -1;
      initDialog(dialog);
      return TRUE;
    case WM_SETCURSOR: {
      int id = GetDlgCtrlID(reinterpret_cast<HWND>(wp));
      // Over the dialog's own background the id becomes 0, for which hintFor gives an empty text.
      if (reinterpret_cast<HWND>(wp) == dialog) id = 0;
      // This message comes with nearly every mouse move; writing the field only on a change of
      // control avoids needless repainting.
      if (id != lastHint) {
        lastHint = id;
        SetDlgItemTextA(dialog, 977, hintFor(id));
      }
      // FALSE lets the default handling go on and set the cursor shape.
      return FALSE;
    }
    case WM_COMMAND: {
      uint8_t checked[kCheckCount];
      for (int i = 0; i < kCheckCount; i++)
        checked[i] = IsDlgButtonChecked(dialog, kClipChecks[i].id) == BST_CHECKED ? 1 : 0;
      ClipSettings &s = configFile.clip;
      int id = LOWORD(wp);
      switch (id) {
        case IDCANCEL:
          EndDialog(dialog, 2);
          return TRUE;
        case 960:
        case 961:
        case 962:
          // The buttons 960, 961 and 962 become the modes 0, 1 and 2.
          if (clipDialogOwner) clipDialogOwner->loadClipboard(id - 960);
          if (IsDlgButtonChecked(dialog, 981) == BST_CHECKED) {
            if (clipDialogOwner) clipDialogOwner->redraw();
          } else {
            EndDialog(dialog, id);
          }
          return TRUE;
        // Reload and append exclude each other, so a click on either box clears the other, both in
        // the settings and on screen. CheckDlgButton sends no click notice, so the two cases do
        // not set each other off.
        case 963:
          s.autoAppend = 0;
          CheckDlgButton(dialog, 964, BST_UNCHECKED);
          return TRUE;
        case 964:
          s.autoReload = 0;
          CheckDlgButton(dialog, 963, BST_UNCHECKED);
          return TRUE;
        case 983: {
          uint8_t on = IsDlgButtonChecked(dialog, 983) == BST_CHECKED ? 1 : 0;
          // Touched only on a real change, so that a click that leaves the value as it was does
          // not mark the entry.
          if (s.addSeparator != on) {
            s.addSeparator = on;
            configFile.touch(CONF_CLIPADDSEP);
          }
          return TRUE;
        }
        case 978:
          applyDialog(dialog, checked);
          EndDialog(dialog, 978);
          return TRUE;
        // Changes just the controls; the default texts and cleared boxes reach the settings only
        // when 978 is clicked. Boxes not listed here keep their state.
        case 979:
          for (int box : {963, 964, 965, 968, 971}) CheckDlgButton(dialog, box, BST_UNCHECKED);
          fillTexts(dialog, s.defaultFindText, s.defaultPathText);
          SetDlgItemTextA(dialog, 977, "Click on apply now to use the default settings.");
          return TRUE;
        case 980:
          EndDialog(dialog, 980);
          return TRUE;
        default:
          return FALSE;
      }
    }
    default:
      return FALSE;
  }
}
