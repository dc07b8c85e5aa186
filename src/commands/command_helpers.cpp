/*
 * Gives the file commands their path helpers, the program search and a disk write test.
 * whichProgram builds candidate names and passes each to findFileInPath, which leaves its hit in a
 * per-thread buffer. The slash converters likewise return per-thread buffers, so a result must be
 * used or copied before the same function runs again on that thread.
 */
#include "commands/command_helpers.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "base/chunked_io.h"
#include "base/file_system.h"
#include "base/messages.h"
#include "base/number_text.h"
#include "base/tool_settings.h"
#include "files/coi_dir.h"
#include "files/file_status.h"

const char *fileNamePart(const char *path) {
  if (!path) return path;
  const char *cut = strrchr(path, '\\');
  // The colon matters only when there is no backslash: "C:a.txt" gives "a.txt". A path that ends
  // in a backslash gives an empty string.
  if (!cut) cut = strrchr(path, ':');
  return cut ? cut + 1 : path;
}

char *fileNamePart(char *path) {
  return const_cast<char *>(fileNamePart(static_cast<const char *>(path)));
}

namespace {
// Null becomes an empty string, and text too long for the buffer is cut to size - 1 characters.
const char *convertSlashes(const char *text, char *buffer, int size, char from, char to) {
  snprintf(buffer, (size_t)size, "%s", text ? text : "");
  for (char *p = buffer; *p; p++)
    if (*p == from) *p = to;
  return buffer;
}

// The path search's result; a path of the file layer holds at most 4096 characters.
thread_local char foundPath[4097];

bool namesCurrentFolder(const std::string &entry) { return entry.empty() || entry == "."; }
}  // namespace

const char *withBackslashes(const char *text) {
  static thread_local char buffer[512];
  return convertSlashes(text, buffer, sizeof buffer, '/', '\\');
}

const char *withSlashes(const char *text) {
  static thread_local char buffer[1014];
  return convertSlashes(text, buffer, sizeof buffer, '\\', '/');
}

const char *findFileInPath(const char *name, int skipCurrentFolder) {
  if (!name || !name[0]) return nullptr;
  if (!skipCurrentFolder) {
    // A joined path that does not fit makes joinPath fail, and the search goes on with PATH.
    if (joinPath(foundPath, sizeof foundPath, fsCurrentFolder(), name) == 0 &&
        fileExists(foundPath, false)) {
      if (toolSettings.debug) printOut("hit: %s [cwd]\n", foundPath);
      return foundPath;
    }
  }
  const char *path = getenv("PATH");
  if (!path) {
    printError("no PATH variable found.\n");
    return nullptr;
  }
  // The loop ends after the entry that has no ';' behind it, so the last folder is searched too.
  for (const char *p = path;;) {
    const char *end = strchr(p, ';');
    // Trailing backslashes are dropped so that the join below adds exactly one: "C:\bin\" and
    // "C:\bin" give the same path.
    std::string entry(p, end ? (size_t)(end - p) : strlen(p));
    while (!entry.empty() && entry.back() == '\\') entry.pop_back();
    // An empty entry names no folder at all; "." is the current folder, which the caller may
    // have ruled out.
    if (entry.empty() || (skipCurrentFolder && namesCurrentFolder(entry))) {
      if (toolSettings.debug && !entry.empty()) printOut("skip: %s\n", entry.c_str());
    } else {
      if (toolSettings.debug) printOut("probe: %s\n", entry.c_str());
      int n = snprintf(foundPath, sizeof foundPath, "%s\\%s", entry.c_str(), name);
      // snprintf returns the full length it needed, so a path that was cut is passed over instead
      // of being probed under a wrong name.
      if (n > 0 && n < (int)sizeof foundPath && fileExists(foundPath, false)) {
        if (toolSettings.debug) printOut("hit: %s\n", foundPath);
        return foundPath;
      }
    }
    if (!end) break;
    p = end + 1;
  }
  return nullptr;
}

// Each candidate counts at most once, because the search stops at its first hit. The result is
// therefore the number of extensions that were found, not the number of folders holding a match.
int whichProgram(const char *name, int quiet) {
  const char *extensions = getenv("PATHEXT");
  int hits = 0;
  auto search = [&](const std::string &candidate) {
    const char *found = findFileInPath(candidate.c_str(), 0);
    if (!found) return;
    hits++;
    if (!quiet) printOut("%s\n", found);
  };
  if (!extensions) {
    search(name);
    return hits;
  }
  // With PATHEXT set the bare name is not tried: "zmt" with ".COM;.EXE" looks for "zmt.com" and
  // "zmt.exe".
  for (const char *p = extensions;;) {
    const char *end = strchr(p, ';');
    std::string ext(p, end ? (size_t)(end - p) : strlen(p));
    for (char &c : ext) c = (char)tolower((unsigned char)c);
    if (!ext.empty()) search(std::string(name) + ext);
    if (!end) break;
    p = end + 1;
  }
  return hits;
}

bool canCreateFile(const char *name) {
  FILE *f = fsOpen(name, "wb");
  if (!f) return false;
  fclose(f);
  fsRemoveFile(name);
  return true;
}

int checkArgCount(int count, int needed) {
  if (count >= needed) return 0;
  printError("missing arguments. type \"zmt\" without parms for help.\n");
  return 9;
}

int writeTest(const char *name, int64_t size) {
  // The upper limit is 500 * 1024 * 1024 bytes, and the whole amount is held in memory at once.
  if (size < 1 || size > 524288000) {
    printError("illegal size\n");
    return 9;
  }
  // The closing parentheses zero the buffer, and nothrow turns a failed allocation into null
  // instead of an exception.
  std::unique_ptr<char[]> buffer(new (std::nothrow) char[(size_t)size]());
  if (!buffer) {
    printError("out of memory\n");
    return 9;
  }
  FILE *f = fsOpen(name, "wb");
  if (!f) {
    printError("cannot open\n");
    return 9;
  }
  size_t written = fwriteChunked(buffer.get(), 1, (size_t)size, f);
  fclose(f);
  char sizeText[44], writtenText[44];
  printOut("expected / written: %s / %s\n", numToDecText64(size, 1, sizeText),
           numToDecText64((int64_t)written, 1, writtenText));
  // Compared after the report, so a short write still shows both numbers.
  if ((int64_t)written != size) {
    printError("... block write failed\n");
    return 9;
  }
  return 0;
}
