#pragma once
#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "base/printf_format.h"
#include "base/tables.h"
#include "render/render_context.h"
#include "gui/paint/view_menus.h"
#include "search/path_selection.h"
#include "search/search_context.h"
#include "search/search_scan.h"
#include "render/surf_flight.h"
#include "gui/input/assist_popup.h"
#include "gui/frame/hit_rect.h"
#include "gui/paint/toggle_panel.h"

class TextStore;
class TextBlock;
struct RecordSink;
struct RecordSource;
class DrawCache;
struct PictureHotZone;

constexpr int kScreenRows = 600;
constexpr int kRowSlot = 802;
constexpr int kRowTextMax = 800;
constexpr int kGridColumnsMax = 790;
constexpr int kGridRowsMax = 590;
constexpr int kMaxViews = 100;
constexpr int kStatusMax = 4095;

// A view's position and search state; a bookmark is a copy of it.
struct ViewPosition {
  uint8_t remarkOnly = 0;
  uint8_t caseSensitive = 0;
  // 304 and 300 typed characters; a mask set from elsewhere keeps 303 and 299.
  char findMask[kMaskTextSize] = {};
  char pathMask[kPathMaskMax + 2] = {};
  // The path selection's file-match values.
  int32_t selectedFiles = -1;
  int32_t firstSelectedLine = -1;
  int64_t selectedLines = -1;
  uint8_t filteredMark = 0;
  int32_t maskScrolled = 0;
  int32_t tabSize = 3;
  int32_t hOffset = 0;
  int32_t posFlag = 1;
  int32_t focusMode = 1;
  int32_t focusRow = 3;
  uint32_t topLine = 0;
  uint8_t inUse = 0;

  // Typing into the masks and what the last search found.
  int32_t findCursor = 0, pathCursor = 0;
  int32_t findScroll = 0, pathScroll = 0;
  uint8_t pathFocus = 0;
  uint32_t hitCount = 0;
  int32_t resultLine = -1;
  int32_t spotLine = 0;
  int32_t overviewSize = 0;
  uint8_t overviewMarks[kOverviewBytes] = {};
  int64_t searchMillis = 0, searchTicks = 0;
  int64_t linesScanned = 0;
  uint8_t changed = 0;
  uint8_t storedMark = 0;
  const TextBlock *cachedSpotBlock = nullptr;
  // Set by a bookmark jump and by copying another view's state: no no-hit notice once.
  uint8_t noHitSuppressed = 0;
  // The compiled masks; pathExpr is empty while the path mask is.
  SearchExpression findExpr;
  SearchExpression pathExpr;
  // The start of the last text copied with a line flash; a bookmark's label (the selected text
  // or the remark).
  char clipText[500] = {};
  // Bookmarks: the word picked by a click, the bookmarked line's text (to find it again), the
  // cursor line, the anchor that survives a reload, and the slot flags.
  char pickedWord[500] = {};
  char lineText[500] = {};
  int32_t cursorLine = 0;
  int32_t blockIndex = 0, lineInBlock = 0;
  uint8_t ignoreContext = 0;
  uint8_t lost = 0;

  bool hasSearchContext() const { return findMask[0] != 0 || pathMask[0] != 0; }
  bool usesSearchContext() const { return hasSearchContext() && !ignoreContext; }
  // Takes over only the place of a bookmark: the masks stay.
  void copyPlace(const ViewPosition &bookmark);

  // The block of the spot line, looked up again unless one is cached and the cache may be used.
  const TextBlock *spotBlock(TextStore &store, bool useCache);
};

// The three things a view can show.
enum ViewMode : int32_t { VIEW_NORMAL = 0, VIEW_FILTERED = 1, VIEW_FILE_LIST = 2 };

// What a view was when its filtered list was made; restored on leaving it.
struct FilterSaved {
  int32_t mainLineCount = 0;
  uint8_t multiFile = 0;
  uint8_t sameLineNames = 0;
  uint8_t bookmarkBar = 0;
  // The position was kept by the first build; later builds within the list keep it.
  uint8_t positionSaved = 0;
};

// Where the view stood in the filtered view it left last, so that the same filter returns there.
struct LastFilterMask {
  char mask[300] = {};
  uint32_t topLine = 0;
  int64_t markedLine = -1;
  uint8_t hasMarked = 0;
};

// A key that edited a mask, for the typing rate.
struct KeyStroke {
  int64_t tick = 0;
  int32_t key = 0;
};

// A mouse selection: inside one line (lastLine -1) by columns of the expanded line, or whole
// lines.
struct ViewSelection {
  int32_t mode = 0;
  int64_t firstLine = -1, lastLine = -1;
  int32_t firstColumn = -1, lastColumn = -1;
  uint8_t gesture = 0;
  int32_t nonBlankCount = 0, blankCount = 0;
  uint8_t endExclusive = 0;
};

// A help picture placed by the last composition, in pixels of the view.
struct PlacedPicture {
  int32_t picture = -1;
  int32_t left = 0, top = 0, right = 0, bottom = 0;
};
constexpr int kMaxPlacedPictures = 10;

class TextView {
 public:
  TextView();
  ~TextView();
  TextView(const TextView &) = delete;
  TextView &operator=(const TextView &) = delete;

  // Window and lifetime.
  int createWindow(HWND parent, int32_t x, int32_t y, int32_t w, int32_t h);
  void destroyWindow();
  void attachStore(TextStore *textStore);
  void setTitle(int show, const char *format = nullptr, ...) ZMT_PRINTF(3, 4);
  const char *titleArrow();
  HWND windowHandle() const { return window; }

  // Drawing requests.
  void redraw();
  void refresh();
  static void refreshAllViews(int noRefill);
  void update(int code);
  static void updateAll(int code);
  void updateOthers(int code);
  void rememberFocusLine();
  void restoreFocusLine();
  void resetButtonBarEdge() { buttonBarLeft = 0; }

  // Table and neighbours.
  TextView *lview();
  TextView *rview();
  TextView *lviewWrap();
  TextView *rviewWrap();
  static TextView *viewByNumber(int32_t number);
  static void commandAllViews(int32_t id, int32_t a, int32_t b);
  bool isHiddenByMaximize();

