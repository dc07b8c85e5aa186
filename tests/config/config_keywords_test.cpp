/*
 * Feeds single key word and value pairs to ConfigFile::applyKeyword and checks three effects: the
 * returned code, the field or global the value lands in, and the text left in the message log.
 * Settings are spread over the ConfigFile object, plain globals and settingsStore, so the fixture
 * saves six globals and puts them back after each test. Tests of values build a ConfigFile of
 * their own; those about recorded lines and change marks use the shared configFile. For recorded
 * lines, setText has to load the text first, because a key word is tied to its line by the address
 * it has inside that working text. The log is shared too, so loops clear it before each case.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "base/message_box.h"
#include "config/config_file.h"
#include "config/program_switches.h"
#include "config/settings_store.h"
#include "config_test_support.h"
#include "files/coi_cache.h"
#include "files/disk_cache.h"
#include "text/program_info.h"

namespace {

using configtest::ConfigTest;
using configtest::logged;

// Key words such as framemode, tabsize, clipwritedelay and maxcache write to globals that outlive
// the ConfigFile under test. A key word that changes another global needs a further pair of lines
// in SetUp and TearDown, or its value carries over into later tests. The message box hook, the ask
// hook and the cache path are not covered here; the tests that change them reset them themselves.
class ConfigKeywords : public ConfigTest {
 protected:
  // The base set-up runs first, so the values saved are the ones it leaves behind.
  void SetUp() override {
    ConfigTest::SetUp();
    savedMaster = masterMode;
    savedBorders = viewBorders;
    savedLean = leanMode;
    savedTab = fixedTabSize;
    savedClipWrite = clipWriteDelay;
    savedMemLimit = memLimit;
  }
  // Runs in the opposite order to SetUp: the globals are put back while the base fixture is still
  // in place, then the base cleans up.
  void TearDown() override {
    masterMode = savedMaster;
    viewBorders = savedBorders;
    leanMode = savedLean;
    fixedTabSize = savedTab;
    clipWriteDelay = savedClipWrite;
    memLimit = savedMemLimit;
    ConfigTest::TearDown();
  }
  uint8_t savedMaster = 0, savedBorders = 0, savedLean = 0;
  int32_t savedTab = 0, savedClipWrite = 0;
  int64_t savedMemLimit = 0;
};

using Field = std::function<std::string(const ConfigFile &)>;

// Returns text, so a plus between two calls joins digits and does not add. In the table below
// "2001" is a maxLoad of 200 followed by the flag 1, and "5000" is 500 followed by 0.
std::string num(int64_t n) { return std::to_string(n); }

// One row is one call on a fresh object, so rows can be added or moved without regard to their
// neighbours. The rows fix the limits on both sides: wordshowtime 50 is raised to 100, 20000 is
// cut to 10000, and 0 is kept because it turns the highlight off.
TEST_F(ConfigKeywords, EveryKeyWordWithItsLimitsAndMessages) {
  // Longer than the find text can hold: the row using it expects 189 characters to remain. The row
  // keeps only the pointer from c_str(), so this string has to live as long as the table.
  const std::string longText(300, 'q');
  struct Case {
    const char *key;
    const char *value;
    // Reads back what the key word changed. Some rows ignore the ConfigFile argument because their
    // key word stores into a global or settingsStore instead.
    Field field;
    // What is in force after the call, which need not be the value given: maxload 19 ends as 20,
    // and expandweight 30 is stored as 300.
    std::string expected;
    // Silence is checked as strictly as a message. For example searchdelay 5 ends at 800/1200
    // without a word, while mousebookdelay 20 has to report the 5000 that is used instead.
    const char *message;  // "" when nothing may be logged
    // A value out of range still gives 0 and is reported through the log alone. The 9 marks an
    // unknown key word, and "MaxLoad" gets it because key words are compared with case, which is
    // also why SaveConfigOnExit is spelled with its capitals.
    int result;
  } cases[] = {
      {"maxload", "19", [](const ConfigFile &c) { return num(c.maxLoad); }, "20",
       "wrong maxload value, specify at least 20", 0},
      {"maxload", "200", [](const ConfigFile &c) { return num(c.maxLoad) + num(c.maxLoadConfigured); },
       "2001", "load ask limit = 200 mbytes", 0},
      {"maxload", "default", [](const ConfigFile &c) { return num(c.maxLoad) + num(c.maxLoadConfigured); },
       "5000", "", 0},
      {"MaxLoad", "200", [](const ConfigFile &c) { return num(c.maxLoad); }, "500",
       "unknown config keyword: \"MaxLoad\"", 9},
      {"maxcache", "100", [](const ConfigFile &c) { return num(c.maxCache); }, "200",
       "wrong maxcache value, specify at least 200", 0},
      {"maxcache", "default", [](const ConfigFile &c) { return num(c.maxCache); }, "0", "", 0},
      {"autoloadconfig", "no",
       [](const ConfigFile &c) { return num(c.autoLoadConfig) + num(c.autoLoadConfigActive); }, "00",
       "autoloadconfig = off", 0},
      {"autoloadconfig", "yes", [](const ConfigFile &c) { return num(c.autoLoadConfigActive); }, "1", "", 0},
      {"filemondelay", "700", [](const ConfigFile &c) { return num(c.fileMonDelay); }, "700",
       "file monitor delay = 700", 0},
      {"filemonwait", "9000", [](const ConfigFile &c) { return num(c.fileMonWait); }, "9000",
       "file monitor max wait = 9000", 0},
      {"filemonoptions", "bottom deep", [](const ConfigFile &c) { return std::string(c.fileMonOptions); },
       "bottom deep", "file monitor options = bottom deep", 0},
      {"oneclicksearchdelay", "300", [](const ConfigFile &c) { return num(c.oneClickSearchDelay); }, "300",
       "", 0},
      {"oneclicksearchdelay", "450", [](const ConfigFile &c) { return num(c.oneClickSearchDelay); }, "450",
       "o/c search delay = 450", 0},
      {"userkeys", "off", [](const ConfigFile &c) { return num(c.userKeys); }, "0", "user keys = off", 0},
      {"searchdelay", "5", [](const ConfigFile &c) { return num(c.searchDelay) + "/" + num(c.searchDelayExtended); },
       "800/1200", "", 0},
      {"searchdelay", "800", [](const ConfigFile &c) { return num(c.searchDelay) + "/" + num(c.searchDelayExtended); },
       "800/1200", "", 0},
      {"searchdelay", "500", [](const ConfigFile &c) { return num(c.searchDelay) + "/" + num(c.searchDelayExtended); },
       "500/500", "search delay = 500 msec", 0},
      {"mousebookdelay", "20", [](const ConfigFile &c) { return num(c.mouseBookDelay); }, "5000",
       "mouse over book search delay = 5000 msec", 0},
      {"mousebookdelay", "-1", [](const ConfigFile &c) { return num(c.mouseBookDelay); }, "-1",
       "mouse over book blocks search", 0},
      {"mousebookdelay", "3000", [](const ConfigFile &c) { return num(c.mouseBookDelay); }, "3000", "", 0},
      {"mousebookdelay", "700", [](const ConfigFile &c) { return num(c.mouseBookDelay); }, "700",
       "mouse over book search delay = 700 msec", 0},
      {"wordshowtime", "50", [](const ConfigFile &c) { return num(c.wordShowTime); }, "100",
       "mouseword show time = 100 msec", 0},
      {"wordshowtime", "20000", [](const ConfigFile &c) { return num(c.wordShowTime); }, "10000",
       "mouseword show time = 10000 msec", 0},
      {"wordshowtime", "0", [](const ConfigFile &c) { return num(c.wordShowTime); }, "0",
       "mouseword highlight off", 0},
      {"wordshowtime", "1500", [](const ConfigFile &c) { return num(c.wordShowTime); }, "1500", "", 0},
      {"wordshowdelay", "50", [](const ConfigFile &c) { return num(c.wordShowDelay); }, "100", "", 0},
      {"wordshowdelay", "20000", [](const ConfigFile &c) { return num(c.wordShowDelay); }, "10000",
       "temporary word highlight delay = 10000 msec", 0},
      {"wordshowdelay", "-3", [](const ConfigFile &c) { return num(c.wordShowDelay); }, "0", "", 0},
      {"background", "sky.jpg", [](const ConfigFile &c) { return std::string(c.backgroundName); }, "sky.jpg",
       "background = sky.jpg", 0},
      {"background-align", "window", [](const ConfigFile &c) { return std::string(c.backgroundAlign); },
       "window", "background-align = window", 0},
      {"background-align", "center", [](const ConfigFile &c) { return std::string(c.backgroundAlign); },
       "desktop", "background-align: wrong value \"center\"", 0},
      {"backflip", "yes", [](const ConfigFile &c) { return num(c.backFlip); }, "1", "backflip = on", 0},
      {"backrepeat", "no", [](const ConfigFile &c) { return num(c.backRepeat); }, "0", "backrepeat = off", 0},
      {"backreprev", "no", [](const ConfigFile &c) { return num(c.backReprev); }, "0", "backreprev = off", 0},
      {"backpale", "0", [](const ConfigFile &c) { return num(c.backPale); }, "4",
       "wrong backpale, only 1 to 30 supported.", 0},
      {"backpale", "12", [](const ConfigFile &c) { return num(c.backPale); }, "12", "background paleness = 12", 0},
      {"area", "10:20:300:400", [](const ConfigFile &c) { return std::string(c.areaText); }, "10:20:300:400",
       "area = 10:20:300:400", 0},
      {"area", "default", [](const ConfigFile &c) { return std::string(c.areaText); }, "", "", 0},
      {"area", "0123456789012345678901234567890123456789xyz", [](const ConfigFile &c) { return num(strlen(c.areaText)); },
       "39", "area = ", 0},
      {"space", "1:2:3:4", [](const ConfigFile &c) { return std::string(c.spaceText); }, "1:2:3:4", "", 0},
      {"linux", "yes", [](const ConfigFile &c) { return num(c.linuxMode); }, "1", "linux mode = on", 0},
      {"linux", "default", [](const ConfigFile &c) { return num(c.linuxMode); }, "0", "", 0},
      {"fastload", "yes", [](const ConfigFile &c) { return num(c.fastLoad); }, "1", "[blue] fastload = on", 0},
      {"cursorblinkspeed", "999", [](const ConfigFile &c) { return num(c.cursorBlinkSpeed); }, "1000",
       "cursorblinkspeed must be 1000 ... 5000", 0},
      {"cursorblinkspeed", "5001", [](const ConfigFile &c) { return num(c.cursorBlinkSpeed); }, "1000",
       "cursorblinkspeed must be 1000 ... 5000", 0},
      {"cursorblinkspeed", "2500", [](const ConfigFile &c) { return num(c.cursorBlinkSpeed); }, "2500", "", 0},
      {"autoselectfont2", "1400", [](const ConfigFile &c) { return num(c.autoSelectFont2Width); }, "1400",
       "[blue] autoselectfont2 for width >= 1400", 0},
      {"autoselectfont2", "off", [](const ConfigFile &c) { return num(c.autoSelectFont2Width); }, "0", "", 0},
      {"border", "3,4", [](const ConfigFile &c) { return num(c.borderWidth) + "," + num(c.borderHeight); }, "3,4",
       "borderwidth = 3", 0},
      {"borderwidth", "5", [](const ConfigFile &c) { return num(c.borderWidth); }, "5", "borderwidth = 5", 0},
      {"borderheight", "6", [](const ConfigFile &c) { return num(c.borderHeight); }, "6", "borderheight = 6", 0},
      {"noumlauts", "yes", [](const ConfigFile &c) { return num(c.noUmlauts); }, "1",
       "umlauts excluded on selection", 0},
      {"tabsize", "4", [](const ConfigFile &) { return num(fixedTabSize); }, "4", "fixed tab size = 4", 0},
      {"tabsize", "default", [](const ConfigFile &) { return num(fixedTabSize); }, "0", "", 0},
      {"runmode", "anything", [](const ConfigFile &) { return std::string(); }, "", "", 0},
      {"framemode", "isolated", [](const ConfigFile &) { return num(masterMode) + num(viewBorders); }, "01", "", 0},
      {"framemode", "overscan", [](const ConfigFile &) { return num(masterMode) + num(viewBorders); }, "00", "", 0},
      {"framemode", "master", [](const ConfigFile &) { return num(masterMode) + num(viewBorders); }, "11", "", 0},
      {"framemode", "tiled", [](const ConfigFile &) { return num(masterMode) + num(viewBorders); }, "11",
       "invalid framemode, ignoring.", 0},
      {"startlean", "yes", [](const ConfigFile &) { return num(leanMode); }, "1", "start lean = 1", 0},
      {"startbmset", "3", [](const ConfigFile &c) { return num(c.startBmSet); }, "3", "start bookmark set = 3", 0},
      {"startbmset", "1", [](const ConfigFile &c) { return num(c.startBmSet); }, "1", "", 0},
      {"jumpresultsbyshiftcursor", "yes", [](const ConfigFile &) { return std::string(); }, "", "", 0},
      {"jumpresultsbyctrlcursor", "no", [](const ConfigFile &c) { return num(c.jumpResultsByCtrlCursor); }, "0",
       "jump results by ctrl+cursor = 0", 0},
      {"jumpresultsbyshiftmwheel", "yes", [](const ConfigFile &c) { return num(c.jumpResultsByShiftMwheel); },
       "1", "jump results by shift+mwheel = 1", 0},
      {"jumpresultsbylbuttonmwheel", "yes",
       [](const ConfigFile &c) { return num(c.jumpResultsByLbuttonMwheel); }, "1",
       "jump results by lbutton+mwheel = 1", 0},
      {"exitfilteronsinglehit", "no", [](const ConfigFile &c) { return num(c.exitFilterOnSingleHit); }, "0",
       "exit filter on single hit = 0", 0},
      {"extrahighlightsinglehit", "no", [](const ConfigFile &c) { return num(c.extraHighlightSingleHit); }, "0",
       "extra highlight single hit = 0", 0},
      {"reload-scan-max-time", "30", [](const ConfigFile &c) { return num(c.reloadScanMaxTime); }, "30000",
       "reload scan max time = 30 sec", 0},
      {"reload-scan-max-time", "15", [](const ConfigFile &c) { return num(c.reloadScanMaxTime); }, "15000", "", 0},
      {"autosurf", "yes", [](const ConfigFile &c) { return num(c.autoSurf); }, "1", "autosurf = on", 0},
      {"farbooksearch", "1", [](const ConfigFile &c) { return num(c.farBookSearch); }, "1",
       "far bookmark searching = 1", 0},
      {"checkbookfiles", "no", [](const ConfigFile &c) { return num(c.checkBookFiles); }, "0",
       "check bookmark files on startup = 0", 0},
      {"filteronctlf", "yes", [](const ConfigFile &c) { return num(c.filterOnCtrlF); }, "1",
       "filter on CTRL+F = 1", 0},
      {"blockradar", "yes", [](const ConfigFile &c) { return num(c.blockRadar); }, "1", "block radar = 1", 0},
      {"blockradarview", "yes", [](const ConfigFile &c) { return num(c.blockRadar); }, "1", "block radar = 1", 0},
      {"centralbookdir", "d:\\books\\", [](const ConfigFile &c) { return std::string(c.bookmarkHome); },
       "d:\\books\\", "centralbookdir = \"d:\\books\\\"", 0},
      {"centralbookuse", "always", [](const ConfigFile &c) { return num(c.centralBookAlways); }, "1",
       "centralbookuse = always", 0},
      {"centralbookuse", "never", [](const ConfigFile &c) { return num(c.centralBookAlways); }, "0",
       "wrong value for centralbookuse", 0},
      {"view1clipfind", "alpha", [](const ConfigFile &c) { return std::string(c.clip.findText[0]) + c.clip.defaultFindText[0]; },
       "alphaalpha", "", 0},
      {"view2clipfind", "beta", [](const ConfigFile &c) { return std::string(c.clip.findText[1]) + c.clip.defaultFindText[1]; },
       "betabeta", "", 0},
      {"view3clipfind", "gamma", [](const ConfigFile &c) { return std::string(c.clip.findText[2]) + c.clip.defaultFindText[2]; },
       "gammagamma", "", 0},
      {"view1clippath", "a\\", [](const ConfigFile &c) { return std::string(c.clip.pathText[0]) + c.clip.defaultPathText[0]; },
       "a\\a\\", "", 0},
      {"view2clippath", "b\\", [](const ConfigFile &c) { return std::string(c.clip.pathText[1]) + c.clip.defaultPathText[1]; },
       "b\\b\\", "", 0},
      {"view3clippath", "c\\", [](const ConfigFile &c) { return std::string(c.clip.pathText[2]) + c.clip.defaultPathText[2]; },
       "c\\c\\", "", 0},
      {"view1clipfind", longText.c_str(), [](const ConfigFile &c) { return num(strlen(c.clip.findText[0])); },
       "189", "", 0},
      {"clipallowdups", "yes", [](const ConfigFile &c) { return num(c.clip.allowDuplicates); }, "1", "", 0},
      {"clipreloadtop", "no", [](const ConfigFile &c) { return num(c.clip.reloadTop); }, "0", "", 0},
      {"clipreloadtop", "default", [](const ConfigFile &c) { return num(c.clip.reloadTop); }, "1", "", 0},
      {"clipreloadbottom", "yes", [](const ConfigFile &c) { return num(c.clip.reloadBottom); }, "1", "", 0},
      {"clipminlines", "4", [](const ConfigFile &c) { return num(c.clip.minLines); }, "4", "", 0},
      {"clipminlinesx", "7", [](const ConfigFile &c) { return num(c.clip.minLines); }, "7", "", 0},
      {"clipaddsep", "yes", [](const ConfigFile &c) { return num(c.clip.addSeparator); }, "1", "", 0},
      {"separatorline", "***", [](const ConfigFile &c) { return std::string(c.clip.separatorLine); }, "***",
       "separatorline = \"***\"", 0},
      {"separatorline", "------x", [](const ConfigFile &c) { return std::string(c.clip.separatorLine); },
       "------x", "", 0},
      {"clipautodelay", "10,300,40",
       [](const ConfigFile &c) {
         // The first number goes to both readDelay and delayInitial, hence 10/10. The second is
         // limited to 255, so 300 becomes 255, and the log line shows the limited number rather
         // than the one given.
         return num(c.clip.readDelay) + "/" + num(c.clip.delayInitial) + "," + num(c.clip.delayFallback) + "," +
                num(c.clip.delayMax);
       },
       "10/10,255,40", "clipautodelay = 10,255,40", 0},
      {"clipautodelay", "default",
       [](const ConfigFile &c) {
         // The word "default" in place of the three numbers leaves the start values 0, 200 and 244
         // and logs nothing.
         return num(c.clip.delayInitial) + "," + num(c.clip.delayFallback) + "," + num(c.clip.delayMax);
       },
       "0,200,244", "", 0},
      {"clipwritedelay", "0", [](const ConfigFile &) { return num(clipWriteDelay); }, "0", "", 0},
      {"clipwritedelay", "100", [](const ConfigFile &) { return num(clipWriteDelay); }, "100",
       "clipwritedelay = on", 0},
      {"scanclipurl", "2", [](const ConfigFile &c) { return num(c.clip.fileNameMonitoring); }, "2",
       "scanclipurl = on", 0},
      {"scanclipurl", "no", [](const ConfigFile &c) { return num(c.clip.fileNameMonitoring); }, "0", "", 0},
      {"autoresetfind", "3000", [](const ConfigFile &c) { return num(c.autoResetFind); }, "3000",
       "autoresetfind = 3000 msec", 0},
      {"case", "yes", [](const ConfigFile &) { return num(settingsStore.get(SET_CASESEARCH)); }, "0", "", 0},
      {"shifthighlight", "yes", [](const ConfigFile &c) { return num(c.shiftHighlight); }, "1", "", 0},
      {"surfsensitivity", "0", [](const ConfigFile &c) { return num(c.surfSensitivity); }, "3",
       "[note] invalid surfsensitivity, use 1 to 50", 0},
      {"surfsensitivity", "10", [](const ConfigFile &c) { return num(c.surfSensitivity); }, "10",
       "surf sensitivity = 10", 0},
      {"doubleclickexpand", "no", [](const ConfigFile &c) { return num(c.doubleClickExpand); }, "0", "", 0},
      {"expandweight", "30", [](const ConfigFile &c) { return num(c.expandWeight); }, "300",
       "double click expand = 30%", 0},
      {"expandweight", "60", [](const ConfigFile &c) { return num(c.expandWeight); }, "200",
       "[note] invalid expandweight, use 10 to 50", 0},
      {"SaveConfigOnExit", "no", [](const ConfigFile &) { return num(settingsStore.get(SET_SAVECONFIGONEXIT)); },
       "0", "", 0},
  };
  for (const Case &c : cases) {
    // A new object per row keeps values and flags of one row from reaching the next. It is made on
    // the heap, which keeps it off the test's stack.
    auto config = std::make_unique<ConfigFile>();
    // These globals are not part of the new object, so they are set by hand. Starting from 1 and 1
    // makes the framemode rows readable: "isolated" gives "01", "overscan" gives "00", and the
    // unknown "tiled" has to leave "11".
    masterMode = viewBorders = 1;
    fixedTabSize = 0;
    // Comes after the object is built, so that only messages of the key word itself count. Without
    // it a message from an earlier row could satisfy this row's check or spoil a row that expects
    // silence.
    clearMessageRing();
    // EXPECT rather than ASSERT lets the remaining rows run after a failure; the key and value in
    // the output tell which row failed.
    EXPECT_EQ(config->applyKeyword(c.key, c.value), c.result) << c.key << " " << c.value;
    EXPECT_EQ(c.field(*config), c.expected) << c.key << " " << c.value;
    // An empty expected text turns the check round: the log must then hold nothing at all.
    if (c.message[0]) {
      EXPECT_TRUE(logged(c.message)) << c.key << " " << c.value << ": " << messageRing[0];
    } else {
      EXPECT_TRUE(configtest::logEmpty()) << c.key << " " << c.value << ": " << messageRing[0];
    }
  }
}

// Values of a ConfigFile that has seen no key word. They are also what several "default" rows of
// the table expect, such as 500 for maxload, so a changed start value has to be changed in both
// places.
TEST_F(ConfigKeywords, StartValues) {
  auto c = std::make_unique<ConfigFile>();
  EXPECT_EQ(c->maxLoad, 500);
  EXPECT_EQ(c->searchDelay, 800);
  // searchdelay sets two fields. They start apart at 800 and 1200, and an accepted value such as
  // 500 makes them equal.
  EXPECT_EQ(c->searchDelayExtended, 1200);
  EXPECT_EQ(c->mouseBookDelay, 5000);
  EXPECT_EQ(c->wordShowTime, 1500);
  EXPECT_EQ(c->backPale, 5);
  EXPECT_EQ(c->farBookSearch, 2);
  EXPECT_EQ(c->farSearchAskLines, 100000);
  EXPECT_EQ(c->expandWeight, 200);
  // Held in milliseconds although the key word takes seconds: reload-scan-max-time 15 stands for
  // this same 15000.
  EXPECT_EQ(c->reloadScanMaxTime, 15000);
  // Key words take effect from the start; with this flag at 0 applyKeyword does nothing.
  EXPECT_EQ(c->applied, 1);
  EXPECT_STREQ(c->profileName, "default");
  EXPECT_STREQ(c->backgroundAlign, "desktop");
  // A null pointer, not an empty text, until the background key word is used. Code that reads the
  // name has to check for null first, whereas the clip path below starts as an empty string.
  EXPECT_EQ(c->backgroundName, nullptr);
  const ClipSettings &clip = c->clip;
  EXPECT_STREQ(clip.separatorLine, "===============================================================-=-=-=-=-");
  // The placeholder $clipline is still in the stored text; it is not replaced when the object is
  // built.
  EXPECT_STREQ(clip.findText[1], "class *$clipline NOT ;");
  EXPECT_STREQ(clip.defaultFindText[2], "::$clipline");
  EXPECT_STREQ(clip.pathText[0], "");
  EXPECT_EQ(clip.minLines, 1);
  EXPECT_EQ(clip.reloadTop, 1);
  EXPECT_EQ(clip.delayFallback, 200);
  EXPECT_EQ(clip.delayMax, 244);
  // Adds the four switches to check in one step that they start at 0.
  EXPECT_EQ(clip.autoReload + clip.autoAppend + clip.onTop + clip.fileNameMonitoring, 0);
  EXPECT_EQ(clip.searchInView[0] + clip.searchInView[1] + clip.searchInView[2], 0);
  // A global and not a member, so this holds only because TearDown restores it: the keyword table
  // leaves it at 100.
  EXPECT_EQ(clipWriteDelay, 750);
}

// Shows the order of interpretation: the switch words, in upper or lower case, give 1 or 0; a 0x
// prefix means hexadecimal, so 0x1F is 16 + 15 = 31; anything else is read as decimal up to the
// first character that does not fit, so 12abc is 12. Text without digits gives 0, which means a
// caller cannot tell "abc" or an empty value from "no".
TEST_F(ConfigKeywords, ValueNumbers) {
  struct Case {
    const char *text;
    int32_t number;
  } cases[] = {{"yes", 1}, {"TRUE", 1}, {"on", 1}, {"no", 0}, {"false", 0}, {"Off", 0}, {"0x1F", 31},
               {"0xff00", 65280}, {"42", 42}, {"-7", -7}, {"12abc", 12}, {"abc", 0}, {"", 0}};
  for (const Case &c : cases) EXPECT_EQ(configValueNumber(c.text), c.number) << c.text;
}

// The text form is RRGGBB, but the stored number has red in its low byte, so the bytes appear
// reversed. Group 7 holds 0x608000, which is red 00, green 80 and blue 60, and would be written
// 008060 in the configuration.
TEST_F(ConfigKeywords, Colors) {
  auto c = std::make_unique<ConfigFile>();
  // Constructed from the table, red in the low byte.
  EXPECT_EQ(c->groupColor(6), 0x0060F0u);
  EXPECT_EQ(c->groupColor(7), 0x608000u);
  EXPECT_EQ(c->groupColor(10), 0xCCCCFFu);
  // Group numbers 0 and 11 give 0 instead of an error, so an invalid number looks the same as
  // black.
  EXPECT_EQ(c->groupColor(0), 0u);
  EXPECT_EQ(c->groupColor(11), 0u);

  // The name shl-keys6 leads to group 6. The text 0000D0 is pure blue, and blue is the high byte
  // of the stored number, hence 0xD00000.
  EXPECT_EQ(c->applyKeyword("color", "shl-keys6 0x0000D0"), 0);
  EXPECT_EQ(c->groupColor(6), 0xD00000u);
  // Moves the color away from 0xD00000 first. Otherwise the check after the next call would hold
  // even if the form without 0x had no effect.
  c->applyKeyword("color", "shl-keys6 F06000");
  c->applyKeyword("color", "shl-keys6 0000D0");
  EXPECT_EQ(c->groupColor(6), 0xD00000u);

  // Ninety characters are too many for a color name, so the answer is "illegal" and not "unknown".
  // As with the long find text, the string has to outlive the table that points into it.
  const std::string longName = std::string(90, 'n') + " 112233";
  struct Bad {
    const char *value;
    const char *message;
  } bad[] = {
      {"shl-keys6 D0", "wrong color value: D0"},
      {"shl-keys6 0x00D0", "wrong color value: 0x00D0"},
      {"shl-keys6 0000D0X", "wrong color value: 0000D0X"},
      {"shl-keys6 GG00D0", "wrong color value: GG00D0"},
      {"foo 112233", "unknown color name: foo"},
      {"", "color: missing color name"},
      {"shl-keys6", "missing color value: shl-keys6"},
      {longName.c_str(), "illegal color name: nnnnnnnnnn"},
  };
  for (const Bad &b : bad) {
    clearMessageRing();
    // The key word "color" is known, so even a useless value returns 0; the log is the only sign
    // of the mistake.
    EXPECT_EQ(c->applyKeyword("color", b.value), 0) << b.value;
    EXPECT_TRUE(logged(b.message)) << b.value << ": " << messageRing[0];
    // A rejected value must not change anything. The color set by the last good call has to
    // survive the whole list, including values like 0000D0X that begin with six good digits.
    EXPECT_EQ(c->groupColor(6), 0xD00000u) << b.value;
  }
  // A wrong color value logs a second message besides the one in the table, a hint with an example
  // of the expected form. The log is cleared so that the hint has to come from this call and not
  // from the loop.
  clearMessageRing();
  c->applyKeyword("color", "shl-keys6 D0");
  EXPECT_TRUE(logged("[error] supply an RGB expression like 55AAFF"));
  // Called directly, setColor returns 1 for an unknown name. applyKeyword does not pass that on:
  // "foo" above gave 0.
  EXPECT_EQ(c->setColor("nope", 0x112233), 1);
}

// The placeholder $bviewhome stands for the folder of the program file, taken without its closing
// backslash. The program path is a parameter, so fixed Windows paths can be tested on other
// systems as well.
TEST_F(ConfigKeywords, BookmarkHome) {
  char out[562];
  // The file name is cut from C:\tools\bview.exe, which leaves C:\tools, and the rest of the
  // value, \marks, is added behind it.
  EXPECT_EQ(composeBookmarkHome("$bviewhome\\marks", "C:\\tools\\bview.exe", out, sizeof out), 0);
  EXPECT_STREQ(out, "C:\\tools\\marks");
  // Text before the placeholder is kept. The lone backslash after it is dropped, so the result
  // ends in C:\tools without a separator.
  EXPECT_EQ(composeBookmarkHome("x:$bviewhome\\", "C:\\tools\\bview.exe", out, sizeof out), 0);
  EXPECT_STREQ(out, "x:C:\\tools");
  // Without the placeholder the value is copied as it is, closing backslash included, and the
  // program path is not needed and may be null.
  EXPECT_EQ(composeBookmarkHome("d:\\plain\\", nullptr, out, sizeof out), 0);
  EXPECT_STREQ(out, "d:\\plain\\");
  // With the placeholder a missing program path is an error: the result is 9, and the buffer holds
  // an empty string rather than half a path.
  EXPECT_EQ(composeBookmarkHome("$bviewhome\\marks", nullptr, out, sizeof out), 9);
  EXPECT_STREQ(out, "");

  // Through the key word, with the real program file.
  auto c = std::make_unique<ConfigFile>();
  c->applyKeyword("centralbookdir", "$bviewhome\\marks");
  std::string home = c->bookmarkHome;
  // ASSERT, because the next line computes size() - 6. For a shorter text that would wrap round to
  // a huge unsigned number and substr would throw.
  ASSERT_GE(home.size(), 6u);
  EXPECT_EQ(home.substr(home.size() - 6), "\\marks");
  std::string exe = ownExecutablePath();
  size_t slash = exe.rfind('\\');
  // A program path written with forward slashes has no backslash to cut at, so the exact
  // comparison is made only where one is found. The check of the ending above runs in both cases.
  if (slash != std::string::npos) {
    EXPECT_EQ(home, exe.substr(0, slash) + "\\marks");
  }
  EXPECT_TRUE(logged("centralbookdir = \"" + home + "\""));
}

// The key word has three states that differ in two places: the disk cache switch and askHook. "no"
// turns the cache off without a hook, "ask" turns it on with the hook set, and "yes" turns it on
// without one.
TEST_F(ConfigKeywords, CacheToDiskAndTheQuestion) {
  // Static, because the lambda below captures nothing and could not reach ordinary local
  // variables. The answer can then be changed between calls without installing the hook again.
  static std::string caption, text;
  static int answer = ANSWER_YES;
  messageBoxHook = [](const char *t, const char *cap, unsigned) {
    text = t;
    caption = cap;
    return answer;
  };
  auto c = std::make_unique<ConfigFile>();
  c->applyKeyword("cachetodisk", "no");
  EXPECT_FALSE(isDiskCacheOn());
  EXPECT_EQ(askHook, nullptr);
  EXPECT_TRUE(logged("cache to disk = off"));

  c->applyKeyword("cachetodisk", "ask");
  EXPECT_TRUE(isDiskCacheOn());
  // The question is attached as a function and is not asked yet; it appears when the hook is
  // called with a path.
  EXPECT_EQ(askHook, &askSaveDownloads);
  EXPECT_EQ(c->cacheToDisk, 2);
  EXPECT_TRUE(logged("cache to disk = read and ask on save."));
  EXPECT_TRUE(askHook("C:\\temp\\00-zmt-cache"));
  EXPECT_EQ(caption, "Save downloads to disk cache?");
  EXPECT_EQ(text,
            "Save downloaded files to this path?\n\nC:\\temp\\00-zmt-cache\n\nIf you say no, downloaded "
            "content is lost\nas soon as you exit Brelvin View.\n\nTo make this decision permanent,\nedit "
            "the config file and add the line:\n\ncachetodisk yes");
  answer = ANSWER_NO;
  // Called by its own name this time. Any path will do, as only the answer no, turned into false,
  // matters here.
  EXPECT_FALSE(askSaveDownloads("x"));

  // Emptied so that the check further down proves that no question came up while switching to
  // "yes".
  caption.clear();
  c->applyKeyword("cachetodisk", "yes");
  EXPECT_TRUE(isDiskCacheOn());
  // The hook left by "ask" has to be removed, or downloads would still raise the question after
  // the user made the decision permanent.
  EXPECT_EQ(askHook, nullptr);
  EXPECT_EQ(c->cacheToDisk, 1);
  EXPECT_EQ(caption, "");
  // The fixture does not save these hooks or the cache switch. Left in place, the hook would go on
  // answering message boxes for later tests.
  messageBoxHook = nullptr;
  askHook = nullptr;
  setDiskCache(true);
}

// maxcache and cachepath have to reach the code that handles files, not just the ConfigFile
// object, so the checks read memLimit and getCacheDir().
TEST_F(ConfigKeywords, CacheLimitAndFolderReachTheFileLayer) {
  auto c = std::make_unique<ConfigFile>();
  c->applyKeyword("maxcache", "300");
  // The key word counts in megabytes and memLimit in bytes. A shift by 20 multiplies by 1048576,
  // so 300 becomes 314572800.
  EXPECT_EQ(memLimit, 300LL << 20);
  EXPECT_TRUE(logged("cache limit = 300 mbytes"));
  c->applyKeyword("maxcache", "50");
  // 50 is below the minimum of 200, and it is the raised number that gets passed on, not the one
  // typed.
  EXPECT_EQ(memLimit, 200LL << 20);

  std::string folder = testing::TempDir() + "bvcache";
  c->applyKeyword("cachepath", folder.c_str());
  // Only the beginning is compared, which leaves room for the file layer to add to the folder it
  // was given.
  EXPECT_EQ(std::string(getCacheDir()).find(folder), 0u) << getCacheDir();
  EXPECT_TRUE(logged("disk cache path = \""));
  // The path is shared state that TearDown does not restore, so it is reset here.
  cacheOptions.resetPath();
}

// With frameModeLocked set, the key word is still accepted but leaves both globals alone.
// Unlocked, "overscan" would turn them from 1 and 1 to 0 and 0, as the keyword table shows.
TEST_F(ConfigKeywords, FrameModeIsFixedOnceStartUpIsDone) {
  auto c = std::make_unique<ConfigFile>();
  c->frameModeLocked = 1;
  masterMode = viewBorders = 1;
  c->applyKeyword("framemode", "overscan");
  EXPECT_EQ(masterMode, 1);
  EXPECT_EQ(viewBorders, 1);
}

// The flag is tested before the key word is looked up: even an unknown name returns 0 here, not 9,
// and logs nothing. This lets lines be read through without effect.
TEST_F(ConfigKeywords, NothingAppliesWhileTheAppliedFlagIsOff) {
  auto c = std::make_unique<ConfigFile>();
  c->applied = 0;
  EXPECT_EQ(c->applyKeyword("maxload", "300"), 0);
  EXPECT_EQ(c->applyKeyword("nokeyword", "1"), 0);
  EXPECT_EQ(c->maxLoad, 500);
  EXPECT_TRUE(configtest::logEmpty());
}

// Each applied key word should leave two records: which setting its line holds, and the key word
// as first written. The line is found from the address of the key word, so the pointer passed has
// to lie inside configFile.workingText.
TEST_F(ConfigKeywords, LinesAreRecordedForWriteBack) {
  const std::string text =
      "config-version 156\n"
      "area 1:2:3:4\n"
      "wordshowdelay 200\n"
      "case yes\n"
      "view2clippath x\n"
      "loadsub no\n"
      "clipaddsep yes\n";
  struct Case {
    const char *key;
    const char *value;
    int32_t line;
    int32_t id;
  } cases[] = {
      {"area", "1:2:3:4", 2, CONF_AREA},       {"wordshowdelay", "200", 3, CONF_WORDSHOWDELAY},
      {"case", "yes", 4, SET_CASESEARCH},      {"view2clippath", "x", 5, CONF_VIEW2CLIPPATH},
      {"loadsub", "no", 6, SET_LOADSUB},       {"clipaddsep", "yes", 7, CONF_CLIPADDSEP},
  };
  // ASSERT, since all that follows points into the working text this call creates.
  ASSERT_EQ(configFile.setText(text.c_str(), static_cast<int64_t>(text.size())), 0);
  // Borrowed from configFile, which stays the owner. It is valid only as long as no other text is
  // set.
  char *working = configFile.workingText.get();
  for (const Case &c : cases) {
    // Cut the key word in place, as the reader does.
    size_t at = text.find(std::string("\n") + c.key + " ");
    // The search runs over the untouched copy, because the working text collects zero bytes as key
    // words are cut. Both have the same offsets: for area the newline is at 18, so the key word
    // starts at 19. Requiring a newline in front keeps a match from starting inside a line.
    ASSERT_NE(at, std::string::npos) << c.key;
    char *key = working + at + 1;
    // Overwrites the blank behind the key word. No newline is touched, so later line numbers stay
    // right.
    key[strlen(c.key)] = '\0';
    EXPECT_EQ(configFile.applyKeyword(key, c.value), 0) << c.key;
    EXPECT_EQ(settingOfLine(c.line), c.id) << c.key;
    // Has to stop the test on null, because the next check reads the string behind it.
    ASSERT_NE(configFile.firstKeywords[c.id], nullptr) << c.key;
    EXPECT_STREQ(configFile.firstKeywords[c.id].get(), c.key);
  }
  // Seven lines but six entries: config-version was never passed to applyKeyword.
  EXPECT_EQ(configFile.lineToSetting->size(), 6);
  EXPECT_EQ(configFile.lineOfPosition(working), 1);
  // The position just behind the last newline counts as the start of one more line, so seven lines
  // give 8.
  EXPECT_EQ(configFile.lineOfPosition(working + text.size()), 8);
}

// Three of the four key words also occur in the loaded text. They must not be linked to those
// lines, because their addresses lie outside it; a link made by name would tie a value from
// elsewhere to a line of the file.
TEST_F(ConfigKeywords, KeyWordsFromElsewhereRecordNoLine) {
  const std::string text = "config-version 156\nseparatorline ---\nloadsub yes\nmainfont default\n";
  ASSERT_EQ(configFile.setText(text.c_str(), static_cast<int64_t>(text.size())), 0);
  // As from BVIEW_CONFIG: the key words lie in a buffer of their own.
  char pairs[] = "separatorline\0loadsub\0mainfont\0wordshowdelay";
  // The array holds four strings with a zero byte after each, so each start is the previous one
  // plus its length plus one: 0, 0 + 13 + 1 = 14, 14 + 7 + 1 = 22 and 22 + 8 + 1 = 31. Changing a
  // name means working these out again.
  EXPECT_EQ(configFile.applyKeyword(pairs, "==="), 0);
  EXPECT_EQ(configFile.applyKeyword(pairs + 14, "no"), 0);
  EXPECT_EQ(configFile.applyKeyword(pairs + 22, "Arial,1,2,3,4"), 0);
  EXPECT_EQ(configFile.applyKeyword(pairs + 31, "400"), 0);
  // The values themselves do take effect; only the link to a line is left out.
  EXPECT_STREQ(configFile.clip.separatorLine, "===");
  EXPECT_EQ(settingsStore.get(SET_LOADSUB), 0);
  EXPECT_STREQ(settingsStore.fontName(FONT_MAIN1), "Arial");
  EXPECT_EQ(configFile.lineToSetting->size(), 0);
  // The casts give the ids one common type, which the braced list needs for the loop to compile.
  for (int32_t id : {int32_t(CONF_SEPARATORLINE), int32_t(CONF_WORDSHOWDELAY), int32_t(SET_LOADSUB),
                     int32_t(SET_MAINFONT)})
    EXPECT_EQ(configFile.firstKeywords[id], nullptr) << id;
  // A key word outside the text is a normal case, so it must not be reported as a failed mapping.
  EXPECT_FALSE(logged("cannot map"));
  // The changes are still marked, so that a save writes them as new lines.
  EXPECT_EQ(configFile.isTouched(SET_LOADSUB), 1);
}

// Ids from 1 to 999 are valid, and both ends are tried from each side. Outside that range touch
// and isTouched log the id and return 9. As 9 is not zero, a caller that tests isTouched for plain
// truth would take an invalid id for a changed one.
TEST_F(ConfigKeywords, ChangedMarks) {
  EXPECT_EQ(configFile.touch(0), 9);
  EXPECT_TRUE(logged("wrong id=0 for conf.touch"));
  EXPECT_EQ(configFile.touch(1000), 9);
  EXPECT_EQ(configFile.isTouched(1000), 9);
  EXPECT_TRUE(logged("wrong id=1000 for conf.istouched"));
  // The refused touch(1000) must not have marked its neighbour, the last valid id.
  EXPECT_EQ(configFile.isTouched(999), 0);
  EXPECT_EQ(configFile.touch(999), 0);
  EXPECT_EQ(configFile.touch(1), 0);
  EXPECT_EQ(configFile.isTouched(999), 1);
  EXPECT_EQ(configFile.isTouched(1), 1);
  configFile.clearTouched();
  EXPECT_EQ(configFile.isTouched(999), 0);
  EXPECT_EQ(configFile.isTouched(1), 0);
  // Only stored items mark the configuration.
  settingsStore.set(SET_BOOKFONT1_ON, 0);
  EXPECT_EQ(configFile.isTouched(SET_BOOKFONT1_ON), 0);
  settingsStore.set(SET_ASSIST, 0);
  EXPECT_EQ(configFile.isTouched(SET_ASSIST), 1);
}

// The list is read as name, width, height, weight and lspace, with one log line for each, prefixed
// by the key word. A negative height of -10 becomes 0, while a negative lspace of -2 is kept. The
// numbers are also returned through the FontSpec.
TEST_F(ConfigKeywords, FontTextIsLogged) {
  FontSpec spec;
  configFile.logFontText("mainfont", "Arial,7,-10,500,-2", &spec);
  EXPECT_TRUE(logged("mainfont.name = Arial"));
  EXPECT_TRUE(logged("mainfont.width = 7"));
  EXPECT_TRUE(logged("mainfont.height = 0"));
  EXPECT_TRUE(logged("mainfont.weight = 500"));
  EXPECT_TRUE(logged("mainfont.lspace = -2"));
  EXPECT_EQ(spec.width, 7);
  EXPECT_EQ(spec.weight, 500);
}

}  // namespace
