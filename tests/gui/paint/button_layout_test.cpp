// The buttons beyond the frame's bars, in real view windows: each area's buttons are placed where
// the paint drew their sprites (the paint's sprite copies are recorded), a click through the
// window procedure at the rectangle reaches the button, and none lies over text or another
// button at any width, right after a resize.
#include <cstring>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "base/message_box.h"
#include "support/clipboard_open.h"
#include "config/config_file.h"
#include "gui/paint/fonts.h"
#include "gui/dialogs/setup_dialog.h"
#include "files/file_status.h"
#include "gui/marks/bookmarks.h"
#include "gui/paint/chrome.h"
#include "render/embedded_images.h"
#include "render/image.h"
#include "gui/paint/paint_helpers.h"
#include "gui/paint/view_menus.h"
#include "gui/search/find_dialog.h"
#include "gui/frame/app_startup.h"
#include "gui/paint/buttons.h"
#include "gui/frame/program_start.h"
#include "gui/search/search_view_support.h"

namespace {

using searchtest::fakeNow;

struct SpriteDraw {
  int32_t sx, sy, sw, sh, x, y, w, h;
};
std::vector<SpriteDraw> &spriteDraws() {
  static std::vector<SpriteDraw> draws;
  return draws;
}
void recordSprite(int32_t sx, int32_t sy, int32_t sw, int32_t sh, int32_t x, int32_t y, int32_t w,
                  int32_t h) {
  spriteDraws().push_back({sx, sy, sw, sh, x, y, w, h});
}

int answerNo(const char *, const char *, unsigned) { return ANSWER_NO; }
// The load dialogs' choosers are cancelled.
bool cancelChooser(bool, const char *, char *path, int32_t size) {
  if (path && size > 0) path[0] = 0;
  return false;
}
// The clipboard holds nothing: the clipboard loads find no text and change nothing.
void emptyClipboard() {
  if (!testsupport::openClipboard()) return;
  EmptyClipboard();
  CloseClipboard();
}
std::vector<std::string> &starts() {
  static std::vector<std::string> list;
  return list;
}
bool recordStart(const char *verb, const char *line, int) {
  starts().push_back(std::string(verb ? verb : "") + "|" + (line ? line : ""));
  return true;
}

// Every dialog that a click brings up is cancelled as it comes: the test is after the click.
HHOOK cancelHook = nullptr;
LRESULT CALLBACK cancelDialogs(int code, WPARAM wp, LPARAM lp) {
  if (code == HCBT_ACTIVATE) {
    char name[32] = {};
    HWND window = reinterpret_cast<HWND>(wp);
    GetClassNameA(window, name, sizeof name);
    if (strcmp(name, "#32770") == 0) PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
  }
  return CallNextHookEx(cancelHook, code, wp, lp);
}

// Where a button is and what it looks like: a named button of the sprite table, a hot zone, or
// an own sheet place.
struct Look {
  int slot;
  const char *sprite;  // named button, or null
  int state;
  int zone;  // hot zone when no name, else -1
};

class ButtonLayoutTest : public searchtest::SearchViewTest {
 protected:
  void SetUp() override {
    ASSERT_EQ(settingsStore.allocate(), 0);
    ASSERT_EQ(settingsStore.init(), 0);
    // The program's fonts are fixed-pitch: every cell is one character width wide.
    saved[0] = mainfont;
    saved[1] = smallfont;
    saved[2] = menufont;
    mainfont = fixedFont(-13);
    smallfont = fixedFont(-11);
    menufont = fixedFont(-12);
    SearchViewTest::SetUp();
    if (!iconSheet.hdc) {
      ASSERT_EQ(iconSheet.decodePng(embedded_icon_sheet_png, embedded_icon_sheet_png_size), 0);
    }
    spriteDrawHook = recordSprite;
    messageBoxHook = answerNo;
    programStartHook = recordStart;
    loadChooserHook = cancelChooser;
    starts().clear();
    cancelHook = SetWindowsHookExA(WH_CBT, cancelDialogs, nullptr, GetCurrentThreadId());
    savedSet = activeBookmarkSet;
    savedHidden = bookmarksHidden;
    savedUnfiled = hideFilelessBookmarkSets;
    savedPath = configFile.configPath;
    savedTime = configFile.fileTime;
    savedAutoLoad = configFile.autoLoadConfigActive;
    savedSetupPage = setupLastPage;
    operatorsSeen = 0;
  }
  void TearDown() override {
    closeFindDialog();
    UnhookWindowsHookEx(cancelHook);
    spriteDrawHook = nullptr;
    messageBoxHook = nullptr;
    programStartHook = nullptr;
    loadChooserHook = nullptr;
    activeBookmarkSet = savedSet;
    bookmarksHidden = savedHidden;
    hideFilelessBookmarkSets = savedUnfiled;
    productInfoPage[0] = 0;
    snprintf(configFile.configPath, sizeof configFile.configPath, "%s", savedPath.c_str());
    configFile.fileTime = savedTime;
    configFile.autoLoadConfigActive = savedAutoLoad;
    setupLastPage = savedSetupPage;
    if (!configDir.empty()) {
      DeleteFileA((configDir + "\\bview-config.txt").c_str());
      RemoveDirectoryA(configDir.c_str());
    }
    operatorsSeen = 0;
    SearchViewTest::TearDown();
    for (HFONT f : {mainfont, smallfont, menufont}) DeleteObject(f);
    mainfont = saved[0];
    smallfont = saved[1];
    menufont = saved[2];
  }
  static HFONT fixedFont(int height) {
    return CreateFontA(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY, FIXED_PITCH | FF_MODERN,
                       "Courier New");
  }
  TextView *openView() {
    v = open({{"a.txt", searchtest::lines(60, "alpha line")},
              {"b.txt", searchtest::lines(60, "beta line")}});
    if (v) v->active = 1;
    return v;
  }
  void paint() {
    spriteDraws().clear();
    v->paint(v->window, v->textLeft, v->textTop);
  }
  // Views no wider than the screen: the back buffer is as large as the desktop.
  static int32_t screenWidth() { return GetSystemMetrics(SM_CXSCREEN); }
  void resize(int32_t width, int32_t height = 0) {
    if (width > screenWidth()) width = screenWidth();
    v->moveWindow(v->winX, v->winY, width, height ? height : v->winHeight);
  }
  // A configuration file of its own, so that the config-file button finds it unchanged.
  void ownConfigFile() {
    char folder[MAX_PATH];
    GetTempPathA(sizeof folder, folder);
    configDir = std::string(folder) + "bv layout " + std::to_string(GetCurrentProcessId());
    CreateDirectoryA(configDir.c_str(), nullptr);
    std::string path = configDir + "\\bview-config.txt";
    FILE *f = fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fputs("config-version 156\r\n", f);
    fclose(f);
    snprintf(configFile.configPath, sizeof configFile.configPath, "%s", path.c_str());
    configFile.fileTime = getFileTime(path.c_str());
  }
  HitRect &rect(int slot) { return v->buttonRect(slot); }
  // The back buffer's pixels, row by row, and those of a rectangle in them.
  std::vector<COLORREF> backBuffer() {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = v->backBitmapWidth;
    info.bmiHeader.biHeight = -v->backBitmapHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    std::vector<COLORREF> all(static_cast<size_t>(v->backBitmapWidth) * v->backBitmapHeight);
    HDC dc = GetDC(nullptr);
    GetDIBits(dc, v->backBitmap, 0, v->backBitmapHeight, all.data(), &info, DIB_RGB_COLORS);
    ReleaseDC(nullptr, dc);
    return all;
  }
  std::vector<COLORREF> pixelsIn(const std::vector<COLORREF> &all, const HitRect &r) {
    std::vector<COLORREF> out;
    for (int32_t y = r.top; y < r.bottom; ++y)
      for (int32_t x = r.left; x < r.right; ++x)
        out.push_back(all[static_cast<size_t>(y) * v->backBitmapWidth + x] & 0xFFFFFF);
    return out;
  }