  // Settings and small state.
  static bool usesLocalHighlights();
  StringTable *highlightList();
  void clearButtonState();
  const char *filePrefix();
  void setPrefixFlags(uint8_t mode, uint8_t sameLine);
  void setCurFile(const char *path);
  int32_t countFilesMatching(const char *masks);
  void setNamedValue(const char *name, int64_t value);
  void clearNamedValue();
  void setHeldKey(int bit);
  void clearHeldKey(int bit);
  void cancelFindMaskReset(int noRedraw);

  // Activation and the transfer of state between views.
  void setActive(int on);
  static void markActive(TextView *view);
  void activate(int force);
  void onViewActivate(int on);
  void onAppActivate(int on);
  static void clearReloadSkipped();
  static void redrawViewNumber(int32_t number, int noRefill);
  void copyStateFrom(TextView *source, int full);
  void moveStateFrom(TextView *source);
  static void suspendFilters(int remember);
  static void resumeFilters(int argument);
  void saveBookmarkSpots();
  void restoreBookmarkSpots(int reanchor);
  int locateMouse(int32_t x, int32_t y, TextBlock **outBlock = nullptr);
  void showFileName();
  int gotoClipText(int atEnd, int32_t line);
  void clearTextAndBookmarks();
  const char *askOpenFile(const char *title);
  const char *askSaveFile(const char *title, const char *defaultName);

  // Tiling, maximising and borders.
  void toggleMaximize(int restore);
  int changeWeight(int direction);
  int onBorderClick(UINT msg, int32_t x, int32_t y, int32_t row, int32_t column, int32_t cols);
  void raiseViews(int keepOrder);
  int takeOverWindowRect(int adopt);
  static bool isTwoOrThreeViews();

  // Message handler helpers.
  void keepEndVisible(int refreshView);
  void scrollPartner(int32_t delta, int refreshView);

  // Toggles and closing.
  int cutPathMask();
  void toggleBookmarkDisplay(int fontStep);
  void toggleAutoFilter();
  void onF12();
  void togglePositionHighlight();
  void cycleResultFocus();
  void toggleFilterFileNames();
  void toggleSearchSequence();
  void toggleFilterHighlights();
  void toggleTabDisplay();
  void toggleSearchOperators();
  void resetFonts();
  void redrawOthers();
  void onCtrlShiftL();
  int lastRowColumn();

  // Entries of the buttons, search, marks and clipboard that the handlers above call.
  bool hitButton(HitRect &button, int32_t x, int32_t y, int testOnly);
  void setTooltip(const char *text, int keepPosition, int32_t x, int32_t y);
  void showInfoBox(const char *text, int kind);
  void showStatsInfo(bool asTooltip, int32_t x, int32_t y);
  void clipboardStatsText(char *buffer, int32_t size);
  // The statistics tooltip's text: the path selection, the whole text, the last search and the
  // clipboard.
  void statisticsText(char *buffer, int32_t size);
  void onBeforeClose();
  void setWheelHitMode(int on, int tag);
  bool runUserKey(const char *name, int unused);
  void saveBookmarkSpot(ViewPosition *slot, int32_t slotIndex);
  void restoreBookmarkSpot(ViewPosition *slot, int32_t slotIndex, int flag);
  void saveAnchor(ViewPosition *slot);
  void restoreAnchor(ViewPosition *slot);

  // Tiling.
  void setWindowRect(int32_t x, int32_t y, int32_t w, int32_t h);
  void moveWindow(int32_t x, int32_t y, int32_t w, int32_t h);

  // Geometry, fonts and layout questions.
  void measureFonts(HDC dc);
  void recalcRowsColumns();
  int32_t wrapWidth();
  int32_t resultFocusRow();
  int32_t middleRow() { return middleFocusRow; }
  bool isMaximized() const { return maximised != 0; }
  bool isWideLayout();
  bool isUnstacked();
  bool isTwoThirdsWide();
  bool isHalfWide(int exact);
  bool hasScrollBar();
  // Where the scroll bar stands in a client area of that size: its left, the top of its first
  // sprite and the top of its last one (20 px high).
  void scrollBarPlace(int32_t width, int32_t height, int32_t *x, int32_t *top, int32_t *bottom);
  // Whether a text row from y, one line high, lies beside the scroll bar (in the window's size
  // now): such a row ends before the bar. And the bar's left edge.
  bool besideScrollBar(int32_t y);
  int32_t scrollBarLeft();
  bool isOnScrollBar(int32_t x, int32_t y);
  int scrollBarZone(int32_t x, int32_t y);
  bool bookmarksShown();
  int bookmarkBarMode();
  bool showsBookmarkBar();
  bool hasNamedFileHeaders();
  void keepColumnVisible(int32_t column, int32_t line);

  // Screen rows.
  void setRowText(int32_t row, const char *text, int trim, int32_t padColumn);
  void setRowAttrs(int32_t row, const char *attrs, uint8_t kind);
  const char *rowTextOf(int32_t row) const { return rowText[row]; }

  // Line source: forced reads the main text whatever the filter mode is.
  const char *lineText(int32_t index, int forced = 0);
  const char *lineTextFlags(int32_t index, uint32_t *flags, int forced = 0);
  const uint32_t *lineFlags(int32_t index, int forced = 0);
  uint32_t *lineFlagsAlt(int32_t index, int forced = 0);
  int32_t lineCount(int forced = 0);
  const char *displayLineText(int32_t index, int flags);
  TextBlock *blockForLine(int32_t line, int32_t *outIndex = nullptr);
  int32_t blockIndexForLine(int32_t line);
  static uint8_t syntaxFamily(uint32_t flags) { return static_cast<uint8_t>(flags & 0xff); }
  bool showingIntro();
  // With only the intro loaded true; else, with exactly two blocks, the second is given out.
  bool hasOnlyIntro(TextBlock **outBlock = nullptr);

  // File monitor state.
  void startMonitor(const char *path, int32_t delayMs);
  bool isMonitoring() const { return monitorPath[0] != 0; }
  void stopMonitor();
  static bool anyMonitoring();
  static void stopAllMonitors();

