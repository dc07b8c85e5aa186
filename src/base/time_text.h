#pragma once
#include <cstdint>

enum : int {
  TIME_COMPACT = 1,  // "%Y%m%d%H%M%S"
  TIME_BLANK = 2,    // with TIME_COMPACT: "%Y%m%d %H%M%S"
  TIME_TAB = 4,      // a TAB in place of the blank between date and time
};

// The local time as "%Y-%m-%d %H:%M:%S" or a form chosen by the flags, in a per-thread buffer. A
// time that cannot be converted prints as the zero date 1900-01-00 00:00:00.
const char *timeAsText(int64_t time, int flags);

// "now", "today", "tomonth", "toyear", or a count of 1 to 3 characters followed by d, h, m or s
// back from now. True for such a word; *out gets the time for any text unless it cannot be
// computed (then an error and false).
bool parseRelativeTime(const char *text, int64_t *out);

// An absolute date, its form chosen by the length: http dates after the weekday (24, 26 or 30
// characters, GMT), "2012-01-31 10:00:00", "20120131100000", ftp listing dates "Jan 31 10:00" and
// "Jan 31 2012" (also with a one-digit day), "2012-01-31", "20120131". All but the http form are
// local time. 0 with *out set, or 9 after an error message.
int parseDateTime(const char *text, int64_t *out);
