// Loading from inside the program: the folder and file choosers of the open and append actions,
// the address dialog, the loads from the clipboard, files dropped on a view, and the load of a
// list of names that all of them end in. A load goes through the file core on the loader thread
// as the start-up load does; it fills a store of its own, so that a load that fails leaves the
// loaded text as it was.
#include <windows.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "base/md5.h"
#include "base/message_box.h"
#include "base/messages.h"
#include "base/tables.h"
#include "base/text_utils.h"
#include "base/user_break.h"
#include "config/config_file.h"
#include "gui/paint/fonts.h"
#include "config/settings_store.h"
#include "files/coi_cache.h"
#include "files/tree_walk.h"
#include "gui/marks/bookmarks.h"
#include "gui/marks/clipboard.h"
#include "search/word_dictionary.h"
#include "base/app_log.h"
#include "load/load_target.h"
#include "load/loader_thread.h"
#include "text/neighbours.h"
#include "text/snapshot_format.h"
#include "text/text_block.h"
#include "text/text_store.h"
#include "gui/frame/app_startup.h"
#include "gui/paint/buttons.h"
#include "gui/frame/gui_seams.h"
#include "gui/frame/text_view.h"
#include "gui/frame/view_messages.h"

LoadChooserHookFn loadChooserHook = nullptr;

namespace {

constexpr int32_t kChosenSize = 1024;
// A clipboard list longer than this is no list of names.
constexpr int32_t kMaxListedNames = 10000;
// Bad lines of a clipboard list named one by one in the log.
constexpr int32_t kBadLinesShown = 10;

// The system's folder chooser with a field to type a path into: the item dialog where it exists,
// else the classic folder browser with its edit box.
bool runFolderChooser(HWND owner, const char *title, char *path, int32_t size) {
  path[0] = 0;
  HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  bool chosen = false, shown = false;
  IFileOpenDialog *dialog = nullptr;
  if (SUCCEEDED(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER,
                                 IID_IFileOpenDialog, reinterpret_cast<void **>(&dialog))) &&
      dialog) {
    DWORD options = 0;
    dialog->GetOptions(&options);
    // The program works relative to its current folder: browsing must not move it.
    dialog->SetOptions(options | FOS_PICKFOLDERS | FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST |
                       FOS_NOCHANGEDIR);
    wchar_t wide[200];
    MultiByteToWideChar(CP_ACP, 0, title, -1, wide, 200);
    dialog->SetTitle(wide);
    shown = true;
    if (SUCCEEDED(dialog->Show(owner))) {
      IShellItem *item = nullptr;
      if (SUCCEEDED(dialog->GetResult(&item)) && item) {
        wchar_t *name = nullptr;
        if (SUCCEEDED(item->GetDisplayName(SIGDN_FILESYSPATH, &name)) && name) {
          int n = WideCharToMultiByte(CP_ACP, 0, name, -1, path, size, nullptr, nullptr);
          chosen = n > 1;
          if (!chosen) path[0] = 0;
          CoTaskMemFree(name);
        }
        item->Release();
      }
    }
    dialog->Release();
  }
  if (!shown) {
    BROWSEINFOA browse = {};
    browse.hwndOwner = owner;
    browse.lpszTitle = title;
    browse.ulFlags = BIF_RETURNONLYFSDIRS | BIF_EDITBOX | BIF_NEWDIALOGSTYLE;
    char display[MAX_PATH] = {};
    browse.pszDisplayName = display;
    LPITEMIDLIST list = SHBrowseForFolderA(&browse);
    if (list) {
      char folder[MAX_PATH] = {};
      chosen = SHGetPathFromIDListA(list, folder) && folder[0];
      if (chosen) copyBounded(path, folder, size);
      CoTaskMemFree(list);
    }
  }
  if (SUCCEEDED(com)) CoUninitialize();
  return chosen;
}

bool chooseFolder(HWND owner, const char *title, char *path, int32_t size) {
  if (loadChooserHook) return loadChooserHook(true, title, path, size);
  return runFolderChooser(owner, title, path, size);
}

bool chooseFile(HWND owner, const char *title, char *path, int32_t size) {
  if (loadChooserHook) return loadChooserHook(false, title, path, size);
  path[0] = 0;
  return runFileChooser(owner, false, title, path, size);
}