  // Status line.
  void showStatus(const char *message, uint8_t redraw, uint8_t noLog);
  void holdStatus(int32_t milliseconds);
  void showStatusf(const char *format, ...) ZMT_PRINTF(2, 3);
  void setStatusf(const char *format, ...) ZMT_PRINTF(2, 3);
  void showStatusfUnlogged(const char *format, ...) ZMT_PRINTF(2, 3);
  void showBlueStatus(const char *message, uint8_t redraw, uint8_t noLog);
  void showBlueStatusf(const char *format, ...) ZMT_PRINTF(2, 3);
  void showErrorStatusf(const char *format, ...) ZMT_PRINTF(2, 3);
  const char *statusTextOf() const { return statusText; }
  int64_t statusExpiry() const { return statusExpiryTick; }

  // Other subsystems' entries that the views call.
  LRESULT onMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  int onCommand(int32_t id, int32_t a, int32_t b);
  void onTimer(UINT_PTR id);
  int closeOrExit(int force);
  void fillScreen(int callerTag = 0);
  void composeBottomLines();
  // Composes the bottom lines again for a bar the paint has placed anew, showing what the last
  // composition showed once (a message, a suppressed no-hit notice).
  void recomposeBottomLines();
  void armHoverTimer();
  int scrollMaskTexts();
  uint32_t clampLine(int64_t line);
  // Help text, how-to popups and about box.
  int openHelp(const char *link);
  int showHowTo(int32_t id);
  int showAbout();
  int showAboutHelp();
  void clearSelection(int tag);
  void clearMarkedRange();
  void prepareStartBookmarks();
  void openBookmarkSet(int32_t set);
  int saveBookmarkSet(int32_t set, int tag);
  TextView *leaveFilter(int noSync = 0);

  // Search: path selection and mask setters.
  int buildFileSelection(int compile);
  // The selection's counts as the status lines and the statistics show them, taken anew when
  // the text changed since they were counted (a load, an append, a reload).
  void refreshFileCounts();
  int32_t nextSelectedFile(int32_t blockIndex);
  int32_t prevSelectedFile(int32_t blockIndex);
  int isFileSelected(int32_t blockIndex);
  void resetFileSelection();
  static void resetAllFileSelections();
  int setFindMask(const char *text, int redrawOnly);
  int setPathMask(const char *text, int noArm);
  void setPendingFindMask(const char *text, int32_t delayMs);
  void setLinkPathFormat(const char *text);
  void prepareSearch(bool describe);

  // Search: typing and the trigger.
  void typeSearchKey(int32_t key);
  int proposeCompletion(const char *mask);
  void noteKeystroke(int32_t key);
  int32_t searchDelay();
  void armSearchTimer(int retry);
  void syncFindDialog();
  int32_t bookmarkHoverDelay();
  bool isMouseOnText(int level);
  bool testMouseOnText(int level);
  bool mouseOnFileText();
  void showTimedStatus(const char *message);
  void closePopup(int tag, int mode3Only);
  void setPositionSource(int source);
  void setUndoPoint(const char *tag);
  void updateCursor();
  bool hoverTooltips(int32_t x, int32_t y);
  void onClipboardChanged();
  bool markFindMaskReset();

  // Search: timers and the run.
  void runSearch(int noInterrupt);
  void setResultLine(int64_t line);
  void jumpToSelectedFile(int refill);
  void applyTimeSchedule();

  // Search: filtered view and list of files.
  int32_t viewMode(int listAsNormal = 0) const;
  bool isFileList() const { return filterMode == VIEW_FILE_LIST; }
  bool isMultiFile() const { return multiFile != 0; }
  void toggleFilterView();
  void toggleFileList();
  void toggleFilter(int32_t mode, int quiet, int tag);
  int createFilterIndex(int32_t mode, int noSync);
  // After a change of the view's height: a shown filtered view or list of files is laid out
  // anew (a short one centred again) and keeps its place, though never past its end.
  void relayoutFilter();
  // A filtered view or list of files that stands past its end moves back so that its last row
  // is the last one shown.
  void keepFilterInView();
  void beforeSearchFilter();
  void narrowToCurrentFile(int search);
  uint32_t clampLineEnd(int64_t line);

  // Keys: the key, character and ALT-key branches of the message handler.
  LRESULT onKeyMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  LRESULT onKeyDown(WPARAM key, LPARAM lp = 0);
  LRESULT onKeyUp(WPARAM key);
  // Closes the menus, panels, popup, info box and sticky tooltip that lie over the text; true
  // when one was open.
  bool closeWhatIsOpen();
  LRESULT onCharacter(WPARAM wp);
  LRESULT onSysKeyDown(HWND hwnd, WPARAM key, LPARAM lp);
  LRESULT onSysKeyUp(HWND hwnd, WPARAM key, LPARAM lp);
  void onControlLetter(char letter);
  int32_t pageSize();
  bool hasSelection() const;
  bool dividedIntoFiles();
  enum MaskMove { kMaskHome, kMaskEnd, kMaskLeft, kMaskRight };
  void moveMaskCursor(int how);
  void cycleMaxSearchDelay();
  void applyPowerSettings();
  void stepBackpale();

  // Commands.
  void showTabSize();
  bool firstHitIsHighlightable();
  int bookmarkCurrentPosition(int withRemark);
  int editConfigInNotepad();
  void openUpdatePage();
  void setSearchOption(int32_t control, int32_t value);

