/*
 * Brings the viewer up, runs its message loop and takes it down again. appInit sets up services,
 * settings, fonts, window classes and images in a fixed order, decides from the command line
 * whether there is something to load, and fills mainText through a tree load or a single-file load
 * before it reports success. appRun then pumps messages until the quit message, and appShutdown
 * releases the views, the store, the images and the library. The steps share global state: the
 * settings and config objects, the view table, the load target and the busy code. A failed start
 * is reported as false plus an exit code.
 */
#include "gui/frame/app_startup.h"

#include <ole2.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "base/clock.h"
#include "base/library_lifecycle.h"
#include "base/message_box.h"
#include "base/messages.h"
#include "base/process_exit.h"
#include "base/text_match.h"
#include "base/text_utils.h"
#include "base/tool_settings.h"
#include "base/user_break.h"
#include "commands/library_start.h"
#include "render/background_image.h"
#include "config/command_line.h"
#include "config/config_file.h"
#include "gui/paint/fonts.h"
#include "config/program_switches.h"
#include "config/settings_store.h"
#include "files/archive_stream.h"
#include "files/coi.h"
#include "files/coi_cache.h"
#include "files/coi_table.h"
#include "files/disk_cache.h"
#include "files/file_set.h"
#include "files/file_set_parms.h"
#include "files/file_status.h"
#include "files/general_options.h"
#include "files/snapshot_loader.h"
#include "files/tar_reader.h"
#include "files/tree_walk.h"
#include "gui/marks/bookmarks.h"
#include "render/background.h"
#include "render/embedded_images.h"
#include "render/image.h"
#include "render/syntax_colouring.h"
#include "render/pictures.h"
#include "text/char_classes.h"
#include "gui/search/find_dialog.h"
#include "text/search_log.h"
#include "search/word_dictionary.h"
#include "base/app_log.h"
#include "text/key_translation.h"
#include "load/load_target.h"
#include "load/loader_thread.h"
#include "text/message_list.h"
#include "text/neighbours.h"
#include "text/program_info.h"
#include "text/small_utils.h"
#include "text/snapshot_format.h"
#include "text/text_store.h"
#include "gui/frame/gui_seams.h"
#include "gui/frame/master_frame.h"
#include "gui/frame/text_view.h"
#include "gui/frame/view_window.h"

// Filled only when the command line is a single name that is no option; otherwise it stays empty,
// and the start-up filter falls back to the raw command-line text.
char startFileName[552];
// Set when the first line of the named file is an interleaved-attributes header.
// loadSingleTextFile then puts the file into the store unchanged instead of going through the file
// core.
uint8_t colourTextStart = 0;
uint8_t startupDone = 0;
// Taken twice in appInit: early on, and again as the last step before the optional dictionary
// build, so after start-up it marks the end of loading and not the program's beginning.
int64_t startTick = 0;
uint8_t helpAtStart = 0;
HCURSOR handCursor, arrowCursor, sizeWECursor, sizeNSCursor, sizeAllCursor, ibeamCursor;

static char *commandLineCopy = nullptr;
// Remembers whether OleInitialize succeeded, so that appShutdown makes a matching OleUninitialize
// call only in that case.
static bool oleStarted = false;
static int quitValue = 0;


// Reports a failure before any window exists. Text beyond the 600-byte box is cut by snprintf. The
// result is always 0, and appInit discards it through the comma operator in favour of endStartup's
// false.
int startupError(const char *text, int status) {
  char box[600];
  snprintf(box, sizeof box, "%s\n\nstatus code : %d", text, status);
  showMessageBox(box, "startup error", BOX_OK);
  return 0;
}

LateMessageBox &LateMessageBox::instance() {
  static LateMessageBox box;
  return box;
}

// Looks up the function on the first call and remembers the outcome, even a failed one, so later
// calls don't repeat the search. Without the function the answer is -1 and no box appears.
int LateMessageBox::operator()(HWND window, const char *text, const char *caption, UINT style) {
  if (!looked) {
    looked = true;
    library = LoadLibraryA("user32.dll");
    if (library) function = GetProcAddress(library, "MessageBoxA");
  }
  if (!function) return -1;
  using BoxFn = int(WINAPI *)(HWND, LPCSTR, LPCSTR, UINT);
  return reinterpret_cast<BoxFn>(reinterpret_cast<void *>(function))(window, text, caption, style);
}

