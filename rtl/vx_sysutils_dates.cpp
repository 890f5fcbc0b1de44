// Dates and times: OLE Automation dates, the picture formatter and the parsers.
//
// The calendar is the proleptic Gregorian one, years 1 to 9999. Day numbers are
// converted with the usual era arithmetic (400-year cycles of 146097 days), so
// no table or loop over years is needed.
#include <chrono>
#include <cmath>
#include <ctime>

#include "rtl/vx_exception.h"
#include "rtl/vx_sysconst.h"
#include "rtl/vx_sysutils.h"

namespace vx {

namespace {

// Converts between date-time values, calendar fields and text. Output goes one way: partsOf splits
// a value into day and milliseconds, derives the fields from them, and formatInto writes those
// fields through a picture, calling itself for pictures held in the settings record. Input goes
// the other way: a Scanner walks the text, scanDate and scanTime collect numbers, and
// TryEncodeDate and TryEncodeTime check them and build the value. The Try routines report failure
// by returning false and leave the result untouched, while the Encode and StrTo routines turn that
// into EConvertError. Overloads without a record use the calling thread's FormatSettings().
constexpr std::int64_t kMsPerDay = 86400000;
constexpr std::int64_t kUnixToOle = 25569;  // 1 January 1970 as an OLE date
// The same day range as MinDateTime and MaxDateTime, as whole days, so the checks in splitDateTime
// are made on integers.
constexpr std::int64_t kMinDay = -693593, kMaxDay = 2958465;

// Days since 1 January 1970 of a civil date.
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, which puts the leap day at the end of the year. January and
  // February therefore belong to the year before.
  y -= m <= 2;
  // Division truncates toward zero, so a negative year is shifted first to make the era round down
  // and keep yoe within 0..399.
  std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  auto yoe = static_cast<unsigned>(y - era * 400);
  // Day of the March-based year. (153 * mp + 2) / 5 gives the days before month mp (March is 0)
  // with its 31, 30, 31, 30, 31 pattern: 0 for March, 31 for April, 306 for January.
  unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 719468 is the count from 1 March of year 0 to 1 January 1970. For that day y becomes 1969, era
  // 4, yoe 369 and doy 306, so doe is 135080 and 4 * 146097 + 135080 - 719468 gives 0.
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// The inverse of daysFromCivil, with the same March-based years and eras; a change to one must be
// matched in the other.
void civilFromDays(std::int64_t z, int& y, int& m, int& d) {
  z += 719468;
  std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  auto doe = static_cast<unsigned>(z - era * 146097);
  // Takes the leap days out of doe before dividing by 365. On the last day of an era, doe 146096,
  // this is (146096 - 100 + 4 - 1) / 365 = 399; a plain division would give 400.
  unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // January and February go back to the following calendar year, undoing the shift in
  // daysFromCivil.
  y = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2));
}

// The calendar day and the milliseconds of the day of a date-time value. The
// time is rounded to the millisecond; a time that rounds up to a whole day moves
// to the next day.
void splitDateTime(double dt, std::int64_t& day, std::int64_t& ms) {
  // Written as a negated range test so that NaN, for which both comparisons are false, is rejected
  // too. The bounds are one day wide of the limits because the fraction is still attached:
  // -693593.5 is noon on the first valid day.
  if (!(dt > kMinDay - 1 && dt < kMaxDay + 1)) throw EConvertError(SDateOutOfRange);
  double whole;
  // modf truncates toward zero and gives the fraction the sign of dt, hence the fabs below. -1.25
  // splits into day -1 and 0.25, that is 21600000 ms or 06:00; floor would give day -2.
  double frac = std::modf(dt, &whole);
  day = static_cast<std::int64_t>(whole);
  ms = std::llround(std::fabs(frac) * kMsPerDay);
  if (ms >= kMsPerDay) {
    ms -= kMsPerDay;
    ++day;
  }
  // Checked again because the rounding above may have moved the last valid day one past the limit.
  if (day < kMinDay || day > kMaxDay) throw EConvertError(SDateOutOfRange);
}

