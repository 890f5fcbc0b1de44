// Pictures (FormatFloat) and printf-like formatting (Format).
//
// Both work on a decimal form of the real: its first 15 significant digits and
// a decimal exponent, rounded again on the digits (half away from zero) to what
// the picture or the precision keeps. So 0.125 with two decimals gives 0.13 and
// 0.1 + 0.2 never shows its binary error.
#include <charconv>
#include <algorithm>
#include <cmath>
#include <string>

#include "rtl/vx_exception.h"
#include "rtl/vx_sysconst.h"
#include "rtl/vx_sysutils.h"
#include "rtl/vx_varrec.h"

namespace vx {

namespace {

// value = 0.D1D2D3... x 10^exp; no trailing zeros in digits, "" for zero.
struct Decimal {
  // The sign bit of the original value. It survives rounding to zero, so code that prints a minus
  // from it also has to test isZero().
  bool negative = false;
  std::string digits;
  // Places the decimal point relative to the first digit: 123.45 is "12345" with 3, and 0.05 is
  // "5" with -1.
  int exp = 0;

  bool isZero() const { return digits.empty(); }
};

// Scientific form with precision 14 has one digit before the point and fourteen after it, which
// makes the 15 significant digits. 1200 is written as 1.20000000000000e+03 and kept as "12" with
// exp 4.
Decimal toDecimal(double v) {
  Decimal d;
  d.negative = std::signbit(v);
  if (v == 0) return d;
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific, 14);
  std::string_view sci(buf, static_cast<std::size_t>(res.ptr - buf));
  std::size_t e = sci.find('e');
  for (char c : sci.substr(0, e))
    if (c != '.') d.digits += c;
  int exponent = 0;
  // from_chars takes a minus sign but not a plus, so a "+" after the "e" is stepped over.
  std::from_chars(sci.data() + e + 1 + (sci[e + 1] == '+'), sci.data() + sci.size(), exponent);
  // Scientific form has one digit before the point and Decimal has none, hence the extra one:
  // 1.2345e+02 is 0.12345 x 10^3.
  d.exp = exponent + 1;
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  return d;
}

// Keeps `keep` leading digits, rounding half away from zero.
void roundTo(Decimal& d, int keep) {
  // Nothing to cut off. Past this test digits[keep] exists whenever keep is not negative.
  if (keep >= static_cast<int>(d.digits.size())) return;
  // The value is below a tenth of the last unit kept, so it becomes zero: 0.004 to one decimal has
  // exp -2 and keep -1.
  if (keep < 0) {
    d.digits.clear();
    return;
  }
  // With keep 0 no digit stays, yet the first one can still round up: 0.05 to one decimal has exp
  // -1, keep 0 and a '5', and ends as "1" with exp 0, which is 0.1.
  bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
  d.digits.resize(static_cast<std::size_t>(keep));
  // Nines that take the carry would become trailing zeros, which are not stored, so they are
  // removed and the digit before them is raised.
  if (up) {
    while (!d.digits.empty() && d.digits.back() == '9') d.digits.pop_back();
    // The carry ran off the front: 9.96 to one decimal keeps "99", loses both nines and becomes
    // "1" with exp 2, which is 10.
    if (d.digits.empty()) {
      d.digits = "1";
      d.exp += 1;
    } else {
      // Cannot pass '9', because the loop above removed the nines at the end.
      d.digits.back() = static_cast<char>(d.digits.back() + 1);
    }
  }
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
}

// There are exp digits before the point, so 123.456 to two decimals keeps 3 + 2 = 5 digits. For
// values below 0.1 exp is negative and the count shrinks accordingly.
void roundDecimals(Decimal& d, int decimals) { roundTo(d, d.exp + decimals); }

// Positions outside the stored digits read as '0'. This restores both the trailing zeros that were
// stripped and, at negative positions, the zeros between the point and the first digit.
char digitAt(const Decimal& d, int pos) {
  return pos >= 0 && pos < static_cast<int>(d.digits.size()) ? d.digits[static_cast<std::size_t>(pos)] : '0';
}

// The integer digits (no leading zeros; "" for less than one).
std::string integerDigits(const Decimal& d) {
  std::string r;
  // Runs past the stored digits when needed: "12" with exp 4 gives "1200". An exp of zero or less
  // gives the empty string.
  for (int i = 0; i < d.exp; ++i) r += digitAt(d, i);
  return r;
}

// Expects d to be rounded already, since further digits are simply left out. For 0.05, exp is -1,
// so two decimals read positions -1 and 0 and give "05".
std::string fractionDigits(const Decimal& d, int decimals) {
  std::string r;
  for (int i = 0; i < decimals; ++i) r += digitAt(d, d.exp + i);
  return r;
}

// A separator of 0 switches grouping off. Otherwise one follows a digit when the number of digits
// still to come is a multiple of three, so 1234567 is split after the 1 and the 4.
void appendGrouped(std::u16string& out, const std::string& digits, char16_t separator) {
  for (std::size_t i = 0; i < digits.size(); ++i) {
    out += static_cast<char16_t>(digits[i]);
    std::size_t rest = digits.size() - 1 - i;
    if (separator && rest > 0 && rest % 3 == 0) out += separator;
  }
}

// --- FormatFloat ---

struct Picture {
  // minInt counts from the first '0' to the point, so a '#' after a '0' also demands a digit.
  // "#,##0.0#" has four integer placeholders and a minInt of 1.
  int intPlaceholders = 0, minInt = 0;
  // minFrac is the place of the last '0' after the point: 1 for "0.0#" and 2 for "0.#0".
  int fracPlaceholders = 0, minFrac = 0;
  bool thousands = false, scientific = false;
};

// Calls f(index, char) for every character of the picture outside quotes, and
// q(text) for quoted text.
template <class F, class Q>
void walkPicture(std::u16string_view s, F f, Q q) {
  for (std::size_t i = 0; i < s.size(); ++i) {
    char16_t c = s[i];
    if (c == u'"' || c == u'\'') {
      std::size_t end = s.find(c, i + 1);
      // An unclosed quote runs to the end of the picture.
      if (end == std::u16string_view::npos) end = s.size();
      q(s.substr(i + 1, end - i - 1));
      i = end;
      continue;
    }
    // f returns the index of the last character it used, so it can swallow several at once; the
    // loop then moves on by one.
    i = f(i, c);
  }
}

// An E without a sign after it is ordinary text.
bool isExponent(std::u16string_view s, std::size_t i) {
  return (s[i] == u'E' || s[i] == u'e') && i + 1 < s.size() && (s[i + 1] == u'+' || s[i + 1] == u'-');
}

Picture analyse(std::u16string_view s) {
  Picture p;
  bool point = false, exponent = false;
  int firstZero = -1, lastFracZero = 0;
  walkPicture(
      s,
      [&](std::size_t i, char16_t c) {
        // Zeros after the exponent mark set the exponent's width and must not count as
        // placeholders: "0.00E+00" has two fraction places, not four.
        if (exponent) return i;
        if (c == u'0' || c == u'#') {
          if (!point) {
            if (c == u'0' && firstZero < 0) firstZero = p.intPlaceholders;
            ++p.intPlaceholders;
          } else {
            ++p.fracPlaceholders;
            if (c == u'0') lastFracZero = p.fracPlaceholders;
          }
        } else if (c == u'.' && !point) {
          point = true;
        } else if (c == u',' && !point) {
          p.thousands = true;
        } else if (isExponent(s, i)) {
          exponent = p.scientific = true;
        }
        return i;
      },
      [](std::u16string_view) {});
  p.minInt = firstZero < 0 ? 0 : p.intPlaceholders - firstZero;
  p.minFrac = lastFracZero;
  return p;
}

// The picture section for one magnitude (never negative).
String renderSection(std::u16string_view s, double magnitude, bool minus, const TFormatSettings& fs) {
  Picture p = analyse(s);
  Decimal d = toDecimal(magnitude);
  int exponent = 0;
  std::string ints, fracs;
  if (p.scientific) {
    // The mantissa shows as many integer digits as the picture demands, and at least one.
    int lead = p.minInt > 0 ? p.minInt : 1;
    roundTo(d, lead + p.fracPlaceholders);
    // Taken after rounding, because a carry can raise exp: 9.996 in "0.00E+00" rounds to "1" with
    // exp 2, so the exponent is 1 and the result 1.00E+01.
    if (!d.isZero()) exponent = d.exp - lead;
    for (int i = 0; i < lead; ++i) ints += digitAt(d, i);
    for (int i = 0; i < p.fracPlaceholders; ++i) fracs += digitAt(d, lead + i);
  } else {
    roundDecimals(d, p.fracPlaceholders);
    ints = integerDigits(d);
    fracs = fractionDigits(d, p.fracPlaceholders);
  }
  while (static_cast<int>(ints.size()) < p.minInt) ints.insert(ints.begin(), '0');
  while (static_cast<int>(fracs.size()) > p.minFrac && fracs.back() == '0') fracs.pop_back();
  // A value that rounds to zero loses its minus, so -0.004 in "0.00" gives 0.00.
  if (d.isZero()) minus = false;

  std::u16string out;
  if (minus) out += u'-';
  int intSlot = 0, fracSlot = 0;
  bool point = false, exponentDone = false;
  // Integer digits that have no placeholder of their own. It is negative when there are more
  // placeholders than digits, and then the leftmost placeholders print nothing.
  int excess = static_cast<int>(ints.size()) - p.intPlaceholders;
  auto emitInt = [&](int index) {
    out += static_cast<char16_t>(ints[static_cast<std::size_t>(index)]);
    // Grouping follows the digits left in the number, not the place of the comma in the picture.
    int rest = static_cast<int>(ints.size()) - 1 - index;
    if (p.thousands && rest > 0 && rest % 3 == 0) out += fs.ThousandSeparator;
  };
  walkPicture(
      s,
      [&](std::size_t i, char16_t c) {
        if ((c == u'0' || c == u'#') && !exponentDone) {
          if (!point) {
            int index = excess + intSlot;
            // The first placeholder also prints the surplus digits, so 123 in "0" has an excess of
            // 2, prints 1 and 2 here and then its own 3.
            if (intSlot == 0)
              for (int k = 0; k < excess; ++k) emitInt(k);
            if (index >= 0) emitInt(index);
            ++intSlot;
          } else {
            if (fracSlot < static_cast<int>(fracs.size())) out += static_cast<char16_t>(fracs[static_cast<std::size_t>(fracSlot)]);
            ++fracSlot;
          }
        } else if (c == u'.' && !point && !exponentDone) {
          point = true;
          // A picture such as ".00" has no integer placeholder, so the integer digits come out
          // just before the point: 12.5 gives 12.50.
          if (intSlot == 0 && excess > 0)
            for (int k = 0; k < excess; ++k) emitInt(k);
          // Without fraction digits the separator goes too: 5 in "0.##" is plain 5.
          if (!fracs.empty()) out += fs.DecimalSeparator;
        } else if (c == u',' && !point) {
          // grouping flag only
        } else if (!exponentDone && isExponent(s, i)) {
          exponentDone = true;
          out += c;
          // A negative exponent shows its minus whatever sign the picture has; a plus appears for
          // "E+" but not for "E-".
          if (exponent < 0) out += u'-';
          else if (s[i + 1] == u'+') out += u'+';
          // The zeros after the sign give the least number of exponent digits, so an exponent of 4
          // under "E+00" prints as E+04. They are consumed here, and returning j - 1 resumes the
          // walk after them.
          std::size_t j = i + 2, zeros = 0;
          while (j < s.size() && s[j] == u'0') ++j, ++zeros;
          std::string e = std::to_string(exponent < 0 ? -exponent : exponent);
          for (std::size_t k = e.size(); k < zeros; ++k) out += u'0';
          for (char ch : e) out += static_cast<char16_t>(ch);
          return j - 1;
        } else {
          out += c;
        }
        return i;
      },
      [&](std::u16string_view text) { out += text; });
  return String(out);
}

// The sections of a picture, split at ";" outside quotes.
std::vector<std::u16string_view> sections(std::u16string_view s) {
  std::vector<std::u16string_view> r;
  std::size_t start = 0;
  char16_t quote = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (quote) { if (s[i] == quote) quote = 0; continue; }
    if (s[i] == u'"' || s[i] == u'\'') quote = s[i];
    else if (s[i] == u';') {
      r.push_back(s.substr(start, i - start));
      start = i + 1;
    }
  }
  r.push_back(s.substr(start));
  return r;
}

