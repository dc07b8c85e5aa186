/*
 * Converts between 64-bit epoch seconds and date texts. Formatting goes through the local calendar
 * into a per-thread buffer. Relative words are computed back from the current time, while absolute
 * dates are read by a layout picked from the text length into one set of parts, range-checked
 * together and only then turned into seconds. GMT dates use plain day arithmetic, and local ones
 * go through mktime. Both parsers write the caller's result only after their last check, so a
 * failed call leaves it untouched.
 */
#include "base/time_text.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "base/clock.h"
#include "base/messages.h"
#include "base/number_text.h"

namespace {

constexpr int kTimeTextSize = 190;
// Each call of timeAsText on the same thread overwrites the text of the one before, so a caller
// needing two times at once must copy the first.
thread_local char timeText[kTimeTextSize];

const char *const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

bool toLocal(int64_t value, tm *out) {
  time_t t = static_cast<time_t>(value);
#ifdef _WIN32
  // The two platforms take the arguments in opposite order and signal success differently: zero
  // here, a non-null pointer below.
  return localtime_s(out, &t) == 0;
#else
  return localtime_r(&t, out) != nullptr;
#endif
}

// 1 to 12 for an English month abbreviation (case-sensitive), 0 otherwise.
unsigned monthOf(const char *text) {
  for (unsigned i = 0; i < 12; i++) {
    if (strncmp(text, kMonths[i], 3) == 0) return i + 1;
  }
  return 0;
}

// Days since 1970-01-01 of a date in the proleptic Gregorian calendar; days past the month's end
// run on into the next month, as mktime does.
int64_t daysSinceEpoch(int64_t year, unsigned month, unsigned day) {
  // January and February count as months 10 and 11 of the previous year, which puts the leap day
  // at the very end of a year. For 1970-01-01 this gives year 1969, era 4, year of era 369, day of
  // year 306 and day of era 135080, and 4 * 146097 + 135080 - 719468 = 0.
  year -= month <= 2;
  int64_t era = (year >= 0 ? year : year - 399) / 400;
  int64_t yearOfEra = year - era * 400;
  int64_t dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

unsigned currentYear() {
  tm now{};
  if (!toLocal(currentTime64(), &now)) return 1970;
  return static_cast<unsigned>(now.tm_year + 1900);
}

struct DateParts {
  unsigned year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

// The ftp listing forms behind the month name and one separator: a day and a time of the current
// year, or a day and a year.
bool parseDayTimeOrYear(const char *rest, bool twoBlanksBeforeYear, DateParts &d) {
  // The time form is tried first because its colon tells the two apart: "16 1994" reads 16 and 19,
  // then stops at the 9 where a colon is due.
  if (sscanf(rest, "%2u %2u:%2u", &d.day, &d.hour, &d.minute) == 3) {
    d.year = currentYear();
    return true;
  }
  // The failed attempt may have left digits of the year in the hour, so all parts are reset before
  // the second reading. This also clears a month set earlier, which is why callers store the month
  // afterwards.
  d = DateParts{};
  return sscanf(rest, twoBlanksBeforeYear ? "%2u  %4u" : "%2u %4u", &d.day, &d.year) == 2;
}

}  // namespace

const char *timeAsText(int64_t time, int flags) {
  tm t{};
  if (!toLocal(time, &t)) t = tm{};
  char gap = (flags & TIME_TAB) ? '\t' : ' ';
  int year = t.tm_year + 1900, month = t.tm_mon + 1;
  // TIME_BLANK counts only together with TIME_COMPACT, and TIME_TAB has no effect on the compact
  // form without TIME_BLANK, which has no gap to fill.
  if (!(flags & TIME_COMPACT)) {
    snprintf(timeText, sizeof timeText, "%04d-%02d-%02d%c%02d:%02d:%02d", year, month, t.tm_mday,
             gap, t.tm_hour, t.tm_min, t.tm_sec);
  } else if (flags & TIME_BLANK) {
    snprintf(timeText, sizeof timeText, "%04d%02d%02d%c%02d%02d%02d", year, month, t.tm_mday, gap,
             t.tm_hour, t.tm_min, t.tm_sec);
  } else {
    snprintf(timeText, sizeof timeText, "%04d%02d%02d%02d%02d%02d", year, month, t.tm_mday,
             t.tm_hour, t.tm_min, t.tm_sec);
  }
  return timeText;
}

bool parseRelativeTime(const char *text, int64_t *out) {
  if (!text) text = "";
  int64_t now = currentTime64();
  tm t{};
  if (!toLocal(now, &t)) {
    printError("cannot calc time: %s\n", text);
    return false;
  }
  size_t len = strlen(text);
  char unit = len ? text[len - 1] : '\0';
  bool relative = true;
  int64_t result = now;
  bool toDay = strcmp(text, "today") == 0, toMonth = strcmp(text, "tomonth") == 0,
       toYear = strcmp(text, "toyear") == 0;
  if (toDay || toMonth || toYear) {
    t.tm_hour = t.tm_min = t.tm_sec = 0;
    if (toMonth || toYear) t.tm_mday = 1;
    if (toYear) t.tm_mon = 0;
    // The copied daylight-saving flag belongs to the present moment; -1 lets mktime work it out
    // for the midnight asked for, which may lie on the other side of a clock change.
    t.tm_isdst = -1;
    result = static_cast<int64_t>(mktime(&t));
  } else if (strcmp(text, "now") == 0) {
  } else if (len >= 2 && len <= 4 && strchr("dhms", unit)) {
    int64_t seconds = unit == 'd' ? 86400 : unit == 'h' ? 3600 : unit == 'm' ? 60 : 1;
    result = now - parseDec64(text) * seconds;
  } else {
    // Any other text still yields the current time in *out with a false return, so false alone
    // does not mean that an error was printed.
    relative = false;
  }
  if (result <= 0) {
    printError("cannot calc time: %s\n", text);
    return false;
  }
  *out = result;
  return relative;
}

// Each error path returns the result of printError plus 9, so the documented 9 depends on
// printError giving 0.
int parseDateTime(const char *text, int64_t *out) {
  if (!text) text = "";
  int len = static_cast<int>(strlen(text));
  DateParts d;
  bool utc = false;
  switch (len) {
    case 24: case 26: case 30:
      // "06 Nov 1994 08:49:37 GMT": http dates are always GMT.
      d.month = monthOf(text + 3);
      // The layout is fixed: day at offset 0, month at 3, year at 7. Whatever follows the seconds
      // is not examined, so the longer forms differ only in length.
      if (!d.month || sscanf(text, "%2u", &d.day) != 1 ||
          sscanf(text + 7, "%4u %2u:%2u:%2u", &d.year, &d.hour, &d.minute, &d.second) != 4) {
        return printError("wrong date/time format.0: %s\n", text) + 9;
      }
      utc = true;
      break;
    case 19:
      if (sscanf(text, "%4u-%2u-%2u %2u:%2u:%2u", &d.year, &d.month, &d.day, &d.hour, &d.minute,
                 &d.second) != 6) {
        return printError("wrong date/time format.1: %s\n", text) + 9;
      }
      break;
    case 14:
      if (sscanf(text, "%4u%2u%2u%2u%2u%2u", &d.year, &d.month, &d.day, &d.hour, &d.minute,
                 &d.second) != 6) {
        return printError("wrong date/time format.2: %s\n", text) + 9;
      }
      break;
    case 12: {
      unsigned month = monthOf(text);
      if (!month) return printError("wrong date/time format.3: %s\n", text) + 9;
      if (!parseDayTimeOrYear(text + 4, true, d)) {
        return printError("wrong date/time format.4: %s\n", text) + 9;
      }
      // Stored only now, since parseDayTimeOrYear may have reset the parts.
      d.month = month;
      break;
    }
    case 11: {
      // Listings joined from their fields lose the second blank: "Nov 16 1994", "Nov 6 08:49".
      unsigned month = monthOf(text);
      if (!month) return printError("wrong date/time format.5: %s\n", text) + 9;
      if (!parseDayTimeOrYear(text + 4, false, d)) {
        return printError("wrong date/time format.6: %s\n", text) + 9;
      }
      d.month = month;
      break;
    }
    case 10: {
      // Two layouts share this length. A text that does not read as a listing date falls through
      // to the dashed form, with the parts cleared of leftovers.
      unsigned month = monthOf(text);
      if (month && parseDayTimeOrYear(text + 4, false, d)) {
        d.month = month;  // "Nov 6 1994", a one-digit day of a listing
        break;
      }
      d = DateParts{};
      if (sscanf(text, "%4u-%2u-%2u", &d.year, &d.month, &d.day) != 3) {
        return printError("wrong date format.7: %s\n", text) + 9;
      }
      break;
    }
    case 8:
      if (sscanf(text, "%4u%2u%2u", &d.year, &d.month, &d.day) != 3) {
        return printError("wrong date format.8: %s\n", text) + 9;
      }
      break;
    default:
      return printError("wrong date and/or time format.9: \"%s\"\n", text) + 9;
  }

  // A sign read by %u wraps to a huge value; the upper bound catches it.
  if (d.year < 1970 || d.year > 9999) return printError("unexpected year: %u\n", d.year) + 9;
  if (d.month == 0 || d.month > 12) {
    return printError("unexpected month: %u in \"%s\" %d\n", d.month, text, len) + 9;
  }
  // The month's real length is not checked: 2023-02-30 passes and becomes March 2 on both
  // conversion paths.
  if (d.day == 0 || d.day > 31) return printError("unexpected day: %u\n", d.day) + 9;
  if (d.hour > 23) return printError("unexpected hour: %u\n", d.hour) + 9;
  if (d.minute > 59) return printError("unexpected minute: %u\n", d.minute) + 9;
  if (d.second > 59) return printError("unexpected second: %u\n", d.second) + 9;

  int64_t result;
  if (utc) {
    // 06 Nov 1994 08:49:37 is day 9075, so 9075 * 86400 + 31777 = 784111777.
    result = daysSinceEpoch(d.year, d.month, d.day) * 86400 + d.hour * 3600 + d.minute * 60 +
             d.second;
  } else {
    tm t{};
    t.tm_year = static_cast<int>(d.year) - 1900;
    t.tm_mon = static_cast<int>(d.month) - 1;
    t.tm_mday = static_cast<int>(d.day);
    t.tm_hour = static_cast<int>(d.hour);
    t.tm_min = static_cast<int>(d.minute);
    t.tm_sec = static_cast<int>(d.second);
    t.tm_isdst = -1;
    result = static_cast<int64_t>(mktime(&t));
  }
  bool epochDay = d.year == 1970 && d.month == 1 && d.day == 1;
  // mktime reports failure as -1. Local times before the epoch, possible on 1970-01-01 in zones
  // ahead of GMT, are refused too, and 0 is accepted for that date alone.
  if (result < 0 || (result == 0 && !epochDay)) {
    return printError("invalid date/time: %s (%d %d %d)\n", text, static_cast<int>(d.year) - 1900,
                      static_cast<int>(d.month) - 1, static_cast<int>(d.day)) + 9;
  }
  *out = result;
  return 0;
}
