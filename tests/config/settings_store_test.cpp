/*
 * Drives the shared settingsStore with key-word lines, typed setters and font calls, and reads the
 * outcome back by item id. A line enters through applyKeyword as key, text and a number, which
 * mostly comes from configValueNumber. Its effects show in the item, in the touched marks of
 * configFile, in the message ring and, for some keys, in toolSettings or the two font globals.
 * This state is global, so a test that makes several passes calls init, clearTouched or
 * clearMessageRing before the step it judges. Calling init restores checks, numbers and fonts but
 * leaves ordinary texts such as the file mask alone.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/tool_settings.h"
#include "config/config_file.h"
#include "config/settings_store.h"
#include "config_test_support.h"

namespace {

using configtest::ConfigTest;
using configtest::logged;

// Adds nothing to ConfigTest; it only gives the tests their group name. The object under test is
// the global settingsStore, not a member of this class.
class SettingsStore : public ConfigTest {};

// The slot of a font name item.
int slotOf(int32_t nameId) {
  // The position in this array is the slot number that fontName and fontSpec take, so the order
  // matters: the id of bookfont stands at index 2 and gives slot 2.
  const int32_t names[5] = {SET_MAINFONT, SET_MAINFONT2, SET_BOOKFONT, SET_BOOKFONT2, SET_MENUFONT};
  for (int slot = 0; slot < 5; slot++)
    if (names[slot] == nameId) return slot;
  // An id that names no font gives -1, which is no valid slot. The key-word test calls this only
  // for its font cases.
  return -1;
}

// Checks the rules that tie the columns of the table together, then a few defaults that other code
// reads through the store.
TEST_F(SettingsStore, TableRunsInIdOrderWithKeyedItemsStored) {
  int keyed = 0;
  for (int i = 0; i < kSettingCount; i++) {
    const SettingItem &it = SettingsTable[i];
    // Ids run without gaps, so a row can be found as id - 101, as the lines below do: id 193 is
    // row 92. This is an ASSERT because after one gap all later rows would be shifted and report
    // the same mistake.
    ASSERT_EQ(it.id, kFirstSettingId + i);
    bool hasKey = it.key[0] != 0;
    // Adds 1 for a row with a key and 0 for one without.
    keyed += hasKey;
    // An item is marked as stored exactly when it has a key word; either one without the other
    // fails here.
    EXPECT_EQ((it.flags & SettingFlag::Stored) != 0, hasKey) << it.id;
    // Tested in both directions: these five ids must carry the flag and no other row may.
    EXPECT_EQ((it.flags & SettingFlag::InfoArea) != 0,
              it.id == 134 || it.id == 160 || it.id == 220 || it.id == 246 || it.id == 283)
        << it.id;
    // A check item holds its default twice, as a number and as text, and the two must agree.
    if (it.type == SettingType::Check) {
      EXPECT_STREQ(it.defaultText, it.defaultValue ? "1" : "0") << it.id;
    }
    // A capacity promises a buffer of that size, so the pointer to it may not be null.
    if (it.capacity > 0) {
      EXPECT_NE(it.valueText, nullptr) << it.id;
    }
  }
  // The key-word test below ends with the same 73. A new item with a key needs a new case there
  // and both counts raised.
  EXPECT_EQ(keyed, 73);
  EXPECT_EQ(kLastSettingId, 283);
  EXPECT_STREQ(SettingsTable[193 - 101].defaultText, "-1");
  EXPECT_EQ(settingsStore.get(193), -1);
  // Without the shell integration the archive boxes stay disabled.
  for (int32_t id = 126; id <= 130; id++)
    EXPECT_TRUE(SettingsTable[id - 101].flags & SettingFlag::Disabled) << id;
  EXPECT_STREQ(settingsStore.getString(SET_RUNEDITOR), "notepad \"$absfile\"");
  EXPECT_STREQ(settingsStore.getString(SET_FILEMASK), ".cpp .hpp .txt");
  EXPECT_STREQ(settingsStore.getString(SET_DIRMASK), "!\\tmp");
}

// Runs one line for each key word of the table. The value differs from the item's default in the
// check cases, so a key that reaches the wrong item or none at all is noticed.
TEST_F(SettingsStore, EveryKeyWordSetsItsItem) {
  enum class Kind { Check, Text, Font };
  struct Case {
    const char *key;
    const char *value;
    int32_t id;
    Kind kind;
    int32_t number;    // check value; font spacing
    const char *text;  // text value; font name
  } cases[] = {
      {"addbmbottom", "yes", 122, Kind::Check, 1, ""},
      {"usefilemask", "yes", 138, Kind::Check, 1, ""},
      {"filemask", "*.log *.txt", 140, Kind::Text, 0, "*.log *.txt"},
      {"usedirmask", "yes", 141, Kind::Check, 1, ""},
      {"dirmask", "!\\old", 143, Kind::Text, 0, "!\\old"},
      {"startuploadfilter", "yes", 144, Kind::Check, 1, ""},
      {"autoreload", "yes", 145, Kind::Check, 1, ""},
      {"limitautoreload", "yes", 146, Kind::Check, 1, ""},
      {"autoreloadmask", "src\\core", 148, Kind::Text, 0, "src\\core"},
      {"reloaddelayonsize", "yes", 149, Kind::Check, 1, ""},
      {"reloaddelaysizemb", "25", 150, Kind::Text, 0, "25"},
      {"loadsub", "no", 152, Kind::Check, 0, ""},
      {"loadhidden", "yes", 153, Kind::Check, 1, ""},
      {"loadzips", "yes", 154, Kind::Check, 1, ""},
      {"loadbin", "yes", 155, Kind::Check, 1, ""},
      {"loadutf", "yes", 156, Kind::Check, 1, ""},
      {"appenddragdrop", "yes", 157, Kind::Check, 1, ""},
      {"mainfont", "Lucida Console,9,15,500,1", 172, Kind::Font, 1, "Lucida Console"},
      {"usemainfont2", "yes", 179, Kind::Check, 1, ""},
      {"mainfont2", "Consolas,0,20,700,-1", 181, Kind::Font, -1, "Consolas"},
      {"bookfont", "Tahoma,6,11,400,2", 190, Kind::Font, 2, "Tahoma"},
      {"usebookfont2", "yes", 197, Kind::Check, 1, ""},
      {"bookfont2", "Courier,0,14,600,0", 199, Kind::Font, 0, "Courier"},
      {"menufont", "Verdana,7,17,800,0", 208, Kind::Font, 0, "Verdana"},
      {"autofilter", "no", 222, Kind::Check, 0, ""},
      {"casesearch", "yes", 223, Kind::Check, 1, ""},
      {"searchseq", "no", 224, Kind::Check, 0, ""},
      {"markcase", "yes", 225, Kind::Check, 1, ""},
      {"accentsearch", "no", 226, Kind::Check, 0, ""},
      {"allowops", "no", 227, Kind::Check, 0, ""},
      {"punctsearch", "no", 228, Kind::Check, 0, ""},
      {"oneclicksearch", "yes", 229, Kind::Check, 1, ""},
      {"highresultline", "yes", 230, Kind::Check, 1, ""},
      {"markexcluded", "yes", 231, Kind::Check, 1, ""},
      {"oneclickedit", "yes", 233, Kind::Check, 1, ""},
      {"doubleclicksave", "yes", 234, Kind::Check, 1, ""},
      {"hieditres", "no", 235, Kind::Check, 0, ""},
      {"autoinsert", "yes", 236, Kind::Check, 1, ""},
      {"blanktabs", "yes", 237, Kind::Check, 1, ""},
      {"autoindent", "yes", 238, Kind::Check, 1, ""},
      {"freecursor", "yes", 239, Kind::Check, 1, ""},
      {"runeditor", "vi \"$file\"", 241, Kind::Text, 0, "vi \"$file\""},
      {"popupexteditor", "yes", 243, Kind::Check, 1, ""},
      {"saveConfigOnExit", "no", 248, Kind::Check, 0, ""},
      {"saveConfigOnCtrlS", "no", 249, Kind::Check, 0, ""},
      {"assist", "no", 250, Kind::Check, 0, ""},
      {"scrollall", "no", 251, Kind::Check, 0, ""},
      {"esccloseapp", "no", 252, Kind::Check, 0, ""},
      {"appexitask", "yes", 253, Kind::Check, 1, ""},
      {"textoverbook", "yes", 254, Kind::Check, 1, ""},
      {"bookmarktabsize", "no", 255, Kind::Check, 0, ""},
      {"autosuggest", "no", 256, Kind::Check, 0, ""},
      {"savesuggest", "no", 257, Kind::Check, 0, ""},
      {"globaldict", "yes", 258, Kind::Check, 1, ""},
      {"snapautoreload", "yes", 259, Kind::Check, 1, ""},
      {"oneclickresize", "no", 260, Kind::Check, 0, ""},
      {"loadrelnames", "no", 261, Kind::Check, 0, ""},
      {"displaycache", "no", 262, Kind::Check, 0, ""},
      {"invertsurf", "yes", 263, Kind::Check, 1, ""},
      {"localhighlight", "yes", 264, Kind::Check, 1, ""},
      {"showspeed", "no", 265, Kind::Check, 0, ""},
      {"showmiles", "yes", 266, Kind::Check, 1, ""},
      {"clipLoadTop", "no", 267, Kind::Check, 0, ""},
      {"clipLoadBottom", "yes", 268, Kind::Check, 1, ""},
      {"clipAppendUseSeparator", "yes", 269, Kind::Check, 1, ""},
      {"enableMouseBookDelay", "yes", 270, Kind::Check, 1, ""},
      {"enableHorizontalSurf", "yes", 271, Kind::Check, 1, ""},
      {"enableClipAutomation", "yes", 272, Kind::Check, 1, ""},
      {"historymaxsteps", "9", 275, Kind::Text, 0, "9"},
      {"trimoncopy", "no", 277, Kind::Check, 0, ""},
      {"trimkeepfirst", "no", 278, Kind::Check, 0, ""},
      {"loadshow", "yes", 279, Kind::Check, 1, ""},
      {"loadshowfull", "yes", 280, Kind::Check, 1, ""},
  };
  // Counted at run time and compared with 73 at the end, so that a key added to the table but not
  // to the cases cannot go unnoticed.
  int count = 0;
  for (const Case &c : cases) {
    count++;
    // init sets the font radio items from these two globals, so a usemainfont2 or usebookfont2
    // case would otherwise carry over into the cases after it.
    useMainFont2 = 0;
    bookmarkFontIndex = 0;
    settingsStore.init();
    configFile.clearTouched();
    clearMessageRing();
    // The result 1 means that the key word is known. It says nothing about the value, which is
    // checked separately below.
    EXPECT_EQ(settingsStore.applyKeyword(c.key, c.value, configValueNumber(c.value)), 1) << c.key;
    switch (c.kind) {
      case Kind::Check:
        EXPECT_EQ(settingsStore.get(c.id), c.number) << c.key;
        break;
      case Kind::Text:
        EXPECT_STREQ(settingsStore.getString(c.id), c.text) << c.key;
        break;
      case Kind::Font: {
        int slot = slotOf(c.id);
        EXPECT_STREQ(settingsStore.fontName(slot), c.text) << c.key;
        FontSpec spec;
        // No case uses 99 as its spacing, so a call that leaves the variable unwritten fails the
        // comparison.
        int32_t spacing = 99;
        settingsStore.fontSpec(slot, &spec, &spacing);
        EXPECT_EQ(spacing, c.number) << c.key;
        // For the first four slots the spacing is also an item of its own, three ids after the
        // name: mainfont is 172 and its spacing 175. The menu font in slot 4 is checked through
        // fontSpec only.
        if (slot < 4) {
          EXPECT_EQ(settingsStore.get(c.id + 3), c.number) << c.key;
        }
        break;
      }
    }
    // A changed item has to be marked as touched, whichever kind it is.
    EXPECT_EQ(configFile.isTouched(c.id), 1) << c.key;
    // A well-formed line logs nothing. Entry 0 of the ring is the newest, so it is the one printed
    // on failure.
    EXPECT_TRUE(configtest::logEmpty()) << c.key << ": " << messageRing[0];
  }
  EXPECT_EQ(count, 73);
}

// Covers a check key and a font key in a different case, and a key that the store does not have.
TEST_F(SettingsStore, KeyWordsMatchIgnoringCase) {
  EXPECT_EQ(settingsStore.get(SET_SAVECONFIGONEXIT), 1);
  EXPECT_EQ(settingsStore.applyKeyword("SAVECONFIGONEXIT", "no", configValueNumber("no")), 1);
  EXPECT_EQ(settingsStore.get(SET_SAVECONFIGONEXIT), 0);
  // The number argument is 0 here because a font line is taken apart from its text.
  EXPECT_EQ(settingsStore.applyKeyword("MainFont", "Arial,1,2,3,4", 0), 1);
  EXPECT_STREQ(settingsStore.fontName(FONT_MAIN1), "Arial");
  // The result 0 tells the caller that this key is not one of the store's, so it can be tried
  // elsewhere.
  EXPECT_EQ(settingsStore.applyKeyword("maxload", "200", 200), 0);
}

// These keys must also change the matching field of toolSettings, not just the item. The pointer
// to member lets each row name its field.
TEST_F(SettingsStore, LoadSwitchesReachTheToolSettings) {
  struct Case {
    const char *key;
    const char *value;
    uint8_t ToolSettings::*field;
    uint8_t expected;
  } cases[] = {
      {"loadsub", "no", &ToolSettings::withSub, 0},
      {"loadsub", "yes", &ToolSettings::withSub, 1},
      {"loadhidden", "yes", &ToolSettings::withHidden, 1},
      {"loadzips", "yes", &ToolSettings::arc, 1},
      {"loadzips", "no", &ToolSettings::arc, 0},
      {"loadbin", "on", &ToolSettings::allBinaries, 1},
      {"loadutf", "true", &ToolSettings::wideText, 1},
      {"loadutf", "false", &ToolSettings::wideText, 0},
  };
  for (const Case &c : cases) {
    // The field starts at the opposite of the expected value: for loadzips with "no" it is 1
    // beforehand, so a call that changes nothing cannot pass.
    toolSettings.*c.field = c.expected ? 0 : 1;
    settingsStore.applyKeyword(c.key, c.value, configValueNumber(c.value));
    EXPECT_EQ(toolSettings.*c.field, c.expected) << c.key << " " << c.value;
  }
}

// Goes from lines that must leave the font alone to a full line, and compares with the values
// taken at the start.
TEST_F(SettingsStore, FontLines) {
  FontSpec before;
  int32_t spacingBefore = 0;
  settingsStore.fontSpec(FONT_MAIN1, &before, &spacingBefore);

  // "default" keeps the font and only records the line.
  const char *key = useText("config-version 156\nmainfont default\nmainfont Courier\n", "mainfont");
  EXPECT_EQ(settingsStore.applyKeyword(key, "default", 0), 1);
  EXPECT_STREQ(settingsStore.fontName(FONT_MAIN1), "Fixedsys");
  EXPECT_EQ(settingOfLine(2), SET_MAINFONT);
  EXPECT_TRUE(configtest::logEmpty());
  EXPECT_EQ(configFile.isTouched(SET_MAINFONT), 0);

  // No comma: the font stays as it was.
  EXPECT_EQ(settingsStore.applyKeyword("mainfont", "Courier", 0), 1);
  // The call still gives 1, since the key is known; that the value was refused shows only in the
  // log.
  EXPECT_TRUE(logged("wrong font syntax: mainfont Courier"));
  EXPECT_STREQ(settingsStore.fontName(FONT_MAIN1), "Fixedsys");
  FontSpec after;
  int32_t spacingAfter = 0;
  settingsStore.fontSpec(FONT_MAIN1, &after, &spacingAfter);
  EXPECT_EQ(after.height, before.height);
  EXPECT_EQ(after.width, before.width);

  // A name of 191 characters is too long. The whole line is refused rather than the name cut, so
  // the bookmark font remains Arial.
  std::string longName(191, 'n');
  EXPECT_EQ(settingsStore.applyKeyword("bookfont", (longName + ",1,2").c_str(), 0), 1);
  // The log keeps the end of so long a message.
  EXPECT_TRUE(logged(std::string(30, 'n') + ",1,2"));
  EXPECT_STREQ(settingsStore.fontName(FONT_BOOK1), "Arial");

  // Name, then the eight numbers; the fourth is the line spacing.
  EXPECT_EQ(settingsStore.applyKeyword("bookfont2", "Lucida Console,9,15,500,-3,49,2,3,1", 0), 1);
  // The line fills the list in this order: width 9, height 15, weight 500, spacing -3, pitch and
  // family 49, then 2 and 3, and the character set 1 at the end.
  const int32_t expected[8] = {9, 15, 500, -3, 49, 2, 3, 1};
  for (int i = 0; i < 8; i++) EXPECT_EQ(settingsStore.getListItem(SET_BOOKFONT2_LIST, i), expected[i]) << i;
  // The spacing can be read in two places, as list entry 3 and as this item, and both must give
  // -3.
  EXPECT_EQ(settingsStore.get(SET_BOOKFONT2_SPACING), -3);
  FontSpec spec;
  int32_t spacing = 0;
  settingsStore.fontSpec(FONT_BOOK2, &spec, &spacing);
  // The list keeps the height positive, while fontSpec hands it out negated: 15 becomes -15.
  // Windows reads a negative font height as the height of the characters instead of the cell.
  EXPECT_EQ(spec.height, -15);
  EXPECT_EQ(spec.weight, 500);
  EXPECT_EQ(spec.pitchAndFamily, 49);
  EXPECT_EQ(spec.charSet, 1);
  EXPECT_EQ(spacing, -3);
}

// The first and second font of a pair act as radio items: switching one on must switch the other
// off.
TEST_F(SettingsStore, SecondFontRadios) {
  EXPECT_EQ(settingsStore.get(SET_MAINFONT1_ON), 1);
  settingsStore.applyKeyword("usemainfont2", "yes", 1);
  // The choice also goes into this global, which is what lets it outlast the init call further
  // down.
  EXPECT_EQ(useMainFont2, 1);
  EXPECT_EQ(settingsStore.get(SET_MAINFONT1_ON), 0);
  EXPECT_EQ(settingsStore.get(SET_USEMAINFONT2), 1);

  settingsStore.applyKeyword("usebookfont2", "1", 1);
  // The choice of bookmark font is one bit of this number, so the test masks it and leaves the
  // other bits out of account.
  EXPECT_EQ(bookmarkFontIndex & 2, 2);
  EXPECT_EQ(settingsStore.get(SET_BOOKFONT1_ON), 0);

  // A reload starts from the font state, not from the item defaults.
  settingsStore.init();
  // The defaults would have put the first font back on. These four values show that init took both
  // pairs from the two globals.
  EXPECT_EQ(settingsStore.get(SET_MAINFONT1_ON), 0);
  EXPECT_EQ(settingsStore.get(SET_USEMAINFONT2), 1);
  EXPECT_EQ(settingsStore.get(SET_BOOKFONT1_ON), 0);
  EXPECT_EQ(settingsStore.get(SET_USEBOOKFONT2), 1);
}

// The switch that is already on wins, and the later line is turned down with a message although
// the call still gives 1. Both orders are tried.
TEST_F(SettingsStore, OneClickSearchAndEditExcludeEachOther) {
  settingsStore.applyKeyword("oneclickedit", "yes", 1);
  EXPECT_EQ(settingsStore.applyKeyword("oneclicksearch", "yes", 1), 1);
  EXPECT_TRUE(logged("config: oneclickedit excludes oneclicksearch"));
  EXPECT_EQ(settingsStore.get(SET_ONECLICKSEARCH), 0);

  // The edit switch has to go off first, or the search switch would be refused again.
  settingsStore.applyKeyword("oneclickedit", "no", 0);
  settingsStore.applyKeyword("oneclicksearch", "yes", 1);
  EXPECT_EQ(settingsStore.get(SET_ONECLICKSEARCH), 1);
  // Drops the message of the first half, so that only the next call can supply the one looked for.
  clearMessageRing();
  EXPECT_EQ(settingsStore.applyKeyword("oneclickedit", "yes", 1), 1);
  EXPECT_TRUE(logged("config: oneclicksearch excludes oneclickedit"));
  EXPECT_EQ(settingsStore.get(SET_ONECLICKEDIT), 0);
}

// Ids outside the table, and ids whose type does not fit the call, give an empty or zero value or
// the code 9, and leave a message.
TEST_F(SettingsStore, WrongIdsAndTypes) {
  EXPECT_STREQ(settingsStore.getString(90), "");
  EXPECT_TRUE(logged("conf.wrong.id 90"));
  // Id 222 exists but is a check item, so it has no text. The message therefore differs from the
  // one for an unknown id.
  EXPECT_STREQ(settingsStore.getString(222), "");
  EXPECT_TRUE(logged("conf.no.string 222"));
  EXPECT_EQ(settingsStore.get(284), 0);
  EXPECT_TRUE(logged("conf.wrong.id 284"));
  EXPECT_EQ(settingsStore.setString(SET_SAVECONFIGONEXIT, "x"), 9);
  EXPECT_EQ(settingsStore.setFlag(SET_FILEMASK, 1), 9);
  // Writing and reading a flag on a text item log different numbers, so the log shows which of the
  // two calls was wrong.
  EXPECT_TRUE(logged("int. #21120901 140 1"));
  EXPECT_EQ(settingsStore.get(SET_FILEMASK), 0);
  EXPECT_TRUE(logged("int. #21120902 140 1"));
  EXPECT_EQ(settingsStore.touch(SET_PAGE_FONTS), 1);
  // The table starts at 101, so 100 is the nearest id below it that must be refused.
  EXPECT_EQ(settingsStore.touch(100), 9);
  // Font slots run from 0 to 4, which makes 5 the first one out of range.
  EXPECT_EQ(settingsStore.setFontName(5, "x"), 9);
  EXPECT_TRUE(logged("wrong fnum 5"));
}

TEST_F(SettingsStore, TextCapacityIsKept) {
  // The file mask holds exactly 512 characters; one more is refused.
  std::string fits(512, 'a');
  EXPECT_EQ(settingsStore.setString(SET_FILEMASK, fits.c_str()), 0);
  EXPECT_EQ(std::string(settingsStore.getString(SET_FILEMASK)), fits);
  EXPECT_EQ(configFile.isTouched(SET_FILEMASK), 1);
  std::string tooLong(513, 'b');
  EXPECT_EQ(settingsStore.setString(SET_FILEMASK, tooLong.c_str()), 9);
  EXPECT_TRUE(logged("string too long for id=140"));
  // A refused text leaves the earlier one whole. It is neither cut to fit nor cleared.
  EXPECT_EQ(std::string(settingsStore.getString(SET_FILEMASK)), fits);

  // Long enough for both path setters to refuse it. They too keep what was there: the bookmarks
  // path stays at its default and the workspace path stays empty.
  std::string path(600, 'p');
  EXPECT_EQ(settingsStore.setBookmarksPath(path.c_str()), 9);
  EXPECT_STREQ(settingsStore.bookmarksPath(), "zz-bookmarks");
  EXPECT_EQ(settingsStore.setWorkspacePath(path.c_str(), true), 9);
  EXPECT_STREQ(settingsStore.workspacePath(), "");
  EXPECT_FALSE(settingsStore.hasWorkspacePath());
  EXPECT_EQ(settingsStore.setWorkspacePath("c:/work/a", true), 0);
  // The bookmarks path follows the workspace path that was just set, without a call of its own.
  EXPECT_STREQ(settingsStore.bookmarksPath(), "c:/work/a");
  EXPECT_EQ(settingsStore.dashBookmarksPath(), 0);
  // The slashes turn into dashes and the colon stays, so "c:/work/a" becomes "c:-work-a".
  EXPECT_STREQ(settingsStore.bookmarksPath(), "c:-work-a");
}

// A list has eight entries, with indexes 0 to 7. Too many numbers, too few, and an index outside
// the range are tried in turn.
TEST_F(SettingsStore, NumberLists) {
  settingsStore.setListFromText(SET_MAINFONT_LIST, "1,2,3,4,5,6,7,8,9");
  // The ninth number is dropped with a message, and the eight before it are kept.
  EXPECT_TRUE(logged("config overflow 173 8"));
  for (int i = 0; i < 8; i++) EXPECT_EQ(settingsStore.getListItem(SET_MAINFONT_LIST, i), i + 1);
  EXPECT_EQ(settingsStore.getListItem(SET_MAINFONT_LIST, 8), 0);

  clearMessageRing();
  // What the writer puts out ends with a comma; shorter lists zero the rest.
  settingsStore.setListFromText(SET_MAINFONT_LIST, "4,-5,");
  EXPECT_TRUE(configtest::logEmpty());
  // The trailing comma does not start a third number. Entry 2 held 3 from the first line and is
  // now 0, so nothing of a longer list remains.
  EXPECT_EQ(settingsStore.getListItem(SET_MAINFONT_LIST, 1), -5);
  EXPECT_EQ(settingsStore.getListItem(SET_MAINFONT_LIST, 2), 0);
  // An index outside the list is refused with 9 on writing and gives 0 on reading.
  EXPECT_EQ(settingsStore.setListItem(SET_MAINFONT_LIST, 8, 1), 9);
  EXPECT_EQ(settingsStore.getListItem(SET_MAINFONT_LIST, -1), 0);
}

TEST_F(SettingsStore, FingerprintFollowsTheFontValues) {
  // The range 170 to 214 takes in the font items. Repeating the call must give the same value, or
  // it could not be used to detect a change.
  const uint64_t base = settingsStore.fingerprint(170, 214);
  EXPECT_NE(base, 0u);
  EXPECT_EQ(settingsStore.fingerprint(170, 214), base);

  // Which font of a pair is switched on does not enter the fingerprint; names, list numbers and
  // spacings do.
  settingsStore.set(SET_MAINFONT1_ON, 0);
  settingsStore.set(SET_USEMAINFONT2, 1);
  EXPECT_EQ(settingsStore.fingerprint(170, 214), base) << "radio items count";

  settingsStore.setFontName(FONT_MENU, "Tahoma");
  EXPECT_NE(settingsStore.fingerprint(170, 214), base) << "name";
  // For fonts, init restores the name as well as the numbers, so the fingerprint returns to its
  // first value. Ordinary text items would have kept their new text.
  settingsStore.init();
  EXPECT_EQ(settingsStore.fingerprint(170, 214), base);

  settingsStore.setListItem(SET_BOOKFONT_LIST, 7, 1);
  EXPECT_NE(settingsStore.fingerprint(170, 214), base) << "number";
  // Brings the fingerprint back to the start, so that the next difference can come only from the
  // spacing.
  settingsStore.init();

  settingsStore.set(SET_MAINFONT2_SPACING, 3);
  EXPECT_NE(settingsStore.fingerprint(170, 214), base) << "spacing";

  clearMessageRing();
  // The range runs past the last id, 283. It gives 0, a value that the valid range above is
  // checked not to give.
  EXPECT_EQ(settingsStore.fingerprint(280, 290), 0u);
  EXPECT_TRUE(logged("int. #21121101"));
}

// Zero and negative texts give no steps. The positive cases end up between 3 and 16: 1 is raised
// to 3, 15 gives 16 and 99 is cut to 16.
TEST_F(SettingsStore, HistorySteps) {
  struct Case {
    const char *text;
    int32_t steps;
  } cases[] = {{"0", 0}, {"1", 3}, {"2", 3}, {"15", 16}, {"16", 16}, {"99", 16}, {"-4", 0}};
  for (const Case &c : cases) {
    settingsStore.setString(SET_HISTORYMAXSTEPS, c.text);
    EXPECT_EQ(settingsStore.historySteps(), c.steps) << c.text;
    // With these limits the count is either 0 or at least 3, so more than 1 step simply means that
    // there is a history.
    EXPECT_EQ(settingsStore.hasHistory(), c.steps > 1) << c.text;
  }
}

TEST_F(SettingsStore, DefaultFonts) {
  struct Slot {
    const char *name;
    int32_t width, height, weight, spacing;
  };
  // Heights are written as positive numbers here and negated in the comparison below.
  const Slot expected[5] = {{"Fixedsys", 8, 12, 400, 0},
                            {"Courier New", 0, 19, 700, 0},
                            {"Arial", 7, 10, 500, -1},
                            {"Courier New", 0, 13, 500, 0},
                            {"Arial", 8, 18, 800, 0}};
  // In Linux mode only the main font has a default of its own; the other four slots are expected
  // to be the same in both modes.
  const Slot linuxMain = {"Courier New", 8, 18, 600, -2};
  for (int linux = 0; linux < 2; linux++) {
    configFile.linuxMode = static_cast<uint8_t>(linux);
    // A foreign name and a stray 7 in the list go in first, so that anything setDefaultFonts
    // leaves unset shows up.
    settingsStore.setFontName(FONT_MAIN1, "Other");
    settingsStore.setListItem(SET_MAINFONT_LIST, 6, 7);
    // The two setters above may have marked items as touched. Clearing the marks here makes the
    // last check speak for setDefaultFonts alone.
    configFile.clearTouched();
    settingsStore.setDefaultFonts();
    for (int slot = 0; slot < 5; slot++) {
      const Slot &e = (linux && slot == 0) ? linuxMain : expected[slot];
      FontSpec spec;
      int32_t spacing = 0;
      settingsStore.fontSpec(slot, &spec, &spacing);
      EXPECT_STREQ(settingsStore.fontName(slot), e.name) << linux << " " << slot;
      EXPECT_EQ(spec.width, e.width) << linux << " " << slot;
      EXPECT_EQ(spec.height, -e.height) << linux << " " << slot;
      EXPECT_EQ(spec.weight, e.weight) << linux << " " << slot;
      EXPECT_EQ(spacing, e.spacing) << linux << " " << slot;
      EXPECT_EQ(spec.outPrecision, 0) << linux << " " << slot;
    }
    // The spacing item has to follow the default font too, not only the value that fontSpec
    // returns.
    EXPECT_EQ(settingsStore.get(SET_BOOKFONT_SPACING), -1);
    // Going back to the defaults is no change to write back.
    EXPECT_EQ(configFile.isTouched(SET_MAINFONT), 0);
  }
}

// A text survives init, so code that needs the default text back must set it itself.
TEST_F(SettingsStore, InitRestoresChecksAndNumbersButKeepsTexts) {
  settingsStore.set(SET_LOADSUB, 0);
  settingsStore.set(SET_BOOKFONT_SPACING, 4);
  settingsStore.setString(SET_FILEMASK, "*.md");
  settingsStore.init();
  EXPECT_EQ(settingsStore.get(SET_LOADSUB), 1);
  EXPECT_EQ(settingsStore.get(SET_BOOKFONT_SPACING), -1);
  EXPECT_STREQ(settingsStore.getString(SET_FILEMASK), "*.md");
}

TEST_F(SettingsStore, MaskQueries) {
  settingsStore.set(SET_USEFILEMASK, 1);
  // A mask of nothing but spaces and tabs counts as empty, so the filter stays off although its
  // switch is on.
  settingsStore.setString(SET_FILEMASK, " \t ");
  EXPECT_FALSE(settingsStore.useFileMask());
  settingsStore.setString(SET_FILEMASK, " *.txt");
  // One visible character is enough; the leading space does no harm.
  EXPECT_TRUE(settingsStore.useFileMask());
  settingsStore.set(SET_USEFILEMASK, 0);
  EXPECT_FALSE(settingsStore.useFileMask());

  settingsStore.setString(SET_RELOADDELAYSIZEMB, "12");
  // The size has an effect only with its own switch on: the text "12" reads as 0 until then and as
  // 12 afterwards.
  EXPECT_EQ(settingsStore.reloadDelaySizeMb(), 0);
  settingsStore.set(SET_RELOADDELAYONSIZE, 1);
  EXPECT_EQ(settingsStore.reloadDelaySizeMb(), 12);
  // toggleFlag gives the new state, here 0 because the switch was 1.
  EXPECT_EQ(settingsStore.toggleFlag(SET_RELOADDELAYONSIZE), 0);
}

}  // namespace
