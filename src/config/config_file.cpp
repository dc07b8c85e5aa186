/*
 * Keeps the configuration text as an owned working copy and an untouched one, with one map from
 * line ends to line numbers and one from lines to setting ids. setText has to run first: until
 * then lineOfPosition gives 0 and mapKeywordLine records nothing. Afterwards a key word's position
 * in the working text is turned into its line and stored under that line with the setting id. The
 * changed marks are a separate array indexed by id. The rest turns value texts into colours,
 * numbers, font parts and the bookmark folder.
 */
#include "config/config_file.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>

#include "base/message_box.h"
#include "base/text_match.h"
#include "base/text_utils.h"
#include "base/app_log.h"
#include "text/neighbours.h"
#include "text/program_info.h"

ConfigFile configFile;
ConfigFile configFileBackup;

// Holds only constants, so it is filled before any constructor runs. That matters because
// configFile above is constructed first and its constructor already reads this table.
const ColorGroup ColorGroupTable[kColorGroups] = {
    {"shl-keys1", 1, 0x0000D0},   {"shl-keys2", 2, 0x0000D0},  {"shl-keys3", 3, 0x0000D0},
    {"shl-keys4", 4, 0x0000D0},   {"shl-keys5", 5, 0x0000D0},  {"shl-keys6", 6, 0xF06000},
    {"shl-remarks", 7, 0x008060}, {"shl-strings", 8, 0x707070}, {"group-match", 9, 0xCCFFCC},
    {"group-miss", 10, 0xFFCCCC},
};

namespace {

// RRGGBB as written to the system's 0x00BBGGRR.
uint32_t swapRedBlue(uint32_t rgb) {
  // Green stays in place while the outer bytes trade: 0xF06000 becomes 0x0060F0. Bits above the
  // low 24 are dropped.
  return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}

}  // namespace

ClipSettings::ClipSettings() {
  copyBounded(separatorLine, "===============================================================-=-=-=-=-",
              kClipTextSize);
  static const char *const kFindTexts[3] = {"$clipline", "class *$clipline NOT ;", "::$clipline"};
  for (int view = 0; view < 3; view++) {
    copyBounded(findText[view], kFindTexts[view], kClipTextSize);
    copyBounded(defaultFindText[view], kFindTexts[view], kClipTextSize);
  }
}

ConfigFile::ConfigFile() {
  // Indexed by group number, not by table position; entry 0 belongs to no group and stays 0.
  for (const ColorGroup &group : ColorGroupTable) colors[group.group] = swapRedBlue(group.rgb);
}

int ConfigFile::touch(int32_t id) {
  if (id < 1 || id >= kConfigIds) {
    logError(0, "wrong id=%d for conf.touch", id);
    return 9;
  }
  // Sets only bit 0, the bit isTouched reads back.
  changedMarks[id] |= 1;
  return 0;
}

// The 9 for a wrong id is non-zero too, so a plain truth test would take such an id for a changed
// one.
int ConfigFile::isTouched(int32_t id) const {
  if (id < 1 || id >= kConfigIds) {
    logError(0, "wrong id=%d for conf.istouched", id);
    return 9;
  }
  return changedMarks[id] & 1;
}

void ConfigFile::clearTouched() {
  for (int32_t &mark : changedMarks) mark = 0;
}

