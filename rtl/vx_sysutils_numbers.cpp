// Numbers to text and back: integers, reals in general format, currency.
//
// Formatting goes through std::to_chars and parsing through std::from_chars,
// which ignore the C locale, and the record's separators are put in or taken
// out around them. Rounding to an integer is half to even everywhere (2.5 gives
// 2, 3.5 gives 4), done by hand so that it does not depend on the floating-point
// environment's rounding mode.
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "rtl/vx_exception.h"
#include "rtl/vx_sysconst.h"
#include "rtl/vx_sysutils.h"

namespace vx {

namespace {

String widen(const char* b, const char* e) {
  std::u16string r(b, e);  // ASCII only
  return String(r);
}

// Control characters such as tabs and line breaks count as blanks too.
bool isBlank(char16_t c) { return c <= u' '; }

std::u16string_view trimBlanks(std::u16string_view s) {
  while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
  return s;
}

int hexValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// The common integer syntax. `magnitude` receives the digits' value, `hex` tells
// whether they were hexadecimal (then at most maxHexDigits of them).
bool scanInteger(std::u16string_view s, bool& negative, bool& hex, std::uint64_t& magnitude, int maxHexDigits) {
  s = trimBlanks(s);
  negative = false;
  hex = false;
  magnitude = 0;
  if (!s.empty() && (s[0] == u'+' || s[0] == u'-')) {
    negative = s[0] == u'-';
    s.remove_prefix(1);
  }
  if (!s.empty() && s[0] == u'$') {
    hex = true;
    s.remove_prefix(1);
  } else if (s.size() >= 2 && s[0] == u'0' && (s[1] == u'x' || s[1] == u'X')) {
    hex = true;
    s.remove_prefix(2);
  }
  // A sign or prefix alone is not a number.
  if (s.empty()) return false;
  if (hex) {
    while (s.size() > 1 && s[0] == u'0') s.remove_prefix(1);
    // Leading zeros are already gone and do not count against the limit. With at most 16 digits
    // the shifts below cannot lose bits.
    if (static_cast<int>(s.size()) > maxHexDigits) return false;
    for (char16_t c : s) {
      int v = hexValue(c);
      if (v < 0) return false;
      magnitude = magnitude << 4 | static_cast<std::uint64_t>(v);
    }
    return true;
  }
  for (char16_t c : s) {
    if (c < u'0' || c > u'9') return false;
    // The builtins return true when the result does not fit in 64 bits, so 18446744073709551616 is
    // refused instead of wrapping.
    if (__builtin_mul_overflow(magnitude, 10u, &magnitude) ||
        __builtin_add_overflow(magnitude, static_cast<std::uint64_t>(c - u'0'), &magnitude))
      return false;
  }
  return true;
}

// Turns a real text in the record's syntax into the ASCII form from_chars reads.
// `decimalExponent` estimates the magnitude (the power of ten of the leading
// digit) so that an underflow can be told from an overflow.
bool normaliseFloat(std::u16string_view s, char16_t decimalSeparator, std::string& out, long& decimalExponent) {
  s = trimBlanks(s);
  out.clear();
  std::size_t i = 0;
  if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) {
    // A plus is dropped, because from_chars does not accept one in front of a number.
    if (s[i] == u'-') out += '-';
    ++i;
  }
  int digits = 0;
  long intDigits = 0, leadingFracZeros = 0;
  bool seenNonZero = false, inFraction = false;
  for (; i < s.size(); ++i) {
    char16_t c = s[i];
    if (c >= u'0' && c <= u'9') {
      ++digits;
      out += static_cast<char>(c);
      if (c != u'0') seenNonZero = true;
      // Leading zeros do not count, so "00123" has three integer digits.
      if (!inFraction && seenNonZero) ++intDigits;
      if (inFraction && !seenNonZero) ++leadingFracZeros;
    } else if (c == decimalSeparator && !inFraction) {
      inFraction = true;
      out += '.';
    } else {
      break;
    }
  }
  // Rejects an empty text, a lone sign and a lone separator; "5." and ".5" each have a digit and
  // pass.
  if (digits == 0) return false;
  long exponent = 0;
  if (i < s.size() && (s[i] == u'e' || s[i] == u'E')) {
    out += 'e';
    ++i;
    bool negExp = false;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) {
      negExp = s[i] == u'-';
      if (negExp) out += '-';
      ++i;
    }
    std::size_t start = i;
    for (; i < s.size() && s[i] >= u'0' && s[i] <= u'9'; ++i) {
      out += static_cast<char>(s[i]);
      // Stops growing once it reaches 100000, so a very long exponent cannot overflow; `out` still
      // receives all its digits.
      if (exponent < 100000) exponent = exponent * 10 + (s[i] - u'0');
    }
    if (i == start) return false;
    if (negExp) exponent = -exponent;
  }
  // The text has to be used up, so "12abc" or a second decimal separator fails.
  if (i != s.size()) return false;
  // "123.4e5" gives 3 - 1 + 5 = 7, and "0.0012" has two zeros after the point and gives -3.
  decimalExponent = (intDigits > 0 ? intDigits - 1 : -(leadingFracZeros + 1)) + exponent;
  return true;
}

