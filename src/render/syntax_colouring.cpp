// Line decoration: TAB expansion and the syntax colouring of one line.
#include "render/syntax_colouring.h"

#include <cstring>

#include "config/language_list.h"
#include "text/text_store.h"

// storeLineFlags hands out the first byte of the attribute word, which holds the low bits only in
// this byte order.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
              "the flag byte is the first byte of a line's attribute word");

namespace {

// True when the marker is not empty and stands at text.
inline bool markerAt(const char *text, const char *marker, int *length) {
  // An empty marker would match everywhere with length 0, and the end mark test in colorizeLine
  // would then never move on. length is written only on a match.
  if (!marker || !marker[0]) return false;
  size_t n = strlen(marker);
  if (strncmp(text, marker, n) != 0) return false;
  *length = static_cast<int>(n);
  return true;
}

// Colouring states.
enum { IN_CODE = 0, IN_BLOCK_COMMENT = 1, IN_LINE_COMMENT = 2, IN_STRING = 5, IN_CHARS = 6 };

// The help heading code of a line, 0 for none.
char helpHeadingCode(const char *text) {
  // Later tests win: "[INDEX]" first gets '1', then '5', because it has no lower-case letter and
  // more than three capitals. "FAQ" has just three and stays 0.
  char code = 0;
  if (strncmp(text, "Chapter ", 8) == 0) code = '5';
  if (text[0] == '[') code = '1';
  int lower = 0, upper = 0;
  for (const char *s = text; *s; s++) {
    if (*s >= 'a' && *s <= 'z') lower++;
    if (*s >= 'A' && *s <= 'Z') upper++;
  }
  if (lower == 0 && upper > 3) code = '5';
  return code;
}

}  // namespace

uint8_t *storeLineFlags(void *store, int32_t line) {
  // colorizeLine writes through the returned pointer, so it has to lead to the stored attributes
  // and not to a copy.
  TextStore *text = store ? static_cast<TextStore *>(store) : &mainText;
  return reinterpret_cast<uint8_t *>(text->lineAttributesAlt(line));
}

uint8_t *RenderContext::flagByte(int32_t line) {
  return lineFlags ? lineFlags(flagsOwner, line) : storeLineFlags(nullptr, line);
}

int expandTabs(RenderContext &context, const char *source, char *dest, int size, int flags,
               char *attrs, int attrWidth) {
  if (!dest || size <= 0) return 0;
  int tab = context.tabSize < 1 ? 1 : context.tabSize;
  int offset = context.horizontalOffset;
  // Columns count from the start of the line, attrs cells from the horizontal offset: with offset
  // 20, column 25 marks cell 5.
  auto mark = [&](int column, char code) {
    if (attrs && column >= offset && column - offset < attrWidth) attrs[column - offset] = code;
  };
  int k = 0;
  for (const char *s = source; s && *s && k < size - 1; s++) {
    if (*s == '\t') {
      // From column 3 with a tab size of 8 this gives 5 cells, columns 3 to 7; from column 8 it
      // gives a full 8. A TAB cut short by the end of dest never reaches its last cell, so flag 2
      // keeps no TAB character for it.
      int n = tab - k % tab;
      for (int i = 0; i < n && k < size - 1; i++, k++) {
        if ((flags & 2) && i == n - 1) {
          dest[k] = '\t';
          mark(k, '\t');
        } else {
          dest[k] = ' ';
          if (flags & 1) mark(k, i == 0 ? 'T' : 't');
        }
      }
      continue;
    }
    dest[k] = *s;
    if ((flags & 1) && *s == ' ') mark(k, 'u');
    k++;
  }
  dest[k] = '\0';
  return k;
}