// Digits are collected from the lowest up and written out backwards. minDigits pads with zeros and
// does not count the sign; it must stay within the buffer's 12 places.
void appendNumber(String& out, int v, int minDigits) {
  char16_t buf[12];
  int n = 0;
  unsigned u = static_cast<unsigned>(v < 0 ? -v : v);
  do {
    buf[n++] = static_cast<char16_t>(u'0' + u % 10);
    u /= 10;
  } while (u);
  while (n < minDigits) buf[n++] = u'0';
  if (v < 0) out += u'-';
  while (n) out += buf[--n];
}

char16_t upper(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; }

// Folds ASCII letters only; other characters must match exactly.
bool startsWithNoCase(std::u16string_view s, std::u16string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (upper(s[i]) != upper(prefix[i])) return false;
  return true;
}

// True when the picture has a twelve-hour marker outside quoted text.
bool hasAmPm(std::u16string_view f) {
  char16_t quote = 0;
  for (std::size_t i = 0; i < f.size(); ++i) {
    if (quote) { if (f[i] == quote) quote = 0; continue; }
    if (f[i] == u'"' || f[i] == u'\'') { quote = f[i]; continue; }
    std::u16string_view rest = f.substr(i);
    if (startsWithNoCase(rest, u"am/pm") || startsWithNoCase(rest, u"a/p") || startsWithNoCase(rest, u"ampm"))
      return true;
  }
  return false;
}

// The fields of one value, split once so that nested pictures write the same moment. dow runs from
// 1 for Sunday to 7 for Saturday.
struct DateTimeParts {
  int year, month, day, hour, min, sec, msec, dow;
  bool midnight;
};

DateTimeParts partsOf(double dt) {
  std::int64_t day, ms;
  splitDateTime(dt, day, ms);
  DateTimeParts p;
  civilFromDays(day - kUnixToOle, p.year, p.month, p.day);
  p.hour = static_cast<int>(ms / 3600000);
  p.min = static_cast<int>(ms / 60000 % 60);
  p.sec = static_cast<int>(ms / 1000 % 60);
  p.msec = static_cast<int>(ms % 1000);
  // The remainder of a negative day is negative, so 7 is added before the second remainder. Day -1
  // gives 6, a Friday, and day 1 gives 1, a Sunday.
  int w = static_cast<int>(((day % 7) + 7) % 7);  // day 0 was a Saturday
  p.dow = w == 0 ? 7 : w;
  p.midnight = ms == 0;
  return p;
}