// `precision` counts significant digits and must be at least 1. Infinities, NaN and zero are
// settled first; negative zero prints as 0.
String fmtFloat(double v, int precision, char16_t decimalSeparator) {
  if (std::isnan(v)) return u"NAN";
  if (std::isinf(v)) return v > 0 ? u"INF" : u"-INF";
  if (v == 0) return u"0";
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, precision - 1);
  std::string_view sci(buf, static_cast<std::size_t>(res.ptr - buf));  // "-d.ddde+XX"
  bool negative = sci[0] == '-';
  if (negative) sci.remove_prefix(1);
  std::size_t ePos = sci.find('e');
  int exponent = 0;
  // As from_chars rejects a leading plus, the one to_chars writes in the exponent is skipped.
  std::from_chars(sci.data() + ePos + 1 + (sci[ePos + 1] == '+'), sci.data() + sci.size(), exponent);
  std::string digits;
  for (char c : sci.substr(0, ePos))
    if (c != '.') digits += c;
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  std::u16string r;
  if (negative) r += u'-';
  // With 15 digits, 1e15 is the first power of ten to switch to E form, and 0.0001 is still
  // written out while 0.00001 becomes 1E-5.
  if (exponent >= precision || exponent < -4) {
    r += static_cast<char16_t>(digits[0]);
    if (digits.size() > 1) {
      r += decimalSeparator;
      for (std::size_t k = 1; k < digits.size(); ++k) r += static_cast<char16_t>(digits[k]);
    }
    r += u'E';
    if (exponent < 0) r += u'-';
    for (char c : std::to_string(std::abs(exponent))) r += static_cast<char16_t>(c);
  } else if (exponent >= 0) {
    std::size_t intLen = static_cast<std::size_t>(exponent) + 1;
    // Trailing zeros were stripped, so they are put back up to the point: 1200 has digits "12" and
    // exponent 3, hence four places.
    for (std::size_t k = 0; k < intLen; ++k) r += k < digits.size() ? static_cast<char16_t>(digits[k]) : u'0';
    if (digits.size() > intLen) {
      r += decimalSeparator;
      for (std::size_t k = intLen; k < digits.size(); ++k) r += static_cast<char16_t>(digits[k]);
    }
  } else {
    r += u'0';
    r += decimalSeparator;
    // An exponent of -3 needs two zeros after the separator, as in 0.0012.
    r.append(static_cast<std::size_t>(-exponent - 1), u'0');
    for (char c : digits) r += static_cast<char16_t>(c);
  }
  return String(r);
}

}  // namespace

String IntToStr(std::int32_t v) { return IntToStr(static_cast<std::int64_t>(v)); }

String IntToStr(std::int64_t v) {
  // The longest 64-bit value takes 20 characters, sign included.
  char buf[24];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  return widen(buf, res.ptr);
}