// Clears the pointer along with the library handle, since it may be invalid once the library is
// released. Resetting looked lets a later call load both afresh.
void LateMessageBox::free() {
  if (library) FreeLibrary(library);
  library = nullptr;
  function = nullptr;
  looked = false;
}

// Marks a view as busy for as long as the scope lives, so that each early return in the load
// functions still ends the busy state.
BusyScope::BusyScope(int32_t code, TextView *view) {
  reloadBusy = code;
  busyView = view;
}

// Resets to zero and null rather than to the earlier values, so an inner scope would also end the
// busy state of an outer one; don't nest them.
BusyScope::~BusyScope() {
  reloadBusy = 0;
  busyView = nullptr;
}

// What the loading code reaches of the views.
static TextView *hookFirstView() { return viewCount > 0 ? viewTable[0] : nullptr; }
// These adapters give the loading code plain function pointers in place of TextView methods.
// appInit puts them into viewHooks, and appShutdown replaces that table with an empty one after
// the views are gone.
static int32_t hookMiddleRow(TextView *v) { return v->middleRow(); }
static void hookSetRowText(TextView *v, int32_t row, const char *text) { v->setRowText(row, text, 0, 0); }
static void hookSetRowAttrs(TextView *v, int32_t row, const char *attrs) { v->setRowAttrs(row, attrs, 0); }
static void hookRedraw(TextView *v) { v->redraw(); }
static void hookSetStatus(TextView *v, const char *text) { v->showStatus(text, 0, 1); }
static int32_t hookCharWidth(TextView *v) { return v->charWidth; }
static int32_t hookFrameWidth() { return masterFrame.usableWidth; }

// The text goes in as an argument and not as the format, so percent signs in a search text are
// printed as they are.
static void searchLogToAppLog(const char *text) { logMessage("%s", text); }

// Counts blanks outside quotes and adds one, so "a b" c with its quotes gives 2. Empty text gives
// 1, and two blanks in a row count twice: a, blank, blank, b gives 3.
int32_t countTokens(const char *text) {
  int32_t tokens = 1;
  bool quoted = false;
  for (const char *p = text; *p; ++p) {
    if (*p == '"')
      quoted = !quoted;
    else if (*p == ' ' && !quoted)
      ++tokens;
  }
  return tokens;
}

// Expects the count from countTokens. A lone token loses its quotes, whereas the first of several
// keeps them: "C:\my docs" alone yields C:\my docs, but followed by -x it yields the name with
// both quotes. outSize includes the terminator, and longer tokens are cut.
void firstToken(const char *text, int32_t tokens, char *out, int32_t outSize) {
  if (outSize <= 0) return;
  out[0] = 0;
  // With one token the text between the first pair of quotes is taken. If there is no complete
  // pair, the whole text is copied, including a stray quote.
  if (tokens <= 1) {
    const char *open = strchr(text, '"');
    const char *close = open ? strchr(open + 1, '"') : nullptr;
    if (open && close) {
      int32_t n = static_cast<int32_t>(close - open - 1);
      if (n >= outSize) n = outSize - 1;
      memcpy(out, open + 1, n);
      out[n] = 0;
    } else {
      copyBounded(out, text, outSize);
    }
    return;
  }
  bool quoted = false;
  int32_t n = 0;
  for (const char *p = text; *p; ++p) {
    // The quote state changes before the blank is tested, so a blank inside quotes belongs to the
    // token and the first one outside ends it.
    if (*p == '"') quoted = !quoted;
    if (*p == ' ' && !quoted) break;
    if (n < outSize - 1) out[n++] = *p;
  }
  out[n] = 0;
}

bool isHelpWords(const char *text) {
  static const char *const words[] = {"-help", "-h", "-?", "/?", "/h", "/help"};
  for (const char *w : words)
    if (!strcmp(text, w)) return true;
  return false;
}

