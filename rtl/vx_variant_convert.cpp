// Variant conversions: every kind into every scalar kind, and the kind names.
//
// The rules: Empty gives 0, 0.0, false or the empty text; Null converts to
// nothing (a type-cast error). Reals become integers by rounding half to even,
// with a range check (an overflow error when the result does not fit). Boolean
// true is -1 as a number and "True" as text. A text becomes an integer when it
// is an integer text (decimal, "$" or "0x" hexadecimal), otherwise when it is a
// real text, rounded; a text that is neither is a type-cast error. Texts become
// Booleans from "True"/"False" in any case or from a number (non-zero is true).
// Numbers and dates become text in the format settings' number and date forms.
// Arrays, automation objects and error values convert to no scalar kind.
#include <cmath>
#include <limits>

#include "rtl/vx_exception.h"
#include "rtl/vx_sysconst.h"
#include "rtl/vx_sysutils.h"
#include "rtl/vx_unicode.h"
#include "rtl/vx_variant.h"

namespace vx {

namespace {

[[noreturn]] void castError(TVarType from, TVarType to) {
  throw EVariantTypeCastError(FmtMsg(SVarTypeCastError, {VarTypeAsText(from), VarTypeAsText(to)}));
}

[[noreturn]] void overflowError(TVarType from, TVarType to) {
  throw EVariantOverflowError(FmtMsg(SVarOverflowError, {VarTypeAsText(from), VarTypeAsText(to)}));
}

bool isText(TVarType t) { return t == varUString || t == varOleStr || t == varString; }

// Every integer kind but UInt64 keeps its value in the 64-bit payload.
bool isSignedIntKind(TVarType t) {
  switch (t) {
    case varSmallint: case varInteger: case varShortInt: case varByte: case varWord: case varLongWord:
    case varInt64:
      return true;
    default:
      return false;
  }
}

// A text as a real: a real text in the settings' form, else a hexadecimal integer.
bool textToDouble(const String& s, double& d) {
  // The integer attempt matters for texts the real parser refuses, such as "$FF", which gives
  // 255.0. Integers beyond 2^53 may lose low digits here, so callers wanting an exact integer try
  // the integer parser first.
  if (TryStrToFloat(s, d)) return true;
  std::int64_t i;
  if (TryStrToInt64(s, i)) {
    d = static_cast<double>(i);
    return true;
  }
  return false;
}

// Currency x 10000 rounded half to even to a whole number.
std::int64_t roundCurrency(std::int64_t scaled) {
  // Division truncates toward zero and the remainder keeps the sign of the input. 25000 (2.5)
  // gives q = 2, r = 5000 and stays 2 because q is even; 35000 gives q = 3 and becomes 4.
  std::int64_t q = scaled / 10000, r = scaled % 10000;
  std::int64_t ar = r < 0 ? -r : r;
  // The direction comes from r, not q, since q can be 0 and carry no sign: -5001 gives q = 0, r =
  // -5001 and must become -1.
  if (ar > 5000 || (ar == 5000 && (q & 1))) q += r < 0 ? -1 : 1;
  return q;
}

std::int64_t toInt64For(const Variant& v, TVarType target) {
  TVarType t = v.VarType();
  // Currency shares the 64-bit payload but holds the value x 10000, so it has to be scaled down
  // where the integer kinds are returned as they are.
  if (isSignedIntKind(t) || t == varCurrency) {
    return t == varCurrency ? roundCurrency(v.RawInt64()) : v.RawInt64();
  }
  std::int64_t r;
  double d;
  switch (t) {
    case varEmpty:
      return 0;
    case varBoolean:
      return v.RawBoolean() ? -1 : 0;
    case varUInt64:
      // The limit is compared as unsigned, before the cast; from 2^63 upwards the cast would turn
      // the value negative.
      if (v.RawUInt64() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) overflowError(t, target);
      return static_cast<std::int64_t>(v.RawUInt64());
    case varSingle:
    case varDouble:
    case varDate:
      d = t == varSingle ? v.RawSingle() : v.RawDouble();
      if (!TryRoundToInt64(d, r)) overflowError(t, target);
      return r;
    default:
      if (isText(t)) {
        // Trying the integer text first keeps all 64 bits: "9007199254740993" would end in 2 if it
        // went through a double. "2.5" fails here and is rounded to 2 below.
        if (TryStrToInt64(v.RawString(), r)) return r;
        if (textToDouble(v.RawString(), d)) {
          if (!TryRoundToInt64(d, r)) overflowError(t, target);
          return r;
        }
      }
      // Null, arrays, objects and error values end up here, as do texts that are no number.
      castError(t, target);
  }
}

// A value of a narrower integer kind: the 64-bit conversion, then a range check.
std::int64_t toRangeFor(const Variant& v, TVarType target, std::int64_t lo, std::int64_t hi) {
  // The range is checked after rounding, so for Byte the text "255.5" becomes 256 and overflows,
  // although its value before rounding is below 256.
  std::int64_t r = toInt64For(v, target);
  if (r < lo || r > hi) overflowError(v.VarType(), target);
  return r;
}

std::uint64_t toUInt64For(const Variant& v, TVarType target) {
  TVarType t = v.VarType();
  std::uint64_t r;
  double d;
  switch (t) {
    case varUInt64:
      return v.RawUInt64();
    case varSingle:
    case varDouble:
    case varDate:
      d = t == varSingle ? v.RawSingle() : v.RawDouble();
      if (!TryRoundToUInt64(d, r)) overflowError(t, target);
      return r;
    default:
      if (isText(t)) {
        // The unsigned parser comes first so that texts above the signed 64-bit maximum keep every
        // digit.
        if (TryStrToUInt64(v.RawString(), r)) return r;
        if (textToDouble(v.RawString(), d)) {
          if (!TryRoundToUInt64(d, r)) overflowError(t, target);
          return r;
        }
        castError(t, target);
      }
      // What remains goes through the signed conversion: signed integers, Currency, Boolean and
      // Empty, with a cast error for the rest. Boolean true arrives as -1 and is therefore an
      // overflow, while false gives 0.
      std::int64_t i = toInt64For(v, target);
      if (i < 0) overflowError(t, target);
      return static_cast<std::uint64_t>(i);
  }
}

double toDoubleFor(const Variant& v, TVarType target) {
  TVarType t = v.VarType();
  if (isSignedIntKind(t)) return static_cast<double>(v.RawInt64());
  double d;
  switch (t) {
    case varEmpty: return 0;
    case varDouble: case varDate: return v.RawDouble();
    case varSingle: return v.RawSingle();
    case varCurrency: return static_cast<double>(v.RawInt64()) / 10000.0;
    case varUInt64: return static_cast<double>(v.RawUInt64());
    case varBoolean: return v.RawBoolean() ? -1.0 : 0.0;
    default:
      if (isText(t) && textToDouble(v.RawString(), d)) return d;
      castError(t, target);
  }
}

bool toBooleanFor(const Variant& v, TVarType target) {
  TVarType t = v.VarType();
  // Currency is tested on its scaled payload without rounding, so 0.0001 (payload 1) is true even
  // though it converts to the integer 0.
  if (isSignedIntKind(t) || t == varCurrency) return v.RawInt64() != 0;
  double d;
  switch (t) {
    case varEmpty: return false;
    case varBoolean: return v.RawBoolean();
    case varUInt64: return v.RawUInt64() != 0;
    // Reals are not rounded either: 0.3 is true, and so is NaN, because it compares unequal to
    // zero.
    case varSingle: return v.RawSingle() != 0;
    case varDouble: case varDate: return v.RawDouble() != 0;
    default:
      if (isText(t)) {
        const String& s = v.RawString();
        // The names are compared before any number parsing; a text that is neither a name nor a
        // number falls through to the cast error.
        if (SameText(s, u"True")) return true;
        if (SameText(s, u"False")) return false;
        if (textToDouble(s, d)) return d != 0;
      }
      castError(t, target);
  }
}

String toStringFor(const Variant& v, TVarType target) {
  TVarType t = v.VarType();
  if (isSignedIntKind(t)) return IntToStr(v.RawInt64());
  switch (t) {
    case varEmpty: return String();
    case varBoolean: return v.RawBoolean() ? String(u"True") : String(u"False");
    case varUInt64: return UIntToStr(v.RawUInt64());
    // A Single has about seven significant decimal digits. Formatted as a double, 0.1 would show
    // the noise of its widened value, 0.10000000149.
    case varSingle: return FloatToStrPrec(v.RawSingle(), 7, FormatSettings());
    case varDouble: return FloatToStr(v.RawDouble());
    case varCurrency: return CurrToStr(v.RawInt64());
    case varDate: return DateTimeToStr(v.RawDouble());
    default:
      if (isText(t)) return v.RawString();
      castError(t, target);
  }
}

std::int64_t toCurrencyFor(const Variant& v, TVarType target) {
  TVarType t = v.VarType();
  std::int64_t r;
  if (isSignedIntKind(t)) {
    // Scaling can overflow for large Int64 values: the greatest whole amount that fits is
    // 922337203685477.
    if (__builtin_mul_overflow(v.RawInt64(), std::int64_t{10000}, &r)) overflowError(t, target);
    return r;
  }
  switch (t) {
    case varCurrency: return v.RawInt64();
    case varEmpty: return 0;
    case varBoolean: return v.RawBoolean() ? -10000 : 0;
    case varUInt64:
      // Dividing the limit rather than multiplying the value keeps the test itself from
      // overflowing, and makes the cast and product below fit.
      if (v.RawUInt64() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max() / 10000))
        overflowError(t, target);
      return static_cast<std::int64_t>(v.RawUInt64()) * 10000;
    case varSingle: case varDouble: case varDate:
      if (!TryFloatToCurr(t == varSingle ? v.RawSingle() : v.RawDouble(), r)) overflowError(t, target);
      return r;
    default:
      if (isText(t)) {
        double d;
        // Two failures are kept apart: a text that is no number is a cast error, a number too
        // large for Currency an overflow. Texts pass through a double, so very long amounts are
        // limited to its precision.
        if (!textToDouble(v.RawString(), d)) castError(t, target);
        if (!TryFloatToCurr(d, r)) overflowError(t, target);
        return r;
      }
      castError(t, target);
  }
}

double toDateFor(const Variant& v, TVarType target) {
  TVarType t = v.VarType();
  if (isText(t)) {
    double d;
    // A date text is tried first; otherwise a numeric text is taken directly as the date's
    // underlying real value.
    if (TryStrToDateTime(v.RawString(), d) || textToDouble(v.RawString(), d)) return d;
    castError(t, target);
  }
  // Other kinds use their number as the date value, so Empty gives 0 and Boolean true gives -1.
  return toDoubleFor(v, target);
}

}  // namespace