// Formats one picture. `depth` stops pictures that name themselves (a short date
// format holding "ddddd") from recursing for ever.
void formatInto(String& out, std::u16string_view f, const DateTimeParts& p, const TFormatSettings& fs, int depth) {
  if (depth > 3) return;
  // Decided before the first field is written, because the marker usually follows the hour. Each
  // nested picture decides for itself: a marker in the outer picture does not change the hours of
  // a "t" inside it.
  bool twelveHour = hasAmPm(f);
  bool lastWasHour = false;
  std::size_t i = 0;
  while (i < f.size()) {
    char16_t c = f[i];
    char16_t u = upper(c);
    // The length of the run of one letter, in either case, selects the form of the field. Branches
    // that consume something else set run themselves before the step at the end of the loop.
    std::size_t run = 1;
    while (i + run < f.size() && upper(f[i + run]) == u) ++run;
    switch (u) {
      case u'"':
      case u'\'': {
        std::size_t end = f.find(c, i + 1);
        // An unclosed quote takes the rest of the picture as literal text.
        if (end == std::u16string_view::npos) end = f.size();
        out += f.substr(i + 1, end - i - 1);
        i = end + 1;
        continue;
      }
      case u'D':
        if (run == 1) appendNumber(out, p.day, 1);
        else if (run == 2) appendNumber(out, p.day, 2);
        else if (run == 3) out += fs.ShortDayNames[p.dow - 1];
        else if (run == 4) out += fs.LongDayNames[p.dow - 1];
        else if (run == 5) formatInto(out, fs.ShortDateFormat, p, fs, depth + 1);
        else formatInto(out, fs.LongDateFormat, p, fs, depth + 1);
        lastWasHour = false;
        break;
      case u'M':
        // lastWasHour survives separators, quoted text and other literals but not another field.
        // So "hh:mm" gives minutes, while the "mm" in "hh:nn mm" is the month. Three or more
        // letters are a month name even after an hour.
        if (lastWasHour && run <= 2) {
          appendNumber(out, p.min, static_cast<int>(run));
        } else if (run <= 2) {
          appendNumber(out, p.month, static_cast<int>(run));
        } else {
          out += run == 3 ? fs.ShortMonthNames[p.month - 1] : fs.LongMonthNames[p.month - 1];
        }
        lastWasHour = false;
        break;
      case u'Y':
        if (run <= 2) appendNumber(out, p.year % 100, 2);
        else appendNumber(out, p.year, 4);
        lastWasHour = false;
        break;
      case u'H': {
        int h = p.hour;
        if (twelveHour) {
          // Hours 0 and 12 both show as 12, and 13 shows as 1.
          h %= 12;
          if (h == 0) h = 12;
        }
        appendNumber(out, h, run >= 2 ? 2 : 1);
        lastWasHour = true;
        break;
      }
      case u'N':
        appendNumber(out, p.min, run >= 2 ? 2 : 1);
        lastWasHour = false;
        break;
      case u'S':
        appendNumber(out, p.sec, run >= 2 ? 2 : 1);
        lastWasHour = false;
        break;
      case u'Z':
        appendNumber(out, p.msec, run >= 2 ? 3 : 1);
        lastWasHour = false;
        break;
      case u'T':
        formatInto(out, run == 1 ? fs.ShortTimeFormat : fs.LongTimeFormat, p, fs, depth + 1);
        lastWasHour = false;
        break;
      case u'C':
        formatInto(out, fs.ShortDateFormat, p, fs, depth + 1);
        if (!p.midnight) {
          out += u' ';
          formatInto(out, fs.LongTimeFormat, p, fs, depth + 1);
        }
        lastWasHour = false;
        // Each "c" is expanded on its own, so the run must not swallow a second one.
        run = 1;
        break;
      case u'A': {
        std::u16string_view rest = f.substr(i);
        bool pm = p.hour >= 12;
        if (startsWithNoCase(rest, u"am/pm")) {
          // The case of the output follows the half of the marker that applies: "AM/pm" gives "AM"
          // in the morning and "pm" in the afternoon.
          std::u16string_view word = pm ? rest.substr(3, 2) : rest.substr(0, 2);
          bool lower = word[0] == u'p' || word[0] == u'a';
          out.append(lower ? (pm ? u"pm" : u"am") : (pm ? u"PM" : u"AM"));
          run = 5;
        } else if (startsWithNoCase(rest, u"a/p")) {
          char16_t letter = pm ? rest[2] : rest[0];
          out += letter >= u'a' ? (pm ? u'p' : u'a') : (pm ? u'P' : u'A');
          run = 3;
        } else if (startsWithNoCase(rest, u"ampm")) {
          out += pm ? fs.TimePMString : fs.TimeAMString;
          run = 4;
        } else {
          // An "a" that starts no marker is an ordinary character.
          out += c;
          run = 1;
        }
        break;
      }
      case u'/':
        out += fs.DateSeparator;
        run = 1;
        break;
      case u':':
        out += fs.TimeSeparator;
        run = 1;
        break;
      default:
        out += c;
        // One character at a time, so that repeated literals are copied in full and keep their
        // case.
        run = 1;
        break;
    }
    i += run;
  }
}

// --- Parsing ---

struct Scanner {
  std::u16string_view s;
  std::size_t pos = 0;

