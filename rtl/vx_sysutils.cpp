// The process-wide format settings and how they are read from the locale.
//
// The locale is read once, on first use of FormatSettings(): numbers and
// currency from localeconv(), dates and times from nl_langinfo(). The C and
// POSIX locales (C.UTF-8 included) carry American habits that nobody expects
// from a script host ("12/31/99"), so they give the English, ISO-like default
// record instead.
#include "rtl/vx_sysutils.h"

#include <clocale>
#include <cstring>
#include <langinfo.h>
#include <mutex>

namespace vx {

namespace {

bool isCLocale(const char* name) {
  if (!name) return true;
  return std::strcmp(name, "C") == 0 || std::strcmp(name, "POSIX") == 0 || std::strncmp(name, "C.", 2) == 0;
}

// Locale texts come in the locale's code set; only UTF-8 (and plain ASCII) is
// understood, anything else keeps the default.
bool readText(const char* s, String& out) {
  if (!s || !*s) return false;
  bool ascii = true;
  for (const char* p = s; *p; ++p)
    if (static_cast<unsigned char>(*p) >= 0x80) ascii = false;
  if (!ascii) {
    const char* cs = nl_langinfo(CODESET);
    if (!cs || (std::strcmp(cs, "UTF-8") != 0 && std::strcmp(cs, "utf8") != 0)) return false;
  }
  out = String::fromUtf8(s);
  return true;
}

bool readChar(const char* s, char16_t& out) {
  String t;
  if (!readText(s, t)) return false;
  out = t[0];
  return true;
}

bool isFieldLetter(char16_t c) {
  switch (c | 0x20) {
    case u'd': case u'm': case u'y': case u'h': case u'n': case u's': case u'z': case u't': case u'c': case u'a':
      return true;
    default:
      return false;
  }
}

struct PictureBuilder {
  String out;
  char16_t separator = 0;
  bool lastWasDate = true;

  void field(std::u16string_view f, bool date) {
    out.append(f);
    lastWasDate = date;
  }
  void literal(char16_t c) {
    if (c == u' ') { out.append(c); return; }
    bool punct = (c < 0x80 && !((c | 0x20) >= u'a' && (c | 0x20) <= u'z') && !(c >= u'0' && c <= u'9'));
    if (punct && (!separator || c == separator)) {
      if (!separator) separator = c;
      out.append(lastWasDate ? u'/' : u':');
      return;
    }
    // Letters that the picture language would read as fields are quoted.
    if (isFieldLetter(c) || c == u'/' || c == u':') {
      out.append(u'"');
      out.append(c);
      out.append(u'"');
    } else {
      out.append(c);
    }
  }

