/*
 * Turns tagged text into coloured console output or HTML. printMarkup formats its text,
 * buildMarkup splits the result into plain characters and a parallel line of attribute letters,
 * and printAttributed prints each run of equal letters after setTextColor has switched the colour.
 * printHelp adds tags according to a line's layout and passes it through the same path.
 * consoleSetup should run before console colours are used, because it saves the attributes that
 * code -1 restores. The last colour, the open HTML tags and the colour settings are shared by the
 * threads, while the markup buffers are per thread.
 */
#include "base/color_markup.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "base/console.h"
#include "base/messages.h"
#include "base/progress.h"
#include "base/text_match.h"

uint8_t colorsOn = 1;
uint8_t helpColors = 1;
uint8_t htmlMode = 0;
int32_t upperCaseBase = 1;
int32_t lowerCaseBase = 0;
ColorCodes colorCodes;

static const char defaultNotChar = '!';
static const char defaultRunChar = '$';
const char *markupNotChar = &defaultNotChar;
const char *markupRunChar = &defaultRunChar;

namespace {

// Starts at the default colour, so a first setTextColor(-1) writes nothing.
std::atomic<int> lastColorCode{-1};
std::atomic<uint8_t> htmlFontOpen{0};
std::atomic<uint8_t> htmlBoldOpen{0};
uint16_t savedConsoleAttributes = 0;
std::atomic<uint8_t> unknownColorWarned{0};

constexpr int kMarkupMax = 4096;
// Both threads print; each marks up in its own buffers.
thread_local char markupInput[kMarkupMax + 1];
thread_local char markupText[kMarkupMax + 1];
thread_local char markupAttrs[kMarkupMax + 1];

// Sets *code from "<word><digits>" anywhere in the text; true when the word was there.
bool takeColorWord(const char *text, const char *word, int32_t *code) {
  const char *p = strstr(text, word);
  if (!p) return false;
  p += strlen(word);
  // A word without a digit right after it leaves the code alone. atoi stops at the first
  // non-digit, so "err:3,warn:11" gives 3 for "err:".
  if (*p < '0' || *p > '9') return false;
  *code = atoi(p);
  return true;
}

}  // namespace

void parseColorConfig(const char *text) {
  if (!text) return;
  // "off" and "on" count only at the start of the text, the other words anywhere. A colour word
  // that is found switches colours on again at the end: after "off err:3" colorsOn is 1 but
  // helpColors stays 0.
  if (beginsWith(text, "off")) {
    colorsOn = 0;
    helpColors = 0;
  } else if (beginsWith(text, "on")) {
    colorsOn = 1;
  }
  bool found = false;
  if (strstr(text, "bright")) {
    lowerCaseBase = 1;
    found = true;
  }
  if (strstr(text, "dark")) {
    upperCaseBase = 0;
    found = true;
  }
  ColorCodes &c = colorCodes;
  if (strstr(text, "theme:black")) {
    lowerCaseBase = 1;
    c.examp = 7;
    c.file = 15;
    c.link = 13;
    c.warn = 7;
    found = true;
  }
  if (strstr(text, "theme:white")) {
    c.head = 4;
    c.examp = 11;
    c.file = 11;
    c.link = 12;
    c.hit = 3;
    c.rep = 6;
    c.err = 3;
    c.warn = 11;
    c.pre = 8;
    c.time = 8;
    c.traceinc = 12;
    c.traceexc = 11;
    found = true;
  }
  struct Word { const char *word; int32_t *code; };
  const Word words[] = {
      {"head:", &c.head}, {"examp:", &c.examp}, {"file:", &c.file},         {"link:", &c.link},
      {"hit:", &c.hit},   {"rep:", &c.rep},     {"err:", &c.err},           {"warn:", &c.warn},
      {"pre:", &c.pre},   {"time:", &c.time},   {"traceinc:", &c.traceinc}, {"traceexc:", &c.traceexc},
  };
  // Runs after the themes, so a single code overrides the theme's: "theme:white err:5" ends with
  // err at 5, not 3.
  for (const Word &w : words)
    if (takeColorWord(text, w.word, w.code)) found = true;
  if (found) colorsOn = 1;
}

// The colour bits of a code run in the opposite order to the console's, so they are moved one by
// one. Code 3 (bright red) with saved attributes 0x1F gives 0x1C: the background stays, the
// foreground becomes 0xC. Code 0 is taken as 14, red, green and blue without intensity, which
// gives 0x7.
uint16_t consoleAttributesFor(int code, uint16_t saved) {
  if (code == -1) return saved;
  if (code == 0) code = 14;
  uint16_t low = 0;
  if (code & 1) low |= 0x8;  // intensity
  if (code & 2) low |= 0x4;  // red
  if (code & 4) low |= 0x2;  // green
  if (code & 8) low |= 0x1;  // blue
  return static_cast<uint16_t>((saved & ~0x0F) | low);
}

