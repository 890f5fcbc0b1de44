// Type rules, literal values, formatting arguments and position texts.
#include "engine/vx_itools.h"

#include <cerrno>
#include <cstdlib>

#include "engine/vx_classvar.h"
#include "engine/vx_compiler.h"
#include "engine/vx_script.h"
#include "rtl/vx_exception.h"
#include "rtl/vx_sysconst.h"
#include "rtl/vx_sysutils.h"
#include "rtl/vx_unicode.h"

namespace vx {

// Decides which script kinds may meet and turns literal, position and array data into runtime
// values. Kind checks run from AssignCompatible through TypesCompatible to a table, and reach
// ClassesCompatible only for a pair of classes. Literal texts are tried as integers first and as
// reals last. Format arguments come from an array source that converts one element per read;
// VariantToVarRec drains it into a list. Nothing here keeps state between calls, though real
// literals depend on the current format settings.
TvxVarType StrToVarType(const String& TypeName, const TvxScript* Script) {
  TvxCustomVariable* item = Script ? Script->Find(TypeName) : nullptr;
  return item ? item->Typ() : fvtClass;
}

// Script must not be null here, unlike in StrToVarType. A name that finds no class makes the
// answer false.
bool ClassesCompatible(const String& Class1, const String& Class2, const TvxScript* Script) {
  TvxClassVariable* c1 = Script->FindClass(Class1);
  TvxClassVariable* c2 = Script->FindClass(Class2);
  return c1 && c2 && c2->ClassRef()->InheritsFrom(c1->ClassRef());
}

namespace {

// Rows: the target or left kind; columns: the value or right kind. 'c' asks
// ClassesCompatible, 'e' compares enumeration names.
//                                  I  B  F  C  S  K  A  V  E  Ct I64
constexpr char kCompatible[11][12] = {
    /* fvtInt         */ "y.y....yy.y",
    /* fvtBool        */ ".y.....y...",
    /* fvtFloat       */ "y.y....y...",
    /* fvtChar        */ "...yy..y...",
    /* fvtString      */ "...yy..y...",
    /* fvtClass       */ ".....c.y...",
    /* fvtArray       */ "......yy...",
    /* fvtVariant     */ "yyyyyyyyyyy",
    /* fvtEnum        */ "y......yE.y",
    /* fvtConstructor */ "...........",
    /* fvtInt64       */ "y.y....yy.y",
};

}  // namespace

bool TypesCompatible(const TvxTypeRec& Typ1, const TvxTypeRec& Typ2, const TvxScript* Script) {
  // Keeps both kinds inside the 11 by 11 table before they are used as indexes.
  if (Typ1.Typ > fvtInt64 || Typ2.Typ > fvtInt64) return false;
  // The table's rows and columns must follow the numeric order of the kinds. It is not symmetric:
  // a variant target takes a constructor, but a constructor target takes nothing.
  switch (kCompatible[Typ1.Typ][Typ2.Typ]) {
    case 'y': return true;
    case 'c': return ClassesCompatible(Typ1.TypeName, Typ2.TypeName, Script);
    case 'E': return AnsiSameText(Typ1.TypeName.view(), Typ2.TypeName.view());
    default: return false;
  }
}

bool AssignCompatible(const TvxCustomVariable* Var1, const TvxCustomVariable* Var2, const TvxScript* Script) {
  // The table allows this pair because it also serves binary operations, so assignment has to
  // refuse it first. Only fvtInt is tested; a float still passes for an fvtInt64 target.
  if (Var1->Typ() == fvtInt && Var2->Typ() == fvtFloat) return false;
  return TypesCompatible(Var1->TypeRec(), Var2->TypeRec(), Script);
}

namespace {

// One element as a format argument.
TVarRec ElementToVarRec(const Variant& e) {
  TVarRec r;
  switch (e.VarType()) {
    case varSmallint: case varInteger: case varShortInt: case varByte: case varWord: case varLongWord:
      r.VType = TVarRec::vtInteger;
      r.VInteger = static_cast<std::int32_t>(e.AsInt64());
      break;
    case varSingle: case varDouble: case varCurrency: case varDate:
      r.VType = TVarRec::vtExtended;
      r.VExtended = e.AsDouble();
      break;
    case varOleStr:
      r.VType = TVarRec::vtWideString;
      r.VText = e.RawString();
      break;
    case varBoolean:
      r.VType = TVarRec::vtBoolean;
      r.VBoolean = e.RawBoolean();
      break;
    case varByRef | varVariant:
      r.VType = TVarRec::vtVariant;
      r.VVariant = e.Deref();
      break;
    case varInt64:
      r.VType = TVarRec::vtInt64;
      r.VInt64 = e.RawInt64();
      break;
    case varString:
      r.VType = TVarRec::vtString;
      // This string kind is cut to its first 255 characters; the other two pass whole.
      r.VText = e.RawString().substr(0, 255);
      break;
    case varUString:
      r.VType = TVarRec::vtUnicodeString;
      r.VText = e.RawString();
      break;
    default:
      // Kinds without a case, Empty among them, become the integer 0.
      r.VType = TVarRec::vtInteger;
      r.VInteger = 0;
      break;
  }
  return r;
}

}  // namespace

// FArray is a reference, so v must outlive this source and any format call reading from it.
TvxArrayVarRecSource::TvxArrayVarRecSource(const Variant& v) : FArray(v) {
  if (!v.IsArray()) throw EVariantArrayError(String(SVarNotArray));
  FLow = v.LowBound(1);
  std::int32_t high = v.HighBound(1);
  // Counted from 0 whatever the low bound: bounds 2..4 give 5 arguments, the first two reading as
  // Empty and so as 0. A high bound of -1 gives none.
  FCount = high < 0 ? 0 : static_cast<std::size_t>(high) + 1;
}

TVarRec TvxArrayVarRecSource::At(std::size_t Index) const {
  // The array is taken as starting at 0; an index below its low bound reads as nothing.
  auto i = static_cast<std::int32_t>(Index);
  return ElementToVarRec(i >= FLow ? FArray.GetElement({i}) : Variant());
}

// Appends to list, leaving entries already there in place.
void VariantToVarRec(const Variant& v, TVarRecList& list) {
  TvxArrayVarRecSource source(v);
  list.reserve(list.size() + source.Count());
  for (std::size_t i = 0; i < source.Count(); ++i) list.push_back(source.At(i));
}

void ClearVarRec(TVarRecList& list) { list.clear(); }

namespace {

// A decimal or $-hexadecimal integer that fits 64 bits, or false.
bool ParseInt64Literal(std::u16string_view s, std::int64_t& out) {
  if (s.empty()) return false;
  bool hex = s.front() == u'$';
  if (hex) s.remove_prefix(1);
  // A lone "$" is no integer.
  if (s.empty()) return false;
  std::uint64_t v = 0;
  for (char16_t c : s) {
    unsigned d;
    if (c >= u'0' && c <= u'9') d = c - u'0';
    else if (hex && c >= u'a' && c <= u'f') d = c - u'a' + 10;
    else if (hex && c >= u'A' && c <= u'F') d = c - u'A' + 10;
    else return false;
    std::uint64_t base = hex ? 16 : 10;
    // Tests before multiplying, so v * base + d can't wrap. After sixteen F digits v is
    // UINT64_MAX, and a seventeenth digit is refused.
    if (v > (UINT64_MAX - d) / base) return false;
    v = v * base + d;
  }
  // Hexadecimal literals may fill all 64 bits; decimal ones must fit Int64.
  if (!hex && v > static_cast<std::uint64_t>(INT64_MAX)) return false;
  // Hexadecimal values with the top bit set turn negative: $FFFFFFFFFFFFFFFF becomes -1.
  out = static_cast<std::int64_t>(v);
  return true;
}

}  // namespace

Variant ParserStringToVariant(const String& s) {
  if (s.empty()) return Variant::Null();
  if (s[0] == u'\'') {
    // A single quote mark alone has no closing partner to strip and gives an empty string.
    if (s.size() < 2) return Variant(String());
    return Variant(s.substr(1, s.size() - 2));
  }
  std::int64_t v;
  if (ParseInt64Literal(s.view(), v)) {
    // 2147483648 stays Int64, while 2147483647 becomes a 32-bit integer. The lower bound matters
    // only for hexadecimal, since the parser accepts no minus sign.
    if (v > 2147483647 || v < -2147483647 - 1) return Variant(v);
    return Variant(static_cast<std::int32_t>(v));
  }
  // A real: the literal's "." becomes the user's decimal separator first.
  String text = s;
  // StrToFloat reads the user's format: with a comma as separator, "1.5" must become "1,5".
  // Decimal integers too large for Int64 also arrive here.
  char16_t sep = FormatSettings().DecimalSeparator;
  auto dot = text.find(u'.');
  if (sep != u'.' && dot != String::npos) text.set(dot, sep);
  return Variant(StrToFloat(text));
}

TPoint vxPosToPoint(const String& ErrorPos) {
  TPoint p;
  if (ErrorPos.empty()) return p;
  std::u16string_view v = ErrorPos.view().substr(0, 255);
  // Splits at the first colon, so "12:5" gives Y = 12 and X = 5.
  auto colon = v.find(u':');
  if (colon == std::u16string_view::npos)
    throw EConvertError(FmtMsg(SInvalidInteger, {v}));
  p.Y = StrToInt(String(v.substr(0, colon)));
  p.X = StrToInt(String(v.substr(colon + 1)));
  return p;
}

TvxCustomVariable* ParseMethodSyntax(const String& Syntax, const TvxScript* Script) {
  return vxCompiler().ParseMethodSyntax(Syntax, Script);
}

}  // namespace vx