void colorizeLine(RenderContext &context, int32_t line, const char *text, char *attrs,
                  int attrWidth, const SyntaxLanguage *language) {
  if (!text || !attrs || attrWidth <= 0) return;
  uint8_t flags = *context.flagByte(line);
  // This return and those of the help branch leave the next line's flag byte as it is.
  if (!language && (flags & 0x7F) == 0) return;
  int offset = context.horizontalOffset;
  // Bits 0 to 5 together: a line of an XML file belongs to no family.
  uint8_t family = flags & 0x3F;
  bool markup = language ? language->markup != 0 : (flags & kMarkupBit) != 0;

  if (!language && family == kFamilyHelp) {
    char code = helpHeadingCode(text);
    if (!code) return;
    const char *gap = strstr(text, "  ");
    // The heading ends at the first double blank, else at column 100, counted in window cells: a
    // gap at column 30 with offset 10 gives 20. An end at attrWidth - 2 or beyond leaves the line
    // uncoloured.
    int end = gap ? static_cast<int>(gap - text) - offset : 100 - offset;
    if (end <= 0 || end >= attrWidth - 2) return;
    // Only over the text, and only where no other code stands yet.
    int length = static_cast<int>(strnlen(text, static_cast<size_t>(offset + end)));
    for (int cell = 0; cell < end && offset + cell < length; cell++)
      if (attrs[cell] == ' ') attrs[cell] = code;
    return;
  }

  // A null mark matches nothing. The markup marks set first survive only on an XML line without a
  // language; elsewhere they are replaced, which is why the loop tests "<!--" and "-->" once more
  // for markup.
  const char *lineMark = nullptr, *startMark = nullptr, *endMark = nullptr;
  if (markup) {
    startMark = "<!--";
    endMark = "-->";
  }
  if (language) {
    lineMark = language->lineComment.get();
    startMark = language->blockStart.get();
    endMark = language->blockEnd.get();
  } else if (family == kFamilySql) {
    lineMark = "--", startMark = "/*", endMark = "*/";
  } else if (family == kFamilyCss) {
    lineMark = nullptr, startMark = "/*", endMark = "*/";
  } else if (!(flags & kXmlBit)) {
    lineMark = "//", startMark = "/*", endMark = "*/";
  }
  const KeyMap *firstSet = nullptr, *secondSet = nullptr;
  if (!language && family >= kFamilyC && family <= kFamilyScript) {
    // A family with the value 2 reads sets 3 and 4.
    firstSet = keywordSets[2 * family - 1];
    secondSet = keywordSets[2 * family];
  }
  int minLength = family <= kFamilySql ? 2 : 1;

  char *scratch = context.scratchRow;
  int length = static_cast<int>(strnlen(text, kScratchCells));
  // The bit carries the comment state from the line before, so lines have to be coloured from top
  // to bottom for a block comment to spread.
  int state = (flags & kInCommentBit) ? IN_BLOCK_COMMENT : IN_CODE;
  int tagState = 0;
  int p = 0;
  auto codeSpan = [&](int n, char code) {
    for (int i = 0; i < n && p < length; i++) scratch[p++] = code;
  };
  while (p < length) {
    unsigned char c = static_cast<unsigned char>(text[p]);
    const char *here = text + p;
    int n = 0;
    // A closing quote is coded here and ends the string; an opening one only changes the state and
    // gets its 'G' at the bottom of the loop. The other kind of quote inside a string is ordinary
    // content.
    if (c == '"' || c == '\'') {
      int quoteState = c == '"' ? IN_STRING : IN_CHARS;
      if (state == quoteState) {
        scratch[p++] = 'G';
        state = IN_CODE;
        continue;
      }
      if (state == IN_CODE) state = quoteState;
    }
    // Comment starts are not looked for inside quotes, so "a // b" in quotes stays a string. A
    // block start inside a line comment is ignored too, and so is a line mark inside a block
    // comment.
    if ((state == IN_CODE || state == IN_BLOCK_COMMENT) &&
        (markerAt(here, startMark, &n) || (markup && markerAt(here, "<!--", &n))))
      state = IN_BLOCK_COMMENT;
    if ((state == IN_CODE || state == IN_LINE_COMMENT) && markerAt(here, lineMark, &n))
      state = IN_LINE_COMMENT;
    if (state < IN_STRING &&
        (markerAt(here, endMark, &n) || (markup && markerAt(here, "-->", &n)))) {
      // The end mark is coded whole before the state returns to code, so its own characters still
      // show as comment.
      codeSpan(n, 'r');
      state = IN_CODE;
      continue;
    }
    if (state == IN_CODE) {
      char code = ' ';
      n = 0;
      // Without this test the "int" in "print" would be taken for a keyword.
      bool wordStart = p == 0 || !isKeywordChar(static_cast<unsigned char>(text[p - 1]));
      if (language) {
        if (c != ' ' && c != '\t' && (!isKeywordChar(c) || wordStart))
          n = language->keywordCode(here, &code);
      } else if (firstSet || secondSet) {
        char word[80];
        int w = wordStart ? takeWord(here, minLength, word, sizeof word) : 0;
        // The first set is asked first, so a word held by both gets 'c'.
        if (w > 0 && wordInSet(word, w, firstSet)) {
          n = w;
          code = 'c';
        } else if (w > 0 && wordInSet(word, w, secondSet)) {
          n = w;
          code = 'b';
        }
      }
      if (n > 0) {
        codeSpan(n, code);
        continue;
      }
      if (markup) {
        bool white = c == ' ' || c == '\t';
        code = ' ';
        // tagState is 0 outside a tag, 1 in its name and 2 among its attributes. In <a href> the
        // cells "<a" get 'b', the blank stays blank, "href" gets 'c' and '>' gets 'b' and leads
        // back to 0. A '>' inside a quoted value does not come here.
        if (tagState == 0) {
          if (c == '<') tagState = 1;
          if (c == '<' || c == '>') code = 'b';
        } else if (tagState == 1) {
          if (white)
            tagState = 2;
          else
            code = 'b';
          if (c == '>') tagState = 0;
        } else {
          code = 'c';
          if (c == '/' || c == '?') code = 'b', tagState = 1;
          if (c == '>') code = 'b', tagState = 0;
        }
        scratch[p++] = code;
        continue;
      }
    }
    scratch[p++] = state == IN_BLOCK_COMMENT || state == IN_LINE_COMMENT ? 'r'
                   : state >= IN_STRING                                  ? 'G'
                                                                         : ' ';
  }

  if (!context.filteredView) {
    // The bit is cleared as well as set, so a comment that has been closed does not linger below.
    // line + 1 is asked for on the last line too, so the flag source must answer for it.
    uint8_t *next = context.flagByte(line + 1);
    if (state == IN_BLOCK_COMMENT)
      *next |= kInCommentBit;
    else
      *next &= static_cast<uint8_t>(~kInCommentBit);
  }

  // A window reaching past the scratch row gets no codes, but the next line's flag is already up
  // to date by now.
  if (offset + attrWidth > kScratchCells - 1) return;
  for (int cell = 0; cell < attrWidth; cell++) {
    int column = offset + cell;
    if (column < length && attrs[cell] == ' ') attrs[cell] = scratch[column];
  }
}
