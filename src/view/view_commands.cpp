// The numbered commands of a view: menu items, buttons, keys and other operations all end here.
#include <cstdio>
#include <cstring>

#include "base/clock.h"
#include "config/config_file.h"
#include "config/config_write.h"
#include "config/settings_store.h"
#include "marks/bookmarks.h"
#include "marks/user_commands.h"
#include "render/draw_cache.h"
#include "search/word_dictionary.h"
#include "text/app_log.h"
#include "view/app_startup.h"
#include "view/gui_seams.h"
#include "view/master_frame.h"
#include "view/program_start.h"
#include "view/text_view.h"
#include "view/view_messages.h"

// Turns numeric command ids into actions on one view through the switch in onCommand. Most cases
// hand over to a method of the view, the master frame or the configuration, while short toggles
// are done in place. Longer actions, such as bookmarking, editing the config or opening the update
// page, have their own methods here. Ids without a case fall through to showHowTo. The cases work
// on the view's own position in pos and on state shared with other code, such as settingsStore and
// configFile.
char updateHost[200] = {};

namespace {

const char *const kClipGroupInfo =
    "To match the current text against\nall words in the clipboard:\n\n1. copy some text to the "
    "clipboard.\n   (up to 1 MB)\n2. optionally, select case sensitive\n   search mode.\n3. "
    "toggle Clip Group Match.\n\nAll words found in the clipboard will\nbe shown in pale green. "
    "All words not\nfound will be shown in pale red.\n";

const char *const kLineMatchInfo =
    "This function matches unique lines in\nthe current view against lines in the\nnearby view. "
    "All lines not found in\nthe nearby view are shown in pale red.\n\nIt a primitive and "
    "incomplete text\ncomparison that does NOT highlight\nmoved lines, or differing lines "
    "which\nappear more than once. But it can\nstill be useful to compare different\nversions "
    "of the same text.\n\nSearch the help text for \"line match\"\nfor further details.\n";

// Steps through 2, 3, 4, 8 and back to 2. Size 2 has no case of its own: like every size outside
// the cycle it takes the default, so both 2 and a wide 20 lead to 3.
int32_t nextTabSize(int32_t size) {
  switch (size) {
    case 3: return 4;
    case 4: return 8;
    case 8: return 2;
    default: return 3;
  }
}

// Steps through 20, 30, 40, 50, 60 and back to 20. 60 fails the upper bound and 25 fails the
// remainder test, so both give 20, as does every narrow size.
int32_t nextWideTabSize(int32_t size) {
  return size >= 20 && size < 60 && size % 10 == 0 ? size + 10 : 20;
}

}  // namespace

// The status of the TAB size commands stays only briefly.
void TextView::showTabSize() {
  // Reads the size from pos, so callers must store the new one before calling.
  showStatusf("TAB size %ld", static_cast<long>(pos.tabSize));
  holdStatus(500);
  refresh();
}

// Whether the first hit is a line of its own worth highlighting: inside the text and not the
// position's bookmark line.
bool TextView::firstHitIsHighlightable() {
  return pos.resultLine > 0 && pos.resultLine < lineCount() && pos.resultLine != pos.spotLine;
}

// Without a remark the dialog is never opened, because the condition short-circuits. With one, a
// nonzero result from showRemarkDialog means no bookmark is added here; the position is restored
// and the views are redrawn either way.
int TextView::bookmarkCurrentPosition(int withRemark) {
  // Pending search timing is cancelled first, so that a delayed search cannot start while the mask
  // is empty, which may last as long as the remark dialog is open.
  killTimer(window, 1);
  searchTimerArmed = 0;
  searchDelayOverride = 0;
  // The bookmark is made without search text. The whole position is kept: redrawing with the
  // emptied mask moves its cursor and compiles the empty mask.
  dialogPosition = pos;
  // Must follow the copy into dialogPosition, which is then the sole place this method can get the
  // search text back from.
  memset(pos.findMask, 0, sizeof pos.findMask);
  if (!withRemark || !showRemarkDialog(0)) {
    // The selected line, else the line at the result focus row.
    const int64_t line = selectedLine >= 0 ? selectedLine
                                           : lineAtFocusRow();
    // The line is held in 64 bits and goes through clampLine before it is narrowed, so the cast
    // works on the clamped value.
    addBookmark(this, static_cast<int32_t>(clampLine(line)),
                withRemark ? BOOKMARK_REMARK : BOOKMARK_PLAIN);
  }
  // Everything written to pos since the copy is dropped here, so code added in between must not
  // leave lasting values in it.
  pos = dialogPosition;
  // The rows were filled while the mask was empty.
  composeBottomLines();
  fillScreen();
  redraw();
  redrawOthers();
  return 0;
}