// Everything is built in locals and moved into the members at the end, so a failure leaves the
// previous text and maps intact. The old buffers live until then, so text may even point into
// them.
int ConfigFile::setText(const char *text, int64_t length) {
  // The ten extra bytes are zeroed, which leaves the copy terminated by NUL.
  std::unique_ptr<char[]> working(new (std::nothrow) char[length + 10]());
  std::unique_ptr<char[]> untouched(new (std::nothrow) char[length + 10]());
  std::unique_ptr<KeyMap> lines(new (std::nothrow) KeyMap);
  std::unique_ptr<KeyMap> ends(new (std::nothrow) KeyMap);
  if (!working || !untouched || !lines || !ends) {
    logError(0, "out of memory while loading config");
    return 9;
  }
  memcpy(working.get(), text, static_cast<size_t>(length));
  memcpy(untouched.get(), text, static_cast<size_t>(length));
  int32_t line = 1;
  for (int64_t offset = 0; offset < length; offset++)
    if (text[offset] == '\n' && ends->putNum(offset, reinterpret_cast<void *>(static_cast<intptr_t>(line++))))
      return 9;
  // The end of the text closes the last line, with or without a newline. For "a\nbc" the map holds
  // 1 -> 1 and 4 -> 2.
  if (ends->putNum(length, reinterpret_cast<void *>(static_cast<intptr_t>(line)))) return 9;
  workingText = std::move(working);
  untouchedText = std::move(untouched);
  workingLength = length;
  lineToSetting = std::move(lines);
  lineEnds = std::move(ends);
  return 0;
}

int32_t ConfigFile::lineOfPosition(const char *position) const {
  if (!lineEnds || !workingText) return 0;
  // Positions from another buffer have no line here; compare as addresses, not as pointers.
  std::less_equal<const char *> notAfter;
  const char *start = workingText.get();
  if (!notAfter(start, position) || !notAfter(position, start + workingLength)) return 0;
  int64_t offset = position - start;
  int32_t low = 0, high = lineEnds->size();
  while (low < high) {
    int32_t middle = (low + high) / 2;
    int64_t end = 0;
    lineEnds->entryAtNum(middle, &end);
    if (end < offset)
      low = middle + 1;
    else
      high = middle;
  }
  if (low >= lineEnds->size()) return 0;
  int64_t end = 0;
  return static_cast<int32_t>(reinterpret_cast<intptr_t>(lineEnds->entryAtNum(low, &end)));
}

int ConfigFile::mapKeywordLine(int32_t id, const char *keyPosition) {
  if (!lineToSetting || !lineEnds || !workingText) return 1;
  std::less_equal<const char *> notAfter;
  const char *start = workingText.get();
  // A key word from BVIEW_CONFIG or the command line has no line in this file; mapping it would
  // let the next save overwrite an unrelated line.
  if (!notAfter(start, keyPosition) || !notAfter(keyPosition, start + workingLength)) return 1;
  int32_t line = lineOfPosition(keyPosition);
  if (line <= 0) {
    logError(0, "conf: cannot map pkey to line");
    return 9;
  }
  // The line is the map's key, so a key word that occurs on two lines maps both of them to the
  // same id.
  if (lineToSetting->putNum(line, reinterpret_cast<void *>(static_cast<intptr_t>(id)))) return 9;
  // Only the first spelling met for an id is kept. Running out of memory here is no error, since
  // the line is already mapped.
  if (id >= 1 && id < kConfigIds && !firstKeywords[id]) {
    size_t length = strcspn(keyPosition, " \t\r\n");
    firstKeywords[id].reset(new (std::nothrow) char[length + 1]);
    if (firstKeywords[id]) {
      memcpy(firstKeywords[id].get(), keyPosition, length);
      firstKeywords[id][length] = '\0';
    }
  }
  return 0;
}

int ConfigFile::setColor(const char *name, uint32_t rgb) {
  for (const ColorGroup &group : ColorGroupTable) {
    if (strcmp(group.name, name) != 0) continue;
    colors[group.group] = swapRedBlue(rgb);
    // Logs the colour in the RRGGBB order of the file, not the swapped value just stored.
    if (traceMode) logMessage("color %s = %06lx", name, static_cast<unsigned long>(rgb));
    return 0;
  }
  return 1;
}

uint32_t ConfigFile::groupColor(int32_t group) const {
  return group >= 1 && group <= kColorGroups ? colors[group] : 0;
}

