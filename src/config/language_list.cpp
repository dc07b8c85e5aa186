// The list of configured syntax languages. Reading the language blocks comes with syntax
// colouring; until then a block is passed over and no language exists.
#include "config/language_list.h"

#include <cstring>

#include "base/text_utils.h"
#include "text/app_log.h"

void LanguageList::clear() {
  // No language is ever created yet, so there is nothing to destroy.
  count = 0;
  memset(languages, 0, sizeof languages);
  memset(attributeNames, 0, sizeof attributeNames);
  memset(attributeValues, 0, sizeof attributeValues);
  noteText[0] = '\0';
}

int LanguageList::parseLanguage(char **cursor, char **errorPosition) {
  if (errorPosition) *errorPosition = nullptr;
  char *start = strstr(*cursor, "<Language");
  if (!start) return 1;
  noteText[0] = '\0';
  char *end = strstr(start, "</Language>");
  logMessage("[note] syntax languages are not read, skipping: %.50s", start);
  *cursor = end ? end + strlen("</Language>") : start + strlen(start);
  return 0;
}

void LanguageList::setNote(const char *text) {
  copyBounded(noteText, text, static_cast<int>(sizeof noteText));
}