// Takes half of the free memory in units of 1000000 bytes, held between 128 and 1000. With
// 600000000 bytes free the result is 300; 100000000 gives 50, raised to 128; 8000000000 gives
// 4000, lowered to 1000.
int32_t memoryLoadLimit(uint64_t availableBytes) {
  uint64_t mb = availableBytes / 2 / 1000000;
  if (mb < 128) mb = 128;
  if (mb > 1000) mb = 1000;
  return static_cast<int32_t>(mb);
}

// Turns the stored file and folder masks into load parameters for the folder. It answers 9 when
// neither mask is in use, which makes runStartupLoad parse the plain command-line text instead. A
// mask that is off is passed as null.
int buildStartupFilterText(const char *folder, char *out, int32_t outSize) {
  bool files = settingsStore.useFileMask(), dirs = settingsStore.useDirMask();
  if (!files && !dirs) return 9;
  logMessage("load: %s", folder);
  if (files) logMessage("[blue] using filename filter: %s", settingsStore.fileMask());
  if (dirs) logMessage("[blue] using sub dir filter: %s", settingsStore.dirMask());
  return buildFilterParms(folder, dirs ? settingsStore.dirMask() : nullptr,
                          files ? settingsStore.fileMask() : nullptr, out, outSize);
}

// Steps 9 to 11 of the start-up load: the store finished and the first view filled.
static void finishStartupLoad(TextView *view, const char *root) {
  // Clears the stop requests of the load that has just ended; a leftover flag could otherwise be
  // taken for a new break or limit later.
  userBreak = 0;
  loadLimitStop = 0;
  walkAbort = 0;
  // A load that brought no text still gets the intro, and it has to be added before finish closes
  // the store.
  if (mainText.blockCount() == 0) mainText.addText(kIntroText);
  mainText.finish();
  reportLoadSummary();
  clearToolCaches();
  uint8_t mode = 0, sameLine = 0;
  // The prefix flags come from the finished store and go to the view before it is attached and
  // composes its rows.
  mainText.getPrefix(&mode, &sameLine);
  view->setPrefixFlags(mode, sameLine);
  view->attachStore(&mainText);
  view->fillScreen();
  view->redraw();
  // Only a tree load has a root. A bookmarks path that is already set is kept; for a single file
  // appInit has set it from the file name.
  if (root) {
    settingsStore.setWorkspacePath(root, false);
    if (!settingsStore.hasBookmarksPath()) bookmarksNameFromFolder(root);
  } else if (!settingsStore.hasBookmarksPath()) {
    settingsStore.setBookmarksPath("zz-bookmarks");
  }
}

// Some parameters end the program while they are parsed (a missing option value, an unknown
// chain command); their message would stay unseen in a window program, so the parse fails
// instead and the wrong-parameters box shows it before the program ends.
static bool startupExitAsked = false;
static void noteStartupExit(int) { startupExitAsked = true; }
// Swaps the exit hook for the time of the parse and restores the previous one afterwards. A
// requested exit gives 9 even when the parser itself returned 0, so callers need to test only the
// result.
static int parseStartupParms(const char *text, int flags) {
  ExitHookFn outer = exitHook;
  exitHook = noteStartupExit;
  startupExitAsked = false;
  int rc = processFlatDirParms(nullptr, text, flags);
  exitHook = outer;
  return startupExitAsked ? 9 : rc;
}

// Step 7 of the start-up load, and of every later load: the store receives the lines of a fresh
// load.
static void prepareLoadTarget(TextStore *target) {
  // Puts the global load state back to its beginning, so that hooks, single-file flags and
  // counters of an earlier load don't carry over. The store itself is opened for new lines last,
  // when the sinks and timers are in place.
  loadState = 1;
  loadTarget.store = target;
  loadTarget.block = nullptr;
  skipFileHook = nullptr;
  useLoadSinks();
  loadProgressHook = onLoadProgress;
  // The per-file hook is installed only with fast load; otherwise it is set to null, which also
  // removes one left by an earlier load.
  fileLoadHook = configFile.fastLoad ? onLoadFile : nullptr;
  singleFileLoadFlag = 0;
  snapLoadFlag = 0;
  loadStartTick = currentTick();
  armLoadTimers();
  resetLoadStats(0);
  logMessage(" ");
  target->beginLoad();
}

