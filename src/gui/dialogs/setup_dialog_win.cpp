// The setup dialog: pages of setting controls, their actions, and the first page's mouse and
// numeric keypad tester.
#include "gui/dialogs/setup_dialog.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "base/clock.h"
#include "base/tool_settings.h"
#include "config/config_file.h"
#include "config/config_write.h"
#include "gui/paint/fonts.h"
#include "config/program_switches.h"
#include "config/settings_store.h"
#include "config/shell_installer.h"
#include "gui/marks/bookmarks.h"
#include "base/app_log.h"
#include "load/loader_thread.h"
#include "text/message_list.h"
#include "gui/frame/gui_seams.h"
#include "gui/frame/text_view.h"

// Links the static window procedure to the dialog object. show() sets it before the window exists
// and clears it once the modal loop has ended, so messages find their object through it and null
// means that no setup dialog is open.
SetupDialog *setupDialog = nullptr;
// Written by showPage with a page already brought into range, and by openSetupWorkspace before
// opening; WM_INITDIALOG reads it, so a new dialog starts on the page the last one left.
int32_t setupLastPage = 1;
SetupFileChooserFn setupFileChooserHook = nullptr;

namespace {

// Repeats every 200 ms from WM_INITDIALOG until close(), polling for a held keypad key.
constexpr UINT_PTR kTesterTimer = 15;
// One-shot: its WM_TIMER handler kills it before counting the autoreload files.
constexpr UINT_PTR kCountTimer = 17;
const char kWorkspaceReloadNote[] =
    "the workspace cannot be loaded again while it is shown: start Brelvin View on it again "
    "to load it with the new settings.";

const char kEditHelp[] =
    "Opens the configuration file in the text editor. Changes are read again when you come "
    "back to Brelvin View, or with \"reload\".";
const char kCreateHelp[] =
    "create config file at suggested path.\n\nSHIFT or CONTROL click on this button\nto create "
    "the config in your Documents folder instead.\n";

// Items that have no control in the dialog.
bool hasControl(int32_t id) {
  // These ids lie inside the setting range, so the range test alone would accept them; showPage
  // and fillControls both skip them through this function.
  static const int32_t kNone[] = {125, 139, 142, 147, 162, 163, 165, 166, 169, 173, 178, 182,
                                  187, 191, 196, 200, 205, 206, 209, 211, 212, 213, 214, 215,
                                  216, 218, 244, 248, 249, 273};
  if (id < kFirstSettingId || id > kLastSettingId) return false;
  for (int32_t none : kNone)
    if (none == id) return false;
  return true;
}

// The font slot whose row holds the control, and where in the row: 0 change, 1 minus, 2 plus.
bool fontRowButton(int32_t id, int32_t *slot, int32_t *kind) {
  // Column s of the three tables is font slot s, so 185, found in kMinus at index 1, gives slot 1
  // and kind 1. The fifth slot has a change button but no spacing buttons, hence the shorter
  // tables and the s < 4 tests.
  static const int32_t kChange[] = {174, 183, 192, 201, 210};
  static const int32_t kMinus[] = {176, 185, 194, 203};
  static const int32_t kPlus[] = {177, 186, 195, 204};
  for (int32_t s = 0; s < 5; ++s) {
    if (kChange[s] == id) return *slot = s, *kind = 0, true;
    if (s < 4 && kMinus[s] == id) return *slot = s, *kind = 1, true;
    if (s < 4 && kPlus[s] == id) return *slot = s, *kind = 2, true;
  }
  return false;
}

// This table and the two below are indexed by the slot from fontRowButton, so their order must
// match its tables.
constexpr int32_t kFontNameItems[] = {SET_MAINFONT, SET_MAINFONT2, SET_BOOKFONT, SET_BOOKFONT2,
                                      SET_MENUFONT};
constexpr int32_t kFontListItems[] = {SET_MAINFONT_LIST, SET_MAINFONT2_LIST, SET_BOOKFONT_LIST,
                                      SET_BOOKFONT2_LIST, SET_MENUFONT_LIST};
// Has no entry for slot 4. That holds because fontRowButton reports kind 1 or 2 for slots 0 to 3
// alone, and this table is read for those kinds.
constexpr int32_t kFontSpacingItems[] = {SET_MAINFONT_SPACING, SET_MAINFONT2_SPACING,
                                         SET_BOOKFONT_SPACING, SET_BOOKFONT2_SPACING};

// Sends every view the three commands in this fixed order after the fonts in use changed. A pure
// spacing change in onAction sends 2350 and 2351 without 2352.
void fontsChanged() {
  TextView::commandAllViews(2350, 0, 0);
  TextView::commandAllViews(2352, 0, 0);
  TextView::commandAllViews(2351, 0, 0);
}

void refreshAllViews() {
  for (int32_t i = 0; i < viewCount; ++i)
    if (viewTable[i]) viewTable[i]->refresh();
}

// The view's file choosers; false when no file was chosen.
bool chooseFile(HWND owner, bool save, const char *title, char *path, int32_t size) {
  if (setupFileChooserHook) return setupFileChooserHook(save, title, path, size);
  return runFileChooser(owner, save, title, path, size);
}

// Makes the slot's font the one in use; true when that switched fonts.
bool useFontSlot(int32_t slot) {
  if (slot == 0 || slot == 1) {
    bool second = slot == 1;
    // Compared before the global is overwritten; afterwards the switch could no longer be
    // detected.
    bool switched = (useMainFont2 != 0) != second;
    useMainFont2 = second ? 1 : 0;
    // Both flags are written even when nothing switched. Unticking the active font's box has just
    // stored 0 for it, and this puts the 1 back, so the pair behaves like radio buttons.
    settingsStore.setFlag(SET_MAINFONT1_ON, second ? 0 : 1);
    settingsStore.setFlag(SET_USEMAINFONT2, second ? 1 : 0);
    return switched;
  }
  if (slot == 2 || slot == 3) {
    bool second = slot == 3;
    // Bit 1 alone selects the second bookmark font and the other bits are kept: choosing slot 3
    // turns an index of 1 into 3, and choosing slot 2 turns it back into 1.
    bool switched = ((bookmarkFontIndex & 2) != 0) != second;
    if (second)
      bookmarkFontIndex |= 2;
    else
      bookmarkFontIndex &= ~2;
    settingsStore.setFlag(SET_BOOKFONT1_ON, second ? 0 : 1);
    settingsStore.setFlag(SET_USEBOOKFONT2, second ? 1 : 0);
    return switched;
  }
  // Slot 4, the menu font, has no alternative to switch to.
  return false;
}

// Searches from 9 downwards, so with 3 and 7 held together the result is 7; -1 means no keypad
// digit is down. The high bit of the key state marks a key as held.
int32_t heldKeypadNumber() {
  for (int32_t n = 9; n >= 0; --n)
    if (keyState(VK_NUMPAD0 + n) & 0x8000) return n;
  return -1;
}

}  // namespace

