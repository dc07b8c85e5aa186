/*
 * Expands the packed help text, turns it into the lines of a text block with an index and link
 * targets, and looks up short how-to texts by id. helpText unpacks once into a static buffer. Two
 * passes then read such a text through nextHelpLine, so both see the same lines for the current
 * key layout: collectHelpIndex gathers the index entries, and addHelpLines writes the block and
 * puts those entries in at the {index} line. The entries must therefore be collected before the
 * block is built. addHelpLines also fills helpIndex, which findHelpAnchor reads, so links resolve
 * only after the block exists.
 */
#include "config/help_text.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

#include "config/config_file.h"
#include "config/help_text_packed.h"
#include "base/app_log.h"
#include "text/text_block.h"

// Maps an anchor name to its block line plus one, stored in the pointer value itself. Nothing is
// allocated for a value, so there is nothing to free.
KeyMap helpIndex;

// The data is a row of records, each led by one byte. Below 64 the byte counts the literal bytes
// that follow. Otherwise its top two bits give a pattern length of 1 to 3 and its low six bits the
// number of repeats. For example 74 is 64 + 10: the one byte behind it is written ten times; 131
// is 128 + 3: a two-byte pattern is written three times. No terminator is added. The result is 9
// when the buffer is full, and the bytes written until then stay in it.
int unpackHelpRecords(const uint8_t *packed, int32_t packedSize, char *buffer, int32_t size,
                      int32_t *outLength) {
  int32_t out = 0;
  int32_t at = 0;
  int rc = 0;
  while (at < packedSize && rc == 0) {
    uint8_t n = packed[at++];
    if (n < 64) {
      // A record cut short by the end of the data gives what there is.
      for (int32_t i = 0; i < n && at < packedSize; ++i) {
        if (out >= size) {
          // The break leaves only the inner loop; rc is what ends the loops around it.
          rc = 9;
          break;
        }
        buffer[out++] = static_cast<char>(packed[at++]);
      }
      continue;
    }
    int32_t patternLength = n >> 6;
    int32_t times = n & 63;
    // A pattern cut short by the end of the data is repeated with the bytes that are left, so the
    // read never passes packedSize.
    if (at + patternLength > packedSize) patternLength = packedSize - at;
    const uint8_t *pattern = packed + at;
    at += patternLength;
    for (int32_t t = 0; t < times && rc == 0; ++t) {
      for (int32_t i = 0; i < patternLength; ++i) {
        if (out >= size) {
          rc = 9;
          break;
        }
        buffer[out++] = static_cast<char>(pattern[i]);
      }
    }
  }
  // Set on failure too, so the caller can tell how much of the buffer is filled.
  if (outLength) *outLength = out;
  return rc;
}

int unpackHelpText(char *buffer, int32_t size) {
  return unpackHelpRecords(packedHelpText, packedHelpTextSize, buffer, size);
}

namespace {
// The text and the guard byte behind it, which also ends the text.
char helpTextBuffer[kHelpTextSize + 1];
// Set before the unpacking starts, so a failure is logged once and not tried again; later calls
// return whatever was unpacked.
bool helpTextUnpacked = false;
}  // namespace

// The buffer is static and starts out zeroed, so a text shorter than the buffer is terminated
// without further work. The caller gets a pointer into it and must not free it.
const char *helpText() {
  if (helpTextUnpacked) return helpTextBuffer;
  helpTextUnpacked = true;
  if (unpackHelpText(helpTextBuffer, kHelpTextSize)) logError(0, "failed to load help");
  // The unpacker is given kHelpTextSize and not the full array size, so this last byte must still
  // be zero. It is put back if not, because the readers of the text stop only at a zero.
  if (helpTextBuffer[kHelpTextSize] != 0) {
    logError(0, "help buffer overflow");
    helpTextBuffer[kHelpTextSize] = 0;
  }
  return helpTextBuffer;
}

