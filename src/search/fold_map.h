#pragma once
#include <cstdint>

#include "text/char_classes.h"

// The byte map that a term and a line go through before they are compared: it folds case,
// accents and punctuation as the view's switches ask. Only the letters of the accent table
// fold their case.
class FoldMap {
 public:
  // Case folded, accents and punctuation kept.
  FoldMap();
  // Nonzero flags keep case, accents or punctuation distinct.
  void build(uint8_t keepCase, uint8_t keepAccents, uint8_t keepPunctuation);
  void apply(char *text) const;

  uint8_t map[kCharTableSize];
};
