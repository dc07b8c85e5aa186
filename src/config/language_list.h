#pragma once
#include <cstdint>
#include <memory>

#include "base/tables.h"

// The syntax languages that the configuration's language blocks define; a member of the
// configuration object, zero-filled by its constructor.

constexpr int32_t kMaxLanguages = 1000;
constexpr int32_t kLanguageNameSize = 190;
constexpr int32_t kLanguageValueSize = 590;
constexpr int32_t kLanguageNoteSize = 190;

// One configured language: its extensions, comment markers, options and keywords.
class SyntaxLanguage {
 public:
  SyntaxLanguage() = default;
  ~SyntaxLanguage() = default;
  SyntaxLanguage(const SyntaxLanguage &) = delete;
  SyntaxLanguage &operator=(const SyntaxLanguage &) = delete;

  // Stores " " + text + " " lower-cased; 9 after the out-of-memory report.
  int setExtensions(const char *text);
  // The length of the keyword at text (0 none) with the OR of its groups' bits.
  int matchKeyword(const char *text, int32_t *groupBits) const;
  // The same length with the attribute code of the keyword's groups.
  int keywordCode(const char *text, char *code) const;

  const char *nameText() const { return name ? name.get() : ""; }
  const char *extensionText() const { return extensions ? extensions.get() : ""; }
  int32_t keywordCount() const { return keywords.numberOfEntries(); }

  std::unique_ptr<char[]> name;
  std::unique_ptr<char[]> extensions;
  // Each marker may be empty; an empty one never matches.
  std::unique_ptr<char[]> lineComment;
  std::unique_ptr<char[]> blockStart;
  std::unique_ptr<char[]> blockEnd;
  uint8_t markup = 0;  // extends="xml"
  uint8_t noCase = 0;  // opt="nocase"
  // Sorted (ignoring case with noCase, else by byte order), with the group bits beside them.
  StringTable keywords;
  LongTable groupBits;
};

class LanguageList {
 public:
  LanguageList() = default;
  ~LanguageList() { clear(); }
  LanguageList(const LanguageList &) = delete;
  LanguageList &operator=(const LanguageList &) = delete;

  // Destroys every language and zeroes the list (before a reload and at exit).
  void clear();
  // Parses one language block at or after *cursor: 0 success or a skipped language (cursor moved
  // behind the block), 1 when no "<Language" is found, else an error number with *errorPosition.
  int parseLanguage(char **cursor, char **errorPosition);
  // One name="value" pair at *cursor into the buffers (190 and 590 bytes): 0, -1 when the tag
  // ends first, else an error number.
  int parseAttribute(char **cursor, char *nameBuffer, char *valueBuffer);
  // Copies length bytes of source into target of size bytes; 1 when it had to cut them.
  static int copyLimited(char *target, const char *source, int64_t length, int size);
  // Adds a keyword to group 1..6, or ORs the group into the same keyword's bits; 9 without memory.
  int addKeyword(SyntaxLanguage *language, const char *word, int group);
  // Every white-space separated word of text.
  int addKeywords(SyntaxLanguage *language, const char *text, int group);
  void setNote(const char *text);
  const char *note() const { return noteText; }

  int32_t count = 0;
  SyntaxLanguage *languages[kMaxLanguages] = {};
  char attributeNames[7][kLanguageNameSize] = {};
  char attributeValues[7][kLanguageValueSize] = {};
  char noteText[kLanguageNoteSize] = {};
};
