#pragma once
#include <cstdint>

class Coi;

// Extraction modes: 1 prints the lines, 2 searches them for the -pat words, 3 sends them to the
// snapshot output.
enum : int { EXTRACT_PRINT = 1, EXTRACT_FIND = 2, EXTRACT_SNAP = 3 };

// Keeps only the readable text of a binary file: runs of printable characters long enough to be
// words, joined by blanks into lines of at most the binary wrap width.
class BinaryTextExtractor {
 public:
  static constexpr int kTailSize = 80;
  static constexpr int kLineMax = 189;
  static constexpr int kMarkSize = 200;

  // The Coi must be open for reading; it is not owned.
  explicit BinaryTextExtractor(Coi *coi);
  BinaryTextExtractor(const BinaryTextExtractor &) = delete;
  BinaryTextExtractor &operator=(const BinaryTextExtractor &) = delete;

  // Reads the whole Coi; 0, or the first non-zero status of emitLine.
  int extract(int mode);
  int emitLine(const char *line, int mode, int32_t lfCount, bool lfSeen);
  void clear();

 private:
  int findInLine(const char *line, bool lfSeen);
  void printHit(const char *lead, const char *text, const char *marks);

  Coi *coi_;
  char prevTail_[kTailSize + 1];
  uint8_t headerPrinted_;
  char line_[kLineMax + 1];
  char marks_[2][kMarkSize];
};

// Printable ASCII, or above the accent threshold and not 255.
bool isPrintOrAccent(uint8_t c);
// Letters, or above the accent threshold and not 255.
bool isAlphaOrAccent(uint8_t c);
