/*
 * Turns the raw bytes of a Coi into lines of readable text and prints, searches or loads them.
 * Bytes gather in a word buffer; a flush moves a word worth keeping into the line buffer, and a
 * line that is wide enough goes to emitLine, which acts by mode. A non-zero status from there ends
 * the extraction, which is how a search stops early. The block and word buffers are shared by all
 * extractors of a thread, so nothing called during an extraction may start another one on that
 * thread. A search also carries the tail of an unmatched line over to the next.
 */
#include "files/binary_text.h"

#include <cstring>

#include "base/clock.h"
#include "base/color_markup.h"
#include "base/messages.h"
#include "base/progress.h"
#include "base/tables.h"
#include "base/text_match.h"
#include "base/tool_settings.h"
#include "files/command_chain.h"
#include "files/coi.h"
#include "files/file_set_parms.h"
#include "files/snapshot_loader.h"

bool isPrintOrAccent(uint8_t c) {
  if (c >= 32 && c <= 126) return true;
  // With the threshold at 255 no byte can be above it, so nothing beyond 126 passes here.
  return c > accentThreshold && c != 255;
}

bool isAlphaOrAccent(uint8_t c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return true;
  return c > accentThreshold && c != 255;
}

BinaryTextExtractor::BinaryTextExtractor(Coi *coi) {
  // Must come before the assignment, because clear also drops the Coi; extract returns 9 on an
  // extractor that was cleared later.
  clear();
  coi_ = coi;
}

void BinaryTextExtractor::clear() {
  coi_ = nullptr;
  memset(prevTail_, 0, sizeof prevTail_);
  headerPrinted_ = 0;
  memset(line_, 0, sizeof line_);
  memset(marks_, 0, sizeof marks_);
}

namespace {

constexpr int kBlockSize = 4096;
constexpr int kWordMax = 4096;

// The scan progress of a long extraction: looked at about every 1000 blocks, shown at most once
// a second.
struct ScanProgress {
  int32_t blocks = 0;
  int64_t lastShown = 0;

  void step(const char *name) {
    // The clock is asked only once per 1000 blocks, which is about 4 MB when the blocks are full.
    if (++blocks < 1000) return;
    blocks = 0;
    int64_t now = currentTick();
    if (now - lastShown <= 1000 || toolSettings.quiet != 0) return;
    lastShown = now;
    progressLine.setInfo("%u files, %u dirs", (unsigned)toolSettings.scanFileCount,
                         (unsigned)toolSettings.scanDirCount);
    progressLine.setStatus("scan", name, nullptr, 2);
  }
};

}  // namespace