void setTextColor(int code, int) {
  // The exchange stores the new code and skips the output when it is already the current one, so
  // repeated calls add no empty HTML tags.
  if (lastColorCode.exchange(code) == code) return;
  if (htmlMode) {
    // The font tag is opened inside the bold tag, so it has to be closed first.
    if (htmlFontOpen.exchange(0)) printOut("</font>");
    if (htmlBoldOpen.exchange(0)) printOut("</b>");
    if (code == -1) return;
    htmlFontOpen = 1;
    if (code == 1) {
      printOut("<b>");
      htmlBoldOpen = 1;
    }
    // The bright bit picks the strength of the parts: code 3 gives FF0000, code 2 gives 990000,
    // code 12 gives 009999.
    int part = (code & 1) ? 0xFF : 0x99;
    int red = (code & 2) ? part : 0;
    int green = (code & 4) ? part : 0;
    int blue = (code & 8) ? part : 0;
    if (code & 16) {
      printOut("<b>");
      htmlBoldOpen = 1;
    }
    printOut("<font color=\"%06X\">", static_cast<unsigned>((red << 16) | (green << 8) | blue));
    return;
  }
  if (!colorsOn) return;
  consoleSetAttributes(consoleAttributesFor(code, savedConsoleAttributes));
}

// The case of a colour letter picks the base added to its code: with the starting values 'r' gives
// 0 + 2 = 2 and 'R' gives 1 + 2 = 3, bright red. The letters of the text kinds must stay distinct
// from these seven, because the loop is tried first. Kinds have no upper-case form, so 'H' gives
// -1.
int attrLetterToColor(char letter) {
  static const char kLetters[] = "bcgmrvy";
  static const int kColors[] = {8, 12, 4, 10, 2, 14, 6};
  for (int i = 0; kLetters[i]; i++) {
    if (letter == kLetters[i]) return lowerCaseBase + kColors[i];
    if (letter == kLetters[i] - 32) return upperCaseBase + kColors[i];
  }
  const ColorCodes &c = colorCodes;
  switch (letter) {
    case 'a': return c.rep;
    case 'e': return c.err;
    case 'f': return c.file;
    case 'h': return c.head;
    case 'i': return c.hit;
    case 'l': return c.link;
    case 'p': return c.pre;
    case 't': return c.time;
    case 'w': return c.warn;
    case 'x': return c.examp;
    default: return -1;
  }
}

char colorNameToCode(const char *name, char defaultLetter) {
  static const char *const kOwnLetter[] = {"red", "green", "blue", "yellow", "cyan", "magenta"};
  for (const char *n : kOwnLetter)
    if (equalsNoCase(name, n)) return name[0];
  if (equalsNoCase(name, "def") || equalsNoCase(name, "default")) return ' ';
  // White needs the letter 'v' because 'w' already stands for warnings.
  if (equalsNoCase(name, "white")) return name[0] == 'W' ? 'V' : 'v';
  struct Kind { const char *name; char letter; };
  static const Kind kKinds[] = {
      {"err", 'e'},  {"warn", 'w'}, {"head", 'h'}, {"examp", 'x'}, {"file", 'f'},
      {"hit", 'i'},  {"rep", 'a'},  {"pre", 'p'},  {"time", 't'},
  };
  for (const Kind &k : kKinds)
    if (equalsNoCase(name, k.name)) return k.letter;
  // Only the first unknown name of the run is reported; later ones get the default letter
  // silently.
  if (!unknownColorWarned.exchange(1))
    printWarning("unsupported color name: %s (try \"zmt help color\")\n", name);
  return defaultLetter;
}

// Prints the plain stretch before each special character together with its entity: "a<b" goes out
// as "a&lt;" and then "b".
void htmlEscapeOut(const char *text, int length) {
  int start = 0;
  for (int i = 0; i < length; i++) {
    const char *entity = nullptr;
    switch (text[i]) {
      case '&': entity = "&amp;"; break;
      case '<': entity = "&lt;"; break;
      case '>': entity = "&gt;"; break;
      default: continue;
    }
    printOut("%.*s%s", i - start, text + start, entity);
    start = i + 1;
  }
  if (start < length) printOut("%.*s", length - start, text + start);
}

