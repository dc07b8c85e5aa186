/*
 * Filters text line by line from a file, a stream or the command chain. prescanFilterOptions first
 * sorts the command words into filterOptions; filterFile then reads each line into sharedLine,
 * with one attribute letter per column in sharedAttrs, lets selectLine decide on it, lets
 * rewriteLine change it and hands it to emitFilterLine. That sends it to the console or the chain,
 * or in write mode into a table that is written at the end if the content differs. The two shared
 * buffers are the channel between these steps, so code that borrows them in between must restore
 * them.
 */
#include "commands/text_filter.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "base/color_markup.h"
#include "base/file_system.h"
#include "base/line_reader.h"
#include "base/md5.h"
#include "base/messages.h"
#include "base/progress.h"
#include "base/tables.h"
#include "base/text_match.h"
#include "base/tool_settings.h"
#include "base/user_break.h"
#include "files/command_chain.h"
#include "commands/filter_rewrite.h"
#include "base/write_errors.h"
#include "files/chain_parms.h"
#include "files/coi.h"
#include "files/coi_cache.h"
#include "files/file_set_parms.h"
#include "files/file_status.h"
#include "files/general_options.h"
#include "files/snapshot_loader.h"

char sharedLine[kSharedLineSize + 1];
// May be shorter than the line; the functions that copy it out count the missing columns as blank.
char sharedAttrs[kSharedAttrSize + 1];

FilterOptions filterOptions;
FILE *filterTraceStream = nullptr;
ContextRing contextRing;
// The lines already seen by -unique. filterFile empties it per input unless -global-unique is set
// and it holds lines.
KeyMap uniqueLines;

void setSharedAttrs(int from, int count, char letter) {
  // A negative start cuts the range from the left: from -2 with count 5 marks columns 0 to 2.
  if (from < 0) {
    count += from;
    from = 0;
  }
  int end = from + count;
  if (end > kSharedAttrSize) end = kSharedAttrSize;
  if (from >= end) return;
  int have = (int)strnlen(sharedAttrs, kSharedAttrSize);
  // A shorter attribute line is filled up to the first written column first.
  for (int i = have; i < from; i++) sharedAttrs[i] = ' ';
  memset(sharedAttrs + from, letter, (size_t)(end - from));
  // The terminator is written only when the range reaches past the old end; otherwise it would cut
  // off letters further right.
  if (end > have) sharedAttrs[end] = 0;
}

void copySharedAttrs(char *dest, int length) {
  // The destination gets no terminator; the caller adds one where it needs a string.
  int have = (int)strnlen(sharedAttrs, kSharedAttrSize);
  for (int i = 0; i < length; i++) dest[i] = i < have ? sharedAttrs[i] : ' ';
}

void storeSharedLine(const char *text, int length, const char *attrs) {
  if (length > kSharedLineSize) length = kSharedLineSize;
  // memmove allows the text and the attributes to lie inside the shared buffers themselves. attrs
  // must supply a letter for each copied column, since it is read by count and not up to a
  // terminator.
  memmove(sharedLine, text, (size_t)length);
  sharedLine[length] = 0;
  int a = length < kSharedAttrSize ? length : kSharedAttrSize;
  memmove(sharedAttrs, attrs, (size_t)a);
  sharedAttrs[a] = 0;
}

void fillLineAttributes(char letter) {
  // The length is taken from sharedLine, so the line has to be in place before this call. Letter 0
  // means blank.
  int n = (int)strlen(sharedLine);
  if (n > kSharedAttrSize) n = kSharedAttrSize;
  memset(sharedAttrs, letter ? letter : ' ', (size_t)n);
  sharedAttrs[n] = 0;
}

// Marks the slots as empty but keeps their memory for reuse; freeFilterBuffers is what releases
// it.
void ContextRing::clear() {
  savedLine[0] = savedAttrs[0] = 0;
  memset(held, 0, sizeof held);
  next = 0;
}

void ContextRing::put(const char *line) {
  // A slot gets its memory on first use. When that fails the line is not kept and next stays where
  // it is, so the ring remains consistent.
  if (!slots[next]) slots[next] = (char *)malloc(kLineSize);
  if (!slots[next]) return;
  snprintf(slots[next], kLineSize, "%.4095s", line);
  held[next] = 1;
  next = (next + 1) % kSlots;
}

// Counts backwards from the newest line: after A, B and C were put, get(1) gives C and get(3)
// gives A. The walk ends with null at the first empty slot, so a line beyond a gap is never
// returned.
const char *ContextRing::get(int n) const {
  if (n <= 0 || n > kSlots) return nullptr;
  int index = next;
  for (int i = 0; i < n; i++) {
    index = index == 0 ? kSlots - 1 : index - 1;
    if (!held[index] || !slots[index]) return nullptr;
  }
  return slots[index];
}

// Drops the lines but leaves next and the memory alone, so it is cheap enough to be called after
// each output line.
void ContextRing::forget() { memset(held, 0, sizeof held); }

void freeFilterBuffers() {
  for (char *&slot : contextRing.slots) {
    free(slot);
    // The pointer is cleared so that a later put allocates the slot again.
    slot = nullptr;
  }
  contextRing.clear();
  uniqueLines.reset();
}

// Tells how many words after this one belong to it, or -1 when it is no selection word.
// prescanFilterOptions and selectLine both step over parameters with it, so they agree on where
// the next option starts.
int selectionWordParameters(const char *word) {
  static const char *const plain[] = {
      "-+",  "-ls+", "-le+", "++", "+ls+", "-!", "-ls!", "-le!", "-:", "-ls:", "-le:",
      "-no-empty-lines", "-no-blank-lines", "-unique", "-global-unique", "-keep-"};
  // The count digit, then the word.
  static const char *const counted[] = {"1-pat", "1-notpat", "3-inc", "3-ex",
                                        "3-cut", "1-addmark", "1-keep"};
  // This list has to be searched first: "-keep-empty" takes no parameter, but it would also fit
  // the counted entry "-keep", which takes one.
  for (const char *p : plain)
    if (matchOptionPrefix(word, p)) return 0;
  for (const char *entry : counted)
    if (matchOptionPrefix(word, entry + 1)) return entry[0] - '0';
  return -1;
}

InputCloser::~InputCloser() {
  // filterFile has many early returns; closing in the destructor covers them all, and the check
  // allows for a file that was already closed for rewriting.
  if (coi_ && coi_->isOpen()) coi_->close();
}