bool isSetupOpen() { return setupDialog != nullptr; }

// An id without a control in the window is ignored, so callers need not check for it first.
void enableDialogItem(HWND window, int32_t id, bool on) {
  if (HWND control = GetDlgItem(window, id)) EnableWindow(control, on ? TRUE : FALSE);
}

// Most ids simply yield their stored string. The configuration path is looked up afresh on each
// call, and the lookup also sets the captions and help of button 109 and label 107; the result is
// 1 when the path is just a suggestion.
int BVConfig::dialogText(HWND__ *window, int32_t id, const char **outText) const {
  if (id != SET_CONFIG_PATH) {
    *outText = getString(id);
    return 0;
  }
  bool found = false;
  const char *path = configFile.locate(false, &found);
  *outText = path ? path : "";
  // The method is const, yet the captions kept in the store must follow the file's state. The cast
  // is valid as long as the store object itself is not declared const.
  BVConfig &store = const_cast<BVConfig &>(*this);
  store.setCaption(109, found ? "edit" : "create");
  store.setCaption(107, found ? "current path:" : "suggested path:");
  store.setHelpText(109, found ? kEditHelp : kCreateHelp);
  // With a null window the store is still brought up to date, and the controls are left out.
  if (window) {
    SetDlgItemTextA(window, 109, found ? "edit" : "create");
    SetDlgItemTextA(window, 107, found ? "current path:" : "suggested path:");
  }
  return found ? 0 : 1;
}

