// The configured syntax languages: reading their blocks, their keywords and finding the
// language of a loaded file.
#include "config/language_list.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "base/text_utils.h"
#include "config/config_file.h"
#include "text/file_type.h"
#include "base/app_log.h"
#include "text/neighbours.h"
#include "text/text_block.h"

namespace {

// The attribute scratch slots: one per kind of attribute.
enum AttributeSlot { SLOT_NAME, SLOT_EXT, SLOT_LINE, SLOT_START, SLOT_END, SLOT_OPTION, SLOT_GROUP };

inline bool isWhite(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

char *skipWhite(char *p) {
  while (*p && isWhite(*p)) p++;
  return p;
}

// To the next white space, then over it.
char *skipWordAndWhite(char *p) {
  while (*p && !isWhite(*p)) p++;
  return skipWhite(p);
}

// Only a prefix test, so "extends" also starts with "ext"; a caller that needs the whole word
// compares it again afterwards.
bool startsWith(const char *text, const char *prefix) {
  return strncmp(text, prefix, strlen(prefix)) == 0;
}

// Compares text with the first n bytes of key: below 0 when text sorts before.
int compareOver(const char *text, const char *key, size_t n, bool noCase) {
  for (size_t i = 0; i < n; i++) {
    unsigned char a = static_cast<unsigned char>(text[i]);
    unsigned char b = static_cast<unsigned char>(key[i]);
    if (noCase) {
      a = lowerAscii(a);
      b = lowerAscii(b);
    }
    if (a != b) return a < b ? -1 : 1;
    if (!a) return 0;
  }
  return 0;
}

int compareWords(const char *a, const char *b, bool noCase) {
  // Counting the terminator compares whole words: "int" against "integer" meets 0 against 'e' and
  // gives -1, where a prefix comparison would call them equal.
  size_t n = strlen(a) + 1;
  return compareOver(a, b, n, noCase);
}

// An owned copy of text; null after the out-of-memory report.
std::unique_ptr<char[]> ownCopy(const char *text, int32_t place) {
  size_t n = strlen(text);
  std::unique_ptr<char[]> copy(new (std::nothrow) char[n + 1]);
  if (!copy) {
    reportOutOfMemory(place, static_cast<int64_t>(n + 1));
    return nullptr;
  }
  memcpy(copy.get(), text, n + 1);
  return copy;
}

struct GroupId {
  const char *id;
  int group;
};

// Searched in this order as a part of the group's name; the first hit wins.
const GroupId groupIds[] = {
    {"keys1", 1},   {"keys2", 2}, {"keys3", 3},   {"keys4", 4},  {"keys5", 5},  {"keys6", 6},
    {"instre1", 1}, {"type1", 2}, {"instre2", 3}, {"type2", 4},  {"instre", 5}, {"type", 6},
};

// The fragment may stand anywhere in the name, in the same case. "instre1" gives 1 because the
// numbered fragments come before the bare "instre"; "type3" has no entry of its own and falls
// through to "type", 6. 0 means unknown, as the groups start at 1.
int groupOfName(const char *name) {
  for (const GroupId &g : groupIds)
    if (strstr(name, g.id)) return g.group;
  return 0;
}

}  // namespace

// ---- SyntaxLanguage

int SyntaxLanguage::setExtensions(const char *text) {
  size_t n = strlen(text);
  // Room for two added blanks and the terminator. With a blank at both ends findLanguage can look
  // for " h " and hit a whole extension: "H CPP" becomes " h cpp ".
  std::unique_ptr<char[]> value(new (std::nothrow) char[n + 3]);
  if (!value) return reportOutOfMemory(2104101, static_cast<int64_t>(n + 3)) + 9;
  value[0] = ' ';
  for (size_t i = 0; i < n; i++)
    value[i + 1] = static_cast<char>(lowerAscii(static_cast<unsigned char>(text[i])));
  value[n + 1] = ' ';
  value[n + 2] = '\0';
  extensions = std::move(value);
  return 0;
}

// Finds the longest keyword that text begins with. A binary search over the sorted keywords
// narrows the range, then a forward scan keeps the last entry that fits. With "in", "int" and
// "integer" configured, "integer x" fits all three and the scan ends on "integer", length 7.
int SyntaxLanguage::matchKeyword(const char *text, int32_t *bits) const {
  if (bits) *bits = 0;
  int32_t count = keywords.numberOfEntries();
  if (count == 0 || !text) return 0;
  bool folded = noCase != 0;
  // Compares only as many bytes as the key has, so 0 means that text starts with the key, not that
  // both are equal.
  auto compareAt = [&](int32_t index) {
    const char *key = keywords.getEntry(index, __LINE__);
    return compareOver(text, key, strlen(key), folded);
  };
  int32_t lo = 0, hi = count, candidate = -1;
  while (hi - lo >= 5) {
    int32_t mid = lo + (hi - lo) / 2;
    int c = compareAt(mid);
    if (c < 0) {
      hi = mid;
    } else if (c > 0) {
      // Keeping mid in the range still shrinks it, since with 5 or more entries mid lies at least
      // 2 behind lo.
      lo = mid;
    } else {
      candidate = mid;
      lo = mid + 1;
      break;
    }
  }
  // Keywords that share a prefix sort shortest first: the last equal one is the longest.
  for (; lo < hi; lo++) {
    int c = compareAt(lo);
    if (c == 0)
      candidate = lo;
    else if (c < 0)
      break;
  }
  if (candidate < 0) return 0;
  const char *key = keywords.getEntry(candidate, __LINE__);
  int length = static_cast<int>(strlen(key));
  if (length == 0) return 0;
  // A keyword must not end inside a longer word: "int" is refused at "integral" when both 't' and
  // 'e' are keyword characters. A key that ends in another character is taken whatever follows.
  if (isKeywordChar(static_cast<unsigned char>(key[length - 1])) &&
      isKeywordChar(static_cast<unsigned char>(text[length])))
    return 0;
  if (bits) *bits = groupBits.getEntry(candidate, __LINE__);
  return length;
}

// Turns the group bits, 1 << group, into one letter. With several groups the first test that hits
// wins: groups 1 and 5 give 2 | 32 = 34 and so 'b'. Without a keyword the bits are 0 and the code
// is ' '.
int SyntaxLanguage::keywordCode(const char *text, char *code) const {
  int32_t bits = 0;
  int length = matchKeyword(text, &bits);
  if (code) {
    if (bits & 64)
      *code = 'c';
    else if (bits & 32)
      *code = 'b';
    else if (bits & 2)
      *code = 'i';
    else if (bits & 4)
      *code = 'I';
    else if (bits & 8)
      *code = 'k';
    else if (bits & 16)
      *code = 'K';
    else
      *code = ' ';
  }
  return length;
}

// ---- LanguageList

void LanguageList::clear() {
  // Walks all slots, not just the first count; unused ones are null, which delete accepts. Nulling
  // them lets the destructor call this again after an explicit clear.
  for (int32_t i = 0; i < kMaxLanguages; i++) {
    delete languages[i];
    languages[i] = nullptr;
  }
  count = 0;
  memset(attributeNames, 0, sizeof attributeNames);
  memset(attributeValues, 0, sizeof attributeValues);
  noteText[0] = '\0';
}

void LanguageList::setNote(const char *text) {
  copyBounded(noteText, text ? text : "", kLanguageNoteSize);
}

// With size 190 a length of 189 fits beside its terminator; 190 is cut to 189 bytes and gives 1. A
// negative length yields an empty string and 0.
int LanguageList::copyLimited(char *target, const char *source, int64_t length, int size) {
  if (size <= 0) return 1;
  int64_t kept = length < size - 1 ? length : size - 1;
  if (kept < 0) kept = 0;
  memcpy(target, source, static_cast<size_t>(kept));
  target[kept] = '\0';
  return kept < length ? 1 : 0;
}

// Takes the name up to '=' and the value between the next two quotes. The cursor moves only on
// success, so after an error it still stands at the attribute. A blank before '=' stays in the
// name and makes the caller's comparison fail.
int LanguageList::parseAttribute(char **cursor, char *nameBuffer, char *valueBuffer) {
  char *p = *cursor;
  char *nameStart = p;
  while (*p && *p != '=' && *p != '>') p++;
  if (*p == '>') return -1;
  if (!*p) return 5;
  if (copyLimited(nameBuffer, nameStart, p - nameStart, kLanguageNameSize)) return 4;
  p = strchr(p, '"');
  if (!p) return 6;
  char *valueStart = p + 1;
  char *valueEnd = strchr(valueStart, '"');
  if (!valueEnd) return 7;
  if (copyLimited(valueBuffer, valueStart, valueEnd - valueStart, kLanguageValueSize)) return 8;
  *cursor = skipWhite(valueEnd + 1);
  return 0;
}

// Keeps the two tables parallel: entry i of groupBits belongs to entry i of keywords. The walk
// stops at the first greater word, which is where the new one goes in; without one, i ends as
// count. An empty word is ignored with 0.
int LanguageList::addKeyword(SyntaxLanguage *language, const char *word, int group) {
  if (!language || !word || !word[0]) return 0;
  // Translated only when the entity is the whole word; "&lt;=" stays as written.
  if (strcmp(word, "&amp;") == 0)
    word = "&";
  else if (strcmp(word, "&lt;") == 0)
    word = "<";
  else if (strcmp(word, "&gt;") == 0)
    word = ">";
  int32_t bit = static_cast<int32_t>(1) << group;
  bool noCase = language->noCase != 0;
  int32_t count = language->keywords.numberOfEntries();
  int32_t i = 0;
  for (; i < count; i++) {
    int c = compareWords(language->keywords.getEntry(i, __LINE__), word, noCase);
    if (c == 0) {
      // With noCase "Begin" after "begin" ends here: the first spelling stays and only the bits
      // grow, so group 1's 2 becomes 2 | 8 = 10 with group 3.
      return language->groupBits.updateEntry(language->groupBits.getEntry(i, __LINE__) | bit, i);
    }
    if (c > 0) break;
  }
  if (language->keywords.addEntry(word, i) != 0)
    return reportOutOfMemory(2104102, static_cast<int64_t>(strlen(word))) + 9;
  if (language->groupBits.addEntry(bit, i) != 0) {
    // The word has to go again when its bits cannot be stored, or the later entries of the two
    // tables would no longer match.
    language->keywords.removeEntry(i);
    return reportOutOfMemory(2104103, 4) + 9;
  }
  return 0;
}

int LanguageList::addKeywords(SyntaxLanguage *language, const char *text, int group) {
  const char *p = text;
  std::string word;
  while (*p) {
    while (*p && isWhite(*p)) p++;
    const char *start = p;
    while (*p && !isWhite(*p)) p++;
    // White space at the end of the text leaves an empty word here.
    if (p == start) break;
    word.assign(start, static_cast<size_t>(p - start));
    int rc = addKeyword(language, word.c_str(), group);
    if (rc != 0) return rc;
  }
  return 0;
}

// Works in three stages: the attributes of the opening tag, the checks that may skip the language,
// then its Keywords elements. On an error number *cursor is not moved, so a caller that wants to
// go on has to advance it.
int LanguageList::parseLanguage(char **cursor, char **errorPosition) {
  if (errorPosition) *errorPosition = nullptr;
  char *blockStart = *cursor ? strstr(*cursor, "<Language") : nullptr;
  if (!blockStart) return 1;
  auto fail = [&](int number, char *position) {
    if (errorPosition) *errorPosition = position;
    return number;
  };
  char *p = skipWordAndWhite(blockStart);
  noteText[0] = '\0';

  char *at = p;
  if (parseAttribute(&p, attributeNames[SLOT_NAME], attributeValues[SLOT_NAME]) != 0)
    return fail(2, at);
  if (strcmp(attributeNames[SLOT_NAME], "name") != 0) return fail(10, at);
  // Points into the scratch slot; it stays valid because no later attribute is read into
  // SLOT_NAME.
  const char *languageName = attributeValues[SLOT_NAME];
  // The slots outlive the call: an attribute left out here would otherwise show the previous
  // language's value.
  attributeValues[SLOT_EXT][0] = '\0';
  attributeValues[SLOT_LINE][0] = '\0';
  attributeValues[SLOT_START][0] = '\0';
  attributeValues[SLOT_END][0] = '\0';
  bool extGiven = false;
  uint8_t markup = 0, noCase = 0;

  // "extends" is tested before "ext", so that a misspelt ext attribute is told apart from it.
  // The error of a malformed attribute; the one of a wrong name follows it.
  struct Attribute {
    const char *name;
    int slot;
    int malformed;
  };
  static const Attribute attributes[] = {
      {"extends", SLOT_OPTION, 24},  {"ext", SLOT_EXT, 11},        {"commentLine", SLOT_LINE, 13},
      {"commentStart", SLOT_START, 20}, {"commentEnd", SLOT_END, 22}, {"opt", SLOT_OPTION, 27},
  };
  for (;;) {
    const Attribute *found = nullptr;
    for (const Attribute &a : attributes)
      if (startsWith(p, a.name)) {
        found = &a;
        break;
      }
    // The first word that is no known attribute ends the list; if it is not '>', the check behind
    // the loop fails with 30.
    if (!found) break;
    at = p;
    if (parseAttribute(&p, attributeNames[found->slot], attributeValues[found->slot]) != 0)
      return fail(found->malformed, at);
    // Catches names that only begin like a known one: "extension" passes the prefix test for "ext"
    // and fails here with 12.
    if (strcmp(attributeNames[found->slot], found->name) != 0) return fail(found->malformed + 1, at);
    const char *value = attributeValues[found->slot];
    if (found->slot == SLOT_EXT) extGiven = true;
    bool isExtends = found->malformed == 24, isOption = found->malformed == 27;
    if (isExtends && value[0]) {
      if (strcmp(value, "xml") != 0) {
        logError(0, "unsupported: extends=\"%s\"", value);
        logMessage("[note] only extends=\"xml\" is supported.");
        return fail(26, at);
      }
      markup = 1;
    } else if (isOption && value[0]) {
      if (strcmp(value, "nocase") != 0) {
        logError(0, "unsupported: opt=\"%s\"", value);
        logMessage("[note] only opt=\"nocase\" is supported.");
        return fail(29, at);
      }
      noCase = 1;
    }
  }
  if (*p != '>') return fail(30, p);
  p = skipWhite(p + 1);

  char *blockClose = strstr(p, "</Language>");
  // Where parsing resumes after a skipped language; without a closing tag that is the end of the
  // text.
  char *behindBlock = blockClose ? skipWordAndWhite(blockClose) : p + strlen(p);
  if (!attributeValues[SLOT_EXT][0]) {
    char note[kLanguageNoteSize + kLanguageValueSize];
    snprintf(note, sizeof note, "[note] %s ext= parameter, skipping language \"%s\".",
             extGiven ? "empty" : "missing", languageName);
    setNote(note);
    logMessage("%s", note);
    *cursor = behindBlock;
    return 0;
  }
  if (count >= kMaxLanguages) {
    char note[kLanguageNoteSize + kLanguageValueSize];
    snprintf(note, sizeof note, "[note] more than %ld languages, skipping language \"%s\".",
             static_cast<long>(kMaxLanguages), languageName);
    setNote(note);
    logMessage("%s", note);
    *cursor = behindBlock;
    return 0;
  }

  // Owned here until the list takes it over, so a failing return further down frees the half-built
  // language.
  std::unique_ptr<SyntaxLanguage> language(new (std::nothrow) SyntaxLanguage);
  if (!language) return reportOutOfMemory(2104104, sizeof(SyntaxLanguage)) + 9;
  language->name = ownCopy(languageName, 2104105);
  language->lineComment = ownCopy(attributeValues[SLOT_LINE], 2104106);
  language->blockStart = ownCopy(attributeValues[SLOT_START], 2104107);
  language->blockEnd = ownCopy(attributeValues[SLOT_END], 2104108);
  if (!language->name || !language->lineComment || !language->blockStart ||
      !language->blockEnd || language->setExtensions(attributeValues[SLOT_EXT]) != 0)
    return 9;
  language->markup = markup;
  language->noCase = noCase;

  for (;;) {
    if (startsWith(p, "</Language>")) {
      p = skipWordAndWhite(p);
      break;
    }
    if (!startsWith(p, "<Keywords")) return fail(31, p);
    p = skipWordAndWhite(p);
    char *attributeAt = p;
    if (parseAttribute(&p, attributeNames[SLOT_GROUP], attributeValues[SLOT_GROUP]) != 0)
      return fail(32, attributeAt);
    if (strcmp(attributeNames[SLOT_GROUP], "name") != 0) return fail(33, attributeAt);
    if (startsWith(p, "/>")) {
      p = skipWhite(p + 2);
      continue;
    }
    if (*p != '>') return fail(34, p);
    char *words = p + 1;
    char *wordsEnd = strstr(words, "</Keywords>");
    if (!wordsEnd) return fail(35, p);
    p = skipWordAndWhite(wordsEnd);
    int group = groupOfName(attributeValues[SLOT_GROUP]);
    // An unknown group is no error for the caller: the language is kept with the keywords read so
    // far, and the rest of its block is passed over.
    if (group == 0) {
      logError(0, "unknown key group id: %s", attributeValues[SLOT_GROUP]);
      logMessage("[error] within: %.50s", blockStart);
      p = behindBlock;
      break;
    }
    std::string list(words, static_cast<size_t>(wordsEnd - words));
    if (addKeywords(language.get(), list.c_str(), group) != 0) return 9;
  }

  if (traceMode)
    logMessage("[blue] lang=%s nkeys=%ld", language->nameText(),
               static_cast<long>(language->keywordCount()));
  languages[count++] = language.release();
  *cursor = p;
  return 0;
}

// ---- ConfigFile

SyntaxLanguage *ConfigFile::findLanguage(TextBlock *block) {
  const char *fileName = block ? block->fileName() : nullptr;
  if (!fileName) return nullptr;
  const char *dot = strrchr(fileName, '.');
  if (!dot || !dot[1]) return nullptr;
  char pattern[40];
  // The loop takes at most 30 characters, n running from 1 to 30, so two blanks and the terminator
  // still fit into the 40 bytes. "Main.CPP" gives " cpp ".
  int n = 0;
  pattern[n++] = ' ';
  for (const char *s = dot + 1; *s && n < 31; s++)
    pattern[n++] = static_cast<char>(lowerAscii(static_cast<unsigned char>(*s)));
  pattern[n++] = ' ';
  pattern[n] = '\0';

  // The index kept on the block may stem from an earlier list, so it counts only while it is in
  // range and that language still has the extension.
  int32_t cached = block->languageIndex;
  if (cached >= 0 && cached < languages.count && languages.languages[cached] &&
      strstr(languages.languages[cached]->extensionText(), pattern))
    return languages.languages[cached];
  if (cached != -1) {
    if (traceMode) logMessage("tlre %ld %s", static_cast<long>(cached), pattern);
    block->languageIndex = -1;
  }
  // When several languages name the extension, the first one in the list wins.
  for (int32_t i = 0; i < languages.count; i++) {
    SyntaxLanguage *language = languages.languages[i];
    if (language && strstr(language->extensionText(), pattern)) {
      block->languageIndex = i;
      if (traceMode) logMessage("ext%slang %s", pattern, language->nameText());
      return language;
    }
  }
  return nullptr;
}