int BinaryTextExtractor::extract(int mode) {
  if (!coi_) {
    printError("int. #2125001\n");
    return 9;
  }
  static thread_local char block[kBlockSize];
  static thread_local char word[kWordMax + 1];
  const int wrap = toolSettings.binWrapWidth > 0 ? toolSettings.binWrapWidth : 80;
  // The limit at which a run without any blank is cut, kept within the word buffer even when the
  // wrap width is set larger.
  const int wordLimit = wrap < kWordMax ? wrap : kWordMax;
  const bool rewrap = toolSettings.rewrap != 0;
  const uint8_t threshold = accentThreshold;

  ScanProgress progress;
  int32_t lfCount = 0;
  bool lfSeen = false;
  int wordLen = 0;
  int plainRun = 0;
  int minLen = 1;
  bool inSeparatorRun = false;
  bool lastBlank = false;
  int lineLen = 0;      // characters in line_
  int lengthCount = 0;  // the line's length as wrapping counts it
  line_[0] = 0;

  bool atEnd = false;
  while (!atEnd) {
    int64_t got = coi_->read(block, kBlockSize);
    if (got <= 0) {
      // One more pass with a single end marker flushes what is pending.
      atEnd = true;
      block[0] = 0;
      got = 1;
    }
    progress.step(coi_->name());
    for (int64_t i = 0; i < got; i++) {
      uint8_t c = (uint8_t)block[i];
      bool flush = atEnd;
      if (c == '\n') {
        lfCount++;
        lfSeen = true;
        flush = true;
      }
      // Normally control bytes and those from 128 up to the threshold separate words, while under
      // rewrap only a zero byte counts as separator. Other unprintable bytes still end a word,
      // since they fail the wordByte test.
      bool separator = rewrap ? c == 0 : (c < 32 || (c >= 128 && c < threshold));
      // With the threshold at 255 the accent test rejects every high byte; this lets 192 to 254
      // through as parts of words.
      bool highAccent = threshold == 255 && c >= 192 && c != 255;
      if (highAccent && !rewrap) separator = false;
      if (!separator && !highAccent) plainRun++;

      bool wordByte = !atEnd && !separator && (isPrintOrAccent(c) || highAccent);
      if (wordByte) {
        if (inSeparatorRun) {
          inSeparatorRun = false;
          wordLen = 0;
          lastBlank = false;
        }
        bool blank = c == ' ' || c == '\t';
        bool punct = c == '.' || c == ',' || c == ';';
        // A run of blanks inside a word buffer shrinks to a single one.
        if (!(c == ' ' && lastBlank) && wordLen < kWordMax) word[wordLen++] = (char)c;
        lastBlank = c == ' ';
        if (wordLen >= wordLimit) flush = true;
        // From 20 characters on, a blank or punctuation mark is a welcome place to cut, so long
        // plain text wraps between words and not in the middle of one.
        if (wordLen >= 20 && (blank || punct)) flush = true;
      } else {
        // Only the first byte of a separator run flushes; a long stretch of zero bytes causes no
        // further work.
        if (!inSeparatorRun) flush = true;
        inSeparatorRun = true;
        // Set before the keep test, so a word ended by a separator needs three characters: between
        // zero bytes "ab" is dropped and "abc" is kept.
        minLen = 3;
      }

      if (flush) {
        // A newline and the end marker pass whatever the length, as they may have to deliver a
        // line that is already pending.
        bool keep = wordLen >= minLen || plainRun >= minLen || c == '\n' || atEnd;
        if (keep) {
          // Leaves room for the terminator: behind 120 characters a word of 69 fits, one of 70
          // does not.
          if (lineLen + wordLen < kLineMax + 1) {
            memcpy(line_ + lineLen, word, (size_t)wordLen);
            lineLen += wordLen;
            line_[lineLen] = 0;
          }
          // Each kept word counts one more for the blank behind it. With wrap at 80, words of 30,
          // 30 and 20 characters bring the count to 31, 62 and 83, and the third sends the line
          // out.
          lengthCount += wordLen + 1;
          // A search works on the lines of the text, so a newline delivers at once; the other
          // modes join short lines up to the wrap width.
          bool lfDelivers = c == '\n' && mode == EXTRACT_FIND;
          if (lengthCount >= wrap || lfDelivers || atEnd) {
            int rc = emitLine(line_, mode, lfCount, lfSeen);
            if (rc) return rc;
            lineLen = 0;
            line_[0] = 0;
            lengthCount = 0;
            plainRun = 0;
            lfSeen = false;
            minLen = 1;
          } else {
            // A word cut while its text goes on gets no blank, or the cut would show as a gap
            // inside it.
            bool blankBehind = c == '\n' ? (mode != EXTRACT_FIND && lineLen > 0) : !wordByte;
            if (blankBehind && lineLen < kLineMax) {
              line_[lineLen++] = ' ';
              line_[lineLen] = 0;
            }
          }
        }
        wordLen = 0;
        lastBlank = false;
      }
      if (separator || highAccent || c < 32 || c >= 128) plainRun = 0;
    }
  }
  return 0;
}

int BinaryTextExtractor::emitLine(const char *line, int mode, int32_t lfCount, bool lfSeen) {
  (void)lfCount;
  progressLine.printIfDue();
  if (mode == EXTRACT_SNAP) {
    if (!line[0] || line[0] == '\n') return 0;
    // Readable words that begin like a file header would start a file of their own in the
    // loaded text: they are quoted as the text reader quotes such a line.
    char quoted[kLineMax + 2];
    const char *out = line;
    if (snapLineNeedsQuote(line)) {
      snprintf(quoted, sizeof quoted, "'%s", line);
      out = quoted;
    }
    int rc = snapOut(out, 0, 1);
    // Counts the text as extracted, without the quote that may have been put in front.
    loadedBytes += (int64_t)strlen(line);
    toolSettings.snapLineCount++;
    if (loadProgressHook && scanCounter.redrawDue())
      rc |= loadProgressHook(coi_, scanCounter.fileCount(), toolSettings.snapLineCount,
                             (int32_t)(loadedBytes / 1000000), scanCounter.skipCount(),
                             scanCounter.skippedExtensions());
    return rc;
  }
  if (mode == EXTRACT_PRINT) {
    if (commandChain.collectText) {
      char attr[kLineMax + 1];
      size_t n = strlen(line);
      if (n > kLineMax) n = kLineMax;
      memset(attr, 'f', n);
      attr[n] = 0;
      commandChain.addText(line, attr, 0);
    } else {
      progressLine.clearAndPrint("%s\n", line);
    }
    return 0;
  }
  if (mode == EXTRACT_FIND) return findInLine(line, lfSeen);
  printError("int. #2125002 %d\n", mode);
  return 9;
}