SetupDialog::SetupDialog(TextView *owner) : templateName(MAKEINTRESOURCEA(100)), view(owner) {}

// Blocks until the dialog ends. Anything left in pendingAction is not carried out here: the caller
// must run runPendingAction afterwards, as openSetup does.
int SetupDialog::show(TextView *owner) {
  if (setupDialog) {
    logError(0, "Dialog already open, please close first");
    return 9;
  }
  // Must precede DialogBoxParamA, which sends WM_INITDIALOG before it returns; setupDialogProc
  // needs the pointer by then.
  setupDialog = this;
  view = owner;
  DialogBoxParamA(appInstance, templateName, owner ? owner->windowHandle() : nullptr,
                  setupDialogProc, 0);
  setupDialog = nullptr;
  return 0;
}

// Can run in the middle of a message, because EndDialog merely marks the modal loop to end. The
// object and the setupDialog pointer stay valid until show() gets control back.
void SetupDialog::close() {
  killTimer(dialog, kTesterTimer);
  killTimer(dialog, kCountTimer);
  EndDialog(dialog, 0);
  closed = 1;
  clearAllHistories();
}

// Formats into messageText, cutting longer text to its size. The text stays for at least the given
// time and is removed by the first mouse move over the dialog after that; with 0 it stays until
// the page changes or another text replaces it.
int SetupDialog::setStatus(int32_t milliseconds, const char *format, ...) {
  if (!dialog || infoId < 0) return 9;
  va_list args;
  va_start(args, format);
  vsnprintf(messageText, sizeof messageText, format, args);
  va_end(args);
  SetDlgItemTextA(dialog, infoId, messageText);
  // A clearTick of 0 stands for "no expiry", which is why WM_MOUSEMOVE tests it before comparing
  // times.
  clearTick = milliseconds > 0 ? currentTick() + milliseconds : 0;
  // Keeps hover help from overwriting the message while it is shown.
  statusShown = 1;
  return 0;
}

// Shows the controls of one page, hides those of the others and picks the page's information area
// for later status and help texts. A page outside 1 to 5 becomes 1.
void SetupDialog::showPage(int32_t page) {
  if (page < 1 || page > 5) page = 1;
  // Reset first, so that a page without an information area leaves -1 and setStatus refuses with 9
  // instead of writing to a hidden control.
  infoId = -1;
  for (int32_t i = 0; i < kSettingCount; ++i) {
    const SettingItem &it = SettingsTable[i];
    // Page 0 items belong to no single page, so their visibility is left alone.
    if (it.page == 0 || !hasControl(it.id)) continue;
    HWND control = GetDlgItem(dialog, it.id);
    if (!control) continue;
    ShowWindow(control, it.page == page ? SW_SHOW : SW_HIDE);
    if (it.page == page && (it.flags & SettingFlag::InfoArea)) infoId = it.id;
  }
  if (infoId >= 0) SetDlgItemTextA(dialog, infoId, "");
  // A message from the previous page must not go on blocking hover help on this one.
  statusShown = 0;
  clearTick = 0;
  // The page buttons have ids 101 to 105. Without this the focus could stay on a control that was
  // just hidden.
  if (HWND button = GetDlgItem(dialog, 100 + page)) SetFocus(button);
  setupLastPage = page;
}

