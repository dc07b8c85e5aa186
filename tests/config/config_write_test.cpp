// Writing changed settings back into the configuration file.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/file_system.h"
#include "base/message_box.h"
#include "config/config_file.h"
#include "config/config_write.h"
#include "config/program_switches.h"
#include "config/settings_store.h"
#include "files/file_status.h"
#include "reader_test_support.h"
#include "support/temp_file.h"

namespace {

using configtest::logged;
using testsupport::readWhole;

struct Box {
  std::string text, caption;
};
std::vector<Box> &boxes() {
  static std::vector<Box> list;
  return list;
}
int recordBox(const char *text, const char *caption, unsigned) {
  boxes().push_back({text, caption});
  return ANSWER_OK;
}

class ConfigWrite : public readertest::ReaderTest {
 protected:
  void SetUp() override {
    readertest::ReaderTest::SetUp();
    boxes().clear();
    messageBoxHook = recordBox;
  }
  void TearDown() override {
    messageBoxHook = nullptr;
    masterMode = 0;
    viewBorders = 1;
    readertest::ReaderTest::TearDown();
  }
  // As after the start-up: the marks that reading the file made are cleared.
  int loadClean(const std::string &text) {
    int rc = loadText(text);
    configFile.clearTouched();
    return rc;
  }
  // What a writer puts into a file.
  template <typename Writer>
  std::string written(Writer writer, int *rc) {
    testsupport::TempFile out("line.txt", "");
    FILE *f = fopen(out.path(), "wb");
    *rc = writer(f);
    fclose(f);
    return readWhole(out.path());
  }
};

TEST_F(ConfigWrite, ChangedSettingsAreRewrittenInTheirLinesAndTheRestIsKept) {
  ASSERT_EQ(loadClean("config-version 156\r\n"
                     "// my own remark\r\n"
                     "searchdelay 800\r\n"
                     "SAVECONFIGONEXIT yes   // keep it\r\n"
                     "\r\n"
                     "filemask .txt\r\n"
                     "maxload 300\r\n"),
            0);
  ASSERT_EQ(settingsStore.setFlag(SET_SAVECONFIGONEXIT, 0), 0);
  ASSERT_EQ(settingsStore.setString(SET_FILEMASK, ".log .txt"), 0);
  ASSERT_EQ(settingsStore.setString(SET_FILEMASK, ".cpp .log"), 0);
  ASSERT_EQ(settingsStore.setFlag(SET_AUTOFILTER, 0), 0);
  ASSERT_EQ(settingsStore.setString(SET_HISTORYMAXSTEPS, "9"), 0);
  ASSERT_EQ(configFile.save(), 0);
  EXPECT_EQ(readWhole(file->path()),
            "config-version 156\r\n"
            "// my own remark\r\n"
            "searchdelay 800\r\n"
            "SAVECONFIGONEXIT no\r\n"
            "\r\n"
            "filemask .cpp .log\r\n"
            "maxload 300\r\n"
            "\r\nautofilter no\r\n"
            "\r\nhistorymaxsteps 9\r\n");
  // The saved file reads back with the new values.
  ASSERT_EQ(loadText(readWhole(file->path())), 0);
  EXPECT_EQ(settingsStore.getFlag(SET_SAVECONFIGONEXIT), 0);
  EXPECT_STREQ(settingsStore.fileMask(), ".cpp .log");
  EXPECT_EQ(settingsStore.getFlag(SET_AUTOFILTER), 0);
}

TEST_F(ConfigWrite, LineEndsAreRepairedAndCutLinesReported) {
  ASSERT_EQ(loadClean("config-version 156\r\r\nsearchdelay 800\nmaxload 300\r\nlast line"), 0);
  configFile.touch(CONF_WORDSHOWDELAY);
  ASSERT_EQ(configFile.save(), 0);
  EXPECT_EQ(readWhole(file->path()),
            "config-version 156\r\nsearchdelay 800\r\nmaxload 300\r\nlast line\r\n"
            "\r\nwordshowdelay 0\r\n");

  struct Case {
    std::string text;
    std::string out;
    bool note;
  } cases[] = {
      {"abc\r\r", "abc\r\n", false},
      {"", "\r\n", false},
      {"abc\rdefghijk", "abc\r\n", true},
  };
  for (const Case &c : cases) {
    clearMessageRing();
    int rc = 0;
    std::string out = written(
        [&](FILE *f) { return writeConfigLine(c.text.c_str(), static_cast<int32_t>(c.text.size()), f); }, &rc);
    EXPECT_EQ(out, c.out) << c.text;
    EXPECT_EQ(rc, static_cast<int>(c.text.size())) << c.text;
    EXPECT_EQ(logged("[note] warn: config line truncated during save:"), c.note) << c.text;
  }
  int rc = 0;
  written([&](FILE *f) { return writeConfigLine("x", -1, f); }, &rc);
  EXPECT_EQ(rc, 9);
  EXPECT_TRUE(logged("int. #211301"));
}

TEST_F(ConfigWrite, StoreItemsAreWrittenByTheirType) {
  ASSERT_EQ(settingsStore.setFontName(FONT_MAIN1, "Courier New"), 0);
  FontSpec spec;
  spec.height = -18;
  spec.width = 8;
  spec.weight = 600;
  spec.pitchAndFamily = 49;
  ASSERT_EQ(settingsStore.setFontSpec(FONT_MAIN1, spec, -2), 0);
  // No keyed item is a number list; the spare list gets a key word for this test.
  SettingItem &spare = SettingsTable[SET_SPARE_LIST - kFirstSettingId];
  const char *spareKey = spare.key;
  spare.key = "sparelist";
  settingsStore.setListFromText(SET_SPARE_LIST, "1,22,-3");

  struct Case {
    int32_t id;
    int flag;
    const char *out;
    int rc;
  } cases[] = {
      {SET_MAINFONT, 1, "mainfont Courier New,8,18,600,-2,49,0,0,0\r\n", 1},
      {SET_SPARE_LIST, 1, "sparelist 1,22,-3,0,0,0,0,0,\r\n", 1},
      {SET_AUTOFILTER, 0, "\r\nautofilter yes\r\n", 1},
      {SET_FILEMASK, 1, "filemask .cpp .hpp .txt\r\n", 1},
      {SET_MAINFONT_LIST, 1, "", 9},  // no key word
      {99, 1, "", 0},                  // no item
  };
  for (const Case &c : cases) {
    int rc = 0;
    EXPECT_EQ(written([&](FILE *f) { return settingsStore.writeKey(c.flag, f, c.id); }, &rc), c.out)
        << c.id;
    EXPECT_EQ(rc, c.rc) << c.id;
  }
  EXPECT_TRUE(logged("missing cstore key for 173"));
  spare.key = spareKey;
}

TEST_F(ConfigWrite, TheConfigurationsOwnEntries) {
  struct Case {
    const char *name;
    int32_t id;
    const char *area;
    const char *space;
    bool spaceTouched;
    const char *out;
    int rc;
    const char *error;
  } cases[] = {
      {"area", CONF_AREA, "10:20:800:600", "", false, "area 10:20:800:600\r\n", 1, nullptr},
      {"area under a changed space", CONF_AREA, "10:20:800:600", "1:1", true,
       "// area 10:20:800:600\r\n", 1, nullptr},
      {"area without colon", CONF_AREA, "max", "", false, "", 9, "conf.save: wrong area content"},
      {"space", CONF_SPACE, "", "50:60", false, "space 50:60\r\n", 1, nullptr},
      {"space of -max", CONF_SPACE, "", "0", false, "", 9, "conf.save: wrong space content"},
      {"framemode", CONF_FRAMEMODE, "", "", false, "framemode isolated\r\n", 1, nullptr},
      {"startbmset", CONF_STARTBMSET, "", "", false, "startbmset -1\r\n", 1, nullptr},
      {"clip find", CONF_VIEW2CLIPFIND, "", "", false, "view2clipfind class *$clipline\r\n", 1, nullptr},
      {"clipaddsep", CONF_CLIPADDSEP, "", "", false, "clipaddsep on\r\n", 1, nullptr},
      {"wordshowdelay", CONF_WORDSHOWDELAY, "", "", false, "wordshowdelay 250\r\n", 1, nullptr},
      {"unknown", 50, "", "", false, "", 9, "conf.save: cannot use id=50"},
      {"out of range", 1000, "", "", false, "", 9, "int. #21112301"},
  };
  viewBorders = 1;
  masterMode = 0;
  snprintf(configFile.clip.defaultFindText[1], kClipTextSize, "class *$clipline");
  configFile.clip.addSeparator = 1;
  configFile.wordShowDelay = 250;
  for (const Case &c : cases) {
    clearMessageRing();
    configFile.clearTouched();
    if (c.spaceTouched) configFile.touch(CONF_SPACE);
    snprintf(configFile.areaText, sizeof configFile.areaText, "%s", c.area);
    snprintf(configFile.spaceText, sizeof configFile.spaceText, "%s", c.space);
    int rc = 0;
    EXPECT_EQ(written([&](FILE *f) { return confSaveSpecial(1, f, c.id); }, &rc), c.out) << c.name;
    EXPECT_EQ(rc, c.rc) << c.name;
    if (c.error) {
      EXPECT_TRUE(logged(c.error)) << c.name;
    }
  }
  masterMode = 1;
  int rc = 0;
  EXPECT_EQ(written([&](FILE *f) { return confSaveSpecial(0, f, CONF_FRAMEMODE); }, &rc),
            "\r\nframemode master\r\n");
}

TEST_F(ConfigWrite, ARefusedEntryKeepsItsLineAndTheSaveGoesOn) {
  ASSERT_EQ(loadClean("config-version 156\r\nspace 10:10\r\nsearchdelay 800\r\n"), 0);
  snprintf(configFile.spaceText, sizeof configFile.spaceText, "0");
  configFile.touch(CONF_SPACE);
  ASSERT_EQ(settingsStore.setFlag(SET_CASESEARCH, 1), 0);
  EXPECT_EQ(configFile.save(), 0);
  EXPECT_TRUE(logged("conf.save: wrong space content"));
  EXPECT_EQ(readWhole(file->path()),
            "config-version 156\r\nspace 10:10\r\nsearchdelay 800\r\n\r\ncasesearch yes\r\n");
}

TEST_F(ConfigWrite, ExitWithoutChangesWritesNothingAndChangedIdsAreListed) {
  const std::string text = "config-version 156\r\nsearchdelay 800\r\n";
  ASSERT_EQ(loadClean(text), 0);
  const int64_t before = getFileTime(file->path());
  EXPECT_EQ(configFile.saveOnExit(), 1);
  EXPECT_EQ(readWhole(file->path()), text);
  EXPECT_EQ(getFileTime(file->path()), before);

  for (int32_t id : std::vector<int32_t>{SET_SNAPAUTORELOAD, CONF_WORDSHOWDELAY, CONF_AREA, SET_AUTOFILTER, CONF_STARTBMSET,
                     CONF_CLIPADDSEP, SET_CASESEARCH, SET_ASSIST, CONF_FRAMEMODE, SET_AUTOFILTER})
    configFile.touch(id);
  snprintf(configFile.areaText, sizeof configFile.areaText, "1:2:3:4");
  EXPECT_EQ(configFile.saveOnExit(), 0);
  EXPECT_STREQ(configFile.changedIdsText, "1 3 4 11 13 222 223 250\n259 ");
  EXPECT_NE(readWhole(file->path()), text);
}

TEST_F(ConfigWrite, AFailedSaveKeepsTheOldFileAndShowsTheBox) {
  const std::string text = "config-version 156\r\nsearchdelay 800\r\n";
  ASSERT_EQ(loadClean(text), 0);
  ASSERT_EQ(settingsStore.setFlag(SET_CASESEARCH, 1), 0);
  // The new file is written beside the old one; a folder in its place makes that fail.
  const std::string beside = std::string(file->path()) + ".new";
  ASSERT_EQ(fsMakeDir(beside.c_str()), 0);
  EXPECT_EQ(configFile.saveAndReport(), 0);
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_EQ(boxes()[0].caption, "Cannot write configuration file");
  EXPECT_NE(boxes()[0].text.find(std::string("(status ") + std::to_string(configFile.saveStatus) + "):\n\n" +
                                 file->path() + "\n\nPossible solutions:\n"),
            std::string::npos)
      << boxes()[0].text;
  EXPECT_GT(configFile.saveStatus, 0);
  EXPECT_EQ(readWhole(file->path()), text);
  EXPECT_EQ(configFile.isTouched(SET_CASESEARCH), 1);
  fsRemoveDir(beside.c_str());
}

TEST(ConfigWriteHelpers, CompareNullableAndTouchIfChanged) {
  EXPECT_EQ(compareNullable(nullptr, nullptr), 0);
  EXPECT_EQ(compareNullable("a", "a"), 0);
  EXPECT_EQ(compareNullable(nullptr, "a"), 2);
  EXPECT_EQ(compareNullable("a", nullptr), 1);
  EXPECT_EQ(compareNullable("a", "b"), 1);

  configFile.clearTouched();
  uint8_t value = 1;
  touchIfChanged(1, &value, CONF_CLIPADDSEP);
  EXPECT_EQ(configFile.isTouched(CONF_CLIPADDSEP), 0);
  touchIfChanged(0, &value, CONF_CLIPADDSEP);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(configFile.isTouched(CONF_CLIPADDSEP), 1);
  configFile.clearTouched();
}

}  // namespace