  // Entries of the marks, search and setup parts that keys and commands call.
  // Bookmarks and history.
  void saveBookmarks();
  int copyBookmarkList();
  void selectBookmarkSet(int32_t set);
  void shiftBookmark(char direction, int select);
  int stepBack(int probe);
  int stepForward(int probe);
  void clearHistory();
  int gotoBookmark(int32_t slot, int withPath, int undoPoint);
  void editBookmarkRemark(int32_t slot);
  int32_t historySlot(int32_t i);
  int32_t historyNext(int32_t i);
  int32_t historyPrev(int32_t i);
  const char *bookmarkFileName(ViewPosition *position, int32_t *outHeaderLine);
  // Rows shown above a re-anchored bookmark's line.
  int32_t bookmarkContextRows();
  // Finds a bookmark's line again after a reload; the unfound are marked lost.
  void relocateAfterReload(ViewPosition *slot);
  int relocateBookmark(ViewPosition *bookmark, int32_t relativeLine);
  int relocateBookmarkNearby(const char *tag, ViewPosition *bookmark, int byLine, int withinFile,
                             int report);
  int relocateBookmarkGlobally(const char *tag, ViewPosition *bookmark, int byLine, int report);
  bool askFarBookSearch(const char *label);
  // Bookmark lists and sets.
  int32_t commonPathLength();
  int importBookmarkList(const char *text);
  int importBookmarkLine(int32_t slot);
  void showBookmarkImportSummary(int result);
  int writeBookmarkRecord(RecordSink &out, ViewPosition *bookmark, int32_t commonLength);
  int readBookmarkRecord(RecordSource &in, int32_t slot, ViewPosition *defaults);
  int loadBookmarkSetFile(int32_t set, ViewPosition *defaults, int32_t *outLost);
  int loadBookmarkSet();
  int clearBookmarkSet();
  // Selections and the clipboard.
  void stampControlDown();
  void onShiftReleased();
  void onControlReleased();
  void onAltReleased();
  int pasteClipboard(int importOnly);
  // Jumps, selections and user commands.
  // Jumps: the word, line or reference under the mouse, and hand-overs to other views. Flags of
  // the hand-over: 1 horizontal shift 0, 2 no activation, 8 always a new view, 16 keep the
  // receiver's own state.
  int markRange(int wholeLine, int raw);
  int checkWordAt(int32_t row, int32_t column);
  int jumpToReference(int pathOnly);
  int gotoLineInBlock(TextBlock *block, int32_t offset);
  int64_t mainLineOf(int64_t line);
  int followLink(int64_t line, int32_t column, int newView, int *outFound, int probe);
  TextView *handToView(const char *text, char target, int flags);
  TextView *searchInView(const char *text, int64_t topLine, int64_t selected, char target,
                         int flags, int tag, TextView *targetView);
  TextView *searchInNextView(const char *text, int64_t topLine, int64_t selected, char target,
                             int flags, int tag);
  TextView *nearbyEditorView();
  // The text of screen row (line) as the mouse sees it: the title row's text where it is shown,
  // else the line, TABs expanded unless raw; column moves by the horizontal shift.
  int32_t mouseRowText(int32_t row, int64_t line, int raw, char *out, int32_t size,
                       int32_t *column);
  void armMarkedRangeTimer();
  // Selections.
  void trackSelection(int64_t line, int32_t column, int gesture, int flags);
  int actOnSelection(int search, int bookmark, char mode, int flags);
  int selectWordAt(int32_t row, int32_t column, int fromLineStart);
  int pickWordAndCopy(int32_t row, int32_t column);
  void flashSelection();
  int selectMarkedRange();
  void saveSelection();
  void restoreSelection();
  int insertIntoMask(const char *text);
  void showLineAtFocus(int64_t line);
  void mouseMoveHook();
  void mouseDownHook();
  // User commands.
  int runUserCommand(const char *text, int action, int target = 0, char *outMark = nullptr,
                     int flags = 0, const char *rest = nullptr);
  int openInEditor();
  // Search steps, toggles and dialogs.
  bool ctrlDOverride();
  void openFindDialog(int flag);
  bool showHighlightDialog();
  bool showRemarkDialog(int mode);
  // Setup.
  int openSetup();
  int openSetupWorkspace();

  // Goto line and the same file in another view.
  int gotoLineDialog();
  int jumpToSameFile();
  int sameLineText(const char *a, const char *b);
  bool findSimilarLine(int32_t line, int32_t *outOffset, int *outCode);

  // Scrolling by lines and pages.
  void scrollUpLine();
  void scrollDownLine();
  void scrollUpLines(int32_t n);
  void scrollDownLines(int32_t n);
  // Clipboard copies and the clip dialog.
  int copyLinesToClipboard(int32_t first, int32_t end, int32_t *outLines, int64_t *outBytes);
  int copyVisibleText();
  int copyAllText();
  int copyViewText(int all);
  int showCopyStatus();
  int openClipDialog();
  int loadClipboard(int mode);

  // Search: hit and file steps.
  int nextHit();
  int prevHit();
  int stepToNextHit(int64_t start);
  int stepToPrevHit();
  void visibleLineRange(int64_t *first, int64_t *last);
  int prevFile();
  int nextFileEnd();
  int copyTrimmedText(const char *text, int64_t flashAt, int flags);

  // Search switches.
  void cycleFindMaskReset(int toggleOnly);
  void toggleGrayExcluded();
  void toggleClipWordGroup();
  void markClipWords(const char *line, char *attrs, int32_t length);
  void toggleLineMatch();
  void toggleEasySettings();
  void activateEasySettings();
  void onCtrlB();

  // Screen composition.
  int32_t headerRowCount();
  // The rows that show text lines, one notion for the composition, the page keys, the jumps and
  // the copies: the header rows and the title row (when the title is shown at that top line)
  // cover the lines above the first text row; the two mask lines end them.
  const char *titleAt(uint32_t top, char *fill);
  int32_t firstTextRow(uint32_t top);
  int32_t firstTextRow() { return firstTextRow(pos.topLine); }
  int32_t textRowCount();
  int64_t firstVisibleLine();
  int64_t lastVisibleLine();
  // The top line that shows a line on the given screen row, or on the first text row when that
  // row is covered; and the top line that shows it with that many text rows above it.
  uint32_t topLineForRow(int64_t line, int32_t row);
  uint32_t topLineWithRowsAbove(int64_t line, int32_t above);
  // The result focus row as a line and back: a focus row above the first text row counts as
  // the first text row.
  uint32_t topLineForFocus(int64_t line) { return topLineForRow(line, resultFocusRow()); }
  int64_t lineAtFocusRow();
  bool isTextRow(int32_t row);
  bool isTitleRow(int32_t row);
  int32_t visibleExtent(const char *text, int32_t *start, int32_t *length);
  void markMaskOperators(const char *mask, char *attrs, int32_t length);
  int32_t textAreaRight() const { return innerWidth - 8; }
  int32_t textAreaColumns() const;
  int32_t countAutoHighlights();
  void composeTextRows(int32_t row, int32_t lastRow, bool busy, bool showHits, bool syntaxOn,
                       TextBlock *mouseBlock, int64_t startTick);