// A dialog of the view is modal to its top window.
HWND ownerOf(HWND window) {
  HWND top = window ? GetAncestor(window, GA_ROOT) : nullptr;
  return top ? top : window;
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The name in a line of a list: without surrounding blanks and double quotes.
std::string nameOfLine(const char *line, size_t length) {
  size_t start = 0, end = length;
  while (start < end && isBlank(line[start])) ++start;
  while (end > start && isBlank(line[end - 1])) --end;
  if (end - start >= 2 && line[start] == '"' && line[end - 1] == '"') {
    ++start;
    --end;
  }
  return std::string(line + start, end - start);
}

// The stored lines of a block's content, each as the store keeps it (ending in a blank).
void appendBlockContent(const TextBlock *block, std::string *out) {
  for (int32_t i = 2; i + 1 < block->lineCount; ++i) {
    *out += block->line(i);
    *out += '\n';
  }
}

// The record of a clipboard text that the clipboard loads took: its length and digest, so that
// the same text taken twice is recognised.
void takenRecordOf(const char *text, char *record) {
  ZMTMD5 md5;
  size_t length = strlen(text);
  md5.update(text, length);
  const uint8_t *digest = md5.digest();
  char hex[33];
  for (int i = 0; i < 16; ++i) snprintf(hex + 2 * i, 3, "%02x", digest[i]);
  snprintf(record, kClipTakenSize, "%x:%s", static_cast<unsigned>(length & 0xffff), hex);
}

int32_t countTextLines(const char *text) {
  int32_t lines = 0;
  const char *p = text;
  while (*p) {
    ++lines;
    const char *lf = strchr(p, '\n');
    if (!lf) break;
    p = lf + 1;
  }
  return lines;
}

// Whether the name is there to load: an address, an existing file or folder, or a name inside
// an existing file (an entry of an archive).
bool namesSomething(const char *name) {
  if (isNetUrl(name) || GetFileAttributesA(name) != INVALID_FILE_ATTRIBUTES) return true;
  std::string part = name;
  for (size_t cut = part.find_last_of("\\/"); cut != std::string::npos && cut > 2;
       cut = part.find_last_of("\\/")) {
    part.resize(cut);
    DWORD attributes = GetFileAttributesA(part.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) return !(attributes & FILE_ATTRIBUTE_DIRECTORY);
  }
  return false;
}

// A name as the messages show it: a folder chooser hands over names relative to the current
// folder, and a box that names only their last part does not say where it looked.
std::string fullNameOf(const char *name) {
  if (!name || !name[0] || isNetUrl(name)) return name ? name : "";
  char full[MAX_PATH * 4];
  DWORD n = GetFullPathNameA(name, sizeof full, full, nullptr);
  return n > 0 && n < sizeof full ? std::string(full, n) : std::string(name);
}

// Back to the workspace and bookmarks paths of the text that stays.
struct PathsKeeper {
  std::string workspace = settingsStore.workspacePath();
  std::string bookmarks = settingsStore.bookmarksPath();
  void restore() const {
    settingsStore.setWorkspacePath(workspace.c_str(), false);
    settingsStore.setBookmarksPath(bookmarks.c_str());
  }
};

}  // namespace

bool isAbsoluteNameOrAddress(const char *name) {
  if (!name || !name[0]) return false;
  if (isNetUrl(name)) return true;
  bool driveLetter = ((name[0] >= 'a' && name[0] <= 'z') || (name[0] >= 'A' && name[0] <= 'Z')) &&
                     name[1] == ':' && (name[2] == '\\' || name[2] == '/');
  bool share = name[0] == '\\' && name[1] == '\\' && name[2] && name[2] != '\\';
  return driveLetter || share;
}

int parseNameList(const char *text, StringTable *names, std::string *badLines) {
  int32_t bad = 0;
  const char *p = text ? text : "";
  while (*p) {
    const char *lf = strchr(p, '\n');
    size_t length = lf ? static_cast<size_t>(lf - p) : strlen(p);
    std::string name = nameOfLine(p, length);
    if (!name.empty()) {
      if (isAbsoluteNameOrAddress(name.c_str()) && names->numberOfEntries() < kMaxListedNames) {
        if (names->addEntry(name.c_str()) != 0) return -1;
      } else {
        if (badLines && bad < kBadLinesShown) *badLines += name.substr(0, 200) + "\n";
        ++bad;
      }
    }
    if (!lf) break;
    p = lf + 1;
  }
  return bad;
}

