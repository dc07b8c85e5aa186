/*
 * Keeps a private copy of the text last copied, with its byte, line and word counts, and gives out
 * fresh copies of it. The counts come from computeStats and the kept text from setText, two
 * separate calls, so both describe the same text only when both were given it. The counter and
 * tick kept beside the record let clipboard notices caused by the program's own writes be told
 * apart from those of other programs.
 */
#include "marks/clip_record.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "config/config_file.h"
#include "text/app_log.h"
#include "text/neighbours.h"
#include "text/small_utils.h"

ClipRecord clipRecord;
int32_t clipPhaseCounter = 0;
int64_t clipIgnoreUntil = 0;
char clipTakenRecords[2][kClipTakenSize] = {};

// A word starts where a name character follows a byte that is none. Each LF counts as a line, and
// text left after the last LF adds one more: "a b\nc" gives 5 bytes, 2 lines and 3 words.
void ClipRecord::computeStats(const char *from) {
  head[0] = '\0';
  if (!from) return;
  snprintf(head, sizeof head, "%s", from);
  size_t length = strlen(from);
  byteCount = static_cast<int32_t>(length);
  lineCount = 0;
  wordCount = 0;
  bool inWord = false;
  for (size_t i = 0; i < length; i++) {
    uint8_t c = static_cast<uint8_t>(from[i]);
    bool wordByte = isNameChar(c);
    if (wordByte && !inWord) wordCount++;
    inWord = wordByte;
    if (c == '\n') lineCount++;
  }
  if (length > 0 && from[length - 1] != '\n') lineCount++;
}

// The old copy is freed before the new one is made, so from must not point into text.
void ClipRecord::setText(const char *from) {
  freeText();
  if (from) text = strdup(from);
}

// Null comes back when nothing is kept, with lengthOnly, and when memory runs out; noText tells
// the first case from the others. length stays untouched when nothing is kept.
char *ClipRecord::lastText(uint8_t *noText, int64_t *length, int lengthOnly) {
  if (!text) {
    if (noText) *noText = 1;
    return nullptr;
  }
  if (noText) *noText = 0;
  int64_t n = static_cast<int64_t>(strlen(text));
  if (length) *length = n;
  if (lengthOnly) return nullptr;
  char *copy = strdup(text);
  if (!copy) reportOutOfMemory(__LINE__, n + 1);
  return copy;
}

void ClipRecord::stats(int32_t *bytes, int32_t *lines, int32_t *words) const {
  if (bytes) *bytes = byteCount;
  if (lines) *lines = lineCount;
  if (words) *words = wordCount;
}

const char *ClipRecord::makeShortForm(const char *from) {
  if (!from) from = "";
  size_t length = strlen(from);
  if (length > 10)
    snprintf(shortForm, sizeof shortForm, "%.3s...%s", from, from + length - 3);
  else
    snprintf(shortForm, sizeof shortForm, "%s", from);
  return shortForm;
}

int ClipRecord::countLines(int32_t *count) const {
  if (!text) return 1;
  int32_t n = 0;
  // A final LF opens no further line: "a\nb\n" and "a\nb" both give 2, and an empty text gives 0.
  for (const char *p = text; *p;) {
    n++;
    const char *lf = strchr(p, '\n');
    if (!lf) break;
    p = lf + 1;
  }
  if (count) *count = n;
  return 0;
}

void ClipRecord::freeText() {
  free(text);
  text = nullptr;
}

void ClipRecord::clear() {
  freeText();
  byteCount = lineCount = wordCount = 0;
  shortForm[0] = status[0] = head[0] = '\0';
  ownSequence = 0;
}

namespace {

// The two-letter spelling of a byte, or null when it stays.
const char *umlautSpelling(uint8_t c) {
  switch (c) {
    case 0xC4: return "Ae";
    case 0xD6: return "Oe";
    case 0xDC: return "Ue";
    case 0xDF: return "ss";
    case 0xE4: return "ae";
    case 0xF6: return "oe";
    case 0xFC: return "ue";
    default: return nullptr;
  }
}

}  // namespace

// The first pass measures and the second writes. The bytes 47 FC 6E become "Guen", so length 3
// grows to 4, and the zeroed spare bytes from calloc end the text.
char *expandUmlauts(const char *from) {
  if (!from) from = "";
  size_t oldLength = strlen(from);
  size_t newLength = 0;
  for (const char *p = from; *p; p++) newLength += umlautSpelling(static_cast<uint8_t>(*p)) ? 2 : 1;
  if (traceMode)
    logMessage("clip expand %ld / %ld", static_cast<long>(oldLength), static_cast<long>(newLength));
  char *result = static_cast<char *>(calloc(newLength + 100, 1));
  if (!result) {
    reportOutOfMemory(__LINE__, static_cast<int64_t>(newLength + 100));
    return nullptr;
  }
  size_t at = 0;
  for (const char *p = from; *p; p++) {
    const char *two = umlautSpelling(static_cast<uint8_t>(*p));
    size_t n = two ? 2 : 1;
    if (at + n > newLength) {
      logError(0, "int. #233290721");
      break;
    }
    if (two) {
      result[at++] = two[0];
      result[at++] = two[1];
    } else {
      result[at++] = *p;
    }
  }
  return result;
}

ClipPhaseGuard::ClipPhaseGuard(int tag) : tag_(tag) { clipPhaseCounter++; }

ClipPhaseGuard::~ClipPhaseGuard() {
  // Guards may nest: the counter is back at 0 only when the outermost one is gone.
  if (--clipPhaseCounter < 0) {
    logError(0, "int. #81292");
    clipPhaseCounter = 0;
  }
  (void)tag_;
}

bool ClipSettings::anyActive() const {
  return autoReload || autoAppend || fileNameMonitoring || searchInView[0] || searchInView[1] ||
         searchInView[2];
}
