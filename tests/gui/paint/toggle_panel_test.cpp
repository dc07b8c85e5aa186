// The option toggle panel of a view: its layout, what each entry flips, clicks on boxes and
// labels, following the mouse, and its drawing into a memory device context.
#include <functional>

#include "gui/frame/views_fixture.h"

using viewstest::ViewsTest;

namespace {

// Checks a view's option panel: where layout puts the entries, which option flip changes, what
// clicks and mouse moves do to the panel, and what draw paints. Entries 0 to 5 form the left
// column and 6 to 11 the right one. The tests open the panel with toggle and give it rectangles
// with layout, then take their click points and pixel positions from those rectangles. Settings
// that live outside the view are saved in SetUp and put back in TearDown.
class TogglePanelTest : public ViewsTest {
 protected:
  void SetUp() override {
    ViewsTest::SetUp();
    savedDelay = configFile.wordShowDelay;
    savedEdit = settingsStore.getFlag(SET_ONECLICKEDIT);
    savedAssist = settingsStore.getFlag(SET_ASSIST);
    configFile.clearTouched();
    dc = CreateCompatibleDC(nullptr);
    // The bitmap is made from the screen's device context because one compatible with a fresh
    // memory context would be monochrome, and the colour checks need real colours.
    HDC screen = GetDC(nullptr);
    bitmap = CreateCompatibleBitmap(screen, 800, 400);
    ReleaseDC(nullptr, screen);
    oldBitmap = SelectObject(dc, bitmap);
    font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  }
  void TearDown() override {
    // A bitmap cannot be deleted properly while it is selected, so the old one goes back in first.
    // The font is a stock object and needs no deletion.
    SelectObject(dc, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
    configFile.wordShowDelay = savedDelay;
    configFile.clearTouched();
    settingsStore.setFlag(SET_ONECLICKEDIT, savedEdit);
    settingsStore.setFlag(SET_ASSIST, savedAssist);
    ViewsTest::TearDown();
  }
  // A view with its panel open and laid out around x = 400 above y = 300.
  TogglePanel &openPanel(int32_t rightLimit = 790, bool longLabels = true) {
    addViews(1);
    TogglePanel &p = view(0)->togglePanel;
    p.toggle();
    p.layout(400, 300, rightLimit, longLabels, dc, font);
    return p;
  }
  static POINT boxCentre(const TogglePanel &p, int i) {
    const RECT &b = p.entries[i].box;
    return {(b.left + b.right) / 2, (b.top + b.bottom) / 2};
  }
  // Left-column entries have their box at the right end of the label and right-column entries at
  // the left end, so the point is taken 3 px in from the opposite end.
  static POINT labelPoint(const TogglePanel &p, int i) {
    const HitRect &l = p.entries[i].label;
    // Away from the box: the outer end of the label.
    return {i < 6 ? l.left + 3 : l.right - 3, (l.top + l.bottom) / 2};
  }
  int32_t savedDelay = 0, savedEdit = 0, savedAssist = 0;
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ oldBitmap = nullptr;
  HFONT font = nullptr;
};

TEST_F(TogglePanelTest, LayoutPutsTwoColumnsOfSixAboveTheButton) {
  TogglePanel &p = openPanel();
  const HitRect &first = p.entries[0].label;
  int32_t h = first.bottom - first.top;
  // A label is 4 px wider than w. The left column therefore ends at 400 - w - 7 + w + 4 = 397 and
  // the right one starts at 407, which leaves 10 px between them.
  int32_t w = first.right - first.left - 4;
  EXPECT_GE(w, 40 + h + 8);
  EXPECT_EQ(first.left, 400 - w - 7);
  EXPECT_EQ(p.entries[6].label.left, 407);
  // Six labels of height h, 6 px apart, take 6h + 30 px. Starting at 300 - (6h + 34), the last one
  // ends at 296, just above the button.
  EXPECT_EQ(first.top, 300 - ((h + 4) * 6 + 10));
  for (int column = 0; column < 2; ++column) {
    for (int row = 0; row < 6; ++row) {
      SCOPED_TRACE(column * 6 + row);
      const TogglePanel::Entry &e = p.entries[column * 6 + row];
      EXPECT_EQ(e.label.top, first.top + row * (h + 6));
      EXPECT_EQ(e.label.bottom - e.label.top, h);
      EXPECT_EQ(e.box.top, e.label.top + 4);
      EXPECT_EQ(e.box.bottom, e.label.bottom - 4);
      // The boxes face each other across the gap between the columns.
      if (column == 0) {
        EXPECT_EQ(e.box.right, e.label.right - 4);
        EXPECT_EQ(e.box.left, e.label.right - h);
      } else {
        EXPECT_EQ(e.box.left, e.label.left + 4);
        EXPECT_EQ(e.box.right, e.label.left + h);
      }
    }
  }
  EXPECT_LT(p.entries[5].label.bottom, 300) << "the whole panel stands above the button";
  EXPECT_STREQ(p.entries[6].text, "gray excluded files");
  // The width is copied before the second layout because first refers into the panel and shows the
  // new rectangle afterwards.
  int32_t longWidth = first.right - first.left;
  p.layout(400, 300, 790, false, dc, font);
  EXPECT_STREQ(p.entries[6].text, "gray unsel");
  EXPECT_LT(first.right - first.left, longWidth);
}

TEST_F(TogglePanelTest, AtTheRightLimitThePanelMovesLeftButNotBelowZero) {
  TogglePanel &p = openPanel();
  int32_t w = p.entries[6].label.right - p.entries[6].label.left - 4;
  // The expected centre is x while x + w is below the limit, otherwise the limit less w, but at
  // least 0. For x = 30 and limit 20 the difference is negative, so the centre is 0 and the right
  // column starts at 7.
  struct Case {
    int32_t x, rightLimit, centre;
  } cases[] = {
      {400, 400 + w + 1, 400},  // just inside: stays
      {400, 400 + w, 400 - 0},  // reaching the limit: x = limit - w = 400
      {400, 420, 420 - w},      // moved left
      {30, 20, 0},              // would go negative
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.rightLimit);
    p.layout(c.x, 300, c.rightLimit, true, dc, font);
    EXPECT_EQ(p.entries[6].label.left, c.centre + 7);
  }
}

TEST_F(TogglePanelTest, EachEntryFlipsItsOwnOption) {
  addViews(1);
  TextView *v = view(0);
  TogglePanel &p = v->togglePanel;
  // The position in this table is the entry number passed to flip and isOn, so the order matters.
  // Each function reads the option afresh, which lets the test compare all values before and after
  // a flip.
  struct Option {
    const char *name;
    std::function<int()> value;
  } options[kPanelEntries] = {
      {"oneclickresize", [] { return settingsStore.getFlag(SET_ONECLICKRESIZE); }},
      {"one click search", [v] { return int(v->oneClickSearch); }},
      {"result line", [v] { return int(v->highlightWholeLine); }},
      {"wordshowdelay", [] { return configFile.wordShowDelay > 0 ? 1 : 0; }},
      {"tabs", [v] { return int(v->showTabs); }},
      {"autofilter", [v] { return int(v->autoFilter); }},
      {"gray", [v] { return int(v->markExcluded); }},
      {"punctuation", [v] { return int(v->search.punctSensitive); }},
      {"accents", [v] { return int(v->search.accentSensitive); }},
      {"operators", [v] { return int(v->search.allowops); }},
      {"sequence", [v] { return int(v->search.searchseq); }},
      {"case", [v] { return int(v->pos.caseSensitive); }},
  };
  // A positive delay makes entry 3 start as on; flipping it twice goes through -300 and back to
  // 300.
  configFile.wordShowDelay = 300;
  for (int i = 0; i < kPanelEntries; ++i) {
    SCOPED_TRACE(options[i].name);
    std::vector<int> before;
    for (const Option &o : options) before.push_back(o.value());
    bool on = p.isOn(i);
    // The four "ignore" entries are on while their sensitivity is off.
    EXPECT_EQ(on, (i >= 7 && i <= 10) ? !before[i] : before[i] != 0);
    EXPECT_TRUE(p.flip(i));
    EXPECT_EQ(p.isOn(i), !on);
    // Comparing the other options catches an entry that is wired to a neighbour's option or
    // changes it as a side effect.
    for (int j = 0; j < kPanelEntries; ++j)
      if (j != i) { EXPECT_EQ(options[j].value(), before[j]) << "entry " << j << " changed too"; }
    // The second flip restores the option, so the next entry starts from the same values.
    p.flip(i);
  }
  // A panel that belongs to no view refuses the flip and reports its entries as off.
  TogglePanel orphan;
  EXPECT_FALSE(orphan.flip(11));
  EXPECT_FALSE(orphan.isOn(0));
}

TEST_F(TogglePanelTest, AltOverHighlightKeepsTheDelayUnderItsSign) {
  addViews(1);
  TogglePanel &p = view(0)->togglePanel;
  // The sign holds on or off and the magnitude holds the delay, so switching off and on again
  // brings 300 back. Zero has no magnitude to restore, and switching it on gives 100.
  struct Step {
    int32_t before, after;
    bool on;
  } steps[] = {{300, -300, false}, {-300, 300, true}, {0, 100, true}};
  for (const Step &s : steps) {
    SCOPED_TRACE(s.before);
    configFile.wordShowDelay = s.before;
    // Cleared before each flip, so that the touched mark checked below can only come from this
    // one.
    configFile.clearTouched();
    p.flip(3);
    EXPECT_EQ(configFile.wordShowDelay, s.after);
    EXPECT_EQ(p.isOn(3), s.on);
    EXPECT_EQ(configFile.isTouched(CONF_WORDSHOWDELAY), 1);
  }
}

TEST_F(TogglePanelTest, OneClickSearchOnTurnsOneClickEditOff) {
  addViews(1);
  TextView *v = view(0);
  v->oneClickSearch = 0;
  settingsStore.setFlag(SET_ONECLICKEDIT, 1);
  v->togglePanel.flip(1);
  EXPECT_EQ(v->oneClickSearch, 1);
  EXPECT_EQ(settingsStore.getFlag(SET_ONECLICKEDIT), 0);
  // The first flip cleared this flag. It is set again so that the next flip, which turns searching
  // off, has something it could wrongly clear.
  settingsStore.setFlag(SET_ONECLICKEDIT, 1);
  v->togglePanel.flip(1);
  EXPECT_EQ(v->oneClickSearch, 0);
  EXPECT_EQ(settingsStore.getFlag(SET_ONECLICKEDIT), 1) << "turning it off leaves editing alone";
}

TEST_F(TogglePanelTest, ABoxClickKeepsThePanelALabelClickClosesIt) {
  TogglePanel &p = openPanel();
  TextView *v = view(0);
  v->markExcluded = 0;
  POINT box = boxCentre(p, 6);
  // A click on a box returns -1, a click on a label returns the entry number plus one, and a miss
  // returns 0. Entry 6 thus gives 7 by its label, and entry 11 gives 12.
  EXPECT_EQ(p.onClick(box.x, box.y), -1);
  EXPECT_EQ(v->markExcluded, 1);
  EXPECT_EQ(p.shown, 1);
  // The box's edges belong to it.
  EXPECT_EQ(p.onClick(p.entries[6].box.right, p.entries[6].box.bottom), -1);
  EXPECT_EQ(v->markExcluded, 0);

  // The short labels are laid out first because the status message uses the label text currently
  // in the entry.
  p.layout(400, 300, 790, false, dc, font);
  POINT label = labelPoint(p, 6);
  clearMessageRing();
  EXPECT_EQ(p.onClick(label.x, label.y), 7);
  EXPECT_EQ(v->markExcluded, 1);
  EXPECT_EQ(p.shown, 0);
  EXPECT_STREQ(v->statusTextOf(), "gray unsel = ON");
  EXPECT_TRUE(viewtest::logHas("gray unsel = ON"));
  EXPECT_EQ(p.onClick(label.x, label.y), 0) << "a closed panel takes no clicks";

  // The label click closed the panel. Reopening needs no new layout, since the rectangles of the
  // last one still serve.
  p.toggle();
  label = labelPoint(p, 11);
  v->pos.caseSensitive = 1;
  EXPECT_EQ(p.onClick(label.x, label.y), 12);
  EXPECT_STREQ(v->statusTextOf(), "case = OFF");
  p.toggle();
  EXPECT_EQ(p.onClick(400, 299), 0) << "the gap between the columns";
}

TEST_F(TogglePanelTest, LeavingThePanelClosesIt) {
  TogglePanel &p = openPanel();
  const int32_t buttonTop = 304, buttonBottom = 322;
  const HitRect &first = p.entries[0].label;
  // On the button, then up into the panel, moving about inside it.
  EXPECT_FALSE(p.followMouse(400, 310, buttonTop, buttonBottom));
  // Resting on the button does not count as entering, so a panel just opened there stays open.
  // Once the mouse has been inside, going back to the button closes it.
  EXPECT_EQ(p.entered, 0);
  EXPECT_FALSE(p.followMouse(400, 250, buttonTop, buttonBottom));
  EXPECT_EQ(p.entered, 1);
  // The panel reaches 10 px beyond its first label: this point still counts as inside, while 11 px
  // to the left, tried below, closes it.
  EXPECT_FALSE(p.followMouse(first.left - 10, first.top - 10, buttonTop, buttonBottom));
  // Back down onto the button closes it.
  EXPECT_TRUE(p.followMouse(400, 310, buttonTop, buttonBottom));
  EXPECT_EQ(p.shown, 0);
  EXPECT_EQ(p.entered, 0);
  EXPECT_FALSE(p.followMouse(400, 250, buttonTop, buttonBottom)) << "closed: nothing to follow";

  p.toggle();
  // The panel was just reopened and not yet entered, yet leaving sideways closes it all the same.
  EXPECT_TRUE(p.followMouse(first.left - 11, 250, buttonTop, buttonBottom)) << "off to the side";
  p.toggle();
  EXPECT_TRUE(p.followMouse(400, buttonBottom + 1, buttonTop, buttonBottom)) << "below the button";
}

TEST_F(TogglePanelTest, DrawingFillsTheBoxesOfTheEntriesThatAreOn) {
  TogglePanel &p = openPanel();
  TextView *v = view(0);
  // These are the options behind entries 4 and 5, one on and one off, so a single drawing shows
  // both box colours.
  v->showTabs = 1;
  v->autoFilter = 0;
  RECT all = {0, 0, 800, 400};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  p.draw(dc, font);
  POINT on = boxCentre(p, 4), off = boxCentre(p, 5);
  EXPECT_EQ(GetPixel(dc, on.x, on.y) & 0xFFFFFF, RGB(255, 150, 50));
  EXPECT_EQ(GetPixel(dc, off.x, off.y) & 0xFFFFFF, RGB(240, 240, 240));
  const HitRect &l = p.entries[4].label;
  EXPECT_EQ(GetPixel(dc, l.left - 4, l.top - 3) & 0xFFFFFF, RGB(0, 0, 0)) << "the frame's corner";
  // Some label text is drawn in black between the frame and the box.
  int black = 0;
  // The scan starts 2 px inside the label and stops 6 px before the box, so that border pixels are
  // not counted as text.
  for (int32_t y = l.top; y < l.bottom; ++y)
    for (int32_t x = l.left + 2; x < p.entries[4].box.left - 6; ++x)
      if ((GetPixel(dc, x, y) & 0xFFFFFF) == 0) ++black;
  EXPECT_GT(black, 10);
  // With assistance on, entries 2 and 3 are grey.
  settingsStore.setFlag(SET_ASSIST, 1);
  // The white fill removes the first drawing, whose black text would otherwise fail the grey
  // check.
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  p.draw(dc, font);
  const HitRect &g = p.entries[3].label;
  int grey = 0;
  for (int32_t y = g.top; y < g.bottom; ++y)
    for (int32_t x = g.left + 2; x < p.entries[3].box.left - 6; ++x) {
      COLORREF c = GetPixel(dc, x, y) & 0xFFFFFF;
      if (c == 0) ADD_FAILURE() << "black text in a greyed entry";
      if (c == RGB(153, 153, 153)) ++grey;
    }
  EXPECT_GT(grey, 10);
}

}  // namespace
