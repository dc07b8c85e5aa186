// Word highlights and clicks on hits.
#include <cstdio>
#include <cstring>

#include "base/tables.h"
#include "base/text_match.h"
#include "view/text_view.h"

// No highlight of automatic colour is counted yet.
int32_t TextView::countAutoHighlights() { return 0; }

int TextView::toggleWordHighlight(const char *word, const char *colour, int remove, int report) {
  StringTable *list = highlightList();
  if (!list || !word) return 9;
  char entry[230];
  snprintf(entry, sizeof entry, "%.20s %.200s", colour ? colour : "any", word);
  int32_t found = -1;
  for (int32_t i = 0; i < list->numberOfEntries() && found < 0; ++i) {
    const char *e = list->getEntry(i, __LINE__);
    if (!e) continue;
    e += strcspn(e, " \t\r\n");
    while (*e == ' ') ++e;
    if (markCase ? strcmp(e, word) == 0 : equalsNoCase(e, word)) found = i;
  }
  const char *message;
  if (found < 0) {
    list->addEntry(entry);
    message = "#word added to highlights.";
  } else if (remove) {
    list->removeEntry(found);
    message = "#word removed from highlights.";
  } else {
    message = "#word already highlighted.";
  }
  if (report) showStatus(message, 1, 0);
  return 0;
}

void TextView::quickHighlight(int32_t row, int32_t column, int allViews) {
  int got = selectWordAt(row, column, 0);
  const bool local = usesLocalHighlights();
  bool first = true;
  for (int32_t i = 0; i < viewCount && viewTable[i]; ++i) {
    TextView *v = viewTable[i];
    if (v != this && !(local && allViews)) continue;
    if (got == 0) {
      v->toggleWordHighlight(pos.pickedWord, "any", 1, 1);
      if (first) clearSelection(7122);
    } else {
      StringTable *list = v->highlightList();
      while (list && list->numberOfEntries() > 0) list->removeEntry(list->numberOfEntries() - 1);
      if (first) v->showStatus("#highlights reset.", 1, 0);
    }
    first = false;
    if (!local) {
      refreshAllViews(0);
      return;
    }
    v->refresh();
  }
}
