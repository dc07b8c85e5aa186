// The line readers over the same bytes: the shared file line reader and the Coi's own. Put
// together, the pieces of each are the input without its CRs, NUL and 0x1A shown as '.'; no
// piece but the last ends without an LF unless it filled the caller's buffer.
#include <cstring>

#include "base/line_reader.h"
#include "files/coi.h"
#include "fuzz_support.h"

namespace {

std::string expectedText(const uint8_t *data, size_t size) {
  std::string out;
  for (size_t i = 0; i < size; i++) {
    char c = static_cast<char>(data[i]);
    if (c == '\r') continue;
    out.push_back(c == '\0' || c == 0x1A ? '.' : c);
  }
  return out;
}

void checkPieces(const std::vector<std::string> &pieces, int limit) {
  for (size_t i = 0; i + 1 < pieces.size(); i++) {
    const std::string &p = pieces[i];
    FUZZ_CHECK(!p.empty());
    FUZZ_CHECK(p.back() == '\n' || static_cast<int>(p.size()) >= limit);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 1) return 0;
  fuzz::quiet();
  // Sizes from 11 (one character a call) up; the buffer keeps 10 in reserve.
  int bufferSize = 11 + data[0] * 23;
  data++;
  size--;
  const std::string expected = expectedText(data, size);
  std::vector<char> buffer(static_cast<size_t>(bufferSize));

  FILE *file = tmpfile();
  FUZZ_CHECK(file != nullptr);
  if (size) FUZZ_CHECK(fwrite(data, 1, size, file) == size);
  rewind(file);
  resetFileLineReader();
  std::vector<std::string> pieces;
  std::string joined;
  int n;
  while ((n = readFileLine(buffer.data(), bufferSize, file)) > 0) {
    FUZZ_CHECK(n <= bufferSize - 10);
    FUZZ_CHECK(static_cast<int>(strlen(buffer.data())) <= n);
    pieces.emplace_back(buffer.data(), static_cast<size_t>(n));
    joined += pieces.back();
  }
  fclose(file);
  FUZZ_CHECK(n == 0);
  FUZZ_CHECK(joined == expected);
  checkPieces(pieces, bufferSize - 10);

  Coi coi("C:\\fuzz\\lines.txt");
  char *content = static_cast<char *>(malloc(size + 1));
  if (size) memcpy(content, data, size);
  coi.setContent(content, static_cast<int64_t>(size), 0);
  FUZZ_CHECK(coi.open("rb") == 0);
  pieces.clear();
  joined.clear();
  while ((n = coi.readLine(buffer.data(), bufferSize)) > 0) {
    FUZZ_CHECK(n <= bufferSize - 10);
    pieces.emplace_back(buffer.data(), static_cast<size_t>(n));
    joined += pieces.back();
  }
  coi.close();
  FUZZ_CHECK(joined == expected);
  checkPieces(pieces, bufferSize - 10);
  return 0;
}
