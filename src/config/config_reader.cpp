// Finding and reading bview-config.txt: the search for the file, the parser of its lines and the
// user key commands it defines.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "base/file_system.h"
#include "base/text_match.h"
#include "base/text_utils.h"
#include "commands/command_helpers.h"
#include "config/builtin_config_text.h"
#include "config/config_file.h"
#include "config/config_reader.h"
#include "config/settings_store.h"
#include "config/shell_installer.h"
#include "files/file_status.h"
#include "base/app_log.h"
#include "text/key_translation.h"
#include "text/neighbours.h"
#include "text/program_info.h"

// The result is the text pointer itself, not the place behind the word, so callers that want the
// remainder add the length on their own. A null argument gives null, and an empty word matches
// every text.
const char *startsWith(const char *text, const char *word) {
  if (!text || !word) return nullptr;
  return strncmp(text, word, strlen(word)) == 0 ? text : nullptr;
}

// Gives callers with a writable text a writable pointer back; the const version does the
// comparing.
char *startsWith(char *text, const char *word) {
  return const_cast<char *>(startsWith(static_cast<const char *>(text), word));
}

// Copies the text up to the next delimiter and steps behind it. 0 means a delimiter was found, 1
// that the text ended with this token, 2 that the token was too long. Only 0 moves the cursor and
// sets the delimiter, so after 1 the cursor still stands at the start of the last token and a
// caller that loops must step on by itself.
int nextToken(const char **cursor, char *buffer, int size, const char *delimiters,
              char *delimiter) {
  const char *start = *cursor;
  size_t length = strcspn(start, delimiters);
  // Nine bytes of the buffer stay in reserve: with size 100 a token may have up to 91 characters,
  // and a size below 10 is refused outright. A refused token leaves an empty string behind instead
  // of a shortened one.
  if (size < 10 || length > static_cast<size_t>(size - 9)) {
    if (size > 0) buffer[0] = '\0';
    return 2;
  }
  memcpy(buffer, start, length);
  buffer[length] = '\0';
  if (!start[length]) return 1;
  if (delimiter) *delimiter = start[length];
  *cursor = start + length + 1;
  return 0;
}

// A char ** does not convert to const char **, so the cursor travels through a local pointer and
// is written back afterwards.
int nextToken(char **cursor, char *buffer, int size, const char *delimiters, char *delimiter) {
  const char *c = *cursor;
  int result = nextToken(&c, buffer, size, delimiters, delimiter);
  *cursor = const_cast<char *>(c);
  return result;
}

// Returns 3 when the text had to be cut or there is no buffer, otherwise 0. With length 10 and
// size 8, seven characters and the terminator are stored and the result is 3. A negative length
// counts as nothing to copy and gives an empty string with result 0.
int copySpan(const char *text, int64_t length, char *buffer, int size) {
  if (size <= 0) return 3;
  int64_t n = length < size - 1 ? length : size - 1;
  if (n < 0) n = 0;
  memcpy(buffer, text, static_cast<size_t>(n));
  buffer[n] = '\0';
  return n < length ? 3 : 0;
}