std::int32_t Variant::toInteger() const {
  return static_cast<std::int32_t>(toRangeFor(Deref(), varInteger, std::numeric_limits<std::int32_t>::min(),
                                              std::numeric_limits<std::int32_t>::max()));
}
std::int64_t Variant::toInt64() const { return toInt64For(Deref(), varInt64); }
std::uint64_t Variant::AsUInt64() const { return toUInt64For(Deref(), varUInt64); }
double Variant::toDouble() const { return toDoubleFor(Deref(), varDouble); }
bool Variant::toBoolean() const { return toBooleanFor(Deref(), varBoolean); }
String Variant::toString() const { return toStringFor(Deref(), varUString); }
std::int64_t Variant::AsCurrencyScaled() const { return toCurrencyFor(Deref(), varCurrency); }
double Variant::AsDate() const { return toDateFor(Deref(), varDate); }

Variant Variant::AsType(TVarType type) const {
  const Variant& v = Deref();
  TVarType t = v.VarType();
  // A value already of the requested kind is copied before any conversion, which is how Null,
  // arrays and objects can be requested as their own kind without an error.
  if (t == type || type == varVariant) return v;
  // Null may still become Empty; every other change of kind is refused here, before a helper is
  // called.
  if (t == varNull && type != varEmpty && type != varNull) castError(t, type);
  switch (type) {
    case varEmpty: return Variant();
    case varNull: return Null();
    // Tagged receives a 64-bit number for each narrow kind, so toRangeFor must enforce that kind's
    // bounds first: 40000 as Smallint overflows instead of being stored under the wrong tag.
    case varSmallint: return Tagged(varSmallint, toRangeFor(v, type, -32768, 32767));
    case varInteger: return Tagged(varInteger, toRangeFor(v, type, INT32_MIN, INT32_MAX));
    case varShortInt: return Tagged(varShortInt, toRangeFor(v, type, -128, 127));
    case varByte: return Tagged(varByte, toRangeFor(v, type, 0, 255));
    case varWord: return Tagged(varWord, toRangeFor(v, type, 0, 65535));
    case varLongWord: return Tagged(varLongWord, toRangeFor(v, type, 0, 4294967295LL));
    case varInt64: return Variant(toInt64For(v, type));
    case varUInt64: return FromUInt64(toUInt64For(v, type));
    case varSingle: {
      double d = toDoubleFor(v, type);
      // Only finite values can overflow: 1e39 raises, whereas infinities and NaN exist in a float
      // too and pass through.
      if (std::isfinite(d) && std::fabs(d) > std::numeric_limits<float>::max()) overflowError(t, type);
      return FromSingle(static_cast<float>(d));
    }
    case varDouble: return Variant(toDoubleFor(v, type));
    case varCurrency: return FromCurrencyScaled(toCurrencyFor(v, type));
    case varDate: return FromDate(toDateFor(v, type));
    case varBoolean: return Variant(toBooleanFor(v, type));
    case varUString: return Variant(toStringFor(v, type));
    case varOleStr: return FromOleStr(toStringFor(v, type));
    case varString: return FromAnsiString(toStringFor(v, type));
    case varDispatch:
      // Empty becomes a null automation reference; a value that is already a Dispatch was returned
      // at the top.
      if (t == varEmpty) return FromDispatch(nullptr);
      castError(t, type);
    default:
      castError(t, type);
  }
}

