#pragma once
#include <cstdint>
#include <memory>

#include "base/key_map.h"
#include "base/printf_format.h"
#include "base/tables.h"
#include "config/language_list.h"
#include "config/settings_store.h"

class TextBlock;

// The configuration file bview-config.txt as text and lines, and every value its key words set
// that does not live in the settings store.

constexpr int32_t kConfigIds = 1000;       // setting ids 1..999 are used
constexpr int32_t kChangedMarks = 1010;
constexpr int32_t kColorGroups = 10;
constexpr int32_t kClipTextSize = 190;

// Write-back entries of key words that live in the configuration object, not in the store.
enum ConfigEntry : int32_t {
  CONF_AREA = 1, CONF_SPACE = 2, CONF_FRAMEMODE = 3, CONF_STARTBMSET = 4,
  CONF_VIEW1CLIPFIND = 5, CONF_VIEW1CLIPPATH = 6, CONF_VIEW2CLIPFIND = 7, CONF_VIEW2CLIPPATH = 8,
  CONF_VIEW3CLIPFIND = 9, CONF_VIEW3CLIPPATH = 10, CONF_CLIPADDSEP = 11, CONF_SEPARATORLINE = 12,
  CONF_WORDSHOWDELAY = 13,
};

// The clipboard automation record.
struct ClipSettings {
  uint8_t addSeparator = 0;        // clipaddsep
  int32_t minLines = 1;            // clipminlines
  uint8_t allowDuplicates = 0;     // clipallowdups
  uint8_t reloadTop = 1;           // clipreloadtop
  uint8_t reloadBottom = 0;        // clipreloadbottom
  int32_t fileNameMonitoring = 0;  // scanclipurl: 0, 1 or 2
  uint8_t readDelay = 0;           // the delay in use, milliseconds
  uint8_t delayInitial = 0;        // clipautodelay: initial, fallback, maximum
  uint8_t delayFallback = 200;
  uint8_t delayMax = 244;
  char separatorLine[kClipTextSize] = {};
  // Per view 1..3: the text in use and the configured one, which is what is written back.
  char findText[3][kClipTextSize] = {};
  char defaultFindText[3][kClipTextSize] = {};
  char pathText[3][kClipTextSize] = {};
  char defaultPathText[3][kClipTextSize] = {};
  // Set by the clipboard dialog and automation, never by a key word.
  uint8_t autoReload = 0;
  uint8_t autoAppend = 0;
  uint8_t searchInView[3] = {0, 0, 0};
  uint8_t onTop = 0;

  ClipSettings();
  // Whether any automation setting is on, and all of them off again.
  bool anyActive() const;
  void disableAll();
};

class ConfigFile {
 public:
  // The defaults of every key word and the colour groups.
  ConfigFile();
  ConfigFile(const ConfigFile &) = delete;
  ConfigFile &operator=(const ConfigFile &) = delete;

  // --- changed marks
  // Marks id 1..999 changed; 9 with "wrong id=%d for conf.touch" for others.
  int touch(int32_t id);
  // The mark (0/1); 9 with "wrong id=%d for conf.istouched" for other ids.
  int isTouched(int32_t id) const;
  void clearTouched();

  // Records the line of the key word at keyPosition as the line of the id. 1 when no maps
  // exist or the position lies outside the working text (a value from elsewhere records
  // nothing), 9 when no line holds it, else 0.
  int mapKeywordLine(int32_t id, const char *keyPosition);
  // The 1-based line whose end lies at or behind the position; 0 when none.
  int32_t lineOfPosition(const char *position) const;
  // Replaces the working text by an owned copy of text (also the untouched copy) with fresh maps
  // and builds the line-end map; 9 when memory runs out.
  int setText(const char *text, int64_t length);

  // --- key words
  // Applies one key word line: 0 when the key word is known (also when its value is refused), 9
  // with "unknown config keyword: \"%s\"" otherwise. key points into the working text.
  int applyKeyword(const char *key, const char *value);
  // 1 when the name is no colour group.
  int setColor(const char *name, uint32_t rgb);
  // Colour of group 1..10 as 0x00BBGGRR; 0 outside.
  uint32_t groupColor(int32_t group) const;
  int setBookmarkHome(const char *text);
  // Reads "name,width,height,weight,spacing" into out and logs the parts. Nothing calls it.
  void logFontText(const char *label, const char *text, FontSpec *out);