namespace {

unsigned caseFlags() { return toolSettings.caseSensitive ? (unsigned)MATCH_CASE : 0u; }

FILE *traceStream() { return filterTraceStream ? filterTraceStream : stderr; }

// The context value: count[:colour][:separator]. 0 or 9.
int parseContextOption(const char *value, uint32_t limit, uint32_t *count, char *color,
                       const char **separator) {
  // For "2:green:--" the count is 2, "green" is looked up as a colour and separator points at
  // "--". In "2::--" the colour is left out and keeps its former value. The separator points into
  // the command word, which must therefore outlive the options.
  const char *p = value;
  uint32_t n = 0;
  while (*p >= '0' && *p <= '9') {
    n = n * 10 + (uint32_t)(*p - '0');
    // Stops before further digits could overflow the number.
    if (n > 1000000) break;
    p++;
  }
  // A limit of 0 means that the count is not restricted.
  if (limit && n > limit) {
    printError("-(pre)context supports only up to %d lines\n", (int)limit);
    return 9;
  }
  *count = n;
  if (*p == ':' || *p == ',') {
    p++;
    char name[41];
    int k = 0;
    while (((*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z')) && k < 40) name[k++] = *p++;
    name[k] = 0;
    if (k) *color = colorNameToCode(name, 0);
    if (*p == ':' || *p == ',') {
      p++;
      if (separator) *separator = p;
    }
  }
  return 0;
}

bool isProcessingWordWithoutParameter(const char *w) {
  static const char *const words[] = {"-encode-",  "-decode-", "-ansitodos", "-todos",
                                      "-dostoansi", "-toupper", "-tolower"};
  for (const char *s : words)
    if (matchOptionPrefix(w, s)) return true;
  return false;
}

bool isProcessingWordWithParameter(const char *w) {
  static const char *const words[] = {"-rep",    "-lsrep",    "-lerep",    "-sep",  "-blocksep",
                                      "-form",   "-tabform",  "-noop",     "-where", "-lswhere",
                                      "-lewhere", "-within", "-lswithin", "-lewithin"};
  for (const char *s : words)
    if (matchPatOption(w, s)) return true;
  return false;
}

}  // namespace

int prescanFilterOptions(const char *const *words, int wordCount, int firstIndex,
                         int *patternWords, FilterOptions &o, const char **inputName,
                         int *fileSetStart, int *chainResult) {
  // These two remember which kind of option came first: a selection word after a processing word
  // is refused below, with the advice to start a second filter.
  bool processing = false, selection = false;
  o.words = words;
  o.firstFilterWord = firstIndex;
  // Sets how many words belong to the filter. It is called for all words first and again with a
  // smaller end when a file set or a chain command follows.
  auto finish = [&](int endIndex) {
    o.filterWordCount = endIndex - firstIndex;
    if (patternWords) *patternWords = o.filterWordCount;
  };
  finish(wordCount);
  for (int i = firstIndex; i < wordCount; i++) {
    const char *w = words[i];
    if (!w) continue;
    if (!strcmp(w, "-lnum")) {
      o.lineNumbers = 1;
    } else if (!strcmp(w, "-count") || !strcmp(w, "-cnt")) {
      o.numberLines = 1;
    } else if (!strcmp(w, "-c")) {
      toolSettings.caseSensitive = 1;
    } else if (!strcmp(w, "-join")) {
      o.lineEnds = 0;
    } else if (matchOptionPrefix(w, "-bin")) {
      o.skipBinary = 0;
    } else if (matchOptionPrefix(w, "-nofile")) {
      o.fileHeaders = 0;
    } else if (!strcmp(w, "-hitfiles")) {
      o.hitFiles = 1;
    } else if (!strcmp(w, "-global-unique")) {
      o.globalUnique = 1;
    } else if (matchOptionPrefix(w, "-precontext=") || matchOptionPrefix(w, "-precon=")) {
      // The option was matched including its '=', so strchr finds one and the value starts right
      // behind it.
      if (parseContextOption(strchr(w, '=') + 1, 100, &o.preContext, &o.preColor,
                             &o.preSeparator))
        return 9;
    } else if (matchOptionPrefix(w, "-postcontext=") || matchOptionPrefix(w, "-postcon=")) {
      if (parseContextOption(strchr(w, '=') + 1, 0, &o.postContext, &o.postColor,
                             &o.postSeparator))
        return 9;
    } else if (matchOptionPrefix(w, "-context=")) {
      // The separator of -context is stored as the one after the block; count and colour are then
      // copied to the other side, so both sides look alike.
      if (parseContextOption(w + 9, 100, &o.preContext, &o.preColor, &o.postSeparator))
        return 9;
      o.postContext = o.preContext;
      o.postColor = o.preColor;
    } else if (selectionWordParameters(w) >= 0) {
      if (processing) {
        printError("selection options (%s) are not allowed after processing options.\n", w);
        printNote("say +filter %s instead.\n", w);
        return 9;
      }
      selection = true;
      int n = selectionWordParameters(w);
      // The last parameter is at i + n and must be a valid index: "-inc" at index 5 needs words 6,
      // 7 and 8, so 8 words in total are too few.
      if (i + n >= wordCount) {
        printError("missing parameter(s) after %s\n", w);
        return 9;
      }
      if (matchOptionPrefix(w, "-addmark")) o.markText = words[i + 1];
      i += n;
    } else if (isProcessingWordWithoutParameter(w)) {
      processing = true;
    } else if (isProcessingWordWithParameter(w)) {
      if (i + 1 >= wordCount) {
        printError("missing parameter after %s\n", w);
        return 9;
      }
      // Catches a forgotten separator: without this test the following -form would be swallowed as
      // the separator text.
      if ((matchPatOption(w, "-sep") || matchPatOption(w, "-blocksep")) &&
          matchPatOption(words[i + 1], "-form")) {
        printError("%s must be followed by separator characters, e.g. %s \"; \"\n", w, w);
        return 9;
      }
      processing = true;
      i++;
    } else if (matchOptionPrefix(w, "-high") || matchOptionPrefix(w, "-lshigh") ||
               matchOptionPrefix(w, "-lehigh")) {
      if (i + 2 >= wordCount) {
        printError("missing parameter(s) after %s\n", w);
        return 9;
      }
      // Highlighting takes two parameters and sets neither flag, so it may stand before or after
      // selection words.
      i += 2;
    } else if (matchOptionPrefix(w, "-write") || !strcmp(w, "-rewrite")) {
      o.write = 1;
      if (!strcmp(w, "-writeall")) toolSettings.writeAll = 1;
    } else if (w[0] != '-' && w[0] != '+') {
      // The first plain word is the input name and a second one is an error. The caller has to set
      // *inputName to null beforehand, since any other value is taken for a name already found.
      if (inputName && *inputName) {
        printError("unexpected parameter: %s\n", w);
        if (w[0] == '<' || w[0] == '>') {
          printNote("if you try to redirect output, there might be a quote count problem.\n");
          printNote("try using -spat ... and \\q instead of \\\"\n");
        } else {
          printNote("filter does not support short dir+file selection syntax.\n");
          printNote("specify a single input file, or -dir ... -file ... format.\n");
        }
        return 9;
      }
      if (inputName) *inputName = w;
    } else if (isDirParm(w)) {
      // The file set begins here: the caller gets its index, and the filter's own words end just
      // before it.
      if (fileSetStart) *fileSetStart = i;
      finish(i);
      return 0;
    } else if (w[0] == '+' && [&] {
                 // The chain check runs inside the condition so that a '+' word that is no chain
                 // command falls through to the general options.
                 int next = 0;
                 if (!processChainParm("filter", words, wordCount, i, &next, false)) return false;
                 if (chainResult) *chainResult = next;
                 return true;
               }()) {
      finish(i);
      if (toolSettings.verbose) printOut("[filter npats=%d before %s]\n", o.filterWordCount, w);
      return 0;
    } else {
      int index = i;
      if (setGeneralOption(words, wordCount, &index, false) != OPTION_TAKEN) {
        printError("unknown option: %s\n", w);
        return 9;
      }
      // The option may have used parameters; going on from its index keeps them from being read as
      // options.
      i = index;
    }
  }
  if (!toolSettings.force && !toolSettings.noInfo && !toolSettings.yes) {
    if (selection && o.write)
      printNote("line selection option(s) AND -write may cause massive changes.\n");
    else if ((o.lineNumbers || o.numberLines) && o.write)
      printNote("-lnum or -count AND -write will change all selected files.\n");
  }
  if (toolSettings.wrapColumns && o.write) {
    printError("-wrap together with -write is not supported.\n");
    return 9;
  }
  return 0;
}

namespace {

// Collects the verdicts of the words for one line; selectLine weighs them only after its loop.
// positive and negative tell which kinds of pattern occurred, hit and reject what they found.
// keepMarker saves a block's marker line that the depth alone would drop.
struct SelectState {
  bool positive = false, negative = false, hit = false, reject = false, drop = false;
  bool keepMarker = false, inclusionUsed = false, starSeen = false;
  // "-unique" and "-global-unique" together look a line up once: the second would find the
  // line the first has just stored.
  bool uniqueChecked = false;
};

// Marks every occurrence of the pattern in the current line; true when there was one.
bool markAll(const char *pattern) {
  int pos = 0, length = (int)strlen(sharedLine);
  bool found = false;
  // The end position is still tried so that a pattern which can match nothing may match there.
  while (pos <= length) {
    int s = 0, l = 0;
    if (!matchstr(sharedLine + pos, pattern, caseFlags(), &s, &l)) break;
    found = true;
    setSharedAttrs(pos + s, l, 'i');
    // An empty match moves one column on, since the loop would otherwise never end. For "ab" in
    // "abxab" the first match marks columns 0 and 1, and the second is found at 1 from position 2,
    // so it marks 3 and 4.
    pos += s + (l > 0 ? l : 1);
  }
  return found;
}

bool matchAnchored(const char *pattern, unsigned anchor) {
  int s = 0, l = 0;
  if (!matchstr(sharedLine, pattern, caseFlags() | anchor, &s, &l)) return false;
  setSharedAttrs(s, l, 'i');
  return true;
}

bool matchMarker(const char *pattern, bool mark) {
  int s = 0, l = 0;
  if (!matchstr(sharedLine, pattern, caseFlags(), &s, &l)) return false;
  // The block options with "*" pass false, so their marker text is found but not highlighted.
  if (mark) setSharedAttrs(s, l, 'i');
  return true;
}

void blockEndNotes(const char *inputName, int lineNumber) {
  printNote("file %s line %d\n", inputName ? inputName : "", lineNumber);
  printNote("add option -nocheck to ignore unexpected block endings.\n");
}

bool isAllWhite(const char *text) { return isAllBlank(text, (int)strlen(text)); }

}  // namespace

// Decides on the line in sharedLine: 0 keep, 1 drop, 9 after an error. The depths and starFlags
// carry the block state from line to line, so the caller sets them to 0 before the first line and
// then leaves them alone. A depth above 0 counts open blocks, and -1 means that the marker of a
// block with "*" has been passed.
int selectLine(const char *const *words, int first, int count, int trace, int *incDepth,
               int *cutDepth, int *starFlags, const char *inputName, int lineNumber) {
  SelectState st;
  const int end = first + count;
  FILE *tr = trace ? traceStream() : nullptr;
  const char *line = sharedLine;
  for (int i = first; i < end; i++) {
    const char *w = words[i];
    bool stop = false;
    if (matchOptionPrefix(w, "-ls+")) {
      st.positive = true;
      if (tr) fprintf(tr, " %sLINE START \"%s\"", i == first ? "" : "OR ", w + 4);
      // One hit among the optional patterns is enough, so a miss changes nothing.
      if (matchAnchored(w + 4, MATCH_ANCHOR_START)) st.hit = true;
    } else if (matchOptionPrefix(w, "-le+")) {
      st.positive = true;
      if (tr) fprintf(tr, " %sLINE END \"%s\"", i == first ? "" : "OR ", w + 4);
      if (matchAnchored(w + 4, MATCH_ANCHOR_END)) st.hit = true;
    } else if (matchOptionPrefix(w, "-+")) {
      st.positive = true;
      if (tr) fprintf(tr, " %s\"%s\"", i == first ? "OPTIONAL " : "OR ", w + 2);
      if (markAll(w + 2)) st.hit = true;
    } else if (matchOptionPrefix(w, "+ls+")) {
      st.positive = true;
      if (tr) fprintf(tr, " LINE MUST START \"%s\"", w + 4);
      if (matchAnchored(w + 4, MATCH_ANCHOR_START)) {
        st.hit = true;
      } else {
        st.reject = true;
        stop = true;
      }
    } else if (matchOptionPrefix(w, "++")) {
      st.positive = true;
      if (tr) fprintf(tr, " %s\"%s\"", i == first ? "" : "AND ", w + 2);
      // A miss rejects the line even if other patterns hit: with "++a ++b" a line holding only "a"
      // is both hit and rejected, and so dropped.
      if (markAll(w + 2))
        st.hit = true;
      else
        st.reject = true;
    } else if (matchOptionPrefix(w, "-ls!") || matchOptionPrefix(w, "-ls:")) {
      st.negative = true;
      if (tr) fprintf(tr, " NOT \"%s\"", w + 4);
      if (matchstr(line, w + 4, caseFlags() | MATCH_ANCHOR_START, nullptr, nullptr)) {
        st.reject = true;
        stop = true;
      }
    } else if (matchOptionPrefix(w, "-le!") || matchOptionPrefix(w, "-le:")) {
      st.negative = true;
      if (tr) fprintf(tr, " NOT \"%s\"", w + 4);
      if (matchstr(line, w + 4, caseFlags() | MATCH_ANCHOR_END, nullptr, nullptr)) {
        st.reject = true;
        stop = true;
      }
    } else if (matchOptionPrefix(w, "-!") || matchOptionPrefix(w, "-:")) {
      st.negative = true;
      if (tr) fprintf(tr, " NOT \"%s\"", w + 2);
      if (matchstr(line, w + 2, caseFlags(), nullptr, nullptr)) st.reject = true;
    } else if (matchOptionPrefix(w, "-no-empty-lines")) {
      if (!line[0]) {
        st.reject = true;
        stop = true;
      } else {
        st.hit = true;
      }
    } else if (matchOptionPrefix(w, "-no-blank-lines")) {
      if (isAllWhite(line)) {
        st.reject = true;
        stop = true;
      } else {
        st.hit = true;
      }
    } else if (matchOptionPrefix(w, "-unique") || matchOptionPrefix(w, "-global-unique")) {
      bool exempt = st.uniqueChecked;
      // Set before the lookup, so a second unique word on the same line finds exempt true and
      // skips its own lookup.
      st.uniqueChecked = true;
      // The -keep words stand behind the unique word and are searched ahead from here. A line they
      // exempt is kept and is not stored either.
      for (int j = i + 1; j < end && !exempt; j++) {
        const char *k = words[j];
        if (!strcmp(k, "-keep-empty") && !line[0]) exempt = true;
        else if (!strcmp(k, "-keep-blank") && isAllWhite(line)) exempt = true;
        else if (!strcmp(k, "-keep") && j + 1 < end) {
          if (findText(line, words[j + 1], toolSettings.caseSensitive)) exempt = true;
          // Steps over the text of -keep so that it is not read as a word of its own.
          j++;
        }
      }
      if (!exempt) {
        // The first occurrence is stored and kept, later ones are dropped.
        if (uniqueLines.contains(line)) {
          st.reject = true;
          stop = true;
        } else {
          uniqueLines.put(line, nullptr);
        }
      }
      if (!stop) st.hit = true;
    } else if (matchOptionPrefix(w, "-keep-")) {
    } else if (!strcmp(w, "-keep")) {
      // The text after -keep was already used by the unique word; here it is just skipped.
      i++;
    } else if (matchOptionPrefix(w, "-inc") || matchOptionPrefix(w, "-cut") ||
               matchOptionPrefix(w, "-ex")) {
      if (i + 3 >= end) return 9;
      const bool inclusion = matchOptionPrefix(w, "-inc");
      const char *from = words[i + 1], *to = words[i + 3];
      if (strcmp(words[i + 2], "to")) {
        if (inclusion)
          printError("filter -inc: missing \"to\" keyword");
        else
          printError("filter %s: missing \"to\" keyword", w);
        return 9;
      }
      // The trailing '-' works in opposite ways: "-inc-" drops the marker lines that "-inc" keeps,
      // while "-cut-" keeps the marker lines that "-cut" drops.
      const bool exclusive = inclusion && strlen(w) > 4 && w[4] == '-';
      const bool keepCutMarkers = !strcmp(w, "-cut-");
      const bool fromStar = !strcmp(from, "*"), toStar = !strcmp(to, "*");
      if (fromStar || toStar) {
        // There is one depth per kind and -1 is its single state for "*", so two such blocks in
        // one filter could not be told apart.
        if (st.starSeen) {
          printError("filter %s: only one -inc or -cut with * allowed", w);
          printNote("... you may try \"+filter %s\" instead of \"%s\".\n", w, w);
          return 9;
        }
        st.starSeen = true;
        if (inclusion && fromStar) {
          // From the start to a marker: lines pass while the depth is 0, the marker sets it to -1,
          // and from the next line on everything is dropped.
          if (*incDepth == 0) {
            if (matchMarker(to, false)) {
              *incDepth = -1;
              if (exclusive) st.drop = true;
            }
          } else if (*incDepth == -1) {
            st.drop = true;
          }
        } else if (inclusion) {
          // From a marker to the end: lines are dropped while the depth is 0; once the marker has
          // set it to -1 they pass.
          if (*incDepth == 0) {
            if (matchMarker(from, false)) {
              *incDepth = -1;
              if (exclusive) st.drop = true;
            } else {
              st.drop = true;
            }
          }
        } else if (fromStar) {
          *starFlags |= 1;
          // Lines are dropped up to the marker and pass afterwards. Bit 0 of starFlags says that
          // such a cut is in use, bit 1 that its end was found; filterFile reads a final value of
          // 1 as a missing end marker.
          if (*cutDepth == 0) {
            if (matchMarker(to, false)) {
              *starFlags |= 2;
              *cutDepth = -1;
              if (!keepCutMarkers) st.drop = true;
            } else {
              st.drop = true;
            }
          }
        } else {
          // The reverse case: lines pass up to the marker, and the depth of -1 then drops the
          // rest.
          if (*cutDepth == 0) {
            if (matchMarker(from, false)) {
              *cutDepth = -1;
              if (!keepCutMarkers) st.drop = true;
            }
          } else if (*cutDepth == -1) {
            st.drop = true;
          }
        }
      } else if (inclusion) {
        st.inclusionUsed = true;
        // The start is tested first, so a line that holds both markers opens a block and does not
        // close one. Blocks nest: each start adds one level.
        if (matchMarker(from, true)) {
          (*incDepth)++;
          if (exclusive) st.drop = true;
        } else if (matchMarker(to, true)) {
          // An end without a start is an error; with -nocheck it is ignored and the depth stays at
          // 0.
          if (*incDepth <= 0) {
            if (!toolSettings.noCheck) {
              printError("filter -inc: found end of block without start: %s", line);
              blockEndNotes(inputName, lineNumber);
              return 9;
            }
          } else {
            (*incDepth)--;
            // The depth may already be back at 0 here, and the line would then count as outside
            // the block; this flag keeps it.
            if (!exclusive) st.keepMarker = true;
          }
        }
      } else {
        // The start marker needs no drop flag, because the raised depth already drops the line.
        if (matchMarker(from, true)) {
          (*cutDepth)++;
          if (keepCutMarkers) st.keepMarker = true;
        } else if (matchMarker(to, true)) {
          if (*cutDepth <= 0) {
            if (!toolSettings.noCheck) {
              printError("filter %s found end of block without start: %s", w, line);
              blockEndNotes(inputName, lineNumber);
              return 9;
            }
          } else {
            (*cutDepth)--;
            // The depth has already been lowered, so the end marker line has to be dropped
            // explicitly.
            if (!keepCutMarkers) st.drop = true;
          }
        }
      }
      // Steps over the start pattern, the word "to" and the end pattern.
      i += 3;
    } else {
      // Parameters of other selection words, such as the text of -addmark, are stepped over so
      // that they are not read as patterns.
      int n = selectionWordParameters(w);
      if (n > 0) i += n;
    }
    if (stop) break;
  }
  if (tr) {
    fputs(st.positive || st.negative ? "]\n" : " ALL LINES: no filters given.]\n", tr);
    fflush(tr);
  }
  // Blocks come before patterns: a line inside a cut or outside the included blocks is dropped
  // even if a pattern hits it.
  if (*cutDepth >= 1 && !st.keepMarker) return 1;
  if (st.drop) return 1;
  if (st.inclusionUsed && *incDepth == 0 && !st.keepMarker) return 1;
  // With a positive pattern the line needs a hit and no rejection; with negative patterns alone it
  // passes unless one rejected it. Without any words every line passes.
  if (st.positive) return st.hit && !st.reject ? 0 : 1;
  return st.reject ? 1 : 0;
}

namespace {

constexpr int kOutputLineMax = 4085;
constexpr int kReadBufferSize = kSharedLineSize + 10;  // the readers stop 10 before the end

void addToDigest(ZMTMD5 *digest, const char *text, const char *emptyText) {
  if (!digest) return;
  // An empty line would add nothing to the digest, so the substitute text stands in for it; a
  // removed empty line then changes the result.
  if (text[0])
    digest->update(text, strlen(text));
  else
    digest->update(emptyText, strlen(emptyText));
}

int lineTooLong(const char *name, int lineNumber, int limit) {
  printError("line too long to rewrite (more than %d characters): %s line %d\n", limit,
             name ? name : "", lineNumber);
  return 9;
}

// The name shown for the line-too-long error of emitFilterLine: the input's while filterFile
// runs.
const char *emitName = "";
// emitName points into a local buffer of filterFile; the destructor resets it on each way out, so
// it never points to a buffer that is gone.
struct EmitNameScope {
  explicit EmitNameScope(const char *name) { emitName = name; }
  ~EmitNameScope() { emitName = ""; }
};

// The attribute letters of columns start .. start + length - 1.
void copyAttrSlice(char *dest, int start, int length) {
  // Columns past the end of the attribute line become blank. The destination is not terminated
  // here.
  int have = (int)strnlen(sharedAttrs, kSharedAttrSize);
  for (int i = 0; i < length; i++) dest[i] = start + i < have ? sharedAttrs[start + i] : ' ';
}

// One piece of the current line (start, length) to the chain or the console.
int outputPiece(int start, int length, const char *prefix, int prefixLength, int headerShown,
                bool markupPrefixes, int lineNumber, uint32_t outNumber) {
  const FilterOptions &o = filterOptions;
  const char *indent = o.fileHeaders && headerShown ? "   " : "";
  if (commandChain.collectText) {
    static thread_local char text[kSharedLineSize + 200];
    static thread_local char attrs[kSharedLineSize + 200];
    // Text and attributes are built side by side: the indent and the number prefix get blanks, so
    // the letters of the line stay under their characters.
    int n = snprintf(text, sizeof text, "%s%s", indent, prefix);
    if (n < 0) n = 0;
    if (n > (int)sizeof text - 1) n = (int)sizeof text - 1;
    memset(attrs, ' ', (size_t)n);
    int room = (int)sizeof text - 1 - n;
    if (length > room) length = room;
    memcpy(text + n, sharedLine + start, (size_t)length);
    copyAttrSlice(attrs + n, start, length);
    text[n + length] = attrs[n + length] = 0;
    return o.lineEnds ? commandChain.addText(text, attrs, 0) == 9 ? 9 : 0
                      : (commandChain.joinText(text, attrs, 0), 0);
  }
  printOut("%s", indent);
  // Wrapped console output prints the numbers in the prefix colour; otherwise the ready-made
  // prefix is printed plain.
  if (markupPrefixes) {
    if (o.lineNumbers) printMarkup("<prefix>%03u<def> ", (unsigned)lineNumber);
    if (o.numberLines) printMarkup("<prefix>%03u<def> ", (unsigned)outNumber);
  } else if (prefixLength) {
    printOut("%s", prefix);
  }
  static thread_local char piece[kSharedLineSize + 1];
  static thread_local char pieceAttrs[kSharedLineSize + 1];
  memcpy(piece, sharedLine + start, (size_t)length);
  piece[length] = 0;
  copyAttrSlice(pieceAttrs, start, length);
  pieceAttrs[length] = 0;
  if (colorsOn)
    printAttributed(piece, pieceAttrs, 0);
  else
    printOut("%s", piece);
  if (o.lineEnds) printOut("\n");
  // Flushing after each piece lets a reader at the other end of a pipe see the line at once.
  fflush(stdout);
  return 0;
}

}  // namespace

int emitFilterLine(int writeFlag, ZMTMD5 *digest, StringTable *outLines, int lineNumber,
                   uint32_t *outNumber, const char *markText, const char *emptyText,
                   int headerShown) {
  const FilterOptions &o = filterOptions;
  char prefix[64];
  auto makePrefix = [&](uint32_t number) {
    int n = 0;
    prefix[0] = 0;
    if (o.lineNumbers) n += snprintf(prefix + n, sizeof prefix - n, "%03u ", (unsigned)lineNumber);
    if (o.numberLines) n += snprintf(prefix + n, sizeof prefix - n, "%03u ", (unsigned)number);
    return n;
  };
  if (writeFlag) {
    static thread_local char whole[kSharedLineSize + 80];
    int n = makePrefix(*outNumber);
    int length = (int)strlen(sharedLine);
    // A cut line would silently change the file: refuse the rewrite instead.
    if (n + length > kOutputLineMax) return lineTooLong(emitName, lineNumber, kOutputLineMax);
    snprintf(whole, sizeof whole, "%s%s", prefix, sharedLine);
    if (outLines->addEntry(whole) != 0) {
      printError("out of memory\n");
      return 9;
    }
    // The digest covers the line with its numbers while the input digest covers the plain line, so
    // -lnum or -count with -write makes the contents differ.
    addToDigest(digest, whole, emptyText);
    (*outNumber)++;
    if (markText) {
      if (outLines->addEntry(markText) != 0) {
        printError("out of memory\n");
        return 9;
      }
      addToDigest(digest, markText, emptyText);
    }
    return 0;
  }
  // When only the return code is wanted nothing is printed; filterFile has already counted the
  // line as a result.
  if (toolSettings.justRc) return 0;
  const int length = (int)strlen(sharedLine);
  if (!toolSettings.wrapColumns) {
    int n = makePrefix(*outNumber);
    if (outputPiece(0, length, prefix, n, headerShown, false, lineNumber, *outNumber)) return 9;
    (*outNumber)++;
  } else {
    // Each number with its blank takes 4 columns: a wrap at 80 with both numbers leaves 72 for the
    // text.
    int width = toolSettings.wrapColumns - 4 * ((o.lineNumbers ? 1 : 0) + (o.numberLines ? 1 : 0));
    if (width < 1) width = 1;
    int start = 0;
    // The body runs at least once, so an empty line is still output.
    do {
      int piece = length - start < width ? length - start : width;
      if (start + piece < length) {
        // Looks back from the limit for a blank, TAB or comma and breaks behind it. With width 10,
        // "hello world foo" gives "hello " first. Without such a character the piece is cut at the
        // full width.
        for (int k = piece; k > 0; k--) {
          char c = sharedLine[start + k - 1];
          if (c == ' ' || c == '\t' || c == ',') {
            piece = k;
            break;
          }
        }
      }
      // Each piece gets its own output number while the input line number stays the same.
      int n = makePrefix(*outNumber);
      if (outputPiece(start, piece, prefix, n, headerShown, !commandChain.collectText, lineNumber,
                      *outNumber))
        return 9;
      (*outNumber)++;
      start += piece;
    } while (start < length);
  }
  if (markText) {
    if (commandChain.collectText) {
      // The chain expects an attribute text beside each line; the mark gets blanks of equal
      // length.
      std::string blanks(strlen(markText), ' ');
      if (commandChain.addText(markText, blanks.c_str(), 0) == 9) return 9;
    } else {
      printOut("%s\n", markText);
      fflush(stdout);
    }
    (*outNumber)++;
  }
  return 0;
}

namespace {

// Reads the next line into sharedLine; false at the end. split is set when the reader had to
// cut the line.
bool readNextLine(Coi *coi, FILE *in, TextPipe *pipe, int *bytes, bool *split) {
  static thread_local char buffer[kReadBufferSize + 1];
  *split = false;
  // Starts with blank attributes for all columns, so letters of the previous line cannot show
  // through.
  memset(sharedAttrs, ' ', kSharedAttrSize);
  sharedAttrs[kSharedAttrSize] = 0;
  if (pipe) {
    const char *attrs = nullptr;
    const char *text = pipe->nextLine(&attrs);
    if (!text) return false;
    int length = (int)strlen(text);
    *bytes = length + 1;
    if (length > kSharedLineSize) length = kSharedLineSize;
    memcpy(sharedLine, text, (size_t)length);
    sharedLine[length] = 0;
    stripLineEnd(sharedLine);
    length = (int)strlen(sharedLine);
    // Attributes from the chain are used only when they cover the whole line; otherwise the blanks
    // stay.
    if (attrs && (int)strlen(attrs) >= length) {
      int a = length < kSharedAttrSize ? length : kSharedAttrSize;
      memcpy(sharedAttrs, attrs, (size_t)a);
    }
    return true;
  }
  int got = coi ? coi->readLine(buffer, sizeof buffer) : readFileLine(buffer, sizeof buffer, in);
  if (got <= 0) return false;
  *bytes = got;
  // A full buffer without a line feed means that the line goes on. filterFile refuses to rewrite
  // such a file.
  if (got >= kSharedLineSize && buffer[got - 1] != '\n') *split = true;
  stripLineEnd(buffer);
  size_t length = strnlen(buffer, kSharedLineSize);
  memcpy(sharedLine, buffer, length);
  sharedLine[length] = 0;
  return true;
}

void printFileHeader(const char *name) {
  if (beginsWith(name, ".\\")) name += 2;
  if (commandChain.collectText) {
    char line[300];
    snprintf(line, sizeof line, ":file %s", name);
    // The header line is marked with 'f' in every column, so later commands in the chain can tell
    // it from text.
    std::string attrs(strlen(line), 'f');
    commandChain.addText(line, attrs.c_str(), 0);
  } else if (!commandChain.collectFiles) {
    setTextColor(colorCodes.file);
    printOut("%s :\n", name);
    setTextColor(-1);
  }
}

// A separator line of the context options, with blank attributes.
int emitSeparator(const char *text, int writeFlag, ZMTMD5 *digest, StringTable *outLines,
                  int lineNumber, uint32_t *outNumber, int headerShown) {
  static thread_local char line[kSharedLineSize + 1], attrs[kSharedAttrSize + 1];
  // emitFilterLine outputs what is in sharedLine, so the current line and its attributes are put
  // aside and restored afterwards. The separator thereby gets numbers and reaches the written file
  // like any other line.
  memcpy(line, sharedLine, sizeof line);
  memcpy(attrs, sharedAttrs, sizeof attrs);
  snprintf(sharedLine, sizeof sharedLine, "%s", text);
  fillLineAttributes(0);
  int rc = emitFilterLine(writeFlag, digest, outLines, lineNumber, outNumber, nullptr, "\n",
                          headerShown);
  memcpy(sharedLine, line, sizeof line);
  memcpy(sharedAttrs, attrs, sizeof attrs);
  return rc;
}

int writeOutput(const char *name, StringTable &lines, bool createFolders) {
  if (createFolders && createParentDirs(name) != 0) return 9;
  FILE *f = fsOpen(name, "w");
  if (!f) {
    printError("failed to write to: %s\n", name);
    return 9;
  }
  bool failed = false;
  // The loop stops at the first failure, but the stream is still flushed and closed.
  for (int32_t i = 0; i < lines.numberOfEntries() && !failed; i++) {
    const char *text = lines.getEntry(i, __LINE__);
    if (fputs(text ? text : "", f) < 0 || fputc('\n', f) == EOF) failed = true;
  }
  // Short output may fail only when the buffer is emptied, so the flush and the close are checked
  // as well.
  if (fflush(f) != 0) failed = true;
  if (fclose(f) != 0) failed = true;
  if (failed) {
    printWriteError("fwrite", "failed to write to: %s\n", name);
    return 9;
  }
  return 0;
}

}  // namespace

// Filters one input: coi if given, else pipe, else the open stream in. Returns 0, 5 when blocks
// are still open at the end, 9 on an error and 99 when the end marker of a cut from "*" is
// missing. A negative lineLimit means no limit. The result goes to outName when given, else write
// mode replaces the input file.
int filterFile(Coi *coi, FILE *in, TextPipe *pipe, int64_t lineLimit, const char *outName) {
  FilterOptions &o = filterOptions;
  const bool writeMode = o.write != 0;
  char shownName[290] = {};
  if (coi) snprintf(shownName, sizeof shownName, "%s", coi->name());
  std::string outputName = outName ? outName : "";
  // With -global-unique the lines of earlier inputs stay, so a line shown for one file is dropped
  // in the next. An empty map is set up again in any case, so that it follows the case setting.
  if (!o.globalUnique || !uniqueLines.size()) {
    uniqueLines.reset();
    uniqueLines.setCaseSensitive(toolSettings.caseSensitive);
  }
  InputCloser closer(coi);
  if (coi) {
    // A skipped binary file counts as success, so a run over many files goes on.
    if (o.skipBinary && coi->detectBinary()) {
      toolSettings.binarySkipCount++;
      if (toolSettings.verbose) {
        setTextColor(colorCodes.warn);
        printOut("skipping binary file: %s\n", coi->name());
        setTextColor(-1);
      }
      return 0;
    }
    if (writeMode) {
      // Size and write access are checked before any line is read, since the new text is collected
      // in memory and would be lost at a late failure.
      if (coi->getSize() > memLimit) {
        printError("input file too large: %s (adjust -memlimit)\n", coi->name());
        return 9;
      }
      if (!coi->isWritable()) {
        printError("readonly file, cannot overwrite: %s\n", coi->name());
        return 9;
      }
      if (!outName) outputName = coi->name();
    }
    // A file still open could stand at any position; closing and opening it again starts at the
    // first byte.
    if (coi->isOpen()) coi->close();
    if (coi->open("rb") != 0) {
      printError("cannot read file: %s%s\n", coi->name(), coi->errorDetail());
      return 9;
    }
    if (toolSettings.verbose) progressLine.setStatus("scan", coi->name(), nullptr, 0);
  } else if (writeMode) {
    printError("-write requires a filename.\n");
    return 9;
  }
  if (!coi && !pipe && in) resetFileLineReader();
  EmitNameScope nameScope(shownName);

  const char *const *words = o.words;
  const int first = o.firstFilterWord, count = words ? o.filterWordCount : 0;
  // Without filter words the count is 0, and this list gives the callees a valid pointer all the
  // same.
  static const char *const noWords[1] = {nullptr};
  const char *const *wordList = words ? words : noWords;
  int incDepth = 0, cutDepth = 0, starFlags = 0;
  int lineNumber = 0, changes = 0, subFiles = 0;
  int64_t linesRead = 0, bytes = 0;
  // postDue is the number of lines still to be shown after the last selected one; while it is
  // above 0, lines that were not selected are output too.
  uint32_t outNumber = 1, outputLines = 0, postDue = 0;
  bool snapshot = false, prefixSeen = false, headerShown = false, toWrite = false;
  bool hitHandled = false, stopReading = false;
  char prefix[40] = ":file:";
  ZMTMD5 inDigest, outDigest;
  StringTable outLines;
  const int rewriteCount = count;

  while (!stopReading) {
    int lineBytes = 0;
    bool split = false;
    if (!readNextLine(coi, in, pipe, &lineBytes, &split)) break;
    linesRead++;
    if (linesRead > 100000 && (linesRead % 65536) == 0 && userAbortRequested(false, false))
      return 9;
    bytes += lineBytes;
    lineNumber++;
    if (split && writeMode) return lineTooLong(shownName, lineNumber, kSharedLineSize);

    if (toolSettings.snap) {
      // A snapshot holds many files in one text. Its first line names the prefix that introduces
      // each of them; ":file:" is used when it names none.
      if (lineNumber == 1 && beginsWith(sharedLine, ":snapfile zmt,")) {
        snapshot = true;
        const char *p = strstr(sharedLine, "lprefix=");
        if (p) {
          p += 8;
          // Stops at 39 characters, which with the terminator fill the prefix buffer.
          int k = 0;
          while (p[k] && p[k] != ' ' && p[k] != ',' && k < 39) k++;
          snprintf(prefix, sizeof prefix, "%.*s", k, p);
        }
        continue;
      }
      if (snapshot) {
        // The line after a prefix line is the name of the next contained file. It replaces the
        // shown name and lets a new header be printed; with snapWrap it is also filtered like
        // text.
        if (prefixSeen) {
          prefixSeen = false;
          snprintf(shownName, sizeof shownName, "%s", sharedLine);
          headerShown = false;
          subFiles++;
          if (toolSettings.verbose) {
            progressLine.setInfo("%d mb, %d subfiles", (int)(bytes / 1000000), subFiles);
            progressLine.setStatus("scan", shownName, nullptr, 2);
          }
          if (!toolSettings.snapWrap) continue;
        } else if (beginsWith(sharedLine, prefix)) {
          prefixSeen = true;
          continue;
        }
      }
    }

    // Taken before the line can be changed, so the digest stands for the input. Write mode
    // compares it with the digest of the output.
    addToDigest(&inDigest, sharedLine, "\n");
    int trace = 0;
    // The selection is traced for the second line alone, which shows how the options were
    // understood without flooding the output.
    if (toolSettings.verbose >= 2 && lineNumber == 2) {
      if (coi || shownName[0])
        fprintf(traceStream(), "[read file %s, find:", shownName);
      else
        fprintf(traceStream(), "[read stdin, find:");
      trace = 1;
    }
    // Comparing the depths before and after the line shows whether it closed the outermost block.
    const int incBefore = incDepth, cutBefore = cutDepth;
    int rc = selectLine(wordList, first, count, trace, &incDepth, &cutDepth, &starFlags,
                        shownName, lineNumber);
    if (rc == 9) return 9;
    bool selected = rc == 0;
    const char *lineMark = nullptr;
    if (o.markText) {
      // After an included block the mark follows the closing line as a line of its own.
      if (incBefore > 0 && incDepth == 0) lineMark = o.markText;
      // For a cut block the closing line was dropped, so the mark takes its place and is output as
      // if selected. When the markers are kept the line is selected and no mark appears.
      if (cutBefore > 0 && cutDepth == 0 && !selected) {
        snprintf(sharedLine, sizeof sharedLine, "%s", o.markText);
        fillLineAttributes('i');
        selected = true;
      }
    }
    // A dropped line is a change to the file and may later be shown as context before a hit.
    if (!selected && postDue == 0) {
      changes++;
      toWrite = true;
      if (o.preContext) contextRing.put(sharedLine);
    } else {
      // Runs at the first output line only. When hit files are collected, that one line settles
      // the matter and reading stops; in write mode it goes on, and the file is added at the end
      // if it was written.
      if (!hitHandled) {
        hitHandled = true;
        if (o.hitFiles && commandChain.collectFiles) {
          if (!shownName[0]) {
            printError("wrong chaining mode: filter collects text but not filenames.\n");
            printNote("try to insert +ttf or +texttofilenames.\n");
            return 9;
          }
          if (!writeMode) {
            if (!coi) {
              printError("int. #141271849");
              return 9;
            }
            commandChain.addFile(coi);
            outputLines++;
            break;
          }
        }
      }
      outputLines++;
      if (!headerShown && shownName[0] && !writeMode && o.fileHeaders && !toolSettings.noFile) {
        printFileHeader(shownName);
        headerShown = true;
      }
      if (o.preContext) {
        // No separator while lines after the last hit are still due, because the two groups then
        // join.
        if (o.preSeparator && postDue == 0 &&
            emitSeparator(o.preSeparator, writeMode, &outDigest, &outLines, lineNumber, &outNumber,
                          headerShown))
          return 9;
        ContextRing &ring = contextRing;
        // The older lines are output through sharedLine, so the current one is kept in the ring's
        // own buffers meanwhile.
        memcpy(ring.savedLine, sharedLine, sizeof sharedLine);
        memcpy(ring.savedAttrs, sharedAttrs, sizeof sharedAttrs);
        for (int n = (int)o.preContext; n >= 1; n--) {
          const char *old = ring.get(n);
          if (!old) continue;
          snprintf(sharedLine, sizeof sharedLine, "%s", old);
          fillLineAttributes(o.preColor);
          if (rewriteLine(wordList, first, rewriteCount, &changes, lineNumber - n, outNumber) ||
              emitFilterLine(writeMode, &outDigest, &outLines, lineNumber - n, &outNumber, nullptr,
                             "\n", headerShown))
            return 9;
        }
        memcpy(sharedLine, ring.savedLine, sizeof sharedLine);
        memcpy(sharedAttrs, ring.savedAttrs, sizeof sharedAttrs);
      }
      bool postEnded = false;
      if (o.postContext) {
        if (selected) {
          postDue = o.postContext;
        } else {
          fillLineAttributes(o.postColor);
          postDue--;
          postEnded = postDue == 0;
        }
      }
      // The line is rewritten first and then output. Any nonzero result of either step ends the
      // run with 9.
      if (rewriteLine(wordList, first, rewriteCount, &changes, lineNumber, outNumber) ||
          emitFilterLine(writeMode, &outDigest, &outLines, lineNumber, &outNumber, lineMark, "\n",
                         headerShown))
        return 9;
      if (toolSettings.writeAll || changes || (toolSettings.force && outputLines)) toWrite = true;
      // The held lines have been output or lie before this line; dropping them keeps them from
      // appearing again at the next hit.
      contextRing.forget();
      if (postEnded && o.postSeparator &&
          emitSeparator(o.postSeparator, writeMode, &outDigest, &outLines, lineNumber, &outNumber,
                        headerShown))
        return 9;
    }
    if (lineLimit >= 0 && lineNumber >= lineLimit) break;
  }

  int result = 0;
  // The cut ran to the end of the text, so each line was dropped. Writing that back would empty
  // the file, so write mode gives up the rewrite and goes on, while the other mode returns 99.
  if (starFlags == 1 && !toolSettings.noCheck) {
    if (!writeMode) {
      printError("filter -cut from * end marker not found, stopped processing.");
      printNote("add -nocheck to continue with empty text.\n");
      return 99;
    }
    if (!toolSettings.noInfo) {
      printWarning("filter -cut from * end marker not found, will not rewrite.\n");
      printNote("add -noinfo to hide this message.\n");
    }
    toWrite = false;
  }
  bool written = false;
  if (writeMode && toWrite) {
    // A count of changes alone does not mean new content, so the digests decide, and an equal
    // result leaves the file and its time untouched unless writeAll asks for it.
    bool differ = memcmp(inDigest.digest(), outDigest.digest(), 16) != 0;
    if (toolSettings.writeAll || differ) {
      char info[32];
      snprintf(info, sizeof info, "% 5d changes", changes);
      // A simulation shows the same status and counts as a result, but the file stays as it is.
      if (toolSettings.sim) {
        progressLine.setStatus("write", outputName.c_str(), info, 0);
      } else {
        // The input must be closed before it is written over.
        if (coi && coi->isOpen()) coi->close();
        progressLine.setStatus("write", outputName.c_str(), info, 0);
        if (writeOutput(outputName.c_str(), outLines, outName != nullptr)) return 9;
        written = true;
      }
      o.anyResult = 1;
    }
  } else if (!writeMode && outputLines > 0) {
    o.anyResult = 1;
  }
  if (!toolSettings.noCheck) {
    // A block with "*" has depth -1 and is never reported as open. The result 5 comes after the
    // writing, so the output is already in place.
    if (incDepth > 0) {
      printError("%d filter -inc block(s) open at end of: %s", incDepth, shownName);
      printNote("one or more blocks starts were not followed by a block end.\n");
      printNote("add option -nocheck to ignore missing block endings.\n");
      result = 5;
    }
    if (cutDepth > 0) {
      printError("%d filter -cut block(s) open at end of: %s", cutDepth, shownName);
      printNote("one or more block starts were not followed by a block end\n");
      printNote("add option -nocheck to ignore missing block endings.\n");
      result = 5;
    }
  }
  // Only a file that was really written is passed on, under the name it was written to; simulated
  // and unchanged ones are not.
  if (o.hitFiles && writeMode && written) {
    Coi done(outputName.c_str());
    commandChain.addFile(&done);
  }
  return result;
}