// Copies the stored settings into the controls of all pages, hidden ones included, so showPage has
// nothing to load. Information areas are skipped, which lets a status set by onAction survive the
// refill that follows it.
void SetupDialog::fillControls() {
  for (int32_t i = 0; i < kSettingCount; ++i) {
    const SettingItem &it = SettingsTable[i];
    if (!hasControl(it.id) || (it.flags & SettingFlag::InfoArea)) continue;
    switch (it.type) {
      case SettingType::Text: {
        const char *text = "";
        settingsStore.dialogText(dialog, it.id, &text);
        SetDlgItemTextA(dialog, it.id, text);
        break;
      }
      case SettingType::Check:
        CheckDlgButton(dialog, it.id, it.value ? BST_CHECKED : BST_UNCHECKED);
        break;
      case SettingType::Number: {
        char number[24];
        snprintf(number, sizeof number, "%ld", static_cast<long>(it.value));
        SetDlgItemTextA(dialog, it.id, number);
        break;
      }
      default:
        break;
    }
    // The enabled state comes from the item's flag on each refill, so a direct enableDialogItem
    // call for a setting lasts until the next one.
    enableDialogItem(dialog, it.id, !(it.flags & SettingFlag::Disabled));
  }
}

// Does the work that closed the dialog, using pathBuffer where a file is to be created. Actions 0
// and 4 need nothing more: for 4 the configuration was already loaded in onAction.
void SetupDialog::runPendingAction(TextView *owner) {
  if (!owner) return;
  switch (pendingAction) {
    case 1:
      owner->editConfigFile();
      break;
    case 2:
      // A non-zero result means the file was not created, so configPath is emptied rather than
      // left naming the suggestion.
      if (owner->createConfigFile(pathBuffer) != 0) configFile.configPath[0] = '\0';
      break;
    case 3:
      owner->createConfigFile(pathBuffer);
      break;
    default:
      break;
  }
}

// Reached through the count timer, after typing in the mask has paused. A null owner counts as no
// matching files.
void SetupDialog::showAutoReloadCount(TextView *owner) {
  int32_t files = owner ? owner->countFilesMatching(settingsStore.autoReloadMask()) : 0;
  if (files > 0)
    setStatus(10000, "%ld files selected for autoreload checking.", static_cast<long>(files));
  else
    setStatus(10000, "no files selected. type exact beginnings of paths of loaded files.");
}

// Arming a timer again under the same id restarts it, so a run of keystrokes leads to one count
// after the last of them.
void SetupDialog::armCountTimer(int32_t milliseconds) {
  armTimer(dialog, kCountTimer, static_cast<UINT>(milliseconds));
}

