#pragma once
#include <cstdint>

#include "text/file_type.h"
#include "render/render_context.h"

class KeyMap;
class SyntaxLanguage;

// Copies source into dest (size bytes with the terminator), each TAB widened with blanks to the
// next multiple of the tab size. Flag 1 marks a TAB's first cell 'T', its others 't' and a
// blank 'u' in attrs; flag 2 keeps a TAB character (code 9) in a TAB's last cell. Only cells of
// the visible window (horizontal offset .. + attrWidth) are marked. Returns the length written.
int expandTabs(RenderContext &context, const char *source, char *dest, int size, int flags,
               char *attrs, int attrWidth);

// The ten built-in keyword sets (index 1..10; odd: first group, even: second group), made once
// at start-up. An absent set matches nothing.
constexpr int kKeywordSets = 10;
extern KeyMap *keywordSets[kKeywordSets + 1];
void buildKeywordSets();
void freeKeywordSets();
// One set of the null-terminated list; null after "syntax highlight setup error".
KeyMap *buildKeywordSet(const char *const *words, int caseSensitive);

// The word at text (its first character, whatever it is, then word characters, at most 39 in
// all) copied into out; its length when it is at least minLength, below 40 and no word
// character follows, else 0. out must hold 80 bytes.
int takeWord(const char *text, int minLength, char *out, int outSize);
// length when the set holds the word, else 0 (also without a set).
int wordInSet(const char *word, int length, const KeyMap *set);
// The keyword test over a plain null-terminated word list: the length of the matching entry or 0.
int matchWordList(const char *text, const char *const *words, int caseSensitive, int minLength);

// Writes the syntax codes of one expanded line into the attribute row (attrWidth cells from the
// horizontal offset on); cells that already hold something other than a blank keep it. Carries
// the open block comment into the next line's flag byte, except in a filtered view.
void colorizeLine(RenderContext &context, int32_t line, const char *text, char *attrs,
                  int attrWidth, const SyntaxLanguage *language);
