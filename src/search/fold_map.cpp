/*
 * Builds a 256-entry byte map from the accent groups of the code page and runs texts through it in
 * place, so that bytes meant to be equal become the same byte.
 */
#include "search/fold_map.h"

FoldMap::FoldMap() : map{} { build(0, 1, 1); }

void FoldMap::build(uint8_t keepCase, uint8_t keepAccents, uint8_t keepPunctuation) {
  // Zero marks an entry that no group has set; the last loop turns those into the byte itself. So
  // only byte 0 maps to 0, and apply cannot shorten a text.
  for (uint8_t &entry : map) entry = 0;
  AccentGroupReader groups(codePageClasses.accentTable());
  while (groups.nextGroup()) {
    uint8_t bl = groups.baseLower, bu = groups.baseUpper;
    uint8_t lower, upper;
    if (groups.hasCase()) {
      map[bl] = bl;
      map[bu] = keepCase ? bu : bl;
      // Written lower then upper: a pair whose two bytes are one (0x83 in 1252) ends up with
      // the upper entry.
      while (groups.nextMember(lower, upper)) {
        if (keepAccents) {
          map[lower] = lower;
          map[upper] = keepCase ? upper : lower;
        } else {
          map[lower] = bl;
          map[upper] = keepCase ? bu : bl;
        }
      }
    } else {
      map[bl] = bl;
      while (groups.nextMember(lower, upper)) map[lower] = keepPunctuation ? lower : bl;
    }
  }
  if (!keepAccents) map[0xDF] = 's';
  for (int c = 0; c < 256; c++)
    if (map[c] == 0) map[c] = static_cast<uint8_t>(c);
}

void FoldMap::apply(char *text) const {
  for (unsigned char *p = reinterpret_cast<unsigned char *>(text); *p; p++) *p = map[*p];
}