// ---- The load of names, as the command line loads them.

void TextView::saveChangedBookmarkSet() {
  if (settingsStore.hasBookmarksPath() && activeBookmarkSet != -1 && hasBookmarksToSave(this, 1) &&
      saveBookmarkSet(activeBookmarkSet, __LINE__) > 1)
    logError(0, "cannot write bookmark file");
}

int TextView::loadNames(StringTable *names, const char *name, int append) {
  if (reloadBusy || isLoadingBusy()) {
    showStatus("a load is running already.", 1, 0);
    return 9;
  }
  if (waitNotBusy(this, "load")) return 9;
  const char *what = name ? name : (names && names->numberOfEntries() > 0 ? names->getEntry(0, __LINE__) : "");
  std::string shown = fullNameOf(what);
  if (names && names->numberOfEntries() > 1) shown += " ...";
  // A name that names nothing would load nothing without a word: it is left out and said so.
  StringTable present;
  int32_t listed = names ? names->numberOfEntries() : 1;
  for (int32_t i = 0; i < listed; ++i) {
    const char *n = names ? names->getEntry(i, __LINE__) : name;
    if (!n || !n[0]) n = ".";
    if (!namesSomething(n)) {
      logMessage("[error] no such file or folder: %s", fullNameOf(n).c_str());
      continue;
    }
    if (present.addEntry(n) != 0) return reportOutOfMemory(__LINE__, 0) + 9;
  }
  if (present.numberOfEntries() == 0) {
    char box[1400];
    snprintf(box, sizeof box, "nothing could be loaded from:\n%.600s\n\nno such file or folder.",
             shown.c_str());
    showMessageBox(box, "error while loading", BOX_OK);
    showStatus("the loaded text stays as it was.", 1, 0);
    return 9;
  }
  // Appending to nothing, or to the introduction only, is opening.
  const bool replace = !append || mainText.blockCount() == 0 || hasOnlyIntro();
  std::unique_ptr<TextStore> fresh(new (std::nothrow) TextStore);
  if (!fresh) return reportOutOfMemory(__LINE__, static_cast<int64_t>(sizeof(TextStore))) + 9;
  if (replace) saveChangedBookmarkSet();
  PathsKeeper paths;
  const int32_t errorsBefore = errorCount;
  int rc;
  {
    BusyScope busy(2, this);
    LoadTargetScope target(fresh.get());
    // What is appended does not move the workspace away from what was opened.
    rc = startFileCoreThread(this, nullptr, &present, replace ? 0 : 1);
  }
  const bool stopped = rc == 1 || userBreak || loadLimitStop;
  userBreak = 0;
  loadLimitStop = 0;
  walkAbort = 0;
  // The first block holds only the document header; files follow it.
  const bool loadedSome = fresh->blockCount() > 1;
  if ((rc != 0 && !stopped) || !loadedSome) {
    paths.restore();
    clearToolCaches();
    char box[1400];
    if (!loadedSome && stopped) {
      snprintf(box, sizeof box, "loading stopped,\nnothing to view.");
      showMessageBox(box, "info", BOX_OK);
    } else if (rc == 0) {
      snprintf(box, sizeof box, "no text to view was found in:\n%.600s", shown.c_str());
      showMessageBox(box, "info", BOX_OK);
    } else {
      snprintf(box, sizeof box, "nothing could be loaded from:\n%.600s%s%.600s", shown.c_str(),
               errorCount != errorsBefore && lastErrorText()[0] ? "\n\n" : "",
               errorCount != errorsBefore ? lastErrorText() : "");
      showMessageBox(box, "error while loading", BOX_OK);
    }
    showStatus("the loaded text stays as it was.", 1, 0);
    return rc != 0 ? rc : 9;
  }
  fresh->finish();

  suspendFilters(1);
  killAllViewTimers();
  bool changed = true;
  int64_t firstNewLine = 0;
  if (replace) {
    mainText.takeOver(*fresh);
    for (int32_t i = 0; i < kBookmarkSlots; ++i) *bookmarkSlot(i) = ViewPosition();
    currentBookmark = -1;
    wordDictionary.clear();
  } else {
    firstNewLine = mainText.lineCount();
    changed = mainText.appendFilesOf(*fresh) == 0;
  }
  if (changed) {
    reportLoadSummary();
    uint8_t prefixMode = 0, sameLine = 0;
    mainText.getPrefix(&prefixMode, &sameLine);
    for (int32_t i = 0; i < viewCount; ++i) {
      TextView *v = viewTable[i];
      if (!v) continue;
      v->setPrefixFlags(prefixMode, sameLine);
      if (replace) {
        // Nothing of the old text may be pointed at any more.
        v->attachStore(&mainText);
        v->pos.cachedSpotBlock = nullptr;
        v->pos.resultLine = -1;
        v->pos.spotLine = 0;
        v->curFile[0] = 0;
        v->clearSelection(0);
        v->clearMarkedRange();
        v->clearHistory();
      } else {
        v->filteredCount = mainText.lineCount();
      }
    }
    resetAllFileSelections();
  }
  clearToolCaches();
  resumeFilters(1);
  // What came is shown, where the view shows the text itself.
  if (changed && !replace && filterMode == 0) pos.topLine = topLineWithRowsAbove(firstNewLine, 0);
  if (changed && replace && activeBookmarkSet != -1 && viewCount > 0 && viewTable[0])
    viewTable[0]->openBookmarkSet(activeBookmarkSet);
  // The timers were stopped: a search and the dictionary build start again.
  for (int32_t i = 0; i < viewCount; ++i) {
    TextView *v = viewTable[i];
    if (!v) continue;
    v->fillScreen();
    v->redraw();
    if (v->pos.findMask[0] || v->pos.pathMask[0]) v->armSearchTimer(0);
  }
  if (settingsStore.getFlag(SET_GLOBALDICT) && viewCount > 0 && viewTable[0]) {
    wordDictionary.clear();
    startDictionaryBuild(viewTable[0]);
  }
  if (!changed) {
    paths.restore();
    showMessageBox("the new texts cannot follow the loaded text: its format differs, or there "
                   "are too many files.\nOpen them instead.",
                   "error while loading", BOX_OK);
    return 9;
  }
  showBlueStatusf("%s: %.200s", replace ? "opened" : "appended", shown.c_str());
  return 0;
}

