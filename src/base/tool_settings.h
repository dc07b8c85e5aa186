#pragma once
#include <cstdint>

// The settings record of the file-tool layer: every option of the layer ends up in one of its
// fields. toolSettings is the live record the layer reads; toolSettingsCopy receives the file
// commands' own options and a few counters. The field order is kept as the layer has always had
// it, so that records compare and dump alike everywhere.
struct ToolSettings {
  // Working values of the tab commands.
  struct TabValues {
    int32_t values[4] = {0, 0, 0, 0};
    uint8_t flag = 0;
    int32_t last = 0;
  };
  // Working values of the size listing.
  struct SizeListValues {
    int32_t value = 0;
    uint8_t flags[2] = {0, 0};
  };
  // Working values of the run command.
  struct RunFlags {
    uint8_t flag = 0;
    int32_t value = 0;
  };

  int32_t debug = 0;
  int32_t memcheck = 0;
  int32_t verbose = 0;
  uint8_t fileListGiven = 0;
  TabValues tabValues;
  int32_t commandFileCount = 0;
  int32_t replaceValue = 0;
  int32_t commandDirCount = 0;
  uint8_t withHidden = 0;
  int32_t hiddenFileCount = 0;
  int32_t hiddenDirCount = 0;
  int32_t hiddenFilesSkipped = 0;
  int32_t hiddenDirsSkipped = 0;
  int32_t binarySkipCount = 0;
  int32_t refExcludedCount = 0;
  // Files deleted, files not deleted, folders deleted, folders not deleted.
  int32_t deleteCounts[4] = {0, 0, 0, 0};
  int32_t scanFileCount = 0;
  int32_t scanDirCount = 0;
  int32_t snapLineCount = 0;
  int64_t newestTime = 0;
  SizeListValues sizeListValues;
  uint8_t sim = 0;
  uint8_t noHead = 0;
  uint8_t pure = 0;
  const char *toName = nullptr;
  uint8_t toSingleFile = 0;
  const char *lastToName = nullptr;
  uint8_t rel = 0;
  uint8_t absName = 0;
  uint8_t writeAll = 0;
  uint8_t slashPatterns = 0;
  uint8_t wildcards = 1;
  uint8_t caseSensitive = 0;
  uint8_t replaceNoCase = 0;
  int32_t runValues[3] = {0, 0, 0};
  uint8_t noCheck = 0;
  uint8_t noInfo = 0;
  uint8_t noChain = 0;
  uint8_t names = 0;
  uint8_t findFlag = 0;
  uint8_t yes = 0;
  uint8_t force = 0;
  uint8_t noFile = 0;
  const char *runText = "";
  RunFlags runFlags;
  uint8_t extractFlag = 0;
  uint8_t showRc = 0;
  int32_t sourceCount = 0;
  uint8_t refFlags[3] = {0, 0, 0};
  int32_t listValues[3] = {0, 0, 0};
  uint8_t execTime = 0;
  uint8_t nowarn = 0;
  uint8_t noerr = 0;
  uint8_t nonote = 0;
  uint8_t noFollow = 0;
  uint8_t rawFlags = 0;
  uint8_t maskTraceFlags[2] = {0, 0};
  uint8_t broad = 0;
  int32_t chainValue = 0;
  uint8_t ltarg = 0;
  int32_t dirDelay = 0;
  int32_t fileDelay = 0;
  int32_t stopThreshold = 19;
  uint8_t stopped = 0;
  uint8_t noDirFileList = 0;
  uint8_t rcFromErr = 0;
  uint8_t replaceFlags[2] = {0, 0};
  uint8_t firstHit = 0;
  uint8_t withDirs = 0;
  uint8_t justDirs = 0;
  uint8_t snap = 0;
  uint8_t snapWrap = 0;
  int32_t rawSnapMode = 0;
  const char *lineEnd = "\n";
  int32_t snapAttrMask = 0;
  int32_t dirSizeLimit = 0;
  uint8_t arc = 0;
  uint8_t allBinaries = 0;
  uint8_t replaceOffsetFlag = 0;
  uint8_t quickArc = 0;
  uint8_t arcOnePass = 0;
  uint8_t extDom = 0;
  uint8_t archiveSupport = 0;
  uint8_t cacheAll = 0;
  uint8_t cacheStat = 0;
  uint8_t withSub = 1;
  uint8_t wideText = 0;
  int32_t wideDetectCounts[2] = {0, 0};
  uint8_t showSkip = 0;
  uint8_t allowDup = 1;
  int64_t sinceTime = 0;
  int64_t beforeTime = 0;
  uint8_t useCtime = 0;
  char paramPrefix[31] = {};
  int32_t wrapColumns = 0;
  int32_t binWrapWidth = 80;
  uint8_t rewrap = 0;
  uint8_t sizeListFlag = 0;
  uint8_t walkSums = 0;
  int32_t walkSumFiles = 0;
  int32_t walkSumDirs = 0;
  int64_t walkSumBytes = 0;
  uint8_t sizeListDepth = 0;
  int32_t quiet = 0;
  int32_t fast = 0;
  uint8_t verify = 0;
  uint8_t noProg = 0;
  uint8_t noText = 0;
  uint8_t test = 0;
  uint8_t runQuiet = 0;
  uint8_t textOnly = 0;
  uint8_t binaryOnly = 0;
  uint8_t runEcho = 0;
  uint8_t noIpEx = 0;
  char ownAddress[61] = {};
  uint8_t sizeSkipFlag = 0;
  uint8_t crashTest = 0;
  uint8_t versionFlag = 0;
  int32_t totalValues[2] = {0, 0};
  uint8_t echoOnErr = 0;
  int32_t argCount = 0;
  const char *const *argValues = nullptr;
  int32_t fileIndex = 0;
  int32_t fileWindowStart = 0;
  int32_t fileWindowCount = 0;
  uint8_t fileWindowDone = 0;
  uint8_t showIp = 0;
  uint8_t justRc = 0;