LoadTargetScope::LoadTargetScope(TextStore *target) { prepareLoadTarget(target); }
// Detaches the store from the global target when the load ends. The hooks and statistics set by
// prepareLoadTarget stay as they are.
LoadTargetScope::~LoadTargetScope() { loadTarget = LoadTarget(); }

// A single snapshot or interleaved-attributes file: the file core reads it as it is.
static int loadSingleTextFile(TextView *view, const char *name, int *exitCode) {
  BusyScope busy(1, view);
  LoadTargetScope target(&mainText);
  int rc;
  if (colourTextStart) {
    // Text and attribute lines go into the store as they are: its first line makes it a
    // colour text. The file core would put its own file header in front.
    char *all = loadFile(name, false);
    // A file that cannot be read gives 9 and so takes the error path below; free accepts the null
    // pointer in that case.
    rc = all ? mainText.addText(all) : 9;
    free(all);
  } else {
    rc = startFileCoreThread(view, name, nullptr, 0);
  }
  // Both 0 and 1 count as success here, from the store as well as from the file core.
  if (rc != 0 && rc != 1) {
    showMessageBox(lastErrorText(), "error while loading", BOX_OK);
    *exitCode = 9;
    return 9;
  }
  finishStartupLoad(view, nullptr);
  return 0;
}

// The start-up load of the command-line text under busy code 1. 0 to go on; otherwise the
// program ends with *exitCode.
static int runStartupLoad(TextView *view, const char *text, bool folderStart, int *exitCode) {
  BusyScope busy(1, view);
  bool parsed = false;
  if (folderStart && settingsStore.getFlag(SET_STARTUPLOADFILTER)) {
    std::unique_ptr<char[]> buffer(new (std::nothrow) char[3100]);
    if (!buffer) {
      // Lack of memory is reported but doesn't end the start: parsed stays false and the load goes
      // on without the filter.
      reportOutOfMemory(5101, 3100);
    } else if (buildStartupFilterText(startFileName[0] ? startFileName : text, buffer.get(),
                                      2000) == 0 &&
               parseStartupParms(buffer.get(), 1) == 0) {
      parsed = true;
    }
  }
  if (!parsed) {
    // A lone dot is rewritten as an explicit folder parameter, and it is parsed with other flags
    // than the rest.
    int rc = !strcmp(text, ".") ? parseStartupParms("-dir .", 3) : parseStartupParms(text, 1);
    if (rc != 0) {
      // The file-set parser knows nothing of the two options that the viewer takes only in
      // front of everything else; a user who wrote them later learns the rule here.
      // Its messages end their first line with ": " and the option it did not take.
      const char *error = lastErrorText();
      // The last ": " in the first line wins. For "syntax error: unknown option: -conf x" option
      // first points to "unknown option" and finally to "-conf x", which the prefix test accepts.
      // Without such a mark it stays empty and no hint is shown.
      const char *option = "";
      for (const char *p = error; *p && *p != '\n'; ++p)
        if (p[0] == ':' && p[1] == ' ') option = p + 2;
      const bool leading = !strncmp(option, "-conf", 5) || !strncmp(option, "-linux", 6);
      if (leading) logMessage("[note] -linux or -conf must be specified as the very first options.");
      char box[1400];
      snprintf(box, sizeof box,
               "%s\n%sPlease check the syntax and possible missing quotes.\nThe parameter sequence "
               "is also important,\ne.g. -area must be specified before -wrapbin.\n",
               lastErrorText(),
               leading ? "-linux or -conf must be specified as the very first options.\n" : "");
      showMessageBox(box, "Brelvin View: wrong parameters", BOX_OK | 0x40000u);
      *exitCode = 9;
      return 9;
    }
  }
  if (verboseStartup || traceMode) {
    logMessage(" ");
    logMessage("![blue] ===== using file set: =====");
    fileSet.describe(describeFileSetLine);
    logMessage("![blue] ===== end of file set. =====");
  }
  const char *root = fileSet.hasRoot(0) ? fileSet.selectRoot(0) : nullptr;
  // Parameters that name neither a root nor a list of files leave nothing to walk, so the intro is
  // shown and the start counts as successful.
  if (!root && flistCount() == 0) {
    mainText.addText(kIntroText);
    mainText.finish();
    return 0;
  }
  LoadTargetScope target(&mainText);
  int32_t files = 0, folders = 0;
  int64_t bytes = 0;
  int rc = startTreeLoadThread(view, 2, &files, &folders, &bytes);
  // Reaching the load limit is no failure: what was loaded up to then is shown. A user break also
  // keeps the partial result, unless no file and no line arrived; then the program ends with exit
  // code 0, as the user asked for the stop.
  if (rc != 0 && !loadLimitStop) {
    if (userBreak) {
      userBreak = 0;
      walkAbort = 0;
      if (loadedFiles == 0 && loadedLines == 0) {
        showMessageBox("loading stopped,\nnothing to view.", "info", BOX_OK);
        *exitCode = 0;
        return 9;
      }
    } else {
      showMessageBox(lastErrorText(), "error while loading", BOX_OK);
      *exitCode = 9;
      return 9;
    }
  }
  finishStartupLoad(view, root);
  return 0;
}