// Returns 1 on every path, so the result does not tell whether the editor was started; failures
// show up in the log.
int TextView::editConfigInNotepad() {
  int exists = 1;
  // Changes already on disk are taken in before the file is opened for editing. A result of 9 or
  // more ends the command without a log entry from here.
  if (reloadConfigIfChanged(this, &exists, 0) >= 9) return 1;
  bool found = false;
  const char *path = configFile.locate(false, &found);
  if (!path || !path[0]) {
    logError(2, "unable to find location for config file");
    return 1;
  }
  // Both answers must agree: locate has to find the file, and the reload check must not have
  // cleared exists.
  if (!found || !exists) {
    logMessage("[error] no config file exists for editing.");
    return 1;
  }
  // Quoted: a path with blanks is one argument.
  char line[600];
  snprintf(line, sizeof line, "notepad \"%s\"", path);
  runCommand(this, line, nullptr, 0, 0);
  // Command 2017 clears the active flag once the config file is missing. This puts it back to the
  // configured choice, so that edits are picked up again.
  configFile.autoLoadConfigActive = configFile.autoLoadConfig;
  return 1;
}

// updateHost starts out empty, and until it is filled the command merely shows a status.
void TextView::openUpdatePage() {
  if (!updateHost[0]) {
    showStatus("no update page configured.", 1, 0);
    return;
  }
  char url[400];
  snprintf(url, sizeof url, "http://%s/dev/feed.php?bvver=%s", updateHost, BVIEW_VERSION);
  shellOpen(url);
}