  // Settings and counters of the find, list, replace and small file commands.
  uint8_t countHits = 0;
  uint8_t hitFound = 0;
  char sizeUnit = 'b';
  int32_t listColumns = 0;
  uint8_t tabSeparated = 0;
  uint8_t compactTime = 0;
  int32_t colourDepth = 0;
  uint8_t noDirSizeLines = 0;
  int32_t sortByTime = 0;
  int32_t sortBySize = 0;
  int32_t sortByName = 0;
  int32_t tabSize = 8;
  int32_t tabsConverted = 0;
  int32_t filesWithTabs = 0;
  int32_t tabListOnly = 0;
  uint8_t scanIndentAlways = 0;
  int32_t indentFilter = 0;
  int32_t filesScanned = 0;
  int32_t filesSeen = 0;
  int32_t foldersSeen = 0;
  int32_t filesDeleted = 0;
  int32_t protectedFilesDeleted = 0;
  int32_t foldersDeleted = 0;
  int32_t protectedFoldersDeleted = 0;
  uint8_t overMemLimit = 0;
  uint8_t versionNumberOnly = 0;

  // Decides whether a walk stops after a step with this status, and counts the status into
  // overallStatus. windowDone (optional) becomes 1 when the file window is exhausted.
  bool checkStop(int status, uint8_t *windowDone = nullptr);
};

extern ToolSettings toolSettings;
extern ToolSettings toolSettingsCopy;

// The largest step status counted so far (checkStop).
extern int32_t overallStatus;

// Setters of the live settings; unless said otherwise they write both records.
void setWithHidden(uint8_t flag);
void setWithSubdirs(uint8_t flag);
void setAllBinaries(uint8_t flag);
void setWideText(uint8_t flag);
void setArchiveSupport(uint8_t flag);
// arcOnePass goes to the live record only.
void setArchiveContents(uint8_t flag, uint8_t onePass);
bool archiveContentsOn();
void setWrap(int32_t width, uint8_t rewrapFlag);
int32_t getWrap(uint8_t *rewrapFlag);
bool infoAllowed();
int32_t quietLevel();
int32_t fastMode();
bool extDomAllowed();
