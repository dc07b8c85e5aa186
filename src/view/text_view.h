#pragma once
#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "base/printf_format.h"
#include "base/tables.h"
#include "search/search_context.h"

class TextStore;
class TextBlock;
class DrawCache;

constexpr int kScreenRows = 600;
constexpr int kRowSlot = 802;
constexpr int kRowTextMax = 800;
constexpr int kGridColumnsMax = 790;
constexpr int kGridRowsMax = 590;
constexpr int kMaxViews = 100;
constexpr int kStatusMax = 4095;

// The rectangle of an on-screen control that the mouse is tested against; -1 edges while not
// placed.
struct HitRect {
  int32_t left = -1, right = -1, top = -1, bottom = -1;
  uint8_t flag = 0;
  int64_t hoverTick = 0;

  void set(int32_t x, int32_t y, int32_t width, int32_t height) {
    left = x;
    top = y;
    right = x + width;
    bottom = y + height;
  }
  void setFromRect(const RECT &r) {
    left = r.left;
    top = r.top;
    right = r.right;
    bottom = r.bottom;
  }
};

// A view's position and search state; a bookmark is a copy of it.
struct ViewPosition {
  uint8_t remarkOnly = 0;
  uint8_t caseSensitive = 0;
  char findMask[304] = {};
  char pathMask[300] = {};
  int32_t pathSel1 = -1, pathSel2 = -1, pathSel3 = -1, pathSel4 = -1;
  uint8_t filteredMark = 0;
  int32_t maskScrolled = 0;
  int32_t tabSize = 3;
  int32_t hOffset = 0;
  int32_t posFlag = 1;
  int32_t focusMode = 1;
  int32_t focusRow = 3;
  uint32_t topLine = 0;
  uint8_t inUse = 0;
};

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

  // Activation (the parts the frame and the window need).
  void setActive(int on);
  static void markActive(TextView *view);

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
  bool hasOnlyIntro();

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
  int fillScreen();
  void composeBottomLines();
  void paint(HDC dc, int32_t x0, int32_t y0);
  bool isTextRow(int32_t row) { return row < rows - 2; }
  void armHoverTimer();
  void scrollMaskTexts();
  uint32_t clampLine(int64_t line);
  int openHelp(const char *link);
  void clearSelection(int tag);
  void clearMarkedRange();
  void prepareStartBookmarks();
  void openBookmarkSet(int32_t set);
  int saveBookmarkSet(int32_t set, int tag);
  void leaveFilter();

  // Clipboard copies and the clip dialog.
  int copyLinesToClipboard(int32_t first, int32_t end, int32_t *outLines, int64_t *outBytes);
  int copyVisibleText();
  int copyAllText();
  int copyViewText(int all);
  int showCopyStatus();
  int openClipDialog();
  int loadClipboard(int mode);

  // Search switches.
  void cycleFindMaskReset(int toggleOnly);
  bool markFindMaskReset();
  void toggleGrayExcluded();
  void toggleClipWordGroup();
  void markClipWords(const char *line, char *attrs, int32_t length);
  void toggleLineMatch();
  void toggleEasySettings();
  void activateEasySettings();
  void onCtrlB();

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
  uint8_t *filteredFlags = nullptr;
  int32_t filteredCount = 0;
  int32_t filterMode = 0;
  int32_t savedFilterMode = 0;
  int32_t selectedLine = -1, selectedLine2 = -1;
  int32_t filterFileNames = 1;
  int32_t mouseLine = -1;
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
  ViewPosition savedPos;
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

  // Status line.
  char statusText[kStatusMax + 1] = {};
  int64_t statusExpiryTick = 0;
  char formatBuffer[4097] = {};

  // Line source buffer of the help decoration.
  char helpLineBuffer[4096] = {};

  // Search switches: the clipboard word group (null while off) and the copies that Easy
  // Settings restores.
  struct FreeDeleter {
    void operator()(char *p) const { free(p); }
  };
  std::unique_ptr<char, FreeDeleter> clipWordGroup;
  uint8_t savedAutoFilter = 0;
  uint8_t savedOneClickSearch = 0;
};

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

// Kills timers 1 to 20 of every view window; 16 (the file monitor) stays while busy.
void killAllViewTimers();
// The shared highlight list (used without localhighlight).
extern StringTable *globalHighlights;
// The character width the load progress display reads.
extern int32_t progressCharWidth;
// Centres a dialog over the main area.
void centerDialog(HWND dialog);
