/*
 * Checks the conversion between 64-bit integers and text in both directions. Formatting pads to a
 * minimum width, in decimal or hexadecimal. The plain parsers read a leading number and stop at
 * the 64-bit limits, whereas the size parser also takes a unit, answers -1 for text it cannot use
 * and can report the option concerned.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "base/number_text.h"
#include "util_test_support.h"

namespace {

TEST(NumberText, FormatsPaddedDecimalAndHex) {
  char key[17];  // a number key: exactly 16 digits and the terminator
  EXPECT_STREQ(numToHexText64(255, 16, key), "00000000000000FF");
  char buf[48];
  EXPECT_STREQ(numToDecText64(42, 5, nullptr), "00042");
  // The sign counts towards the width: one minus and four digits make five.
  EXPECT_STREQ(numToDecText64(-42, 5), "-0042");
  EXPECT_STREQ(numToDecText64(123456, 1), "123456");
  // Hexadecimal shows the bit pattern, so -1 gives sixteen F digits whatever the width.
  EXPECT_STREQ(numToHexText64(-1, 1), "FFFFFFFFFFFFFFFF");
  // INT64_MIN has no positive counterpart in 64 bits, so simply negating it before formatting
  // would overflow.
  EXPECT_STREQ(numToText64(INT64_MIN, 0, buf, 10), "-9223372036854775808");
  EXPECT_STREQ(numToTextBlank64(7, 4), "   7");
  // An absurd width is cut, never written past the buffer.
  EXPECT_EQ(strlen(numToDecText64(1, 1000)), size_t(kNumTextWidthMax));
}

TEST(NumberText, ParsesDecimalAndHex) {
  // dec is what parseDec64 gives, num what parseNum64 gives. Only the latter knows hexadecimal,
  // and only after a small x: "0x1F" is 0 and 31, "0X1F" is 0 for both.
  struct Case { const char *text; int64_t dec; int64_t num; } cases[] = {
      {"  -17xyz", -17, -17},
      {"+8", 8, 8},
      {"", 0, 0},
      {"abc", 0, 0},
      {"0x1F", 0, 31},
      {"0X1F", 0, 0},
      // Hexadecimal saturates at the 64-bit edge as decimal does, never wrapping negative.
      {"0x7fffffffffffffff", 0, INT64_MAX},
      {"0x8000000000000000", 0, INT64_MAX},
      {"0xffffffffffffffff", 0, INT64_MAX},
      {"0x1ffffffffffffffff0", 0, INT64_MAX},
      {"0x0000000000000000001", 0, 1},
      {"99999999999999999999", INT64_MAX, INT64_MAX},
      {"-9223372036854775808", INT64_MIN, INT64_MIN},
      {"-99999999999999999999", INT64_MIN, INT64_MIN},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(parseDec64(c.text), c.dec) << c.text;
    EXPECT_EQ(parseNum64(c.text), c.num) << c.text;
  }
  EXPECT_EQ(parseDec64(nullptr), 0);
}

TEST(NumberText, SizesWithUnits) {
  // Small unit letters count in thousands, capitals in steps of 1024: "500k" is 500000, while "5M"
  // is 5 * 1024 * 1024 = 5242880.
  struct Case { const char *text; int64_t value; } cases[] = {
      {"5M", 5242880}, {"500k", 500000}, {"100m", 100000000}, {"2g", 2000000000},
      {"3K", 3072}, {"1G", 1073741824}, {"77b", 77}, {"1000", 1000}, {"0x10", 16},
      {"12x", -1}, {"", -1}, {"9999999999999G", -1},
      // beyond the 64-bit range, with or without a unit; the range's own ends still count
      {"10000000000000000000", -1}, {"99999999999999999999k", -1}, {"-99999999999999999999", -1},
      {"0x10000000000000000", -1}, {"0x8000000000000000", -1},
      {"9223372036854775807", INT64_MAX}, {"-9223372036854775808", INT64_MIN},
      {"0x7fffffffffffffff", INT64_MAX}, {"0x00007fffffffffffffff", INT64_MAX},
      {"00000000000000000000012", 12},
  };
  for (const Case &c : cases) EXPECT_EQ(parseSizeWithUnit(c.text, nullptr), c.value) << c.text;
}

TEST(NumberText, BadSizeNamesTheOption) {
  utiltest::MessageCapture messages;
  EXPECT_EQ(parseSizeWithUnit("12x", "-memlimit"), -1);
  ASSERT_EQ(messages.all().size(), 2u);
  EXPECT_EQ(messages.all()[0].type, MSG_ERROR);
  EXPECT_EQ(messages.all()[0].text, "unexpected -memlimit value: 12x");
  EXPECT_EQ(messages.all()[1].type, MSG_NOTE);
  EXPECT_EQ(messages.all()[1].text, "supply a value like 1000 500k 100m 5M [k=kbyte,m=mbyte]");
  messages.clear();
  EXPECT_EQ(parseSizeWithUnit("5M", "-memlimit"), 5242880);
  EXPECT_TRUE(messages.all().empty());
}

}  // namespace