  // The sheet place and size the look's sprite is copied from.
  static SpriteDraw sheetOf(const Look &look) {
    if (!look.sprite) {
      const PictureHotZone *z = findHotZone(look.zone);
      return {z->x1, z->y1, z->width(), z->height(), 0, 0, 0, 0};
    }
    int32_t x = 0, y = 0;
    EXPECT_EQ(buttonSpriteOrigin(look.sprite, look.state, &x, &y), 0) << look.sprite;
    bool narrow = strncmp(look.sprite, "hid", 3) == 0;  // 34 px wide, as the other state names
    return {x + spriteOrigin.x, y + spriteOrigin.y, narrow ? 34 : 40, 15, 0, 0, 0, 0};
  }
  // The button is placed, and the last paint copied its sprite exactly onto its rectangle.
  void expectDrawn(const Look &look) {
    const HitRect &r = rect(look.slot);
    ASSERT_GE(r.left, 0) << "not placed";
    SpriteDraw want = sheetOf(look);
    bool found = false;
    for (const SpriteDraw &d : spriteDraws()) {
      if (d.x != r.left || d.y != r.top || d.w != r.right - r.left || d.h != r.bottom - r.top)
        continue;
      EXPECT_EQ(d.sx, want.sx);
      EXPECT_EQ(d.sy, want.sy);
      EXPECT_EQ(d.sw, want.sw);
      EXPECT_EQ(d.sh, want.sh);
      found = true;
    }
    EXPECT_TRUE(found) << "no sprite at " << r.left << "," << r.top << " " << r.right - r.left
                       << "x" << r.bottom - r.top;
  }
  // A press and a release through the window procedure at the rectangle's middle; the button
  // that takes a click puts its hover start 10 s back.
  void expectClickTaken(int slot, bool right = false) {
    paint();
    HitRect &r = rect(slot);
    ASSERT_GE(r.left, 0);
    r.hoverTick = 0;
    fakeNow() += 5000;  // no double click
    LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    SendMessageA(v->window, right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN,
                 right ? MK_RBUTTON : MK_LBUTTON, at);
    SendMessageA(v->window, right ? WM_RBUTTONUP : WM_LBUTTONUP, 0, at);
    // Before the queue is emptied: a move of the real pointer ends the hover.
    EXPECT_EQ(r.hoverTick, fakeNow() - 10000) << "the click did not reach it";
    viewtest::drainMessages();
    // A menu or panel that opened would take the next clicks.
    v->openMenu.open = 0;
    v->clipUrlMenu.open = 0;
    v->togglePanel.shown = 0;
  }
  // No two of the slots' placed rectangles share a pixel.
  void expectApart(const std::vector<int> &mine) {
    for (int a : mine) {
      const HitRect &p = rect(a);
      if (p.left < 0) continue;
      EXPECT_GE(p.left, 0) << a;
      EXPECT_LE(p.right, v->clientWidth) << a;
      for (int b = 0; b < BTN_SLOT_COUNT; ++b) {
        const HitRect &q = rect(b);
        if (b == a || q.left < 0) continue;
        bool overlap = p.left < q.right && q.left < p.right && p.top < q.bottom && q.top < p.bottom;
        EXPECT_FALSE(overlap) << "slot " << a << " over slot " << b;
      }
    }
  }

