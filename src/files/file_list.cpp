/*
 * Keeps a list of files in four tables where one index means the same file. addSorted finds the
 * place once and inserts at it in each table. findAndClear looks a file up by name and size and
 * blanks its name instead of removing the row, so the other rows keep their positions.
 */
#include "files/file_list.h"

#include <cstdlib>
#include <cstring>

#include "base/text_match.h"
#include "base/tool_settings.h"

void FileList::reset() {
  names.reset();
  roots.reset();
  times.reset();
  sizes.reset();
}

// A leading number k skips k + 6 characters of a longer text before comparing.
static const char *compareStart(const char *text) {
  // For "2abcdefghij" k is 2, so 8 characters are skipped and "hij" is compared. With the same k a
  // text of 8 characters or fewer is compared whole.
  int k = 0;
  if (text[0] >= '0' && text[0] <= '9') k = atoi(text);
  size_t skip = (size_t)k + 6;
  if (k >= 0 && strlen(text) > skip) return text + skip;
  return text;
}

static int compareNames(const char *a, const char *b) {
  const char *x = compareStart(a), *y = compareStart(b);
  return toolSettings.caseSensitive ? strcmp(x, y) : compareNoCase(x, y);
}

int FileList::addSorted(const char *name, const char *root, int64_t time, int64_t size,
                        char sortLetter) {
  if (name[0] == '.' && name[1] == '\\') name += 2;
  int32_t n = names.numberOfEntries();
  int32_t at = n;
  // The loop ends at the first entry that must come later, so equal entries keep their order of
  // arrival.
  for (int32_t i = 0; i < n && at == n; i++) {
    int64_t t = times.getEntry(i, __LINE__), s = sizes.getEntry(i, __LINE__);
    const char *e = names.getEntry(i, __LINE__);
    bool before = false;
    switch (sortLetter) {
      case 'T': before = t > time; break;
      case 't': before = t < time; break;
      case 'S': before = s > size; break;
      case 's': before = s < size; break;
      case 'N': before = compareNames(e ? e : "", name) > 0; break;
      case 'n': before = compareNames(e ? e : "", name) < 0; break;
      default: break;
    }
    if (before) at = i;
  }
  int32_t index = at == n ? -1 : at;
  if (names.addEntry(name, index) || roots.addEntry(root ? root : "", index) ||
      times.addEntry(time, index) || sizes.addEntry(size, index))
    return 9;
  return 0;
}

int FileList::findAndClear(const char *name, int64_t size) {
  for (int32_t i = 0; i < names.numberOfEntries(); i++) {
    const char *e = names.getEntry(i, __LINE__);
    // Blanked entries are passed over, so a file listed twice can be found by two calls.
    if (!e || !e[0] || strcmp(e, name) != 0) continue;
    if (sizes.getEntry(i, __LINE__) != size) return 2;
    names.setEntry(i, "");
    return 0;
  }
  return 1;
}
