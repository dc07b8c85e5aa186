// The gzip reader over memory: the pieces of reads of any sizes put together are the same bytes,
// data that is no gzip comes out as it went in, and a clean close follows only a clean read.
#include <cstring>

#include "files/archive_stream.h"
#include "files/gzip_reader.h"
#include "fuzz_support.h"

namespace {

// All bytes through reads of the given piece size; false after a read error or a failed close.
bool readAll(const char *input, size_t size, unsigned piece, std::string *out) {
  ZipStream stream;
  stream.input = input;
  stream.inputSize = size;
  GzipReader reader;
  FUZZ_CHECK(reader.open(&stream, "fuzz.gz"));
  std::vector<char> buffer(piece);
  bool ok = true;
  for (;;) {
    int n = reader.read(buffer.data(), piece);
    FUZZ_CHECK(n >= -1 && n <= static_cast<int>(piece));
    if (n < 0) {
      FUZZ_CHECK(reader.errorText()[0] != '\0');
      ok = false;
      break;
    }
    if (n == 0) break;
    out->append(buffer.data(), static_cast<size_t>(n));
    FUZZ_CHECK(out->size() <= (64u << 20));
  }
  if (reader.close() != 0) ok = false;
  return ok;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 1) return 0;
  fuzz::quiet();
  unsigned piece = 1 + data[0] % 97;
  const char *input = reinterpret_cast<const char *>(data + 1);
  size_t length = size - 1;
  std::string whole, pieces;
  bool wholeOk = readAll(input, length, 16384, &whole);
  bool piecesOk = readAll(input, length, piece, &pieces);
  FUZZ_CHECK(wholeOk == piecesOk);
  if (wholeOk) FUZZ_CHECK(whole == pieces);
  bool gzipStart = length >= 2 && static_cast<uint8_t>(input[0]) == 0x1f &&
                   static_cast<uint8_t>(input[1]) == 0x8b;
  if (!gzipStart) {
    FUZZ_CHECK(wholeOk);
    FUZZ_CHECK(whole == std::string(input, length));
  }
  // zlib's own decode of a single member agrees with a clean read.
  if (gzipStart && wholeOk) {
    std::string first;
    FUZZ_CHECK(fuzz::zlibFirstMember(input, length, &first, whole.size()));
    FUZZ_CHECK(whole.compare(0, first.size(), first) == 0);
  }
  return 0;
}