  // --- reading (the configuration reader)
  const char *locate(bool force, bool *found);
  int setPath(const char *path);
  int load();
  // The parse of a configuration text as load does it once the text is read; path names the
  // file in messages. 0, 1 or 9 as load.
  int loadFromText(const char *text, int64_t length, const char *path);
  // Records the line of lineStart, where the reader last stood at a line start, as where the
  // load stopped, and a fatal problem at the position (null for none) as the load's error; the
  // earliest line of each is kept.
  void noteLoadStop(const char *position, const char *problem, const char *lineStart);
  // False when the text has no line "linux default" to rewrite (after its error message).
  bool applyLinuxDefaults(char *text);
  bool parseKeyCommand(char *cursor, int32_t *flags);
  bool hasUserCommand(const char *name) const;
  void listUserCommands() const;
  void logUserCommand(const char *command) const;
  void clear();
  int copyFrom(const ConfigFile &other);
  // Reads the viewer's options at the cursor, loads the configuration in between and applies
  // BVIEW_CONFIG; the cursor is left at the first text that is no viewer option. 0, or 9 after
  // the error box for a misplaced -linux or -conf.
  int parseCommandLine(const char **cursor);

  // --- writing back (config_write.cpp)
  // Keeps the status and the message (at most 989 characters) and logs it; the status.
  int setSaveError(int32_t status, const char *format, ...) ZMT_PRINTF(3, 4);
  // Writes the untouched text with the lines of changed ids rewritten and changed ids without
  // a line appended; 0, or the status after setSaveError.
  int save();
  // 1 without any changed id (nothing written), else the result of save.
  int saveOnExit();
  // save, and the box "Cannot write configuration file" when it fails; 0.
  int saveAndReport();

  // The configured language whose extensions hold the block name's extension, or null; the
  // block caches the language's index.
  SyntaxLanguage *findLanguage(TextBlock *block);

  // --- the configuration text
  LanguageList languages;
  std::unique_ptr<char[]> workingText;
  int64_t workingLength = 0;
  std::unique_ptr<char[]> untouchedText;
  int64_t fileTime = 0;
  int32_t changedMarks[kChangedMarks] = {};
  std::unique_ptr<KeyMap> lineToSetting;  // line number -> setting id
  std::unique_ptr<KeyMap> lineEnds;       // offset of a line end -> 1-based line number
  std::unique_ptr<char[]> firstKeywords[kConfigIds];
  int32_t configVersion = 0;
  // Where the last load stopped reading: the 1-based line it did not take (a blank at a line
  // start, a fatal syntax problem, a NUL byte), 0 when it read the whole text. New lines of a
  // save go in front of it, so that the next load reads them.
  int32_t loadStopLine = 0;
  // The last load read the config-version line.
  uint8_t versionLineRead = 0;
  // The first problem that ended the last load early (result 1 or 9), for the start-up box:
  // its line (0 unknown) and what it was; empty when the load went through.
  int32_t loadErrorLine = 0;
  char loadError[200] = {};
  // The file was there but could not be read: a save would replace it with what is in memory.
  uint8_t fileUnread = 0;

  int32_t autoSelectFont2Width = 0;       // autoselectfont2, 0 off
  char areaText[50] = {};
  char spaceText[50] = {};
  uint8_t helpFlag = 0;
  char findMask[1024] = {};
  char pathMask[522] = {};
  const char *profileName = "default";
  uint8_t applied = 1;                    // key words take effect only while set
  std::unique_ptr<StringTable> userCommands;
  std::unique_ptr<StringTable> timeLines; // lines beginning with "time"; null when none
  std::unique_ptr<char[]> envConfigText;  // the kept BVIEW_CONFIG text

