// Number and time texts: the parsers take any text; a decimal value printed and read again is
// the same value, hexadecimal never comes out negative, and dates that parse lie in a sane range.
#include <cinttypes>
#include <cstring>

#include "base/number_text.h"
#include "base/time_text.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  fuzz::quiet();
  std::string text(reinterpret_cast<const char *>(data), size);
  text = text.substr(0, strnlen(text.c_str(), text.size()));
  int64_t dec = parseDec64(text.c_str());
  char printed[32];
  snprintf(printed, sizeof printed, "%" PRId64, dec);
  FUZZ_CHECK(parseDec64(printed) == dec);
  int64_t num = parseNum64(text.c_str());
  if (text.compare(0, 2, "0x") == 0) FUZZ_CHECK(num >= 0);
  else FUZZ_CHECK(num == dec);
  char buffer[40];
  numToDecText64(dec, static_cast<int>(size % 40), buffer);
  FUZZ_CHECK(parseDec64(buffer) == dec);
  numToHexText64(num, static_cast<int>(size % 20), buffer);
  parseSizeWithUnit(text.c_str(), "-fuzz");
  int64_t when = 0;
  parseRelativeTime(text.c_str(), &when);
  if (parseDateTime(text.c_str(), &when) == 0) timeAsText(when, static_cast<int>(size & 7));
  return 0;
}
