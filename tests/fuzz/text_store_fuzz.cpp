// The text store on any text: lines added as the loader adds them, or a whole text split at its
// LFs. Numbering covers every line once, each block holds its lines, and lookups past either end
// give the null block.
#include <cstring>

#include "fuzz_support.h"
#include "text/text_store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 1) return 0;
  fuzz::startCodePage();
  fuzz::quiet();
  std::string text(reinterpret_cast<const char *>(data + 1), size - 1);
  text = text.substr(0, strnlen(text.c_str(), text.size()));
  TextStore store;
  if (data[0] & 1) {
    store.addText(text.c_str());
  } else {
    size_t at = 0;
    while (at < text.size()) {
      size_t lf = text.find('\n', at);
      if (lf == std::string::npos) lf = text.size();
      std::string line = text.substr(at, std::min<size_t>(lf - at, 4086)) + " \n";
      store.addLine(line.c_str(), 1);
      at = lf + 1;
    }
  }
  FUZZ_CHECK(store.finish() == 0);
  int32_t previousEnd = 0;
  for (int32_t b = 0; b < store.blockCount(); b++) {
    TextBlock *block = store.blockAt(b);
    FUZZ_CHECK(block->firstLine == previousEnd);
    FUZZ_CHECK(block->endLine >= block->firstLine);
    previousEnd = block->endLine;
  }
  FUZZ_CHECK(previousEnd == store.lineCount());
  for (int32_t i = 0; i < store.lineCount(); i++) {
    int32_t index = -1;
    TextBlock *block = store.blockForLine(i, nullptr, &index, 1);
    FUZZ_CHECK(index >= 0 && block == store.blockAt(index));
    FUZZ_CHECK(block->firstLine <= i && i < block->endLine);
    uint32_t flags = 0;
    FUZZ_CHECK(store.lineWithClasses(i, &flags) != nullptr);
  }
  int32_t index = 0;
  FUZZ_CHECK(store.blockForLine(store.lineCount(), nullptr, &index, 2) == &store.nullBlock);
  FUZZ_CHECK(index == -1);
  return 0;
}
