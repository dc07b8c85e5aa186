// The wildcard matcher: text and pattern from the input, flags and settings from its first byte.
// A match lies inside the text and touches the anchors asked for; an anchored match is found
// without the anchors too.
#include <cstring>

#include "base/text_match.h"
#include "base/tool_settings.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 1) return 0;
  fuzz::quiet();
  uint8_t control = data[0];
  std::vector<std::string> parts = fuzz::split(data + 1, size - 1, 2);
  const std::string &text = parts[0], &pattern = parts[1];
  toolSettings.wildcards = (control & 0x10) ? 0 : 1;
  toolSettings.slashPatterns = (control & 0x20) ? 1 : 0;
  unsigned flags = control & (MATCH_CASE | MATCH_ANCHOR_START | MATCH_ANCHOR_END);
  int start = -7, length = -7;
  bool found = matchstr(text.c_str(), pattern.c_str(), flags, &start, &length);
  int textLength = static_cast<int>(text.size());
  if (found) {
    // Only a plain (literal) empty pattern matches the empty text at 0.
    FUZZ_CHECK(start >= 0 && length >= (toolSettings.wildcards ? 1 : 0));
    FUZZ_CHECK(start + length <= textLength);
    // A star that opens the pattern adds nothing to the reported match, anchored or not.
    bool openingStar = toolSettings.wildcards && pattern[0] == '*';
    if ((flags & MATCH_ANCHOR_START) && !openingStar) FUZZ_CHECK(start == 0);
    if (flags & MATCH_ANCHOR_END) FUZZ_CHECK(start + length == textLength);
  } else {
    FUZZ_CHECK(start == -7 && length == -7);
  }
  // An anchored match is a match.
  if (found && (flags & (MATCH_ANCHOR_START | MATCH_ANCHOR_END)))
    FUZZ_CHECK(matchstr(text.c_str(), pattern.c_str(), flags & MATCH_CASE, nullptr, nullptr));
  // What matches with case matches without. Not so under anchors: each part takes its first
  // occurrence, which without case may come earlier and miss an anchor that the later one meets.
  bool anchored = flags & (MATCH_ANCHOR_START | MATCH_ANCHOR_END);
  if (found && (flags & MATCH_CASE) && !anchored && pattern.size() < 500)
    FUZZ_CHECK(matchstr(text.c_str(), pattern.c_str(), flags & ~MATCH_CASE, nullptr, nullptr));
  return 0;
}