// ---- The dialogs of the open, append and address actions.

int TextView::openLoadDialog(int32_t mode) {
  if (reloadBusy || isLoadingBusy()) return 9;
  const bool append = mode == 1 || mode == 3 || mode == 9;
  char chosen[kChosenSize];
  chosen[0] = 0;
  HWND owner = ownerOf(window);
  if (mode == 2 || mode == 3) {
    byNameDialogText[0] = 0;
    INT_PTR ended = DialogBoxParamA(appInstance, MAKEINTRESOURCEA(append ? 601 : 600), owner,
                                    append ? appendByNameDialogProc : openByNameDialogProc, 0);
    if (window) SetFocus(window);
    if (ended != 615 && ended != 616) return 1;
    std::string name = nameOfLine(byNameDialogText, strlen(byNameDialogText));
    if (name.empty()) return 1;
    if (!isAbsoluteNameOrAddress(name.c_str())) {
      char box[700];
      snprintf(box, sizeof box,
               "not an absolute file name or http:// address:\n%.500s\n\nType a name such as "
               "C:\\texts\\notes.txt or http://host/page.html.",
               name.c_str());
      showMessageBox(box, "cannot load", BOX_OK);
      return 9;
    }
    copyBounded(chosen, name.c_str(), sizeof chosen);
  } else {
    // SHIFT picks a single file with the folder dialog's actions, as the button's hint says.
    const bool single = mode == 8 || mode == 9 || shiftDown;
    const char *title = single ? (append ? "Select a file to append" : "Select a file to open")
                               : (append ? "Select a folder to append" : "Select a folder to open");
    bool picked = single ? chooseFile(owner, title, chosen, sizeof chosen)
                         : chooseFolder(owner, title, chosen, sizeof chosen);
    if (window) SetFocus(window);
    if (!picked || !chosen[0]) return 1;
    if (!single) makeLoadFolderRelative(chosen, sizeof chosen);
  }
  return loadNames(nullptr, chosen, append);
}