// The program ends during start-up with the code.
static bool endStartup(int *exitCode, int code) {
  *exitCode = code;
  return false;
}

// Returns true when appRun may start. On false the caller has to end the program with *exitCode: 9
// for most failures, -1 for a window class that cannot be registered, and 0 after a break with
// nothing loaded.
bool appInit(HINSTANCE instance, const char *commandLine, int showCommand, int *exitCode) {
  *exitCode = 0;
  quitValue = 0;
  // The library's layers fill in their shutdown steps and the hooks the lower layers read before
  // any of it runs; without this the exit would free only a part of what it holds.
  startLibrary();
  // 1-5: the global services.
  HRESULT ole = OleInitialize(nullptr);
  // A failure here is shown but start-up continues without OLE.
  if (FAILED(ole))
    startupError("OleInitialize failed", static_cast<int>(ole));
  else
    oleStarted = true;
  clearMessageRing();
  startFileName[0] = 0;
  searchLogHook = searchLogToAppLog;
  codePageClasses.init(static_cast<int32_t>(GetACP()));
  srand(static_cast<unsigned>(currentTick()));
  detectPortableMode();
  startTick = currentTick();
  accentThreshold = 192;
  separatorCharTable.fill();
  wordCharTable.fill();
  messageHook = zmtMessageCallback;
  setToolBanner(kProgramBanner);
  setArchiveSupport(1);
  installLogRouter();
  setTarMemLimit(memLimit);
  setDiskCache(true);
  askHook = askSaveDownloads;
  installSignalHandlers();
  viewHooks.firstView = hookFirstView;
  viewHooks.middleRow = hookMiddleRow;
  viewHooks.setRowText = hookSetRowText;
  viewHooks.setRowAttrs = hookSetRowAttrs;
  viewHooks.redraw = hookRedraw;
  viewHooks.setStatus = hookSetStatus;
  viewHooks.charWidth = hookCharWidth;
  viewHooks.frameWidth = hookFrameWidth;

  // 6-16: the settings.
  int rc = settingsStore.allocate();
  if (rc != 0) return startupError("BVConfig init failed", rc), endStartup(exitCode, 9);
  if (settingsStore.init() != 0)
    return startupError("BVConfig init failed (2)", 9), endStartup(exitCode, 9);
  // The config parser gets the cursor by address and may move it past the options it takes. Only
  // the text from the cursor onward is copied below and treated as load parameters.
  const char *cursor = commandLine ? commandLine : "";
  if (configFile.parseCommandLine(&cursor) != 0)
    return startupError("Config init failed", 9), endStartup(exitCode, 9);
  if (uiLanguage() == 1033) settingsStore.setFlag(SET_SHOWMILES, 1);
  resetBookmarks();
  resetLoadStats(0);
  if (traceMode) {
    readShellDllVersions();
    logMessage("comctl32 = %lxh", static_cast<unsigned long>(shellDllVersions[0]));
    logMessage("shell32 = %lxh", static_cast<unsigned long>(shellDllVersions[1]));
  }
  buildKeywordSets();
  loadBackgroundImage();
  setSnapAttrMask(0xffff);
  strictOrderWording = 1;
  // The frame starts from default values and learns the work area first; the configured area and
  // spacing are then applied to it. Wrong syntax in either is logged and does not stop the start.
  masterFrame = MasterFrame();
  masterFrame.initWorkArea();
  if (configFile.areaText[0] && masterFrame.parseArea(configFile.areaText) != 0) {
    logError(0, "config: wrong syntax for area");
    logError(0, "supply x:y:w:h");
  }
  if (configFile.spaceText[0] && masterFrame.parseSpace(configFile.spaceText) != 0) {
    logError(0, "config: wrong syntax for space");
    logError(0, "supply vertical:horizontal");
    logError(0, "supply top:right:bottom:left");
  }
  size_t length = strlen(cursor);
  // The copy is made because the text is changed later: trailing blanks and separators are cut
  // off, and a help word is erased.
  commandLineCopy = static_cast<char *>(malloc(length + 100));
  if (!commandLineCopy) {
    reportOutOfMemory(5101, static_cast<int64_t>(length + 100));
    return endStartup(exitCode, 9);
  }
  memcpy(commandLineCopy, cursor, length + 1);
  trimRightBlanks(commandLineCopy);
  if (backgroundShown) buildDesktopBackground();
  createFonts();
  // This needs the usable width, so it has to follow the work area and area parsing. The runtime
  // variable and both stored flags are changed together to keep them in agreement.
  if (configFile.autoSelectFont2Width > 0 && masterFrame.usableWidth >= configFile.autoSelectFont2Width) {
    useMainFont2 = 1;
    logMessage("high resolution, using mainfont2");
    settingsStore.setFlag(SET_MAINFONT1_ON, 0);
    settingsStore.setFlag(SET_USEMAINFONT2, 1);
  }
  handCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_HAND));
  arrowCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
  sizeWECursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_SIZEWE));
  sizeNSCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_SIZENS));
  sizeAllCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_SIZEALL));
  ibeamCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_IBEAM));
  lockCursor = LoadCursorA(instance, "CWLOCK");
  if (!lockCursor) logError(0, "failed to load cwlock");
  // The limit is derived from free memory only when the configuration gives none.
  if (!configFile.maxLoadConfigured) {
    configFile.maxLoad = memoryLoadLimit(freePhysicalMemory());
    logMessage("load ask limit = %lu mbytes", static_cast<unsigned long>(configFile.maxLoad));
  }
  helpAtStart = configFile.helpFlag;

  // 17: the window classes.
  if (viewClassId[0])
    snprintf(viewClassName, sizeof viewClassName, "BrelvinView_%s", viewClassId);
  else
    snprintf(viewClassName, sizeof viewClassName, "BrelvinView");
  appInstance = instance;
  appShowCommand = showCommand;
  if (!registerViewClass(instance)) {
    showMessageBox("cannot register view class", "error", BOX_OK);
    return endStartup(exitCode, -1);
  }
  if (!registerFrameClass(instance)) {
    showMessageBox("cannot register master class", "error", BOX_OK);
    return endStartup(exitCode, -1);
  }

  // 18-20: what the command line names.
  char *text = commandLineCopy;
  int32_t tokens = countTokens(text);
  char first[1100];
  firstToken(text, tokens, first, sizeof first);
  bool loadSource = false, folderStart = false, singleTextFile = false;
  // A first token that begins with a dash is an option; anything else is taken as the name of
  // something to load.
  if (first[0] && first[0] != '-') {
    loadSource = true;
    size_t n = strlen(first);
    bool driveRoot = n == 3 && first[1] == ':' && (first[2] == '\\' || first[2] == '/');
    size_t named = n;
    if (!isNetUrl(first) && !driveRoot)
      while (n > 0 && (first[n - 1] == '\\' || first[n - 1] == '/')) first[--n] = 0;
    if (tokens == 1 && n < named) {
      // The parser gets the name without them too (a closing quote stays): a folder named
      // with a trailing separator is no folder to the file layer.
      char *end = text + strlen(text);
      // With quotes the trimming works in front of the closing one, which is then put back: "C:\my
      // docs\" becomes "C:\my docs". The start limit keeps the loop from running over the opening
      // quote.
      bool quoted = end - text >= 2 && text[0] == '"' && end[-1] == '"';
      if (quoted) --end;
      while (end > text + (quoted ? 1 : 0) && (end[-1] == '\\' || end[-1] == '/')) --end;
      if (quoted) *end++ = '"';
      *end = 0;
    }
    if (tokens == 1) {
      Coi *coi = coiCache.get(first);
      if (coi) {
        if (isArchiveName(first) || isArchiveName(coi->name())) setLoadZips(1);
        copyBounded(startFileName, coi->name(), sizeof startFileName);
        // Gives back the reference obtained from the cache; the name has been copied out before
        // that.
        coi->decRef();
      } else {
        coi = new (std::nothrow) Coi(first);
        if (!coi) {
          reportOutOfMemory(5101, static_cast<int64_t>(sizeof(Coi)));
          return endStartup(exitCode, 9);
        }
        if (isArchiveName(first)) setLoadZips(1);
        copyBounded(startFileName, coi->name(), sizeof startFileName);
        // When the cache answers 9 it has not taken the object, so it is deleted here. Otherwise
        // the object is left to the cache, which is why its name is copied first.
        if (coiCache.put(coi->name(), coi, "psf", 0) == 9) delete coi;
      }
      Coi probe(startFileName);
      if (probe.isDir()) {
        folderStart = true;
      } else if (!isNetUrl(first)) {
        settingsStore.setWorkspacePath(first, false);
        settingsStore.setBookmarksPath(first);
        // Only the first line decides. A recognised header sends the file to loadSingleTextFile by
        // clearing loadSource; any other file, or one that cannot be opened, keeps loadSource and
        // goes through the file-set parser.
        FILE *f = fopen(first, "rb");
        if (f) {
          char line[4087];
          if (fgets(line, sizeof line, f)) {
            if (isInterleavedAttributesHeader(line)) {
              colourTextStart = 1;
              loadSource = false;
              singleTextFile = true;
            } else if (isSnapfileHeader(line)) {
              loadSource = false;
              singleTextFile = true;
            }
          }
          fclose(f);
        }
      }
    }
  }
  if (isHelpWords(text)) {
    helpAtStart = 1;
    text[0] = 0;
  }
  // A single unknown option such as -x loads nothing, whereas two or more tokens do. A recognised
  // snapshot has one token and loadSource cleared, so load is false and the single-file branch
  // below is taken.
  bool load = !strncmp(text, "-dir", 4) || !strcmp(text, ".") || loadSource || tokens >= 2;
  if (!load && !text[0]) {
    mainText.addText(kIntroText);
    mainText.finish();
  }

  // 21-23: the images and the first view.
  if (iconSheet.decodePng(embedded_icon_sheet_png, embedded_icon_sheet_png_size) != 0) {
    showMessageBox("cannot load\nimage resources (1)", "fatal error", BOX_OK);
    exitProgram(9);
    return endStartup(exitCode, 9);
  }
  if (iconSheet2.decodePng(embedded_icon_sheet2_png, embedded_icon_sheet2_png_size) != 0) {
    showMessageBox("cannot load\nimage resources (2)", "fatal error", BOX_OK);
    exitProgram(9);
    return endStartup(exitCode, 9);
  }
  // Clearing the flag here also stops the dictionary build at the end of this function, which
  // tests the same flag.
  if (noDictionary) {
    settingsStore.setFlag(SET_GLOBALDICT, 0);
    logMessage("dictionary disabled by -nodict.");
  }
  if (!scratchView) scratchView = new (std::nothrow) TextView();
  TextView *view = masterFrame.insertView(0);
  if (!view) return endStartup(exitCode, 9);
  view->search.fastLoad = configFile.fastLoad;
  view->highlightList();
  if (helpAtStart) view->openHelp(nullptr);
  view->redraw();
  if (configFile.clip.anyActive()) setClipViewer();

  // 24: the start-up load.
  if (load) {
    // The load functions have already set *exitCode and shown their message, so nothing more is
    // reported here.
    if (runStartupLoad(view, text, folderStart, exitCode) != 0) return false;
  } else if (singleTextFile) {
    if (loadSingleTextFile(view, first, exitCode) != 0) return false;
  }
  // Rows composed while the load was busy are blank; the busy state has ended now.
  if (load || singleTextFile) view->refresh();

  // 25-30: bookmarks, menu, dictionary.
  if (!settingsStore.hasBookmarksPath()) settingsStore.setBookmarksPath("zz-bookmarks");
  if (configFile.checkBookFiles) view->prepareStartBookmarks();
  // Sets 1 to 9 can be opened at the start; another value, such as 0, opens none. The screen is
  // filled before the set is opened on it.
  if (configFile.startBmSet >= 1 && configFile.startBmSet <= 9) {
    view->fillScreen();
    view->openBookmarkSet(configFile.startBmSet);
  }
  if (settingsStore.hasBookmarksPath())
    wordDictionary.loadSuggestions(settingsStore.bookmarksPath(), 1);
  startupDone = 1;
  startupComplete = 1;
  if (view->hasOnlyIntro()) view->refresh();
  masterFrame.updateMenu();
  configFile.clearTouched();
  startTick = currentTick();
  // Started last, when the text is loaded and the start-up flags are set.
  if (settingsStore.getFlag(SET_GLOBALDICT)) startDictionaryBuild(view);
  return true;
}

