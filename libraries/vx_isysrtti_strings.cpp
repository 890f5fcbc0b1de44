// The system library's string functions. Positions count UTF-16 code units
// from 1, as a script's s[i] does; out-of-range positions and counts are
// clamped as each function says, never read past the text.
//
// Delete, DeleteStr and Insert write their result back into the var argument
// through the helper; SetLength also works on Variant arrays.
#include <algorithm>
#include <cstdint>

#include "engine/vx_iconst.h"
#include "libraries/vx_isysrtti_dispatch.h"
#include "libraries/vx_isysrtti_functions.h"
#include "rtl/vx_exception.h"
#include "rtl/vx_sysconst.h"
#include "rtl/vx_unicode.h"

namespace vx::isysrtti {

namespace {

using Size = String::size_type;

// Copy: a from below 1 counts as 1; from past the end or a negative count
// gives the empty text; the count is cut to what remains.
String Copy(const String& s, std::int32_t from, std::int32_t count) {
  if (from < 1) from = 1;
  const std::int64_t len = static_cast<std::int64_t>(s.size());
  if (from > len || count <= 0) return String();
  const std::int64_t n = std::min<std::int64_t>(count, len - from + 1);
  return s.substr(static_cast<Size>(from - 1), static_cast<Size>(n));
}

// Pos: 0 when absent, and for an empty substring or text.
std::int32_t Pos(const String& sub, const String& s) {
  if (sub.empty() || s.empty()) return 0;
  Size at = s.find(sub.view());
  return at == String::npos ? 0 : static_cast<std::int32_t>(at + 1);
}

// Delete: nothing unless 1 <= from <= length and count > 0.
String Delete(String s, std::int32_t from, std::int32_t count) {
  const std::int64_t len = static_cast<std::int64_t>(s.size());
  if (from < 1 || from > len || count <= 0) return s;
  const std::int64_t n = std::min<std::int64_t>(count, len - from + 1);
  s.erase(static_cast<Size>(from - 1), static_cast<Size>(n));
  return s;
}

// Insert: a position below 1 inserts at the front, one beyond the end appends.
String Insert(const String& sub, String s, std::int32_t pos) {
  if (sub.empty()) return s;
  const std::int64_t len = static_cast<std::int64_t>(s.size());
  const std::int64_t at = pos < 1 ? 0 : std::min<std::int64_t>(pos - 1, len);
  s.insert(static_cast<Size>(at), sub.view());
  return s;
}

// Characters of code 32 and below go from both ends.
String Trim(const String& s) {
  Size b = 0, e = s.size();
  while (b < e && s[b] <= u' ') ++b;
  while (e > b && s[e - 1] <= u' ') --e;
  return b == 0 && e == s.size() ? s : s.substr(b, e - b);
}

// SetLength on text kinds brings the text to L units (new ones are blanks);
// on anything else it resizes the last dimension of an array.
Variant SetLength(const Variant& v, std::int32_t L) {
  switch (v.VarType()) {
    case varString:
    case varUString:
    case varOleStr: {
      String s = v.AsString();
      // A negative length empties the text, as for a string variable.
      s.resize(static_cast<Size>(std::max<std::int32_t>(L, 0)), u' ');
      return Variant(std::move(s));
    }
    default: {
      if (!v.IsArray()) throw EVariantArrayError(String(SVarNotArray));
      Variant a = v;
      a.RedimHigh(L - 1);
      return a;
    }
  }
}

}  // namespace

String NameCase(const String& s) {
  String r = AnsiLowerCase(s.view());
  // Lower-casing keeps the length of almost every text; where it does not,
  // the word starts cannot be matched up, and the lower case is the answer.
  if (r.size() != s.size() || s.empty()) return r;
  auto upper = [&s](Size i) {
    String u = AnsiUpperCase(s.view().substr(i, 1));
    return u.size() == 1 ? u[0] : s[i];
  };
  r.set(0, upper(0));
  for (Size i = 1; i + 1 < s.size(); ++i)
    if (s[i] == u' ') r.set(i + 1, upper(i + 1));
  return r;
}

Variant CallMethod5(TObject*, const TClass*, const String& MethodName, TvxMethodHelper* Caller) {
  static constexpr std::u16string_view Keys[] = {
      u"LENGTH",    u"COPY",     u"POS",  u"DELETE",   u"DELETESTR",   u"INSERT", u"UPPERCASE",
      u"LOWERCASE", u"TRIM",     u"NAMECASE", u"COMPARETEXT", u"CHR",    u"ORD",    u"SETLENGTH"};
  switch (KeyIndex(MethodName, Keys, Caller)) {
    case 0: {
      if (const String* t = TextArg(Caller, 0)) return Variant(static_cast<std::int32_t>(t->size()));
      Variant v = Arg(Caller, 0);
      if (v.IsArray()) return Variant(v.HighBound(1) - v.LowBound(1) + 1);
      return Variant(static_cast<std::int32_t>(v.AsString().size()));
    }
    case 1: return Variant(Copy(Arg(Caller, 0).AsString(), Arg(Caller, 1).AsInteger(), Arg(Caller, 2).AsInteger()));
    case 2: return Variant(Pos(Arg(Caller, 0).AsString(), Arg(Caller, 1).AsString()));
    case 3:
    case 4:
      // Written back even when nothing changed.
      Caller->SetVParam(
          0, Variant(Delete(Arg(Caller, 0).AsString(), Arg(Caller, 1).AsInteger(), Arg(Caller, 2).AsInteger())));
      return Variant();
    case 5:
      Caller->SetVParam(
          1, Variant(Insert(Arg(Caller, 0).AsString(), Arg(Caller, 1).AsString(), Arg(Caller, 2).AsInteger())));
      return Variant();
    case 6: return Variant(AnsiUpperCase(Arg(Caller, 0).AsString().view()));
    case 7: return Variant(AnsiLowerCase(Arg(Caller, 0).AsString().view()));
    case 8: return Variant(Trim(Arg(Caller, 0).AsString()));
    case 9: return Variant(NameCase(Arg(Caller, 0).AsString()));
    case 10: return Variant(AnsiCompareText(Arg(Caller, 0).AsString().view(), Arg(Caller, 1).AsString().view()));
    case 11: {
      return Variant(vxCharText(static_cast<char16_t>(Arg(Caller, 0).AsInteger() & 0xFFFF)));
    }
    case 12: {
      if (const String* t = TextArg(Caller, 0)) {
        if (t->empty()) throw ERangeError(String(SRangeError));
        return Variant::FromWord((*t)[0]);
      }
      String s = Arg(Caller, 0).AsString();
      // An empty text has no first character to read.
      if (s.empty()) throw ERangeError(String(SRangeError));
      return Variant::FromWord(s[0]);
    }
    case 13: Caller->SetVParam(0, SetLength(Arg(Caller, 0), Arg(Caller, 1).AsInteger())); return Variant();
    default: return Variant();
  }
}

}  // namespace vx::isysrtti