// Marks the first occurrence of every pattern word found in text; true when all were found in
// text or, failing that, in the previous line's tail.
int BinaryTextExtractor::findInLine(const char *line, bool lfSeen) {
  int caseFlag = toolSettings.caseSensitive ? 1 : 0;
  int lineLen = (int)strlen(line);
  if (lineLen >= kMarkSize) lineLen = kMarkSize - 1;
  int tailLen = (int)strlen(prevTail_);
  memset(marks_[0], ' ', (size_t)tailLen);
  marks_[0][tailLen] = 0;
  memset(marks_[1], ' ', (size_t)lineLen);
  marks_[1][lineLen] = 0;
  // An empty pattern list can never be a hit.
  bool all = patternWords.numberOfEntries() > 0;
  bool tailHits = false, lineHits = false;
  for (int32_t i = 0; i < patternWords.numberOfEntries(); i++) {
    const char *pattern = patternWords.getEntry(i, __LINE__);
    if (!pattern || !pattern[0]) continue;
    int plen = (int)strlen(pattern);
    int at = -1;
    // The line has precedence over the tail. With the patterns foo and bar, a foo at the end of
    // one wrapped line and a bar in the next still make a hit together; a single word cut in two
    // by the wrap does not.
    if (findText(line, pattern, caseFlag, &at) && at >= 0) {
      for (int k = at; k < at + plen && k < lineLen; k++) marks_[1][k] = 'i';
      lineHits = true;
    } else if (tailLen && findText(prevTail_, pattern, caseFlag, &at) && at >= 0) {
      for (int k = at; k < at + plen && k < tailLen; k++) marks_[0][k] = 'i';
      tailHits = true;
    } else {
      all = false;
    }
  }
  if (!all) {
    prevTail_[0] = 0;
    // The tail is kept only when no newline went into this line, so words of different text lines
    // are not combined into one hit.
    if (!lfSeen) {
      int n = (int)strlen(line);
      // Keeps the end of the line: of 100 characters, those from offset 20 on.
      const char *from = n > kTailSize ? line + n - kTailSize : line;
      snprintf(prevTail_, sizeof prevTail_, "%s", from);
    }
    return 0;
  }
  toolSettings.findFlag = 1;
  if (commandChain.collectFiles) {
    commandChain.addFile(coi_);
    // The non-zero status ends the extraction: once the file itself is the result, further hits
    // add nothing.
    return 1;
  }
  const char *name = coi_ ? coi_->name() : "";
  if (toolSettings.names) {
    if (commandChain.collectText) commandChain.addText(name, nullptr, 0);
    else printOut("%s\n", name);
    return 1;
  }
  if (!headerPrinted_ && !toolSettings.noFile && !toolSettings.pure) {
    headerPrinted_ = 1;
    if (commandChain.collectText) {
      char header[4200];
      snprintf(header, sizeof header, ":file %s", name);
      commandChain.addText(header, nullptr, 0);
    } else {
      setTextColor(colorCodes.head);
      printOut("%s :\n", name);
      setTextColor(-1);
    }
  }
  if (!toolSettings.justRc) {
    if (tailHits) printHit(" / ", prevTail_, marks_[0]);
    if (lineHits) printHit("   ", line, marks_[1]);
  }
  // The tail has been reported with this hit and must not count again for the next line.
  prevTail_[0] = 0;
  return toolSettings.firstHit ? 1 : 0;
}

void BinaryTextExtractor::printHit(const char *lead, const char *text, const char *marks) {
  char out[kMarkSize + 8], attr[kMarkSize + 8];
  int n = snprintf(out, sizeof out, "%s%.*s", lead, kMarkSize - 1, text);
  if (n < 0) return;
  if (n >= (int)sizeof out) n = (int)sizeof out - 1;
  int leadLen = (int)strlen(lead);
  int markLen = (int)strlen(marks);
  for (int i = 0; i < n; i++) {
    // Shifts the marks behind the lead text: with a lead of three characters, mark 0 belongs to
    // output position 3.
    int k = i - leadLen;
    attr[i] = (k >= 0 && k < markLen) ? marks[k] : ' ';
  }
  attr[n] = 0;
  if (commandChain.collectText) commandChain.addText(out, attr, 0);
  else printAttributed(out, attr, 1);
}