  void skipBlanks() {
    while (pos < s.size() && s[pos] <= u' ') ++pos;
  }
  bool atEnd() const { return pos >= s.size(); }
  bool take(char16_t c) {
    if (pos < s.size() && s[pos] == c) { ++pos; return true; }
    return false;
  }
  // Up to 9 decimal digits; false when there is none.
  bool number(int& v, int& digits) {
    v = 0;
    digits = 0;
    while (pos < s.size() && s[pos] >= u'0' && s[pos] <= u'9') {
      // Nine digits fit an int. A tenth makes the call fail with pos already past the first nine.
      if (digits == 9) return false;
      v = v * 10 + (s[pos++] - u'0');
      ++digits;
    }
    return digits > 0;
  }
  bool takeWord(std::u16string_view w) {
    // An empty word must not match: with an empty AM string in the record, every time would
    // otherwise be read as a morning one.
    if (w.empty() || !startsWithNoCase(s.substr(pos), w)) return false;
    pos += w.size();
    return true;
  }
};

int currentYear() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  return tm.tm_year + 1900;
}

std::u16string dateOrder(std::u16string_view picture) {
  std::u16string order;
  char16_t quote = 0;
  for (char16_t c : picture) {
    if (quote) { if (c == quote) quote = 0; continue; }
    if (c == u'"' || c == u'\'') { quote = c; continue; }
    char16_t l = c | 0x20;
    if ((l == u'd' || l == u'm' || l == u'y') && order.find(l) == std::u16string::npos) order += l;
  }
  // A picture that lacks one of the three fields falls back to year, month, day. Callers can
  // therefore rely on three different letters.
  if (order.size() != 3) order = u"ymd";
  return order;
}

// Reads a date at the cursor and leaves the cursor after it; what may follow is for the caller to
// decide.
bool scanDate(Scanner& sc, const TFormatSettings& fs, double& date) {
  sc.skipBlanks();
  int n[3], digits[3], count = 0;
  if (!sc.number(n[0], digits[0])) return false;
  count = 1;
  while (count < 3) {
    std::size_t save = sc.pos;
    if (!sc.take(fs.DateSeparator)) break;
    // A separator without a usable number after it is handed back, so "5-12-" is read as two
    // numbers and the caller sees the trailing separator.
    if (!sc.number(n[count], digits[count])) { sc.pos = save; break; }
    ++count;
  }
  if (count < 2) return false;
  std::u16string order = dateOrder(fs.ShortDateFormat);
  int y = 0, m = 0, d = 0, yDigits = 4;
  if (count == 2) {
    // Without a year the remaining two letters keep their order: "dmy" becomes "dm".
    order.erase(order.find(u'y'), 1);
    y = currentYear();
  }
  for (int k = 0; k < count; ++k) {
    switch (order[static_cast<std::size_t>(k)]) {
      case u'y': y = n[k]; yDigits = digits[k]; break;
      case u'm': m = n[k]; break;
      default: d = n[k]; break;
    }
  }
  // The count of digits decides, not the value: "0025" is the year 25, while "25" is placed in the
  // window.
  if (count == 3 && yDigits <= 2) {
    int now = currentYear();
    int window = fs.TwoDigitYearCenturyWindow;
    if (window > 0) {
      int base = now - window;
      // With the current year 2025 and a window of 50, base is 1975. 80 becomes 1980; 30 becomes
      // 1930, lies before base and moves on to 2030.
      y += base / 100 * 100;
      if (y < base) y += 100;
    } else {
      y += now / 100 * 100;
    }
  }
  // Impossible dates such as month 13 are rejected here; the numbers are not checked before this.
  return TryEncodeDate(y, m, d, date);
}