// True when the section rounds the magnitude to zero.
bool roundsToZero(std::u16string_view s, double magnitude) {
  Picture p = analyse(s);
  Decimal d = toDecimal(magnitude);
  // Scientific pictures keep significant digits rather than decimals, so a non-zero value does not
  // round away.
  if (p.scientific) return d.isZero();
  roundDecimals(d, p.fracPlaceholders);
  return d.isZero();
}

}  // namespace

String FormatFloat(std::u16string_view format, double value) { return FormatFloat(format, value, FormatSettings()); }

String FormatFloat(std::u16string_view format, double value, const TFormatSettings& fs) {
  // Infinities and NaN have no digits to lay out and go to the general format.
  if (format.empty() || !std::isfinite(value)) return FloatToStr(value, fs);
  std::vector<std::u16string_view> parts = sections(format);
  std::u16string_view positive = parts[0];
  // An empty section counts as absent: with "0.00;;none" a negative value uses the first section.
  bool hasNegative = parts.size() >= 2 && !parts[1].empty();
  bool hasZero = parts.size() >= 3 && !parts[2].empty();
  double magnitude = std::fabs(value);
  std::u16string_view section = value < 0 && hasNegative ? parts[1] : positive;
  // The test uses the section the value would otherwise get, so 0.001 with "0.00;;none" also takes
  // the third section.
  if (hasZero && roundsToZero(section, magnitude)) return renderSection(parts[2], 0, false, fs);
  // A negative section supplies its own sign, so the minus is added just when the first section
  // stands in: -1.5 with "0.00;(0.00)" gives (1.50).
  return renderSection(section, magnitude, value < 0 && !hasNegative, fs);
}

