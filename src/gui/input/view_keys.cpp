// What every key does in a view: key down and up, characters, and the keys with ALT.
#include <cstdio>
#include <cstring>

#include "base/clock.h"
#include "config/command_line.h"
#include "config/config_file.h"
#include "config/program_switches.h"
#include "config/settings_store.h"
#include "gui/marks/bookmarks.h"
#include "render/background.h"
#include "search/word_dictionary.h"
#include "base/app_log.h"
#include "text/neighbours.h"
#include "gui/frame/master_frame.h"
#include "gui/frame/text_view.h"
#include "gui/frame/view_messages.h"

namespace {

// The held-key bits of the cursor keys.
enum : int { kHeldLeft = 1, kHeldRight = 2, kHeldUp = 3, kHeldDown = 4, kHeldHome = 5, kHeldEnd = 6 };
// Bits 1 to 6 are set here (2+4+8+16+32+64 = 126), one for each value of the enum above, which
// holds bit numbers and not masks. A further held key needs its bit added here too, or onCharacter
// will not take it into account.
constexpr uint32_t kCursorKeyBits = 0x7e;

void trace(const char *text) {
  if (traceMode) logMessage("[blue] %s", text);
}

}  // namespace

// The text rows on screen less one: a page step keeps one line of the page before in sight and
// never passes a line that was not shown.
int32_t TextView::pageSize() {
  // Without a line height no rows can be counted, so a fixed step is given.
  if (lineHeight <= 0) return 600;
  int32_t n = textRowCount() - 1;
  // At least one line, so that a page key still moves in a very low window: 40 text rows give 39,
  // while 2 rows and 1 row both give 1.
  return n > 1 ? n : 1;
}

bool TextView::hasSelection() const { return selectionAnchor >= 0; }

// The text is split into loaded files, so the file keys step from file to file. The rows of a
// filtered view or a list of files are no lines of the files.
bool TextView::dividedIntoFiles() { return viewMode(0) == 0 && hasNamedFileHeaders(); }

// Moves the cursor of the mask that has the focus, which TAB switches through pos.pathFocus. The
// cursor stays between 0 and the length of the text, where the length itself is the place after
// the last character.
void TextView::moveMaskCursor(int how) {
  bool path = pos.pathFocus != 0;
  if (!path) cancelFindMaskReset(0);
  int32_t length = static_cast<int32_t>(strlen(path ? pos.pathMask : pos.findMask));
  // A reference, so that the switch below writes straight into the position of the view.
  int32_t &cursor = path ? pos.pathCursor : pos.findCursor;
  int32_t before = cursor;
  switch (how) {
    case kMaskHome: cursor = 0; break;
    case kMaskEnd: cursor = length; break;
    case kMaskLeft: if (cursor > 0) --cursor; break;
    case kMaskRight: if (cursor < length) ++cursor; break;
  }
  // At either end the key changes nothing, and the screen is not built again for it.
  if (cursor == before) return;
  scrollMaskTexts();
  fillScreen();
  redraw();
}

// Closes everything that is open in one go, not just the topmost thing. The result tells onKeyDown
// whether ESCAPE has been used up by this or may go on to close the view or the program.
bool TextView::closeWhatIsOpen() {
  bool closed = false;
  if (openMenu.open || clipUrlMenu.open) {
    openMenu.open = 0;
    clipUrlMenu.open = 0;
    closed = true;
  }
  // toggle() also opens the panel, so it may be called only while the panel is shown.
  if (togglePanel.shown) {
    togglePanel.toggle();
    closed = true;
  }
  // A press on a word starts a selection together with the popup, so the two are dropped together.
  if (assistPopup.isOpen()) {
    assistPopup.close();
    clearSelection(30);
    closed = true;
  }
  if (infoBoxText[0]) {
    showInfoBox(nullptr, 0);
    closed = true;
  }
  // A tooltip that stays while the mouse moves on; the others go with the next move anyway.
  if (tooltipText[0] == '!' && tooltipExpiry > currentTick()) {
    setTooltip(nullptr, 0, 0, 0);
    closed = true;
  }
  if (closed) redraw();
  return closed;
}

