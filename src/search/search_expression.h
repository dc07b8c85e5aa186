#pragma once
#include <cstdint>

// Term kinds: the low four bits say how a term joins the others, the high bits where it must
// stand.
enum : uint8_t {
  TERM_AND = 1,
  TERM_OR = 2,
  TERM_NOT = 3,
  TERM_KIND_BITS = 0x0F,
  TERM_LINE_START = 0x80,
  TERM_LINE_END = 0x40,
  TERM_WHOLE_WORD = 0x20,
};

// Where a column term must stand in its column.
enum : uint8_t { ANCHOR_CONTAINS = 0, ANCHOR_START = 1, ANCHOR_END = 2, ANCHOR_FULL = 3 };

constexpr int kMaskTextSize = 305;  // 304 typed characters
constexpr int kTermSlots = 34;
constexpr int kTermSize = 310;
constexpr int kTermMax = 299;  // characters kept of one term
constexpr int kMaxTerms = 30;  // slots ever used
constexpr int kMaxColumns = 119;
constexpr int kDefaultNearDistance = 100;

// A compiled find or path mask. It is copied whole with a view position into bookmarks and
// history, so it holds no pointers.
struct SearchExpression {
  uint8_t caseSensitive = 0;
  uint8_t useSignature = 0;
  uint8_t hasTab = 0;
  uint8_t hasColumn = 0;
  int32_t nearDistance = 0;
  char maskText[kMaskTextSize] = {};
  char terms[kTermSlots][kTermSize] = {};
  uint8_t termKinds[kTermSlots] = {};
  uint8_t termColumns[kTermSlots] = {};
  uint8_t termAnchors[kTermSlots] = {};
  uint32_t termCount = 0;
  uint32_t kindSet = 0;
  uint32_t signature = 0;

  // Clears what a compile rebuilds; the case switch and the mask text stay.
  void clearCompiled();
};

// The readable form of a compiled expression, term by term as 'AND COL2START "bar" ', at most
// 500 characters.
void describeSearch(const SearchExpression &expr, char *buffer, int size);