// Handles the settings side of each message; setupDialogProc then passes the same message to
// onInfoMessage. Commands go through three stages: store the control's new value, let onAction act
// on it, then close or refill according to its result.
INT_PTR SetupDialog::onMessage(HWND window, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_INITDIALOG:
      // Has to come first, since fillControls and showPage address their controls through this
      // handle.
      dialog = window;
      fillControls();
      showPage(setupLastPage);
      centerDialog(window);
      initialised = 1;
      // FALSE tells Windows not to set the default focus, because showPage has already chosen it.
      return FALSE;
    case WM_SETCURSOR: {
      // A status message has priority over hover help, and without an information area there is
      // nowhere to write.
      if (statusShown || infoId < 0) return FALSE;
      int32_t id = GetDlgCtrlID(reinterpret_cast<HWND>(wp));
      const SettingItem *it = settingsStore.item(id, true);
      if (it && it->helpText && it->helpText[0] && id != infoId) {
        SetDlgItemTextA(window, infoId, it->helpText);
        // Pushed forward while the pointer keeps moving over the control. statusShown stays 0, so
        // help for the next control can replace this text at once.
        clearTick = currentTick() + 2000;
      }
      return FALSE;
    }
    case WM_MOUSEMOVE:
      if (clearTick && currentTick() >= clearTick) {
        if (infoId >= 0) SetDlgItemTextA(window, infoId, "");
        clearTick = 0;
        statusShown = 0;
      }
      return FALSE;
    case WM_TIMER:
      // The tester timer falls through to FALSE here and is handled in onInfoMessage.
      if (wp == kCountTimer) {
        killTimer(window, kCountTimer);
        showAutoReloadCount(view);
        return TRUE;
      }
      return FALSE;
    case WM_CLOSE:
      close();
      return TRUE;
    case WM_COMMAND:
      break;
    default:
      return FALSE;
  }

  int32_t id = LOWORD(wp);
  // Windows sends IDCANCEL for the Escape key as well, so that closes the dialog too.
  if (id == IDCANCEL) {
    close();
    return TRUE;
  }
  if (id >= SET_PAGE_CONFIG && id <= SET_PAGE_GENERAL) {
    showPage(id - 100);
    return TRUE;
  }
  SettingItem *it = settingsStore.item(id);
  if (!it) return TRUE;
  int32_t value = 0;
  if (it->type == SettingType::Text) {
    static char typed[9910];
    GetDlgItemTextA(window, id, typed, sizeof typed);
    // Text equal to the stored value ends the command here. This also stops the change
    // notifications that fillControls causes by writing stored text into the edit controls.
    if (!it->valueText || it->capacity <= 20 || strcmp(typed, it->valueText) == 0) return TRUE;
    // Keeps eleven characters of the capacity free: with a capacity of 100 the text is cut to 89.
    // The test for more than 20 above keeps this index positive.
    typed[it->capacity - 11] = '\0';
    snprintf(it->valueText, static_cast<size_t>(it->capacity) + 1, "%s", typed);
    settingsStore.touch(id);
  } else if (it->type == SettingType::Check) {
    value = IsDlgButtonChecked(window, id) == BST_CHECKED ? 1 : 0;
    settingsStore.setFlag(id, value);
  }
  // With 0 the controls stay untouched. A refill after each keystroke would rewrite the edit
  // control being typed in and move its caret.
  if (onAction(view, window, id, value) == 0) return TRUE;
  if (pendingAction) {
    // The action itself waits until the modal loop is over; openSetup runs it then.
    close();
  } else {
    fillControls();
    SetFocus(window);
  }
  (void)lp;
  return TRUE;
}

// Writes straight to the first page's area, whatever page is shown, and leaves statusShown and
// clearTick alone. Messages without a case produce no text.
void SetupDialog::onInfoMessage(HWND window, UINT msg, WPARAM wp, LPARAM) {
  char text[200];
  const char *shown = nullptr;
  switch (msg) {
    case WM_INITDIALOG: {
      if (configFile.linuxMode) enableDialogItem(window, 132, false);
      const char *path = getenv("PATH");
      if (!path) path = "";
      size_t length = strlen(path);
      // Works on a copy, because the string from getenv belongs to the environment and must not be
      // modified. The extra byte holds the terminator.
      std::unique_ptr<char[]> folders(new char[length + 1]);
      memcpy(folders.get(), path, length + 1);
      for (char *p = folders.get(); *p; ++p)
        if (*p == ';') *p = ' ';
      snprintf(messageText, sizeof messageText, "the %s contains:\n%s",
               configFile.linuxMode ? "WINE PATH (not Linux shell path)" : "PATH", folders.get());
      // Stays visible because this runs after onMessage, whose showPage call has just emptied the
      // area.
      SetDlgItemTextA(window, SET_INFO_PAGE1, messageText);
      armTimer(window, kTesterTimer, 200);
      return;
    }
    case WM_TIMER:
      if (wp == kTesterTimer) {
        int32_t n = heldKeypadNumber();
        if (n >= 0) {
          snprintf(text, sizeof text, "Numeric Keypad %u detected.", static_cast<unsigned>(n));
          shown = text;
        }
      }
      break;
    case WM_LBUTTONDOWN: {
      int32_t n = heldKeypadNumber();
      if (n >= 0) {
        snprintf(text, sizeof text, "Numeric Keypad %u and left mouse button pressed.",
                 static_cast<unsigned>(n));
        shown = text;
      } else {
        shown = "Left mouse button pressed.";
      }
      break;
    }
    case WM_LBUTTONUP: shown = "Left mouse button released."; break;
    case WM_RBUTTONDOWN: shown = "Right mouse button pressed."; break;
    case WM_RBUTTONUP: shown = "Right mouse button released."; break;
    case WM_MBUTTONDOWN: shown = "Middle mouse button pressed."; break;
    case WM_MBUTTONUP: shown = "Middle mouse button released."; break;
    case WM_XBUTTONDOWN:
    case WM_XBUTTONUP:
      snprintf(text, sizeof text, "Extra button no. %lu %s",
               static_cast<unsigned long>(HIWORD(wp)),
               msg == WM_XBUTTONDOWN ? "pressed" : "released");
      shown = text;
      break;
    default:
      break;
  }
  if (shown) SetDlgItemTextA(window, SET_INFO_PAGE1, shown);
}