// Handles a key pressed without ALT. The result is 1 only when a user key on the number pad or a
// CONTROL digit ran; otherwise it is 0.
LRESULT TextView::onKeyDown(WPARAM key, LPARAM lp) {
  // Before the tooltip goes: a sticky one is among what ESCAPE closes first. SHIFT+ESCAPE ends
  // the program whatever is open.
  const bool escapeRepeat = key == VK_ESCAPE && (lp & (1 << 30)) != 0;
  // Bit 30 of lp is set while the key repeats. Only the first press decides: a repeat would find
  // nothing open any more, set escapePressed, and the release would then close the view although
  // the press was meant for a popup.
  if (key == VK_ESCAPE && !escapeRepeat)
    escapeClosedOverlay = !shiftDown && closeWhatIsOpen() ? 1 : 0;
  setTooltip(nullptr, 0, 0, 0);
  // Kept for onControlLetter, which can't tell CONTROL+ENTER from CONTROL+J by the character
  // alone.
  lastKeyDown = static_cast<int32_t>(key);
  uint32_t topBefore = pos.topLine;
  LRESULT result = 0;
  char name[20];
  switch (key) {
    case VK_TAB:
      if (ctrlDown) {
        onCommand(shiftDown ? 2168 : 2167, 0, 0);
      } else {
        pos.pathFocus = pos.pathFocus ? 0 : 1;
        refresh();
      }
      break;
    case VK_CONTROL:
      stampControlDown();
      break;
    case VK_PAUSE:
      cycleFindMaskReset(0);
      break;
    // The press only arms the closing; onKeyUp carries it out on the release.
    case VK_ESCAPE:
      // With something open over the text this ESCAPE only closed it.
      escapePressed = escapeClosedOverlay ? 0 : 1;
      break;
    case VK_PRIOR:
      setHeldKey(kHeldUp);
      // A selection can be drawn with CONTROL held, so while one is active the key pages as usual
      // and does not jump away to the start of a file or of the text.
      if (ctrlDown && !hasSelection()) {
        if (dividedIntoFiles()) {
          trace("to file start");
          prevFile();
        } else {
          pos.topLine = 0;
        }
        fillScreen();
        redraw();
      } else {
        scrollUpLines(pageSize());
      }
      break;
    case VK_NEXT:
      setHeldKey(kHeldDown);
      if (ctrlDown && !hasSelection()) {
        if (dividedIntoFiles()) {
          trace("to next file");
          gln(this);
        } else {
          int64_t sum = static_cast<int64_t>(lineCount()) + nonTextRows;
          if (sum > rows) pos.topLine = static_cast<uint32_t>(sum - rows);
        }
        fillScreen();
        redraw();
      } else {
        scrollDownLines(pageSize());
      }
      break;
    case VK_END:
      setHeldKey(kHeldEnd);
      if (ctrlDown) {
        // SHIFT widens the jump from the file to the whole text; a text not divided into files
        // gets the whole jump anyway.
        if (shiftDown || !dividedIntoFiles()) {
          keepEndVisible(0);
        } else {
          trace("to next file end");
          nextFileEnd();
        }
        fillScreen();
        redraw();
      } else {
        moveMaskCursor(kMaskEnd);
      }
      break;
    case VK_HOME:
      setHeldKey(kHeldHome);
      if (ctrlDown) {
        if (shiftDown || !dividedIntoFiles()) {
          pos.topLine = 0;
        } else {
          trace("to local file start");
          prevFile();
        }
        fillScreen();
        redraw();
      } else {
        moveMaskCursor(kMaskHome);
      }
      break;
    case VK_LEFT:
      setHeldKey(kHeldLeft);
      if (shiftDown) {
        // Compared before subtracting, so the offset stops at the left edge: 25 goes to 15, 5 and
        // then 0.
        pos.hOffset = pos.hOffset > 10 ? pos.hOffset - 10 : 0;
        fillScreen();
        redraw();
      } else if (ctrlDown) {
        cycleViews(-1);
      } else {
        moveMaskCursor(kMaskLeft);
      }
      break;
    case VK_RIGHT:
      setHeldKey(kHeldRight);
      if (shiftDown) {
        pos.hOffset += 10;
        fillScreen();
        redraw();
      } else if (ctrlDown) {
        cycleViews(1);
      } else {
        moveMaskCursor(kMaskRight);
      }
      break;
    case VK_UP:
      setHeldKey(kHeldUp);
      // CONTROL steps through the hits only if the configuration asks for it; otherwise the key
      // scrolls one line with or without CONTROL.
      if (ctrlDown && configFile.jumpResultsByCtrlCursor)
        prevHit();
      else
        scrollUpLine();
      break;
    case VK_DOWN:
      setHeldKey(kHeldDown);
      if (ctrlDown && configFile.jumpResultsByCtrlCursor)
        nextHit();
      else
        scrollDownLine();
      break;
    case VK_INSERT:
      if (ctrlDown) {
        copyViewText(shiftDown);
      } else if (shiftDown) {
        pasteClipboard(0);
      } else {
        noteKeystroke(VK_INSERT);
        // Plain INSERT empties the mask that has the focus and leaves the other one as it is.
        if (pos.pathFocus)
          setPathMask("", 0);
        else
          setFindMask("", 0);
      }
      break;
    case VK_DELETE:
      noteKeystroke(VK_DELETE);
      // VK_DELETE is 46, the same number as the character '.'. Adding 1000 gives 1046, which no
      // character from onCharacter can reach, so typeSearchKey can tell the two apart.
      typeSearchKey(VK_DELETE + 1000);
      break;
    case VK_F1:
      if (shiftDown) {
        if (masterMode) masterFrame.toggleMaximize();
      } else {
        toggleMaximize(0);
      }
      break;
    case VK_F2:
      if (shiftDown || ctrlDown)
        cycleResultFocus();
      else
        masterFrame.toggleTiling();
      break;
    case VK_F3:
      if (shiftDown || ctrlDown)
        prevHit();
      else
        nextHit();
      break;
    case VK_F4:
      if (shiftDown)
        toggleSearchSequence();
      else if (ctrlDown)
        toggleSearchOperators();
      else
        toggleFilterView();
      break;
    case VK_F5:
      // A key the user has defined replaces the built-in action. The same holds for F6 to F8 and
      // F12 below.
      if (runUserKey("f5", 0)) break;
      if (shiftDown || ctrlDown)
        runUserCommand("$curfile", 7);
      else
        reloadChanged(1, nullptr, nullptr, 0, 0);
      break;
    case VK_F6:
      if (!runUserKey("f6", 0)) toggleFileList();
      break;
    case VK_F7:
      if (runUserKey("f7", 0)) break;
      if (ctrlDown) {
        syntaxHighlighting = syntaxHighlighting ? 0 : 1;
        showStatusf("syntax highlighting %s", syntaxHighlighting ? "on" : "off");
        refresh();
      } else {
        pos.caseSensitive = pos.caseSensitive ? 0 : 1;
        armSearchTimer(0);
      }
      break;
    case VK_F8:
      if (runUserKey("f8", 0)) break;
      runUserCommand("", 1);
      runUserCommand("class* $findmask NOT public $findmask NOT ; NOT extends $findmask", 0);
      break;
    case VK_F9:
      onCommand(2253, 0, 0);
      break;
    case VK_F10:
      if (runUserKey("f10", 0)) {
        fillScreen();
        redraw();
      }
      break;
    case VK_F11:
      runUserKey("f11", 0);
      break;
    case VK_F12:
      if (!runUserKey("f12", 0)) onF12();
      break;
    default:
      if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9) {
        // Press and release have names of their own, such as "num5down" here and "num5up" in
        // onKeyUp, so a user can bind either one.
        snprintf(name, sizeof name, "num%ludown", static_cast<unsigned long>(key - VK_NUMPAD0));
        if (runUserKey(name, 0)) result = 1;
      } else if (key == 'Q' && ctrlDown && !altDown) {
        // The character message that follows offers Q to the user's command, and onControlLetter
        // does nothing with it. The built-in action therefore has to happen here, and only if no
        // such command is configured.
        if (!configFile.hasUserCommand("key ctrl+q")) toggleBookmarkDisplay(0);
      } else if (key >= '0' && key <= '9' && ctrlDown && !altDown) {
        // A user key goes first. Otherwise digits 1 to 9 select the bookmark set of that number; 0
        // has no action of its own.
        name[0] = static_cast<char>(key);
        name[1] = 0;
        if (runUserKey(name, 0)) {
          result = 1;
        } else if (key != '0') {
          bookmarksHidden = 0;
          bookmarkOverlay = 2;
          selectBookmarkSet(static_cast<int32_t>(key - '0'));
        }
      }
      break;
  }
  // Catches each case above that moved the top line, whichever way it did so.
  if (pos.topLine != topBefore) {
    fillScreen();
    redraw();
  }
  return result;
}

