/*
 * Colours the words of a line by whether they occur in a given text. buildClipWordGroup turns that
 * text into one folded string of blank-separated words, and markClipWordsIn looks the words of a
 * line up in it. Both need the same fold, or equal words no longer match.
 */
#include "marks/clip_words.h"

#include <cstdlib>
#include <cstring>

#include "text/char_classes.h"
#include "search/fold_map.h"
#include "base/text_match.h"

char *buildClipWordGroup(const char *text, int64_t length, const FoldMap &fold) {
  char *group = static_cast<char *>(malloc(static_cast<size_t>(length + 100)));
  if (!group) return nullptr;
  memset(group, ' ', static_cast<size_t>(length + 100));
  group[length + 90] = '\0';
  memcpy(group + 1, text, static_cast<size_t>(length));
  // Ending at length + 2 leaves one blank behind the last word: "ab" becomes " ab ".
  group[length + 2] = '\0';
  fold.apply(group + 1);
  for (int64_t i = 1; i <= length; i++) {
    uint8_t c = static_cast<uint8_t>(group[i]);
    if (!isAlnumAccent(c) && c != '_') group[i] = ' ';
  }
  return group;
}

void markClipWordsIn(const char *group, const char *line, char *attrs, int32_t length,
                     const FoldMap &fold) {
  if (!group || !line) return;
  char word[kClipWordMax + 3];
  int32_t at = 0;
  while (at < length && line[at]) {
    uint8_t folded = fold.map[static_cast<uint8_t>(line[at])];
    if (separatorCharTable.flags[folded] && line[at] != '_') {
      at++;
      continue;
    }
    int32_t end = at;
    while (end < length && line[end] &&
           wordCharTable.has(fold.map[static_cast<uint8_t>(line[end])]))
      end++;
    // A byte that neither separates nor belongs to a word is passed over.
    if (end == at) {
      at++;
      continue;
    }
    if (end > length - 10) break;
    int32_t n = end - at;
    if (n < kClipWordMax) {
      // The blanks on both sides make strstr hit whole words only: " cat " is not found in " cats
      // ".
      word[0] = ' ';
      for (int32_t i = 0; i < n; i++) word[1 + i] = static_cast<char>(fold.map[static_cast<uint8_t>(line[at + i])]);
      word[n + 1] = ' ';
      word[n + 2] = '\0';
      memset(attrs + at, strstr(group, word) ? kClipWordFound : kClipWordMissing, static_cast<size_t>(n));
    }
    at = end;
  }
}