  TextView *v = nullptr;
  HFONT saved[3] = {};
  std::string configDir, savedPath;
  int64_t savedTime = 0;
  uint8_t savedAutoLoad = 1;
  int32_t savedSetupPage = 0, savedSet = -1;
  uint8_t savedHidden = 0, savedUnfiled = 0;
};

const std::vector<int> kTopRow = {BTN_OPEN,          BTN_APPEND,        BTN_LOAD_CLIP,
                                  BTN_RELOAD,        BTN_POSTPONED_RELOAD, BTN_SKIPPED_LARGE,
                                  BTN_SETUP,         BTN_BOOKMARKS,     BTN_COPY_BMSET,
                                  BTN_CLEAR_BMSET,   BTN_BMSET_UNFILED, BTN_CONFIG_FILE,
                                  BTN_LOAD_FILTER,   BTN_DESKTOP_ICON,  BTN_WEB_PAGE,
                                  BTN_PREV_FILE,     BTN_NEXT_FILE};
const std::vector<int> kFindLine = {BTN_FIND_DIALOG, BTN_COPY_HINT, BTN_BOOKMARK_HINT,
                                    BTN_DETAILS,     BTN_ACCENT,    BTN_PUNCT};

// The load, reload, setup and bookmark-set buttons and the file steps of the top row, with and
// without the assistance bar, each drawn with its sprite and taking a click.
TEST_F(ButtonLayoutTest, TopRowButtonsAreDrawnAndTakeTheirClicks) {
  ASSERT_TRUE(openView());
  ownConfigFile();
  activeBookmarkSet = 1;
  bookmarksHidden = 0;
  hideFilelessBookmarkSets = 0;
  const bool autoReload = settingsStore.isAutoReload();
  for (bool assist : {false, true}) {
    SCOPED_TRACE(assist ? "assistance bar" : "no assistance bar");
    settingsStore.setFlag(SET_ASSIST, assist);
    // The right click on reload below switches the automatic reload, which presses the button.
    settingsStore.setAutoReload(false);
    v->reloadSkipped = 1;
    v->skippedFiles = 2;
    // As wide as the screen: enough for all of them.
    resize(screenWidth());
    v->pos.topLine = 5;
    v->fillScreen();
    paint();
    const Look looks[] = {
        {BTN_OPEN, "open", 0, -1},         {BTN_APPEND, "more", 0, -1},
        {BTN_LOAD_CLIP, "clip", 0, -1},    {BTN_RELOAD, "reload", 0, -1},
        {BTN_POSTPONED_RELOAD, "areload", 0, -1}, {BTN_SKIPPED_LARGE, "lreload", 0, -1},
        {BTN_SETUP, "setup", 0, -1},       {BTN_BOOKMARKS, "showbm", 1, -1},
        {BTN_COPY_BMSET, "copy", 0, -1},   {BTN_CLEAR_BMSET, "clear", 0, -1},
        {BTN_BMSET_UNFILED, "hid0", 0, -1}, {BTN_CONFIG_FILE, "breload", 0, -1},
        {BTN_LOAD_FILTER, "filter", 0, -1}, {BTN_DESKTOP_ICON, "net0", 0, -1},
        {BTN_PREV_FILE, nullptr, 0, 57},   {BTN_NEXT_FILE, nullptr, 0, 58},
    };
    for (const Look &look : looks) {
      SCOPED_TRACE(look.slot);
      expectDrawn(look);
      // All in the first row, between the title's room and the window buttons.
      EXPECT_LT(rect(look.slot).right, rect(BTN_CLOSE).left);
      EXPECT_LT(rect(look.slot).top, v->textTop + v->lineHeight);
    }
    expectApart(kTopRow);
    // The first row's text ends before the leftmost of them.
    int32_t leftmost = v->clientWidth;
    for (int slot : kTopRow) {
      bool inBar = assist && (slot == BTN_PREV_FILE || slot == BTN_NEXT_FILE);
      if (!inBar && rect(slot).left >= 0 && rect(slot).left < leftmost) leftmost = rect(slot).left;
    }
    EXPECT_LE(v->topRowRight + v->charWidth, leftmost);
    if (assist) {
      EXPECT_GT(leftmost, rect(BTN_NEXT_FILE).right) << "right of the bar's icons";
    } else {
      EXPECT_GE(leftmost, v->textLeft + 16 * v->charWidth) << "room for the title";
    }

    struct Click {
      int slot;
      bool right;
    } clicks[] = {{BTN_OPEN, false},        {BTN_APPEND, false},       {BTN_LOAD_CLIP, false},
                  {BTN_RELOAD, true},       {BTN_SETUP, true},         {BTN_BOOKMARKS, false},
                  {BTN_BOOKMARKS, false},   {BTN_COPY_BMSET, false},   {BTN_CLEAR_BMSET, false},
                  {BTN_BMSET_UNFILED, false}, {BTN_CONFIG_FILE, false}, {BTN_LOAD_FILTER, false},
                  {BTN_DESKTOP_ICON, false}, {BTN_PREV_FILE, false},   {BTN_NEXT_FILE, false},
                  {BTN_SKIPPED_LARGE, false}, {BTN_POSTPONED_RELOAD, false}};
    for (const Click &c : clicks) {
      SCOPED_TRACE(c.slot);
      if (c.slot == BTN_SKIPPED_LARGE) v->skippedFiles = 2;
      if (c.slot == BTN_POSTPONED_RELOAD) v->reloadSkipped = 1;
      if (c.slot == BTN_LOAD_CLIP) emptyClipboard();
      expectClickTaken(c.slot, c.right);
    }
    EXPECT_EQ(bookmarksHidden, 0) << "shown, hidden and shown again";
    EXPECT_EQ(hideFilelessBookmarkSets, 1);
    EXPECT_TRUE(settingsStore.isAutoReload()) << "the right click on reload";
    hideFilelessBookmarkSets = 0;
  }
  settingsStore.setAutoReload(autoReload);
}

// The hint, accent, punctuation and details buttons beside the find and path lines: drawn with
// their sprites while the lines leave room for them, and taking their clicks.
TEST_F(ButtonLayoutTest, FindLineButtonsAreDrawnWhereTheLinesLeaveRoom) {
  ASSERT_TRUE(openView());
  resize(screenWidth());
  v->setFindMask("alpha", 0);
  v->fillScreen();
  paint();
  const Look looks[] = {
      {BTN_FIND_DIALOG, "search", 0, -1},   {BTN_COPY_HINT, "copy", 0, -1},
      {BTN_BOOKMARK_HINT, "bookmark", 0, -1}, {BTN_DETAILS, "afilt", v->filterFileNames != 0, -1},
      {BTN_ACCENT, "word", v->search.accentSensitive, -1},
      {BTN_PUNCT, "font", v->search.punctSensitive, -1},
  };
  int32_t findY = rect(BTN_CLEAR_FIND).top;
  for (const Look &look : looks) {
    SCOPED_TRACE(look.slot);
    expectDrawn(look);
    bool findRow = look.slot == BTN_FIND_DIALOG || look.slot == BTN_COPY_HINT ||
                   look.slot == BTN_BOOKMARK_HINT;
    EXPECT_EQ(rect(look.slot).top, findRow ? findY : findY + 16);
    EXPECT_LT(rect(look.slot).right, rect(BTN_DIGITS).left) << "left of the bar's icons";
    EXPECT_GE(rect(look.slot).left, v->buttonBarLeft) << "the lines end before them";
  }
  expectApart(kFindLine);
  int32_t maskEnd = v->textLeft + (v->findMaskColumns[1] + 1) * v->charWidth;
  EXPECT_GE(v->buttonBarLeft, maskEnd + 40 * v->charWidth) << "the counts keep their room";

  for (int slot : kFindLine) {
    SCOPED_TRACE(slot);
    expectClickTaken(slot);
  }
  // A press on them leaves the mask cursor where it was.
  v->pos.findCursor = 2;
  expectClickTaken(BTN_COPY_HINT);
  EXPECT_EQ(v->pos.findCursor, 2);

  // A mask that takes the room: they are not drawn, the bar's own edge is the lines' limit.
  v->setFindMask(std::string(v->columns - 75, 'a').c_str(), 0);
  v->fillScreen();
  paint();
  for (int slot : kFindLine) EXPECT_EQ(rect(slot).left, -1) << slot;
  EXPECT_EQ(v->buttonBarLeft, rect(BTN_DIGITS).left);
}

// Started without anything to load, the empty view offers the open button in its middle.
TEST_F(ButtonLayoutTest, AnEmptyViewShowsTheOpenButtonInItsMiddle) {
  ASSERT_TRUE(openView());
  paint();
  EXPECT_EQ(rect(BTN_OPEN2).left, -1) << "not over loaded text";
  mainText.clear();
  searchtest::feed(":snapfile zmt,1.0.7,lprefix=:file:,memory\n\n:file:\n// intro\n\n\n");
  ASSERT_EQ(mainText.finish(), 0);
  bool started = startupDone;
  startupDone = 1;
  ASSERT_TRUE(v->showingIntro());
  v->fillScreen();
  paint();
  expectDrawn({BTN_OPEN2, "open", 0, -1});
  const HitRect &r = rect(BTN_OPEN2);
  EXPECT_NEAR((r.left + r.right) / 2, v->clientWidth / 2, 1);
  EXPECT_TRUE(v->overTextButton(r.left + 1, r.top + 1)) << "a press there is no text click";
  expectClickTaken(BTN_OPEN2);
  startupDone = started;
}

// Buttons of a state show only in it: reload waiting, skipped large files, an open bookmark set,
// the address of the information page.
TEST_F(ButtonLayoutTest, StateButtonsShowOnlyInTheirState) {
  ASSERT_TRUE(openView());
  activeBookmarkSet = -1;
  resize(screenWidth());
  struct Case {
    const char *name;
    std::function<void(TextView *, bool)> set;
    std::vector<int> slots;
  } cases[] = {
      {"postponed reload", [](TextView *t, bool on) { t->reloadSkipped = on; },
       {BTN_POSTPONED_RELOAD}},
      {"skipped large files", [](TextView *t, bool on) { t->skippedFiles = on ? 3 : 0; },
       {BTN_SKIPPED_LARGE}},
      {"bookmark set", [](TextView *, bool on) { activeBookmarkSet = on ? 2 : -1; },
       {BTN_BOOKMARKS, BTN_COPY_BMSET, BTN_CLEAR_BMSET, BTN_BMSET_UNFILED}},
      {"information page",
       [](TextView *, bool on) {
         snprintf(productInfoPage, sizeof productInfoPage, "%s", on ? "http://127.0.0.1/" : "");
       },
       {BTN_WEB_PAGE}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    for (bool on : {false, true, false}) {
      c.set(v, on);
      paint();
      for (int slot : c.slots) EXPECT_EQ(rect(slot).left >= 0, on) << slot;
    }
  }
  snprintf(productInfoPage, sizeof productInfoPage, "http://127.0.0.1/");
  paint();
  expectDrawn({BTN_WEB_PAGE, "net1", 0, -1});
  expectClickTaken(BTN_WEB_PAGE);
  ASSERT_FALSE(starts().empty());
  EXPECT_NE(starts().back().find("http://127.0.0.1/"), std::string::npos);
}

// The open and clip-URL menus drop down under their buttons, inside the view, also in a menu
// font that makes them wider than the room right of the window buttons' neighbours.
TEST_F(ButtonLayoutTest, TheMenusOpenUnderTheirButtons) {
  ASSERT_TRUE(openView());
  struct Case {
    int font;
    bool assist;
    int32_t width;
  } cases[] = {{-16, false, screenWidth()}, {-16, false, 900}, {-16, false, 700},
               // Beside the assistance bar the row starts further right: where the open
               // button would stand first, its menu would run out of the view.
               {-26, true, screenWidth()}};
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.font << (c.assist ? " assist " : " ") << c.width);
    DeleteObject(menufont);
    menufont = fixedFont(c.font);
    settingsStore.setFlag(SET_ASSIST, c.assist);
    resize(c.width);
    paint();
    ASSERT_GE(rect(BTN_OPEN).left, 0);
    expectClickTaken(BTN_OPEN);
    v->openMenu.open = 1;
    paint();
    const HitRect &open = rect(BTN_OPEN);
    const MenuRect &first = v->openMenu.items[0].rect;
    EXPECT_EQ(first.top, open.bottom + 4 + 6);
    EXPECT_GE(first.left - 4, 0);
    EXPECT_LE(v->openMenu.items[5].rect.right + 4, v->clientWidth);
    // Centred on the button: item 1 ends left of its middle, item 6 begins right of it.
    int32_t middle = (open.left + open.right) / 2;
    EXPECT_LT(first.right, middle + 10);
    EXPECT_GT(v->openMenu.items[5].rect.left, middle);
    v->openMenu.open = 0;

    v->clipUrlMenu.open = 1;
    paint();
    const HitRect &clip = rect(BTN_LOAD_CLIP);
    ASSERT_GE(clip.left, 0);
    EXPECT_EQ(v->clipUrlMenu.items[0].rect.top, clip.bottom + 4 + 6);
    EXPECT_GE(v->clipUrlMenu.items[0].rect.left - 4, 0);
    EXPECT_LE(v->clipUrlMenu.items[1].rect.right + 4, v->clientWidth);
    v->clipUrlMenu.open = 0;
  }
}

