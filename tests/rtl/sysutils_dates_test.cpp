// Dates and times: the calendar, the picture formatter, parsing in the locale's
// order, and reading date pictures from the C library's patterns.
#include <gtest/gtest.h>

#include <cmath>

#include "rtl/vx_exception.h"
#include "rtl/vx_sysutils.h"

using namespace vx;

namespace {

// Checks dates held as a double: the whole part counts days from 30 December 1899 and the fraction
// is the time of day. Encoding, decoding, formatting and parsing are compared against known
// serials and against each other. Tests on this fixture start from the default format settings,
// and some lay a second scope on top to switch to another date order until that scope ends. The
// last two tests need no pinned record, since they examine how pictures and settings are derived.
class Dates : public ::testing::Test {
protected:
  // A fresh fixture object is built for each test, so the record is pinned before the body runs
  // and released after it, even when the body stops early.
  TFormatSettingsScope pin{DefaultFormatSettings()};
};

// A German-like record: d.m.y, 24-hour clock.
TFormatSettings dmySettings() {
  TFormatSettings fs = DefaultFormatSettings();
  fs.DecimalSeparator = u',';
  fs.DateSeparator = u'.';
  // The "/" is a placeholder for DateSeparator, not a literal slash: with the "." set above, 15
  // January 2024 is written 15.01.2024.
  fs.ShortDateFormat = u"dd/mm/yyyy";
  fs.LongTimeFormat = u"hh:nn:ss";
  return fs;
}

// An American-like record: m/d/y, 12-hour clock.
TFormatSettings mdySettings() {
  TFormatSettings fs = DefaultFormatSettings();
  fs.DateSeparator = u'/';
  fs.ShortDateFormat = u"m/d/yyyy";
  // The "ampm" marker is what switches "h" to the 12-hour clock, so 15:04:05 is written 3:04:05
  // PM.
  fs.LongTimeFormat = u"h:nn:ss ampm";
  return fs;
}

}  // namespace

TEST_F(Dates, EncodeDecodeRoundTrip) {
  struct Case {
    int y, m, d;
    double serial;
  } cases[] = {
      {1899, 12, 30, 0},   {1899, 12, 31, 1},     {1900, 1, 1, 2},       {1899, 12, 29, -1},
      {2000, 2, 29, 36585}, {2024, 1, 15, 45306}, {1, 1, 1, MinDateTime}, {9999, 12, 31, 2958465},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EncodeDate(c.y, c.m, c.d), c.serial) << c.y << "-" << c.m << "-" << c.d;
    int y, m, d;
    DecodeDate(c.serial, y, m, d);
    // Folding the three parts into one number, such as 20240115, lets a single comparison cover
    // them all.
    EXPECT_EQ(y * 10000 + m * 100 + d, c.y * 10000 + c.m * 100 + c.d) << c.serial;
  }
  int y, m, d;
  // -1.25 is day -1, 29 December 1899, plus a quarter day forward, giving 06:00. Rounding down to
  // -2 would wrongly name the 28th.
  DecodeDate(-1.25, y, m, d);  // the fraction of a negative date is still the time
  EXPECT_EQ(d, 29);
  int h, n, s, ms;
  DecodeTime(-1.25, h, n, s, ms);
  EXPECT_EQ(h, 6);
}

TEST_F(Dates, CalendarRules) {
  EXPECT_TRUE(IsLeapYear(2024));
  EXPECT_FALSE(IsLeapYear(1900));
  EXPECT_TRUE(IsLeapYear(2000));
  EXPECT_EQ(DaysInMonth(2024, 2), 29);
  EXPECT_EQ(DaysInMonth(1900, 2), 28);
  EXPECT_EQ(DaysInMonth(2023, 4), 30);
  // A month outside the calendar yields 0 days and does not raise, unlike EncodeDate below.
  EXPECT_EQ(DaysInMonth(2023, 13), 0);
  EXPECT_EQ(DayOfWeek(0), 7);  // 30 December 1899 was a Saturday
  EXPECT_EQ(DayOfWeek(1), 1);
  EXPECT_EQ(DayOfWeek(EncodeDate(2024, 1, 15)), 2);  // a Monday
  // Sunday is 1 and Saturday 7. Serial -1 is a Friday, so the remainder by 7 has to be brought
  // back into range for days before the epoch.
  EXPECT_EQ(DayOfWeek(-1), 6);
}

TEST_F(Dates, ImpossibleDatesAndTimesRaise) {
  EXPECT_THROW(EncodeDate(2023, 2, 29), EConvertError);
  EXPECT_THROW(EncodeDate(2023, 0, 1), EConvertError);
  EXPECT_THROW(EncodeDate(10000, 1, 1), EConvertError);
  EXPECT_THROW(EncodeTime(24, 0, 0, 0), EConvertError);
  EXPECT_THROW(EncodeTime(0, 60, 0, 0), EConvertError);
  EXPECT_THROW(EncodeTime(0, 0, 0, 1000), EConvertError);
  int y, m, d;
  EXPECT_THROW(DecodeDate(1e10, y, m, d), EConvertError);
  // NaN needs its own refusal, as it compares false against both ends of a date range.
  EXPECT_THROW(DecodeDate(std::nan(""), y, m, d), EConvertError);
}

