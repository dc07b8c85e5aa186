#pragma once
#include <cstdint>
#include <cstdio>

// The viewer's one settings store: a thin interface over a static table of setup items. An
// item's id is also the control id of its setup dialog control, and items with a key word are
// what the configuration file sets and writes back.

enum class SettingType : int32_t { Label = 0, Text = 1, Check = 2, Number = 3, Button = 5, NumberList = 6 };

struct SettingFlag {
  enum : uint32_t { Disabled = 1, Stored = 2, InfoArea = 4 };
};

struct SettingItem {
  int32_t id;
  int32_t page;            // setup page 1..5, 0 for the page buttons
  const char *key;         // configuration key word, "" when none
  SettingType type;
  int32_t capacity;        // characters of a Text value, numbers of a NumberList; 0 no buffer
  const char *caption;     // control caption; for Text items also the initial value
  char *valueText;         // owned buffer (capacity + 10 bytes; lists capacity * 4 + 40)
  int32_t value;           // Check (0/1) and Number items
  const char *defaultText;
  int32_t defaultValue;
  uint32_t flags;          // SettingFlag bits
  const char *helpText;
};

constexpr int32_t kFirstSettingId = 101;
constexpr int32_t kLastSettingId = 283;
constexpr int32_t kSettingCount = 183;

extern SettingItem SettingsTable[kSettingCount];

// Ids of the items that other code reads or writes by name.
enum SettingId : int32_t {
  SET_PAGE_CONFIG = 101, SET_PAGE_WORKSPACE = 102, SET_PAGE_FONTS = 103, SET_PAGE_SEARCH = 104,
  SET_PAGE_GENERAL = 105,
  SET_CONFIG_PATH = 108,
  SET_BOOKMARKS_PATH = 115,
  SET_ADDBMBOTTOM = 122,
  SET_REGISTER_EXPLORER = 124, SET_REGISTER_ALL = 126, SET_REGISTER_ZIP = 127,
  SET_REGISTER_JAR = 128, SET_REGISTER_TAR = 129, SET_REGISTER_XPI = 130, SET_REGISTER_STATUS = 131,
  SET_INFO_PAGE1 = 134,
  SET_WORKSPACE_PATH = 137,
  SET_USEFILEMASK = 138, SET_FILEMASK = 140, SET_USEDIRMASK = 141, SET_DIRMASK = 143,
  SET_STARTUPLOADFILTER = 144, SET_AUTORELOAD = 145, SET_LIMITAUTORELOAD = 146,
  SET_AUTORELOADMASK = 148, SET_RELOADDELAYONSIZE = 149, SET_RELOADDELAYSIZEMB = 150,
  SET_LOADSUB = 152, SET_LOADHIDDEN = 153, SET_LOADZIPS = 154, SET_LOADBIN = 155,
  SET_LOADUTF = 156, SET_APPENDDRAGDROP = 157,
  SET_INFO_PAGE2 = 160,
  SET_SPARE_LIST = 165,
  SET_MAINFONT1_ON = 170, SET_MAINFONT = 172, SET_MAINFONT_LIST = 173, SET_MAINFONT_SPACING = 175,
  SET_USEMAINFONT2 = 179, SET_MAINFONT2 = 181, SET_MAINFONT2_LIST = 182,
  SET_MAINFONT2_SPACING = 184,
  SET_BOOKFONT1_ON = 188, SET_BOOKFONT = 190, SET_BOOKFONT_LIST = 191, SET_BOOKFONT_SPACING = 193,
  SET_USEBOOKFONT2 = 197, SET_BOOKFONT2 = 199, SET_BOOKFONT2_LIST = 200,
  SET_BOOKFONT2_SPACING = 202,
  SET_MENUFONT = 208, SET_MENUFONT_LIST = 209,
  SET_FONTS_RESET = 217,
  SET_INFO_PAGE3 = 220,
  SET_AUTOFILTER = 222, SET_CASESEARCH = 223, SET_SEARCHSEQ = 224, SET_MARKCASE = 225,
  SET_ACCENTSEARCH = 226, SET_ALLOWOPS = 227, SET_PUNCTSEARCH = 228, SET_ONECLICKSEARCH = 229,
  SET_HIGHRESULTLINE = 230, SET_MARKEXCLUDED = 231,
  SET_ONECLICKEDIT = 233, SET_DOUBLECLICKSAVE = 234, SET_HIEDITRES = 235, SET_AUTOINSERT = 236,
  SET_BLANKTABS = 237, SET_AUTOINDENT = 238, SET_FREECURSOR = 239,
  SET_RUNEDITOR = 241, SET_POPUPEXTEDITOR = 243, SET_EDITOR_CURFILE = 244,
  SET_INFO_PAGE4 = 246,
  SET_SAVECONFIGONEXIT = 248, SET_SAVECONFIGONCTRLS = 249, SET_ASSIST = 250, SET_SCROLLALL = 251,
  SET_ESCCLOSEAPP = 252, SET_APPEXITASK = 253, SET_TEXTOVERBOOK = 254, SET_BOOKMARKTABSIZE = 255,
  SET_AUTOSUGGEST = 256, SET_SAVESUGGEST = 257, SET_GLOBALDICT = 258, SET_SNAPAUTORELOAD = 259,
  SET_ONECLICKRESIZE = 260, SET_LOADRELNAMES = 261, SET_DISPLAYCACHE = 262, SET_INVERTSURF = 263,
  SET_LOCALHIGHLIGHT = 264, SET_SHOWSPEED = 265, SET_SHOWMILES = 266, SET_CLIPLOADTOP = 267,
  SET_CLIPLOADBOTTOM = 268, SET_CLIPAPPENDUSESEPARATOR = 269, SET_ENABLEMOUSEBOOKDELAY = 270,
  SET_ENABLEHORIZONTALSURF = 271, SET_ENABLECLIPAUTOMATION = 272,
  SET_HISTORYMAXSTEPS = 275,
  SET_TRIMONCOPY = 277, SET_TRIMKEEPFIRST = 278, SET_LOADSHOW = 279, SET_LOADSHOWFULL = 280,
  SET_INFO_PAGE5 = 283,
};