String UIntToStr(std::uint64_t v) {
  char buf[24];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  return widen(buf, res.ptr);
}

// `digits` is a minimum, so longer values are not cut. to_chars writes small letters, which are
// raised to capitals here.
String IntToHex(std::uint64_t v, int digits) {
  char buf[24];
  auto res = std::to_chars(buf, buf + sizeof buf, v, 16);
  std::u16string r;
  for (int n = static_cast<int>(res.ptr - buf); n < digits; ++n) r += u'0';
  for (const char* p = buf; p != res.ptr; ++p) r += static_cast<char16_t>(*p >= 'a' ? *p - 'a' + 'A' : *p);
  return String(r);
}

// `value` is left alone on failure.
bool TryStrToInt(std::u16string_view s, std::int32_t& value) noexcept {
  bool negative, hex;
  std::uint64_t m;
  if (!scanInteger(s, negative, hex, m, 8)) return false;
  if (hex) {
    auto bits = static_cast<std::uint32_t>(m);
    // Hex digits are a bit pattern, not a magnitude: "$FFFFFFFF" gives -1, and so does "-$1".
    // Negating as unsigned wraps without overflow.
    value = static_cast<std::int32_t>(negative ? 0u - bits : bits);
    return true;
  }
  // The negative side reaches one further, so -2147483648 is accepted and 2147483648 is not.
  if (m > (negative ? 2147483648u : 2147483647u)) return false;
  value = static_cast<std::int32_t>(negative ? 0 - static_cast<std::int64_t>(m) : static_cast<std::int64_t>(m));
  return true;
}

bool TryStrToInt64(std::u16string_view s, std::int64_t& value) noexcept {
  bool negative, hex;
  std::uint64_t m;
  if (!scanInteger(s, negative, hex, m, 16)) return false;
  // Hex is exempt from the range test because 16 digits fill the 64 bits exactly.
  if (!hex && m > (negative ? 9223372036854775808u : 9223372036854775807u)) return false;
  value = static_cast<std::int64_t>(negative ? 0 - m : m);
  return true;
}

bool TryStrToUInt64(std::u16string_view s, std::uint64_t& value) noexcept {
  bool negative, hex;
  std::uint64_t m;
  if (!scanInteger(s, negative, hex, m, 16)) return false;
  // "-0" passes; other negative numbers are refused.
  if (negative && m != 0) return false;
  value = m;
  return true;
}

std::int32_t StrToInt(std::u16string_view s) {
  std::int32_t v;
  // The exception message carries the text as it was given.
  if (!TryStrToInt(s, v)) throw EConvertError(FmtMsg(SInvalidInteger, {s}));
  return v;
}

std::int64_t StrToInt64(std::u16string_view s) {
  std::int64_t v;
  if (!TryStrToInt64(s, v)) throw EConvertError(FmtMsg(SInvalidInteger, {s}));
  return v;
}

String FloatToStr(double v) { return fmtFloat(v, 15, FormatSettings().DecimalSeparator); }
String FloatToStr(double v, const TFormatSettings& fs) { return fmtFloat(v, 15, fs.DecimalSeparator); }
// Out-of-range precisions are clamped to 1 to 17; 17 digits are enough to tell two doubles apart.
String FloatToStrPrec(double v, int precision, const TFormatSettings& fs) {
  if (precision < 1) precision = 1;
  if (precision > 17) precision = 17;
  return fmtFloat(v, precision, fs.DecimalSeparator);
}

bool TryStrToFloat(std::u16string_view s, double& value) noexcept {
  return TryStrToFloat(s, value, FormatSettings());
}

bool TryStrToFloat(std::u16string_view s, double& value, const TFormatSettings& fs) noexcept {
  std::string text;
  long magnitude;
  if (!normaliseFloat(s, fs.DecimalSeparator, text, magnitude)) return false;
  double v;
  auto res = std::from_chars(text.data(), text.data() + text.size(), v);
  // from_chars gives the same error for both directions and leaves v unset, so the estimated
  // exponent decides: "1e400" fails, while "-1e-400" becomes negative zero.
  if (res.ec == std::errc::result_out_of_range) {
    if (magnitude >= 0) return false;  // too large
    v = text[0] == '-' ? -0.0 : 0.0;   // too small: it is zero
  } else if (res.ec != std::errc() || res.ptr != text.data() + text.size()) {
    return false;
  }
  value = v;
  return true;
}

