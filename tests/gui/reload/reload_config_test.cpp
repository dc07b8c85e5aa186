// Reloading, editing and creating the configuration file, and choosing and switching fonts.
#include "reload_test_support.h"

#include <windows.h>

#include "base/file_system.h"
#include "config/builtin_config_text.h"
#include "config/config_write.h"
#include "gui/paint/fonts.h"
#include "gui/frame/program_start.h"

using viewtest::logHas;

namespace {

// The tests change the configuration file or a font setting, call the matching method of a view,
// and read the outcome from the message ring, the settings and the global font state. writeConfig
// replaces the whole file and empties the ring, so a logHas after it sees only what the next
// reload wrote. Program starts and the font chooser go through hook functions that record their
// arguments or give a fixed answer. The base TearDown does not reset these two hooks, so a test
// that sets one has to clear it itself.
class ConfigReload : public reloadtest::ReloadTest {
 protected:
  void writeConfig(const std::string &text) {
    // Binary mode keeps the CR LF pairs as given, where text mode would expand each \n once more.
    // Opening truncates the file, so a setting that is left out of the text is really removed.
    FILE *f = fopen(conf->path(), "wb");
    ASSERT_NE(f, nullptr);
    std::string all = "config-version 156\r\n" + text;
    fwrite(all.data(), 1, all.size(), f);
    fclose(f);
    clearMessageRing();
  }
};

TEST_F(ConfigReload, OnlyAChangedFileIsReloadedUnlessForced) {
  TextView *view = viewTable[0];
  int exists = 0;
  // The last argument forces the reload. With 0 and a file unchanged since the start the result is
  // 0, yet exists is still set to 1.
  EXPECT_EQ(reloadConfigIfChanged(view, &exists, 0), 0);
  EXPECT_EQ(exists, 1);
  EXPECT_FALSE(logHas("config file reloaded."));

  writeConfig("searchdelay 950\r\n");
  EXPECT_EQ(reloadConfigIfChanged(view, &exists, 1), 1);
  EXPECT_TRUE(logHas("config file reloaded."));
  EXPECT_EQ(configFile.searchDelay, 950);
  EXPECT_EQ(reloadBusy, 0);
  EXPECT_EQ(configFile.isTouched(SET_AUTOFILTER), 0);

  // A file that is gone is not read.
  const std::string kept = configFile.configPath;
  // Only the stored path changes, the real file stays on disk. The call below returns 0 although
  // it is forced, and it resets exists from 1 to 0.
  configFile.setPath((kept + ".gone").c_str());
  EXPECT_EQ(reloadConfigIfChanged(view, &exists, 1), 0);
  EXPECT_EQ(exists, 0);
  configFile.setPath(kept.c_str());
}

TEST_F(ConfigReload, FontsAreMadeAgainOnlyWhenTheirSettingsChanged) {
  TextView *view = viewTable[0];
  struct Case {
    const char *name;
    const char *text;
    bool fontsChanged;
  } cases[] = {
      {"unchanged", "", false},
      {"main font", "mainfont Courier New,9,20,400,0,0,0,0,0\r\n", true},
      {"same again", "mainfont Courier New,9,20,400,0,0,0,0,0\r\n", false},
      {"the radio only", "mainfont Courier New,9,20,400,0,0,0,0,0\r\nusemainfont2 yes\r\n", false},
  };
  // The order of the cases matters, because each reload is compared with the settings the one
  // before it left. The third case repeats the text of the second and so must keep the font
  // handle.
  for (const Case &c : cases) {
    writeConfig(c.text);
    HFONT before = mainfont;
    EXPECT_EQ(reloadConfigIfChanged(view, nullptr, 1), 1) << c.name;
    EXPECT_EQ(logHas("[blue] font settings were changed in config file."), c.fontsChanged) << c.name;
    EXPECT_EQ(mainfont != before, c.fontsChanged) << c.name;
  }
  // The last case wrote "usemainfont2 yes". The global outlives this test, and
  // EachToggleTwiceComesBack requires it to be 0 at its start.
  useMainFont2 = 0;
}

TEST_F(ConfigReload, ABackgroundIsLoadedWhenAddedAndSwitchedOffWhenRemoved) {
  TextView *view = viewTable[0];
  writeConfig("background no-such-picture.jpg\r\n");
  EXPECT_EQ(reloadConfigIfChanged(view, nullptr, 1), 1);
  EXPECT_TRUE(logHas("[blue] loading background image:"));
  EXPECT_TRUE(logHas("[blue] no-such-picture.jpg"));

  writeConfig("");
  EXPECT_EQ(reloadConfigIfChanged(view, nullptr, 1), 1);
  EXPECT_TRUE(logHas("[blue] background image disabled."));
  // This holds only because writeConfig emptied the ring, which otherwise would still contain the
  // loading message of the first half.
  EXPECT_FALSE(logHas("loading background image"));
}

std::vector<std::string> &starts() {
  static std::vector<std::string> list;
  return list;
}
// Stands in for the real start and reports success. A null verb is recorded as empty text, so a
// start of notepad without a verb gives an entry that begins with "|notepad".
bool recordStart(const char *verb, const char *line, int) {
  starts().push_back(std::string(verb ? verb : "") + "|" + line);
  return true;
}

TEST_F(ConfigReload, EditingStartsNotepadOnTheFile) {
  starts().clear();
  programStartHook = recordStart;
  configFile.autoLoadConfigActive = 0;
  EXPECT_EQ(viewTable[0]->editConfigFile(), 0);
  ASSERT_EQ(starts().size(), 1u);
  EXPECT_EQ(starts()[0], std::string("|notepad \"") + conf->path() + "\"");
  EXPECT_EQ(configFile.autoLoadConfigActive, configFile.autoLoadConfig);

  const std::string kept = configFile.configPath;
  configFile.setPath((kept + ".gone").c_str());
  EXPECT_EQ(viewTable[0]->editConfigFile(), 1);
  EXPECT_TRUE(logHas("[note] no config file exists for editing"));
  // Still the one entry from the first call: with the file missing, the method returns 1 before
  // anything is started.
  EXPECT_EQ(starts().size(), 1u);
  configFile.setPath(kept.c_str());
  programStartHook = nullptr;
}

TEST_F(ConfigReload, ANewConfigurationFileHoldsTheBuiltInTextWithCrLf) {
  const std::string path = tree.path("new-config.txt");
  EXPECT_EQ(viewTable[0]->createConfigFile(path.c_str()), 0);
  EXPECT_STREQ(configFile.configPath, path.c_str());
  std::string expected;
  // Each \n of the built-in text is expected as CR LF, so "a\nb" has to arrive in the file as
  // "a\r\nb".
  for (int64_t i = 0; i < builtinConfigTextLength; ++i) {
    if (builtinConfigText[i] == '\n') expected += '\r';
    expected += builtinConfigText[i];
  }
  FILE *f = fopen(path.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  // The buffer is 10 bytes longer than the expected text, so that surplus bytes in the file are
  // read too and make the comparison fail. The resize then cuts it to the count fread returned.
  std::string got(expected.size() + 10, '\0');
  got.resize(fread(&got[0], 1, got.size(), f));
  fclose(f);
  EXPECT_EQ(got, expected);
  EXPECT_GT(configFile.fileTime, 0);
  EXPECT_NE(viewTable[0]->createConfigFile(tree.path("no\\such\\folder.txt").c_str()), 0);
}

// A font as the chooser hands it back.
LOGFONTA chosen(const char *face, BYTE pitch, LONG height = -16) {
  LOGFONTA font = {};
  // A negative height asks Windows for a character height, a positive one for a cell height; -16
  // means characters 16 units high.
  font.lfHeight = height;
  font.lfWeight = 400;
  font.lfPitchAndFamily = pitch;
  snprintf(font.lfFaceName, sizeof font.lfFaceName, "%s", face);
  return font;
}

std::vector<DWORD> &chooserFlags() {
  static std::vector<DWORD> list;
  return list;
}
std::string &chooserFace() {
  static std::string face;
  return face;
}
bool pickArial(HWND, LOGFONTA *font, DWORD flags) {
  chooserFlags().push_back(flags);
  // The structure is both input and output, so the face offered by the caller is saved before it
  // is overwritten.
  chooserFace() = font->lfFaceName;
  *font = chosen("Arial", VARIABLE_PITCH | FF_SWISS, -15);
  return true;
}
bool cancelChooser(HWND, LOGFONTA *, DWORD) { return false; }

class Fonts : public reloadtest::ReloadTest {};

TEST_F(Fonts, TheChosenFontIsCheckedAndTaken) {
  TextView *view = viewTable[0];
  const std::string mainBefore = settingsStore.fontName(FONT_MAIN1);
  struct Case {
    int32_t slot;
    BYTE pitch;
    int result;
    bool box;
  } cases[] = {
      {FONT_MAIN1, VARIABLE_PITCH | FF_SWISS, 7, true},
      {FONT_MAIN2, 0, 6, false},
      {FONT_BOOK1, VARIABLE_PITCH | FF_SWISS, 0, false},
      {FONT_MAIN1, FIXED_PITCH | FF_MODERN, 0, false},
  };
  // The refused FONT_MAIN1 case has to run before the accepted one, since it compares the name
  // with mainBefore. Results are 0 for taken, 6 for no font and 7 for a proportional font in a
  // grid slot.
  for (const Case &c : cases) {
    reloadtest::boxes().clear();
    clearMessageRing();
    configFile.clearTouched();
    EXPECT_EQ(view->takeChosenFont(c.slot, chosen("Lucida Console", c.pitch)), c.result) << c.slot;
    EXPECT_EQ(!reloadtest::boxes().empty(), c.box) << c.slot;
    if (c.box) {
      EXPECT_EQ(reloadtest::boxes()[0].caption, "Wrong font type selected");
      EXPECT_TRUE(logHas("please select a fixed pitch font only."));
      EXPECT_STREQ(settingsStore.fontName(FONT_MAIN1), mainBefore.c_str());
      // The pitch is logged in hexadecimal: VARIABLE_PITCH is 2 and FF_SWISS is 0x20, together
      // 0x22.
      EXPECT_TRUE(logHas("pitch 22"));
    }
    if (c.result == 6) {
      EXPECT_TRUE(logHas("no font selected."));
    }
    if (c.result == 0) {
      EXPECT_STREQ(settingsStore.fontName(c.slot), "Lucida Console");
      FontSpec spec;
      settingsStore.fontSpec(c.slot, &spec, nullptr);
      EXPECT_EQ(spec.height, -16);
      EXPECT_EQ(spec.pitchAndFamily, c.pitch);
      EXPECT_EQ(configFile.isTouched(c.slot == FONT_BOOK1 ? SET_BOOKFONT : SET_MAINFONT), 1);
    }
  }

  // Through the chooser: fixed pitch only where the grid needs it; a cancel changes nothing.
  chooserFlags().clear();
  fontChooserHook = pickArial;
  EXPECT_EQ(view->chooseFont(FONT_MAIN2), 7);
  // Arial was refused with 7, so the slot still has its old name, which is also the face the
  // chooser was opened with.
  EXPECT_EQ(chooserFace(), settingsStore.fontName(FONT_MAIN2));
  EXPECT_EQ(view->chooseFont(FONT_BOOK2), 0);
  EXPECT_STREQ(settingsStore.fontName(FONT_BOOK2), "Arial");
  ASSERT_EQ(chooserFlags().size(), 2u);
  EXPECT_TRUE(chooserFlags()[0] & CF_FIXEDPITCHONLY);
  EXPECT_FALSE(chooserFlags()[1] & CF_FIXEDPITCHONLY);
  fontChooserHook = cancelChooser;
  EXPECT_EQ(view->chooseFont(FONT_MENU), 5);
  fontChooserHook = nullptr;
}

TEST_F(Fonts, EachToggleTwiceComesBack) {
  TextView *view = viewTable[0];
  ASSERT_EQ(useMainFont2, 0);
  view->toggleMainFont();
  EXPECT_TRUE(logHas("mainfont2 selected."));
  EXPECT_EQ(useMainFont2, 1);
  EXPECT_EQ(settingsStore.getFlag(SET_USEMAINFONT2), 1);
  EXPECT_EQ(settingsStore.getFlag(SET_MAINFONT1_ON), 0);
  view->toggleMainFont();
  EXPECT_TRUE(logHas("mainfont selected."));
  EXPECT_EQ(useMainFont2, 0);
  EXPECT_EQ(settingsStore.getFlag(SET_USEMAINFONT2), 0);

  const int32_t index = bookmarkFontIndex;
  view->toggleBookFont();
  // The bit of value 2 in bookmarkFontIndex tells which book font is in use.
  EXPECT_TRUE(logHas((bookmarkFontIndex & 2) ? "bookfont2 selected." : "bookfont selected."));
  view->toggleBookFont();
  // The ring is not cleared between the toggles, so both messages are found whichever font was
  // active first.
  EXPECT_TRUE(logHas("bookfont2 selected."));
  EXPECT_TRUE(logHas("bookfont selected."));
  EXPECT_EQ(bookmarkFontIndex, index);
  EXPECT_EQ(settingsStore.getFlag(SET_USEBOOKFONT2), (index & 2) ? 1 : 0);
}

}  // namespace
