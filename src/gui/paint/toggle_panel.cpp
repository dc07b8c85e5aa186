// The option toggle panel: twelve switches in two columns over the search-settings button.
#include "gui/paint/toggle_panel.h"

#include "config/config_file.h"
#include "config/settings_store.h"
#include "gui/frame/text_view.h"

namespace {

struct EntryInfo {
  const char *longLabel;
  const char *shortLabel;
  const char *tooltip;
};

// The position of a row is the entry number: isOn and flip switch on it, draw and onClick test
// single numbers, and layout puts 0 to 5 in the left column and 6 to 11 in the right. Moving a row
// means changing all of them.
const EntryInfo kEntries[kPanelEntries] = {
    {"one click resize", "o/c resize", "resize view by click near left or right border"},
    {"one click search", "o/c find",
     "search a word by a single left click on it\n(cannot be used with assistance mode)"},
    {"high result line", "high result", "highlight whole line of current search result"},
    {"alt over highlight", "alt over", "highlight word in all views on alt + mouse over"},
    {"highlight tabs", "high tabs", "highlight tabs and spaces"},
    {"auto filter mode", "auto filter", "auto activate filtered view on every search"},
    {"gray excluded files", "gray unsel", "gray out text of unselected files"},
    {"ignore punctuation", "no punct", ":code:ignore commas and brackets on search"},
    {"ignore accents", "no accent", ":code:ignore umlauts and accents on search"},
    {"AND OR NOT = text", "no ops", "treat AND OR NOT * as text to search"},
    {"ignore sequence", "no seq", "ignore the given sequence of words"},
    {"case search", "case", "case sensitive search"},
};

uint8_t flipped(uint8_t flag) { return static_cast<uint8_t>(!flag); }

bool inRect(int32_t x, int32_t y, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  return x >= left && x <= right && y >= top && y <= bottom;
}

}  // namespace

TogglePanel::TogglePanel(TextView *owner) : view(owner) { setLabels(false); }

void TogglePanel::toggle() {
  shown = flipped(shown);
  entered = 0;
}

void TogglePanel::setLabels(bool longLabels) {
  for (int i = 0; i < kPanelEntries; ++i)
    entries[i].text = longLabels ? kEntries[i].longLabel : kEntries[i].shortLabel;
}

const char *TogglePanel::tooltip(int entry) {
  return entry >= 0 && entry < kPanelEntries ? kEntries[entry].tooltip : "";
}

void TogglePanel::layout(int32_t x, int32_t y, int32_t rightLimit, bool longLabels, HDC dc,
                         HFONT font) {
  setLabels(longLabels);
  placed = 1;
  HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
  // The starting values are minimums, so labels whose measuring fails still get a usable size.
  int32_t w = 40, h = 10;
  for (const Entry &e : entries) {
    SIZE size;
    if (GetTextExtentPoint32A(dc, e.text, static_cast<int>(strlen(e.text)), &size)) {
      if (size.cx > w) w = size.cx;
      if (size.cy > h) h = size.cy;
    }
  }
  if (old) SelectObject(dc, old);
  h += 4;
  // The width gains room for the check box, which is h - 4 wide. Text of 60 by 16 gives h = 20 and
  // w = 88.
  w += h + 8;
  if (x + w >= rightLimit) {
    x = rightLimit - w;
    if (x < 0) x = 0;
  }
  // Rows follow each other at h + 6, so six of them take 6h + 30, and this moves up by 6h + 34.
  // With h = 20 the top row starts 154 px above y and the last one ends 4 px above it.
  y -= (h + 4) * 6 + 10;
  for (int column = 0; column < 2; ++column) {
    // The left labels end 3 px before x and the right ones start 7 px after it, so the outlines,
    // which draw widens by 4 px, do not touch.
    int32_t left = column == 0 ? x - w - 7 : x + 7;
    int32_t top = y;
    for (int row = 0; row < 6; ++row) {
      Entry &e = entries[column * 6 + row];
      e.label.left = left;
      e.label.right = left + w + 4;
      e.label.top = top;
      e.label.bottom = top + h;
      // The box sits at the inner end of its label, next to the other column.
      if (column == 0) {
        e.box.left = e.label.right - h;
        e.box.right = e.label.right - 4;
      } else {
        e.box.left = e.label.left + 4;
        e.box.right = e.label.left + h;
      }
      e.box.top = e.label.top + 4;
      e.box.bottom = e.label.bottom - 4;
      top = e.label.bottom + 6;
    }
  }
}