TEST_F(Dates, TimeRoundsToTheMillisecondAndCarries) {
  double t = EncodeTime(13, 45, 30, 250);
  int h, n, s, ms;
  DecodeTime(EncodeDate(2024, 3, 1) + t, h, n, s, ms);
  // Hour, minute, second and millisecond are packed into separate digit groups: 13:45:30.250
  // becomes 134530250.
  EXPECT_EQ(h * 10000000 + n * 100000 + s * 1000 + ms, 134530250);
  int y, m, d;
  // The time rounds up to a full 24 hours, which must carry into the day, and here over the leap
  // day into the next month: 301, not 229.
  DecodeDate(EncodeDate(2024, 2, 29) + 0.99999999999, y, m, d);  // within half a millisecond of 1 March
  EXPECT_EQ(m * 100 + d, 301);
}

TEST_F(Dates, FormatDateTimePictures) {
  // Day, month, minute and second are single digits and the milliseconds start with a zero, so
  // padded and unpadded pictures give different texts ("z" 45, "zzz" 045).
  double dt = EncodeDate(2024, 3, 5) + EncodeTime(14, 7, 9, 45);
  struct Case {
    const char16_t* picture;
    const char16_t* text;
  } cases[] = {
      {u"d/m/yy", u"5-3-24"},
      {u"dd.mm.yyyy", u"05.03.2024"},
      {u"ddd dddd", u"Tue Tuesday"},
      {u"mmm mmmm", u"Mar March"},
      {u"hh:mm", u"14:07"},  // m after an hour is the minute
      {u"h:n:s.z", u"14:7:9.45"},
      {u"hh:nn:ss.zzz", u"14:07:09.045"},
      {u"h:nn am/pm", u"2:07 pm"},
      {u"h:nn A/P", u"2:07 P"},
      {u"hh ampm", u"02 PM"},
      {u"'day' d \"of\" mmmm", u"day 5 of March"},
      {u"ddddd", u"2024-03-05"},
      {u"c", u"2024-03-05 14:07:09"},
      {u"t", u"14:07"},
      {u"YYYY", u"2024"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatDateTime(c.picture, dt), c.text) << String(c.picture).toUtf8();
  // Hour 0 is shown as 12 on the 12-hour clock.
  EXPECT_EQ(FormatDateTime(u"h am/pm", EncodeTime(0, 30, 0, 0)), u"12 am");
}

TEST_F(Dates, DateTimeToStrLeavesOutMidnight) {
  EXPECT_EQ(DateTimeToStr(EncodeDate(2024, 1, 15)), u"2024-01-15");
  EXPECT_EQ(DateTimeToStr(EncodeDate(2024, 1, 15) + 0.5), u"2024-01-15 12:00:00");
  EXPECT_EQ(DateToStr(EncodeDate(2024, 1, 15) + 0.5), u"2024-01-15");
  EXPECT_EQ(TimeToStr(0.75), u"18:00:00");
  // Only a zero time is left out; a zero day is still written as 30 December 1899.
  EXPECT_EQ(DateTimeToStr(0.25), u"1899-12-30 06:00:00");
  TFormatSettingsScope us(mdySettings());
  EXPECT_EQ(DateTimeToStr(EncodeDate(2024, 1, 5) + EncodeTime(15, 4, 5, 0)), u"1/5/2024 3:04:05 PM");
}

TEST_F(Dates, StrToDateFollowsTheLocaleOrder) {
  EXPECT_EQ(StrToDate(u"2024-01-15"), EncodeDate(2024, 1, 15));
  EXPECT_EQ(StrToDate(u" 2024-1-5 "), EncodeDate(2024, 1, 5));
  {
    TFormatSettingsScope dmy(dmySettings());
    EXPECT_EQ(StrToDate(u"15.01.2024"), EncodeDate(2024, 1, 15));
    EXPECT_EQ(DateToStr(EncodeDate(2024, 1, 15)), u"15.01.2024");
    // The year-first text that parsed under the default record fails here, since order and
    // separator both come from the record in force.
    EXPECT_THROW(StrToDate(u"2024-01-15"), EConvertError);
  }
  {
    TFormatSettingsScope mdy(mdySettings());
    EXPECT_EQ(StrToDate(u"1/15/2024"), EncodeDate(2024, 1, 15));
    EXPECT_THROW(StrToDate(u"15/1/2024"), EConvertError);  // no 15th month
  }
  try {
    // The text has the right shape and fails only against the calendar; the message must quote it
    // as typed.
    StrToDate(u"2024-02-30");
    FAIL() << "no error";
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), u"'2024-02-30' is not a valid date");
  }
}

