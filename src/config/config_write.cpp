#include "config/config_write.h"

#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <string>

#include "base/file_system.h"
#include "base/message_box.h"
#include "base/text_utils.h"
#include "config/config_file.h"
#include "config/program_switches.h"
#include "config/settings_store.h"
#include "files/file_status.h"
#include "base/app_log.h"

namespace {

// The version the built-in configuration text carries, and with it every new file.
constexpr int32_t kNewFileVersion = 156;

// Above the lines of a file without version line that its last load did not read. The empty line
// in front keeps a key command above from taking the remarks as its continuation.
const char *const kUnreadMark =
    "\r\n// The lines below were not read: the file had no config-version line.\r\n";

bool isFontNameId(int32_t id) {
  return id == SET_MAINFONT || id == SET_MAINFONT2 || id == SET_BOOKFONT || id == SET_BOOKFONT2 ||
         id == SET_MENUFONT;
}

int32_t fontSlotOfName(int32_t id) {
  switch (id) {
    case SET_MAINFONT: return FONT_MAIN1;
    case SET_MAINFONT2: return FONT_MAIN2;
    case SET_BOOKFONT: return FONT_BOOK1;
    case SET_BOOKFONT2: return FONT_BOOK2;
    default: return FONT_MENU;
  }
}

// The key word as the user wrote it on its first line, so that a rewrite keeps the spelling.
const char *keyWordOf(int32_t id, const char *tableKey) {
  if (id >= 1 && id < kConfigIds && configFile.firstKeywords[id] && configFile.firstKeywords[id][0])
    return configFile.firstKeywords[id].get();
  return tableKey;
}

// A key word line. The reader takes the last "//" of a value as the start of a remark, so a
// value that holds one gets an empty remark of its own behind it and reads back whole.
std::string keyLine(const char *prefix, const char *key, const std::string &value) {
  std::string line = std::string(prefix) + key + " " + value;
  if (value.find("//") != std::string::npos) line += " //";
  return line + "\r\n";
}

int writeText(FILE *file, const std::string &text) {
  return fwrite(text.data(), 1, text.size(), file) == text.size() ? 0 : 9;
}

std::string formatText(const char *format, ...) ZMT_PRINTF(1, 2);
std::string formatText(const char *format, ...) {
  char buffer[4200];
  va_list args;
  va_start(args, format);
  vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  return buffer;
}

// The configuration's own entries, without the leading line break.
int specialLine(int32_t id, std::string *out) {
  const ClipSettings &clip = configFile.clip;
  switch (id) {
    case CONF_AREA:
      if (!strchr(configFile.areaText, ':')) return logError(0, "conf.save: wrong area content") + 9;
      // A changed space decides the layout; an area line as well would fight it at the next load.
      *out = configFile.isTouched(CONF_SPACE) == 1 ? formatText("// area %s\r\n", configFile.areaText)
                                                   : keyLine("", "area", configFile.areaText);
      return 0;
    case CONF_SPACE:
      if (!strchr(configFile.spaceText, ':'))
        return logError(0, "conf.save: wrong space content") + 9;
      *out = keyLine("", "space", configFile.spaceText);
      return 0;
    case CONF_FRAMEMODE:
      *out = masterMode ? "framemode master\r\n"
                        : (viewBorders ? "framemode isolated\r\n" : "framemode overscan\r\n");
      return 0;
    case CONF_STARTBMSET: *out = formatText("startbmset %d\r\n", static_cast<int>(bookmarkSetInUse())); return 0;
    case CONF_VIEW1CLIPFIND: *out = keyLine("", "view1clipfind", clip.defaultFindText[0]); return 0;
    case CONF_VIEW1CLIPPATH: *out = keyLine("", "view1clippath", clip.defaultPathText[0]); return 0;
    case CONF_VIEW2CLIPFIND: *out = keyLine("", "view2clipfind", clip.defaultFindText[1]); return 0;
    case CONF_VIEW2CLIPPATH: *out = keyLine("", "view2clippath", clip.defaultPathText[1]); return 0;
    case CONF_VIEW3CLIPFIND: *out = keyLine("", "view3clipfind", clip.defaultFindText[2]); return 0;
    case CONF_VIEW3CLIPPATH: *out = keyLine("", "view3clippath", clip.defaultPathText[2]); return 0;
    case CONF_CLIPADDSEP: *out = formatText("clipaddsep %s\r\n", clip.addSeparator ? "on" : "off"); return 0;
    case CONF_SEPARATORLINE: *out = keyLine("", "separatorline", clip.separatorLine); return 0;
    case CONF_WORDSHOWDELAY:
      *out = formatText("wordshowdelay %d\r\n", static_cast<int>(configFile.wordShowDelay));
      return 0;
    default: return logError(0, "conf.save: cannot use id=%d", static_cast<int>(id)) + 9;
  }
}

}  // namespace