// ---- The clipboard loads.

int TextView::loadClipboardList(int append) {
  if (reloadBusy || isLoadingBusy()) return 9;
  uint8_t none = 0;
  int64_t length = 0;
  char *text = pasteText(&none, &length, 0);
  if (!text) {
    showMessageBox("the clipboard holds no text.\nCopy a list of absolute file names or http:// "
                   "addresses, one a line.",
                   "cannot load from the clipboard", BOX_OK);
    return 9;
  }
  StringTable names;
  std::string badLines;
  int bad = parseNameList(text, &names, &badLines);
  free(text);
  if (bad < 0) return reportOutOfMemory(__LINE__, length) + 9;
  if (bad > 0) {
    logMessage("[error] %d clipboard lines are neither an absolute file name nor an http:// "
               "address:", bad);
    size_t at = 0;
    while (at < badLines.size()) {
      size_t lf = badLines.find('\n', at);
      logMessage("[error] %s", badLines.substr(at, lf - at).c_str());
      at = lf == std::string::npos ? badLines.size() : lf + 1;
    }
    if (bad > kBadLinesShown) logMessage("[error] ... and %d more.", bad - kBadLinesShown);
  }
  if (names.numberOfEntries() == 0) {
    char box[2600];
    snprintf(box, sizeof box,
             "the clipboard lists no absolute file name or http:// address.\nIts first lines:\n%.2000s",
             badLines.c_str());
    showMessageBox(box, "cannot load from the clipboard", BOX_OK);
    return 9;
  }
  int rc = loadNames(&names, nullptr, append);
  if (rc == 0 && bad > 0)
    showErrorStatusf("%d lines of the clipboard list were skipped: no file name or address.", bad);
  return rc;
}

