// The viewer's own start options, BVIEW_CONFIG, and the configuration load in between.
#include "config/command_line.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "base/message_box.h"
#include "base/text_utils.h"
#include "config/bookmark_set_name.h"
#include "config/config_file.h"
#include "config/config_reader.h"
#include "config/program_switches.h"
#include "config/settings_store.h"
#include "net/ftp_client.h"
#include "base/app_log.h"
#include "text/neighbours.h"

uint8_t syntaxHighlighting = 1;
uint8_t verboseStartup = 0;
uint8_t noDictionary = 0;
char viewClassId[101] = {};
char commandLineBackground[210] = {};

namespace {

bool isOptionEnd(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// An option without value: its word up to white space, then the blanks behind it.
void skipOption(const char **cursor) {
  const char *c = *cursor;
  while (*c && !isOptionEnd(*c)) c++;
  while (*c == ' ') c++;
  *cursor = c;
}

// The option word, then the value up to the next blank (cut to size - 1 characters), then the
// blanks behind it. optionLength 0 skips the whole option word.
void takeValue(const char **cursor, size_t optionLength, char *buffer, int size) {
  const char *c = *cursor;
  if (optionLength)
    c += optionLength;
  else
    while (*c && !isOptionEnd(*c)) c++;
  while (*c == ' ') c++;
  const char *end = c;
  while (*end && *end != ' ') end++;
  copySpan(c, end - c, buffer, size);
  while (*end == ' ') end++;
  *cursor = end;
}

// The option word, then a path value as a command line writes it: a path with blanks stands in
// double quotes (the shell and Wine quote it so), which go; 2n backslashes in front of a quote
// are n backslashes, 2n + 1 are n and a quote that is part of the value (a trailing backslash
// inside quotes comes doubled). The value ends at a blank outside quotes and is cut to size - 1
// characters; the blanks behind it are skipped.
void takePathValue(const char **cursor, char *buffer, int size) {
  const char *c = *cursor;
  while (*c && !isOptionEnd(*c)) c++;
  while (*c == ' ') c++;
  std::string value;
  bool quoted = false;
  while (*c && (quoted || !isOptionEnd(*c))) {
    if (*c == '\\') {
      const char *run = c;
      while (*c == '\\') c++;
      size_t slashes = static_cast<size_t>(c - run);
      if (*c != '"') {
        value.append(slashes, '\\');
        continue;
      }
      value.append(slashes / 2, '\\');
      if (slashes % 2) {
        value += '"';
        c++;
        continue;
      }
    }
    if (*c == '"') {
      quoted = !quoted;
      c++;
      continue;
    }
    value += *c++;
  }
  copyBounded(buffer, value.c_str(), size);
  while (*c == ' ') c++;
  *cursor = c;
}

// Splits the kept BVIEW_CONFIG text in place and applies its pairs.
void applyEnvironmentItems(ConfigFile &config, char *text) {
  char *item = text;
  while (*item) {
    // A font item takes a face name and four numbers along.
    int commas = startsWith(item, "mainfont") ? 5 : 1;
    char *end = item;
    while (*end) {
      if (*end == ',' && --commas == 0) break;
      end++;
    }
    char *next = *end ? end + 1 : end;
    *end = '\0';
    char *value = strchr(item, ':');
    if (value)
      *value++ = '\0';
    else
      value = end;
    if (startsWith(item, "linux")) {
      config.linuxMode = 1;
    } else if (item[0]) {
      logMessage("key=%s val=%s", item, value);
      const uint32_t problemsBefore = problemMessageCount();
      config.applyKeyword(item, value);
      if (problemMessageCount() != problemsBefore)
        logMessage("![note] ... in BVIEW_CONFIG, key word %.100s", item);
    }
    item = next;
  }
}

// A configuration that could not be read is not ignored without a word: its settings are
// missing from the start on.
void reportConfigLoadFailure(const ConfigFile &config, int result) {
  const char *path = config.configPath[0] ? config.configPath : "[no path]";
  char where[40] = "";
  if (config.loadErrorLine > 0)
    snprintf(where, sizeof where, "line %ld: ", static_cast<long>(config.loadErrorLine));
  char text[1200];
  snprintf(text, sizeof text,
           "%s\n\n%s\n\n%s%s\n\n%s",
           result == 9 ? "The configuration file cannot be read:"
                       : "The configuration file cannot be read completely:",
           path, where, config.loadError[0] ? config.loadError : "unknown problem",
           result == 9 ? "None of its settings are applied."
                       : "The settings from that line on are not applied.");
  showMessageBox(text, "Configuration file error", BOX_OK | BOX_ICONWARNING);
}

}  // namespace

int ConfigFile::parseCommandLine(const char **cursor) {
  commandLineBackground[0] = '\0';
  const char *environment = getenv("BVIEW_CONFIG");
  if (environment && strstr(environment, "linux")) linuxMode = 1;

  const char *c = *cursor;
  for (;;) {
    if (startsWith(c, "-linux")) {
      linuxMode = 1;
      skipOption(&c);
    } else if (startsWith(c, "-trace")) {
      traceMode = 1;
      skipOption(&c);
    } else if (startsWith(c, "-conf")) {
      std::unique_ptr<char[]> name(new (std::nothrow) char[4087]);
      if (!name) return reportOutOfMemory(2112901, 4087) + 9;
      takePathValue(&c, name.get(), 4087);
      setPath(name.get());
    } else {
      break;
    }
  }

  int loaded = load();
  if (loaded == 1 || loaded == 9) reportConfigLoadFailure(*this, loaded);

  if (environment) {
    logMessage(" ");
    logMessage("using BVIEW_CONFIG");
    size_t len = strlen(environment);
    const char *start = environment;
    if (len >= 2 && environment[0] == '"' && environment[len - 1] == '"') {
      start++;
      len -= 2;
    }
    envConfigText.reset(new (std::nothrow) char[len + 1]);
    if (!envConfigText) return reportOutOfMemory(2112902, static_cast<int64_t>(len)) + 9;
    memcpy(envConfigText.get(), start, len);
    envConfigText[len] = '\0';
    applyEnvironmentItems(*this, envConfigText.get());
    logMessage(" ");
  }

  for (;;) {
    if (startsWith(c, "-linux") || startsWith(c, "-conf")) {
      showMessageBox("-linux or -conf must be specified\nas the very first options", "error",
                     BOX_OK | BOX_ICONERROR);
      *cursor = c;
      return 9;
    } else if (startsWith(c, "-resize")) {
      viewBorders = 1;
      skipOption(&c);
    } else if (startsWith(c, "-nocache")) {
      settingsStore.setFlag(SET_DISPLAYCACHE, 0);
      skipOption(&c);
    } else if (startsWith(c, "-lean")) {
      leanMode = 1;
      masterMode = 0;
      skipOption(&c);
    } else if (startsWith(c, "-edit")) {
      skipOption(&c);
    } else if (startsWith(c, "-iso")) {
      masterMode = 0;
      skipOption(&c);
    } else if (startsWith(c, "-over")) {
      masterMode = 0;
      viewBorders = 0;
      skipOption(&c);
    } else if (startsWith(c, "-back")) {
      takePathValue(&c, commandLineBackground, sizeof commandLineBackground);
    } else if (startsWith(c, "-base") || startsWith(c, "-cfg1")) {
      skipOption(&c);
    } else if (startsWith(c, "-noshl")) {
      syntaxHighlighting = 0;
      skipOption(&c);
    } else if (startsWith(c, "-bulk")) {
      setBulkMode(1);
      skipOption(&c);
    } else if (startsWith(c, "-nodict")) {
      noDictionary = 1;
      skipOption(&c);
    } else if (startsWith(c, "-fastload")) {
      fastLoad = 1;
      skipOption(&c);
    } else if (startsWith(c, "-verbose")) {
      verboseStartup = 1;
      skipOption(&c);
    } else if (startsWith(c, "-id ")) {
      takeValue(&c, 4, viewClassId, sizeof viewClassId);
    } else if (startsWith(c, "-area ")) {
      takeValue(&c, 6, areaText, sizeof areaText);
      spaceText[0] = '\0';
    } else if (startsWith(c, "-space ")) {
      takeValue(&c, 7, spaceText, sizeof spaceText);
      areaText[0] = '\0';
    } else if (strcmp(c, "-max") == 0 || startsWith(c, "-max ")) {
      copyBounded(spaceText, "0", sizeof spaceText);
      areaText[0] = '\0';
      skipOption(&c);
    } else if (startsWith(c, "-h ") || startsWith(c, "-help ")) {
      helpFlag = 1;
      skipOption(&c);
    } else if (startsWith(c, "-find ")) {
      takeValue(&c, 6, findMask, sizeof findMask);
    } else if (startsWith(c, "-path ")) {
      takeValue(&c, 6, pathMask, sizeof pathMask);
    } else if (startsWith(c, "-book")) {
      char path[1015];
      takePathValue(&c, path, sizeof path);
      trimBookmarkSetName(path);
      settingsStore.setBookmarksPath(path);
      bookFlag = 1;
      logMessage("using -book \"%s\"", settingsStore.bookmarksPath());
    } else if (startsWith(c, "-clean")) {
      settingsStore.setFlag(SET_ASSIST, 0);
      settingsStore.setFlag(SET_SCROLLALL, 0);
      skipOption(&c);
    } else if (startsWith(c, "-noassist")) {
      settingsStore.setFlag(SET_ASSIST, 0);
      skipOption(&c);
    } else if (startsWith(c, "-assist")) {
      settingsStore.setFlag(SET_ASSIST, 1);
      skipOption(&c);
    } else if (startsWith(c, "-miles")) {
      settingsStore.setFlag(SET_SHOWMILES, 1);
      skipOption(&c);
    } else {
      break;
    }
  }

  if (commandLineBackground[0]) backgroundName = commandLineBackground;
  if (!bookmarkHome[0]) setBookmarkHome("$bviewhome\\bviewbook");
  *cursor = c;
  return 0;
}
