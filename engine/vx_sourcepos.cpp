#include "engine/vx_sourcepos.h"

#include <climits>
#include <string_view>

namespace vx {

namespace {

// A number as a position writes it: "0", or digits without a leading zero,
// at most INT_MAX. Advances P past it.
bool ReadNumber(const char16_t*& P, const char16_t* End, int& Out) {
  const char16_t* start = P;
  long long v = 0;
  while (P != End && *P >= u'0' && *P <= u'9') {
    v = v * 10 + (*P - u'0');
    if (v > INT_MAX) return false;
    ++P;
  }
  if (P == start) return false;
  if (*start == u'0' && P - start > 1) return false;
  Out = static_cast<int>(v);
  return true;
}

// Writes V's digits (a minus first for a negative V) backwards, ending at P.
char16_t* PutNumber(char16_t* P, int V) {
  // Two digits a step.
  static constexpr char kPairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  const bool negative = V < 0;
  auto u = negative ? 0u - static_cast<unsigned>(V) : static_cast<unsigned>(V);
  while (u >= 100) {
    const unsigned k = (u % 100) * 2;
    u /= 100;
    *--P = static_cast<char16_t>(kPairs[k + 1]);
    *--P = static_cast<char16_t>(kPairs[k]);
  }
  if (u >= 10) {
    *--P = static_cast<char16_t>(kPairs[u * 2 + 1]);
    *--P = static_cast<char16_t>(kPairs[u * 2]);
  } else {
    *--P = static_cast<char16_t>(u'0' + u);
  }
  if (negative) *--P = u'-';
  return P;
}

String LineColumnText(int Line, int Column) {
  char16_t buf[24];
  char16_t* const end = buf + 24;
  char16_t* p = PutNumber(end, Column);
  *--p = u':';
  p = PutNumber(p, Line);
  return String(std::u16string_view(p, static_cast<std::size_t>(end - p)));
}

}  // namespace

std::uint64_t TvxSourcePos::Parse(std::u16string_view Text) noexcept {
  const char16_t* p = Text.data();
  const char16_t* const end = p + Text.size();
  int line, column;
  if (ReadNumber(p, end, line) && p != end && *p == u':' && ReadNumber(++p, end, column) && p == end)
    return Pack(line, column);
  return 0;
}

TvxSourcePos::TvxSourcePos(const String& Text) {
  if (Text.empty()) return;
  FBits = Parse(Text.view());
  if (!FBits) FBits = reinterpret_cast<std::uintptr_t>(new String(Text));
}

TvxSourcePos TvxSourcePos::FromText(std::u16string_view Text) {
  TvxSourcePos r;
  if (Text.empty()) return r;
  r.FBits = Parse(Text);
  if (!r.FBits) r.FBits = reinterpret_cast<std::uintptr_t>(new String(Text));
  return r;
}

std::uint64_t TvxSourcePos::SignedText(int Line, int Column) {
  return reinterpret_cast<std::uintptr_t>(new String(LineColumnText(Line, Column)));
}

String TvxSourcePos::Text() const {
  if (FBits & 1) {
    int line, column;
    LineColumn(line, column);
    return LineColumnText(line, column);
  }
  return FBits ? *TextPtr() : String();
}

std::uint64_t TvxSourcePos::CopyText(const TvxSourcePos& Other) {
  return reinterpret_cast<std::uintptr_t>(new String(*Other.TextPtr()));
}

void TvxSourcePos::FreeText() noexcept { delete TextPtr(); }

}  // namespace vx
