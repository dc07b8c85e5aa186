#include "base/byte_scan.h"

#include <gtest/gtest.h>

#include <string>

// Both sides of the sixteen-byte steps, the ends of the text, and bytes that only look alike.
TEST(ByteScan, FindsAndCountsAtEveryPlace) {
  const uint8_t stops[4] = {'\n', '\r', 0, 0x1A};
  for (int size : {0, 1, 15, 16, 17, 40, 300}) {
    std::string plain(static_cast<size_t>(size), 'x');
    for (int i = 0; i < size; i += 7) plain[static_cast<size_t>(i)] = static_cast<char>(0x8A);
    EXPECT_EQ(firstOfFour(plain.data(), size, stops), size) << size;
    EXPECT_EQ(countByte(plain.data(), size, '\n'), 0) << size;
    for (int at = 0; at < size; at++) {
      for (char c : {'\n', '\r', '\0', '\x1a'}) {
        std::string text = plain;
        text[static_cast<size_t>(at)] = c;
        if (at + 5 < size) text[static_cast<size_t>(at + 5)] = '\n';
        EXPECT_EQ(firstOfFour(text.data(), size, stops), at) << size << " " << at;
        // Only the part before it is looked at.
        EXPECT_EQ(firstOfFour(text.data(), at, stops), at) << size << " " << at;
      }
    }
  }
  // More than 255 steps of sixteen, so that the lane counts are summed on the way.
  std::string lines;
  for (int i = 0; i < 5000; i++) lines += std::string(static_cast<size_t>(i % 23), 'a') + "\n";
  int64_t expected = 0;
  for (int64_t length : {int64_t{0}, int64_t{1}, int64_t{4079}, static_cast<int64_t>(lines.size())}) {
    expected = 0;
    for (int64_t i = 0; i < length; i++) expected += lines[static_cast<size_t>(i)] == '\n';
    EXPECT_EQ(countByte(lines.data(), length, '\n'), expected) << length;
  }
  EXPECT_EQ(expected, 5000);
}
