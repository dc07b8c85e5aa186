// The buttons that the frame's bars leave out: loading, reloading, setup and the bookmark set in
// the top row, the file steps beside the history icons, the hint and search-switch buttons beside
// the find and path lines and the open button of an empty view. They take only the room the bars
// leave: a button that does not fit is not drawn and stays unplaced, so no button ever lies over
// the title, a mask or the counts, and the edges the rows are clipped at (the top-row right limit
// and the left edge of the bottom bar) move to the buttons drawn here.
#include <cstring>

#include "gui/paint/fonts.h"
#include "config/settings_store.h"
#include "gui/marks/bookmarks.h"
#include "gui/paint/paint_helpers.h"
#include "gui/paint/view_menus.h"
#include "gui/paint/buttons.h"
#include "gui/frame/text_view.h"

namespace {

// The title row keeps at least this many columns left of the top-row buttons.
constexpr int32_t kTitleColumns = 16;
// Right of the longer visible mask, room for the counts and messages of the two lines.
constexpr int32_t kStatusColumns = 48;
// A named button and the gap after it, as in the bottom bar.
constexpr int32_t kButtonWidth = 40;
constexpr int32_t kButtonGap = 4;
// The extra gap between groups of buttons.
constexpr int32_t kGroupGap = 6;

struct RowButton {
  int slot;
  const char *sprite;
  int state;
  int32_t width;
  bool newGroup;
};

}  // namespace

void TextView::drawTopRowButtons(HDC dc, int32_t y0) {
  bool assist = settingsStore.getFlag(SET_ASSIST) != 0;
  int32_t cw = charWidth > 0 ? charWidth : 8;
  int32_t x = topRowRight;
  int32_t y = topButtonY;
  if (x <= 0) return;

  // The file steps join the history icons: in the assistance bar after its icons, else beside
  // the small back and forward icons. Next file lies right of previous file.
  if (isMultiFile()) {
    const PictureHotZone *prev = findHotZone(57), *next = findHotZone(58);
    if (assist && prev && next) {
      int32_t gap = clientWidth < 330 ? 0 : 5;
      int32_t iconHeight = lineHeight < 22 ? 25 : 18;
      int32_t left = assistBarRight + gap + 1;
      if (left + prev->width() + 2 + next->width() + kGroupGap <= x) {
        drawHotZoneIcon(dc, left, y0, prev, &buttonRect(BTN_PREV_FILE), iconHeight);
        left += prev->width() + 2;
        drawHotZoneIcon(dc, left, y0, next, &buttonRect(BTN_NEXT_FILE), iconHeight);
        assistBarRight = left + next->width();
      }
    } else if (prev && next) {
      int32_t left = x - next->width();
      int32_t title = textLeft + kTitleColumns * cw;
      if (left - 5 - prev->width() >= title) {
        drawHotZoneIcon(dc, left, y + 1, next, &buttonRect(BTN_NEXT_FILE),
                        next->height() * 115 / 200);
        left -= 5 + prev->width();
        drawHotZoneIcon(dc, left, y + 1, prev, &buttonRect(BTN_PREV_FILE),
                        prev->height() * 115 / 200);
        x = left - 5;
        topRowRight = x;
      }
    }
  }
  // With the assistance bar the first row holds no title; the buttons go up to the bar's icons.
  int32_t bound = assist ? assistBarRight + kGroupGap : textLeft + kTitleColumns * cw;

  // From the right in the order they are given up when the row gets short.
  RowButton buttons[16];  // the last one is scratch
  int n = 0;
  auto add = [&](int slot, const char *sprite, int state, bool newGroup, int32_t width) {
    buttons[n++] = RowButton{slot, sprite, state, width, newGroup};
  };
  add(BTN_LOAD_CLIP, "clip", 0, true, kButtonWidth);
  add(BTN_APPEND, "more", 0, false, kButtonWidth);
  add(BTN_OPEN, "open", 0, false, kButtonWidth);
  add(BTN_RELOAD, "reload", settingsStore.isAutoReload() ? 1 : 0, true, kButtonWidth);
  if (reloadSkipped) add(BTN_POSTPONED_RELOAD, "areload", 0, false, kButtonWidth);
  if (skippedFiles > 0) add(BTN_SKIPPED_LARGE, "lreload", 0, false, kButtonWidth);
  add(BTN_SETUP, "setup", 0, true, kButtonWidth);
  if (activeBookmarkSet != -1) {
    add(BTN_BOOKMARKS, "showbm", bookmarksHidden ? 0 : 1, true, kButtonWidth);
    add(BTN_COPY_BMSET, "copy", 0, false, kButtonWidth);
    add(BTN_CLEAR_BMSET, "clear", 0, false, kButtonWidth);
    add(BTN_BMSET_UNFILED, hideFilelessBookmarkSets ? "hid1" : "hid0", 0, false, 34);
  }
  add(BTN_CONFIG_FILE, "breload", 0, true, kButtonWidth);
  add(BTN_LOAD_FILTER, "filter", 0, false, kButtonWidth);
  add(BTN_DESKTOP_ICON, "net0", 0, false, kButtonWidth);
  // Without an address the page cannot be opened.
  if (productInfoPage[0]) add(BTN_WEB_PAGE, "net1", 0, true, kButtonWidth);

  // The open and clip-URL menus drop down centred under their buttons: how far they reach left
  // and right of the button's middle, measured on copies (the paint lays the real ones out when
  // they are open).
  struct Reach {
    int32_t left = 0, right = 0;
  } openReach, clipReach;
  if (menufont) {
    bool wide = isWideLayout();
    OpenMenu probe = openMenu;
    probe.layout(0, 0, wide, dc, menufont);
    openReach = {4 - probe.items[0].rect.left, probe.items[5].rect.right + 4};
    ClipUrlMenu clipProbe = clipUrlMenu;
    clipProbe.layout(0, 0, dc, menufont);
    clipReach = {4 - clipProbe.items[0].rect.left, clipProbe.items[1].rect.right + 4};
  }
  // 1 when the button's menu would run out of the view on the right, -1 on the left, else 0.
  auto menuOut = [&](int slot, int32_t left) {
    const Reach *r = slot == BTN_OPEN ? &openReach : slot == BTN_LOAD_CLIP ? &clipReach : nullptr;
    if (!r || r->right == 0) return 0;
    int32_t middle = left + kButtonWidth / 2;
    if (middle + r->right > clientWidth - 6) return 1;
    if (middle - r->left < 6) return -1;
    return 0;
  };
  auto place = [&](const RowButton &b, int32_t left) {
    if (b.width == kButtonWidth) {
      drawButton(b.sprite, b.state, dc, left, y, &buttonRect(b.slot), b.width);
      return;
    }
    // The sprites that carry their state in the name are narrower than a named button.
    int32_t sx = 0, sy = 0;
    buttonSpriteOrigin(b.sprite, 0, &sx, &sy);
    drawSprite(nullptr, sx + spriteOrigin.x, sy + spriteOrigin.y, b.width, 15, dc, left, y);
    buttonRect(b.slot).set(left, y, b.width, 15);
  };

  // A menu button whose menu would not fit waits for a place further left; the others follow
  // in their order.
  int32_t leftmost = -1;
  RowButton waiting[2];
  int waitingCount = 0;
  int next = 0;
  while (next < n || waitingCount > 0) {
    const RowButton *b = nullptr;
    for (int w = 0; w < waitingCount && !b; ++w) {
      int32_t left = x - kButtonGap - (waiting[w].newGroup ? kGroupGap : 0) - kButtonWidth;
      if (menuOut(waiting[w].slot, left) <= 0) {
        RowButton taken = waiting[w];
        for (int k = w; k + 1 < waitingCount; ++k) waiting[k] = waiting[k + 1];
        --waitingCount;
        buttons[15] = taken;
        b = &buttons[15];
      }
    }
    if (!b) {
      if (next >= n) break;
      b = &buttons[next++];
    }
    int32_t left = x - kButtonGap - (b->newGroup ? kGroupGap : 0) - b->width;
    if (left < bound) break;
    int out = menuOut(b->slot, left);
    if (out > 0 && waitingCount < 2) {
      waiting[waitingCount++] = *b;
      continue;
    }
    if (out != 0) continue;  // its menu has no room anywhere in the row
    place(*b, left);
    x = left;
    leftmost = left;
  }
  // A cell that begins at the limit is still drawn: the limit keeps one more cell free.
  if (leftmost >= 0) topRowRight = leftmost - 5 - cw;
}

