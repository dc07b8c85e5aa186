// The help text build over any text: the index pass, then the content pass with its anchors, in
// either start mode. The index has a link line per chapter and heading; the block holds the four
// heading lines and every shown line (the index in place of "{index}"), none longer than a help
// line; every anchor names a line of the block, and its marker is blanked there.
// Input: a control byte (bit 0: Linux mode), then the text.
#include <cstring>
#include <memory>
#include <string>

#include "config/config_file.h"
#include "config/help_text.h"
#include "fuzz_support.h"
#include "text/text_store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  fuzz::quiet();
  if (size < 1 || size > 100000) return 0;
  std::string text(reinterpret_cast<const char *>(data) + 1, size - 1);
  text = text.substr(0, strnlen(text.c_str(), text.size()));
  configFile.linuxMode = data[0] & 1;
  helpIndex.reset();

  StringTable entries;
  int indexResult = collectHelpIndex(text.c_str(), entries);
  FUZZ_CHECK(indexResult == 0 || indexResult == 9);
  for (int32_t i = 0; i < entries.numberOfEntries(); i++) {
    std::string e = entries.getEntry(i, 1);
    FUZZ_CHECK(e == " " || e.compare(0, 5, "   <<") == 0 || e.compare(0, 8, "      <<") == 0);
    FUZZ_CHECK(e == " " || e.compare(e.size() - 2, 2, ">>") == 0);
  }

  std::unique_ptr<TextStore> store(new TextStore());
  TextBlock *block = store->addBlock(nullptr);
  FUZZ_CHECK(block && block->openForAdding() == 0);
  int contentResult = addHelpLines(block, text.c_str(), entries);
  FUZZ_CHECK(contentResult == 0 || contentResult == 9);
  // Both passes read the same lines, so both stop at the same overlong one.
  FUZZ_CHECK(contentResult == indexResult);
  block->close();
  FUZZ_CHECK(block->lineCount >= 4);
  for (int32_t i = 0; i < block->lineCount; i++) {
    const char *l = block->line(i);
    FUZZ_CHECK(l && strlen(l) <= static_cast<size_t>(kHelpLineMax) + 1);
  }
  for (int32_t i = 0; i < helpIndex.size(); i++) {
    const char *name = nullptr;
    helpIndex.entryAt(i, &name);
    FUZZ_CHECK(name && strlen(name) <= 89);
    int32_t at = findHelpAnchor(name);
    FUZZ_CHECK(at >= 4 && at < block->lineCount);
  }
  helpIndex.reset();
  configFile.linuxMode = 0;
  return 0;
}