// Runs after the new value is in the store. An action is carried out at once, or recorded in
// pendingAction when it has to wait for the dialog to close; a cancelled file chooser leaves the
// result at 0, so nothing is refilled.
int SetupDialog::onAction(TextView *owner, HWND window, int32_t id, int32_t value) {
  int result = 0;
  bool changedFonts = false;
  int32_t slot = -1, kind = -1;
  bool fontButton = fontRowButton(id, &slot, &kind);

  switch (id) {
    case 109: {
      bool found = false;
      const char *path = configFile.locate(false, &found);
      if (found) {
        pendingAction = 1;
      } else {
        // The held key is read while the click is handled; locate(true) then replaces the first
        // suggestion.
        if ((keyState(VK_SHIFT) & 0x8000) || (keyState(VK_CONTROL) & 0x8000))
          path = configFile.locate(true, &found);
        // Kept in the object because the path is used after the dialog has ended.
        snprintf(pathBuffer, sizeof pathBuffer, "%s", path ? path : "");
        pendingAction = 2;
      }
      result = 1;
      break;
    }
    case 110: {
      int exists = 0;
      if (reloadConfigIfChanged(owner, &exists, 0) == 0) logMessage("[blue] no changes in config file.");
      result = 1;
      break;
    }
    case 111: {
      char chosen[590] = {};
      if (!chooseFile(window, false, "select a bview-config.txt file", chosen, sizeof chosen))
        break;
      configFile.setPath(chosen);
      int exists = 0;
      reloadConfigIfChanged(owner, &exists, 1);
      // Has no step in runPendingAction; being non-zero, it makes onMessage close the dialog
      // instead of refilling it.
      pendingAction = 4;
      result = 1;
      break;
    }
    case 112: {
      char chosen[590] = "bview-config.txt";
      if (!chooseFile(window, true, "select config target filename", chosen, sizeof chosen))
        break;
      snprintf(pathBuffer, sizeof pathBuffer, "%s", chosen);
      pendingAction = 3;
      result = 1;
      break;
    }
    case 116:
      if (owner && owner->loadBookmarkSet() == 0) result = 1;
      break;
    case 117: {
      char chosen[590] = {};
      if (!owner || !chooseFile(window, true, "save bookmarks to", chosen, sizeof chosen)) break;
      if (settingsStore.setBookmarksPath(chosen) == 0) {
        owner->saveBookmarks();
        result = 1;
      }
      break;
    }
    case 118:
      if (owner && owner->clearBookmarkSet() == 0) result = 1;
      break;
    case 119:
      showLastErrorDetails();
      break;
    case 120:
      if (owner && owner->copyBookmarkList() == 0) result = 1;
      break;
    case 121:
      if (owner && owner->pasteClipboard(1) == 0) result = 1;
      break;
    case SET_REGISTER_EXPLORER: {
      shellInstaller.resetLastError();
      int failed = 0;
      if (value) {
        char exe[600] = {};
        GetModuleFileNameA(nullptr, exe, sizeof exe - 1);
        failed = shellInstaller.registerFolderVerb(exe);
        if (!failed) {
          // Relies on the archive boxes having consecutive ids from SET_REGISTER_ALL to
          // SET_REGISTER_XPI.
          for (int32_t box = SET_REGISTER_ALL; box <= SET_REGISTER_XPI; ++box)
            settingsStore.enableItem(box);
          failed = shellInstaller.registerArchiveVerb();
        }
      } else {
        failed = shellInstaller.unregisterFolderVerb();
        if (!failed) {
          for (int32_t box = SET_REGISTER_ALL; box <= SET_REGISTER_XPI; ++box)
            settingsStore.disableItem(box);
          shellInstaller.unregisterArchiveVerb();
        }
      }
      if (failed)
        setStatus(5000, "ERROR: missing admin rights. Please rerun Brelvin View as Administrator "
                        "to allow such changes.");
      if (const char *message = shellInstaller.takeError()) logError(0, "%s", message);
      result = 1;
      break;
    }
    case SET_REGISTER_ALL:
    case SET_REGISTER_ZIP:
    case SET_REGISTER_JAR:
    case SET_REGISTER_TAR:
    case SET_REGISTER_XPI: {
      shellInstaller.resetLastError();
      int failed = 0;
      if (id == SET_REGISTER_ALL) {
        // Unticking "all" leaves the groups as they are.
        for (int32_t group = 1; value && group <= 4 && !failed; ++group) {
          shellInstaller.associateGroup(group, 0);
          failed = shellInstaller.associateGroup(group, 1);
          if (!failed) settingsStore.setFlag(SET_REGISTER_ALL + group, 1);
        }
      } else {
        // Changing one group by itself ends the "all" state, whether the group was ticked or
        // unticked.
        settingsStore.setFlag(SET_REGISTER_ALL, 0);
        failed = shellInstaller.associateGroup(id - SET_REGISTER_ALL, value);
      }
      if (failed) {
        if (const char *message = shellInstaller.takeError()) logError(0, "%s", message);
        setStatus(5000, "rerun BView as Admin to allow changes.");
      }
      result = 1;
      break;
    }
    case 132:
      createDesktopIcon(owner ? owner->windowHandle() : nullptr);
      result = 1;
      break;
    case SET_LOADSUB: setWithSubdirs(value ? 1 : 0); break;
    case SET_LOADHIDDEN: setWithHidden(value ? 1 : 0); break;
    case SET_LOADZIPS: setLoadZips(value ? 1 : 0); break;
    case SET_LOADBIN: setAllBinaries(value ? 1 : 0); break;
    case SET_LOADUTF: setWideText(value ? 1 : 0); break;
    case 158:
      // Loading again under open views would need every view re-attached to a new text;
      // until that exists, say so rather than add a second copy to the loaded text.
      if (settingsStore.hasWorkspacePath()) {
        logMessage("[note] %s", kWorkspaceReloadNote);
        setStatus(10000, "%s", kWorkspaceReloadNote);
      }
      break;
    case SET_MAINFONT1_ON:
    case SET_USEMAINFONT2:
      // The tick value is ignored: clicking either box selects that box's font, even when the
      // click unticked it.
      useFontSlot(id == SET_USEMAINFONT2 ? 1 : 0);
      changedFonts = true;
      result = 1;
      break;
    case SET_BOOKFONT1_ON:
    case SET_USEBOOKFONT2:
      useFontSlot(id == SET_USEBOOKFONT2 ? 3 : 2);
      changedFonts = true;
      result = 1;
      break;
    case SET_FONTS_RESET:
      settingsStore.setDefaultFonts();
      createFonts();
      changedFonts = true;
      break;
    case 242: {
      char chosen[590] = {};
      if (!chooseFile(window, false, "select an executable", chosen, sizeof chosen)) break;
      settingsStore.setString(SET_RUNEDITOR, chosen);
      result = 1;
      break;
    }
    case SET_HISTORYMAXSTEPS: {
      int32_t steps = settingsStore.getInt(SET_HISTORYMAXSTEPS);
      int32_t clamped = steps < 0 ? 0 : steps > 15 ? 15 : steps;
      // Out-of-range entries are corrected and shown again, 20 as 15 and -3 as 0. A valid number
      // returns 0, so typing is not disturbed.
      if (clamped != steps) {
        setStatus(5000, "up to %d history steps are supported.", 15);
        settingsStore.setNumberText(SET_HISTORYMAXSTEPS, clamped);
        result = 1;
      }
      break;
    }
    case 281:
      if (owner) owner->onCommand(2252, 0, 0);
      break;
    default:
      break;
  }

  if (fontButton) {
    if (kind == 0) {
      if (owner) owner->chooseFont(slot);
      result = 1;
    } else {
      // Reads field 3 of the font's list, steps it by one and limits it to -30 to 100; a minus
      // click at -30 gives -31, which is set back to -30.
      int32_t spacing = settingsStore.getListItem(kFontListItems[slot], 3) + (kind == 1 ? -1 : 1);
      if (spacing < -30) spacing = -30;
      if (spacing > 100) spacing = 100;
      settingsStore.setListItem(kFontListItems[slot], 3, spacing);
      // The spacing is held twice, in the font list and in its own item, and both must be written
      // to stay equal.
      settingsStore.setFlag(kFontSpacingItems[slot], spacing);
      settingsStore.touch(kFontNameItems[slot]);
      TextView::commandAllViews(2350, 0, 0);
      TextView::commandAllViews(2351, 0, 0);
      result = 1;
    }
    // Working in a font's row also selects that font, so the user sees the effect of the change.
    if (useFontSlot(slot)) changedFonts = true;
  }

  // Depends on the filter settings having adjacent ids; each one is passed to the views under its
  // own id.
  if (id >= SET_AUTOFILTER && id <= SET_MARKEXCLUDED) {
    TextView::suspendFilters(0);
    TextView::commandAllViews(2355, id, value);
    refreshAllViews();
  }
  if (id == SET_ONECLICKSEARCH) {
    // The two one-click settings exclude each other: ticking one clears the other, and unticking
    // it sets the other, so exactly one is on after either click.
    settingsStore.setFlag(SET_ONECLICKEDIT, value ? 0 : 1);
    result = 1;
  } else if (id == SET_ONECLICKEDIT) {
    settingsStore.setFlag(SET_ONECLICKSEARCH, value ? 0 : 1);
    // The views are told the search value for this box too: ticking edit sends SET_ONECLICKSEARCH
    // with 0.
    TextView::commandAllViews(2355, SET_ONECLICKSEARCH, value ? 0 : 1);
    result = 1;
  } else if (id == SET_AUTORELOAD) {
    if (owner) owner->redraw();
  } else if (id == SET_AUTORELOADMASK) {
    // The count follows the last keystroke.
    armCountTimer(700);
  } else if (id == SET_HIEDITRES) {
    if (owner) owner->refresh();
  }
  // Left to the end, so that a font switch from the switch statement or from a row button reaches
  // the views once, after all settings are stored.
  if (changedFonts) fontsChanged();
  return result;
}

// Gives each message to onMessage first and keeps its result; onInfoMessage merely adds the
// tester's text.
INT_PTR CALLBACK setupDialogProc(HWND window, UINT msg, WPARAM wp, LPARAM lp) {
  SetupDialog *open = setupDialog;
  if (!open) return TRUE;
  INT_PTR result = open->onMessage(window, msg, wp, lp);
  // The handler may have closed and forgotten the dialog.
  if (setupDialog == open) open->onInfoMessage(window, msg, wp, lp);
  return result;
}

int TextView::openSetup() {
  if (isSetupOpen()) {
    showStatusf("Setup dialog is already open.");
    return 9;
  }
  std::unique_ptr<SetupDialog> setup(new SetupDialog(this));
  // Returns when the dialog has ended. The object lives on until this function returns, so its
  // pendingAction and pathBuffer can still be read on the next line.
  setup->show(this);
  setup->runPendingAction(this);
  return 0;
}

int TextView::openSetupWorkspace() {
  if (isSetupOpen()) {
    showStatusf("Setup dialog is already open.");
    return 9;
  }
  // Set after the check, so a refused call does not change the remembered page; WM_INITDIALOG then
  // opens page 2.
  setupLastPage = 2;
  return openSetup();
}
