#pragma once
#include <cstdint>

// Byte-level character knowledge of the search: the accent tables of the supported code pages,
// the 24 character classes whose bits make up a text's class signature, and the plain lower-case
// map. All text is 8-bit code-page text.

// Every table has room for 266 entries; the 256 byte values are used, the rest stays zero.
constexpr int kCharTableSize = 266;

// Accent tables, one per supported code page. A sequence of groups: class number (0..23), base
// lower byte, base upper byte (equal to the lower one for a caseless group), the members as
// (lower, upper) pairs or, in a caseless group, single bytes, and a 0 that ends the group. The
// table ends where the next group's class byte would be 0; the first group has class 0.
extern const uint8_t accentTable1250[];
extern const uint8_t accentTable1252[];

// Walks the groups of an accent table.
class AccentGroupReader {
 public:
  explicit AccentGroupReader(const uint8_t *table) : next_(table) {}
  // Moves to the next group; false after the last one.
  bool nextGroup();
  // Moves to the next member of the current group; false after the last one. A caseless group
  // gives its single member as both lower and upper.
  bool nextMember(uint8_t &lower, uint8_t &upper);

  uint8_t classNumber = 0;
  uint8_t baseLower = 0;
  uint8_t baseUpper = 0;
  bool hasCase() const { return baseLower != baseUpper; }

 private:
  const uint8_t *next_;
  const uint8_t *member_ = nullptr;
  bool first_ = true;
};

class CodePageClasses {
 public:
  // Chooses the accent table for the system's ANSI code page and fills the class bits; logs the
  // choice. Any page other than 1250 and 1252 works with the 1252 tables and a warning.
  void init(int32_t codePage);
  // The accent table in use; the 1252 table when init has not run.
  const uint8_t *accentTable() const;
  // OR of the class bits over the bytes of a NUL-terminated text; 0 for an empty text.
  uint32_t signature(const char *text) const;

  int32_t codePage = 0;
  const char *regionName = nullptr;
  const uint8_t *selectedTable = nullptr;
  // Word c holds the class bit of byte c: class k is bit k + 8, so bits 0-7 stay free for the
  // line flag byte that shares the word in the text store. '*' has no class.
  uint32_t classBits[kCharTableSize] = {};
};

extern CodePageClasses codePageClasses;

// Set by the frame once the first view is up; from then on a use of the accent table before
// init is reported.
extern uint8_t startupComplete;

// The class signature of a text on the global classes.
uint32_t charClassSignature(const char *text);

// A plain lower-case map, the same for every code page: A-Z and Ä Ö Ü.
class LowerCaseMap {
 public:
  LowerCaseMap();
  void apply(char *text) const;

  uint8_t map[kCharTableSize] = {};
};

extern LowerCaseMap lowerCaseMap;

// Flag tables of word bounds, filled once at start-up after the accent threshold is set. '_'
// belongs to a word and also separates words: the word table finds where a word ends, the
// separator table where the next one begins.
class SeparatorChars {
 public:
  void fill();
  uint8_t flags[kCharTableSize] = {};
};

class WordChars {
 public:
  void fill();
  bool has(unsigned char c) const { return flags[c] != 0; }
  uint8_t flags[kCharTableSize] = {};
};

extern SeparatorChars separatorCharTable;
extern WordChars wordCharTable;