void printAttributed(const char *text, const char *attributes, int newline) {
  size_t len = strlen(text);
  // Attributes shorter than the text could not cover each character, so the text is then printed
  // without colour changes.
  if (!attributes || strlen(attributes) < len) {
    printOutOem("%s%s", text, newline ? "\n" : "");
    return;
  }
  for (size_t i = 0; i < len;) {
    size_t run = i + 1;
    while (run < len && attributes[run] == attributes[i]) run++;
    setTextColor(attrLetterToColor(attributes[i]));
    int n = static_cast<int>(run - i);
    if (htmlMode) htmlEscapeOut(text + i, n);
    else printOutOem("%.*s", n, text + i);
    i = run;
  }
  // Returns to the default before the newline, so the line break is not written in the last run's
  // colour.
  setTextColor(-1);
  if (newline) printOutOem("\n");
}

namespace {

// Turns markup into a text and a parallel line of attribute letters.
void buildMarkup(const char *in, char *text, char *attrs, int max) {
  // Both outputs advance together, one letter per character, and need room for max + 1 bytes
  // because of the final zero. "$Name\nrest" becomes the text "Name\nrest" with four 'h' and five
  // blanks as attributes.
  char letter = ' ';
  bool untilLineEnd = false;  // "$" and "#" colour the rest of the line
  int k = 0;
  auto put = [&](char c) {
    if (k >= max) return;
    if (c == '\n' && untilLineEnd) {
      untilLineEnd = false;
      letter = ' ';
      text[k] = c;
      attrs[k++] = ' ';
      return;
    }
    text[k] = c;
    attrs[k++] = letter;
  };
  struct Tag { const char *tag; char letter; };
  static const Tag kFirstTags[] = {
      {"<file>", 'f'}, {"<head>", 'h'}, {"<prefix>", 'p'}, {"<examp>", 'x'}};
  static const Tag kKindTags[] = {
      {"<hit>", 'i'}, {"<rep>", 'a'}, {"<err>", 'e'}, {"<warn>", 'w'}, {"<time>", 't'}};
  static const char *const kColorTags[] = {"[red]",  "[green]", "[blue]",
                                           "[yellow]", "[cyan]", "[magenta]"};
  auto takeTag = [&](const char *&p, const Tag *tags, int n) {
    for (int i = 0; i < n; i++) {
      if (beginsWith(p, tags[i].tag)) {
        letter = tags[i].letter;
        p += strlen(tags[i].tag);
        return true;
      }
    }
    return false;
  };

  // The order of the tests matters: a doubled character must be tried before the single one, or
  // "$$" would start a heading instead of printing "$".
  for (const char *p = in; *p && k < max;) {
    if (beginsWith(p, "<help>")) {
      if (helpColors) colorsOn = 1;
      p += 6;
    } else if (takeTag(p, kFirstTags, 4)) {
    } else if (p[0] == '$' && p[1] == '$') {
      put('$');
      p += 2;
    } else if (p[0] == '$') {
      letter = 'h';
      untilLineEnd = true;
      p++;
    } else if (p[0] == '#' && p[1] == '#') {
      put('#');
      p += 2;
    } else if (p[0] == '\\' && p[1] == '*') {
      put('*');
      p += 2;
    } else if (p[0] == '#') {
      letter = 'x';
      untilLineEnd = true;
      p++;
    } else if (takeTag(p, kKindTags, 5)) {
    } else if (beginsWith(p, "<def>")) {
      letter = ' ';
      p += 5;
    } else if ((p[0] == '[' && p[1] == '[') || (p[0] == ']' && p[1] == ']')) {
      // Only one bracket is printed and both are skipped, so "[[red]" comes out as the plain text
      // "[red]" instead of changing the colour.
      put(p[0]);
      p += 2;
    } else {
      bool colored = false;
      for (const char *tag : kColorTags) {
        size_t n = strlen(tag);
        if (compareLeadingNoCase(p, tag, static_cast<int>(n)) == 0) {
          // Taken from the text, not from the table, so "[Red]" selects the letter 'R' and with it
          // the upper-case base.
          letter = p[1];
          p += n;
          colored = true;
          break;
        }
      }
      // p already stands behind the tag and may be at the end of the text or at another tag, so
      // the loop has to start over.
      if (colored) continue;
      if (beginsWith(p, "[def]")) {
        letter = ' ';
        p += 5;
      } else if (beginsWith(p, "[CR]")) {
        put('\r');
        p += 4;
      } else if (beginsWith(p, "[LF]")) {
        put('\n');
        p += 4;
      } else if (beginsWith(p, "<not>")) {
        put(*markupNotChar);
        p += 5;
      } else if (beginsWith(p, "<run>")) {
        put(*markupRunChar);
        p += 5;
      } else if (beginsWith(p, "<wild>")) {
        put('*');
        p += 6;
      } else if (beginsWith(p, "<sla>")) {
        put('\\');
        p += 5;
      } else if (beginsWith(p, "<exp>")) {
        put('s');
        put('e');
        put('t');
        p += 5;
      } else {
        put(*p);
        p++;
      }
    }
  }
  text[k] = '\0';
  attrs[k] = '\0';
}

}  // namespace