  // Reload of changed files, wrap and the file monitor. flags: 1 no scan time limit, 2 the
  // automatic reload (mask and size delay), 4 with 2 large files too, 8 forced, 16 quiet.
  // A width above 0 wraps or unwraps instead. The number of texts reloaded or wrapped.
  int reloadChanged(int32_t flags, const char *name, TextBlock *block, int32_t width,
                    uint8_t stream);
  int reloadOne(TextBlock *block);
  // CONTROL+W: wraps or unwraps the text under the mouse; 1 when there is none or while busy.
  int reloadNamed(uint8_t stream);
  void fileMonitorTick();
  // The configuration file and the fonts.
  int editConfigFile();
  int createConfigFile(const char *path);
  // 0 taken, 5 cancelled, 6 no font selected, 7 not fixed pitch (slots 0 and 1).
  int chooseFont(int32_t slot);
  int takeChosenFont(int32_t slot, const LOGFONTA &font);
  void toggleMainFont();
  void toggleBookFont();
  void refitAfterFontSwitch();

  // Painting: the view paint, the row drawer and the paint helpers.
  int paint(HWND hwnd, int32_t x0, int32_t y0);
  void releasePaintObjects();
  int drawRow(HDC dc, HDC cdc, HFONT font, int32_t key, int32_t x, int32_t y, int32_t sourceOffset,
              int32_t height, int32_t columns, int32_t rightLimit, const char *text,
              const char *attrs, int bypass, int kind);
  int drawRowDirect(HDC dc, int32_t x, int32_t y, int32_t columns, int32_t *rightLimit,
                    const char *text, const char *attrs, int kind);
  int drawLoadGauge(HDC dc, HDC sheetDc);
  void fillRect(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom, COLORREF colour);
  void drawSprite(HDC sheetDc, int32_t sx, int32_t sy, int32_t w, int32_t h, HDC dc, int32_t x,
                  int32_t y);
  void drawButton(const char *name, int state, HDC dc, int32_t x, int32_t y, HitRect *rect,
                  int32_t width);
  void resetHitRects();
  void drawScrollBar(HDC dc, int32_t clientHeight);
  void drawRoundedFrame(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom,
                        COLORREF topColour, COLORREF leftColour, COLORREF rightColour,
                        COLORREF bottomColour, int activeFlag);
  bool canStepBack();
  bool canStepForward();
  // The chrome and the overlays drawn inside the paint.
  void drawAssistBar(HDC dc, int32_t x0, int32_t y0);
  void drawLoadShow(HDC dc);
  void drawFrame(HDC dc);
  void drawBookmarkBar(HDC dc);
  void drawEventLog(HDC dc, int32_t y0);
  void drawWindowButtons(HDC dc);
  void drawBottomBar(HDC dc, int32_t y0);
  void drawStatusIcons(HDC dc);
  // The buttons beyond the bars, each only where it fits: the load, settings and bookmark-set
  // row at the top, the hint and switch buttons beside the find and path lines, the open button
  // of an empty view.
  void drawTopRowButtons(HDC dc, int32_t y0);
  void drawFindLineButtons(HDC dc);
  void drawEmptyViewButton(HDC dc);
  void drawInfoBox(HDC dc, int32_t y0);
  void drawPopups(HDC dc, int32_t x0);
  void drawOverlayBoxes(HDC dc, int32_t x0, int32_t y0);
  bool hasResultsToFocus();
  bool isBookmarkDropTarget();

  // Word dictionary, find dialog, word highlights, hit clicks and the bookmark bar gestures.
  void resumeStalledDictionary();
  int toggleWordHighlight(const char *word, const char *colour, int remove, int report);
  void addHighlightEntry(const char *entry, int refresh);
  void quickHighlight(int32_t row, int32_t column, int allViews);
  int countHitWord(const char *line);
  int openFilteredLine(int32_t row, int32_t column, int anywhere);
  int openFilteredLineElsewhere(int32_t row, int32_t column, char mode, int anywhere);
  bool clickBookmarkBar(int32_t x, int32_t y, int remove, int mode, int32_t *outIndex,
                        int32_t *outExtra);
  bool pickTargetView(int32_t anchorX, int32_t x);
  int hitTabStrip(int32_t x, int32_t y, int32_t *outSet);
  bool clickOverviewStrip(int32_t x, int32_t y);
  bool hitBookmarkBarEdge(int32_t x, int32_t y);
  bool resizeBookmarkBar(int32_t x, int32_t y);
  bool endBookmarkBarResize(int32_t x = 0, int32_t y = 0);
  bool beginBookmarkDrag(int32_t x, int32_t y);
  bool dragBookmark(int32_t x, int32_t y);
  bool endBookmarkDrag(int32_t x = 0, int32_t y = 0);

  // Mouse input: the move and button branches of the message handler.
  LRESULT onMouseMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  LRESULT onMouseMove(HWND hwnd, WPARAM wp, LPARAM lp);
  LRESULT onLeftDown(HWND hwnd, WPARAM wp, LPARAM lp);
  LRESULT onLeftUp(HWND hwnd, WPARAM wp, LPARAM lp);
  LRESULT onRightDown(HWND hwnd, WPARAM wp, LPARAM lp);
  LRESULT onRightUp(HWND hwnd, WPARAM wp, LPARAM lp);
  LRESULT onMiddleDown(HWND hwnd, WPARAM wp, LPARAM lp);
  LRESULT onMiddleUp(HWND hwnd, WPARAM wp, LPARAM lp);
  // A click outside the text rows: 1 when something took it.
  int onOuterClick(UINT msg, int32_t x, int32_t y);
  // Entries of the buttons, the selections, the bookmark bar and the popup that the mouse calls.
  bool overTextButton(int32_t x, int32_t y);
  bool overFindLineButton(int32_t x, int32_t y);
  int onButtonClick(int32_t x, int32_t y, int right);
  int onButtonClickAlt(int32_t x, int32_t y, int right);
  int runPopupAction(int32_t action, int32_t kindCode);