// From wide to narrow, right after each resize, with a long title and a long message: the
// buttons placed here lie inside the view and apart from every other button, clear of the masks
// and their counts, and no text is drawn over any button of the first row or the two lines.
TEST_F(ButtonLayoutTest, NoButtonCoversTextAtAnyWidth) {
  v = open({{std::string(150, 'n') + ".txt", searchtest::lines(60, "alpha line")},
            {"b.txt", searchtest::lines(60, "beta line")}});
  ASSERT_TRUE(v);
  v->active = 1;
  activeBookmarkSet = 1;
  v->setFindMask("alpha", 0);
  for (bool assist : {false, true}) {
    settingsStore.setFlag(SET_ASSIST, assist);
    int previousTop = 1000, previousFind = 1000;
    for (int32_t width : {screenWidth(), 1200, 900, 700, 560, 450, 360}) {
      SCOPED_TRACE(testing::Message() << (assist ? "assist " : "") << width);
      resize(width, 500);
      v->pos.topLine = 5;
      v->holdStatus(60000);
      v->showStatus(std::string(120, 'm').c_str(), 0, 1);
      v->fillScreen();
      paint();
      std::vector<int> mine = kTopRow;
      mine.insert(mine.end(), kFindLine.begin(), kFindLine.end());
      expectApart(mine);
      int top = 0, find = 0;
      for (int slot : kTopRow) top += rect(slot).left >= 0;
      for (int slot : kFindLine) find += rect(slot).left >= 0;
      EXPECT_LE(top, previousTop) << "a narrower view shows no more of them";
      EXPECT_LE(find, previousFind);
      previousTop = top;
      previousFind = find;
      int32_t maskEnd = v->textLeft + (v->findMaskColumns[1] + 1) * v->charWidth;
      for (int slot : kFindLine) {
        if (rect(slot).left >= 0) {
          EXPECT_GE(rect(slot).left, maskEnd + 40 * v->charWidth) << slot;
        }
      }

      // The buttons of the first row and of the two lines look the same without any text.
      int32_t firstRowEnd = v->textTop + v->lineHeight;
      int32_t linesTop = rect(BTN_CLEAR_FIND).top >= 0 ? rect(BTN_CLEAR_FIND).top - 4
                                                        : v->textTop + (v->rows - 2) * v->lineHeight;
      std::vector<int> checked;
      for (int slot = 0; slot < BTN_SLOT_COUNT; ++slot) {
        const HitRect &r = rect(slot);
        if (r.left < 0 || r.right > v->clientWidth || r.bottom > v->clientHeight) continue;
        if (r.right > v->backBitmapWidth || r.bottom > v->backBitmapHeight) continue;
        if (r.bottom <= firstRowEnd || r.top >= linesTop) checked.push_back(slot);
      }
      ASSERT_FALSE(checked.empty());
      std::vector<COLORREF> withText = backBuffer();
      for (int32_t r = 0; r < kScreenRows; ++r) v->setRowText(r, "", 0, 0);
      paint();
      std::vector<COLORREF> without = backBuffer();
      for (int slot : checked)
        EXPECT_TRUE(pixelsIn(withText, rect(slot)) == pixelsIn(without, rect(slot)))
            << "text over slot " << slot;
    }
    EXPECT_EQ(previousFind, 0) << "the narrowest view has no room beside its lines";
  }
}