// The arguments a and b matter just to 2355, which takes both, and 2356, which passes on a. Cases
// differ in whether they return 1 or 0, so keep a case's result when changing its action.
int TextView::onCommand(int32_t id, int32_t a, int32_t b) {
  bool oneView = viewCount < 2;
  switch (id) {
    // The program and its views.
    case 2005: saveBookmarks(); return 1;
    // Differs from 2007 in setting the shared shiftDown flag first, so whatever reads it sees
    // Shift as held.
    case 2008:
      shiftDown = 1;
      closeOrExit(1);
      return 1;
    case 2007: closeOrExit(1); return 1;
    case 2011: onCtrlShiftL(); return 1;
    case 2017: {
      reloadChanged(2, nullptr, nullptr, 0, 0);
      if (configFile.autoLoadConfigActive) {
        int exists = 1;
        reloadConfigIfChanged(this, &exists, 0);
        // Once the config file is gone, later runs of this command skip the config check until the
        // flag is set again.
        if (!exists) configFile.autoLoadConfigActive = 0;
      }
      return 0;
    }
    case 2087: onF12(); return 1;
    // With a single view, this command and the next two show the hint and still carry out their
    // action. In 2111 and 2112 the hint replaces the action.
    case 2100:
      if (oneView) showStatus("please create another view first.", 1, 0);
      toggleMaximize(0);
      return 1;
    case 2101:
      if (oneView) showStatus("please create another view first.", 1, 0);
      masterFrame.toggleTiling();
      return 1;
    case 2102:
      if (oneView) showStatus("please create another view first.", 1, 0);
      raiseViews(0);
      return 1;
    case 2103: masterFrame.setFrameMode(0); return 1;
    case 2104: masterFrame.setFrameMode(1); return 1;
    case 2111:
      if (oneView)
        showStatus("create another view first, then use this in second view.", 1, 0);
      else
        changeWeight(-1);
      return 1;
    case 2112:
      if (oneView)
        showStatus("create another view first, then use this in first view.", 1, 0);
      else
        changeWeight(1);
      return 1;
    case 2250: openHelp(nullptr); return 1;
    case 2251: showAbout(); return 1;
    case 2252: openUpdatePage(); return 0;
    case 2253: {
      bool on = !settingsStore.getFlag(SET_SHOWMILES);
      settingsStore.setFlag(SET_SHOWMILES, on ? 1 : 0);
      showStatus(on ? "showing mile speeds" : "showing kilometer speeds", 1, 0);
      return 0;
    }

    // Search, filter and masks.
    case 2050: openFindDialog(0); return 1;
    case 2051: nextHit(); return 1;
    case 2052: prevHit(); return 1;
    case 2057: toggleFilterView(); return 1;
    case 2058: toggleAutoFilter(); return 1;
    case 2074:
      noteKeystroke(VK_INSERT);
      setFindMask("", 0);
      return 0;
    case 2075:
      noteKeystroke(VK_INSERT);
      setPathMask("", 0);
      return 0;
    case 2079:
      // The flag is set before the build starts, so repeating the command while it runs, or
      // afterwards, does nothing.
      if (!settingsStore.getFlag(SET_GLOBALDICT)) {
        settingsStore.setFlag(SET_GLOBALDICT, 1);
        settingsStore.setFlag(SET_AUTOSUGGEST, 1);
        showStatusf("creating global dictionary ...");
        startDictionaryBuild(this);
      }
      return 0;
    case 2081: toggleFilterFileNames(); return 1;
    case 2086: toggleFileList(); return 1;
    case 2171:
      filterWordHits = filterWordHits ? 0 : 1;
      showStatusf(filterWordHits ? "word hits are higlighted in filter view."
                                 : "no higlight of word hits in filter view.");
      refresh();
      return 0;
    case 2172: {
      highlightWholeLine = highlightWholeLine ? 0 : 1;
      bool first = firstHitIsHighlightable();
      if (highlightWholeLine) {
        if (first)
          positionHighlightLine = pos.resultLine;
        else
          showStatusf("search result lines will be highlighted.");
      } else {
        positionHighlightLine = -1;
        if (!first) showStatusf("search result highlighting switched off.");
      }
      refresh();
      return 0;
    }
    // The flag lives in pos and so belongs to this view. Arming the search timer is what gets the
    // search to follow the new setting.
    case 2176:
      pos.caseSensitive = pos.caseSensitive ? 0 : 1;
      armSearchTimer(0);
      return 0;
    case 2208: toggleClipWordGroup(); return 0;
    case 2209: showInfoBox(kClipGroupInfo, 0); return 1;
    case 2210: toggleLineMatch(); return 0;
    case 2211: showInfoBox(kLineMatchInfo, 0); return 1;
    case 2356: searchInNextView("", -1, -1, 'b', 8, a); return 0;

    // Bookmarks, clipboard and history.
    case 2060: return bookmarkCurrentPosition(1);
    case 2061: return bookmarkCurrentPosition(0);
    case 2068: copyVisibleText(); return 0;
    case 2083: toggleBookmarkDisplay(0); return 0;
    case 2084: copyBookmarkList(); return 0;
    case 2085: pasteClipboard(1); return 0;
    case 2207:
      clipRecord.copyText("");
      // Clearing covers every view up to the first empty slot of the table, not just the one that
      // got the command.
      for (int32_t i = 0; i < viewCount && viewTable[i]; ++i) {
        viewTable[i]->clearHistory();
        viewTable[i]->redraw();
      }
      currentBookmark = -1;
      return 0;

    // Display, fonts and configuration.
    case 2070: showHighlightDialog(); return 0;
    case 2105: chooseFont(0); return 1;
    case 2106: chooseFont(2); return 1;
    case 2107: resetFonts(); return 1;
    case 2108: toggleTabDisplay(); return 1;
    case 2113: toggleMainFont(); return 1;
    case 2114: toggleBookFont(); return 1;
    // Both size commands step the same field, so they can be mixed: from 8, 2168 goes to 20, and
    // from there 2167 goes to 3.
    case 2167:
      pos.tabSize = nextTabSize(pos.tabSize);
      showTabSize();
      return 1;
    case 2168:
      pos.tabSize = nextWideTabSize(pos.tabSize);
      showTabSize();
      return 1;
    case 2200: openSetup(); return 1;
    case 2201: return editConfigInNotepad();
    case 2202: {
      int exists = 1;
      // Passes 1 where the other calls pass 0, and reports success just for a result of exactly 1;
      // other results add no status here.
      if (reloadConfigIfChanged(this, &exists, 1) == 1) showStatus("config file reloaded.", 1, 1);
      return 1;
    }
    case 2206: configFile.saveAndReport(); return 1;

    // Used by other operations.
    case 2350: measureFonts(nullptr); return 1;
    case 2351: refresh(); return 1;
    case 2352:
      // The cache pointer may be null, and then there is nothing to invalidate.
      if (drawCache) drawCache->invalidate();
      return 1;
    case 2355: setSearchOption(a, b); return 0;
    default: return showHowTo(id);
  }
}

// A search option check box of the setup dialog, for this view.
void TextView::setSearchOption(int32_t control, int32_t value) {
  // Any nonzero value is stored as 1. The switch just stores: it starts no search and redraws
  // nothing, unlike command 2176, which arms the search timer, and 2172, which also updates
  // positionHighlightLine. Callers have to bring the view up to date themselves. Unknown control
  // ids change nothing.
  uint8_t on = value ? 1 : 0;
  switch (control) {
    case 222: autoFilter = on; break;
    case 223: pos.caseSensitive = on; break;
    case 224: search.searchseq = on; break;
    case 225: markCase = on; break;
    case 226: search.accentSensitive = on; break;
    case 227: search.allowops = on; break;
    case 228: search.punctSensitive = on; break;
    case 229: oneClickSearch = on; break;
    case 230: highlightWholeLine = on; break;
    case 231: markExcluded = on; break;
    default: break;
  }
}