// Lines can start with a two-character layout mark. With linuxMode on, "w:" lines are skipped,
// otherwise "u:" lines, and "b:" lines are skipped in both cases. The mark of the first line that
// remains is stepped over. With linuxMode off, "u:one", "w:two" on successive lines gives a
// pointer to "two".
const char *skipKeyLayoutLines(const char *p) {
  const char *hidden = configFile.linuxMode ? "w:" : "u:";
  for (;;) {
    if (strncmp(p, hidden, 2) != 0 && strncmp(p, "b:", 2) != 0) break;
    const char *lf = strchr(p, '\n');
    // A skipped last line without a line feed leads to the terminator, which nextHelpLine takes as
    // the end of the text.
    if (!lf) return p + strlen(p);
    p = lf + 1;
  }
  if (strncmp(p, "w:", 2) == 0 || strncmp(p, "u:", 2) == 0 || strncmp(p, "x:", 2) == 0)
    return p + 2;
  return p;
}

// The name is a piece of a longer line without a terminator of its own, hence the length and the
// local copy. The length is held to 0..89 so that the copy and its terminator fit the 90 bytes.
void registerHelpAnchor(const char *name, int32_t length, int32_t line) {
  char key[90];
  if (length > 89) length = 89;
  if (length < 0) length = 0;
  memcpy(key, name, static_cast<size_t>(length));
  key[length] = '\0';
  // Values are line + 1, so that line 0 is no null.
  helpIndex.put(key, reinterpret_cast<void *>(static_cast<intptr_t>(line) + 1));
}

int32_t findHelpAnchor(const char *name) {
  void *value = helpIndex.get(name ? name : "");
  if (!value) {
    logError(0, "broken help link: %s", name ? name : "");
    return -1;
  }
  return static_cast<int32_t>(reinterpret_cast<intptr_t>(value) - 1);
}

namespace {

// Takes the next shown line of the text into line (without its line end). False at the end of
// the text, and after "help overflow" (overflow set) for a line that does not fit.
bool nextHelpLine(const char *&p, char *line, int32_t *length, bool *overflow) {
  *overflow = false;
  if (!*p) return false;
  p = skipKeyLayoutLines(p);
  // Tested a second time because skipping hidden lines can reach the end of the text even when the
  // first test found some left.
  if (!*p) return false;
  const char *lf = strchr(p, '\n');
  size_t n = lf ? static_cast<size_t>(lf - p) : strlen(p);
  // Equality is refused as well, so a line holds at most kHelpLineMax - 1 characters and its
  // terminator always fits the callers' buffers.
  if (n >= static_cast<size_t>(kHelpLineMax)) {
    logError(0, "help overflow");
    *overflow = true;
    return false;
  }
  memcpy(line, p, n);
  line[n] = '\0';
  *length = static_cast<int32_t>(n);
  // Without a line feed the pointer stops on the terminator, not behind it, so that the next call
  // returns false.
  p = lf ? lf + 1 : p + n;
  return true;
}

// The first insert brings its own leading blank, so two empty inserts would leave no gap in front
// of "of".
const char *const kReleaseLineFormat = "Release 1.5.6%s%s of Oct 26 2012";

}  // namespace

const char *const kHelpProductTitle = "Brelvin View";
const char *const kAboutDescription =
    "A viewer for reading and searching large amounts of plain text at once: whole folder "
    "trees, archives and web or ftp addresses, loaded into memory as one text and searched "
    "as you type.";

namespace {

// An index entry is a help line like any other, and its link, "<<name/pattern>>" behind its
// indent, ends whole: the pattern finds the heading and stays as it is, so a long name is cut
// to the room that is left. -1 when even the pattern leaves no room: the heading gets no entry.
int shownName(int64_t nameLength, int patternLength, int fixed) {
  // fixed counts the characters around the name and the pattern: 8 for a chapter (three blanks,
  // "<<", "/" and ">>"), 11 for a section, which has six blanks. One more is kept for the
  // terminator. A pattern of 20 in a chapter entry thus leaves kHelpLineMax - 29 for the name.
  const int64_t room = kHelpLineMax - 1 - fixed - patternLength;
  if (room < 0) return -1;
  return static_cast<int>(nameLength < room ? nameLength : room);
}

}  // namespace

