/*
 * Checks that the global GDI fonts follow the settings store. Each test changes names, specs or
 * defaults there, calls createFonts to turn them into font handles, and then asks GDI about the
 * result. GetObjectA returns the description a font was requested with, so the first two tests do
 * not depend on the installed faces; the pitch test measures the face the system really picked.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>

#include "config/config_file.h"
#include "gui/paint/fonts.h"
#include "config/settings_store.h"
#include "config/reader_test_support.h"

namespace {

using readertest::joinedLog;

class Fonts : public readertest::ReaderTest {};

// Reads the globals at each call, so it sees the handles of the latest createFonts. The order must
// match the slot numbers of the settings store, and slot must be below kFontSlots.
HFONT fontOf(int32_t slot) {
  HFONT fonts[kFontSlots] = {mainfont, mainfont2, smallfont, smallfont2, menufont};
  return fonts[slot];
}

TEST_F(Fonts, EachFontIsItsSlotsDescription) {
  settingsStore.setFontName(FONT_BOOK2, "Courier New");
  FontSpec spec;
  spec.height = -15;
  spec.width = 7;
  spec.weight = 700;
  settingsStore.setFontSpec(FONT_BOOK2, spec, 3);
  ASSERT_EQ(createFonts(), 0);
  for (int32_t slot = 0; slot < kFontSlots; slot++) {
    SCOPED_TRACE(slot);
    ASSERT_NE(fontOf(slot), nullptr);
    LOGFONTA made = {};
    ASSERT_EQ(GetObjectA(fontOf(slot), sizeof made, &made), static_cast<int>(sizeof made));
    FontSpec want;
    int32_t spacing = 0;
    // The spacing is only fetched because fontSpec hands it out; LOGFONTA has no field to compare
    // it with.
    settingsStore.fontSpec(slot, &want, &spacing);
    EXPECT_EQ(made.lfHeight, want.height);
    EXPECT_EQ(made.lfWidth, want.width);
    EXPECT_EQ(made.lfWeight, want.weight);
    EXPECT_EQ(made.lfCharSet, want.charSet);
    EXPECT_EQ(std::string(made.lfFaceName), std::string(settingsStore.fontName(slot)).substr(0, 21));
  }
  // The loop compares with what the store returns; these fixed numbers also prove that the store
  // kept the spec set above.
  LOGFONTA book2 = {};
  GetObjectA(smallfont2, sizeof book2, &book2);
  EXPECT_EQ(book2.lfHeight, -15);
  EXPECT_EQ(book2.lfWidth, 7);
  EXPECT_EQ(book2.lfWeight, 700);
}

TEST_F(Fonts, MissingNameKeepsTheOldFont) {
  ASSERT_EQ(createFonts(), 0);
  HFONT oldMenu = menufont;
  ASSERT_NE(oldMenu, nullptr);
  settingsStore.setFontName(FONT_MENU, "");
  settingsStore.setFontName(FONT_MAIN1, "Courier New");
  // Emptied so that the message found below comes from the next createFonts.
  clearMessageRing();
  ASSERT_EQ(createFonts(), 0);
  EXPECT_NE(joinedLog().find("no menufont defined"), std::string::npos);
  EXPECT_EQ(menufont, oldMenu);
  LOGFONTA made = {};
  ASSERT_GT(GetObjectA(mainfont, sizeof made, &made), 0);
  EXPECT_STREQ(made.lfFaceName, "Courier New");

  // The slots before the menu font go on without one.
  settingsStore.setFontName(FONT_MAIN2, "");
  settingsStore.setFontName(FONT_MENU, "Arial");
  clearMessageRing();
  ASSERT_EQ(createFonts(), 0);
  EXPECT_NE(joinedLog().find("no mainfont2 defined"), std::string::npos);
  EXPECT_NE(menufont, oldMenu);
  ASSERT_GT(GetObjectA(menufont, sizeof made, &made), 0);
  EXPECT_STREQ(made.lfFaceName, "Arial");
}

// The main fonts draw the text grid: whatever faces the system has, their characters are all of
// one width, also where the named face is missing and the system picks another.
TEST_F(Fonts, MainFontsHaveAFixedPitch) {
  const uint8_t linuxBefore = configFile.linuxMode;
  HDC dc = GetDC(nullptr);
  ASSERT_NE(dc, nullptr);
  struct Case {
    uint8_t linuxMode;
    int32_t slot;
  } cases[] = {{0, FONT_MAIN1}, {0, FONT_MAIN2}, {1, FONT_MAIN1}, {1, FONT_MAIN2}};
  for (const Case &c : cases) {
    configFile.linuxMode = c.linuxMode;
    // The mode must be set first, so that defaults and fonts are made under it.
    settingsStore.setDefaultFonts();
    ASSERT_EQ(createFonts(), 0);
    HGDIOBJ old = SelectObject(dc, fontOf(c.slot));
    TEXTMETRICA metrics = {};
    GetTextMetricsA(dc, &metrics);
    SIZE narrow = {}, wide = {};
    GetTextExtentPoint32A(dc, "iiii", 4, &narrow);
    // In a proportional face four i are narrower than four W.
    GetTextExtentPoint32A(dc, "WWWW", 4, &wide);
    char face[LF_FACESIZE] = {};
    GetTextFaceA(dc, sizeof face, face);
    // A font should not stay selected in a DC when the next round replaces it.
    SelectObject(dc, old);
    SCOPED_TRACE(std::string(settingsStore.fontName(c.slot)) + " became " + face);
    // The flag is named the other way round: set, it means a variable pitch.
    EXPECT_EQ(metrics.tmPitchAndFamily & TMPF_FIXED_PITCH, 0);
    EXPECT_EQ(narrow.cx, wide.cx);
  }
  ReleaseDC(nullptr, dc);
  configFile.linuxMode = linuxBefore;
  // Comes after the mode is restored, so the defaults are loaded under the original one.
  settingsStore.setDefaultFonts();
}

}  // namespace