  // Fields, in the order the object lays them out.
  HWND window = nullptr;
  char rowText[kScreenRows][kRowSlot] = {};
  char rowAttrs[kScreenRows][kRowSlot] = {};
  uint8_t rowKind[kScreenRows] = {};
  int32_t charWidth = 0;
  int32_t lineHeight = 0;
  int32_t bookCharWidth = 0, bookLineHeight = 0;
  int32_t smallCharWidth = 0, smallLineHeight = 0;
  int32_t columns = kGridColumnsMax;
  int32_t rows = kGridRowsMax;
  uint32_t spareFlags[2] = {};
  TextStore *store = nullptr;
  DrawCache *drawCache = nullptr;
  char **filteredLines = nullptr;
  // One word per entry: marks of global line n in the high bits, the family of row n below.
  uint16_t *filterMarks = nullptr;
  int32_t filteredCount = 0;
  int32_t filterMode = 0;
  int32_t savedFilterMode = 0;
  int32_t selectedLine = -1, selectedLine2 = -1;
  int32_t filterFileNames = 1;
  uint8_t highlightWholeLine = 0;
  uint8_t oneClickSearch = 0;
  int32_t focusLine = -1;
  char namedText[552] = {};
  int64_t namedValue = 0;
  int64_t relRect[4] = {};
  int64_t weight = 1000;
  uint8_t maximised = 0;
  uint8_t hidden = 0;
  int32_t textLeft = 10, textTop = 8;
  int32_t winX = 0, winY = 0, winWidth = 100, winHeight = 100;
  int32_t innerWidth = 100, innerHeight = 100;
  int32_t moving = 0;
  ViewPosition pos;
  // The search switches (allowops, searchseq, accent and punctuation) and the two fold maps.
  SearchContext search;
  int32_t findMaskLength = 0, pathMaskLength = 0;
  char pendingFindMask[304] = {};
  int32_t index = 0;
  char numberText[12] = {};
  char titleText[200] = {};
  char titleShown[200] = {};
  int32_t topFocusRow = 3, middleFocusRow = 3, bottomFocusRow = 3;
  uint8_t prefixMode = 0;
  uint8_t nameOnPrefixLine = 0;
  char curFile[260] = {};
  uint8_t active = 0;
  uint8_t activeMark = 0;
  uint8_t stateCopied = 0;
  HitRect thumbRect;
  int32_t barLeft = 0, barTop = 0, barBottom = 0;
  ViewPosition savedPosition;
  uint8_t autoFilter = 0;
  uint8_t maskInsertMode = 0;
  uint8_t screenBlank = 0;
  uint8_t bookmarkTextMode = 0;
  int32_t lastMouseLine = -1, lastMouseBlockLine = -1, lastMouseColumn = -1;
  int32_t pressedX = -1, pressedY = -1, pressedButton = -1;
  int32_t buttonBarLeft = 0;
  uint8_t findMaskResetPending = 0;
  uint8_t reloadSkipped = 0;
  int32_t skippedFiles = 0, skippedMegabytes = 0;
  int32_t coverState = 0;
  HitRect buttonRects[61];
  HitRect hitRects2[22];
  uint8_t markCase = 0, markExcluded = 0;
  char monitorPath[552] = {};
  uint8_t monitorChange[20] = {};
  StringTable ownHighlights;
  int32_t monitorDelay = 0;
  int64_t monitorStart = 0;
  int32_t maskFreeFind = 999, maskFreePath = 999;
  uint32_t heldKeys = 0;
  int64_t heldKeysTick = 0;
  // Whether the monitor icon was placed by the last paint.
  uint8_t monitorIconShown = 0;
  // The focus line kept around a change of the tiling direction.
  int64_t keptFocusLine = 0;
  // The block and the line within it of the top line, kept across a reload's renumbering.
  int32_t reloadTopBlock = 0, reloadTopOffset = 0;

  // Keys and commands.
  uint8_t escapePressed = 0;
  // This ESCAPE closed something that lay over the text: its repeats and its release leave the
  // view alone.
  uint8_t escapeClosedOverlay = 0;
  // Word hits are highlighted in the filtered view.
  uint8_t filterWordHits = 1;
  // The bookmark overlay state: 0, 1 or 2.
  uint8_t bookmarkOverlay = 0;
  // Message handler, activation and toggles.
  int32_t wheelAccumulator = 0;
  uint8_t inSizeMove = 0;
  uint8_t showTabs = 0;
  uint8_t posHighlightOn = 0, posHighlightShown = 0, posHighlightVariant = 0;
  // The stop area drawn while loading; unplaced otherwise.
  HitRect stopArea;
  // The information box over the text; empty when closed.
  char infoBoxText[790] = {};
  int64_t infoBoxTick = 0;
  int32_t infoBoxKind = 0;
  HitRect infoBoxClose;
  uint8_t wheelHitMode = 0;
  // Rows that never show text lines: the title row and the two mask lines.
  int32_t nonTextRows = 3;
  // The mouse selection's anchor line (-1 none) and a drag on the overview strip.
  int32_t selectionAnchor = -1;
  uint8_t overviewDrag = 0;

  // Painting state: the off-screen drawing objects, kept for the view's life, and what one
  // paint leaves for the next steps and for the click handling.
  HDC backDc = nullptr, cacheDc = nullptr, pictureDc = nullptr;
  HGDIOBJ backDcFirst = nullptr, cacheDcFirst = nullptr, pictureDcFirst = nullptr;
  HBITMAP backBitmap = nullptr;
  int32_t backBitmapWidth = 0, backBitmapHeight = 0;
  HBITMAP cacheBitmap = nullptr;
  int32_t cacheBitmapWidth = 0, cacheBitmapHeight = 0;
  RenderContext render;
  int32_t clientWidth = 0, clientHeight = 0;
  int32_t topRowRight = 0;
  // The y of the window buttons and the right end of the assistance bar's icons, for the
  // buttons placed beside them.
  int32_t topButtonY = 7, assistBarRight = 0;
  int32_t barRight = 0;
  int32_t bookBarLeft = 0, bookBarRight = 0, bookBarTop = 0, bookBarRowHeight = 0;
  int32_t bookBarBottom = 0, bookBarFirst = 0;
  uint8_t thumbDragging = 0;
  int64_t positionHighlightLine = -1, resultFocusLine = -1;
  int32_t findMaskColumns[2] = {}, pathMaskColumns[2] = {};
  uint8_t lastRowShown = 1;
  int32_t pictureCount = 0;
  PlacedPicture placedPictures[kMaxPlacedPictures];
  char runBuffer[kRowTextMax] = {};
  HitRect infoBoxRect;
  // The icon states worked out at the start of a paint.
  uint8_t backIconOn = 0, forwardIconOn = 0, resultIconsOn = 0;
  int32_t filterIconZone = 50;
  // The view's own menus, drawn over the text.
  OpenMenu openMenu;
  ClipUrlMenu clipUrlMenu;
  // The chrome and the overlays: the last known answer whether there are results to focus;
  // the tooltip (a leading "!" centres it on its anchor) until its expiry; the line-and-column
  // box beside the mouse; the icon that ends a horizontal shift.
  uint8_t resultsToFocus = 0;
  char tooltipText[500] = {};
  int64_t tooltipExpiry = 0;
  int32_t tooltipX = 0, tooltipY = 0;
  uint8_t posBoxOn = 0, posBoxLong = 0, posBoxShown = 0;
  int64_t posBoxLine = 0;
  int32_t posBoxColumn = 0, posBoxValue = -1;
  uint8_t shiftIconOn = 0;
  // Where the last paint put the tooltip's and the loading box's text; empty when none.
  RECT tooltipRect = {}, loadingRect = {};

