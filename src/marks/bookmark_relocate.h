#pragma once
#include <cstdint>

class TextStore;
class TextBlock;

// Results, bits so that an import can OR them.
enum : int {
  RELOCATE_FILE_MISSING = 64,
  RELOCATE_NOT_FOUND = 128,
  RELOCATE_NO_BLOCK = 2048,
};

// The part of a bookmark that finding its line again reads and moves.
struct SpotPlace {
  uint8_t remark = 0;
  uint8_t lost = 0;
  const char *label = "";
  const char *lineText = "";
  int32_t topLine = 0;
  int32_t spotLine = 0;
  const TextBlock *block = nullptr;
};

struct RelocateSettings {
  // Rows shown above the found line.
  int32_t contextRows = 10;
  // The far bookmark search: 0 off, 1 ask, 2 allowed.
  uint8_t farBookSearch = 2;
  // Loaded lines above which mode 1 asks.
  int32_t askThreshold = 100000;
  uint8_t prefixMode = 0;
  // The question before a search across all files; true allows it. Null: allowed.
  bool (*ask)(void *context, const char *label) = nullptr;
  void *askContext = nullptr;
};

// Compares without any white space: equal with exact, else the search text inside the candidate.
bool matchSpotText(const char *candidate, const char *search, bool exact);

// The loaded file of a bookmark: the whole name first, then a name that ends the other one after
// a backslash or a colon. Null when none.
const TextBlock *findBookmarkFile(TextStore &store, const char *name);

// The nearest line above or below the spot that matches by line text (exact) or by label
// (contained), within the spot's file or the whole text.
int relocateSpotNearby(TextStore &store, SpotPlace &spot, const RelocateSettings &settings,
                       const char *tag, bool byLine, bool withinFile, bool report);
// The match nearest to the spot across all files.
int relocateSpotGlobally(TextStore &store, SpotPlace &spot, const RelocateSettings &settings,
                         const char *tag, bool byLine, bool report);
// Places a bookmark given as file name and line relative to the file's header line (the global
// line without a file name), then checks it against its texts.
int relocateSpot(TextStore &store, SpotPlace &spot, const RelocateSettings &settings,
                 const char *fileName, int32_t relativeLine);