// Ends what onKeyDown began: held keys are cleared, an armed ESCAPE is carried out, and the
// releases of the modifier keys go to their handlers.
LRESULT TextView::onKeyUp(WPARAM key) {
  // 303 is mode 3 with variant 3, as kindCode computes mode * 100 + variant. With that popup the
  // tooltip outlasts the release of a key.
  if (assistPopup.kindCode() != 303) setTooltip(nullptr, 0, 0, 0);
  char name[20];
  switch (key) {
    case VK_SHIFT: onShiftReleased(); break;
    case VK_CONTROL: onControlReleased(); break;
    case VK_MENU: onAltReleased(); break;
    case VK_ESCAPE:
      escapeClosedOverlay = 0;
      // Set only by a press this view has handled, so the release of an ESCAPE that was pressed
      // elsewhere closes nothing.
      if (escapePressed) {
        escapePressed = 0;
        closeOrExit(0);
      }
      break;
    // PAGE UP shares its held bit with UP, and PAGE DOWN with DOWN, just as they are set in
    // onKeyDown.
    case VK_PRIOR:
    case VK_UP: clearHeldKey(kHeldUp); break;
    case VK_NEXT:
    case VK_DOWN: clearHeldKey(kHeldDown); break;
    case VK_HOME: clearHeldKey(kHeldHome); break;
    case VK_END: clearHeldKey(kHeldEnd); break;
    case VK_LEFT: clearHeldKey(kHeldLeft); break;
    case VK_RIGHT: clearHeldKey(kHeldRight); break;
    default:
      if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9) {
        snprintf(name, sizeof name, "num%luup", static_cast<unsigned long>(key - VK_NUMPAD0));
        if (runUserKey(name, 0)) return 1;
      }
      break;
  }
  return 0;
}

