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
using readertest::joinedLog;
using testsupport::readWhole;

// Must match the writer's text byte for byte. The empty line in front also ends a key command
// before it, which would otherwise take the remarks as its continuation.
const std::string kUnreadMark =
    "\r\n// The lines below were not read: the file had no config-version line.\r\n";

// One message box that the program wanted to show, kept for the checks.
struct Box {
  std::string text, caption;
};
// Built at the first call and shared by the hook, which fills it, and the tests, which read it;
// SetUp empties it, so counts start at zero in each test.
std::vector<Box> &boxes() {
  static std::vector<Box> list;
  return list;
}
// Takes the place of the real box through messageBoxHook and answers OK at once, so a test never
// waits for a click. The third argument is ignored.
int recordBox(const char *text, const char *caption, unsigned) {
  boxes().push_back({text, caption});
  return ANSWER_OK;
}

// The font slot of a font name item, -1 for other items.
int32_t fontSlotOfId(int32_t id) {
  // Font names are set and read by slot rather than by setting id, so callers first ask for a
  // result of 0 or more and only otherwise go by the type of the item.
  switch (id) {
    case SET_MAINFONT: return FONT_MAIN1;
    case SET_MAINFONT2: return FONT_MAIN2;
    case SET_BOOKFONT: return FONT_BOOK1;
    case SET_BOOKFONT2: return FONT_BOOK2;
    case SET_MENUFONT: return FONT_MENU;
    default: return -1;
  }
}