void TextView::drawFindLineButtons(HDC dc) {
  // Only beside the full bar: the compact one means the lines are short already.
  const HitRect &clearFind = buttonRect(BTN_CLEAR_FIND);
  if (clearFind.left < 0 || buttonBarLeft <= 0 || charWidth <= 0) return;
  int32_t findEnd = textLeft + (findMaskColumns[1] + 1) * charWidth;
  int32_t pathEnd = textLeft + (pathMaskColumns[1] + 1) * charWidth;
  int32_t bound = (findEnd > pathEnd ? findEnd : pathEnd) + kStatusColumns * charWidth;
  int32_t y = clearFind.top;

  struct Column {
    RowButton find, path;
  } columns[] = {
      {{BTN_FIND_DIALOG, "search", 0, kButtonWidth, true},
       {BTN_DETAILS, "afilt", filterFileNames ? 1 : 0, kButtonWidth, true}},
      {{BTN_COPY_HINT, "copy", 0, kButtonWidth, false},
       {BTN_ACCENT, "word", search.accentSensitive, kButtonWidth, false}},
      {{BTN_BOOKMARK_HINT, "bookmark", 0, kButtonWidth, false},
       {BTN_PUNCT, "font", search.punctSensitive, kButtonWidth, false}},
  };
  int32_t x = buttonBarLeft;
  for (const Column &c : columns) {
    int32_t left = x - kButtonGap - (c.find.newGroup ? kGroupGap : 0) - kButtonWidth;
    if (left < bound) break;
    drawButton(c.find.sprite, c.find.state, dc, left, y, &buttonRect(c.find.slot), kButtonWidth);
    drawButton(c.path.sprite, c.path.state, dc, left, y + 16, &buttonRect(c.path.slot),
               kButtonWidth);
    x = left;
  }
  buttonBarLeft = x;
}

void TextView::drawEmptyViewButton(HDC dc) {
  // Nothing loaded yet: the text area shows only a way to load something.
  if (!showingIntro() || lineHeight <= 0) return;
  int32_t x = (clientWidth - kButtonWidth) / 2;
  int32_t y = textTop + (rows / 2 - 1) * lineHeight;
  drawButton("open", 0, dc, x, y, &buttonRect(BTN_OPEN2), kButtonWidth);
}