double StrToFloat(std::u16string_view s) { return StrToFloat(s, FormatSettings()); }

double StrToFloat(std::u16string_view s, const TFormatSettings& fs) {
  double v;
  if (!TryStrToFloat(s, v, fs)) throw EConvertError(FmtMsg(SInvalidFloat, {s}));
  return v;
}

String CurrToStr(std::int64_t scaled) { return CurrToStr(scaled, FormatSettings()); }

// `scaled` counts ten-thousandths, so 12345 is 1.2345 and 15000 is 1.5.
String CurrToStr(std::int64_t scaled, const TFormatSettings& fs) {
  std::uint64_t m = scaled < 0 ? 0 - static_cast<std::uint64_t>(scaled) : static_cast<std::uint64_t>(scaled);
  // The sign is written separately because the integer part can be 0, as in -0.5.
  String r = scaled < 0 ? String(u"-") : String();
  r += UIntToStr(m / 10000);
  unsigned frac = static_cast<unsigned>(m % 10000);
  if (frac) {
    char16_t d[4];
    // Filled from the right so that leading zeros stay: 500 gives "0500", which is cut to "05".
    for (int k = 3; k >= 0; --k, frac /= 10) d[k] = static_cast<char16_t>(u'0' + frac % 10);
    // Since frac is not zero, one of the digits is not '0' and the loop below stops in time.
    int n = 4;
    while (d[n - 1] == u'0') --n;
    r += fs.DecimalSeparator;
    r += std::u16string_view(d, static_cast<std::size_t>(n));
  }
  return r;
}

bool TryStrToCurr(std::u16string_view s, std::int64_t& scaled) noexcept {
  return TryStrToCurr(s, scaled, FormatSettings());
}

// Decimals beyond the fourth are rounded rather than refused: "1.23456" gives 12346.
bool TryStrToCurr(std::u16string_view s, std::int64_t& scaled, const TFormatSettings& fs) noexcept {
  double v;
  return TryStrToFloat(s, v, fs) && TryFloatToCurr(v, scaled);
}

namespace {

// Half to even, independent of the rounding mode; NaN stays NaN.
double roundHalfEven(double v) {
  double f = std::floor(v);
  double diff = v - f;
  if (diff > 0.5 || (diff == 0.5 && std::fmod(f, 2.0) != 0)) f += 1;
  return f;
}

}  // namespace

bool TryFloatToCurr(double v, std::int64_t& scaled) noexcept {
  return TryRoundToInt64(v * 10000.0, scaled);
}

bool TryRoundToInt32(double v, std::int32_t& r) noexcept {
  double x = roundHalfEven(v);
  // Written as a negated range test so that NaN, for which both comparisons are false, is refused.
  // Rounding comes first, so 2147483647.4 still fits.
  if (!(x >= -2147483648.0 && x <= 2147483647.0)) return false;
  r = static_cast<std::int32_t>(x);
  return true;
}

bool TryRoundToInt64(double v, std::int64_t& r) noexcept {
  double x = roundHalfEven(v);
  // The upper bound is exclusive because 2^63 is a double but not a valid result, and the largest
  // 64-bit integer has no exact double.
  if (!(x >= -9223372036854775808.0 && x < 9223372036854775808.0)) return false;
  r = static_cast<std::int64_t>(x);
  return true;
}

bool TryRoundToUInt64(double v, std::uint64_t& r) noexcept {
  double x = roundHalfEven(v);
  // x is already whole, so this admits zero and above: -0.5 rounds to 0 and passes, -0.6 rounds to
  // -1 and fails.
  if (!(x > -1.0 && x < 18446744073709551616.0)) return false;
  r = static_cast<std::uint64_t>(x);
  return true;
}

}  // namespace vx