namespace {

// The line of a settings store item, with its CR LF: 1, 0 when no item has the id or the item has
// a type without a line, 9 for an item without key word.
int storeLine(int32_t id, std::string *line) {
  SettingItem *entry = settingsStore.item(id, true);
  if (!entry) return 0;
  if (!entry->key || !entry->key[0]) return logError(0, "missing cstore key for %d", static_cast<int>(id)) + 9;
  const char *prefix = "";
  const char *key = keyWordOf(id, entry->key);
  if (isFontNameId(id)) {
    int32_t slot = fontSlotOfName(id);
    std::string value = formatText("%s,", settingsStore.fontName(slot));
    static const int32_t lists[kFontSlots] = {SET_MAINFONT_LIST, SET_MAINFONT2_LIST, SET_BOOKFONT_LIST,
                                              SET_BOOKFONT2_LIST, SET_MENUFONT_LIST};
    for (int32_t i = 0; i < 8; i++)
      value += formatText("%d%s", static_cast<int>(settingsStore.getListItem(lists[slot], i)), i < 7 ? "," : "");
    *line = keyLine(prefix, key, value);
    return 1;
  }
  switch (entry->type) {
    case SettingType::Text: *line = keyLine(prefix, key, settingsStore.getString(id)); return 1;
    case SettingType::Check:
      *line = formatText("%s%s %s\r\n", prefix, key, entry->value ? "yes" : "no");
      return 1;
    case SettingType::Number:
      *line = formatText("%s%s %d\r\n", prefix, key, static_cast<int>(entry->value));
      return 1;
    case SettingType::NumberList:
      *line = formatText("%s%s ", prefix, key);
      for (int32_t i = 0; i < entry->capacity; i++)
        *line += formatText("%d,", static_cast<int>(settingsStore.getListItem(id, i)));
      *line += "\r\n";
      return 1;
    default: return 0;
  }
}

// The line of any recorded id, with its CR LF: 1, 9 when it cannot be written or its value is
// refused.
int settingLine(int32_t id, std::string *line) {
  if (id < 1 || id >= kConfigIds) return logError(2, "int. #21112301") + 9;
  int rc = storeLine(id, line);
  if (rc != 0) return rc;
  return specialLine(id, line) ? 9 : 1;
}

// The remark at the end of a key word line as the reader sees it: from the last "//" of the value
// on, with the blanks in front of it; empty when there is none.
std::string remarkOf(const char *text, int64_t length) {
  std::string line(text, static_cast<size_t>(length));
  size_t end = line.find_last_not_of(" \t\r");
  line.resize(end == std::string::npos ? 0 : end + 1);
  size_t value = line.find_first_of(" \t");
  if (value == std::string::npos) return "";
  value = line.find_first_not_of(" \t", value);
  if (value == std::string::npos || line.size() - value < 2) return "";
  size_t mark = line.rfind("//");
  if (mark == std::string::npos || mark < value) return "";
  while (mark > value && (line[mark - 1] == ' ' || line[mark - 1] == '\t')) mark--;
  std::string remark = line.substr(mark);
  if (remark[0] != ' ' && remark[0] != '\t') remark.insert(0, " ");
  return remark;
}

// The new line of a setting with the old line's remark behind the value. The remark, as the last
// "//", also ends a value that holds "//" itself, so the empty remark keyLine gave it goes.
std::string withRemark(std::string line, const std::string &remark) {
  if (remark.empty()) return line;
  size_t end = line.size();
  while (end > 0 && (line[end - 1] == '\r' || line[end - 1] == '\n')) end--;
  std::string body = line.substr(0, end);
  if (body.size() >= 3 && body.compare(body.size() - 3, 3, " //") == 0 &&
      body.find("//") != body.size() - 2)
    body.resize(body.size() - 3);
  return body + remark + "\r\n";
}

}  // namespace