  // Status line.
  char statusText[kStatusMax + 1] = {};
  int64_t statusExpiryTick = 0;
  char formatBuffer[4097] = {};

  // Line source buffer of the help decoration.
  char helpLineBuffer[4096] = {};

  // Search state.
  FileSelection fileSelection;
  char linkPathFormat[4186] = {};
  int32_t filterCapacity = 0;
  int32_t filterBlankRows = 0;
  int64_t firstHitLine = -1;
  FilterSaved filterSaved;
  LastFilterMask lastFilterMask;
  ViewPosition swapPosition;
  uint32_t filterFlagWord = 0;
  uint8_t multiFile = 0;
  AssistPopup assistPopup;
  char completion[100] = {};
  char previousCompletion[100] = {};
  int32_t completionRepeats = 0;
  KeyStroke keyRing[10];
  int64_t lastTypingTick = 0;
  int32_t hoveredBookmark = -1;
  uint8_t searchTimerArmed = 0;
  int32_t pendingSearchDelay = 0;
  uint8_t searchState = 0;
  int64_t searchStartTick = 0, searchStartCounter = 0;
  int64_t markedLine = -1;
  int32_t markedFirstColumn = -1, markedLastColumn = -1;
  int64_t flashLine = -1;
  int32_t fileHeadRows = 3;
  int32_t mouseX = 0, mouseY = 0;
  int64_t hoverStartTick = 0;
  uint8_t hoverCheckRequested = 0;
  uint8_t positionSource = 0;
  uint8_t easyEmphasis = 0;

  // Search switches: the clipboard word group (null while off) and the copies that Easy
  // Settings restores.
  struct FreeDeleter {
    void operator()(char *p) const { free(p); }
  };
  std::unique_ptr<char, FreeDeleter> clipWordGroup;
  uint8_t savedAutoFilter = 0;
  uint8_t savedOneClickSearch = 0;

  // Composition state: what the last composition left for the painter and the mouse, and the
  // marks it draws.
  char expandedLine[kScratchCells] = {};
  char decoratedLine[kScratchCells] = {};
  uint8_t titleRowShown = 0;
  // The bar edge the last bottom-line composition used, and what it showed only once.
  int32_t composedBarLeft = 0;
  char shownOnceStatus[kStatusMax + 1] = {};
  uint8_t shownSuppressedNoHit = 0;
  int64_t composeMillis = 0;
  int64_t markedRangeLine = -1;
  int64_t focusLineExpiry = 0;
  uint8_t positionHighlight = 0, positionHighlightVariant = 0;
  ViewSelection selection;
  uint8_t filterHits = 1;
  uint8_t userCommandRunning = 0;

  // Dictionary, hit clicks and bookmark bar gestures.
  int64_t lastActivityTick = 0;
  int32_t tabStripX = 0, tabStripY = 0;
  uint16_t shownTabsMask = 0;
  int32_t tabHover[2] = {-1, -1};
  int32_t bookmarkHover[2] = {-1, -1};
  // A bookmark pressed for sending to the view a drag points at, and where it was pressed.
  uint8_t bookmarkSendMode = 0;
  int32_t sendAnchorX = 0, sendBookmark = -1;
  uint8_t draggingBookmark = 0, resizingBookmarkBar = 0;
  int32_t dragX = 0, dragY = 0, sidewaysCount = 0;

  // Bookmarks and history: the ring of positions (the first BVConfig::historySteps used), the
  // slot the next undo point goes to, the position kept while the remark dialog edits the find
  // mask, and the previous click on the bookmark bar (-1 after a delete).
  static constexpr int kHistorySlots = 19;
  ViewPosition history[kHistorySlots];
  int32_t historyIndex = 0;
  ViewPosition dialogPosition;
  int64_t lastBookmarkClickTick = 0;

  // Jumps, selections and user commands.
  char markedText[500] = {};
  int32_t chapterFocusRows = 1, otherFocusRows = 3;
  ViewSelection savedSelection;
  uint8_t pasteIntoMask = 0;
  // The double CONTROL tap: the press (0 when ALT was held) and the last short release.
  int64_t controlDownTick = 0;
  int32_t tapX = -1, tapY = -1;
  int64_t tapTick = 0;
  char commandBuffer[4096] = {};
  // Mouse input. The last mouse position is mouseX, mouseY above.
  uint8_t leftPressedHere = 0;
  int32_t pressX = 0, pressY = 0;
  // -1 once an action of the popup consumed the press.
  int64_t pressTick = 0;
  uint32_t pressTopLine = 0;
  int64_t leftReleaseTick = -1, rightReleaseTick = -1;
  // Where and when CONTROL went down, for the double-CONTROL gesture; tick 0 none.
  int32_t ctrlDownX = 0, ctrlDownY = 0;
  int64_t ctrlDownTick = 0;
  SurfEngine surf;

  // On-screen buttons: the option toggle panel over the search-settings button, and the hover
  // state of the open menu's and the clip-URL menu's items.
  TogglePanel togglePanel{this};
  HitRect menuHover[15];

  // The tooltip's help link and where the paint put its button.
  char tooltipLink[50] = {};
  HitRect tooltipLinkRect;

