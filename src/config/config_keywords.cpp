// The key words whose values live in the configuration object, and the entry that applies any
// key word line.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/text_match.h"
#include "base/text_utils.h"
#include "config/config_file.h"
#include "config/program_switches.h"
#include "config/settings_store.h"
#include "files/disk_cache.h"
#include "files/general_options.h"
#include "base/app_log.h"
#include "text/neighbours.h"

namespace {

using Apply = void (*)(ConfigFile &c, const char *key, const char *value, int32_t n);

// One row of the key word table. applyKeyword compares the key with the word and hands apply the
// raw value text together with the number configValueNumber read from it.
struct Keyword {
  const char *word;
  bool prefix;  // any key word that begins with the word
  Apply apply;
};

// The number read from "default" is 0, so a handler that should leave its field alone must test
// the text before it uses the number.
bool isDefault(const char *value) { return strcmp(value, "default") == 0; }
const char *onOff(int32_t n) { return n ? "on" : "off"; }
// Reduces to 0 or 1 before narrowing; a bare cast to a byte would turn 256 into 0.
uint8_t flag(int32_t n) { return n ? 1 : 0; }
// Gives the log calls an argument of the type that %ld expects, whatever the width of the original
// number.
long asLong(int64_t n) { return static_cast<long>(n); }

// Both limits are inclusive: with 100 and 10000, the number 50 becomes 100 and 20000 becomes
// 10000.
int32_t clampTo(int32_t n, int32_t low, int32_t high) { return n < low ? low : n > high ? high : n; }

// A clipboard text: at most 189 characters into the text in use and the configured copy.
void setClipText(char *inUse, char *configured, const char *value) {
  // Both copies are set, because the text in use may change while the program runs and the
  // configured one is what a save writes back.
  copyBounded(inUse, value, kClipTextSize);
  copyBounded(configured, value, kClipTextSize);
}

// A delay byte of clipautodelay: larger numbers stay at the byte's top instead of wrapping.
uint8_t delayByte(long n) { return static_cast<uint8_t>(n < 0 ? 0 : n > 255 ? 255 : n); }

// Splits the value into a group name and a colour, checks both and passes them to setColor.
// "shl-keys6 0xF06000" yields the name "shl-keys6" and the number 0xF06000. Each refusal logs an
// error and leaves the colours as they were.
void applyColor(ConfigFile &c, const char *value) {
  const char *cursor = value;
  skipWhite(&cursor);
  const char *nameStart = cursor;
  skipToWhite(&cursor);
  size_t nameLength = static_cast<size_t>(cursor - nameStart);
  if (nameLength == 0) {
    logError(0, "color: missing color name");
    return;
  }
  // 89 characters and the closing NUL fill the name buffer exactly, so this test has to come
  // before the copy.
  if (nameLength > 89) {
    logError(0, "illegal color name: %.30s", nameStart);
    return;
  }
  char name[90];
  memcpy(name, nameStart, nameLength);
  name[nameLength] = '\0';
  skipWhite(&cursor);
  if (!*cursor) {
    logError(0, "missing color value: %.30s", name);
    return;
  }
  const char *valueStart = cursor;
  const char *digits = cursor;
  // Only the lower-case prefix is skipped. "0X55AAFF" keeps its eight characters and fails the
  // length test below.
  if (digits[0] == '0' && digits[1] == 'x') digits += 2;
  // Counting ends at white space, so text that follows the colour after a blank is ignored.
  size_t digitCount = strcspn(digits, " \t\r\n");
  bool hex = digitCount == 6;
  // Stops at the first character that is no hexadecimal digit. The cast is needed because isxdigit
  // must not be given a negative char value.
  for (size_t i = 0; hex && i < digitCount; i++) hex = isxdigit(static_cast<unsigned char>(digits[i])) != 0;
  if (!hex) {
    logError(0, "wrong color value: %.30s", valueStart);
    logMessage("[error] supply an RGB expression like 55AAFF");
    return;
  }
  uint32_t rgb = static_cast<uint32_t>(strtoul(digits, nullptr, 16));
  // The name is checked last, by setColor itself, which changes nothing when no group matches.
  if (c.setColor(name, rgb)) logError(0, "unknown color name: %.30s", name);
}


// In the order they are tested; the first that matches takes the line.
const Keyword kKeywords[] = {
    {"maxload", false,
     [](ConfigFile &c, const char *, const char *value, int32_t n) {
       if (isDefault(value)) return;
       // A number that is too small, which includes text that is no number, sets the minimum of 20
       // and returns before the limit is marked as configured.
       if (n < 20) {
         c.maxLoad = 20;
         logError(0, "wrong maxload value, specify at least 20");
         return;
       }
       c.maxLoad = n;
       c.maxLoadConfigured = 1;
       logMessage("load ask limit = %ld mbytes", asLong(n));
     }},
    {"maxcache", false,
     [](ConfigFile &c, const char *, const char *value, int32_t n) {
       if (isDefault(value)) return;
       // Unlike maxload, a small number is raised and then goes on: "maxcache 100" stores 200 and
       // also sets the memory limit to 200.
       if (n < 200) {
         n = 200;
         logError(0, "wrong maxcache value, specify at least 200");
       } else {
         logMessage("cache limit = %ld mbytes", asLong(n));
       }
       c.maxCache = n;
       setMemLimit(n);
     }},
    {"autoloadconfig", false,
     [](ConfigFile &c, const char *, const char *, int32_t n) {
       // Sets the configured value and the one in effect together, so reading this line also
       // switches automatic loading back on if it had been turned off meanwhile.
       c.autoLoadConfig = c.autoLoadConfigActive = flag(n);
       if (!n) logMessage("autoloadconfig = %s", onOff(n));
     }},
    {"filemondelay", false,
     [](ConfigFile &c, const char *, const char *, int32_t n) {
       c.fileMonDelay = n;
       logMessage("file monitor delay = %ld", asLong(n));
     }},
    {"filemonwait", false,
     [](ConfigFile &c, const char *, const char *, int32_t n) {
       c.fileMonWait = n;
       logMessage("file monitor max wait = %ld", asLong(n));
     }},
    {"filemonoptions", false,
     [](ConfigFile &c, const char *, const char *value, int32_t) {
       // Bounded by the field's own size, so longer text is cut; the log shows what was kept.
       copyBounded(c.fileMonOptions, value, sizeof c.fileMonOptions);
       logMessage("file monitor options = %s", c.fileMonOptions);
     }},
    {"oneclicksearchdelay", false,
     [](ConfigFile &c, const char *, const char *, int32_t n) {
       c.oneClickSearchDelay = n;
       if (n != 300) logMessage("o/c search delay = %ld", asLong(n));
     }},
    {"userkeys", false,
     [](ConfigFile &c, const char *, const char *, int32_t n) {
       c.userKeys = flag(n);
       if (!n) logMessage("user keys = %s", onOff(n));
     }},
    {"searchdelay", false,
     [](ConfigFile &c, const char *, const char *, int32_t n) {
       // The default 800 is skipped because the assignment below would also pull the extended
       // delay from 1200 down to 800. Numbers up to 10 are ignored as well. "searchdelay 500" sets
       // both delays to 500.
       if (n <= 10 || n == 800) return;
       c.searchDelay = c.searchDelayExtended = n;
       logMessage("search delay = %ld msec", asLong(n));
     }},
    {"mousebookdelay", false,
     [](ConfigFile &c, const char *, const char *, int32_t n) {
       // Every negative number is stored as -1, the mark for no search while the mouse rests on a
       // book.
       if (n < 0) {
         c.mouseBookDelay = -1;
         logMessage("mouse over book blocks search");
         return;
       }
       // Out of range falls back to 5000 instead of the nearest limit: both 20 and 40000 give
       // 5000, while 50 and 30000 are kept.
       c.mouseBookDelay = n < 50 || n > 30000 ? 5000 : n;
       if (n != 3000 && n != 5000)
         logMessage("mouse over book search delay = %ld msec", asLong(c.mouseBookDelay));
     }},
    {"wordshowtime", false,
     [](ConfigFile &c, const char *, const char *, int32_t n) {
       // Zero has to be caught before the clamp, which would otherwise raise it to 100 and make it
       // impossible to switch the highlight off.
       if (n <= 0) {
         c.wordShowTime = 0;
         logMessage("mouseword highlight off");
         return;
       }
       c.wordShowTime = clampTo(n, 100, 10000);
       if (c.wordShowTime != 1500) logMessage("mouseword show time = %ld msec", asLong(c.wordShowTime));
     }},
    {"wordshowdelay", false,
     [](ConfigFile &c, const char *key, const char *, int32_t n) {
       // 0 and below mean no delay; other numbers are moved into 100 to 10000, so 50 becomes 100.
       c.wordShowDelay = n > 0 ? clampTo(n, 100, 10000) : 0;
       if (c.wordShowDelay > 0 && c.wordShowDelay != 100)
         logMessage("temporary word highlight delay = %ld msec", asLong(c.wordShowDelay));
       // Recorded for any value, so that a later change of the delay is written to this line
       // instead of being appended.
       c.mapKeywordLine(CONF_WORDSHOWDELAY, key);
     }},
    {"background", false,
     [](ConfigFile &c, const char *, const char *value, int32_t) {
       // Keeps the pointer and not a copy, so the buffer behind value must live as long as this
       // field is used.
       c.backgroundName = value;
       logMessage("background = %s", value);
     }},
    {"background-align", false,
     [](ConfigFile &c, const char *, const char *value, int32_t) {
       // Checked before anything is stored, so a wrong word leaves the alignment set earlier.
       if (strcmp(value, "desktop") != 0 && strcmp(value, "window") != 0) {
         logError(0, "background-align: wrong value \"%s\"", value);
         logError(0, "... supply desktop or window.");
         return;
       }
       copyBounded(c.backgroundAlign, value, sizeof c.backgroundAlign);
       logMessage("background-align = %s", value);
     }},
    {"backflip", false,
     [](ConfigFile &c, const char *, const char *, int32_t n) {
       c.backFlip = flag(n);
       logMessage("backflip = %s", onOff(n));
     }},
    {"backrepeat", false,
     [](ConfigFile &c, const char *, const char *, int32_t n) {
       c.backRepeat = flag(n);
       logMessage("backrepeat = %s", onOff(n));
     }},
    {"backreprev", false,
     [](ConfigFile &c, const char *, const char *, int32_t n) {
       c.backReprev = flag(n);
       logMessage("backreprev = %s", onOff(n));
     }},
    {"backpale", false,
     [](ConfigFile &c, const char *, const char *, int32_t n) {
       if (n == 0) {
         n = 4;
         logError(0, "wrong backpale, only 1 to 30 supported.");
       }
       c.backPale = n;
       logMessage("background paleness = %ld", asLong(n));
     }},
    {"area", false,
     [](ConfigFile &c, const char *key, const char *value, int32_t) {
       if (!isDefault(value)) {
         // The limit of 40 is below the field's 50 bytes; longer text is cut.
         copyBounded(c.areaText, value, 40);
         logMessage("area = %s", c.areaText);
       }
       // Also done for "default": the line then belongs to the area setting although no text was
       // taken from it, and a save can put a real value there.
       c.mapKeywordLine(CONF_AREA, key);
     }},
    {"space", false,
     [](ConfigFile &c, const char *key, const char *value, int32_t) {
       if (!isDefault(value)) {
         copyBounded(c.spaceText, value, 40);
         if (traceMode) logMessage("space = %s", c.spaceText);
       }
       c.mapKeywordLine(CONF_SPACE, key);
     }},
    {"linux", false,
     [](ConfigFile &c, const char *, const char *value, int32_t n) {
       // "default" leaves the mode at whatever it already is instead of reading as 0 and turning
       // it off.
       if (isDefault(value)) return;
       c.linuxMode = flag(n);
       if (n) logMessage("linux mode = %s", onOff(n));
     }},
    {"fastload", false,
     [](ConfigFile &c, const char *, const char *, int32_t n) {
       c.fastLoad = flag(n);
       logMessage("[blue] fastload = %s", onOff(n));
     }},
    {"cursorblinkspeed", false,
     [](ConfigFile &c, const char *, const char *, int32_t n) {
       // Refuses instead of clamping: 500 or 6000 logs the error and the earlier speed stays.
       if (n < 1000 || n > 5000) {
         logError(0, "cursorblinkspeed must be 1000 ... 5000");
         return;
       }
       c.cursorBlinkSpeed = n;
     }},
    {"autoselectfont2", false,
     [](ConfigFile &c, const char *, const char *, int32_t n) {
       // Holds the smallest width at which the second font is chosen; 0 turns this off and is not
       // logged.
       c.autoSelectFont2Width = n;
       if (n) logMessage("[blue] autoselectfont2 for width >= %ld", asLong(n));
     }},
    {"border", false,
     [](ConfigFile &c, const char *, const char *value, int32_t) {
       // atoi stops at the comma, so "3,5" gives width 3 and height 5. Without a comma the height
       // becomes 0 and does not keep its earlier value.
       c.borderWidth = atoi(value);
       const char *comma = strchr(value, ',');
       c.borderHeight = comma ? atoi(comma + 1) : 0;
       logMessage("borderwidth = %ld", asLong(c.borderWidth));
     }},
    {"borderwidth", false,
     [](ConfigFile &c, const char *, const char *, int32_t n) {
       c.borderWidth = n;
       logMessage("borderwidth = %ld", asLong(n));
     }},
    {"borderheight", false,
     [](ConfigFile &c, const char *, const char *, int32_t n) {
       c.borderHeight = n;
       logMessage("borderheight = %ld", asLong(n));
     }},
    {"noumlauts", false,
     [](ConfigFile &c, const char *, const char *, int32_t n) {
       c.noUmlauts = flag(n);
       if (n) logMessage("umlauts excluded on selection");
     }},
    {"tabsize", false,
     [](ConfigFile &, const char *, const char *value, int32_t n) {
       if (isDefault(value)) return;
       // Goes to a program-wide variable, not into this object, so it is not part of a
       // ConfigFile's own state.
       fixedTabSize = n;
       logMessage("fixed tab size = %ld", asLong(n));
     }},
    {"runmode", false, [](ConfigFile &, const char *, const char *, int32_t) {}},
    {"framemode", false,
     [](ConfigFile &c, const char *key, const char *value, int32_t) {
       // Comes before the return below, so the line is known for saving even if its value is not
       // applied.
       c.mapKeywordLine(CONF_FRAMEMODE, key);
       // Once start-up has read the command line, loading the configuration again no longer
       // changes the frame mode.
       if (c.frameModeLocked || isDefault(value)) return;
       // Three words stand for two switches: master has both on, isolated only the borders,
       // overscan neither. Any other word changes nothing.
       if (!strcmp(value, "master")) {
         masterMode = 1;
         viewBorders = 1;
       } else if (!strcmp(value, "isolated")) {
         masterMode = 0;
         viewBorders = 1;
       } else if (!strcmp(value, "overscan")) {
         masterMode = 0;
         viewBorders = 0;
       } else {
         logError(0, "invalid framemode, ignoring.\n");
       }
     }},
    {"startlean", false,
     [](ConfigFile &, const char *, const char *, int32_t n) {
       leanMode = flag(n);
       if (n) logMessage("start lean = %ld", asLong(n));
     }},
    {"startbmset", false,
     [](ConfigFile &c, const char *key, const char *, int32_t n) {
       // A number outside 0 to 9 is dropped without a message and the earlier set stays; the log
       // line below shows the set in effect, not the number given.
       if (n >= 0 && n <= 9) c.startBmSet = n;
       if (c.startBmSet > 1) logMessage("start bookmark set = %ld", asLong(c.startBmSet));
       c.mapKeywordLine(CONF_STARTBMSET, key);
     }},
    {"jumpresultsbyshiftcursor", false, [](ConfigFile &, const char *, const char *, int32_t) {}},
    {"jumpresultsbyctrlcursor", false,
     [](ConfigFile &c, const char *, const char *, int32_t n) {
       c.jumpResultsByCtrlCursor = flag(n);
       logMessage("jump results by ctrl+cursor = %ld", asLong(n));
     }},
    {"jumpresultsbyshiftmwheel", false,
     [](ConfigFile &c, const char *, const char *, int32_t n) {
       c.jumpResultsByShiftMwheel = flag(n);
       logMessage("jump results by shift+mwheel = %ld", asLong(n));
     }},
    {"jumpresultsbylbuttonmwheel", false,
     [](ConfigFile &c, const char *, const char *, int32_t n) {
       c.jumpResultsByLbuttonMwheel = flag(n);
       logMessage("jump results by lbutton+mwheel = %ld", asLong(n));
     }},
    {"exitfilteronsinglehit", false,
     [](ConfigFile &c, const char *, const char *, int32_t n) {
       c.exitFilterOnSingleHit = flag(n);
       logMessage("exit filter on single hit = %ld", asLong(n));
     }},
    {"extrahighlightsinglehit", false,
     [](ConfigFile &c, const char *, const char *, int32_t n) {
       c.extraHighlightSingleHit = flag(n);
       logMessage("extra highlight single hit = %ld", asLong(n));
     }},
    {"reload-scan-max-time", false,
     [](ConfigFile &c, const char *, const char *, int32_t n) {
       // Seconds to milliseconds. Widening before the multiplication matters: 3000000 seconds
       // would overflow 32 bits, since the product is 3000000000.
       c.reloadScanMaxTime = static_cast<int64_t>(n) * 1000;
       if (n != 15) logMessage("reload scan max time = %ld sec", asLong(n));
     }},
    {"autosurf", false,
     [](ConfigFile &c, const char *, const char *, int32_t n) {
       c.autoSurf = flag(n);
       logMessage("autosurf = %s", onOff(n));
     }},
    {"farbooksearch", false,
     [](ConfigFile &c, const char *, const char *, int32_t n) {
       c.farBookSearch = static_cast<uint8_t>(n);
       logMessage("far bookmark searching = %ld", asLong(n));
     }},
    {"checkbookfiles", false,
     [](ConfigFile &c, const char *, const char *, int32_t n) {
       c.checkBookFiles = flag(n);
       logMessage("check bookmark files on startup = %ld", asLong(n));
     }},
    {"filteronctlf", false,
     [](ConfigFile &c, const char *, const char *, int32_t n) {
       c.filterOnCtrlF = flag(n);
       logMessage("filter on CTRL+F = %ld", asLong(n));
     }},
    {"blockradar", true,
     [](ConfigFile &c, const char *, const char *, int32_t n) {
       // This row matches by prefix, so a longer key word that starts with "blockradar" sets the
       // same switch.
       c.blockRadar = flag(n);
       logMessage("block radar = %ld", asLong(n));
     }},
    {"centralbookdir", false,
     [](ConfigFile &c, const char *, const char *value, int32_t) {
       c.setBookmarkHome(value);
       c.bookmarkHomeSet = 1;
       // Logs the folder after "$bviewhome" has been replaced, not the text of the line.
       logMessage("centralbookdir = \"%s\"", c.bookmarkHome);
     }},
    {"centralbookuse", false,
     [](ConfigFile &c, const char *, const char *value, int32_t) {
       // Both words are checked first; after that, anything that is not "always" can only be
       // "forurls".
       if (strcmp(value, "forurls") != 0 && strcmp(value, "always") != 0) {
         logError(0, "wrong value for centralbookuse");
         logMessage("[error] supply \"forurls\" or \"always\"");
         return;
       }
       c.centralBookAlways = strcmp(value, "always") == 0 ? 1 : 0;
       logMessage("centralbookuse = %s", value);
     }},
    {"view1clipfind", false,
     [](ConfigFile &c, const char *key, const char *value, int32_t) {
       // View numbers start at 1 and the arrays at 0, so view 1 uses index 0. The position and the
       // id must be changed together when a view is added.
       setClipText(c.clip.findText[0], c.clip.defaultFindText[0], value);
       c.mapKeywordLine(CONF_VIEW1CLIPFIND, key);
     }},
    {"view1clippath", false,
     [](ConfigFile &c, const char *key, const char *value, int32_t) {
       setClipText(c.clip.pathText[0], c.clip.defaultPathText[0], value);
       c.mapKeywordLine(CONF_VIEW1CLIPPATH, key);
     }},
    {"view2clipfind", false,
     [](ConfigFile &c, const char *key, const char *value, int32_t) {
       setClipText(c.clip.findText[1], c.clip.defaultFindText[1], value);
       c.mapKeywordLine(CONF_VIEW2CLIPFIND, key);
     }},
    {"view2clippath", false,
     [](ConfigFile &c, const char *key, const char *value, int32_t) {
       setClipText(c.clip.pathText[1], c.clip.defaultPathText[1], value);
       c.mapKeywordLine(CONF_VIEW2CLIPPATH, key);
     }},
    {"view3clipfind", false,
     [](ConfigFile &c, const char *key, const char *value, int32_t) {
       setClipText(c.clip.findText[2], c.clip.defaultFindText[2], value);
       c.mapKeywordLine(CONF_VIEW3CLIPFIND, key);
     }},
    {"view3clippath", false,
     [](ConfigFile &c, const char *key, const char *value, int32_t) {
       setClipText(c.clip.pathText[2], c.clip.defaultPathText[2], value);
       c.mapKeywordLine(CONF_VIEW3CLIPPATH, key);
     }},
    {"clipallowdups", true,
     [](ConfigFile &c, const char *, const char *, int32_t n) { c.clip.allowDuplicates = flag(n); }},
    {"clipreloadtop", true,
     [](ConfigFile &c, const char *, const char *value, int32_t n) {
       // Reloading at the top is on at first, so treating "default" as the number 0 would switch
       // it off.
       if (!isDefault(value)) c.clip.reloadTop = flag(n);
     }},
    {"clipreloadbottom", true,
     [](ConfigFile &c, const char *, const char *value, int32_t n) {
       if (!isDefault(value)) c.clip.reloadBottom = flag(n);
     }},
    {"clipminlines", true,
     [](ConfigFile &c, const char *, const char *, int32_t n) { c.clip.minLines = n; }},
    {"clipaddsep", true,
     [](ConfigFile &c, const char *key, const char *, int32_t n) {
       c.clip.addSeparator = flag(n);
       c.mapKeywordLine(CONF_CLIPADDSEP, key);
     }},
    {"separatorline", false,
     [](ConfigFile &c, const char *key, const char *value, int32_t) {
       copyBounded(c.clip.separatorLine, value, kClipTextSize);
       // Only the log is shortened here: a line of plain dashes is not worth a message but is
       // stored like any other.
       if (strncmp(value, "-----", 5) != 0) logMessage("separatorline = \"%.30s\"", value);
       c.mapKeywordLine(CONF_SEPARATORLINE, key);
     }},
    {"clipautodelay", true,
     [](ConfigFile &c, const char *, const char *value, int32_t) {
       if (isDefault(value)) return;
       // Starts from the present values, so parts that are left out keep theirs: "30" gives
       // 30,200,244 when the other two still have their first values.
       long delays[3] = {c.clip.delayInitial, c.clip.delayFallback, c.clip.delayMax};
       const char *cursor = value;
       for (int i = 0; i < 3 && cursor; i++) {
         // strtol stops at the comma, so no part has to be cut out first. An empty part reads as
         // 0, not as left out.
         delays[i] = strtol(cursor, nullptr, 10);
         cursor = strchr(cursor, ',');
         if (cursor) cursor++;
       }
       // Each part is limited to a byte, so "0,200,300" ends as 0, 200 and 255.
       c.clip.delayInitial = delayByte(delays[0]);
       c.clip.delayFallback = delayByte(delays[1]);
       c.clip.delayMax = delayByte(delays[2]);
       // The delay in use starts again at the initial one, so reading this line discards any delay
       // reached while running.
       c.clip.readDelay = c.clip.delayInitial;
       logMessage("clipautodelay = %ld,%ld,%ld", asLong(c.clip.delayInitial), asLong(c.clip.delayFallback),
                  asLong(c.clip.delayMax));
     }},
    {"clipwritedelay", true,
     [](ConfigFile &, const char *, const char *, int32_t n) {
       clipWriteDelay = n;
       if (n) logMessage("clipwritedelay = %s", onOff(n));
     }},
    {"scanclipurl", true,
     [](ConfigFile &c, const char *, const char *, int32_t n) {
       // Keeps the number instead of reducing it to a flag, because 1 and 2 are different modes;
       // the log only tells on from off.
       c.clip.fileNameMonitoring = n;
       if (n) logMessage("scanclipurl = %s", onOff(n));
     }},
    {"autoresetfind", false,
     [](ConfigFile &c, const char *, const char *, int32_t n) {
       c.autoResetFind = n;
       if (n) logMessage("autoresetfind = %ld msec", asLong(n));
     }},
    {"cachetodisk", false,
     [](ConfigFile &c, const char *, const char *value, int32_t n) {
       // Has to be tested as text first, since "ask" reads as the number 0 and would be taken for
       // "no".
       if (!strcmp(value, "ask")) {
         c.cacheToDisk = 2;
         setDiskCache(true);
         // The cache is on in this mode, and the hook makes askSaveDownloads the question put to
         // the user.
         askHook = askSaveDownloads;
         logMessage("cache to disk = read and ask on save.");
         return;
       }
       c.cacheToDisk = flag(n);
       setDiskCache(n != 0);
       // Removes a hook left by an earlier "ask", so that a plain yes or no brings up no question.
       askHook = nullptr;
       logMessage("cache to disk = %s", onOff(n));
     }},
    {"cachepath", false,
     [](ConfigFile &, const char *, const char *value, int32_t) {
       // The log below asks the cache for its folder instead of repeating the value, so it shows
       // what the cache really uses.
       setCachePath(value);
       logMessage("disk cache path = \"%.30s\"", getCacheDir());
     }},
    {"case", false,
     [](ConfigFile &c, const char *key, const char *, int32_t) { c.mapKeywordLine(SET_CASESEARCH, key); }},
    {"accent", false,
     [](ConfigFile &c, const char *key, const char *, int32_t) { c.mapKeywordLine(SET_ACCENTSEARCH, key); }},
    {"punct", false,
     [](ConfigFile &c, const char *key, const char *, int32_t) { c.mapKeywordLine(SET_PUNCTSEARCH, key); }},
    {"shifthighlight", false,
     [](ConfigFile &c, const char *, const char *, int32_t n) { c.shiftHighlight = flag(n); }},
    {"surfsensitivity", false,
     [](ConfigFile &c, const char *, const char *, int32_t n) {
       // Out of range is refused with a note, and the sensitivity set earlier stays.
       if (n < 1 || n > 50) {
         logMessage("[note] invalid surfsensitivity, use 1 to 50");
         return;
       }
       c.surfSensitivity = n;
       logMessage("surf sensitivity = %d", n);
     }},
    {"doubleclickexpand", false,
     [](ConfigFile &c, const char *, const char *, int32_t n) {
       c.doubleClickExpand = flag(n);
       if (n) logMessage("double click middle expand enabled");
     }},
    {"expandweight", false,
     [](ConfigFile &c, const char *, const char *, int32_t n) {
       if (n < 10 || n > 50) {
         logMessage("[note] invalid expandweight, use 10 to 50");
         return;
       }
       // The file gives the weight in tenths of what is stored: 20 becomes 200, the starting
       // value, and the accepted range 10 to 50 becomes 100 to 500. The log shows the number as
       // written.
       c.expandWeight = n * 10;
       logMessage("double click expand = %d%%", n);
     }},
    {"color", false, [](ConfigFile &c, const char *, const char *value, int32_t) { applyColor(c, value); }},
};

}  // namespace

// Works out the number once, offers the line to the settings store and then goes through the
// table. A handler that rejects a value reports it itself and returns nothing, so the result here
// only tells whether the key word is known.
int ConfigFile::applyKeyword(const char *key, const char *value) {
  // While switched off, even an unknown key word counts as accepted, so the caller sees no error
  // for it.
  if (!applied) return 0;
  int32_t number = configValueNumber(value);
  // The store comes first: a key word it accepts never reaches the table, and a row for the same
  // word would have no effect.
  if (settingsStore.applyKeyword(key, value, number)) return 0;
  for (const Keyword &keyword : kKeywords) {
    // Whole words are compared unless the row asks for a prefix. That is why "border" can stand
    // before "borderwidth" without taking its line; as a prefix row it would.
    bool match = keyword.prefix ? beginsWith(key, keyword.word) : strcmp(key, keyword.word) == 0;
    if (!match) continue;
    keyword.apply(*this, key, value, number);
    return 0;
  }
  logError(0, "unknown config keyword: \"%s\"", key);
  return 9;
}