// The five configurable fonts.
enum FontSlot : int32_t { FONT_MAIN1 = 0, FONT_MAIN2 = 1, FONT_BOOK1 = 2, FONT_BOOK2 = 3, FONT_MENU = 4 };
constexpr int32_t kFontSlots = 5;

// A font description in the system's logical-font terms, without the face name (the name lives
// in the slot's Text item). The height is negative for a character height.
struct FontSpec {
  int32_t height = 0;
  int32_t width = 0;
  int32_t escapement = 0;
  int32_t orientation = 0;
  int32_t weight = 0;
  uint8_t italic = 0;
  uint8_t underline = 0;
  uint8_t strikeOut = 0;
  uint8_t charSet = 0;
  uint8_t outPrecision = 0;
  uint8_t clipPrecision = 0;
  uint8_t quality = 0;
  uint8_t pitchAndFamily = 0;
};

// Font state beside the store, mirrored into the radio items 170/179 and 188/197.
extern uint8_t useMainFont2;
// 0..3; bit 1 set selects book font 2.
extern int32_t bookmarkFontIndex;

// Passes the archive-contents switch to the file layer.
void setLoadZips(uint8_t on);

class BVConfig {
 public:
  // Table position of the id, or -1 (with "conf.wrong.id %d" unless quiet).
  int indexOf(int32_t id, bool quiet = false) const;
  SettingItem *item(int32_t id, bool quiet = false) const;
  SettingItem *textItem(int32_t id, bool bufferFault = false) const;

  int32_t getFlag(int32_t id) const;
  int32_t get(int32_t id) const { return getFlag(id); }
  int setFlag(int32_t id, int32_t value);
  int set(int32_t id, int32_t value) { return setFlag(id, value); }
  int32_t toggleFlag(int32_t id);

  const char *getString(int32_t id) const;
  int32_t getInt(int32_t id) const;
  char *getTextBuffer(int32_t id, int32_t *capacity) const;
  int setString(int32_t id, const char *text);
  int setNumberText(int32_t id, int64_t number);

  int32_t getListItem(int32_t id, int32_t index) const;
  int setListItem(int32_t id, int32_t index, int32_t value);
  int setListFromText(int32_t id, const char *text);

  // 0 marked changed (Stored items), 1 not stored, 9 unknown id.
  int touch(int32_t id);

  void setEnabled(int32_t id, bool on);
  void enableItem(int32_t id) { setEnabled(id, true); }
  void disableItem(int32_t id) { setEnabled(id, false); }
  void setCaption(int32_t id, const char *text);
  void setHelpText(int32_t id, const char *text);

  // First 8 bytes of the MD5 digest over the values of the id range.
  uint64_t fingerprint(int32_t firstId, int32_t lastId) const;

  int setFontName(int32_t slot, const char *name);
  const char *fontName(int32_t slot) const;
  int setFontSpec(int32_t slot, const FontSpec &spec, int32_t spacing);
  int fontSpec(int32_t slot, FontSpec *spec, int32_t *spacing) const;

  // The key word is taken where it stands in the configuration's working text, so that its line
  // can be recorded for write-back. 1 when an item with this key word took it, else 0.
  int applyKeyword(const char *key, const char *text, int32_t number);

  // Writes the configuration line of a store item (flag 0: a CR LF first). 1 when a line was
  // written, 0 when no item has the id or it has no writable type, 9 without a key word.
  int writeKey(int flag, FILE *file, int32_t id);

  // The text a dialog control shows for the item; for the configuration path (108) the located
  // file, with the edit/create button and its label set to match. Defined with the setup dialog.
  int dialogText(struct HWND__ *dialog, int32_t id, const char **outText) const;

  int allocate();
  int init();
  void setDefaultFonts();

  bool isAutoReload() const { return getFlag(SET_AUTORELOAD) != 0; }
  int setAutoReload(bool on) { return setFlag(SET_AUTORELOAD, on ? 1 : 0); }
  int32_t historySteps() const;
  bool hasHistory() const { return historySteps() > 1; }
  int32_t reloadDelaySizeMb() const;
  bool useFileMask() const;
  bool useDirMask() const;
  bool useAutoReloadMask() const;
  const char *fileMask() const { return getString(SET_FILEMASK); }
  const char *dirMask() const { return getString(SET_DIRMASK); }
  const char *autoReloadMask() const { return getString(SET_AUTORELOADMASK); }
  const char *workspacePath() const { return getString(SET_WORKSPACE_PATH); }
  bool hasWorkspacePath() const { return workspacePath()[0] != 0; }
  const char *bookmarksPath() const { return getString(SET_BOOKMARKS_PATH); }
  bool hasBookmarksPath() const { return bookmarksPath()[0] != 0; }
  int setBookmarksPath(const char *path);
  int setWorkspacePath(const char *path, bool alsoBookmarks);
  int dashBookmarksPath();
};

extern BVConfig settingsStore;