void printMarkup(const char *format, ...) {
  va_list args;
  va_start(args, format);
  // Formatting comes before the markup step, so tags inside the arguments take effect as well;
  // printHelp relies on this for its lines. Text beyond 4096 characters is cut.
  int n = vsnprintf(markupInput, sizeof markupInput, format, args);
  va_end(args);
  if (n < 0) markupInput[0] = '\0';
  buildMarkup(markupInput, markupText, markupAttrs, kMarkupMax);
  printAttributed(markupText, markupAttrs, 0);
}

void printHelp(const char *format, ...) {
  constexpr int kHelpMax = 100000;
  // The whole help text needs its own buffer, since each printMarkup call below overwrites the
  // thread's markupInput.
  std::unique_ptr<char[]> help(new char[kHelpMax + 1]);
  va_list args;
  va_start(args, format);
  int n = vsnprintf(help.get(), kHelpMax + 1, format, args);
  va_end(args);
  if (n < 0) return;
  const char *indent = "   ";
  for (const char *line = help.get(); *line;) {
    const char *end = strchr(line, '\n');
    int len = end ? static_cast<int>(end - line) : static_cast<int>(strlen(line));
    int blanks = 0;
    while (blanks < len && line[blanks] == ' ') blanks++;
    // The leading blanks decide the layout: none makes a line in file colour, one to three an
    // entry with a heading, more than three plain text. Empty and all-blank lines print as an
    // empty line.
    if (len > 0 && line[0] != ' ') {
      printMarkup("%s<file>%.*s<def>\n", indent, len, line);
    } else if (blanks == len) {
      printMarkup("\n");
    } else if (blanks > 3) {
      printMarkup("%s%.*s\n", indent, len, line);
    } else {
      // "name - explanation": the name in head colour, the rest plain.
      const char *dash = nullptr;
      for (int i = blanks; i + 1 < len; i++) {
        // The blank after the dash is required, so an option such as "-r" in the name does not end
        // it.
        if (line[i] == '-' && line[i + 1] == ' ') {
          dash = line + i;
          break;
        }
      }
      if (dash) {
        // Steps back over the blanks before the dash. For "  list - shows files", words is 4, so
        // "list" is coloured and " - shows files" follows in the default colour.
        const char *wordsEnd = dash;
        while (wordsEnd > line + blanks && wordsEnd[-1] == ' ') wordsEnd--;
        int words = static_cast<int>(wordsEnd - (line + blanks));
        int rest = static_cast<int>(line + len - wordsEnd);
        printMarkup("%s   $%.*s<def>%.*s\n", indent, words, line + blanks, rest, wordsEnd);
      } else {
        printMarkup("%s$%.*s<def>\n", indent, len, line);
      }
    }
    // The last line may lack a line break; when the text ends with one, the loop stops at the
    // final zero without an extra empty line.
    if (!end) break;
    line = end + 1;
  }
}

void consoleSetup() {
  const char *config = getenv("ZMT_CONFIG");
  if (config) {
    const char *p = strstr(config, "columns:");
    int columns = p ? atoi(p + 8) : 0;
    // A configured width of 40 or more is marked as fixed, so the buffer width found below does
    // not replace it.
    if (columns >= 40) {
      consoleWidth = columns;
      consoleWidthFixed = 1;
      progressLine.setWidth(columns);
    }
  }
  const char *colors = getenv("ZMT_COLORS");
  if (colors) parseColorConfig(colors);
  uint16_t attributes = 0;
  int bufferWidth = 0;
  if (!consoleOpenOutput(&attributes, &bufferWidth)) {
    // Without a console, colours go off even if ZMT_COLORS asked for them, and clearing helpColors
    // keeps "<help>" from switching them on again.
    colorsOn = 0;
    helpColors = 0;
    return;
  }
  consolePresent = 1;
  savedConsoleAttributes = attributes;
  if (!consoleWidthFixed && bufferWidth >= 60) consoleWidth = bufferWidth;
  if (!colors) {
    // Pick the colours that read well on the console's background.
    if ((attributes & 0x70) == 0) parseColorConfig("theme:black");
    else if ((attributes & 0x70) == 0x70) parseColorConfig("theme:white");
  }
  if (colorsOn) consoleInstallBreakHandler();
}
