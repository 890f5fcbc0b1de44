// vx_unicode: locale-aware case mapping and case-insensitive comparison (ICU).
//
// Names a script uses are compared without regard to case, Cyrillic included.
// Upper-casing follows the process locale (the host may pin it); ASCII-only text
// takes a fast path that never touches ICU.
#pragma once

#include <cstdint>
#include <string_view>

#include "rtl/vx_string.h"

namespace vx {

// Locale-aware upper and lower case of a whole text.
String AnsiUpperCase(std::u16string_view s);
String AnsiLowerCase(std::u16string_view s);

// Locale-aware case-insensitive comparison: <0, 0 or >0. Two texts compare equal
// exactly when their upper-case forms are equal; the order is the ordinal order
// of the upper-case forms, which is what sorted registries need.
int AnsiCompareText(std::u16string_view a, std::u16string_view b);
bool AnsiSameText(std::u16string_view a, std::u16string_view b);

// Ordinal comparison by 16-bit code (case-sensitive): <0, 0 or >0.
int CompareStr(std::u16string_view a, std::u16string_view b);

// ASCII-only folding: only 'a'..'z' change. Class members compare this way.
String UpperCase(std::u16string_view s);
String LowerCase(std::u16string_view s);
int CompareText(std::u16string_view a, std::u16string_view b);
inline bool SameText(std::u16string_view a, std::u16string_view b) { return CompareText(a, b) == 0; }

// The ICU locale name used for case mapping ("" is the root locale). Set from
// the process locale at start-up; tests and hosts may replace it.
const char* vxCaseLocale();
// Changes whenever the case locale is set (the same name set again included),
// so a cache made under one locale can tell cheaply that it may be stale.
std::uint64_t vxCaseLocaleSerial();
void vxSetCaseLocale(const char* icuLocale);

// Character classes used by the formatting routines (locale-independent).
bool IsUpperChar(char16_t c);
bool IsLowerChar(char16_t c);
bool IsLetterChar(char16_t c);

}  // namespace vx