  void run(std::string_view fmt) {
    for (std::size_t i = 0; i < fmt.size(); ++i) {
      char c = fmt[i];
      if (c != '%') {
        // Multi-byte UTF-8 literals pass through whole.
        if (static_cast<unsigned char>(c) >= 0x80) {
          std::size_t j = i + 1;
          while (j < fmt.size() && (static_cast<unsigned char>(fmt[j]) & 0xC0) == 0x80) ++j;
          out.append(String::fromUtf8(fmt.substr(i, j - i)).view());
          i = j - 1;
        } else {
          literal(static_cast<char16_t>(c));
        }
        continue;
      }
      if (++i >= fmt.size()) break;
      while (i + 1 < fmt.size() && std::strchr("-_0^#EO", fmt[i])) ++i;  // flags and modifiers
      switch (fmt[i]) {
        case 'd': field(u"dd", true); break;
        case 'e': field(u"d", true); break;
        case 'm': field(u"mm", true); break;
        case 'Y': field(u"yyyy", true); break;
        case 'y': field(u"yy", true); break;
        case 'b': case 'h': field(u"mmm", true); break;
        case 'B': field(u"mmmm", true); break;
        case 'a': field(u"ddd", true); break;
        case 'A': field(u"dddd", true); break;
        case 'H': case 'I': field(u"hh", false); break;
        case 'k': case 'l': field(u"h", false); break;
        case 'M': field(u"nn", false); break;
        case 'S': field(u"ss", false); break;
        case 'p': case 'P': field(u"ampm", false); break;
        case 'D': run("%m/%d/%y"); break;
        case 'F': run("%Y-%m-%d"); break;
        case 'T': run("%H:%M:%S"); break;
        case 'R': run("%H:%M"); break;
        case 'r': run("%I:%M:%S %p"); break;
        case 'n': case 't': out.append(u' '); break;
        case '%': out.append(u"\"%\""); break;
        default: break;  // fields the pictures do not have (time zone, week number, ...)
      }
    }
  }
};

// The order of day, month and year in a short date picture: 'd', 'm' or 'y' per place.
std::u16string dateOrder(std::u16string_view picture) {
  std::u16string order;
  char16_t quote = 0;
  for (char16_t c : picture) {
    if (quote) { if (c == quote) quote = 0; continue; }
    if (c == u'"' || c == u'\'') { quote = c; continue; }
    char16_t l = c | 0x20;
    if ((l == u'd' || l == u'm' || l == u'y') && order.find(l) == std::u16string::npos) order += l;
  }
  return order;
}

// The short time picture: the long one without its seconds (and the separator before them).
String withoutSeconds(const String& picture) {
  std::u16string p = picture.str();
  std::size_t s = p.find(u"ss");
  if (s == std::u16string::npos) return picture;
  std::size_t from = s, to = s + 2;
  if (from > 0 && p[from - 1] == u':') --from;
  p.erase(from, to - from);
  return String(p);
}

}  // namespace

String PosixDatePicture(std::string_view fmt, char16_t* separator) {
  PictureBuilder b;
  b.run(fmt);
  if (separator && b.separator) *separator = b.separator;
  return b.out;
}

TFormatSettings DefaultFormatSettings() { return TFormatSettings(); }

TFormatSettings LocaleFormatSettings() {
  TFormatSettings fs;
  if (!isCLocale(std::setlocale(LC_NUMERIC, nullptr))) {
    const lconv* lc = std::localeconv();
    readChar(lc->decimal_point, fs.DecimalSeparator);
    if (!readChar(lc->thousands_sep, fs.ThousandSeparator))
      fs.ThousandSeparator = fs.DecimalSeparator == u',' ? u'.' : u',';
    if (fs.ThousandSeparator == fs.DecimalSeparator) fs.ThousandSeparator = u' ';
    fs.ListSeparator = fs.DecimalSeparator == u',' ? u';' : u',';
  }
  if (!isCLocale(std::setlocale(LC_MONETARY, nullptr))) {
    const lconv* lc = std::localeconv();
    readText(lc->currency_symbol, fs.CurrencyString);
    if (lc->frac_digits >= 0 && lc->frac_digits <= 4) fs.CurrencyDecimals = static_cast<std::uint8_t>(lc->frac_digits);
    bool precedes = lc->p_cs_precedes == 1, space = lc->p_sep_by_space == 1;
    fs.CurrencyFormat = static_cast<std::uint8_t>((precedes ? 0 : 1) + (space ? 2 : 0));
    fs.NegCurrFormat = precedes ? (space ? 9 : 1) : (space ? 8 : 5);
  }
  if (!isCLocale(std::setlocale(LC_TIME, nullptr))) {
    char16_t sep = fs.DateSeparator;
    String picture = PosixDatePicture(nl_langinfo(D_FMT), &sep);
    std::u16string order = dateOrder(picture);
    if (order.size() == 3) {
      fs.ShortDateFormat = picture;
      fs.DateSeparator = sep;
      if (order == u"dmy") fs.LongDateFormat = u"dddd, d mmmm yyyy";
      else if (order == u"mdy") fs.LongDateFormat = u"dddd, mmmm d, yyyy";
      else fs.LongDateFormat = u"yyyy mmmm d, dddd";
    }
    sep = fs.TimeSeparator;
    picture = PosixDatePicture(nl_langinfo(T_FMT), &sep);
    if (picture.find(u"hh") != String::npos || picture.find(u"h") != String::npos) {
      fs.LongTimeFormat = picture;
      fs.ShortTimeFormat = withoutSeconds(picture);
      fs.TimeSeparator = sep;
    }
    readText(nl_langinfo(AM_STR), fs.TimeAMString);
    readText(nl_langinfo(PM_STR), fs.TimePMString);
    static const nl_item mon[12] = {MON_1, MON_2, MON_3, MON_4, MON_5, MON_6,
                                    MON_7, MON_8, MON_9, MON_10, MON_11, MON_12};
    static const nl_item abmon[12] = {ABMON_1, ABMON_2, ABMON_3, ABMON_4,  ABMON_5,  ABMON_6,
                                      ABMON_7, ABMON_8, ABMON_9, ABMON_10, ABMON_11, ABMON_12};
    static const nl_item day[7] = {DAY_1, DAY_2, DAY_3, DAY_4, DAY_5, DAY_6, DAY_7};
    static const nl_item abday[7] = {ABDAY_1, ABDAY_2, ABDAY_3, ABDAY_4, ABDAY_5, ABDAY_6, ABDAY_7};
    for (int i = 0; i < 12; ++i) {
      readText(nl_langinfo(mon[i]), fs.LongMonthNames[i]);
      readText(nl_langinfo(abmon[i]), fs.ShortMonthNames[i]);
    }
    for (int i = 0; i < 7; ++i) {
      readText(nl_langinfo(day[i]), fs.LongDayNames[i]);
      readText(nl_langinfo(abday[i]), fs.ShortDayNames[i]);
    }
  }
  return fs;
}

namespace {

// A copy that shares no String buffer with its source, so it may go to another thread.
TFormatSettings Detached(const TFormatSettings& fs) {
  TFormatSettings r = fs;
  auto own = [](String& s) { s = String(s.view()); };
  for (String* s : {&r.ShortDateFormat, &r.LongDateFormat, &r.ShortTimeFormat, &r.LongTimeFormat, &r.TimeAMString,
                    &r.TimePMString, &r.CurrencyString})
    own(*s);
  for (String& s : r.ShortMonthNames) own(s);
  for (String& s : r.LongMonthNames) own(s);
  for (String& s : r.ShortDayNames) own(s);
  for (String& s : r.LongDayNames) own(s);
  return r;
}

// The record new threads start from, read from the locale on first use; only
// touched with the lock held. Never destroyed: threads may still start late.
std::mutex gTemplateLock;
TFormatSettings* gTemplate = nullptr;

TFormatSettings FromTemplate() {
  std::lock_guard lock(gTemplateLock);
  if (!gTemplate) gTemplate = new TFormatSettings(LocaleFormatSettings());
  return Detached(*gTemplate);
}

}  // namespace

TFormatSettings& FormatSettings() {
  thread_local TFormatSettings settings = FromTemplate();
  return settings;
}

TFormatSettings SetFormatSettings(TFormatSettings settings) {
  {
    TFormatSettings copy = Detached(settings);
    std::lock_guard lock(gTemplateLock);
    if (gTemplate)
      *gTemplate = std::move(copy);
    else
      gTemplate = new TFormatSettings(std::move(copy));
  }
  TFormatSettings& current = FormatSettings();
  TFormatSettings previous = std::move(current);
  current = std::move(settings);
  return previous;
}

}  // namespace vx