int TextView::loadClipboard(int mode) {
  if (reloadBusy || isLoadingBusy() || mode < 0 || mode > 2) return 9;
  ClipSettings &clip = configFile.clip;
  TextStore *text = &mainText;
  TextBlock *block = nullptr;
  for (int32_t b = 0; b < text->blockCount() && !block; ++b) {
    TextBlock *candidate = text->blockAt(b);
    if (candidate && candidate->clipText) block = candidate;
  }
  std::string content;
  const char *taken = nullptr;
  char *clipboard = nullptr;
  if (mode == 2) {
    if (!block) {
      showStatus("there is no clip text to reset.", 1, 0);
      return 1;
    }
    memset(clipTakenRecords, 0, sizeof clipTakenRecords);
  } else {
    uint8_t none = 0;
    int64_t length = 0;
    clipboard = pasteText(&none, &length, 0);
    if (!clipboard || !clipboard[0]) {
      free(clipboard);
      showStatus("the clipboard holds no text to load.", 1, 0);
      return 1;
    }
    if (text->blockCount() > 0 && text->prefixLength() <= 0) {
      free(clipboard);
      showStatus("clipboard text cannot be added to this kind of text.", 1, 0);
      return 9;
    }
    int32_t lines = countTextLines(clipboard);
    if (lines < clip.minLines) {
      free(clipboard);
      showStatusf("the clipboard text has %ld lines, fewer than clipminlines %ld: not loaded.",
                  static_cast<long>(lines), static_cast<long>(clip.minLines));
      return 1;
    }
    char record[kClipTakenSize];
    takenRecordOf(clipboard, record);
    if (mode == 1 && block && !clip.allowDuplicates && strcmp(record, clipTakenRecords[1]) == 0) {
      free(clipboard);
      showStatus("the same clipboard text was appended before: not appended again.", 1, 0);
      return 1;
    }
    copyBounded(clipTakenRecords[mode], record, kClipTakenSize);
    if (mode == 1 && block) {
      appendBlockContent(block, &content);
      if (clip.addSeparator && !content.empty()) content += std::string(clip.separatorLine) + "\n";
    }
    taken = clipboard;
  }
  // The new content; a line longer than the store keeps becomes several.
  for (const char *p = taken ? taken : ""; *p;) {
    size_t length = strcspn(p, "\r\n");
    if (length == 0) content += '\n';
    for (size_t at = 0; at < length; at += kMaxStoreLine) {
      size_t rest = length - at;
      content.append(p + at, rest < static_cast<size_t>(kMaxStoreLine) ? rest : kMaxStoreLine);
      content += '\n';
    }
    p += length;
    if (*p == '\r') ++p;
    if (*p == '\n') ++p;
  }
  free(clipboard);

  BusyScope busy(2, this);
  suspendFilters(1);
  killAllViewTimers();
  saveBookmarkSpots();
  saveViewTops();
  text->freeSortedIndex();
  int rc = 0;
  if (!block) {
    // The introduction makes way for the clip text; nothing may point into it afterwards.
    if (hasOnlyIntro()) {
      text->clear();
      for (int32_t i = 0; i < viewCount; ++i)
        if (viewTable[i]) viewTable[i]->pos.cachedSpotBlock = nullptr;
      for (int32_t i = 0; i < kBookmarkSlots; ++i) bookmarkSlot(i)->cachedSpotBlock = nullptr;
    }
    if (text->blockCount() == 0) rc = text->addLine(kDefaultSnapHeader, 1);
    block = rc == 0 ? text->addBlock(nullptr) : nullptr;
    if (!block) rc = 9;
  } else {
    block->reset(1);
  }
  if (block) {
    block->clipText = 1;
    rc = block->openForAdding();
    if (text->sameLinePrefix) {
      std::string header = std::string(text->prefixText()) + "// clip";
      if (rc == 0) rc = block->addText(header.c_str(), 1);
    } else {
      if (rc == 0) rc = block->addText(text->prefixText(), 1);
      if (rc == 0) rc = block->addText("// clip", 1);
    }
    const char *p = content.c_str();
    while (rc == 0 && *p) {
      const char *lf = strchr(p, '\n');
      size_t length = lf ? static_cast<size_t>(lf - p) : strlen(p);
      std::string line(p, length);
      rc = block->addText(line.empty() ? " " : line.c_str(), 1);
      p += length + (lf ? 1 : 0);
    }
    if (rc == 0) rc = block->addText(" ", 1);
    if (block->isOpen()) block->close();
    block->clipText = 1;
  }
  text->renumber();
  reloadBusy = 0;
  restoreBookmarkSpots(1);
  restoreViewTops(0);
  resumeFilters(1);
  if (rc != 0) {
    refreshAllViews(0);
    logError(0, "the clipboard text could not be stored completely");
    return 9;
  }
  if (clip.reloadBottom)
    gotoClipText(1, -1);
  else if (clip.reloadTop)
    gotoClipText(0, -1);
  refreshAllViews(0);
  for (int32_t i = 0; i < viewCount; ++i)
    if (viewTable[i] && (viewTable[i]->pos.findMask[0] || viewTable[i]->pos.pathMask[0]))
      viewTable[i]->armSearchTimer(0);
  int32_t lines = block ? block->bodyLineCount() : 0;
  static const char *const kDone[] = {"clip: %ld lines loaded.", "clip: %ld lines now.",
                                      "clip: text reset."};
  showBlueStatusf(kDone[mode], static_cast<long>(lines));
  return 0;
}

// ---- Files dropped on a view.

int TextView::onDropFiles(HDROP drop) {
  StringTable names;
  UINT count = drop ? DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0) : 0;
  for (UINT i = 0; i < count; ++i) {
    char name[kChosenSize] = {};
    UINT n = DragQueryFileA(drop, i, name, sizeof name);
    if (n == 0 || n >= sizeof name) continue;
    if (names.addEntry(name) != 0) break;
  }
  if (drop) DragFinish(drop);
  if (names.numberOfEntries() == 0) return 1;
  const int append = ctrlDown || settingsStore.getFlag(SET_APPENDDRAGDROP) ? 1 : 0;
  return loadNames(&names, nullptr, append);
}

// ---- CONTROL+O: the open menu under its button, or the open dialog where it cannot show.

void TextView::openMenuByKey() {
  if (buttonRect(BTN_OPEN).left >= 0 && menufont) {
    openMenu.open = static_cast<uint8_t>(!openMenu.open);
    redraw();
    return;
  }
  openLoadDialog(0);
}
