// vx_sysutils: the format settings and the conversions between numbers, dates
// and text.
//
// Every conversion between text and numbers or dates reads one process-wide
// settings record (TFormatSettings): decimal and thousand separators, date and
// time order and separators, month and day names, currency. It is filled from
// the process locale the first time it is used (programs call
// setlocale(LC_ALL, "") before that); the C locale gives an English, ISO-like
// record. Hosts may change it in place or replace it; tests pin it with
// TFormatSettingsScope. Each routine also has an overload that takes an explicit
// record.
//
// The routines never use the C library's locale-dependent number functions
// (printf, strtod): the C locale's decimal point follows LC_NUMERIC, ours
// follows the record.
//
// Dates are OLE Automation dates: the integral part counts days since
// 30 December 1899, the fraction is the time of day as a fraction of 24 hours.
// For negative values the fraction is the time regardless of the sign
// (-1.25 is 29 December 1899, 06:00).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "rtl/vx_string.h"

namespace vx {

struct TVarRec;  // rtl/vx_varrec.h
class TVarRecSource;

struct TFormatSettings {
  char16_t DecimalSeparator = u'.';
  char16_t ThousandSeparator = u',';
  char16_t DateSeparator = u'-';  // what "/" in a date picture stands for
  char16_t TimeSeparator = u':';  // what ":" in a time picture stands for
  char16_t ListSeparator = u',';
  String ShortDateFormat = u"yyyy/mm/dd";
  String LongDateFormat = u"dddd, d mmmm yyyy";
  String ShortTimeFormat = u"hh:nn";
  String LongTimeFormat = u"hh:nn:ss";
  String TimeAMString = u"AM";
  String TimePMString = u"PM";
  String ShortMonthNames[12] = {u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun",
                                u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec"};
  String LongMonthNames[12] = {u"January", u"February", u"March",     u"April",   u"May",      u"June",
                               u"July",    u"August",   u"September", u"October", u"November", u"December"};
  // Sunday first, as DayOfWeek counts.
  String ShortDayNames[7] = {u"Sun", u"Mon", u"Tue", u"Wed", u"Thu", u"Fri", u"Sat"};
  String LongDayNames[7] = {u"Sunday", u"Monday", u"Tuesday", u"Wednesday", u"Thursday", u"Friday", u"Saturday"};
  String CurrencyString = u"$";
  // 0 "$1", 1 "1$", 2 "$ 1", 3 "1 $".
  std::uint8_t CurrencyFormat = 0;
  // 1 "-$1", 5 "-1$", 8 "-1 $", 9 "-$ 1" (the forms the locale reader produces).
  std::uint8_t NegCurrFormat = 1;
  std::uint8_t CurrencyDecimals = 2;
  // A two-digit year y is read as the year of the century window that starts
  // this many years before the current one (0: the current century).
  std::uint16_t TwoDigitYearCenturyWindow = 50;
};

// The calling thread's record. Each thread has its own (a record holds Strings,
// whose reference counts are not atomic), made on first use from the process's
// template: the process locale, or what SetFormatSettings last set. A host may
// edit it; the edit holds for this thread only.
TFormatSettings& FormatSettings();
// Replaces the calling thread's record and the template that threads start
// from afterwards; returns the thread's previous record.
TFormatSettings SetFormatSettings(TFormatSettings settings);
// The English, ISO-like record used for the C and POSIX locales.
TFormatSettings DefaultFormatSettings();
// A fresh record read from the current process locale (LC_NUMERIC, LC_MONETARY, LC_TIME).
TFormatSettings LocaleFormatSettings();
// Turns a C date/time pattern (nl_langinfo's D_FMT, T_FMT, ...) into a picture
// of FormatDateTime. The first non-field character between fields is stored in
// *separator (when given) and written as "/" (dates) or ":" (times).
String PosixDatePicture(std::string_view fmt, char16_t* separator = nullptr);

// Pins a record for the lifetime of the scope, then restores the previous one.
class TFormatSettingsScope {
public:
  explicit TFormatSettingsScope(TFormatSettings settings) : FSaved(SetFormatSettings(std::move(settings))) {}
  ~TFormatSettingsScope() { SetFormatSettings(std::move(FSaved)); }
  TFormatSettingsScope(const TFormatSettingsScope&) = delete;
  TFormatSettingsScope& operator=(const TFormatSettingsScope&) = delete;

private:
  TFormatSettings FSaved;
};

// --- Numbers <-> text ----------------------------------------------------------------------

String IntToStr(std::int32_t v);
String IntToStr(std::int64_t v);
String UIntToStr(std::uint64_t v);
String IntToHex(std::uint64_t v, int digits);

// Decimal with an optional sign and surrounding blanks, or hexadecimal after "$"
// or "0x" (a hexadecimal text gives the bit pattern: "$FFFFFFFF" is -1 for 32
// bits). A decimal value outside the range does not parse.
bool TryStrToInt(std::u16string_view s, std::int32_t& value) noexcept;
bool TryStrToInt64(std::u16string_view s, std::int64_t& value) noexcept;
bool TryStrToUInt64(std::u16string_view s, std::uint64_t& value) noexcept;
// Raise EConvertError "'abc' is not a valid integer value".
std::int32_t StrToInt(std::u16string_view s);
std::int64_t StrToInt64(std::u16string_view s);

// General format: the shortest text with at most `precision` significant digits
// (15 for doubles), fixed notation while the decimal exponent lies in
// -5 < e < precision, else "1E20" / "1.5E-7". NaN and infinities give "NAN",
// "INF" and "-INF".
String FloatToStr(double v);
String FloatToStr(double v, const TFormatSettings& fs);
String FloatToStrPrec(double v, int precision, const TFormatSettings& fs);
// An optional sign, digits with at most one decimal separator (the record's,
// not "."), an optional exponent "E[+|-]digits"; blanks around are allowed.
bool TryStrToFloat(std::u16string_view s, double& value) noexcept;
bool TryStrToFloat(std::u16string_view s, double& value, const TFormatSettings& fs) noexcept;
// Raises EConvertError "'x' is not a valid floating point value".
double StrToFloat(std::u16string_view s);
double StrToFloat(std::u16string_view s, const TFormatSettings& fs);

// Currency values are 64-bit integers holding the value x 10000.
String CurrToStr(std::int64_t scaled);
String CurrToStr(std::int64_t scaled, const TFormatSettings& fs);
// Decimal text with at most four decimals kept (further digits round half to even).
bool TryStrToCurr(std::u16string_view s, std::int64_t& scaled) noexcept;
bool TryStrToCurr(std::u16string_view s, std::int64_t& scaled, const TFormatSettings& fs) noexcept;
// A real rounded to four decimals (half to even); false when out of range or NaN.
bool TryFloatToCurr(double v, std::int64_t& scaled) noexcept;

// Rounds half to even into the signed range of the target; false for NaN,
// infinities and values out of range.
bool TryRoundToInt32(double v, std::int32_t& r) noexcept;
bool TryRoundToInt64(double v, std::int64_t& r) noexcept;
bool TryRoundToUInt64(double v, std::uint64_t& r) noexcept;

// --- Pictures and printf-like formatting -------------------------------------------------

// A number through a picture: "0" a digit (or a zero), "#" an optional digit,
// "." the place of the decimal separator, "," anywhere before it: group the
// thousands, "E+" "E-" "e+" "e-" followed by zeros: an exponent (with "+" the
// sign is always written) of at least that many digits, "text" and 'text'
// copied literally, any other character copied. Up to three sections separated
// by ";" serve positive, negative and zero values (an empty or missing section:
// the first one; the negative section writes no minus sign of its own). Values
// are taken to 15 significant digits and rounded half away from zero. An empty
// picture gives FloatToStr.
String FormatFloat(std::u16string_view format, double value);
String FormatFloat(std::u16string_view format, double value, const TFormatSettings& fs);

// printf-like formatting: each "%" [index ":"] ["-"] [width] ["." precision]
// conversion takes the next argument (or the one at index; later ones follow
// it). width and precision may be "*" to take them from the arguments.
//   d u x   an integer argument (or a Variant holding one) in decimal, unsigned
//           decimal, hexadecimal; the precision is a minimum of digits
//   e f g   a real (or integer, or Variant) argument: scientific, fixed,
//   n m     general, fixed with thousand separators, money; precision: the
//           digits (e, g) or decimals (f, n, m)
//   s       a text (or Variant) argument; precision: the most characters kept
//   p       an integer argument as 8 hexadecimal digits
// "%%" is one "%". A missing or unsuitable argument raises EConvertError.
String Format(std::u16string_view format, const std::vector<TVarRec>& args);
String Format(std::u16string_view format, const std::vector<TVarRec>& args, const TFormatSettings& fs);
String Format(std::u16string_view format, const TVarRecSource& args, const TFormatSettings& fs);

// --- Dates and times -----------------------------------------------------------------------

constexpr double MinDateTime = -693593.0;         // 1 January 0001
constexpr double MaxDateTime = 2958465.99999999;  // 31 December 9999, 23:59:59.999

bool IsLeapYear(int year) noexcept;
int DaysInMonth(int year, int month) noexcept;  // 0 for a month outside 1..12
// Raise EConvertError on an impossible date or time.
double EncodeDate(int year, int month, int day);
double EncodeTime(int hour, int min, int sec, int msec);
bool TryEncodeDate(int year, int month, int day, double& date) noexcept;
bool TryEncodeTime(int hour, int min, int sec, int msec, double& time) noexcept;
// Raise EConvertError when the value lies outside MinDateTime..MaxDateTime or is NaN.
void DecodeDate(double date, int& year, int& month, int& day);
void DecodeTime(double time, int& hour, int& min, int& sec, int& msec);
void DecodeDateTime(double dt, int& year, int& month, int& day, int& hour, int& min, int& sec, int& msec);
// 1 for Sunday .. 7 for Saturday.
int DayOfWeek(double date);

// The current local date and time, its date part (midnight) and its time part.
double Now();
double Date();
double Time();

// The picture language of dates and times, letters in any case:
//   d dd ddd dddd    day, 2-digit day, short and long day name
//   ddddd dddddd     the short and the long date format
//   m mm mmm mmmm    month, 2-digit month, short and long month name
//                    (m and mm right after an hour field are minutes)
//   yy yyyy          2- and 4-digit year
//   h hh n nn s ss   hour, minute, second (1 or 2 digits)
//   z zzz            milliseconds (1 or 3 digits)
//   t tt             the short and the long time format
//   c                short date and long time; the time is left out at midnight
//   am/pm a/p ampm   12-hour clock with the marker (ampm: the record's strings)
//   /  :             the record's date and time separator
//   "text" 'text'    copied literally; any other character is copied as is
String FormatDateTime(std::u16string_view format, double dt);
String FormatDateTime(std::u16string_view format, double dt, const TFormatSettings& fs);
String DateToStr(double dt);  // short date format
String TimeToStr(double dt);  // long time format
String DateTimeToStr(double dt);  // short date and long time; no time at midnight
String DateToStr(double dt, const TFormatSettings& fs);
String TimeToStr(double dt, const TFormatSettings& fs);
String DateTimeToStr(double dt, const TFormatSettings& fs);

// A date is two or three numbers joined by the date separator, in the order of
// the short date format (day and month only: the current year); a year of one
// or two digits is placed by the two-digit-year window. A time is
// hour:minute[:second[.msec]] with the time separator, optionally followed by
// the AM or PM string. A date-time is a date, optionally followed by blanks and
// a time, or a time alone.
bool TryStrToDate(std::u16string_view s, double& dt) noexcept;
bool TryStrToTime(std::u16string_view s, double& dt) noexcept;
bool TryStrToDateTime(std::u16string_view s, double& dt) noexcept;
bool TryStrToDate(std::u16string_view s, double& dt, const TFormatSettings& fs) noexcept;
bool TryStrToTime(std::u16string_view s, double& dt, const TFormatSettings& fs) noexcept;
bool TryStrToDateTime(std::u16string_view s, double& dt, const TFormatSettings& fs) noexcept;
// Raise EConvertError "'x' is not a valid date" (time, date and time).
double StrToDate(std::u16string_view s);
double StrToTime(std::u16string_view s);
double StrToDateTime(std::u16string_view s);

}  // namespace vx
