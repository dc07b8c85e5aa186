/*
 * Small calculations for highlighted words and mouse positions. Some read the word out of a
 * highlight entry or widen a search hit to the whole word around it; the others turn pixel
 * positions into a view, a tab or a line number. They keep no state between calls and work only on
 * their arguments.
 */
#include "search/word_highlights.h"

#include <cstdio>
#include <cstring>

#include "base/text_match.h"
#include "text/search_log.h"

// Skips the first field and the blanks behind it. An entry with no second field gives an empty
// string, not null.
const char *highlightEntryWord(const char *entry) {
  const char *p = entry;
  while (*p && *p != ' ' && *p != '\t' && *p != '\r' && *p != '\n') p++;
  while (*p == ' ') p++;
  return p;
}

// Compares the whole rest of the entry, so trailing text makes it differ.
bool highlightEntryMatches(const char *entry, const char *word, bool caseSensitive) {
  const char *own = highlightEntryWord(entry);
  return caseSensitive ? strcmp(own, word) == 0 : compareNoCase(own, word) == 0;
}

namespace {

bool isWordByte(unsigned char c) { return c == '_' || isAlnumAccent(c); }

}  // namespace

int hitWordAt(const char *line, int32_t hitOffset, int32_t hitLength, char *out, int32_t outSize) {
  if (out && outSize > 0) out[0] = '\0';
  const int32_t length = static_cast<int32_t>(strlen(line));
  if (hitOffset < 0 || hitOffset > length) {
    searchLog("[error] int. #123290653");
    return 9;
  }
  // Grows the hit in both directions over word bytes: in "the foobar_x end" a hit on "bar" at 7
  // becomes "foobar_x", from 4 to 12.
  int32_t start = hitOffset;
  int32_t end = hitOffset + (hitLength > 0 ? hitLength : 0);
  if (end > length) end = length;
  while (start > 0 && isWordByte(static_cast<unsigned char>(line[start - 1]))) start--;
  while (end < length && isWordByte(static_cast<unsigned char>(line[end]))) end++;
  const int32_t n = end - start;
  if (n < 4) return 4;
  if (n > 90) return 3;
  snprintf(out, static_cast<size_t>(outSize), "%.*s", static_cast<int>(n), line + start);
  return 0;
}

int32_t pickTargetIndex(int32_t self, int32_t count, int32_t anchorX, int32_t x) {
  if (count <= 0) return -1;
  // With fewer than three views, or inside the dead zone, the next view is taken, wrapping to 0.
  if (count < 3 || (x >= anchorX - 10 && x <= anchorX + 9)) return self + 1 < count ? self + 1 : 0;
  int32_t steps = (x - anchorX) / 25;
  const int32_t direction = x > anchorX ? 1 : -1;
  // Past the 10-pixel dead zone a drag always leaves the view.
  if (steps == 0) steps = direction;
  // Each 25 pixels is one step around the ring of views, passing over self. With 4 views, self 1
  // and 60 pixels to the right, two steps lead to view 3.
  int32_t target = self;
  for (int32_t k = 0; k != steps; k += direction) {
    target = (target + direction + count) % count;
    if (target == self) target = (target + direction + count) % count;
  }
  return target;
}

int32_t tabStripSet(int32_t dx, int32_t dy, uint16_t shownMask, bool verbose) {
  if (dx < 0 || dy < 0 || dy > 12) return 0;
  // Tabs are 21.3 pixels wide. This is the position among shown tabs; each hidden set passed below
  // moves it up by one. With sets 0 and 2 shown, dx 30 gives position 1, then set 2, returned as
  // 3.
  int32_t i = dx * 10 / 213;
  if (i > 8) return 0;
  for (int32_t set = 0; set <= 8; set++) {
    if (!(shownMask & (1u << set))) {
      i++;
      continue;
    }
    if (set == i) return i + 1;
  }
  if (verbose) searchLog("beyond rightmost, %ld", static_cast<long>(i));
  return 0;
}

int64_t overviewTopLine(int32_t y, int32_t stripTop, int32_t stripBottom, int64_t lineCount,
                        int32_t textRows) {
  int64_t range = lineCount + 10 - textRows;
  if (range <= 0) range = 1;
  // A strip of 15 pixels or less would divide by zero or scale backwards.
  int64_t divisor = static_cast<int64_t>(stripBottom) - stripTop - 15;
  if (divisor < 1) divisor = 1;
  // With 1000 lines, 50 rows and a strip from 0 to 415, y 210 gives 200 * 960 / 400 = 480. Near
  // the strip's top the result can be negative.
  int64_t top = (static_cast<int64_t>(y) - stripTop - 10) * range / divisor;
  if (top >= lineCount) top = lineCount + 10 - textRows;
  return top;
}
