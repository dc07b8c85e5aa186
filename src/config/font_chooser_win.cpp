// Choosing a font with the system's chooser, and switching between the two main fonts and the
// two book fonts.
#include <windows.h>
#include <commdlg.h>

#include "base/message_box.h"
#include "base/text_utils.h"
#include "config/config_file.h"
#include "config/fonts.h"
#include "config/settings_store.h"
#include "render/draw_cache.h"
#include "text/app_log.h"
#include "view/text_view.h"

// When set, this takes the place of the system dialog in runChooser, so it must follow the same
// contract: fill the LOGFONTA and return true for a choice, false for none.
FontChooserHookFn fontChooserHook = nullptr;

namespace {

// Indexed by font slot, so the order must follow the FONT_ constants. takeChosenFont uses it to
// find the setting to mark as changed.
constexpr int32_t kFontNameItems[kFontSlots] = {SET_MAINFONT, SET_MAINFONT2, SET_BOOKFONT,
                                                SET_BOOKFONT2, SET_MENUFONT};

bool runChooser(HWND owner, LOGFONTA *font, DWORD flags) {
  if (fontChooserHook) return fontChooserHook(owner, font, flags);
  CHOOSEFONTA chooser = {};
  chooser.lStructSize = sizeof chooser;
  chooser.hwndOwner = owner;
  chooser.lpLogFont = font;
  chooser.Flags = flags;
  return ChooseFontA(&chooser) != FALSE;
}

}  // namespace

int TextView::chooseFont(int32_t slot) {
  if (slot < 0 || slot >= kFontSlots) return 6;
  LOGFONTA font;
  // The description has to be in place before the dialog opens, because CF_INITTOLOGFONTSTRUCT
  // makes the dialog start from the contents of this structure.
  describeFont(slot, &font);
  DWORD flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT;
  // The text grid needs one width for every character.
  if (slot == FONT_MAIN1 || slot == FONT_MAIN2) flags |= CF_FIXEDPITCHONLY;
  if (!runChooser(window, &font, flags)) return 5;
  return takeChosenFont(slot, font);
}

// Both refusals, 6 and 7, come before the first store, so a refused font leaves settings and views
// as they were.
int TextView::takeChosenFont(int32_t slot, const LOGFONTA &font) {
  if (slot < 0 || slot >= kFontSlots) return 6;
  if (font.lfPitchAndFamily == 0) {
    logMessage("![blue] no font selected.");
    return 6;
  }
  // Bit 0 of the pitch is FIXED_PITCH. A value of 0x31 passes (0x31 & 1 = 1), while 0x22, a
  // proportional font, gives 0 and is refused. Book and menu fonts skip this test.
  if ((slot == FONT_MAIN1 || slot == FONT_MAIN2) && !(font.lfPitchAndFamily & 1)) {
    logMessage("pitch %x", static_cast<unsigned>(font.lfPitchAndFamily));
    showMessageBox("Please select a fixed pitch font only,\ni.e. a font where all characters have\n"
                   "the same width, like Courier, Terminal etc.\n",
                   "Wrong font type selected", BOX_OK | BOX_ICONWARNING, window);
    logError(0, "please select a fixed pitch font only.");
    return 7;
  }
  char face[22];
  copyBounded(face, font.lfFaceName, sizeof face);
  settingsStore.setFontName(slot, face);
  FontSpec spec;
  int32_t spacing = 0;
  // A LOGFONTA has no line spacing, so the slot's present value is read here and handed back
  // unchanged with the new spec.
  settingsStore.fontSpec(slot, nullptr, &spacing);
  spec.height = font.lfHeight;
  spec.width = font.lfWidth;
  spec.weight = font.lfWeight;
  spec.pitchAndFamily = font.lfPitchAndFamily;
  spec.quality = font.lfQuality;
  spec.outPrecision = font.lfOutPrecision;
  spec.charSet = font.lfCharSet;
  settingsStore.setFontSpec(slot, spec, spacing);
  // Marking the name item is enough: when saving, its line carries the font name and the eight
  // numbers of the slot's list together.
  configFile.touch(kFontNameItems[slot]);
  // Runs before the loop because every view measures itself against the fonts afterwards.
  createFonts();
  for (int32_t i = 0; i < viewCount; ++i) {
    TextView *v = viewTable[i];
    if (!v) continue;
    v->measureFonts(nullptr);
    v->refresh();
    if (v->drawCache) v->drawCache->invalidate();
  }
  return 0;
}

void TextView::toggleMainFont() {
  useMainFont2 = useMainFont2 ? 0 : 1;
  showStatus(useMainFont2 ? "mainfont2 selected." : "mainfont selected.", 1, 0);
  settingsStore.setFlag(SET_MAINFONT1_ON, useMainFont2 ? 0 : 1);
  settingsStore.setFlag(SET_USEMAINFONT2, useMainFont2 ? 1 : 0);
  for (int32_t i = 0; i < viewCount; ++i)
    if (viewTable[i]) viewTable[i]->refitAfterFontSwitch();
}

void TextView::toggleBookFont() {
  // Only bit 1 flips, the other bits of the index stay: 1 becomes 3, and 3 becomes 1 again.
  bookmarkFontIndex ^= 2;
  bool second = (bookmarkFontIndex & 2) != 0;
  showStatus(second ? "bookfont2 selected." : "bookfont selected.", 1, 0);
  settingsStore.setFlag(SET_BOOKFONT1_ON, second ? 0 : 1);
  settingsStore.setFlag(SET_USEBOOKFONT2, second ? 1 : 0);
  for (int32_t i = 0; i < viewCount; ++i) {
    TextView *v = viewTable[i];
    if (!v) continue;
    v->measureFonts(nullptr);
    v->redraw();
  }
}

void TextView::refitAfterFontSwitch() {
  // Taken before measureFonts, since the new font changes which line lies at the focus row. In a
  // text shorter than the screen that row can lie behind the last line, and then the top line
  // stands in.
  int64_t focusLine = lineAtFocusRow();
  if (focusLine >= lineCount()) focusLine = pos.topLine;
  measureFonts(nullptr);
  if (filterMode != 0) {
    if (filteredCount > 0) ufview(this, 1, 0, 4106);
    // The line the user looked at stays at the focus row of the new font.
    pos.topLine = clampLine(topLineForFocus(focusLine));
  }
  fillScreen();
  redraw();
}