// A view shifted to the right (SHIFT+RIGHT) shows the icon that ends the shift over its text; a
// click on it ends the shift, and the icon goes.
TEST_F(ButtonLayoutTest, TheShiftIconShowsWhileShiftedAndEndsTheShift) {
  ASSERT_TRUE(openView());
  paint();
  EXPECT_EQ(rect(BTN_STOP_SHIFT).left, -1);
  shiftDown = 1;
  v->onKeyDown(VK_RIGHT);
  shiftDown = 0;
  ASSERT_EQ(v->pos.hOffset, 10);
  paint();
  const HitRect &icon = rect(BTN_STOP_SHIFT);
  ASSERT_GE(icon.left, 0);
  bool drawn = false;
  for (const SpriteDraw &d : spriteDraws())
    drawn = drawn || (d.sx == 22 && d.sy == 560 && d.x == icon.left && d.y == icon.top &&
                      d.w == icon.right - icon.left && d.h == icon.bottom - icon.top);
  EXPECT_TRUE(drawn) << "no sprite under the icon's rectangle";
  expectClickTaken(BTN_STOP_SHIFT);
  EXPECT_EQ(v->pos.hOffset, 0);
  paint();
  EXPECT_EQ(rect(BTN_STOP_SHIFT).left, -1);
}

