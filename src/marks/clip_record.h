#pragma once
#include <cstdint>

// The one record of what the program last put on the clipboard: a kept copy of the text, its
// counts for the info box and the status text of the copy.
class ClipRecord {
 public:
  ~ClipRecord() { clear(); }

  // Puts the text on the clipboard as CF_TEXT; 0, or 9 after the failure was logged.
  int copyText(const char *text);
  // Counts bytes, lines and words of the text and keeps its start; null only clears the start.
  void computeStats(const char *text);
  // Replaces the kept copy (null: none).
  void setText(const char *text);
  bool hasText() const { return text != nullptr; }
  // A new copy of the kept text (the caller frees it with free). lengthOnly gives no copy,
  // only the length. noText is set, and null returned, when nothing is kept.
  char *lastText(uint8_t *noText, int64_t *length, int lengthOnly);
  void stats(int32_t *bytes, int32_t *lines, int32_t *words) const;
  const char *statusText() const { return status; }
  int32_t textLength() const { return byteCount; }
  const char *headText() const { return head; }
  // "abc...xyz" for a text longer than 10 bytes, else the text.
  const char *makeShortForm(const char *text);
  // The lines of the kept text; 1 (count untouched) when none is kept.
  int countLines(int32_t *count) const;
  // Kept for callers that ask the record to settle; there is nothing to settle.
  int settle() const { return 0; }
  void freeText();
  void clear();

  char *text = nullptr;
  int32_t byteCount = 0;
  int32_t lineCount = 0;
  int32_t wordCount = 0;
  char shortForm[100] = {};
  char status[200] = {};
  char head[1024] = {};
  // The clipboard's sequence number once our last copy was on it: a later number means another
  // program has put something there since, and a paste takes that instead of our copy.
  uint32_t ownSequence = 0;
};
extern ClipRecord clipRecord;

// A new text (free it) with the German umlauts and sharp s of code page 1252 spelt out in two
// letters; null when memory runs out.
char *expandUmlauts(const char *text);

// Raised while the program writes the clipboard or its clip dialog is open: the first view then
// ignores clipboard changes.
extern int32_t clipPhaseCounter;
// Clipboard change notices before this tick follow our own write.
extern int64_t clipIgnoreUntil;
// The clipboard loader's two records of the last contents it took; a copy of our own clears
// them so the same text is taken again.
constexpr int kClipTakenSize = 30;
extern char clipTakenRecords[2][kClipTakenSize];

class ClipPhaseGuard {
 public:
  explicit ClipPhaseGuard(int tag);
  ~ClipPhaseGuard();
  ClipPhaseGuard(const ClipPhaseGuard &) = delete;
  ClipPhaseGuard &operator=(const ClipPhaseGuard &) = delete;

 private:
  int tag_;
};