  // --- key word fields
  int32_t maxLoad = 500;                  // megabytes before the load-limit question
  uint8_t maxLoadConfigured = 0;
  int32_t maxCache = 0;                   // megabytes; 0 leaves the tool default
  uint8_t autoLoadConfig = 1;             // configured
  uint8_t autoLoadConfigActive = 1;       // in effect; off once the file went missing
  int32_t fileMonDelay = 500;
  int32_t fileMonWait = 5000;
  char fileMonOptions[90] = {};
  uint8_t fileMonDeep = 0;
  int32_t oneClickSearchDelay = 300;
  uint8_t userKeys = 1;
  int32_t searchDelay = 800;
  int32_t searchDelayExtended = 1200;
  int32_t mouseBookDelay = 5000;          // negative: no search while the mouse rests there
  int32_t wordShowTime = 1500;
  int32_t wordShowDelay = 0;
  const char *backgroundName = nullptr;   // into the working text or the command line; null none
  char backgroundAlign[20] = "desktop";
  uint8_t backFlip = 0;
  uint8_t backRepeat = 1;
  uint8_t backReprev = 1;
  int32_t backPale = 5;
  uint8_t linuxMode = 0;                  // linux: Wine mode
  uint8_t fastLoad = 0;
  int32_t cursorBlinkSpeed = 1000;
  int32_t borderWidth = 0;
  int32_t borderHeight = 0;
  uint8_t noUmlauts = 0;
  int32_t startBmSet = 1;                 // 1..9, 0 none
  uint8_t jumpResultsByCtrlCursor = 1;
  uint8_t jumpResultsByShiftMwheel = 0;
  uint8_t jumpResultsByLbuttonMwheel = 0;
  uint8_t exitFilterOnSingleHit = 1;
  uint8_t extraHighlightSingleHit = 1;
  int64_t reloadScanMaxTime = 15000;      // milliseconds
  uint8_t autoSurf = 0;
  uint8_t farBookSearch = 2;              // 0 off, 1 ask, 2 allowed
  int32_t farSearchAskLines = 100000;
  uint8_t checkBookFiles = 1;
  uint8_t filterOnCtrlF = 0;
  uint8_t blockRadar = 0;
  char bookmarkHome[562] = {};            // centralbookdir
  uint8_t bookmarkHomeSet = 0;
  uint8_t centralBookAlways = 0;          // centralbookuse: 0 forurls, 1 always
  ClipSettings clip;
  int32_t autoResetFind = 0;
  int32_t cacheToDisk = 2;                // 0 no, 1 yes, 2 ask
  uint8_t shiftHighlight = 0;
  int32_t surfSensitivity = 3;
  uint8_t doubleClickExpand = 1;
  int32_t expandWeight = 200;
  uint32_t colors[kColorGroups + 1] = {}; // index 1..10, 0x00BBGGRR

  uint8_t configChanged = 0;              // set on activation and by the view, cleared by timer 5

  // --- paths and messages
  char configPath[552] = {};
  char docsPath[562] = {};
  int32_t saveStatus = 0;
  char saveMessage[990] = {};
  char writeErrorText[2048] = {};
  char changedIdsText[220] = {};
  uint8_t bookFlag = 0;                   // -book
  uint8_t frameModeLocked = 0;            // set once start-up read the command line
};

extern ConfigFile configFile;
extern ConfigFile configFileBackup;

// A value text read as a number: yes/true/on 1, no/false/off 0, "0x" hexadecimal, else decimal
// (0 when it is none).
int32_t configValueNumber(const char *text);

// The central bookmark folder of a centralbookdir text: "$bviewhome" stands for the folder of
// the program file; a trailing backslash goes. 9 (empty folder) when that path is unknown.
int composeBookmarkHome(const char *text, const char *executablePath, char *out, int size);

// The question before downloads are kept in the disk cache; true for Yes.
bool askSaveDownloads(const char *cacheFolder);

// The colour groups: name, group number, default RRGGBB.
struct ColorGroup {
  const char *name;
  int32_t group;
  uint32_t rgb;
};
extern const ColorGroup ColorGroupTable[kColorGroups];
