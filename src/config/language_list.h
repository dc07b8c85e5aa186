#pragma once
#include <cstdint>

// The syntax languages that the configuration's language blocks define; a member of the
// configuration object, zero-filled by its constructor.

class SyntaxLanguage;

constexpr int32_t kMaxLanguages = 1000;

class LanguageList {
 public:
  // Destroys every language and zeroes the list (before a reload and at exit).
  void clear();
  // Parses one language block at or after *cursor: 0 success or a skipped language (cursor moved
  // behind the block), 1 when no "<Language" is found, else an error number with *errorPosition.
  int parseLanguage(char **cursor, char **errorPosition);
  void setNote(const char *text);
  const char *note() const { return noteText; }

  int32_t count = 0;
  SyntaxLanguage *languages[kMaxLanguages] = {};
  char attributeNames[7][190] = {};
  char attributeValues[7][590] = {};
  char noteText[190] = {};
};