int BVConfig::writeKey(int flag, FILE *file, int32_t id) {
  std::string line;
  int rc = storeLine(id, &line);
  if (rc != 1) return rc;
  if (flag == 0) line = "\r\n" + line;
  if (writeText(file, line)) return 9;
  return 1;
}

int confSaveSpecial(int flag, FILE *file, int32_t id) {
  std::string line;
  if (settingLine(id, &line) != 1) return 9;
  if (flag == 0) line = "\r\n" + line;
  return writeText(file, line) ? 9 : 1;
}

int writeConfigLine(const char *text, int32_t length, FILE *file) {
  if (length < 0) return logError(2, "int. #211301") + 9;
  // The line up to its LF, without the CRs at its end: CR CR LF becomes CR LF. A CR inside the
  // line stays with what follows it, which a language block or a key command still reads.
  int32_t used = 0;
  while (used < length && text[used] && text[used] != '\n') used++;
  while (used > 0 && text[used - 1] == '\r') used--;
  int32_t taken = used;
  while (taken < length && text[taken] == '\r') taken++;
  if (used > 0) {
    size_t written = fwrite(text, 1, static_cast<size_t>(used), file);
    if (written < static_cast<size_t>(used)) return static_cast<int>(written);
  }
  if (fwrite("\r\n", 1, 2, file) != 2) return used;
  if (length - taken > 5) {
    logMessage("[note] warn: config line truncated during save:");
    logMessage("[note] \"%.30s\"...", text);
  }
  return length;
}

int ConfigFile::setSaveError(int32_t status, const char *format, ...) {
  va_list args;
  va_start(args, format);
  vsnprintf(saveMessage, 990, format, args);
  va_end(args);
  saveStatus = status;
  if (status != 0)
    logError(0, "%s (status %d)", saveMessage, static_cast<int>(status));
  else
    logError(0, "%s", saveMessage);
  return status;
}

int ConfigFile::save() {
  bool found = false;
  const char *located = locate(false, &found);
  if (!located || !located[0]) return setSaveError(9, "no path for config file");
  std::string path = located;
  // What is in memory is not the file's text: writing it would replace the user's file.
  if (fileUnread && found)
    return setSaveError(14, "config file was not read, it is not replaced: %s", path.c_str());
  // Written beside the old file, which is replaced only once every line is out: a failed save
  // leaves the user's file whole.
  std::string fresh = path + ".new";
  FILE *file = fsOpen(fresh.c_str(), "wb");
  if (!file) return setSaveError(10, "cannot write config file: %s", fresh.c_str());

  bool written[kConfigIds] = {};
  int status = 0;
  // A file without its version line loads as long as it sets nothing; once a setting is added
  // it would not load any more.
  if (!versionLineRead && fprintf(file, "config-version %d\r\n", static_cast<int>(kNewFileVersion)) < 0)
    status = 11;
  // Without the version line the reading stopped at the first key word, and the line written now
  // would bring what followed to life at the next load, behind the values saved here, so that an
  // old value would win over the one just set. What was not read stays in the file as remarks.
  const bool unreadAsRemarks = !versionLineRead && loadStopLine > 0;
  // Settings without a line of their own go where the last load stopped reading (at the end
  // when it read everything), so that the next load takes them.
  auto writeNewLines = [&]() {
    for (int32_t id = 1; status == 0 && id < kConfigIds; id++) {
      if (written[id] || (changedMarks[id] & 1) == 0) continue;
      long before = ftell(file);
      if (confSaveSpecial(0, file, id) != 1 && ftell(file) != before) status = 11;
      written[id] = true;
    }
  };
  const char *text = untouchedText ? untouchedText.get() : "";
  int64_t length = untouchedText ? workingLength : 0;
  int64_t start = 0;
  int32_t lineNumber = 1;
  while (status == 0 && start < length) {
    if (lineNumber == loadStopLine) writeNewLines();
    const char *end = static_cast<const char *>(memchr(text + start, '\n', static_cast<size_t>(length - start)));
    const int64_t lineLength = std::max<int64_t>(0, end ? end - (text + start) : length - start);
    int32_t id = lineToSetting
                     ? static_cast<int32_t>(reinterpret_cast<intptr_t>(lineToSetting->getNum(lineNumber)))
                     : 0;
    bool rewritten = false;
    if (id >= 1 && id < kConfigIds && isTouched(id) == 1) {
      std::string line;
      // A refused value keeps the line as it was.
      if (settingLine(id, &line) == 1) {
        if (writeText(file, withRemark(line, remarkOf(text + start, lineLength)))) status = 11;
        rewritten = true;
        written[id] = true;
      }
    }
    if (status == 0 && unreadAsRemarks && lineNumber >= loadStopLine) {
      if (lineNumber == loadStopLine && writeText(file, kUnreadMark)) status = 11;
      // Empty lines stay empty; every other line becomes a remark, bytes and all.
      if (status == 0 && lineLength > 0 && text[start] != '\r' && writeText(file, "//")) status = 11;
    }
    if (status == 0 && !rewritten) {
      const char *line = text + start;
      if (memchr(line, '\0', static_cast<size_t>(lineLength))) {
        // A line with a NUL byte goes out as it came: cut there, the unread rest behind it would
        // become settings at the next load.
        int64_t n = lineLength;
        while (n > 0 && line[n - 1] == '\r') n--;
        if (fwrite(line, 1, static_cast<size_t>(n), file) != static_cast<size_t>(n) ||
            fwrite("\r\n", 1, 2, file) != 2)
          status = 11;
      } else if (writeConfigLine(line, static_cast<int32_t>(lineLength), file) != lineLength) {
        status = 11;
      }
    }
    start += lineLength + 1;
    lineNumber++;
  }
  writeNewLines();
  if (fclose(file) != 0 && status == 0) status = 12;
  if (status != 0) {
    fsRemoveFile(fresh.c_str());
    return setSaveError(status, "cannot write config file: %s", fresh.c_str());
  }
  if (fsReplaceFile(fresh.c_str(), path.c_str()) != 0) {
    fsRemoveFile(fresh.c_str());
    return setSaveError(13, "cannot replace config file: %s", path.c_str());
  }
  // Our own write is no outside change to reload.
  fileTime = getFileTime(path.c_str());
  saveStatus = 0;
  return 0;
}