// Extends the reader fixture, because most of these tests load a file, change something, save it
// and load the result again.
class ConfigWrite : public readertest::ReaderTest {
 protected:
  void SetUp() override {
    // The base class prepares the configuration first; the box recorder is put on top of that
    // state.
    readertest::ReaderTest::SetUp();
    boxes().clear();
    messageBoxHook = recordBox;
  }
  void TearDown() override {
    // The hook and the two frame switches are globals that the tests change, so they go back to
    // fixed values before the base class cleans up.
    messageBoxHook = nullptr;
    masterMode = 0;
    viewBorders = 1;
    readertest::ReaderTest::TearDown();
  }
  // As after the start-up: the marks that reading the file made are cleared.
  int loadClean(const std::string &text) {
    // A save writes what is marked as changed. With the marks of the load removed, only the
    // changes made by the test itself reach the file; the load's result is passed on for the
    // caller to check.
    int rc = loadText(text);
    configFile.clearTouched();
    return rc;
  }
  // What a writer puts into a file.
  template <typename Writer>
  std::string written(Writer writer, int *rc) {
    // Binary mode keeps the bytes as the writer gave them; text mode on Windows would turn each
    // "\n" into "\r\n" and spoil the comparison. The writer's own result goes out through rc, as
    // the return value is the text.
    testsupport::TempFile out("line.txt", "");
    FILE *f = fopen(out.path(), "wb");
    *rc = writer(f);
    // Closing flushes the buffered output, so it has to come before the file is read back.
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
  // Set twice before the save: the line is rewritten once, with the last value.
  ASSERT_EQ(settingsStore.setString(SET_FILEMASK, ".cpp .log"), 0);
  // This setting and the next have no line in the file, so they are added at its end, each behind
  // an empty line.
  ASSERT_EQ(settingsStore.setFlag(SET_AUTOFILTER, 0), 0);
  ASSERT_EQ(settingsStore.setString(SET_HISTORYMAXSTEPS, "9"), 0);
  ASSERT_EQ(configFile.save(), 0);
  // The comparison covers every byte. The key word keeps the user's capital letters, the remark
  // keeps its distance from the value, and searchdelay, maxload and the user's own remark line
  // come through unchanged.
  EXPECT_EQ(readWhole(file->path()),
            "config-version 156\r\n"
            "// my own remark\r\n"
            "searchdelay 800\r\n"
            "SAVECONFIGONEXIT no   // keep it\r\n"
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
  // Holds four kinds of line end: CR CR LF, a bare LF, CR LF and none at all. The save turns each
  // into CR LF.
  ASSERT_EQ(loadClean("config-version 156\r\r\nsearchdelay 800\nmaxload 300\r\nlast line"), 0);
  // The mark alone is enough to get the entry written, with the value it has at that moment.
  configFile.touch(CONF_WORDSHOWDELAY);
  ASSERT_EQ(configFile.save(), 0);
  EXPECT_EQ(readWhole(file->path()),
            "config-version 156\r\nsearchdelay 800\r\nmaxload 300\r\nlast line\r\n"
            "\r\nwordshowdelay 0\r\n");

  // out is the exact line expected in the file; note tells whether the warning about a cut line
  // has to appear.
  struct Case {
    std::string text;
    std::string out;
    bool note;
  } cases[] = {
      {"abc\r\r", "abc\r\n", false},
      {"", "\r\n", false},
      // A CR inside the line stays: a language block or a key command reads on behind it.
      {"abc\rdefghijk", "abc\rdefghijk\r\n", false},
      {std::string("abc\0defghijk", 11), "abc\r\n", true},
  };
  for (const Case &c : cases) {
    // Needed because the check for an absent warning would otherwise find the one from an earlier
    // case.
    clearMessageRing();
    int rc = 0;
    std::string out = written(
        [&](FILE *f) { return writeConfigLine(c.text.c_str(), static_cast<int32_t>(c.text.size()), f); }, &rc);
    EXPECT_EQ(out, c.out) << c.text;
    // The result is the length that was passed in, not the number of bytes written: the empty text
    // gives 0 although CR LF is written, and the text with the NUL gives 11 although only "abc"
    // and CR LF come out.
    EXPECT_EQ(rc, static_cast<int>(c.text.size())) << c.text;
    EXPECT_EQ(logged("[note] warn: config line truncated during save:"), c.note) << c.text;
  }
  int rc = 0;
  // A negative length is refused with 9 and an internal error entry.
  written([&](FILE *f) { return writeConfigLine("x", -1, f); }, &rc);
  EXPECT_EQ(rc, 9);
  EXPECT_TRUE(logged("int. #211301"));
}

TEST_F(ConfigWrite, StoreItemsAreWrittenByTheirType) {
  ASSERT_EQ(settingsStore.setFontName(FONT_MAIN1, "Courier New"), 0);
  FontSpec spec;
  // The numbers come out in another order than they are set here. The line reads width 8, height
  // 18 without its sign, weight 600, the -2 passed beside the spec, then 49 for pitchAndFamily and
  // three zeros.
  spec.height = -18;
  spec.width = 8;
  spec.weight = 600;
  spec.pitchAndFamily = 49;
  ASSERT_EQ(settingsStore.setFontSpec(FONT_MAIN1, spec, -2), 0);
  // No keyed item is a number list; the spare list gets a key word for this test.
  SettingItem &spare = SettingsTable[SET_SPARE_LIST - kFirstSettingId];
  const char *spareKey = spare.key;
  spare.key = "sparelist";
  // Three numbers are given, but the list is written with eight: the rest is filled with zeros,
  // and a comma follows the last one.
  settingsStore.setListFromText(SET_SPARE_LIST, "1,22,-3");

  // The flag is 1 for a line that replaces an existing one and 0 for a new line, which gets an
  // empty line in front. The result is 1 when something was written, 9 when the item has no key
  // word and 0 when the id is no item.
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
    // The call fills rc while it runs, so the check of rc has to stay a separate statement behind
    // it.
    EXPECT_EQ(written([&](FILE *f) { return settingsStore.writeKey(c.flag, f, c.id); }, &rc), c.out)
        << c.id;
    EXPECT_EQ(rc, c.rc) << c.id;
  }
  EXPECT_TRUE(logged("missing cstore key for 173"));
  // SettingsTable is shared by all tests in the program; a key word left here would turn the spare
  // list into a keyed setting for the tests that walk the table.
  spare.key = spareKey;
}

// These entries live outside the settings table and have a writer of their own. A refused value
// writes nothing, gives 9 and logs the reason.
TEST_F(ConfigWrite, TheConfigurationsOwnEntries) {
  struct Case {
    const char *name;
    int32_t id;
    const char *area;
    const char *space;
    bool spaceTouched;
    const char *out;
    int rc;
    // nullptr stands for a case where no particular message is looked for.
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
  // Master mode off with the borders on is the state that is written as "isolated".
  viewBorders = 1;
  masterMode = 0;
  // The arrays count from 0 and the key words from 1, so element 1 belongs to view2clipfind.
  snprintf(configFile.clip.defaultFindText[1], kClipTextSize, "class *$clipline");
  configFile.clip.addSeparator = 1;
  configFile.wordShowDelay = 250;
  for (const Case &c : cases) {
    clearMessageRing();
    configFile.clearTouched();
    // A changed space overrules the area, which is then written as a remark. The marks were
    // cleared just before, so this affects only the case that asks for it.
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
  // The flag 0 makes this a new entry, hence the empty line in front.
  EXPECT_EQ(written([&](FILE *f) { return confSaveSpecial(0, f, CONF_FRAMEMODE); }, &rc),
            "\r\nframemode master\r\n");
}

TEST_F(ConfigWrite, ARefusedEntryKeepsItsLineAndTheSaveGoesOn) {
  ASSERT_EQ(loadClean("config-version 156\r\nspace 10:10\r\nsearchdelay 800\r\n"), 0);
  // "0" is refused by the writer, as the table of own entries shows. The old space line must
  // survive this, and the other change must still be saved.
  snprintf(configFile.spaceText, sizeof configFile.spaceText, "0");
  configFile.touch(CONF_SPACE);
  ASSERT_EQ(settingsStore.setFlag(SET_CASESEARCH, 1), 0);
  EXPECT_EQ(configFile.save(), 0);
  EXPECT_TRUE(logged("conf.save: wrong space content"));
  EXPECT_EQ(readWhole(file->path()),
            "config-version 156\r\nspace 10:10\r\nsearchdelay 800\r\n\r\ncasesearch yes\r\n");
}

// Covers both ends of saveOnExit: 1 when there was nothing to save, 0 after a save.
TEST_F(ConfigWrite, ExitWithoutChangesWritesNothingAndChangedIdsAreListed) {
  const std::string text = "config-version 156\r\nsearchdelay 800\r\n";
  ASSERT_EQ(loadClean(text), 0);
  const int64_t before = getFileTime(file->path());
  EXPECT_EQ(configFile.saveOnExit(), 1);
  EXPECT_EQ(readWhole(file->path()), text);
  // Equal content would also result from writing the same text again; only the unchanged time
  // shows that the file was left alone.
  EXPECT_EQ(getFileTime(file->path()), before);

  // The ids are marked out of order and SET_AUTOFILTER twice, so that the list has to sort them
  // and name each one once.
  for (int32_t id : std::vector<int32_t>{SET_SNAPAUTORELOAD, CONF_WORDSHOWDELAY, CONF_AREA, SET_AUTOFILTER, CONF_STARTBMSET,
                     CONF_CLIPADDSEP, SET_CASESEARCH, SET_ASSIST, CONF_FRAMEMODE, SET_AUTOFILTER})
    configFile.touch(id);
  // An area text without a colon is refused by the writer, so the marked area gets a well-formed
  // one.
  snprintf(configFile.areaText, sizeof configFile.areaText, "1:2:3:4");
  EXPECT_EQ(configFile.saveOnExit(), 0);
  // Nine different ids remain of the ten marks. A blank follows each id, except that the eighth is
  // followed by a line break, so 259 starts the second row.
  EXPECT_STREQ(configFile.changedIdsText, "1 3 4 11 13 222 223 250\n259 ");
  EXPECT_NE(readWhole(file->path()), text);
}

TEST_F(ConfigWrite, AFailedSaveKeepsTheOldFileAndShowsTheBox) {
  const std::string text = "config-version 156\r\nsearchdelay 800\r\n";
  ASSERT_EQ(loadClean(text), 0);
  ASSERT_EQ(settingsStore.setFlag(SET_CASESEARCH, 1), 0);
  // The new file is written beside the old one; a folder in its place makes that fail.
  const std::string beside = std::string(file->path()) + ".new";
  // Opening a file for writing fails where a folder has the same name, which forces the error
  // without changing any access rights.
  ASSERT_EQ(fsMakeDir(beside.c_str()), 0);
  // The 0 does not tell that the save worked; the failure shows in saveStatus and in the box.
  EXPECT_EQ(configFile.saveAndReport(), 0);
  // An ASSERT, because the checks below read the first box.
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_EQ(boxes()[0].caption, "Cannot write configuration file");
  EXPECT_NE(boxes()[0].text.find(std::string("(status ") + std::to_string(configFile.saveStatus) + "):\n\n" +
                                 file->path() + "\n\nPossible solutions:\n"),
            std::string::npos)
      << boxes()[0].text;
  EXPECT_GT(configFile.saveStatus, 0);
  EXPECT_EQ(readWhole(file->path()), text);
  // The setting stays marked as changed, so a later save can still write it.
  EXPECT_EQ(configFile.isTouched(SET_CASESEARCH), 1);
  // Left in place, the folder would make further saves to this path fail as well.
  fsRemoveDir(beside.c_str());
}

TEST_F(ConfigWrite, AFileWithoutVersionLineGetsOneWhenASettingIsSaved) {
  for (const std::string text : {"", "// only a remark\r\n", "\r\n\r\n// two\r\n"}) {
    SCOPED_TRACE(text);
    // A file of nothing but remarks and empty lines loads with 0, since no key word was met before
    // a version line. Nothing was left unread, so the save adds no lines turned into remarks.
    ASSERT_EQ(loadClean(text), 0);
    ASSERT_EQ(settingsStore.setString(SET_FILEMASK, ".log"), 0);
    ASSERT_EQ(configFile.save(), 0);
    // The version line goes to the very top, ahead of the user's remarks, because the reader
    // accepts no other entry before it.
    EXPECT_EQ(readWhole(file->path()), "config-version 156\r\n" + text + "\r\nfilemask .log\r\n");
    ASSERT_EQ(loadText(readWhole(file->path())), 0) << joinedLog();
    EXPECT_STREQ(settingsStore.fileMask(), ".log");
  }
}

// In a file without version line the reading stopped at the first key word. The version line a
// save adds would bring those lines to life behind the saved values, and an old value would win:
// they stay in the file as remarks, and what the program had is what reads back.
TEST_F(ConfigWrite, WhatAFileWithoutVersionLineDidNotReadStaysAsRemarks) {
  // saved is the exact file after the save, and mask is what a new load of that file has to give.
  struct Case {
    const char *name;
    std::string text;
    bool change;
    std::string saved;
    const char *mask;  // the file mask read back
  } cases[] = {
      {"a changed value", "filemask .a\r\n", true,
       "config-version 156\r\n\r\nfilemask .b\r\n" + kUnreadMark + "//filemask .a\r\n", ".b"},
      // A key command is read before the version check; the empty line keeps it from taking
      // the remarks as its continuation.
      {"behind a key command", "on f5 echo x\n\nfilemask .a\n  indented\n", true,
       "config-version 156\r\non f5 echo x\r\n\r\n\r\nfilemask .b\r\n" + kUnreadMark +
           "//filemask .a\r\n//  indented\r\n",
       ".b"},
      {"a save without change", "filemask .a\n", false,
       "config-version 156\r\n" + kUnreadMark + "//filemask .a\r\n", ".cpp .hpp .txt"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    // The load gives 1, as filemask comes without a version line; its value ".a" is not taken
    // over.
    ASSERT_EQ(loadClean(c.text), 1);
    // Without a change the save still adds the version line and turns the unread lines into
    // remarks, so the built-in mask is read back and not ".a".
    if (c.change) {
      ASSERT_EQ(settingsStore.setString(SET_FILEMASK, ".b"), 0);
    }
    ASSERT_EQ(configFile.save(), 0);
    EXPECT_EQ(readWhole(file->path()), c.saved);
    // The saved file now loads without error, which shows that the old lines no longer take part
    // in it.
    EXPECT_EQ(loadText(readWhole(file->path())), 0) << joinedLog();
    EXPECT_STREQ(settingsStore.fileMask(), c.mask);
    TearDown();
  }
}

// A rewritten line keeps the remark behind its value: the reader takes the last "//" of a value
// for it, and so does the writer.
TEST_F(ConfigWrite, ARewrittenLineKeepsItsRemark) {
  // saved is the line without its line end. In the second case just "// b" counts as the remark:
  // "// a" belongs to the old value and is replaced with it.
  struct Case {
    const char *line;
    const char *value;
    const char *saved;
  } cases[] = {
      {"filemask .txt   // mine", ".log", "filemask .log   // mine"},
      {"filemask .txt\t// a // b", ".log", "filemask .log // b"},
      {"filemask .txt//x", ".log", "filemask .log //x"},
      // The remark also ends a value that holds "//" itself.
      {"runeditor notepad // editor", "firefox http://x", "runeditor firefox http://x // editor"},
      {"runeditor notepad", "firefox http://x", "runeditor firefox http://x //"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.line);
    ASSERT_EQ(loadClean(std::string("config-version 156\r\n") + c.line + "\r\n"), 0);
    // The first letter is enough here, since the lines of the table start with either filemask or
    // runeditor.
    int32_t id = c.line[0] == 'f' ? SET_FILEMASK : SET_RUNEDITOR;
    ASSERT_EQ(settingsStore.setString(id, c.value), 0);
    ASSERT_EQ(configFile.save(), 0);
    EXPECT_EQ(readWhole(file->path()), std::string("config-version 156\r\n") + c.saved + "\r\n");
    ASSERT_EQ(loadText(readWhole(file->path())), 0) << joinedLog();
    EXPECT_STREQ(settingsStore.getString(id), c.value);
  }
}

// Lines added behind the point where reading stopped would be saved but never read. They are
// therefore put in front of that point, and the part that was not read follows them with its line
// ends repaired.
TEST_F(ConfigWrite, NewLinesGoWhereTheLastLoadStoppedReading) {
  struct Case {
    const char *name;
    std::string text;
    int result;
    std::string saved;
  } cases[] = {
      {"indented line", "config-version 1\nsearchdelay 900\n  indented\nmaxload 300\n", 0,
       "config-version 1\r\nsearchdelay 900\r\n\r\nautofilter no\r\n  indented\r\nmaxload 300\r\n"},
      // The reader stops behind the block's end, inside its last line: new lines go in front
      // of the block.
      {"stop inside a language block's last line",
       "config-version 1\n<Language name=\"x\">\n</Language>\r  tail\nmaxload 300\n", 0,
       "config-version 1\r\n\r\nautofilter no\r\n<Language name=\"x\">\r\n</Language>\r  tail\r\n"
       "maxload 300\r\n"},
      {"open block comment", "config-version 1\n/*\nmaxload 300\n", 1,
       "config-version 1\r\n\r\nautofilter no\r\n/*\r\nmaxload 300\r\n"},
      // The version line goes first; what was not read stays as remarks.
      {"version not first", "maxload 300\nconfig-version 1\n", 1,
       "config-version 156\r\n\r\nautofilter no\r\n" + kUnreadMark +
           "//maxload 300\r\n//config-version 1\r\n"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(loadClean(c.text), c.result);
    // None of the texts has a line for this setting, so the save has to add one.
    ASSERT_EQ(settingsStore.setFlag(SET_AUTOFILTER, 0), 0);
    ASSERT_EQ(configFile.save(), 0);
    EXPECT_EQ(readWhole(file->path()), c.saved);
    // The result is not checked, as a text such as the open comment still ends with an error; what
    // counts is that the new line is reached before that.
    loadText(readWhole(file->path()));
    EXPECT_EQ(settingsStore.getFlag(SET_AUTOFILTER), 0) << joinedLog();
  }
}

TEST_F(ConfigWrite, ALineWithANulByteIsKeptAndHidesWhatFollowsItAsBefore) {
  // The NUL is added as a character, because a string literal converted to std::string would end
  // at it.
  const std::string text = std::string("config-version 1\nsearchdelay 900\nfilemask a") + '\0' +
                           "b\nmaxload 300\n";
  ASSERT_EQ(loadClean(text), 1);
  EXPECT_TRUE(logged("config file holds a NUL byte in line 3, the rest is not read:"));
  // The part in front of the NUL must not be taken for the whole value.
  EXPECT_STRNE(settingsStore.fileMask(), "a");
  ASSERT_EQ(settingsStore.setFlag(SET_AUTOFILTER, 0), 0);
  ASSERT_EQ(configFile.save(), 0);
  // The whole line is kept here, with the NUL and the "b" behind it, although writeConfigLine by
  // itself cuts a text at a NUL. The new setting goes in front of it, where the next load still
  // reads.
  EXPECT_EQ(readWhole(file->path()), std::string("config-version 1\r\nsearchdelay 900\r\n\r\nautofilter no\r\n"
                                                 "filemask a") +
                                         '\0' + "b\r\nmaxload 300\r\n");
  EXPECT_EQ(loadText(readWhole(file->path())), 1);
  // The line "maxload 300" stands behind the NUL in the saved file too, so the default stays in
  // force.
  EXPECT_EQ(configFile.maxLoad, 500);
  EXPECT_EQ(configFile.searchDelay, 900);
  EXPECT_EQ(settingsStore.getFlag(SET_AUTOFILTER), 0);
}

TEST_F(ConfigWrite, AFileThatCouldNotBeReadIsNotReplaced) {
  const std::string text = "config-version 156\r\nsearchdelay 900\r\n";
  ASSERT_EQ(loadClean(text), 0);
  // As after a read that failed: memory holds the built-in text, not the user's file.
  configFile.fileUnread = 1;
  ASSERT_EQ(settingsStore.setFlag(SET_AUTOFILTER, 0), 0);
  // 14 is the refusal. Writing now would replace the user's settings with the built-in text plus
  // the one change.
  EXPECT_EQ(configFile.save(), 14);
  EXPECT_TRUE(logged("config file was not read, it is not replaced: "));
  EXPECT_EQ(readWhole(file->path()), text);
}

// Every key word's value, changed, saved and read again, comes back as it was set; text values
// hold "//", which the reader would otherwise take for a remark.
TEST_F(ConfigWrite, EveryKeyWordsValueReadsBackAsSaved) {
  // Only this key word has a line, in mixed case, so the test covers one rewritten line while the
  // others are added.
  ASSERT_EQ(loadClean("config-version 156\r\nrunEditor notepad\r\n"), 0);
  // Remembers what was set for an item: text for font names and text items, value for switches and
  // numbers.
  struct Saved {
    int32_t id;
    std::string text;
    int32_t value;
    std::vector<int32_t> list;
  };
  std::vector<Saved> saved;
  for (SettingItem &it : SettingsTable) {
    // An item without a key word has no line in the file and so cannot be read back.
    if (!it.key[0]) continue;
    Saved v{it.id, "", 0, {}};
    if (fontSlotOfId(it.id) >= 0) {
      ASSERT_EQ(settingsStore.setFontName(fontSlotOfId(it.id), "Mono//Sans"), 0);
      v.text = "Mono//Sans";
    } else if (it.type == SettingType::Text) {
      v.text = "http://localhost/view?f=$absfile x//";
      ASSERT_EQ(settingsStore.setString(it.id, v.text.c_str()), 0) << it.key;
    } else if (it.type == SettingType::Check) {
      // One click search and one click edit exclude each other.
      v.value = it.id == SET_ONECLICKEDIT ? 0 : !it.value;
      // With both switches on, the reader would report that they exclude each other and the
      // read-back would fail. Other switches are simply turned to the opposite of their current
      // value.
      ASSERT_EQ(settingsStore.setFlag(it.id, v.value), 0) << it.key;
    } else if (it.type == SettingType::Number) {
      v.value = it.value + 7;
      ASSERT_EQ(settingsStore.setFlag(it.id, v.value), 0) << it.key;
    }
    // Marked by hand as well, so that an item whose new value equals the old one is written too.
    configFile.touch(it.id);
    saved.push_back(v);
  }
  snprintf(configFile.areaText, sizeof configFile.areaText, "1:2:300//:400");
  snprintf(configFile.clip.defaultFindText[0], kClipTextSize, "see http://x/$clipline");
  snprintf(configFile.clip.defaultPathText[2], kClipTextSize, "\\\\server//share");
  snprintf(configFile.clip.separatorLine, kClipTextSize, "==//==");
  configFile.clip.addSeparator = 1;
  configFile.wordShowDelay = 300;
  for (int32_t id : {CONF_AREA, CONF_VIEW1CLIPFIND, CONF_VIEW3CLIPPATH, CONF_SEPARATORLINE,
                     CONF_CLIPADDSEP, CONF_WORDSHOWDELAY, CONF_FRAMEMODE})
    configFile.touch(id);
  masterMode = 0;
  viewBorders = 0;
  ASSERT_EQ(configFile.save(), 0);

  const std::string text = readWhole(file->path());
  // The value itself ends in "//", so another " //" follows it. The reader cuts just this last
  // marker with the blank before it and gets the full value back; the spelling runEditor is kept.
  EXPECT_NE(text.find("\r\nrunEditor http://localhost/view?f=$absfile x// //\r\n"), std::string::npos) << text;
  // A fresh start: what is read comes from the file alone.
  SetUp();
  // Both are set opposite to the saved state, so the zeros checked at the end can only come from
  // the framemode line.
  masterMode = viewBorders = 1;
  ASSERT_EQ(loadText(text), 0) << joinedLog();
  // Reads each item back in the way it was set: fonts by slot, texts as strings and the rest as
  // numbers.
  for (const Saved &v : saved) {
    const SettingItem *it = settingsStore.item(v.id);
    if (fontSlotOfId(v.id) >= 0)
      EXPECT_EQ(settingsStore.fontName(fontSlotOfId(v.id)), v.text) << it->key;
    else if (it->type == SettingType::Text)
      EXPECT_EQ(settingsStore.getString(v.id), v.text) << it->key;
    else
      EXPECT_EQ(settingsStore.getFlag(v.id), v.value) << it->key;
  }
  EXPECT_STREQ(configFile.areaText, "1:2:300//:400");
  EXPECT_STREQ(configFile.clip.defaultFindText[0], "see http://x/$clipline");
  EXPECT_STREQ(configFile.clip.defaultPathText[2], "\\\\server//share");
  EXPECT_STREQ(configFile.clip.separatorLine, "==//==");
  EXPECT_EQ(configFile.clip.addSeparator, 1);
  EXPECT_EQ(configFile.wordShowDelay, 300);
  EXPECT_EQ(masterMode, 0);
  EXPECT_EQ(viewBorders, 0);
}

TEST(ConfigWriteHelpers, CompareNullableAndTouchIfChanged) {
  // 0 means equal, with two nulls counting as equal. 2 means that only the first is null, and 1
  // stands for the other differences, including a null second text.
  EXPECT_EQ(compareNullable(nullptr, nullptr), 0);
  EXPECT_EQ(compareNullable("a", "a"), 0);
  EXPECT_EQ(compareNullable(nullptr, "a"), 2);
  EXPECT_EQ(compareNullable("a", nullptr), 1);
  EXPECT_EQ(compareNullable("a", "b"), 1);

  // There is no fixture here, so the marks on the shared configFile are cleared before and after
  // by hand.
  configFile.clearTouched();
  uint8_t value = 1;
  // An equal value leaves the mark unset, which keeps a setting that did not really change out of
  // the next save; a different value is stored and marked.
  touchIfChanged(1, &value, CONF_CLIPADDSEP);
  EXPECT_EQ(configFile.isTouched(CONF_CLIPADDSEP), 0);
  touchIfChanged(0, &value, CONF_CLIPADDSEP);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(configFile.isTouched(CONF_CLIPADDSEP), 1);
  configFile.clearTouched();
}

}  // namespace