// --- Format ---

namespace {

// Being noreturn, it can end the switches below without a return value.
[[noreturn]] void invalidFormat(std::u16string_view format) {
  throw EConvertError(FmtMsg(SInvalidFormat, {format}));
}

// `wide` reports a 64-bit source. The unsigned and hex conversions need it to choose how many bits
// of a negative number to show. Real and text arguments are refused.
std::int64_t integerArg(const TVarRec& a, std::u16string_view format, bool& wide) {
  wide = false;
  switch (a.VType) {
    case TVarRec::vtInteger: return a.VInteger;
    case TVarRec::vtInt64: wide = true; return a.VInt64;
    case TVarRec::vtVariant: wide = true; return a.VVariant.AsInt64();
    default: invalidFormat(format);
  }
}

// Integers are accepted where a real is wanted, though integerArg does not accept reals.
double realArg(const TVarRec& a, std::u16string_view format) {
  switch (a.VType) {
    case TVarRec::vtExtended: return static_cast<double>(a.VExtended);
    case TVarRec::vtInteger: return a.VInteger;
    case TVarRec::vtInt64: return static_cast<double>(a.VInt64);
    case TVarRec::vtVariant: return a.VVariant.AsDouble();
    default: invalidFormat(format);
  }
}

// Numbers are not converted for %s; unless held in a variant they raise the format error.
String textArg(const TVarRec& a, std::u16string_view format) {
  switch (a.VType) {
    case TVarRec::vtWideString: case TVarRec::vtString: case TVarRec::vtUnicodeString: return a.VText;
    case TVarRec::vtVariant: return a.VVariant.AsString();
    default: invalidFormat(format);
  }
}

// The minus is decided after rounding, so -0.001 with two decimals is 0.00. A `thousands` of 0
// means no grouping.
std::u16string fixedText(double v, int decimals, char16_t thousands, const TFormatSettings& fs) {
  Decimal d = toDecimal(v);
  roundDecimals(d, decimals);
  std::u16string out;
  if (d.negative && !d.isZero()) out += u'-';
  std::string ints = integerDigits(d);
  // Unlike a picture, this form shows a zero before the separator for values below one.
  if (ints.empty()) ints = "0";
  appendGrouped(out, ints, thousands);
  if (decimals > 0) {
    out += fs.DecimalSeparator;
    for (char c : fractionDigits(d, decimals)) out += static_cast<char16_t>(c);
  }
  return out;
}

// d.ddddE+ddd with `digits` significant digits.
std::u16string scientificText(double v, int digits, const TFormatSettings& fs) {
  Decimal d = toDecimal(v);
  roundTo(d, digits);
  std::u16string out;
  if (d.negative && !d.isZero()) out += u'-';
  int exponent = d.isZero() ? 0 : d.exp - 1;
  out += static_cast<char16_t>(digitAt(d, 0));
  if (digits > 1) {
    out += fs.DecimalSeparator;
    for (int i = 1; i < digits; ++i) out += static_cast<char16_t>(digitAt(d, i));
  }
  out += u'E';
  out += exponent < 0 ? u'-' : u'+';
  std::string e = std::to_string(exponent < 0 ? -exponent : exponent);
  for (std::size_t k = e.size(); k < 3; ++k) out += u'0';
  for (char c : e) out += static_cast<char16_t>(c);
  return out;
}

// Money: the amount with the currency string placed by the record's formats.
std::u16string moneyText(double v, int decimals, const TFormatSettings& fs) {
  std::u16string amount = fixedText(std::fabs(v), decimals, fs.ThousandSeparator, fs);
  std::u16string cur = fs.CurrencyString.str();
  // Rounds the same way as the amount above, to learn whether it shows as zero; if so, the
  // positive layout is used even for a negative value.
  Decimal rounded = toDecimal(std::fabs(v));
  roundDecimals(rounded, decimals);
  bool negative = v < 0 && !rounded.isZero();
  if (!negative) {
    switch (fs.CurrencyFormat) {
      case 1: return amount + cur;
      case 2: return cur + u' ' + amount;
      case 3: return amount + u' ' + cur;
      default: return cur + amount;
    }
  }
  // The amount was made from the absolute value, so the sign or the parentheses come from these
  // layouts. With 8, -1.5 at two decimals and the currency EUR give -1.50 EUR.
  switch (fs.NegCurrFormat) {
    case 0: return u'(' + cur + amount + u')';
    case 2: return cur + u'-' + amount;
    case 3: return cur + amount + u'-';
    case 4: return u'(' + amount + cur + u')';
    case 5: return u'-' + amount + cur;
    case 6: return amount + u'-' + cur;
    case 7: return amount + cur + u'-';
    case 8: return u'-' + amount + u' ' + cur;
    case 9: return u'-' + cur + u' ' + amount;
    case 10: return amount + u' ' + cur + u'-';
    case 11: return cur + u' ' + amount + u'-';
    case 12: return cur + u' ' + u'-' + amount;
    case 13: return amount + u'-' + u' ' + cur;
    case 14: return u"(" + cur + u' ' + amount + u')';
    case 15: return u'(' + amount + u' ' + cur + u')';
    default: return u'-' + cur + amount;
  }
}

std::u16string hexText(std::uint64_t v, int minDigits) { return IntToHex(v, minDigits).str(); }

}  // namespace