TEST_F(Dates, TwoDigitYearsUseTheCenturyWindow) {
  TFormatSettingsScope dmy(dmySettings());
  // The window (50 years back from now) places 24 in this century and 99 in the last.
  EXPECT_EQ(StrToDate(u"1.2.24"), EncodeDate(2024, 2, 1));
  // With the clock in 2030, for example, the window runs from 1980 to 2079, so 24 means 2024 and
  // 99 means 1999.
  EXPECT_EQ(StrToDate(u"1.2.99"), EncodeDate(1999, 2, 1));
  EXPECT_EQ(StrToDate(u"1.2.0024"), EncodeDate(24, 2, 1));  // four digits are taken as written
}

TEST_F(Dates, StrToTimeAndDateTime) {
  struct Case {
    const char16_t* text;
    bool ok;
    int h, n, s, ms;
  } cases[] = {
      {u"12:30", true, 12, 30, 0, 0},     {u"23:59:59", true, 23, 59, 59, 0}, {u"1:02:03.5", true, 1, 2, 3, 500},
      {u"12:00 AM", true, 0, 0, 0, 0},    {u"12:15 pm", true, 12, 15, 0, 0}, {u"3 PM", true, 15, 0, 0, 0},
      {u"24:00", false, 0, 0, 0, 0},      {u"13:00 PM", false, 0, 0, 0, 0},  {u"12", false, 0, 0, 0, 0},
      {u"12:60", false, 0, 0, 0, 0},      {u"12:30x", false, 0, 0, 0, 0},
  };
  // A lone number is a time only with an AM/PM marker: "3 PM" passes and "12" does not. With a
  // marker the hour must fit the 12-hour clock, so "13:00 PM" fails. The value is compared only
  // after a successful parse.
  for (const Case& c : cases) {
    double t = -1;
    EXPECT_EQ(TryStrToTime(c.text, t), c.ok) << String(c.text).toUtf8();
    if (c.ok) {
      EXPECT_EQ(t, EncodeTime(c.h, c.n, c.s, c.ms)) << String(c.text).toUtf8();
    }
  }
  EXPECT_EQ(StrToDateTime(u"2024-01-15 06:00"), EncodeDate(2024, 1, 15) + 0.25);
  EXPECT_EQ(StrToDateTime(u"2024-01-15"), EncodeDate(2024, 1, 15));
  EXPECT_EQ(StrToDateTime(u"18:00"), 0.75);
  // Before the epoch the time is subtracted from the day: -1 and 0.25 give -1.25. Adding would
  // give -0.75, which reads as 18:00 on the 30th.
  EXPECT_EQ(StrToDateTime(u"1899-12-29 06:00"), -1.25);
  EXPECT_THROW(StrToDateTime(u"2024-01-15 nonsense"), EConvertError);
  // What DateTimeToStr writes, StrToDateTime reads back.
  double dt = EncodeDate(2031, 7, 4) + EncodeTime(9, 8, 7, 0);
  EXPECT_EQ(StrToDateTime(DateTimeToStr(dt)), dt);
}

TEST(DatePictures, FromCLibraryPatterns) {
  struct Case {
    const char* posix;
    const char16_t* picture;
    char16_t separator;
  } cases[] = {
      {"%d.%m.%Y", u"dd/mm/yyyy", u'.'},
      {"%m/%d/%y", u"mm/dd/yy", u'/'},
      {"%Y-%m-%d", u"yyyy/mm/dd", u'-'},
      {"%D", u"mm/dd/yy", u'/'},
      {"%H:%M:%S", u"hh:nn:ss", u':'},
      {"%r", u"hh:nn:ss ampm", u':'},
      {"%e %B %Y", u"d mmmm yyyy", 0},
      {"%Y년 %m월 %d일", u"yyyy년 mm월 dd일", 0},
      {"%d/%m/%Y at", u"dd/mm/yyyy \"a\"\"t\"", u'/'},
  };
  // The separator found in the pattern comes back through the second argument, while the picture
  // holds "/" in its place; it stays 0 when blanks or words join the parts. Letters that are
  // picture codes, such as the "a" and "t" of "at", are quoted one by one so they are not
  // formatted.
  for (const Case& c : cases) {
    char16_t sep = 0;
    EXPECT_EQ(PosixDatePicture(c.posix, &sep), c.picture) << c.posix;
    EXPECT_EQ(sep, c.separator) << c.posix;
  }
}

TEST(FormatSettingsRecord, TheCLocaleGivesTheDefault) {
  // The tests run under the C locale (nothing here calls setlocale).
  TFormatSettings fs = LocaleFormatSettings();
  EXPECT_EQ(fs.DecimalSeparator, u'.');
  // The year-first default is expected here, not the %m/%d/%y that the C locale itself defines.
  EXPECT_EQ(fs.ShortDateFormat, u"yyyy/mm/dd");
  EXPECT_EQ(fs.LongMonthNames[0], u"January");
  EXPECT_EQ(fs.ShortDayNames[0], u"Sun");
}