// The frame made as wide and high as given; its views are tiled inside it.
void resizeFrame(int32_t width, int32_t height) {
  SetWindowPos(masterFrame.frameWindow, nullptr, 0, 0, width, height,
               SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
  viewtest::drainMessages();
}

// At every width, in one view and in two side by side: both masks stand whole on the screen,
// every count behind them is whole and true or left out, and no text lies under a button of the
// two lines, the event log's button or the scroll bar.
TEST_F(ButtonLayoutTest, BottomLinesReadWholeAtEveryWidth) {
  settingsStore.setFlag(SET_SCROLLALL, 1);
  ASSERT_TRUE(openView());
  const std::string banner = kProgramBanner;
  // A count with its word, as the lines show it; the figures are checked against the view.
  const std::regex findRest("( - ([0-9]+) hits\\.| - no hit\\.)?( [0-9]+ msec)?( +" + banner + ")?");
  const std::regex pathRest(
      "( - ([0-9]+) files( selected)?\\.( ([0-9]+) lines(, [0-9.]+ (m|km|miles))?)?"
      "| - no match\\.| - no matching files\\.)?( +([0-9]+) files? +Tab=[0-9]+)?");
  struct Masks {
    std::string find, path;
  } masks[] = {{"alpha", ""}, {"line", "b.txt"}, {std::string(70, 'q'), std::string(50, 'p')}};
  for (int views : {1, 2}) {
    if (views == 2) {
      ASSERT_NE(addView(), nullptr);
    }
    for (int32_t width : {360, 500, 600, 700, 1000, 1400}) {
      for (const Masks &m : masks) {
        for (int32_t height : {400, 240}) {
          if (height == 240 && width != 360) continue;
          SCOPED_TRACE(testing::Message() << views << " views, " << width << "x" << height
                                          << ", masks " << m.find.size() << "/" << m.path.size());
          resizeFrame(width > screenWidth() ? screenWidth() : width, height);
          for (int32_t i = 0; i < viewCount; ++i) {
            TextView *t = viewTable[i];
            t->setPathMask(m.path.c_str(), 1);
            t->setFindMask(m.find.c_str(), 0);
            t->onTimer(1);
            t->statusText[0] = 0;
            t->shownOnceStatus[0] = 0;
          }
          for (int32_t i = 0; i < viewCount; ++i) {
            v = viewTable[i];
            SCOPED_TRACE(i);
            v->fillScreen();
            paint();
            // The masks: their visible text whole, drawn left of any button.
            const int32_t cw = v->charWidth;
            const int32_t shownWidth = v->textAreaColumns() - 9;
            const std::string find = v->rowText[v->rows - 2], path = v->rowText[v->rows - 1];
            const std::string findMask = m.find.substr(m.find.size() > size_t(shownWidth) ? m.find.size() - shownWidth : 0);
            const std::string pathMask = m.path.substr(m.path.size() > size_t(shownWidth) ? m.path.size() - shownWidth : 0);
            ASSERT_EQ(find.rfind("find: >" + findMask + "<", 0), 0u) << find;
            ASSERT_EQ(path.rfind("path: >" + pathMask + "<", 0), 0u) << path;
            const int32_t right = v->buttonBarLeft > 0 ? v->buttonBarLeft
                                                       : v->textLeft + v->textAreaColumns() * cw;
            for (const std::string *line : {&find, &path}) {
              std::string text = *line;
              while (!text.empty() && text.back() == ' ') text.pop_back();
              EXPECT_LE(v->textLeft + static_cast<int32_t>(text.size()) * cw, right)
                  << "runs under the buttons: " << text;
            }
            // Behind the masks nothing but whole counts, and true ones.
            std::smatch f, q;
            std::string findTail = find.substr(8 + findMask.size());
            std::string pathTail = path.substr(8 + pathMask.size());
            for (std::string *tail : {&findTail, &pathTail})
              while (!tail->empty() && tail->back() == ' ') tail->pop_back();
            ASSERT_TRUE(std::regex_match(findTail, f, findRest)) << find;
            ASSERT_TRUE(std::regex_match(pathTail, q, pathRest)) << path;
            if (f[2].matched) {
              EXPECT_EQ(std::stoul(f[2].str()), v->pos.hitCount);
            }
            if (q[2].matched) {
              EXPECT_EQ(std::stol(q[2].str()), m.path.empty() ? 2 : 1) << path;
            }
            if (q[5].matched) {
              int64_t lines = v->pos.selectedFiles == -1 ? mainText.lineCount()
                              : v->pos.linesScanned > 0 ? v->pos.linesScanned
                                                        : v->pos.selectedLines;
              EXPECT_EQ(std::stoll(q[5].str()), lines) << path;
            }
            if (q[9].matched) {
              EXPECT_EQ(std::stol(q[9].str()), 2) << path;
            }
          }
          // Nothing of the text under the bottom buttons or the scroll bar: they look the same
          // without any text.
          v = viewTable[viewCount - 1];
          std::vector<HitRect> covered;
          for (int slot = 0; slot < BTN_SLOT_COUNT; ++slot) {
            const HitRect &r = rect(slot);
            if (r.left >= 0 && r.top >= v->textTop + (v->rows - 2) * v->lineHeight &&
                r.right <= v->clientWidth && r.bottom <= v->clientHeight)
              covered.push_back(r);
          }
          if (rect(BTN_EVENT_LOG).left >= 0) covered.push_back(rect(BTN_EVENT_LOG));
          if (v->hasScrollBar()) {
            HitRect bar;
            bar.set(v->barLeft, v->barTop - 12, 26, v->barBottom + 18 - (v->barTop - 12));
            covered.push_back(bar);
          }
          for (int32_t r = 1; r < v->rows - 2; ++r) {
            std::string longRow(300, 'W');
            v->setRowText(r, longRow.c_str(), 0, 0);
          }
          paint();
          std::vector<COLORREF> withText = backBuffer();
          for (int32_t r = 0; r < kScreenRows; ++r) v->setRowText(r, "", 0, 0);
          paint();
          std::vector<COLORREF> without = backBuffer();
          for (const HitRect &r : covered)
            EXPECT_TRUE(pixelsIn(withText, r) == pixelsIn(without, r))
                << "text under " << r.left << "," << r.top << " " << r.right - r.left << "x"
                << r.bottom - r.top;
        }
      }
    }
  }
  settingsStore.setFlag(SET_SCROLLALL, 0);
}

}  // namespace