// Entries are appended to the table in text order. The result is 9 when a line was too long; the
// entries found before it stay in the table.
int collectHelpIndex(const char *text, StringTable &entries) {
  std::unique_ptr<char[]> line(new char[kHelpLineMax + 1]);
  char entry[kHelpLineMax + 40];
  const char *p = text;
  int32_t length = 0;
  bool overflow = false;
  while (nextHelpLine(p, line.get(), &length, &overflow)) {
    const char *l = line.get();
    if (strncmp(l, "Chapter ", 8) == 0) {
      // Three blanks end the chapter title. "Chapter 2 Keys   more" gives the name "2 Keys" and
      // the pattern "Chapter 2 Keys", so the entry reads "<<2 Keys/Chapter 2 Keys>>" behind its
      // indent. A line without such a gap is ordinary text and gets no entry.
      const char *gap = strstr(l + 8, "   ");
      if (!gap) continue;
      const int pattern = static_cast<int>(gap - l);
      const int name = shownName(gap - (l + 8), pattern, 8);
      if (name < 0) continue;
      // A blank line sets chapters apart in the index. The first entry of the table gets none in
      // front.
      if (entries.numberOfEntries() > 0) entries.addEntry(" ");
      snprintf(entry, sizeof entry, "   <<%.*s/%.*s>>", name, l + 8, pattern, l);
      entries.addEntry(entry);
    } else if (l[0] == '[') {
      // The name is what stands between the brackets, but the pattern is the whole line:
      // "[Sorting] by name" becomes "<<Sorting/[Sorting] by name>>".
      const char *close = strchr(l, ']');
      if (!close) continue;
      const int name = shownName(close - (l + 1), length, 11);
      if (name < 0) continue;
      snprintf(entry, sizeof entry, "      <<%.*s/%s>>", name, l + 1, l);
      entries.addEntry(entry);
    }
  }
  return overflow ? 9 : 0;
}

// Appends to the block and never clears it: on a result of 9 the lines added so far and the
// anchors registered so far remain.
int addHelpLines(TextBlock *block, const char *text, const StringTable &entries) {
  char release[80];
  snprintf(release, sizeof release, kReleaseLineFormat, " Revision ", "2");
  const char *heading[] = {kHelpProductTitle, release, "Written by the Brelvin View project",
                           " "};
  for (const char *h : heading)
    if (block->addText(h, 1)) return 9;

  std::unique_ptr<char[]> line(new char[kHelpLineMax + 1]);
  const char *p = text;
  int32_t length = 0;
  bool overflow = false;
  while (nextHelpLine(p, line.get(), &length, &overflow)) {
    char *l = line.get();
    // The index takes the place of this line, and whatever follows the mark on it is dropped. Its
    // lines count in the block, so anchors further down get numbers that include them.
    if (strncmp(l, "{index}", 7) == 0) {
      for (int32_t i = 0; i < entries.numberOfEntries(); ++i)
        if (block->addText(entries.getEntry(i, 1291), 1)) return 9;
      continue;
    }
    // Only the first "@(name)" of a line is taken as an anchor.
    if (char *marker = strstr(l, "@(")) {
      char *close = strchr(marker + 2, ')');
      if (close) {
        // Must run before the line is added: at this moment lineCount is the number the line is
        // about to get. In an empty block, for example, the four heading lines come first, so a
        // first help line with an anchor is registered as 4.
        registerHelpAnchor(marker + 2, static_cast<int32_t>(close - (marker + 2)),
                           block->lineCount);
        // Blanks instead of removal keep the columns behind the marker in place: "@(find)" becomes
        // seven blanks.
        memset(marker, ' ', static_cast<size_t>(close + 1 - marker));
      } else {
        // A marker without its closing bracket is reported, and the line goes into the block
        // unchanged.
        logError(0, "helplink error %d", static_cast<int>(block->lineCount));
      }
    }
    if (block->addText(l, 1)) return 9;
  }
  return overflow ? 9 : 0;
}