int ConfigFile::saveOnExit() {
  int32_t used = 0;
  int32_t count = 0;
  changedIdsText[0] = '\0';
  for (int32_t id = 1; id < kConfigIds; id++) {
    if ((changedMarks[id] & 1) == 0) continue;
    if (200 - used <= 10) break;
    count++;
    int n = snprintf(changedIdsText + used, static_cast<size_t>(200 - used), "%d%s", static_cast<int>(id),
                     count % 8 == 0 ? "\n" : " ");
    if (n > 0) used += n;
  }
  if (count == 0) return 1;
  return save();
}

int ConfigFile::saveAndReport() {
  if (save() == 0) return 0;
  snprintf(writeErrorText, sizeof writeErrorText,
           "%s (status %d):\n\n%s\n\nPossible solutions:\n"
           "- move bview.exe to a different folder where you have write access.\n"
           "- move the config file to a different folder with write access,\n"
           "then extend the PATH environment variable by that folder.\n"
           "- run bview.exe as administrator.\n"
           "- make sure there is enough disk space.\n"
           "- check if you can edit and save the config file within notepad.\n"
           "- check if the file or folder is write protected.\n"
           "  try to create any text file within the folder.\n"
           "- do not use the Program Files folder.\n",
           saveMessage, static_cast<int>(saveStatus), configPath[0] ? configPath : "[no path]");
  showMessageBox(writeErrorText, "Cannot write configuration file", BOX_OK | BOX_ICONERROR);
  return 0;
}

int compareNullable(const char *a, const char *b) {
  if (!a && !b) return 0;
  if (!a) return 2;
  if (!b) return 1;
  return strcmp(a, b) == 0 ? 0 : 1;
}

void touchIfChanged(uint8_t newValue, uint8_t *old, int32_t id) {
  if (!old || *old == newValue) return;
  *old = newValue;
  configFile.touch(id);
}

// The least of the editor state: no external editor is known to work on a loaded file.
bool editorActive() { return false; }

int32_t bookmarkSetInUse() { return activeBookmarkSet; }