// Puts the program's folder in place of the marker and keeps the text around it:
// "$bviewhome\books" with "C:\Tools\bview.exe" gives "C:\Tools\books".
int composeBookmarkHome(const char *text, const char *executablePath, char *out, int size) {
  const char *marker = strstr(text, "$bviewhome");
  if (!marker) {
    copyBounded(out, text, size);
    return 0;
  }
  out[0] = '\0';
  if (!executablePath) return 9;
  char folder[600];
  copyBounded(folder, executablePath, sizeof folder);
  char *lastSlash = strrchr(folder, '\\');
  // The last path part is cut only if it contains ".exe"; otherwise the whole path is taken as the
  // folder.
  if (lastSlash && findTextNoCase(lastSlash, ".exe")) *lastSlash = '\0';
  snprintf(out, static_cast<size_t>(size), "%.*s%s%s", static_cast<int>(marker - text), text, folder,
           marker + strlen("$bviewhome"));
  size_t length = strlen(out);
  if (length > 0 && out[length - 1] == '\\') out[length - 1] = '\0';
  return 0;
}

int ConfigFile::setBookmarkHome(const char *text) {
  const char *executable = strstr(text, "$bviewhome") ? ownExecutablePath() : nullptr;
  return composeBookmarkHome(text, executable, bookmarkHome, sizeof bookmarkHome);
}

void ConfigFile::logFontText(const char *label, const char *text, FontSpec *out) {
  char name[200] = {};
  const char *comma = strchr(text, ',');
  size_t nameLength = comma ? static_cast<size_t>(comma - text) : strlen(text);
  if (nameLength >= sizeof name) nameLength = sizeof name - 1;
  memcpy(name, text, nameLength);
  int32_t numbers[4] = {0, 0, 0, 0};
  const char *cursor = comma;
  for (int i = 0; i < 4 && cursor; i++) {
    cursor++;
    while (*cursor == ' ') cursor++;
    int32_t value = atoi(cursor);
    bool signedSpacing = i == 3 && (*cursor == '-' || *cursor == '+');
    // An empty or non-positive field leaves 0; only the fourth, the spacing, may be negative.
    // "Arial,8,16,400,-1" gives 8, 16, 400 and -1, and out then receives height -16.
    if (value > 0 || signedSpacing) numbers[i] = value;
    cursor = strchr(cursor, ',');
  }
  logMessage("%s.name = %s", label, name);
  logMessage("%s.width = %ld", label, static_cast<long>(numbers[0]));
  logMessage("%s.height = %ld", label, static_cast<long>(numbers[1]));
  logMessage("%s.weight = %ld", label, static_cast<long>(numbers[2]));
  logMessage("%s.lspace = %ld", label, static_cast<long>(numbers[3]));
  if (out) {
    *out = FontSpec();
    out->width = numbers[0];
    out->height = -numbers[1];
    out->weight = numbers[2];
  }
}

// Words are tested before digits. Decimal reading stops at the first other character, so "20,5"
// gives 20, and "default" gives 0.
int32_t configValueNumber(const char *text) {
  if (equalsNoCase(text, "yes") || equalsNoCase(text, "true") || equalsNoCase(text, "on")) return 1;
  if (equalsNoCase(text, "no") || equalsNoCase(text, "false") || equalsNoCase(text, "off")) return 0;
  if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
    return static_cast<int32_t>(strtoul(text + 2, nullptr, 16));
  return static_cast<int32_t>(strtol(text, nullptr, 10));
}

bool askSaveDownloads(const char *cacheFolder) {
  char text[1200];
  // The folder is limited to 400 characters so that the closing instructions still fit into the
  // buffer.
  snprintf(text, sizeof text,
           "Save downloaded files to this path?\n\n%.400s\n\nIf you say no, downloaded content is lost\n"
           "as soon as you exit Brelvin View.\n\nTo make this decision permanent,\n"
           "edit the config file and add the line:\n\ncachetodisk yes",
           cacheFolder ? cacheFolder : "");
  return showMessageBox(text, "Save downloads to disk cache?", BOX_YESNO | BOX_ICONQUESTION) ==
         ANSWER_YES;
}
