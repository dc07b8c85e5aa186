/*
 * Checks the conversion between 64-bit times and text in both directions, the error messages for
 * bad dates and the words for relative times. Local time decides most results, so each test first
 * creates a FixedZone, which sets TZ for the process and puts the old value back when the test
 * ends. Results that depend on the present are compared with clock readings taken around the call
 * or with a date built from the current time.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>

#include "base/clock.h"
#include "base/time_text.h"
#include "util_test_support.h"

namespace {

using utiltest::MessageCapture;

// Pins the local time zone to three hours east of UTC without daylight saving, a form that both
// the C libraries in use understand.
class FixedZone {
 public:
  FixedZone() {
    const char *old = getenv("TZ");
    hadOld_ = old != nullptr;
    // Copied, because the storage behind getenv may change once TZ is set. hadOld_ keeps an unset
    // variable apart from an empty one, so the destructor can remove it again.
    if (old) old_ = old;
    set("ABC-3");
  }
  ~FixedZone() { hadOld_ ? set(old_.c_str()) : set(nullptr); }

 private:
  static void set(const char *zone) {
#ifdef _WIN32
    // On Windows an entry with nothing after the equals sign removes the variable, the counterpart
    // of unsetenv below.
    std::string entry = std::string("TZ=") + (zone ? zone : "");
    _putenv(entry.c_str());
    _tzset();
#else
    zone ? setenv("TZ", zone, 1) : unsetenv("TZ");
    // The C library may go on using the previous zone until it is told to read TZ again.
    tzset();
#endif
  }
  bool hadOld_ = false;
  std::string old_;
};

constexpr int64_t kSample = 1330000000;  // 2012-02-23 12:26:40 UTC, 15:26:40 in the zone

TEST(TimeText, FormsOfTimeAsText) {
  FixedZone zone;
  struct Case { int flags; const char *text; } cases[] = {
      {0, "2012-02-23 15:26:40"},
      {TIME_COMPACT, "20120223152640"},
      {TIME_COMPACT | TIME_BLANK, "20120223 152640"},
      {TIME_COMPACT | TIME_BLANK | TIME_TAB, "20120223\t152640"},
      {TIME_TAB, "2012-02-23\t15:26:40"},
  };
  for (const Case &c : cases) EXPECT_STREQ(timeAsText(kSample, c.flags), c.text) << c.flags;
  // This time is too large to convert. The text is what an all-zero calendar record prints: year
  // 1900 + 0, month 0 + 1, day 0.
  EXPECT_STREQ(timeAsText(INT64_MAX, 0), "1900-01-00 00:00:00");
}

TEST(TimeText, DateFormsReadBack) {
  FixedZone zone;
  // Takes off the local time of day, 15:26:40 or 55600 seconds, which leaves midnight in the fixed
  // zone and not in UTC.
  const int64_t midnight = kSample - (15 * 3600 + 26 * 60 + 40);
  struct Case { const char *text; int64_t time; } cases[] = {
      // http dates are GMT whatever the local zone
      {"23 Feb 2012 12:26:40 GMT", kSample},
      {"23 Feb 2012 12:26:40 +0000", kSample},
      {"06 Nov 1994 08:49:37 GMT", 784111777},
      {"2012-02-23 15:26:40", kSample},
      {"20120223152640", kSample},
      {"2012-02-23", midnight},
      {"20120223", midnight},
      {"Feb 23  2012", midnight},
      {"Feb 23 2012", midnight},
      {"Feb 3 2012", midnight - 20 * 86400},
  };
  for (const Case &c : cases) {
    int64_t t = -1;
    EXPECT_EQ(parseDateTime(c.text, &t), 0) << c.text;
    EXPECT_EQ(t, c.time) << c.text;
  }
  // Listing dates with a time fall in the current year.
  std::string year = std::string(timeAsText(currentTime64(), 0)).substr(0, 4);
  for (const char *text : {"Feb 23 15:26", "Feb 3 15:26"}) {
    int64_t t = 0;
    ASSERT_EQ(parseDateTime(text, &t), 0) << text;
    // The two texts differ at index 4, where the day starts: '2' for 23, '3' for 3. Seconds are
    // not given and come out as 00.
    std::string expect = year + (text[4] == '2' ? "-02-23 15:26:00" : "-02-03 15:26:00");
    EXPECT_EQ(timeAsText(t, 0), expect);
  }
  // A written time reads back to itself.
  int64_t back = 0;
  ASSERT_EQ(parseDateTime(timeAsText(kSample + 1234567, 0), &back), 0);
  EXPECT_EQ(back, kSample + 1234567);
}

TEST(TimeText, BadDatesNameTheirFault) {
  FixedZone zone;
  // Each row has to return 9, leave t alone and give exactly one error. A number after a quoted
  // text is its length, as 19 in the first row. The year in the last row is -12 seen as unsigned
  // 32-bit: 4294967296 - 12 = 4294967284.
  struct Case { const char *text; const char *message; } cases[] = {
      {"2012-13-01 10:00:00", "unexpected month: 13 in \"2012-13-01 10:00:00\" 19"},
      {"1969-12-31", "unexpected year: 1969"},
      {"2012-01-32", "unexpected day: 32"},
      {"2012-00-10", "unexpected month: 0 in \"2012-00-10\" 10"},
      {"2012-01-01 24:00:00", "unexpected hour: 24"},
      {"2012-01-01 10:60:00", "unexpected minute: 60"},
      {"2012-01-01 10:00:60", "unexpected second: 60"},
      {"1970-01-01", "invalid date/time: 1970-01-01 (70 0 1)"},  // before the epoch in UTC
      {"06 Xyz 1994 08:49:37 GMT", "wrong date/time format.0: 06 Xyz 1994 08:49:37 GMT"},
      {"2012/01/01 10.00.00", "wrong date/time format.1: 2012/01/01 10.00.00"},
      {"abcdefghijklmn", "wrong date/time format.2: abcdefghijklmn"},
      {"Foo 23 15:26", "wrong date/time format.3: Foo 23 15:26"},
      {"Feb xx 15:26", "wrong date/time format.4: Feb xx 15:26"},
      {"Foo 23 2012", "wrong date/time format.5: Foo 23 2012"},
      {"Feb 23 x012", "wrong date/time format.6: Feb 23 x012"},
      {"2012.01.01", "wrong date format.7: 2012.01.01"},
      {"2012xx01", "wrong date format.8: 2012xx01"},
      {"yesterday", "wrong date and/or time format.9: \"yesterday\""},
      {"-012-01-01", "unexpected year: 4294967284"},
  };
  for (const Case &c : cases) {
    MessageCapture messages;
    int64_t t = 77;
    EXPECT_EQ(parseDateTime(c.text, &t), 9) << c.text;
    EXPECT_EQ(t, 77) << c.text;
    ASSERT_EQ(messages.all().size(), 1u) << c.text;
    EXPECT_EQ(messages.all()[0].type, MSG_ERROR);
    EXPECT_EQ(messages.all()[0].text, c.message);
  }
}

TEST(TimeText, RelativeWords) {
  FixedZone zone;
  struct Case { const char *text; int64_t back; } counts[] = {
      {"2d", 172800}, {"5h", 18000}, {"30m", 1800}, {"10s", 10}, {"now", 0}, {"100d", 8640000},
  };
  for (const Case &c : counts) {
    // The clock may tick during the call, so the result is held between two readings, each moved
    // back by the same span; 2d is 2 * 86400 = 172800 seconds.
    int64_t before = currentTime64(), t = 0;
    EXPECT_TRUE(parseRelativeTime(c.text, &t)) << c.text;
    int64_t after = currentTime64();
    EXPECT_GE(t, before - c.back) << c.text;
    EXPECT_LE(t, after - c.back) << c.text;
  }
  std::string today = std::string(timeAsText(currentTime64(), 0)).substr(0, 10);
  struct Word { const char *text; std::string expect; } words[] = {
      {"today", today + " 00:00:00"},
      {"tomonth", today.substr(0, 8) + "01 00:00:00"},
      {"toyear", today.substr(0, 5) + "01-01 00:00:00"},
  };
  for (const Word &w : words) {
    int64_t t = 0;
    EXPECT_TRUE(parseRelativeTime(w.text, &t)) << w.text;
    EXPECT_EQ(timeAsText(t, 0), w.expect);
  }
  // Not a relative word: false, but the current time is still given.
  for (const char *text : {"12345d", "d", "2012-01-01", "2x"}) {
    // t starts at 0, so a value not below the reading before the call proves that it was set
    // despite the false result.
    int64_t before = currentTime64(), t = 0;
    EXPECT_FALSE(parseRelativeTime(text, &t)) << text;
    EXPECT_GE(t, before) << text;
  }
}

}  // namespace