bool scanTime(Scanner& sc, const TFormatSettings& fs, double& time) {
  sc.skipBlanks();
  int h, m = 0, s = 0, ms = 0, digits;
  if (!sc.number(h, digits)) return false;
  bool hasMinutes = false;
  if (sc.take(fs.TimeSeparator)) {
    if (!sc.number(m, digits)) return false;
    hasMinutes = true;
    if (sc.take(fs.TimeSeparator)) {
      if (!sc.number(s, digits)) return false;
      if (sc.take(fs.DecimalSeparator)) {
        // The digits are a decimal fraction of a second, so they are scaled up to three places:
        // ".5" is 500 ms and ".05" is 50 ms.
        if (!sc.number(ms, digits) || digits > 3) return false;
        while (digits++ < 3) ms *= 10;
      }
    }
  }
  sc.skipBlanks();
  int marker = 0;  // 1 am, 2 pm
  // The English markers are accepted besides the record's own strings.
  if (sc.takeWord(fs.TimeAMString) || sc.takeWord(u"AM")) marker = 1;
  else if (sc.takeWord(fs.TimePMString) || sc.takeWord(u"PM")) marker = 2;
  // A bare number is not a time: "10" fails, while "10 pm" and "10:00" are accepted.
  if (!hasMinutes && !marker) return false;
  if (marker) {
    if (h < 1 || h > 12) return false;
    // 12 AM is hour 0 and 12 PM is hour 12, so 12 is turned into 0 before the afternoon's 12 hours
    // are added.
    if (h == 12) h = 0;
    if (marker == 2) h += 12;
  }
  sc.skipBlanks();
  return TryEncodeTime(h, m, s, ms, time);
}

// Before day 0 the time is subtracted, since the fraction counts away from zero: day -1 at 06:00
// is -1.25, which splitDateTime reads back as the same moment.
double combine(double date, double time) { return date < 0 ? date - time : date + time; }

}  // namespace

bool IsLeapYear(int year) noexcept { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int DaysInMonth(int year, int month) noexcept {
  static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return days[month - 1] + (month == 2 && IsLeapYear(year) ? 1 : 0);
}

bool TryEncodeDate(int year, int month, int day, double& date) noexcept {
  // The month is tested before DaysInMonth is called, and a failure leaves date unchanged.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) return false;
  date = static_cast<double>(daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) + kUnixToOle);
  return true;
}

bool TryEncodeTime(int hour, int min, int sec, int msec, double& time) noexcept {
  if (hour < 0 || hour > 23 || min < 0 || min > 59 || sec < 0 || sec > 59 || msec < 0 || msec > 999) return false;
  // The largest sum is 86399999, which fits an int, so the result stays below 1. 12:00 gives
  // 43200000 / 86400000 = 0.5.
  time = static_cast<double>(((hour * 60 + min) * 60 + sec) * 1000 + msec) / kMsPerDay;
  return true;
}

double EncodeDate(int year, int month, int day) {
  double d;
  if (!TryEncodeDate(year, month, day, d)) throw EConvertError(SDateEncodeError);
  return d;
}

double EncodeTime(int hour, int min, int sec, int msec) {
  double t;
  if (!TryEncodeTime(hour, min, sec, msec, t)) throw EConvertError(STimeEncodeError);
  return t;
}

void DecodeDateTime(double dt, int& year, int& month, int& day, int& hour, int& min, int& sec, int& msec) {
  DateTimeParts p = partsOf(dt);
  year = p.year;
  month = p.month;
  day = p.day;
  hour = p.hour;
  min = p.min;
  sec = p.sec;
  msec = p.msec;
}

void DecodeDate(double date, int& year, int& month, int& day) {
  DateTimeParts p = partsOf(date);
  year = p.year;
  month = p.month;
  day = p.day;
}

void DecodeTime(double time, int& hour, int& min, int& sec, int& msec) {
  // Goes through the full split, so a value outside the date range raises an error even though
  // only its time is wanted.
  DateTimeParts p = partsOf(time);
  hour = p.hour;
  min = p.min;
  sec = p.sec;
  msec = p.msec;
}

int DayOfWeek(double date) { return partsOf(date).dow; }

double Now() {
  // Seconds and milliseconds come from one clock reading; two readings could fall on either side
  // of a second.
  auto now = std::chrono::system_clock::now();
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
  std::time_t t = static_cast<std::time_t>(ms / 1000);
  std::tm tm{};
  localtime_r(&t, &tm);
  // The sum is enough without combine, because current dates lie after day 0. A leap second,
  // reported as 60, is held at 59 because EncodeTime would raise an error for it.
  return EncodeDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday) +
         EncodeTime(tm.tm_hour, tm.tm_min, tm.tm_sec > 59 ? 59 : tm.tm_sec, static_cast<int>(ms % 1000));
}