// Steps the maximum down through 800, 400 and 200 and then back to the configured top. With a top
// of 1000 the order is 1000, 800, 400, 200, 1000. A current value outside these steps goes to the
// top first.
void TextView::cycleMaxSearchDelay() {
  int32_t top = configFile.searchDelayExtended;
  // The top must differ from the fixed steps. With a top of 400 the cycle would go from 400 to 800
  // and back, and never reach 200.
  if (top == 200 || top == 400 || top == 800) top = 1200;
  // Until a key steps it, the maximum is the configured search delay.
  int32_t current = searchDelayMax > 0 ? searchDelayMax : configFile.searchDelay;
  if (current == top)
    searchDelayMax = 800;
  else if (current == 800)
    searchDelayMax = 400;
  else if (current == 400)
    searchDelayMax = 200;
  else
    searchDelayMax = top;
  showStatusf(" %ld msec max delay after typing", static_cast<long>(searchDelayMax));
}

void TextView::applyPowerSettings() {
  settingsStore.setFlag(SET_ASSIST, 0);
  settingsStore.setFlag(SET_SCROLLALL, 0);
  settingsStore.setAutoReload(true);
  // One of the steps of cycleMaxSearchDelay, so the next CONTROL+P goes on from here to 200.
  searchDelayMax = 400;
  for (int32_t i = 0; i < viewCount; ++i) {
    TextView *v = viewTable[i];
    // Entries of the view table can be empty.
    if (!v) continue;
    v->autoFilter = 1;
    v->pos.caseSensitive = 0;
    v->search.searchseq = 0;
    v->search.accentSensitive = 0;
    v->search.punctSensitive = 0;
    v->redraw();
  }
  logMessage("[blue] power settings.");
  logMessage("autoreload, autofilter, noassist.");
  logMessage("nocase, noseq, noaccent, nopunct.");
  logMessage("no scrollbar with vertical tiling.");
  logMessage("reduced delay after typing.");
}

