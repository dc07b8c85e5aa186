// File references under the mouse ("main.cpp:123", "notes.txt (987)") in any line at any column.
// A line too short or a column off the line reads nothing; otherwise the name holds no slash
// and starts at or before the column, and the line number is the first run of digits behind the
// name unless a letter leads into it: taken when it fits 32 bits, refused (2) when it does not,
// never wrapped. A name found always matches itself as a file name.
// Input: two bytes of column (little endian), then the line.
#include <cctype>
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz_support.h"
#include "marks/file_reference.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  fuzz::startCodePage();
  fuzz::quiet();
  if (size < 2 || size > 10000) return 0;
  const int32_t column = static_cast<int16_t>(data[0] | data[1] << 8);
  std::string line(reinterpret_cast<const char *>(data) + 2, size - 2);
  line = line.substr(0, strnlen(line.c_str(), line.size()));
  const int32_t length = static_cast<int32_t>(line.size());
  FileReference ref;
  int rc = readFileReference(line.c_str(), column, &ref);
  FUZZ_CHECK(rc == 0 || rc == 1 || rc == 2);
  FUZZ_CHECK((rc == 1) == (length < 5 || column < 0 || column >= length));
  if (rc == 1) return 0;
  const size_t nameLength = strlen(ref.name);
  FUZZ_CHECK(nameLength <= 500 && !strchr(ref.name, '/'));
  FUZZ_CHECK(ref.firstColumn >= 0 && ref.firstColumn <= column && ref.lastColumn >= ref.firstColumn);
  FUZZ_CHECK(ref.lastColumn < length);
  // The digits behind the name, as the user sees them.
  int32_t end = ref.firstColumn;
  while (end < length && line[end] != '\0' &&
         (isAlnumAccent(static_cast<uint8_t>(line[end])) || strchr("+-./\\_", line[end]))) end++;
  int32_t digit = end;
  while (digit < length && !isdigit(static_cast<unsigned char>(line[digit]))) digit++;
  auto asciiLetter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  const bool numbered = digit < length && (digit == 0 || !asciiLetter(line[digit - 1]));
  uint64_t value = 0;
  if (numbered)
    for (int32_t i = digit; i < length && isdigit(static_cast<unsigned char>(line[i])); i++)
      value = value > 1000000000000ull ? value : value * 10 + static_cast<uint64_t>(line[i] - '0');
  FUZZ_CHECK((rc == 2) == (value > INT32_MAX));
  if (rc == 0) FUZZ_CHECK(ref.lineNumber == static_cast<int32_t>(value));
  if (nameLength > 0) FUZZ_CHECK(fileNameMatches(ref.name, ref.name));
  return 0;
}
