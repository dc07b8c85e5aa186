// Bookmark set files come from outside: any bytes read as streams end each stream in 0 or 9
// without a fault, what was read stays inside its fields and writes and reads back the same, and
// the list line parser takes any text.
#include <cstring>
#include <memory>
#include <string>

#include "fuzz_support.h"
#include "marks/bookmark_list.h"
#include "marks/bookmark_records.h"
#include "marks/bookmark_stream.h"
#include "text/message_list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  fuzz::quiet();
  static RecordReader *reader = new RecordReader();
  auto b = std::make_unique<BookmarkRecord>();
  auto again = std::make_unique<BookmarkRecord>();
  RecordSource in;
  in.data = data;
  in.size = size;
  for (int i = 0; i < 100 && !in.atEnd(); ++i) {
    const int result = readBookmarkStream(in, *reader, 1, 3, *b);
    FUZZ_CHECK(result == 0 || result == 9);
    if (result) break;
    FUZZ_CHECK(b->partCount >= 0 && b->partCount <= BookmarkRecord::kParts);
    FUZZ_CHECK(b->overviewSize >= 0 && b->overviewSize <= BookmarkRecord::kOverviewCells);
    FUZZ_CHECK(strnlen(b->findMask, sizeof b->findMask) < sizeof b->findMask);
    FUZZ_CHECK(strnlen(b->fileName, sizeof b->fileName) < sizeof b->fileName);
    RecordSink out;
    writeBookmarkStream(out, *b);
    writeTag(out, "bme0");
    RecordSource back;
    back.data = reinterpret_cast<const uint8_t *>(out.bytes.data());
    back.size = out.bytes.size();
    FUZZ_CHECK(readBookmarkStream(back, *reader, 1, 3, *again) == 0);
    FUZZ_CHECK(back.at == back.size);
    FUZZ_CHECK(strcmp(again->label, b->label) == 0);
    FUZZ_CHECK(strcmp(again->findMask, b->findMask) == 0);
    FUZZ_CHECK(again->partCount == b->partCount);
    FUZZ_CHECK(again->relativeLine == b->relativeLine);
    FUZZ_CHECK(again->hasFile == b->hasFile);
  }
  std::string text(reinterpret_cast<const char *>(data), size);
  text = text.substr(0, strnlen(text.c_str(), text.size()));
  auto line = std::make_unique<BookmarkLine>();
  const int parsed = parseBookmarkLine(text.c_str(), *line);
  FUZZ_CHECK(parsed == 0 || parsed == 16 || parsed == 32);
  clearCollectedMessages();
  return 0;
}