// Uses the rectangles and texts of the last layout, so that has to run first.
void TogglePanel::draw(HDC dc, HFONT font) {
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
  HBRUSH light = CreateSolidBrush(RGB(240, 240, 240));
  HBRUSH orange = CreateSolidBrush(RGB(255, 150, 50));
  HGDIOBJ oldPen = SelectObject(dc, pen);
  HGDIOBJ oldBrush = SelectObject(dc, light);
  HGDIOBJ oldFont = font ? SelectObject(dc, font) : nullptr;
  int oldMode = SetBkMode(dc, TRANSPARENT);
  COLORREF oldColour = GetTextColor(dc);
  const bool assist = settingsStore.getFlag(SET_ASSIST) != 0;
  for (int i = 0; i < kPanelEntries; ++i) {
    const Entry &e = entries[i];
    Rectangle(dc, e.label.left - 4, e.label.top - 3, e.label.right + 4, e.label.bottom + 1);
    Rectangle(dc, e.box.left, e.box.top, e.box.right, e.box.bottom);
    if (isOn(i)) {
      RECT inner = {e.box.left + 2, e.box.top + 2, e.box.right - 2, e.box.bottom - 2};
      FillRect(dc, &inner, orange);
    }
    // One click search and the result line do not work together with assistance mode.
    SetTextColor(dc, assist && (i == 2 || i == 3) ? RGB(153, 153, 153) : RGB(0, 0, 0));
    RECT text = {0, e.label.top, 0, e.label.bottom};
    if (i < 6) {
      text.left = e.label.left + 2;
      text.right = e.box.left - 6;
    } else {
      text.left = e.box.right + 6;
      text.right = e.label.right;
    }
    DrawTextA(dc, e.text, -1, &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  }
  SetTextColor(dc, oldColour);
  SetBkMode(dc, oldMode);
  if (oldFont) SelectObject(dc, oldFont);
  // GDI objects may not be deleted while selected, so the old brush and pen go back into dc before
  // the deletes below.
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(orange);
  DeleteObject(light);
  DeleteObject(pen);
}

// Closes the panel by itself when the mouse is outside and reports that once, as shown is 0
// afterwards. The two button parameters hide the members of the same name. With a button from 500
// to 530, y = 520 keeps a fresh panel open; after the mouse has been at 490 inside the panel,
// entered is 1 and 520 closes it.
bool TogglePanel::followMouse(int32_t x, int32_t y, int32_t buttonTop, int32_t buttonBottom) {
  if (!shown) return false;
  // Once the mouse went up into the panel, coming back down onto the button leaves it.
  int32_t limit = entered ? buttonTop : buttonBottom;
  bool inside = x >= entries[0].label.left - 10 && x <= entries[6].label.right + 10 &&
                y >= entries[0].label.top - 10 && y <= limit;
  if (inside) {
    if (!entered && y < buttonTop) entered = 1;
    return false;
  }
  shown = 0;
  entered = 0;
  return true;
}

// Reads the state from where it lives, as the panel keeps no copy. Entries 7 to 10 are inverted:
// their switch is on while the search flag is 0.
bool TogglePanel::isOn(int entry) const {
  if (!view) return false;
  const TextView &v = *view;
  switch (entry) {
    case 0: return settingsStore.getFlag(SET_ONECLICKRESIZE) != 0;
    case 1: return v.oneClickSearch != 0;
    case 2: return v.highlightWholeLine != 0;
    case 3: return configFile.wordShowDelay > 0;
    case 4: return v.showTabs != 0;
    case 5: return v.autoFilter != 0;
    case 6: return v.markExcluded != 0;
    case 7: return !v.search.punctSensitive;
    case 8: return !v.search.accentSensitive;
    case 9: return !v.search.allowops;
    case 10: return !v.search.searchseq;
    case 11: return v.pos.caseSensitive != 0;
    default: return false;
  }
}

// The result only tells whether the entry exists and a view is set, not the new state; isOn gives
// that.
bool TogglePanel::flip(int entry) {
  if (!view || entry < 0 || entry >= kPanelEntries) return false;
  TextView &v = *view;
  switch (entry) {
    case 0: settingsStore.toggleFlag(SET_ONECLICKRESIZE); break;
    case 1:
      v.oneClickSearch = flipped(v.oneClickSearch);
      // A single click cannot both search and start editing.
      if (v.oneClickSearch) settingsStore.setFlag(SET_ONECLICKEDIT, 0);
      break;
    case 2: v.highlightWholeLine = flipped(v.highlightWholeLine); break;
    // A delay of 250 becomes -250 and then 250 again, and isOn takes a positive value as on. Zero
    // has no sign to turn, so it starts at 100.
    case 3:
      // The sign keeps the delay for when the switch comes back on.
      configFile.wordShowDelay = configFile.wordShowDelay == 0 ? 100 : -configFile.wordShowDelay;
      configFile.touch(CONF_WORDSHOWDELAY);
      break;
    case 4: v.showTabs = flipped(v.showTabs); break;
    case 5: v.autoFilter = flipped(v.autoFilter); break;
    case 6: v.markExcluded = flipped(v.markExcluded); break;
    case 7: v.search.punctSensitive = flipped(v.search.punctSensitive); break;
    case 8: v.search.accentSensitive = flipped(v.search.accentSensitive); break;
    case 9: v.search.allowops = flipped(v.search.allowops); break;
    case 10: v.search.searchseq = flipped(v.search.searchseq); break;
    case 11: v.pos.caseSensitive = flipped(v.pos.caseSensitive); break;
  }
  return true;
}

int TogglePanel::onClick(int32_t x, int32_t y) {
  if (!shown || !placed) return 0;
  for (int i = 0; i < kPanelEntries; ++i) {
    const Entry &e = entries[i];
    // The box lies inside its label, so it has to be tested first; otherwise a click on the box
    // would count as one on the label and close the panel.
    if (inRect(x, y, e.box.left, e.box.top, e.box.right, e.box.bottom)) {
      flip(i);
      // These change the colouring of the rows at once.
      if (view && (i == 2 || i == 4 || i == 6)) view->fillScreen();
      return -1;
    }
    if (placed && inRect(x, y, e.label.left, e.label.top, e.label.right, e.label.bottom)) {
      flip(i);
      shown = 0;
      entered = 0;
      // isOn runs after flip, so the message shows the new state, such as "case = ON".
      if (view) view->showStatusf("%s = %s", e.text, isOn(i) ? "ON" : "OFF");
      return i + 1;
    }
  }
  return 0;
}