double Date() { return std::floor(Now()); }
double Time() {
  // Now() is read once so that both terms belong to the same moment. Callers that need date and
  // time together should take one Now(), as separate calls to Date() and Time() may straddle
  // midnight.
  double n = Now();
  return n - std::floor(n);
}

String FormatDateTime(std::u16string_view format, double dt) { return FormatDateTime(format, dt, FormatSettings()); }

String FormatDateTime(std::u16string_view format, double dt, const TFormatSettings& fs) {
  DateTimeParts p = partsOf(dt);
  String out;
  // An empty picture means "c".
  formatInto(out, format.empty() ? std::u16string_view(u"c") : format, p, fs, 0);
  return out;
}

String DateToStr(double dt) { return DateToStr(dt, FormatSettings()); }
String TimeToStr(double dt) { return TimeToStr(dt, FormatSettings()); }
String DateTimeToStr(double dt) { return DateTimeToStr(dt, FormatSettings()); }
String DateToStr(double dt, const TFormatSettings& fs) { return FormatDateTime(u"ddddd", dt, fs); }
String TimeToStr(double dt, const TFormatSettings& fs) { return FormatDateTime(u"tt", dt, fs); }
String DateTimeToStr(double dt, const TFormatSettings& fs) { return FormatDateTime(u"c", dt, fs); }

bool TryStrToDate(std::u16string_view s, double& dt) noexcept { return TryStrToDate(s, dt, FormatSettings()); }
bool TryStrToTime(std::u16string_view s, double& dt) noexcept { return TryStrToTime(s, dt, FormatSettings()); }
bool TryStrToDateTime(std::u16string_view s, double& dt) noexcept {
  return TryStrToDateTime(s, dt, FormatSettings());
}

bool TryStrToDate(std::u16string_view s, double& dt, const TFormatSettings& fs) noexcept {
  Scanner sc{s};
  double d;
  if (!scanDate(sc, fs, d)) return false;
  sc.skipBlanks();
  // Text left over after the date makes the whole conversion fail; dt is written only after this
  // test.
  if (!sc.atEnd()) return false;
  dt = d;
  return true;
}

bool TryStrToTime(std::u16string_view s, double& dt, const TFormatSettings& fs) noexcept {
  Scanner sc{s};
  double t;
  if (!scanTime(sc, fs, t) || !sc.atEnd()) return false;
  dt = t;
  return true;
}

bool TryStrToDateTime(std::u16string_view s, double& dt, const TFormatSettings& fs) noexcept {
  Scanner sc{s};
  double d, t;
  if (scanDate(sc, fs, d)) {
    sc.skipBlanks();
    if (sc.atEnd()) {
      dt = d;
      return true;
    }
    // The time must be set off by at least one blank, which skipBlanks has just passed, hence the
    // look at the character before the cursor.
    if (sc.pos > 0 && s[sc.pos - 1] <= u' ' && scanTime(sc, fs, t) && sc.atEnd()) {
      dt = combine(d, t);
      return true;
    }
    // Once a valid date has been read, the text is not tried again as a time alone.
    return false;
  }
  // Starts over from the beginning of the text. "12:30" arrives here when the date separator is
  // "-", because scanDate finds only one number.
  return TryStrToTime(s, dt, fs);
}

double StrToDate(std::u16string_view s) {
  double d;
  if (!TryStrToDate(s, d)) throw EConvertError(FmtMsg(SInvalidDate, {s}));
  return d;
}

double StrToTime(std::u16string_view s) {
  double t;
  if (!TryStrToTime(s, t)) throw EConvertError(FmtMsg(SInvalidTime, {s}));
  return t;
}

double StrToDateTime(std::u16string_view s) {
  double d;
  if (!TryStrToDateTime(s, d)) throw EConvertError(FmtMsg(SInvalidDateTime, {s}));
  return d;
}

}  // namespace vx