// Moves to the next paleness in the table, and from 20 back to 1. A value between the steps, such
// as 7 after an ALT drag in onMouseMove, goes to 10.
void TextView::stepBackpale() {
  static const int32_t steps[][2] = {{1, 2}, {2, 4}, {4, 6}, {6, 8}, {8, 10}, {10, 15}, {15, 20},
                                     {20, 1}};
  int32_t next = 10;
  for (const auto &s : steps)
    if (s[0] == configFile.backPale) next = s[1];
  // Stored before the background is made pale again below, and only after the loop, which compares
  // with the old value.
  configFile.backPale = next;
  logMessage("backpale = %ld", static_cast<long>(next));
  paleDesktopBackground();
  redraw();
}

// The built-in meaning of CONTROL with a letter. onCharacter calls it only after the user's own
// key for that letter has declined.
void TextView::onControlLetter(char letter) {
  switch (letter) {
    case 'A':
      if (shiftDown) toggleAutoFilter(); else toggleFilterView();
      break;
    case 'B':
      if (shiftDown) {
        if (desktopBackground.ready) stepBackpale();
      } else {
        onCtrlB();
      }
      break;
    case 'C': copyViewText(shiftDown); break;
    case 'D':
      if (ctrlDOverride()) onCommand(2023, 0, 0); else toggleFilterFileNames();
      break;
    case 'E': openInEditor(); break;
    case 'F':
      if (shiftDown || !configFile.filterOnCtrlF) openFindDialog(0); else toggleFilterView();
      break;
    case 'G':
      // The line dialog opens only if there was no reference to jump to, which jumpToReference
      // reports with 1.
      if (shiftDown)
        toggleClipWordGroup();
      else if (jumpToReference(0) == 1)
        gotoLineDialog();
      break;
    case 'H':
      if (shiftDown) toggleFilterHighlights(); else showHighlightDialog();
      break;
    case 'I':
      togglePositionHighlight();
      redraw();
      break;
    case 'J':
      // CONTROL+ENTER arrives as character 10, the same as CONTROL+J, and must not switch the
      // font. The key pressed last tells them apart.
      if (lastKeyDown == VK_RETURN)
        trace("skip ctrl+enter");
      else if (shiftDown)
        toggleBookFont();
      else
        toggleMainFont();
      break;
    case 'L':
      if (shiftDown) onCtrlShiftL(); else runUserCommand("$curfile", 7);
      break;
    case 'M': setPathMask("", 0); break;
    case 'N': narrowToCurrentFile(shiftDown); break;
    case 'O': openMenuByKey(); break;
    case 'P':
      if (shiftDown) applyPowerSettings(); else cycleMaxSearchDelay();
      break;
    case 'R': onCommand(shiftDown ? 2061 : 2060, 0, 0); break;
    case 'T': toggleTabDisplay(); break;
    case 'U': cutPathMask(); break;
    case 'V': pasteClipboard(0); break;
    case 'W': reloadNamed(shiftDown); break;
    case 'X':
      if (jumpToReference(shiftDown) == 1) jumpToSameFile();
      break;
    case 'Y': stepForward(0); break;
    case 'Z':
      if (shiftDown) stepForward(0); else stepBack(0);
      break;
    default:  // K, Q and S only offer their user key.
      break;
  }
}

