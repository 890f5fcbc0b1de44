// Case mapping through ICU, with an ASCII fast path for the common case of
// Latin identifiers.
#include "rtl/vx_unicode.h"

#include <unicode/uchar.h>
#include <unicode/uloc.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <clocale>
#include <cstdint>
#include <string>
#include <utility>

namespace vx {

namespace {

struct TCaseLocale {
  std::string Name;
  // ASCII text upper- and lower-cases by ASCII rules: everywhere but in the
  // Turkish and Azeri locales, where "i" and "I" map outside ASCII.
  bool AsciiFold = true;
  std::uint64_t Serial = 0;  // counts the settings

  void Set(std::string Value) {
    Name = std::move(Value);
    ++Serial;
    AsciiFold = Name.rfind("tr", 0) != 0 && Name.rfind("az", 0) != 0;
  }
};

TCaseLocale& caseState() {
  static TCaseLocale loc = [] {
    TCaseLocale r;
    // The process locale as set by the host (setlocale), else the environment.
    const char* l = std::setlocale(LC_CTYPE, nullptr);
    std::string s = l ? l : "";
    if (s == "C" || s == "POSIX" || s.rfind("C.", 0) == 0) s.clear();
    auto dot = s.find('.');
    if (dot != std::string::npos) s.resize(dot);
    r.Set(std::move(s));
    return r;
  }();
  return loc;
}

const std::string& caseLocale() { return caseState().Name; }

bool isAscii(std::u16string_view s) {
  return std::all_of(s.begin(), s.end(), [](char16_t c) { return c < 128; });
}

template <typename Fn>
String icuMap(std::u16string_view s, Fn fn) {
  std::u16string out(s.size() + 8, u'\0');
  for (int attempt = 0; attempt < 2; ++attempt) {
    UErrorCode err = U_ZERO_ERROR;
    int32_t n = fn(reinterpret_cast<UChar*>(out.data()), static_cast<int32_t>(out.size()),
                   reinterpret_cast<const UChar*>(s.data()), static_cast<int32_t>(s.size()), caseLocale().c_str(),
                   &err);
    if (err == U_BUFFER_OVERFLOW_ERROR) { out.assign(static_cast<size_t>(n), u'\0'); continue; }
    if (U_FAILURE(err)) return String(s);
    out.resize(static_cast<size_t>(n));
    return String(out);
  }
  return String(s);
}

}  // namespace

const char* vxCaseLocale() { return caseLocale().c_str(); }
std::uint64_t vxCaseLocaleSerial() { return caseState().Serial; }
void vxSetCaseLocale(const char* icuLocale) { caseState().Set(icuLocale ? icuLocale : ""); }

String UpperCase(std::u16string_view s) {
  String r(s);
  if (std::any_of(s.begin(), s.end(), [](char16_t c) { return c >= u'a' && c <= u'z'; })) {
    char16_t* d = r.mutableData();
    for (size_t i = 0; i < r.size(); ++i)
      if (d[i] >= u'a' && d[i] <= u'z') d[i] = static_cast<char16_t>(d[i] - 32);
  }
  return r;
}

String LowerCase(std::u16string_view s) {
  String r(s);
  if (std::any_of(s.begin(), s.end(), [](char16_t c) { return c >= u'A' && c <= u'Z'; })) {
    char16_t* d = r.mutableData();
    for (size_t i = 0; i < r.size(); ++i)
      if (d[i] >= u'A' && d[i] <= u'Z') d[i] = static_cast<char16_t>(d[i] + 32);
  }
  return r;
}

String AnsiUpperCase(std::u16string_view s) {
  if (caseState().AsciiFold && isAscii(s)) return UpperCase(s);
  return icuMap(s, u_strToUpper);
}

String AnsiLowerCase(std::u16string_view s) {
  if (caseState().AsciiFold && isAscii(s)) return LowerCase(s);
  return icuMap(s, u_strToLower);
}

int CompareStr(std::u16string_view a, std::u16string_view b) {
  int c = a.compare(b);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

int CompareText(std::u16string_view a, std::u16string_view b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    char16_t x = a[i], y = b[i];
    if (x >= u'a' && x <= u'z') x = static_cast<char16_t>(x - 32);
    if (y >= u'a' && y <= u'z') y = static_cast<char16_t>(y - 32);
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

// Both texts are folded and compared in one pass while they stay ASCII; a
// non-ASCII unit before the first difference takes the locale-aware path.
int AnsiCompareText(std::u16string_view a, std::u16string_view b) {
  if (caseState().AsciiFold) {
    const size_t n = std::min(a.size(), b.size());
    size_t i = 0;
    for (; i < n; ++i) {
      char16_t x = a[i], y = b[i];
      if ((x | y) >= 128) break;
      if (x >= u'a' && x <= u'z') x = static_cast<char16_t>(x - 32);
      if (y >= u'a' && y <= u'z') y = static_cast<char16_t>(y - 32);
      // The upper-case forms begin with the folded ASCII prefix, so a
      // difference there decides their order whatever follows.
      if (x != y) return x < y ? -1 : 1;
    }
    // Equal, or one text is an ASCII prefix of the other and the rest is ASCII
    // too (the upper case of other characters may vanish, as a Lithuanian dot
    // above does after "i").
    if (i == n && isAscii(a.substr(n)) && isAscii(b.substr(n)))
      return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
  }
  return CompareStr(AnsiUpperCase(a).view(), AnsiUpperCase(b).view());
}

bool AnsiSameText(std::u16string_view a, std::u16string_view b) {
  if (caseState().AsciiFold) {
    bool ascii = true;
    if (a.size() == b.size()) {
      for (size_t i = 0; i < a.size(); ++i) {
        char16_t x = a[i], y = b[i];
        if ((x | y) >= 128) {
          ascii = false;
          break;
        }
        if (x >= u'a' && x <= u'z') x = static_cast<char16_t>(x - 32);
        if (y >= u'a' && y <= u'z') y = static_cast<char16_t>(y - 32);
        if (x != y) return false;
      }
      if (ascii) return true;
    } else if (isAscii(a) && isAscii(b)) {
      return false;
    }
  }
  return AnsiUpperCase(a).view() == AnsiUpperCase(b).view();
}

bool IsUpperChar(char16_t c) { return u_isupper(c); }
bool IsLowerChar(char16_t c) { return u_islower(c); }
bool IsLetterChar(char16_t c) { return u_isalpha(c); }

}  // namespace vx
