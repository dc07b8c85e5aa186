/*
 * Writes and reads the one-line text form of a bookmark and measures the folder part that the
 * store's file names share. The formatter and the parser mirror each other: a label, then a
 * bracket with either the remark mark or a line number and file name. The parser reports a bad
 * line through collectMessage and returns a non-zero code.
 */
#include "marks/bookmark_list.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/text_utils.h"
#include "text/message_list.h"
#include "text/text_store.h"

const char kBookmarkListHeader[] = ":brelvin-view-bookmarks,";
const char kBookmarkListVersion[] = "1.0";
const char kBookmarkImportError[] = "bookmark import error: ";

// The result is cut back to the last backslash: "c:\src\a.c" and "c:\src\ab.c" agree in 8
// characters, which gives 7 for "c:\src\". Fewer than two named blocks give 0.
int32_t commonPathLength(TextStore &store, uint8_t prefixMode) {
  if (!prefixMode) return 0;
  const char *first = nullptr;
  int32_t common = 0;
  int32_t named = 0;
  for (int32_t i = 0; i < store.blockCount(); ++i) {
    const char *name = store.blockAt(i)->fileName();
    if (!name || !name[0]) continue;
    if (named++ == 0) {
      first = name;
      common = static_cast<int32_t>(strlen(name));
      continue;
    }
    // common starts as the length of the first name and only shrinks, so testing n against it also
    // keeps the reads of first within its text.
    int32_t n = 0;
    while (n < common && name[n] && name[n] == first[n]) ++n;
    common = n;
  }
  if (named < 2) return 0;
  while (common > 0 && first[common - 1] != '\\') --common;
  return common;
}

void formatBookmarkLine(char *out, int32_t size, const char *label, bool remark, long line,
                        const char *fileName) {
  if (remark) {
    snprintf(out, static_cast<size_t>(size), "%s [ remark ]", label);
    return;
  }
  const size_t length = strlen(fileName);
  // The parser keeps the blank before the "]" as part of the name. A name read as "a.c " gets no
  // second blank here, so repeated export and import does not lengthen it.
  const bool endsInBlank = length > 0 && fileName[length - 1] == ' ';
  snprintf(out, static_cast<size_t>(size), "%s [ line %ld in %s%s]", label, line, fileName,
           endsInBlank ? "" : " ");
}

int parseBookmarkLine(const char *text, BookmarkLine &out) {
  out = BookmarkLine();
  // The shortest bracket, "[ remark ]", is itself 10 characters long.
  if (strlen(text) < 10) {
    collectMessage("%sline too short:\n\"%.200s\"", kBookmarkImportError, text);
    return 16;
  }
  // Searching from the end lets the label contain a "[" of its own.
  const char *bracket = strrchr(text, '[');
  if (!bracket) {
    collectMessage("%swrong format, missing \"[ \":\n\"%.200s\"", kBookmarkImportError, text);
    return 32;
  }
  if (!strncmp(bracket, "[ remark ]", 10)) {
    out.remark = 1;
    out.line = 0;
  } else {
    if (strncmp(bracket, "[ line ", 7) != 0) {
      collectMessage("%swrong format, missing \"[ line\":\n\"%.200s\"", kBookmarkImportError,
                     text);
      return 32;
    }
    out.line = strtol(bracket + 7, nullptr, 10);
    const char *in = strstr(bracket + 7, " in ");
    if (!in) {
      collectMessage("%swrong format, missing \" in \":\n\"%.200s\"", kBookmarkImportError, text);
      return 32;
    }
    const char *name = in + 4;
    const char *close = strstr(name, " ]");
    if (!close) {
      collectMessage("%swrong format, missing \" ]\":\n\"%.200s\"", kBookmarkImportError, text);
      return 32;
    }
    // The name runs up to the "]", the blank before it included.
    size_t length = static_cast<size_t>(close + 1 - name);
    if (length > sizeof out.fileName - 1) length = sizeof out.fileName - 1;
    memcpy(out.fileName, name, length);
    out.fileName[length] = '\0';
  }
  size_t labelLength = static_cast<size_t>(bracket - text);
  while (labelLength > 0 && text[labelLength - 1] == ' ') --labelLength;
  if (labelLength > sizeof out.label - 1) labelLength = sizeof out.label - 1;
  memcpy(out.label, text, labelLength);
  out.label[labelLength] = '\0';
  return 0;
}