namespace {

// One id with its text. The text is a literal, so an entry owns nothing.
struct HowTo {
  int32_t id;
  const char *text;
};

// Kept apart from the table because two ids, 2066 and 2082, show the same text.
const char *const kQuickCopy =
    "To quick copy a word or phrase,\n"
    "\n"
    "1. hold down the CONTROL key.\n"
    "2. press the left mouse button on the\n"
    "   first word, drag to the last word\n"
    "   and release the button.\n"
    "3. release CONTROL: the phrase is now\n"
    "   in the clipboard.\n"
    "\n"
    "To copy a block of whole lines,\n"
    "\n"
    "1. hold down CONTROL.\n"
    "2. click on the first line of the block.\n"
    "3. click on the last line of the block.\n"
    "4. release CONTROL.\n"
    "\n"
    "While CONTROL is held, Page Down moves\n"
    "on, so the last line may be further\n"
    "down than one screen.\n";

// The order of the entries has no meaning, since howToText compares ids one by one. Each id stands
// here once; of two equal ids only the first would be found.
const HowTo kHowTos[] = {
    {2010,
     "To reload a single file content:\n"
     "\n"
     "1. move the mouse into the text\n"
     "   of the file.\n"
     "2. press CTRL+F5.\n"
     "\n"
     "The file is read again from disk.\n"},
    {2055,
     "To jump to a line number:\n"
     "\n"
     "1. press CTRL+G and type the number.\n"
     "\n"
     "To jump to a file and line named in\n"
     "the text, for example in a compiler\n"
     "message like  main.cpp:120 :\n"
     "\n"
     "1. move the mouse over that phrase.\n"
     "2. press CTRL+X. The nearby window\n"
     "   shows that file at that line.\n"
     "\n"
     "CTRL+X on blank space jumps to the\n"
     "file name that matches best in the\n"
     "path of the nearby window.\n"},
    {2056,
     "To create a bookmark:\n"
     "\n"
     "1. hold down the left ALT key.\n"
     "2. press the left mouse button on a\n"
     "   word, drag to another word in the\n"
     "   same line, release the button.\n"
     "3. release ALT.\n"
     "\n"
     "The bookmark keeps the whole line\n"
     "and shows the selected words.\n"},
    {2059,
     "To rearrange bookmarks:\n"
     "\n"
     "- drag a bookmark up or down to move\n"
     "  it to another place in the list.\n"
     "- drag it to the left or the right\n"
     "  to change its indent.\n"
     "\n"
     "Hold CTRL while dragging to move it\n"
     "without jumping to it, and without\n"
     "re-indenting the bookmarks below.\n"},
    {2062,
     "To edit a bookmark remark line,\n"
     "\n"
     "double click on its text, type the\n"
     "new text and press ENTER.\n"},
    {2063,
     "To search a phrase in the current view:\n"
     "\n"
     "1. hold down the SHIFT key.\n"
     "2. press the left mouse button on the\n"
     "   first word, drag to the last word,\n"
     "   release the button.\n"
     "3. release SHIFT.\n"
     "\n"
     "The phrase becomes the FIND mask of\n"
     "this view and is searched at once.\n"},
    {2064,
     "To search a phrase in a nearby view:\n"
     "\n"
     "1. hold down the SHIFT key.\n"
     "2. drag with the right mouse button\n"
     "   from the first to the last word.\n"
     "3. release SHIFT.\n"
     "\n"
     "The phrase is searched in the next view\n"
     "to the right; from the rightmost view,\n"
     "in the leftmost one (target wrap).\n"},
    {2065,
     "To search a phrase in a left side view:\n"
     "\n"
     "1. hold down the SHIFT key.\n"
     "2. drag with the middle mouse button\n"
     "   from the first to the last word.\n"
     "3. release SHIFT.\n"
     "\n"
     "The phrase is searched in the next view\n"
     "to the left; from the leftmost view,\n"
     "in the rightmost one.\n"},
    {2066, kQuickCopy},
    {2067,
     "To quick copy a whole text line,\n"
     "\n"
     "1. hold down CONTROL and SHIFT.\n"
     "2. click on the line.\n"
     "\n"
     "The line is copied without the blanks\n"
     "at its start and end.\n"},
    {2069,
     "To copy a text file content to clipboard:\n"
     "\n"
     "1. move the mouse into the text\n"
     "   of the file.\n"
     "2. press CONTROL+SHIFT+C.\n"},
    {2071,
     "To highlight word(s) in different colors,\n"
     "\n"
     "1. point with the mouse at a word.\n"
     "2. press CONTROL twice, quickly.\n"
     "\n"
     "Every place of that word is shown in\n"
     "the next highlight color. Do the same\n"
     "again to remove it. Twice CONTROL on\n"
     "blank space removes all highlights.\n"},
    {2072,
     "To highlight a word everywhere temporarily:\n"
     "\n"
     "1. in the mode button, switch on\n"
     "   \"Alt Over (Highlight)\".\n"
     "2. hold down ALT and point with the\n"
     "   mouse at words.\n"
     "\n"
     "The word under the mouse is shown\n"
     "highlighted in all views.\n"},
    {2073,
     "In global search mode, you can limit\n"
     "the search to some files with the PATH\n"
     "mask below the FIND mask: only files\n"
     "whose path matches it are searched.\n"
     "\n"
     "CTRL+N  narrow the PATH mask to the\n"
     "        file under the mouse.\n"
     "CTRL+U  go up one folder in the mask.\n"
     "CTRL+M  or INSERT: clear the mask.\n"},
    {2076,
     "Filtered Views show only text lines\n"
     "that contain hits of the FIND mask.\n"
     "\n"
     "1. type a search text.\n"
     "2. press F4, or click on the filter\n"
     "   button: the view lists the hit lines\n"
     "   of all files.\n"
     "3. click on a line, then F4 again:\n"
     "   the full text is shown at that line.\n"
     "\n"
     "After that, F4 returns to the filtered\n"
     "view. With Auto Filter Mode on, every\n"
     "search shows a filtered view at once.\n"
     "\n"
     "With an empty FIND mask, the filtered\n"
     "view lists all loaded files.\n"},
    {2077,
     "To highlight an exact character phrase:\n"
     "\n"
     "1. press CONTROL and release it.\n"
     "2. within one second press CONTROL\n"
     "   again and hold it, together with\n"
     "   the left mouse button, on the first\n"
     "   character.\n"
     "3. drag to the last character and\n"
     "   release.\n"},
    {2080,
     "To highlight word(s) across all views,\n"
     "\n"
     "1. hold down SHIFT.\n"
     "2. point with the mouse at a word.\n"
     "3. press CONTROL twice, quickly.\n"
     "\n"
     "The highlight shows in every view.\n"},
    {2088,
     "Left click on any word in the text\n"
     "to show the assistance popup for it:\n"
     "\n"
     "it offers to search the word here or\n"
     "in a nearby view, to copy it, to\n"
     "highlight it and more.\n"},
    {2089,
     "Right click on blank space to show the\n"
     "assistance popup for the view:\n"
     "\n"
     "clone the view, navigate between\n"
     "files, go back and forward, and more.\n"},
    {2090,
     "To fly over all text:\n"
     "\n"
     "1. press the left mouse button on blank\n"
     "   space and hold it.\n"
     "2. drag up or down: the longer the\n"
     "   drag, the faster the text moves.\n"
     "3. release the button to stop.\n"},
    {2091,
     "To fly over text in two windows parallel:\n"
     "\n"
     "1. hold down SHIFT.\n"
     "2. in the left window, press the left\n"
     "   mouse button on blank space and\n"
     "   drag.\n"
     "\n"
     "Both windows move together.\n"},
    {2109,
     "To rewrap text in global search mode:\n"
     "\n"
     "1. move the mouse into the text\n"
     "   of the file.\n"
     "2. press CTRL+W.\n"
     "\n"
     "Long lines of that file are broken at\n"
     "the window width. CTRL+W again shows\n"
     "the original lines.\n"},
    {2203,
     "If multiple views (windows) are open,\n"
     "the bookmarks are shown in the\n"
     "rightmost view.\n"
     "\n"
     "- left click on a bookmark there:\n"
     "  jump in the rightmost view.\n"
     "- right click: jump in the leftmost\n"
     "  view.\n"
     "- middle click: jump in the middle\n"
     "  view.\n"
     "\n"
     "With SHIFT held, the jump also sets\n"
     "the PATH mask to the bookmark's file.\n"},
    {2204,
     "Jump to next file: CONTROL + Page Down\n"
     "Jump to previous file: CONTROL + Page Up\n"
     "\n"
     "CONTROL + Home     start of this file\n"
     "CONTROL + End      end of this file\n"
     "CONTROL+SHIFT+Home first line of all\n"
     "CONTROL+SHIFT+End  last line of all\n"},
    {2205,
     "Shift text display to the right: SHIFT + Cursor Right\n"
     "Shift text display to the left:  SHIFT + Cursor Left\n"
     "\n"
     "ENTER shows the text from its first\n"
     "column again.\n"},
    {2082, kQuickCopy},
};

}  // namespace

// The text returned lives as long as the program and is not to be freed. An id without an entry
// gives null, which the caller has to expect.
const char *howToText(int32_t id) {
  for (const HowTo &h : kHowTos)
    if (h.id == id) return h.text;
  return nullptr;
}