String Format(std::u16string_view format, const std::vector<TVarRec>& args) {
  return Format(format, args, FormatSettings());
}

String Format(std::u16string_view format, const std::vector<TVarRec>& args, const TFormatSettings& fs) {
  return Format(format, TVarRecListSource(args), fs);
}

String Format(std::u16string_view format, const TVarRecSource& args, const TFormatSettings& fs) {
  std::u16string out;
  // Zero-based index of the argument to take next; an explicit index in the format moves it.
  std::size_t next = 0;
  std::size_t i = 0;
  const std::size_t count = args.Count();
  auto take = [&]() -> TVarRec {
    if (next >= count) throw EConvertError(FmtMsg(SArgumentMissing, {format}));
    return args.At(next++);
  };
  // A number or "*" (then taken from the arguments); -1 when absent.
  auto number = [&]() -> int {
    if (i < format.size() && format[i] == u'*') {
      ++i;
      bool wide;
      // May be negative, unlike a number written in the format. A negative width then adds no
      // padding and a negative precision counts as 0.
      return static_cast<int>(integerArg(take(), format, wide));
    }
    if (i >= format.size() || format[i] < u'0' || format[i] > u'9') return -1;
    int n = 0;
    while (i < format.size() && format[i] >= u'0' && format[i] <= u'9') {
      n = n * 10 + (format[i++] - u'0');
      // Keeps n far from overflow, as the limit is tested after each digit.
      if (n > 100000) invalidFormat(format);
    }
    return n;
  };
  while (i < format.size()) {
    char16_t c = format[i++];
    if (c != u'%') {
      out += c;
      continue;
    }
    if (i < format.size() && format[i] == u'%') {
      out += u'%';
      ++i;
      continue;
    }
    // An argument index is digits followed by ":"; otherwise the digits are the width.
    std::size_t save = i;
    // A "*" is not tried as an index: number() would consume an argument, and restoring i would
    // not give it back.
    int index = i < format.size() && format[i] != u'*' ? number() : -1;
    if (index >= 0 && i < format.size() && format[i] == u':') {
      ++i;
      // Later specifiers continue from here, so "%1:s %s" takes arguments 1 and 2.
      next = static_cast<std::size_t>(index);
    } else {
      // The digits were no index, so they are read again as the width, after a possible "-".
      i = save;
    }
    bool left = false;
    if (i < format.size() && format[i] == u'-') {
      left = true;
      ++i;
    }
    int width = number();
    int precision = -1;
    if (i < format.size() && format[i] == u'.') {
      ++i;
      precision = number();
      // A point with no number after it means precision 0, while -1 stands for no point and
      // selects the defaults below.
      if (precision < 0) precision = 0;
    }
    if (i >= format.size()) invalidFormat(format);
    // Setting this bit turns ASCII capitals into small letters, so %D and %d are the same.
    char16_t conv = format[i++] | 0x20;
    std::u16string text;
    bool wide;
    switch (conv) {
      case u'd': {
        std::int64_t v = integerArg(take(), format, wide);
        // Negated as unsigned, because the lowest 64-bit value has no positive counterpart.
        std::uint64_t magnitude = v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
        std::u16string digits = UIntToStr(magnitude).str();
        while (static_cast<int>(digits.size()) < precision) digits.insert(digits.begin(), u'0');
        // The sign comes after the zero padding and is not counted in the precision: -42 with %.5d
        // gives -00042.
        text = (v < 0 ? u"-" : u"") + digits;
        break;
      }
      case u'u': {
        std::int64_t v = integerArg(take(), format, wide);
        // A 32-bit argument is cut to 32 bits first, so -1 gives 4294967295 and not the 64-bit
        // 18446744073709551615.
        std::uint64_t u = wide ? static_cast<std::uint64_t>(v) : static_cast<std::uint32_t>(v);
        text = UIntToStr(u).str();
        while (static_cast<int>(text.size()) < precision) text.insert(text.begin(), u'0');
        break;
      }
      case u'x': {
        std::int64_t v = integerArg(take(), format, wide);
        std::uint64_t u = wide ? static_cast<std::uint64_t>(v) : static_cast<std::uint32_t>(v);
        // The precision is a minimum number of digits; when absent it is -1 and adds no zeros.
        text = hexText(u, precision);
        break;
      }
      case u'p': {
        std::int64_t v = integerArg(take(), format, wide);
        text = hexText(static_cast<std::uint32_t>(v), 8);
        break;
      }
      case u'e':
        // Here the precision counts significant digits, from 1 to 18, with 15 as the default.
        text = scientificText(realArg(take(), format), precision < 0 ? 15 : (precision < 1 ? 1 : std::min(precision, 18)), fs);
        break;
      case u'f':
        text = fixedText(realArg(take(), format), precision < 0 ? 2 : std::min(precision, 18), 0, fs);
        break;
      case u'n':
        text = fixedText(realArg(take(), format), precision < 0 ? 2 : std::min(precision, 18), fs.ThousandSeparator, fs);
        break;
      case u'g':
        text = FloatToStrPrec(realArg(take(), format), precision < 0 ? 15 : (precision < 1 ? 1 : precision), fs).str();
        break;
      case u'm':
        text = moneyText(realArg(take(), format), precision < 0 ? fs.CurrencyDecimals : std::min(precision, 18), fs);
        break;
      case u's':
        text = textArg(take(), format).str();
        // For text the precision is a maximum length, counted in UTF-16 units.
        if (precision >= 0 && static_cast<std::size_t>(precision) < text.size()) text.resize(static_cast<std::size_t>(precision));
        break;
      default:
        invalidFormat(format);
    }
    // The width is a minimum: longer text is not cut, and shorter text is padded on the left
    // unless "-" was given.
    if (width > static_cast<int>(text.size())) {
      std::u16string pad(static_cast<std::size_t>(width) - text.size(), u' ');
      text = left ? text + pad : pad + text;
    }
    out += text;
  }
  return String(out);
}

}  // namespace vx
