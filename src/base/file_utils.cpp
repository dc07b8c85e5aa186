/*
 * Converts path separators in place, positions streams at 64-bit offsets and translates between
 * Unix seconds and Windows file times. Both translations share the 1970 offset and the step
 * constants.
 */
#include "base/file_utils.h"

#include "base/messages.h"

namespace {

constexpr int64_t kEpochAsFileTime = 116444736000000000;  // 1970-01-01 in 100-ns steps since 1601
constexpr int64_t kFileTimeStepsPerSecond = 10000000;

// Null text is accepted and left alone; the length never changes.
void replaceChar(char *text, char from, char to) {
  if (!text) return;
  for (; *text; text++) {
    if (*text == from) *text = to;
  }
}

}  // namespace

void toBackslashes(char *text) { replaceChar(text, '/', '\\'); }
void slashesToBackslashes(char *text) { replaceChar(text, '/', '\\'); }
void toForwardSlashes(char *text) { replaceChar(text, '\\', '/'); }

int myfseek(FILE *stream, int64_t position, int origin) {
  if (origin != SEEK_SET) return printError("internal: myfseek: supports only SEEK_SET") + 9;
#ifdef _WIN32
  return fseeko64(stream, position, SEEK_SET);
#else
  return fseeko(stream, static_cast<off_t>(position), SEEK_SET);
#endif
}

// Parts of a second are cut towards zero: 116444736019999999 gives 1.
int64_t fileTimeValueToUnix(int64_t fileTime) {
  return (fileTime - kEpochAsFileTime) / kFileTimeStepsPerSecond;
}

int64_t fileTimeToUnix(const FileTimeWords &fileTime) {
  uint64_t value = (static_cast<uint64_t>(fileTime.high) << 32) | fileTime.low;
  return fileTimeValueToUnix(static_cast<int64_t>(value));
}

void unixToFileTime(int64_t unixTime, FileTimeWords *out) {
  if (!out) return;
  // Times the file-time range cannot hold are held at its ends.
  constexpr int64_t kMax = (INT64_MAX - kEpochAsFileTime) / kFileTimeStepsPerSecond;
  constexpr int64_t kMin = -kEpochAsFileTime / kFileTimeStepsPerSecond;
  // Limiting comes before the multiplication, which could overflow otherwise. The lower end is
  // -11644473600, the start of 1601, which gives 0 in both words.
  if (unixTime > kMax) unixTime = kMax;
  if (unixTime < kMin) unixTime = kMin;
  uint64_t value = static_cast<uint64_t>(unixTime * kFileTimeStepsPerSecond + kEpochAsFileTime);
  out->low = static_cast<uint32_t>(value);
  out->high = static_cast<uint32_t>(value >> 32);
}