// Runs until GetMessageA returns 0 for the quit message, whose wParam becomes the result. A return
// of -1 means an error; the loop ends then too, with result 0.
int appRun() {
  MSG msg;
  int got;
  while ((got = GetMessageA(&msg, nullptr, 0, 0)) != 0) {
    if (got == -1) break;
    // The find dialog gets messages first, so that keys such as Tab work in it. What it has
    // handled must not be dispatched again.
    if (findDialog && IsWindow(findDialog) && IsDialogMessageA(findDialog, &msg)) continue;
    // It translates the keys itself; a second translation would type every character twice.
    filterTranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  quitValue = got == 0 ? static_cast<int>(msg.wParam) : 0;
  return quitValue;
}

void appShutdown() {
  // Bookmarks are saved first because this needs the first view and the settings, which are
  // released further down. A set of -1 means that none is active, and only a save result above 1
  // is logged as an error.
  if (settingsStore.hasBookmarksPath() && activeBookmarkSet != -1 && viewCount > 0 &&
      hasBookmarksToSave(viewTable[0], 1) &&
      viewTable[0]->saveBookmarkSet(activeBookmarkSet, 5101) > 1)
    logError(0, "cannot write bookmark file");
  clipRecord.clear();
  wordDictionary.freeSuggestions();
  wordDictionary.clear();
  // Views are deleted before mainText is cleared, since a view may still be attached to that
  // store. The table entries, the count and the last active view are reset so that no pointer to a
  // deleted view remains.
  for (int32_t i = viewCount - 1; i >= 0; --i) {
    delete viewTable[i];
    viewTable[i] = nullptr;
  }
  viewCount = 0;
  lastActiveView = nullptr;
  delete scratchView;
  scratchView = nullptr;
  if (masterFrame.frameWindow) DestroyWindow(masterFrame.frameWindow);
  masterFrame.frameWindow = nullptr;
  freeCollectedMessages();
  mainText.clear();
  iconSheet.release();
  iconSheet2.release();
  // The list holds the addresses of the global handles, so each can be set to null after its font
  // is deleted; a second shutdown would then skip it.
  HFONT *fonts[] = {&mainfont, &mainfont2, &smallfont, &smallfont2, &menufont};
  for (HFONT *f : fonts) {
    if (*f) DeleteObject(*f);
    *f = nullptr;
  }
  freeDesktopBackground();
  freePictureBitmap();
  freePictures();
  freeKeywordSets();
  shutdownLibrary();
  configFile.clear();
  configFileBackup.clear();
  // Null when appInit ended before making the copy, which free accepts.
  free(commandLineCopy);
  commandLineCopy = nullptr;
  viewHooks = ViewHooks();
  viewNestingEntries = 0;
  startupDone = 0;
  colourTextStart = 0;
  // Windows has to see the windows of a class destroyed before the class can be unregistered, so
  // this comes after the views and the frame window are gone.
  unregisterWindowClasses(appInstance);
  if (oleStarted) OleUninitialize();
  oleStarted = false;
}