LRESULT TextView::onCharacter(WPARAM wp) {
  if (configFile.linuxMode && (heldKeys & kCursorKeyBits)) {
    int64_t elapsed = currentTick() - heldKeysTick;
    // Under Wine a cursor key can leave a stray character behind; a clock that went back
    // counts as too soon.
    if (elapsed < 1000) return 1;
    // After a full second the held bits count as left over. Clearing them keeps a missed release
    // from blocking all typing.
    heldKeys = 0;
    logMessage("cursor key state reset.1 (%ld)", static_cast<long>(elapsed));
  }
  // The sign is kept, so characters from 0x80 up become negative (0xE4 gives -28) and can't fall
  // into the control range tested below.
  int ch = static_cast<int8_t>(wp & 0xff);
  noteKeystroke(ch);
  if (ctrlDown && ch == ' ') {
    toggleEasySettings();
    return 1;
  }
  if (ctrlDown && ch >= 1 && ch <= 26) {
    char name[2] = {static_cast<char>('a' + ch - 1), 0};
    if (!runUserKey(name, 0)) onControlLetter(static_cast<char>('A' + ch - 1));
    return 0;
  }
  if (ch == '\r') {
    // Each ENTER does only the first thing that applies: undo the sideways shift, drop the pending
    // reset of the mask, or take the completion. A second press can then do the next one.
    bool applied = true;
    if (pos.hOffset != 0) {
      pos.hOffset = 0;
    } else if (findMaskResetPending) {
      findMaskResetPending = 0;
    } else if (completion[0]) {
      // The completion is counted and copied into the mask before it is emptied, since both calls
      // read it.
      wordDictionary.countSuggestion(completion);
      setFindMask(completion, 0);
      completion[0] = 0;
    } else {
      applied = false;
    }
    if (applied) {
      fillScreen();
      redraw();
    }
    return 0;
  }
  // TAB has already switched the mask in onKeyDown and must not be typed into it.
  if (ch == '\t') return 0;
  typeSearchKey(ch);
  return 0;
}

// Keys pressed with ALT held. What is not returned early goes on to the default procedure, which
// system keys such as ALT+F4 depend on.
LRESULT TextView::onSysKeyDown(HWND hwnd, WPARAM key, LPARAM lp) {
  uint32_t topBefore = pos.topLine;
  char name[2] = {0, 0};
  switch (key) {
    case VK_MENU:
      altDown = 1;
      // A fresh ALT (not its repeats) has served no gesture yet.
      if (!(lp & (1 << 30))) altGestureMade = 0;
      break;
    case VK_PRIOR:
      scrollUpLines(pageSize());
      break;
    case VK_NEXT:
      scrollDownLines(pageSize());
      break;
    case VK_LEFT:
      shiftBookmark('l', 0);
      return 0;
    case VK_RIGHT:
      shiftBookmark('r', 0);
      return 0;
    case VK_UP:
      // A selection can be drawn with ALT held, so during one the arrow scrolls the text under it
      // and moves no bookmark.
      if (hasSelection()) {
        scrollUpLine();
        break;
      }
      shiftBookmark('u', shiftDown ? 0 : 1);
      return 0;
    case VK_DOWN:
      if (hasSelection()) {
        scrollDownLine();
        break;
      }
      shiftBookmark('d', shiftDown ? 0 : 1);
      return 0;
    case VK_F10:
      runUserKey("f10", 0);
      // The menu is not entered.
      return 0;
    default:
      if (key >= '1' && key <= '6') {
        name[0] = static_cast<char>(key);
        if (runUserKey(name, 0)) return 1;
      }
      break;
  }
  if (pos.topLine != topBefore) {
    fillScreen();
    redraw();
  }
  return DefWindowProcA(hwnd, WM_SYSKEYDOWN, key, lp);
}

// While ALT is down, the releases of SHIFT and CONTROL arrive as system keys, so they need the
// same handlers here as in onKeyUp.
LRESULT TextView::onSysKeyUp(HWND hwnd, WPARAM key, LPARAM lp) {
  if (key == VK_SHIFT)
    onShiftReleased();
  else if (key == VK_CONTROL)
    onControlReleased();
  else if (key == VK_MENU) {
    // Read and cleared first, so that the next ALT starts without a gesture whichever way this one
    // ends.
    const bool gesture = altGestureMade != 0;
    altGestureMade = 0;
    onAltReleased();
    // The default procedure would put the keyboard into the menu bar: after a click or a drag
    // with ALT the next keys would go there instead of to the view.
    if (gesture) return 0;
  }
  return DefWindowProcA(hwnd, WM_SYSKEYUP, key, lp);
}

LRESULT TextView::onKeyMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_KEYDOWN: return onKeyDown(wp, lp);
    case WM_KEYUP: return onKeyUp(wp);
    case WM_CHAR: return onCharacter(wp);
    case WM_SYSKEYDOWN: return onSysKeyDown(hwnd, wp, lp);
    case WM_SYSKEYUP: return onSysKeyUp(hwnd, wp, lp);
    default: return 0;  // WM_SYSCHAR is swallowed
  }
}