namespace {

constexpr int kSpecialFolderPersonal = 5;  // the user's documents folder

void trace(const char *format, const char *text = "") {
  if (traceMode) logMessage(format, text);
}

// The folder part of a path: up to its last separator, or empty.
std::string folderOf(const char *path) {
  const char *cut = nullptr;
  for (const char *p = path; *p; p++)
    if (*p == '\\' || *p == '/') cut = p;
  return std::string(path, cut ? static_cast<size_t>(cut - path) : 0);
}

// An empty part counts as not contained. The match may lie anywhere in the text, which lets a
// fragment such as "\Program Files" match a path on whichever drive it is.
bool containsNoCase(const char *text, const char *part) {
  return part[0] && findTextNoCase(text, part);
}

// Per command: at most 40 characters of its first 80, white space shown as single blanks.
void shortCommand(const char *command, char *out, int size) {
  int n = 0;
  bool lastBlank = false;
  // The limit on i bounds how much of a long command is read, the limits on n how much is written;
  // size - 1 keeps room for the terminator.
  for (int i = 0; command[i] && i < 80 && n < 40 && n < size - 1; i++) {
    char c = command[i];
    if (c == '\t' || c == '\r' || c == '\n') c = ' ';
    if (c == ' ' && lastBlank) continue;
    lastBlank = c == ' ';
    out[n++] = c;
  }
  out[n] = '\0';
}

bool isWhite(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The line that follows every problem the reader reports: the messages themselves name an id, a
// value or nothing, and a user needs the file, the line and the word to find it.
void notePlace(const char *path, long line, const char *what) {
  if (line > 0)
    logMessage("![note] ... in config file %s, line %ld, %s", path, line, what);
  else
    logMessage("![note] ... in config file %s, %s", path, what);
}

void noteKeywordPlace(const char *path, long line, const char *key) {
  char what[120];
  // The cap of 100 characters plus the nine of "key word " fits the buffer with its terminator,
  // however long the word in the file is.
  snprintf(what, sizeof what, "key word %.100s", key);
  notePlace(path, line, what);
}

// The comparison is case-sensitive and the whole name must fit: "f5", "a" and "7" pass, "F5" does
// not. Names starting with xbutton or num need a digit and then a direction, so "xbutton1down" and
// "num5up" pass while "xbutton1" alone fails.
bool isKnownKeyName(const char *name) {
  static const char *const fixed[] = {"f5", "f6", "f7", "f8", "f9", "f10", "f11", "f12",
                                      "mbuttondown", "mbuttonup"};
  for (const char *k : fixed)
    if (strcmp(name, k) == 0) return true;
  size_t len = strlen(name);
  if (len == 1) return (name[0] >= '0' && name[0] <= '9') || (name[0] >= 'a' && name[0] <= 'z');
  auto upDown = [](const char *rest) { return strcmp(rest, "up") == 0 || strcmp(rest, "down") == 0; };
  if (startsWith(name, "xbutton") && name[7] >= '1' && name[7] <= '9') return upDown(name + 8);
  if (startsWith(name, "num") && name[3] >= '0' && name[3] <= '9') return upDown(name + 4);
  return false;
}

}  // namespace

int ConfigFile::setPath(const char *path) {
  copyBounded(configPath, path, static_cast<int>(sizeof configPath));
  return 0;
}

// Settles which file is used and stores the path in configPath, whose buffer is also what the
// caller gets back. The first step that yields a path ends the search. A path is returned even if
// no file exists there, so callers must look at found before reading.
const char *ConfigFile::locate(bool force, bool *found) {
  bool dummy = false;
  if (!found) found = &dummy;
  // A path set earlier, by setPath or by a former search, is kept and only its existence is
  // checked again. Only force starts a new search.
  if (configPath[0] && !force) {
    *found = fileExists(configPath, false);
    return configPath;
  }
  *found = false;
  auto take = [&](const std::string &path, bool exists) {
    copyBounded(configPath, path.c_str(), static_cast<int>(sizeof configPath));
    *found = exists;
    return configPath;
  };
  const char *exe = ownExecutablePath();
  const std::string exeFolder = exe ? folderOf(exe) : std::string();

  // 1. The portable edition keeps everything beside itself.
  if (portableMode) {
    if (!exe) {
      logError(0, "cannot find own executable path");
    } else {
      std::string dataDir = exeFolder + "\\Data";
      bool haveDir = isDir(dataDir.c_str());
      if (!haveDir) {
        if (fsMakeDir(dataDir.c_str()) == 0 && isDir(dataDir.c_str())) {
          trace("[note] created config data dir:");
          trace("[note] %s", dataDir.c_str());
          haveDir = true;
        } else {
          logError(0, "cannot create Data dir for portable executable:");
          logError(0, "%s", dataDir.c_str());
        }
      }
      // With a Data folder at hand the search ends here, whether or not the file exists yet, so
      // the portable edition does not pick up a file from elsewhere. Without the folder it goes on
      // with the ordinary steps below.
      if (haveDir) {
        std::string path = dataDir + "\\" + kConfigFileName;
        bool exists = fileExists(path.c_str(), false);
        trace(exists ? "using config: %s" : "suggest config: %s", path.c_str());
        return take(path, exists);
      }
    }
  }

  // 2. The folders of PATH, never the current folder: a bview-config.txt that merely lies in
  // the folder the program was started from must not bring its key commands along.
  char programFiles[300];
  shellInstaller.programFilesFolder(programFiles, sizeof programFiles);
  // If the system names no such folder, this fragment without a drive letter stands in, so that
  // the checks below still recognise an installed program.
  if (!programFiles[0]) copyBounded(programFiles, "\\Program Files", sizeof programFiles);
  const char *hit = findFileInPath(kConfigFileName, 1);
  // A file found below Program Files is passed over and the search continues with the next step.
  if (hit && !containsNoCase(hit, programFiles)) {
    trace("config: using folder from PATH");
    return take(hit, true);
  }
  trace("no config: in PATH folders");

  // 3. Beside the program, unless it was installed below Program Files.
  bool exeInProgramFiles = exe && containsNoCase(exe, programFiles);
  const std::string besideExe = exeFolder + "\\" + kConfigFileName;
  if (exe && !exeInProgramFiles) {
    if (fileExists(besideExe.c_str(), false)) {
      trace("config: using exe parallel path");
      return take(besideExe, true);
    }
    trace("no config: %s", besideExe.c_str());
  }

  // 4. The documents folder.
  char docs[562] = {};
  if (shellInstaller.specialFolderPath(kSpecialFolderPersonal, docs, sizeof docs) != 0) {
    logMessage("get own docs failed (1)");
    docs[0] = '\0';
  } else if (!docs[0]) {
    logMessage("get own docs failed (2)");
  } else {
    std::string candidate = std::string(docs) + "\\BrelvinView\\" + kConfigFileName;
    if (fileExists(candidate.c_str(), false)) {
      trace("config: using mydocs\\BrelvinView");
      return take(candidate, true);
    }
    candidate = std::string(docs) + "\\" + kConfigFileName;
    if (fileExists(candidate.c_str(), false)) {
      trace("config: using mydocs");
      return take(candidate, true);
    }
    trace("no config: %s", candidate.c_str());
  }
  copyBounded(docsPath, docs, sizeof docsPath);

  // 5. Nothing found: suggest where a new file should go.
  std::string suggestion;
  // A forced search, an unknown program path or an installed program leads to the documents
  // folder, and without one to the bare file name. Otherwise the file goes beside the program: for
  // a program in C:\Tools the suggestion is C:\Tools\bview-config.txt.
  if (force || !exe || exeInProgramFiles)
    suggestion = docs[0] ? std::string(docs) + "\\" + kConfigFileName : kConfigFileName;
  else
    suggestion = besideExe;
  trace("suggest: %s", suggestion.c_str());
  return take(suggestion, false);
}

bool ConfigFile::applyLinuxDefaults(char *text) {
  char *line = strstr(text, "\nlinux default");
  if (!line) {
    logError(0, "missing field in default config\n");
    return false;
  }
  // Offset 7 skips the line feed, "linux" and the blank. "on" with five blanks is exactly as long
  // as "default", so the text keeps its length and its offsets still match those of the untouched
  // copy, on which loadFromText relies.
  memcpy(line + 7, "on     ", 7);
  return true;
}

// Checks a command of the form word, blank, optional modifiers joined by '+', key name, as in
// "view ctrl+f5". Nothing is changed or stored; the caller adds the command after a true result.
// The flags may be null, and otherwise report whether the key belongs to the numeric keypad.
bool ConfigFile::parseKeyCommand(char *cursor, int32_t *flags) {
  if (flags) *flags = 0;
  const char *c = cursor;
  char word[100];
  char delimiter = 0;
  if (nextToken(&c, word, sizeof word, " ", &delimiter) != 0) {
    logError(0, "wrong command syntax: %s", cursor);
    return false;
  }
  char token[100];
  char previous[100] = {};
  for (;;) {
    int rc = nextToken(&c, token, sizeof token, "+ \t\r\n", &delimiter);
    if (rc == 2) {
      logError(0, "wrong command syntax: %s", cursor);
      return false;
    }
    // Result 1 leaves the cursor in front of the key name and the delimiter at its former value.
    // Both are set here because the message for an unsupported key works out its length from them.
    if (rc == 1) {
      // The key name ends the text.
      c += strlen(c);
      delimiter = 0;
    }
    if (rc == 0 && delimiter == '+') {
      if (strcmp(token, "alt") != 0 && strcmp(token, "ctrl") != 0 && strcmp(token, "shift") != 0) {
        logError(0, "unknown modifier: %s", token);
        logMessage("[note] ... use ctrl or shift.");
        return false;
      }
      // Comparing first letters is enough, since alt, ctrl and shift all start differently. For
      // "ctrl+alt+f5", 'a' is smaller than 'c', so the command is refused and "alt+ctrl" is
      // proposed. A fixed order leaves one spelling for each combination.
      if (previous[0] && token[0] < previous[0]) {
        logError(0, "wrong modifier sequence: %s+%s", previous, token);
        logMessage("[note] ... use %s+%s instead (alphabetical).", token, previous);
        return false;
      }
      copyBounded(previous, token, sizeof previous);
      continue;
    }
    break;
  }
  if (!token[0]) {
    logError(0, "wrong command syntax: %s", cursor);
    return false;
  }
  if (!isKnownKeyName(token)) {
    // The cursor stands one behind the delimiter. For "view ctrl+foo x" that is 14, less one gives
    // 13, and the message shows "view ctrl+foo". At the end of the text there is no delimiter to
    // take off.
    int readSoFar = static_cast<int>(c - cursor);
    if (delimiter) readSoFar--;  // not the white space behind the name
    logMessage("[note] unsupported key: \"%.*s\"", readSoFar, cursor);
    return false;
  }
  if (flags && startsWith(token, "num")) *flags |= kKeyCommandNumpad;
  return true;
}

bool ConfigFile::hasUserCommand(const char *name) const {
  if (!userCommands || !name || !name[0]) return false;
  size_t len = strlen(name);
  for (int32_t i = 0; i < userCommands->numberOfEntries(); i++) {
    const char *command = userCommands->getEntry(i, 301);
    // The white space behind the name makes it match whole words only: "view" finds "view f5" but
    // not "viewer f5". An equal prefix guarantees that command[len] is still inside the string, at
    // most its terminator.
    if (command && strncmp(command, name, len) == 0 && isWhite(command[len])) return true;
  }
  return false;
}

void ConfigFile::logUserCommand(const char *command) const {
  char text[50];
  shortCommand(command, text, sizeof text);
  logMessage("![blue] on %s", text);
}

void ConfigFile::listUserCommands() const {
  if (!userCommands || userCommands->numberOfEntries() == 0) {
    logMessage("[note] no user defined commands found.");
    return;
  }
  logMessage(" ");
  logMessage("[note] user defined commands:");
  for (int32_t i = 0; i < userCommands->numberOfEntries(); i++) {
    const char *command = userCommands->getEntry(i, 302);
    if (command) logUserCommand(command);
  }
  logMessage(" ");
}

namespace {

// Collects a configuration line that the time-of-day schedule reads; 9 when memory runs out.
int keepTimeLine(std::unique_ptr<StringTable> &lines, const char *text) {
  // The table is created with the first such line, so a null pointer means that the configuration
  // holds none.
  if (!lines) {
    lines.reset(new (std::nothrow) StringTable());
    if (!lines) return 9;
  }
  return lines->addEntry(text);
}

}  // namespace

void ConfigFile::noteLoadStop(const char *position, const char *problem, const char *lineStart) {
  // New lines can go only where the reader stands at the start of a line: in front of the
  // block or command that the stop lies in.
  int32_t stop = lineOfPosition(lineStart);
  if (!loadStopLine || (stop > 0 && stop < loadStopLine)) loadStopLine = stop;
  int32_t line = lineOfPosition(position);
  // A null problem still moves the stop line above but leaves the error text and its line alone.
  if (problem && (!loadError[0] || (line > 0 && line < loadErrorLine))) {
    loadErrorLine = line;
    copyBounded(loadError, problem, sizeof loadError);
  }
}

// Returns 9 if the file exists but cannot be read, otherwise the result of loadFromText. The
// loaded file text is freed afterwards, so nothing set while reading may point into it; pointers
// belong into workingText.
int ConfigFile::load() {
  fileUnread = 0;
  bool found = false;
  const char *path = locate(false, &found);
  // Without a file the built-in text is read by the same parser. The suggested path goes along and
  // appears in the messages.
  if (!found) return loadFromText(builtinConfigText, builtinConfigTextLength, path);
  int64_t length = 0;
  char *fileText = loadFileWithSize(path, &length);
  if (!fileText) {
    // What is in memory is not the file: a save must not replace the file with it.
    fileUnread = 1;
    loadStopLine = loadErrorLine = 0;
    copyBounded(loadError, "the file cannot be read", sizeof loadError);
    return 9;
  }
  fileTime = getFileTime(path);
  int rc = loadFromText(fileText, length, path);
  free(fileText);
  return rc;
}

// Reads the text from top to bottom, cutting workingText into strings in place. Returns 1 if a
// problem ended the reading early and 9 if the text could not be copied. A faulty key command,
// language definition or value is reported and skipped, while a block without an end stops the
// reader because the place to continue is unknown. Lines handled before a stop stay in effect.
int ConfigFile::loadFromText(const char *source, int64_t length, const char *path) {
  loadStopLine = loadErrorLine = 0;
  versionLineRead = 0;
  loadError[0] = '\0';
  // The name may point into the old workingText, which setText is about to replace.
  backgroundName = nullptr;
  numericKeypadFlag = 0;
  timeLines.reset();
  userCommands.reset(new (std::nothrow) StringTable());
  if (!userCommands) {
    reportOutOfMemory(2112801, -1);
    copyBounded(loadError, "out of memory", sizeof loadError);
    return 9;
  }
  clearTouched();

  // The untouched copy is the text as read, so that a save never writes the linux mode's
  // default back into the user's file.
  const char *nul = static_cast<const char *>(memchr(source, '\0', static_cast<size_t>(length)));
  bool crcr = false;
  for (int64_t i = 0; i + 1 < length && !crcr; i++) crcr = source[i] == '\r' && source[i + 1] == '\r';
  if (crcr) {
    logMessage("[note] warn: config file contains CRCR combination");
    logMessage("... will be repaired on next save.");
  }
  if (setText(source, length) != 0) {
    logError(0, "out of memory while loading config");
    copyBounded(loadError, "out of memory", sizeof loadError);
    return 9;
  }
  if (linuxMode && !applyLinuxDefaults(workingText.get()))
    notePlace(path, 0, "no line \"linux default\" for the key word linux");

  logMessage("using %s", path);
  settingsStore.init();

  // A NUL byte would silently end the text there. The reader stops in front of its line and
  // says so; the lines behind it stay unread until the byte is gone.
  if (nul) {
    // The byte was found in the source, and its offset is carried over to the working copy. Its
    // line number has to be taken before the text is cut at the start of the line.
    char *at = workingText.get() + (nul - source);
    char *lineStart = at;
    while (lineStart > workingText.get() && lineStart[-1] != '\n') lineStart--;
    long number = static_cast<long>(lineOfPosition(at));
    logError(0, "config file holds a NUL byte in line %ld, the rest is not read:", number);
    logMessage("[note] %s", path);
    noteLoadStop(lineStart, "the file holds a NUL byte; the rest of the file is not read", lineStart);
    *lineStart = '\0';
  }

  bool versionSeen = false;
  char *p = workingText.get();
  // Where the reader last stood at the start of a line (a language block may end inside one).
  const char *lineStart = p;
  const char *untouched = untouchedText.get();
  while (*p) {
    // The line feed is looked up in the untouched copy because the reader overwrites those in the
    // working text with terminators. Both texts have the same offsets, so p - workingText fits
    // either.
    if (p == workingText.get() || untouched[p - workingText.get() - 1] == '\n') lineStart = p;
    // a. A user key command, with its continuation lines.
    if (startsWith(p, "on ")) {
      char *command = p + 3;
      char *end = strchr(command, '\n');
      // A following line belongs to the command if it starts with a blank, a tab or "//". The
      // command is stored as one string with its inner line feeds, which shortCommand later shows
      // as blanks.
      while (end && (end[1] == ' ' || end[1] == '\t' || (end[1] == '/' && end[2] == '/')))
        end = strchr(end + 1, '\n');
      char *next = end ? end + 1 : command + strlen(command);
      if (end) *end = '\0';
      p = next;
      // Tested before parseKeyCommand, which would take the line for a key command and look for a
      // key name in it.
      if (startsWith(command, "time")) {
        if (keepTimeLine(timeLines, command) != 0) return reportOutOfMemory(2112802, -1) + 9;
        continue;
      }
      int32_t flags = 0;
      if (!parseKeyCommand(command, &flags)) {
        char what[80];
        int shown = static_cast<int>(strcspn(command, "\n"));
        // Only the first line of the command is quoted, and at most 40 characters of it, as
        // continuation lines may follow.
        snprintf(what, sizeof what, "key command \"on %.*s\"", shown < 40 ? shown : 40, command);
        notePlace(path, static_cast<long>(lineOfPosition(command)), what);
        continue;
      }
      if (userCommands->addEntry(command) != 0) return reportOutOfMemory(2112803, -1) + 9;
      if (traceMode) {
        char text[50];
        shortCommand(command, text, sizeof text);
        logMessage("[blue] on %s", text);
      }
      // The flag is set by the first keypad command, so the notice appears once per load.
      if ((flags & kKeyCommandNumpad) && !numericKeypadFlag) {
        numericKeypadFlag = 1;
        logMessage("[note] numeric keypad is used for user functions.");
        logMessage("... due to command \"%.20s\"", command);
      }
      continue;
    }

    // b. A syntax language block.
    char *s = p;
    while (*s == ' ' || *s == '\t') s++;
    if (startsWith(s, "<Language ")) {
      char *close = strstr(s, "</Language>");
      if (!close) {
        logError(0, "missing </Language> in config after:");
        logMessage("[blue] %.50s", s);
        notePlace(path, static_cast<long>(lineOfPosition(s)), "language block");
        noteLoadStop(s, "missing </Language>", lineStart);
        return 1;
      }
      char *after = close + strlen("</Language>");
      // The next position must be taken before the character behind the closing tag is overwritten
      // to end the block. With a line feed there, reading goes on at the following line; with a
      // carriage return, it goes on at the line feed, which then reads as an empty line.
      char *next = *after ? after + 1 : after;
      *after = '\0';
      char *cursor = s;
      char *errorPosition = nullptr;
      long result = languages.parseLanguage(&cursor, &errorPosition);
      // The block's bounds are already known, so an error inside it costs only this language and
      // reading continues behind the closing tag.
      if (result != 0) {
        logMessage("[error] syntax error %ld near \"%.50s\"", result,
                   errorPosition ? errorPosition : s);
        logMessage("[note] within \"%.50s\"", s);
        notePlace(path, static_cast<long>(lineOfPosition(errorPosition ? errorPosition : s)),
                  "language block");
      }
      p = next;
      continue;
    }

    // c. Any other line.
    char *lineEnd = strchr(p, '\n');
    char *next = lineEnd ? lineEnd + 1 : p + strlen(p);
    if (lineEnd) *lineEnd = '\0';
    // Files with CR LF line ends leave the CR at the end of the line; it has to go before the
    // blanks in front of it can be trimmed.
    char *cr = strchr(p, '\r');
    if (cr) *cr = '\0';
    trimRightBlanks(p);
    char *line = p;
    p = next;
    if (!line[0] || startsWith(line, "//")) continue;
    if (line[0] == ' ' || line[0] == '\t') {
      long number = lineOfPosition(line);
      if (number > 0)
        logMessage("blank at line start in config line %ld:", number);
      else
        logMessage("blank at line start in config file line:");
      logMessage("![note] \"%s\"", line);
      logMessage("![note] please remove all superfluous whitespace.");
      const char *word = line + strspn(line, " \t");
      char key[100];
      copySpan(word, static_cast<int64_t>(strcspn(word, " \t")), key, sizeof key);
      noteKeywordPlace(path, number, key);
      // An indented line ends the reading but not with an error return: the break leads to the
      // closing steps, so everything above the line is applied. The null problem records where
      // reading stopped without an error text.
      noteLoadStop(line, nullptr, lineStart);
      break;
    }

    // d. A block comment.
    if (startsWith(line, "/*")) {
      char *close = strstr(line + 2, "*/");
      if (close) {
        if (close[2]) {
          logError(0, "text not allowed after */ within config line:");
          logMessage("[blue] %.50s", line);
          notePlace(path, static_cast<long>(lineOfPosition(line)), "block comment");
          noteLoadStop(line, "text not allowed after */", lineStart);
          return 1;
        }
        continue;
      }
      // The search goes on from p because the line's own end is now a terminator, at which a
      // search from the line would stop.
      close = strstr(p, "*/");
      if (!close) {
        logError(0, "missing block comment close in config after:");
        logMessage("[blue] %.50s", line);
        logMessage("[error] ... need a line containing just */");
        notePlace(path, static_cast<long>(lineOfPosition(line)), "block comment");
        noteLoadStop(line, "missing block comment close */", lineStart);
        return 1;
      }
      char *behind = close + 2;
      char *behindEnd = behind + strcspn(behind, "\n");
      for (char *t = behind; t < behindEnd; t++) {
        if (*t != ' ' && *t != '\t' && *t != '\r') {
          logError(0, "text not allowed after */ in config:");
          int lineLength = static_cast<int>(strcspn(close, "\r\n"));
          logMessage("[blue] %.*s", lineLength < 50 ? lineLength : 50, close);
          logMessage("[note] within: %.50s", line);
          notePlace(path, static_cast<long>(lineOfPosition(close)), "block comment");
          noteLoadStop(line, "text not allowed after */", lineStart);
          return 1;
        }
      }
      p = *behindEnd ? behindEnd + 1 : behindEnd;
      continue;
    }

    // e. A key word and its value.
    char *key = line;
    // Without a value the pointer stands on the terminator, so value is then an empty string and
    // not null. "abc   12" splits into "abc" and "12".
    char *value = line + strcspn(line, " \t");
    if (*value) {
      *value++ = '\0';
      while (*value == ' ' || *value == '\t') value++;
    }
    // A separator line may itself consist of '=' characters, so that key is exempt. For other keys
    // the line is reported and skipped.
    if (strcmp(key, "separatorline") != 0 && value[0] == '=') {
      logError(0, "config file entry \"%s\" : do not use '=' to set a value.", key);
      noteKeywordPlace(path, static_cast<long>(lineOfPosition(key)), key);
      continue;
    }
    size_t valueLength = strlen(value);
    if (valueLength > 1) {
      // Scanning from the right cuts at the last "//" only, together with the blanks before it:
      // "a//b // c" becomes "a//b". A value that starts with its only "//" becomes empty.
      for (char *r = value + valueLength - 2; r >= value; r--) {
        if (r[0] == '/' && r[1] == '/') {
          *r = '\0';
          while (r > value && (r[-1] == ' ' || r[-1] == '\t')) *--r = '\0';
          break;
        }
      }
    }

    // f. The version line comes first.
    if (!versionSeen) {
      // First means the first key word: comments, key commands and language blocks are handled
      // further up and may precede it. A value that is not a number gives version 0.
      if (strcmp(key, "config-version") != 0) {
        logError(0, "within config file %s :", path);
        logError(0, "config-version must be first entry.");
        noteKeywordPlace(path, static_cast<long>(lineOfPosition(key)), key);
        noteLoadStop(key, "config-version must be first entry.", lineStart);
        return 1;
      }
      configVersion = atoi(value);
      versionSeen = true;
      versionLineRead = 1;
      continue;
    }

    // The time-of-day schedule reads these lines itself.
    if (startsWith(key, "time")) {
      // Key and value were separated by a terminator above and are joined again with one blank,
      // whatever white space the file had between them.
      std::string text = value[0] ? std::string(key) + " " + value : std::string(key);
      if (keepTimeLine(timeLines, text.c_str()) != 0) return reportOutOfMemory(2112804, -1) + 9;
      continue;
    }

    // g. Everything else.
    const uint32_t problemsBefore = problemMessageCount();
    const long keyLine = static_cast<long>(lineOfPosition(key));
    if (applyKeyword(key, value) != 0) logMessage("![note] ... near config file line %ld", keyLine);
    if (problemMessageCount() != problemsBefore) noteKeywordPlace(path, keyLine, key);
  }

  if (languages.count > 0) logMessage("%ld languages loaded.", static_cast<long>(languages.count));
  profileName = "default";
  applied = 1;
  // A NUL byte counts as an early stop even though the lines in front of it were read and applied.
  return nul ? 1 : 0;
}

// The new object is built in the same storage, so pointers to the ConfigFile itself stay usable,
// while pointers into its old texts do not.
void ConfigFile::clear() {
  languages.clear();
  // A fresh object: everything owned is freed with the old one.
  this->~ConfigFile();
  new (this) ConfigFile();
}

// Copies the working text, the environment text and the background name with its alignment.
// Everything else stays as in a fresh object, so key commands and languages are not taken over.
// The other object must not be this one, since clear runs first.
int ConfigFile::copyFrom(const ConfigFile &other) {
  clear();
  if (other.workingText) {
    // The trailing parentheses zero the array, so the ten extra bytes terminate the copied text.
    std::unique_ptr<char[]> copy(new (std::nothrow) char[other.workingLength + 10]());
    if (!copy) return reportOutOfMemory(2112805, other.workingLength) + 9;
    memcpy(copy.get(), other.workingText.get(), static_cast<size_t>(other.workingLength));
    workingText = std::move(copy);
    workingLength = other.workingLength;
  }
  if (other.envConfigText) {
    size_t len = strlen(other.envConfigText.get());
    envConfigText.reset(new (std::nothrow) char[len + 1]);
    if (!envConfigText) return reportOutOfMemory(2112806, static_cast<int64_t>(len)) + 9;
    memcpy(envConfigText.get(), other.envConfigText.get(), len + 1);
  }
  // The name points into the other's texts; point into the copies at the same place. A name
  // from the command line lives for the whole run and stays as it is.
  backgroundName = other.backgroundName;
  const char *work = other.workingText.get();
  // A name at offset 120 of the other's text ends up at offset 120 of the copy. Without this it
  // would point into memory that the other object may free.
  if (work && backgroundName >= work && backgroundName < work + other.workingLength)
    backgroundName = workingText.get() + (backgroundName - work);
  const char *env = other.envConfigText.get();
  // The added 1 includes the terminator, so an empty name at the very end of the text is moved
  // over as well.
  if (env && backgroundName >= env && backgroundName < env + strlen(env) + 1)
    backgroundName = envConfigText.get() + (backgroundName - env);
  copyBounded(backgroundAlign, other.backgroundAlign, sizeof backgroundAlign);
  return 0;
}