String VarTypeAsText(TVarType type) {
  // Flags are peeled off one per call. Only the ByRef bit is cleared here, so an array flag
  // survives for the next call and a by-reference Integer array reads "ByRef Array Integer".
  if (type & varByRef) return u"ByRef " + VarTypeAsText(static_cast<TVarType>(type & ~varByRef));
  if (type & varArray) return u"Array " + VarTypeAsText(static_cast<TVarType>(type & varTypeMask));
  switch (type) {
    case varEmpty: return u"Empty";
    case varNull: return u"Null";
    case varSmallint: return u"Smallint";
    case varInteger: return u"Integer";
    case varSingle: return u"Single";
    case varDouble: return u"Double";
    case varCurrency: return u"Currency";
    case varDate: return u"Date";
    case varOleStr: return u"OleStr";
    case varDispatch: return u"Dispatch";
    case varError: return u"Error";
    case varBoolean: return u"Boolean";
    case varVariant: return u"Variant";
    case varUnknown: return u"Unknown";
    case varShortInt: return u"ShortInt";
    case varByte: return u"Byte";
    case varWord: return u"Word";
    case varLongWord: return u"LongWord";
    case varInt64: return u"Int64";
    case varUInt64: return u"UInt64";
    case varStrArg: return u"StrArg";
    case varString: return u"String";
    case varAny: return u"Any";
    case varUString: return u"UnicodeString";
    // An unlisted kind is shown as its number, so an error message can still be built for it.
    default: return IntToStr(static_cast<std::int32_t>(type));
  }
}

}  // namespace vx