  // On-screen buttons: the hit tests the mouse asks first, and the two click dispatchers
  // (press, release): 1 when a button took the click.
  // On-screen buttons: slots, hover, tooltips and the clicks that do not fit one line.
  HitRect &buttonRect(int slot);
  void rectFromSize(HitRect &rect, int32_t x, int32_t y, int32_t width, int32_t height);
  bool hoverButton(HitRect &button, int32_t x, int32_t y, const char *text, int noEcho);
  void logHintLines(HitRect &button);
  const char *buttonTooltip(int slot, char *buffer, size_t size);
  void onFilterButton(int32_t x, int32_t y, int right, bool icon);
  void flipAccents();
  void flipPunctuation();
  int onConfigButtons(int right, bool setup);
  void onEventLogButton(int right);
  // Loading through dialogs and from the clipboard: mode 0 and 8 open, 1 and 9 append, 2 and 3
  // an address; the clipboard 0 load, 1 append, 2 reset; the list loads open or append.
  int openLoadDialog(int32_t mode);
  int loadClipboardList(int append);
  // Loads the names (folders, files, archives, addresses; the list, else the one name) as the
  // command line does: open replaces the loaded texts, append adds to them. A load that fails,
  // or finds nothing, leaves the loaded text as it was. 0, 1 stopped with nothing loaded, 9.
  int loadNames(StringTable *names, const char *name, int append);
  // Files dropped on the view load as the open action would, appended with CONTROL held (or
  // always with appenddragdrop); the drop handle is finished here.
  int onDropFiles(HDROP drop);
  // CONTROL+O: the open menu under the open button, or the open dialog where it cannot show.
  void openMenuByKey();
  // Before the loaded text is replaced: the open bookmark set is written when it changed.
  void saveChangedBookmarkSet();
};

// The bookmark table, shared by all views.
extern ViewPosition bookmarkSlots[];

// The view table, left to right (top to bottom when stacked).
extern TextView *viewTable[kMaxViews];
extern int32_t viewCount;
// Spare view that holds contents while all views rotate; never gets a window.
extern TextView *scratchView;
extern TextView *lastActiveView;

// Class name of the view windows and the window the program was started with.
extern char viewClassName[140];
extern HINSTANCE appInstance;
extern int appShowCommand;
extern HCURSOR lockCursor;

// All view windows were minimised together; the program is the active application.
extern uint8_t viewsMinimized;
extern uint8_t appActive;
// Rotates the contents of all views by one place (negative: to the left).
void cycleViews(int direction);
void minimizeOrRestoreAllViews();
// Makes the load folder relative to the current folder (loadrelnames).
void makeLoadFolderRelative(char *folder, size_t size);
void moveWindowBesideFrame(HWND window, int code);
// The system's open-file or save-file dialog; path holds the suggested name going in and the full
// chosen path coming out. False (path emptied) on cancel or failure.
bool runFileChooser(HWND owner, bool save, const char *title, char *path, int32_t size);
INT_PTR CALLBACK openByNameDialogProc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp);
INT_PTR CALLBACK appendByNameDialogProc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp);
// The text the dialogs 600 and 601 leave behind.
extern char byNameDialogText[491];
// Stands in for the folder chooser (folder true) and the file chooser of the load dialogs when
// set: fills path (size bytes) and gives true when something was chosen.
using LoadChooserHookFn = bool (*)(bool folder, const char *title, char *path, int32_t size);
extern LoadChooserHookFn loadChooserHook;
// An absolute file name (drive letter or share) or an http:// or ftp:// address.
bool isAbsoluteNameOrAddress(const char *name);
// The names of a list text, one a line (blanks and surrounding double quotes dropped, empty
// lines skipped), into the table; the number of lines that are no absolute name or address (the
// first ten of them into badLines, one a line), -1 when memory runs out.
int parseNameList(const char *text, StringTable *names, std::string *badLines);

// Kills timers 1 to 20 of every view window; 16 (the file monitor) stays while busy.
void killAllViewTimers();
// Every view's top line as block and offset, and back after the store was renumbered (flag:
// refill every view too).
void saveViewTops();
void restoreViewTops(int flag);
// Stands in for the system font chooser when set (tests pick a font); true when one was chosen.
using FontChooserHookFn = bool (*)(HWND owner, LOGFONTA *font, DWORD flags);
extern FontChooserHookFn fontChooserHook;
// The shared highlight list (used without localhighlight).
extern StringTable *globalHighlights;
// The character width the load progress display reads.
extern int32_t progressCharWidth;
// Centres a dialog over the main area.
void centerDialog(HWND dialog);
// Puts the view's top line two above the start of the next selected file.
int gln(TextView *view);

// The host of the update-information page; empty: none configured.
extern char updateHost[200];

// Moves the view to the start of the next selected file; 0 when it moved.
int gln(TextView *view);

// Goto line and the same file in another view.
INT_PTR CALLBACK gotoLineDialogProc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp);
// What the goto-line dialog's edit field held when it closed.
extern char gotoLineText[500];
TextBlock *findSameFile(TextStore *store, TextView *target, const char *fileName,
                        int32_t sourceLine, bool *outOutside);
void reverseLowerPath(const char *text, char *buffer, int32_t bufferSize);
const char *codePageInfoText(const char *text);
HBRUSH lightBrush();
void centerDialog(HWND dialog);

// Search: the typing rate and the trigger.
extern int64_t firstTypingTick;
extern int32_t searchDelayOverride;
extern int32_t searchDelayMax;
extern uint8_t searchPending;
// The temporary highlight of the word under the mouse, switched on by timer 10.
extern uint8_t hoverWordShown;

// Builds or updates the filtered list of a view in mode 1 or 2: 0, 1 when it gave way to input
// or met a broken line number, 9 on a wrong state.
int ufview(TextView *view, int noRedraw, int incremental, int tag);

// Splits off the next blank-separated word of a configuration line into word (size bytes):
// the rest behind the blanks, or null when the word is empty.
const char *nextConfigWord(const char *text, char *word, int32_t size);
// Whether the mouse cursor lies inside the window, borders included; true when unknown.
bool mouseInWindow(HWND window);
// Blanks count 1, a TAB 8 (and sets hasTab).
int32_t countIndent(const char *text, const char *end, int *hasTab);
// The first no-hit notice of the run; 0 until then.
extern int64_t noHitTick;
