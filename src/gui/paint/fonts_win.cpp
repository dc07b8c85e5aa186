#include "gui/paint/fonts.h"

#include <cstring>

#include "base/text_utils.h"
#include "config/settings_store.h"
#include "base/app_log.h"

HFONT mainfont = nullptr;
HFONT mainfont2 = nullptr;
HFONT smallfont = nullptr;
HFONT smallfont2 = nullptr;
HFONT menufont = nullptr;

void describeFont(int32_t slot, LOGFONTA *out) {
  FontSpec spec;
  settingsStore.fontSpec(slot, &spec, nullptr);
  // The line spacing is no part of the font; the views add it when they measure.
  *out = LOGFONTA{};
  out->lfHeight = spec.height;
  out->lfWidth = spec.width;
  out->lfWeight = spec.weight;
  out->lfPitchAndFamily = spec.pitchAndFamily;
  out->lfQuality = spec.quality;
  out->lfOutPrecision = spec.outPrecision;
  out->lfCharSet = spec.charSet;
  copyBounded(out->lfFaceName, settingsStore.fontName(slot), 22);
  // The text grid needs one width for every character. A main font that names no pitch asks
  // for a fixed one, so that where its face is missing (Fixedsys and Courier New under Wine) the
  // font mapper falls back to a fixed-pitch face and not to a proportional one.
  if ((slot == FONT_MAIN1 || slot == FONT_MAIN2) && (out->lfPitchAndFamily & 3) == DEFAULT_PITCH) {
    BYTE family = out->lfPitchAndFamily & 0xF0;
    out->lfPitchAndFamily = FIXED_PITCH | (family ? family : FF_MODERN);
  }
}

int createFonts() {
  static HFONT *const handles[kFontSlots] = {&mainfont, &mainfont2, &smallfont, &smallfont2,
                                             &menufont};
  static const char *const names[kFontSlots] = {"mainfont", "mainfont2", "smallfont",
                                                "smallfont2", "menufont"};
  for (int32_t slot = 0; slot < kFontSlots; slot++) {
    const char *face = settingsStore.fontName(slot);
    if (!face || !face[0]) {
      logError(0, "no %s defined", names[slot]);
      if (slot == FONT_MENU) break;
      continue;
    }
    LOGFONTA description;
    describeFont(slot, &description);
    HFONT font = CreateFontIndirectA(&description);
    if (!font) {
      logError(0, "cannot create %s", names[slot]);
      continue;
    }
    if (*handles[slot]) DeleteObject(*handles[slot]);
    *handles[slot] = font;
  }
  return 0;
}
