// The value model's operations: binary operators, comparison, not and negation.
//
// Each operand falls into a class (Empty, Null, Integer, Real, Currency, String,
// Boolean, Date, Int64, UInt64); the pair of classes selects the class the
// operation is carried out in, by pairClass below. Within a class:
//
//   Integer  32-bit; + - * that overflow are repeated as reals; div truncates
//            toward zero, mod takes the dividend's sign, both raise EDivByZero
//            for a zero divisor; shl/shr shift the 32-bit pattern (shr fills
//            with zeros) by the count modulo 32; and/or/xor are bitwise; / is
//            real division. Boolean true counts as -1.
//   Int64,   the same on 64 bits (count modulo 64); a result outside the
//   UInt64   class's range is repeated as a real.
//   Real     + - * / on doubles; / by zero raises EZeroDivide (0/0 EInvalidOp),
//            an overflow EOverflow; the integral operators work in the Integer
//            class on the operands rounded half to even.
//   Currency + - * / exactly on the value x 10000 (results rounded half to even
//            to four decimals; out of range: a real); integral operators as Real.
//   Date     + gives a date, - a date (a real when both are dates), * and / a
//            real; integral operators as Real.
//   String   + concatenates; - * / are real, the integral operators Integer, on
//            the numbers the texts convert to.
//   Boolean  and/or/xor are logical; + - * / real and the others Integer, true
//            counting as -1.
//   Null     Null, except the three-valued and/or with a Boolean.
//
// Integers and Doubles whose result needs no error are also handled inline in
// the header (VarOp, VarCompare); this file handles everything else.
#include <cmath>
#include <limits>

#include "rtl/vx_exception.h"
#include "rtl/vx_sysconst.h"
#include "rtl/vx_unicode.h"
#include "rtl/vx_variant.h"

namespace vx {

namespace {

__extension__ typedef __int128 Int128;

enum class Cls : std::uint8_t { Empty, Null, Int, Real, Curr, Str, Bool, Date, I64, U64, Bad };

Cls classOf(TVarType t) {
  switch (t) {
    case varEmpty: return Cls::Empty;
    case varNull: return Cls::Null;
    case varSmallint: case varInteger: case varShortInt: case varByte: case varWord: return Cls::Int;
    case varSingle: case varDouble: return Cls::Real;
    case varCurrency: return Cls::Curr;
    case varOleStr: case varString: case varUString: return Cls::Str;
    case varBoolean: return Cls::Bool;
    case varDate: return Cls::Date;
    case varInt64: case varLongWord: return Cls::I64;
    case varUInt64: return Cls::U64;
    default: return Cls::Bad;  // arrays, automation objects, error values
  }
}

// The class a pair of operand classes is computed (and compared) in.
Cls pairClass(Cls a, Cls b) {
  if (a == Cls::Bad || b == Cls::Bad) return Cls::Bad;
  if (a == Cls::Null || b == Cls::Null) return Cls::Null;
  if (a == Cls::Empty) return b;
  if (b == Cls::Empty) return a;
  if (a == Cls::Date || b == Cls::Date) return Cls::Date;
  if (a == Cls::Curr || b == Cls::Curr) return Cls::Curr;
  if (a == Cls::Str && b == Cls::Str) return Cls::Str;
  if (a == Cls::Str || b == Cls::Str) return (a == Cls::Bool || b == Cls::Bool) ? Cls::Bool : Cls::Real;
  if (a == Cls::Bool) return b;
  if (b == Cls::Bool) return a;
  if (a == Cls::Real || b == Cls::Real) return Cls::Real;
  if (a == Cls::U64 || b == Cls::U64) return Cls::U64;
  if (a == Cls::I64 || b == Cls::I64) return Cls::I64;
  return Cls::Int;
}

[[noreturn]] void invalidOp() { throw EVariantInvalidOpError(SVarInvalidOp); }
[[noreturn]] void divByZero() { throw EDivByZero(SDivByZero); }

bool isIntegral(TVarOp op) {
  return op != TVarOp::Add && op != TVarOp::Subtract && op != TVarOp::Multiply && op != TVarOp::Divide;
}

// A real result; raises where the floating-point unit would trap.
Variant realResult(double r, double x, double y) {
  if (std::isnan(r) && !std::isnan(x) && !std::isnan(y)) throw EInvalidOp(SInvalidOp);
  if (std::isinf(r) && std::isfinite(x) && std::isfinite(y)) throw EOverflow(SOverflow);
  return Variant(r);
}

void checkRealDivisor(double x, double y) {
  if (y == 0) {
    if (x == 0 || std::isnan(x)) throw EInvalidOp(SInvalidOp);
    throw EZeroDivide(SZeroDivide);
  }
}

Variant intOp(const Variant& a, const Variant& b, TVarOp op);

Variant realOp(const Variant& a, const Variant& b, TVarOp op) {
  if (isIntegral(op)) return intOp(a, b, op);
  double x = a.AsDouble(), y = b.AsDouble();
  switch (op) {
    case TVarOp::Add: return realResult(x + y, x, y);
    case TVarOp::Subtract: return realResult(x - y, x, y);
    case TVarOp::Multiply: return realResult(x * y, x, y);
    default: checkRealDivisor(x, y); return realResult(x / y, x, y);
  }
}

Variant intOp(const Variant& a, const Variant& b, TVarOp op) {
  if (op == TVarOp::Divide) return realOp(a, b, op);
  std::int32_t x = a.AsInteger(), y = b.AsInteger(), r;
  auto ux = static_cast<std::uint32_t>(x);
  switch (op) {
    case TVarOp::Add:
      if (__builtin_add_overflow(x, y, &r)) return Variant(static_cast<double>(std::int64_t{x} + y));
      return Variant(r);
    case TVarOp::Subtract:
      if (__builtin_sub_overflow(x, y, &r)) return Variant(static_cast<double>(std::int64_t{x} - y));
      return Variant(r);
    case TVarOp::Multiply:
      if (__builtin_mul_overflow(x, y, &r)) return Variant(static_cast<double>(std::int64_t{x} * y));
      return Variant(r);
    case TVarOp::IntDivide:
      if (y == 0) divByZero();
      if (y == -1) return x == INT32_MIN ? Variant(2147483648.0) : Variant(-x);
      return Variant(x / y);
    case TVarOp::Modulus:
      if (y == 0) divByZero();
      return Variant(y == -1 ? 0 : x % y);
    case TVarOp::Shl: return Variant(static_cast<std::int32_t>(ux << (y & 31)));
    case TVarOp::Shr: return Variant(static_cast<std::int32_t>(ux >> (y & 31)));
    case TVarOp::And: return Variant(x & y);
    case TVarOp::Or: return Variant(x | y);
    default: return Variant(x ^ y);
  }
}

Int128 wideOf(const Variant& v) {
  if (v.VarType() == varUInt64) return v.RawUInt64();
  return v.AsInt64();
}

// A 64-bit class result, or the real when it does not fit the class.
Variant wideResult(Int128 r, Cls c) {
  if (c == Cls::U64) {
    if (r >= 0 && r <= static_cast<Int128>(std::numeric_limits<std::uint64_t>::max()))
      return Variant::FromUInt64(static_cast<std::uint64_t>(r));
  } else if (r >= std::numeric_limits<std::int64_t>::min() && r <= std::numeric_limits<std::int64_t>::max()) {
    return Variant(static_cast<std::int64_t>(r));
  }
  return Variant(static_cast<double>(r));
}

Variant wideBits(std::uint64_t bits, Cls c) {
  return c == Cls::U64 ? Variant::FromUInt64(bits) : Variant(static_cast<std::int64_t>(bits));
}

Variant wideOp(const Variant& a, const Variant& b, TVarOp op, Cls c) {
  if (op == TVarOp::Divide) return realOp(a, b, op);
  Int128 x = wideOf(a), y = wideOf(b), r;
  auto ux = static_cast<std::uint64_t>(x), uy = static_cast<std::uint64_t>(y);
  switch (op) {
    case TVarOp::Add: return wideResult(x + y, c);
    case TVarOp::Subtract: return wideResult(x - y, c);
    case TVarOp::Multiply:
      if (__builtin_mul_overflow(x, y, &r)) return Variant(static_cast<double>(x) * static_cast<double>(y));
      return wideResult(r, c);
    case TVarOp::IntDivide:
      if (y == 0) divByZero();
      return wideResult(x / y, c);
    case TVarOp::Modulus:
      if (y == 0) divByZero();
      return wideResult(x % y, c);
    case TVarOp::Shl: return wideBits(ux << (uy & 63), c);
    case TVarOp::Shr: return wideBits(ux >> (uy & 63), c);
    case TVarOp::And: return wideBits(ux & uy, c);
    case TVarOp::Or: return wideBits(ux | uy, c);
    default: return wideBits(ux ^ uy, c);
  }
}

// Half to even division of a scaled currency product or quotient.
Int128 roundDiv(Int128 n, Int128 d) {
  Int128 q = n / d, r = n % d;
  Int128 twice = (r < 0 ? -r : r) * 2, ad = d < 0 ? -d : d;
  if (twice > ad || (twice == ad && (q & 1))) q += ((n < 0) != (d < 0)) ? -1 : 1;
  return q;
}

Variant currResult(Int128 scaled, const Variant& a, const Variant& b, TVarOp op) {
  if (scaled >= std::numeric_limits<std::int64_t>::min() && scaled <= std::numeric_limits<std::int64_t>::max())
    return Variant::FromCurrencyScaled(static_cast<std::int64_t>(scaled));
  return realOp(a, b, op);
}

Variant currOp(const Variant& a, const Variant& b, TVarOp op) {
  if (isIntegral(op)) return intOp(a, b, op);
  Int128 x = a.AsCurrencyScaled(), y = b.AsCurrencyScaled();
  switch (op) {
    case TVarOp::Add: return currResult(x + y, a, b, op);
    case TVarOp::Subtract: return currResult(x - y, a, b, op);
    case TVarOp::Multiply: return currResult(roundDiv(x * y, 10000), a, b, op);
    default:
      if (y == 0) {
        if (x == 0) throw EInvalidOp(SInvalidOp);
        throw EZeroDivide(SZeroDivide);
      }
      return currResult(roundDiv(x * 10000, y), a, b, op);
  }
}

Variant dateOp(const Variant& a, const Variant& b, TVarOp op) {
  if (isIntegral(op)) return intOp(a, b, op);
  double x = a.AsDate(), y = b.AsDate();
  switch (op) {
    case TVarOp::Add: return Variant::FromDate(realResult(x + y, x, y).RawDouble());
    case TVarOp::Subtract: {
      Variant r = realResult(x - y, x, y);
      return a.VarType() == varDate && b.VarType() == varDate ? r : Variant::FromDate(r.RawDouble());
    }
    case TVarOp::Multiply: return realResult(x * y, x, y);
    default: checkRealDivisor(x, y); return realResult(x / y, x, y);
  }
}

Variant strOp(const Variant& a, const Variant& b, TVarOp op) {
  if (op == TVarOp::Add) return Variant(a.AsString() + b.AsString());
  return realOp(a, b, op);
}

Variant boolOp(const Variant& a, const Variant& b, TVarOp op) {
  switch (op) {
    case TVarOp::And: return Variant(a.AsBoolean() && b.AsBoolean());
    case TVarOp::Or: return Variant(a.AsBoolean() || b.AsBoolean());
    case TVarOp::Xor: return Variant(a.AsBoolean() != b.AsBoolean());
    default: return realOp(a, b, op);
  }
}

// Null and/or a Boolean: three-valued logic. Every other pair with Null is Null.
Variant nullOp(const Variant& a, const Variant& b, TVarOp op) {
  const Variant& other = a.IsNull() ? b : a;
  if (other.VarType() == varBoolean) {
    if (op == TVarOp::And && !other.RawBoolean()) return Variant(false);
    if (op == TVarOp::Or && other.RawBoolean()) return Variant(true);
  }
  return Variant::Null();
}

Variant compute(const Variant& a, const Variant& b, TVarOp op) {
  Cls c = pairClass(classOf(a.VarType()), classOf(b.VarType()));
  switch (c) {
    case Cls::Bad: invalidOp();
    case Cls::Null: return nullOp(a, b, op);
    case Cls::Empty:
      if (op == TVarOp::Divide || op == TVarOp::IntDivide || op == TVarOp::Modulus) divByZero();
      return Variant();
    case Cls::Int: return intOp(a, b, op);
    case Cls::I64: case Cls::U64: return wideOp(a, b, op, c);
    case Cls::Real: return realOp(a, b, op);
    case Cls::Curr: return currOp(a, b, op);
    case Cls::Str: return strOp(a, b, op);
    case Cls::Bool: return boolOp(a, b, op);
    case Cls::Date: return dateOp(a, b, op);
  }
  invalidOp();
}

template <class T>
TVarCompare order(T x, T y) {
  return x < y ? TVarCompare::Less : (y < x ? TVarCompare::Greater : TVarCompare::Equal);
}

TVarCompare orderReal(double x, double y) {
  if (std::isnan(x) || std::isnan(y)) return TVarCompare::NotEqual;
  return order(x, y);
}

}  // namespace

void VarOpSlow(Variant& left, const Variant& right, TVarOp op) {
  Variant r = compute(left.Deref(), right.Deref(), op);
  left = std::move(r);
}

TVarCompare VarCompareSlow(const Variant& left, const Variant& right) {
  const Variant& a = left.Deref();
  const Variant& b = right.Deref();
  // Null equals Null only and is smaller than everything else, whatever the kind.
  if (a.IsNull() || b.IsNull()) {
    if (a.IsNull() && b.IsNull()) return TVarCompare::Equal;
    return a.IsNull() ? TVarCompare::Less : TVarCompare::Greater;
  }
  switch (pairClass(classOf(a.VarType()), classOf(b.VarType()))) {
    case Cls::Empty: return TVarCompare::Equal;
    case Cls::Int: return order(a.AsInteger(), b.AsInteger());
    case Cls::I64: case Cls::U64: return order(wideOf(a), wideOf(b));
    case Cls::Real: return orderReal(a.AsDouble(), b.AsDouble());
    case Cls::Curr: return order(a.AsCurrencyScaled(), b.AsCurrencyScaled());
    case Cls::Str: return order(a.AsString().view(), b.AsString().view());
    case Cls::Bool: return order(a.AsBoolean(), b.AsBoolean());
    case Cls::Date: return orderReal(a.AsDate(), b.AsDate());
    default: invalidOp();
  }
}

void VarNot(Variant& v) {
  const Variant& x = v.Deref();
  Variant r;
  switch (classOf(x.VarType())) {
    case Cls::Null: r = Variant::Null(); break;
    case Cls::Bool: r = Variant(!x.RawBoolean()); break;
    case Cls::I64: r = Variant(~x.RawInt64()); break;
    case Cls::U64: r = Variant::FromUInt64(~x.RawUInt64()); break;
    case Cls::Str:
      // A text that names a Boolean is negated logically, a number bitwise.
      if (SameText(x.RawString(), u"True") || SameText(x.RawString(), u"False")) {
        r = Variant(!x.AsBoolean());
        break;
      }
      r = Variant(~x.AsInteger());
      break;
    case Cls::Bad: invalidOp();
    default: r = Variant(~x.AsInteger()); break;  // Empty, Integer, and reals rounded
  }
  v = std::move(r);
}

void VarNeg(Variant& v) {
  const Variant& x = v.Deref();
  Variant r;
  switch (classOf(x.VarType())) {
    case Cls::Null: r = Variant::Null(); break;
    case Cls::Empty: break;
    case Cls::Int:
    case Cls::Bool: {
      std::int32_t i = x.AsInteger();
      r = i == INT32_MIN ? Variant(2147483648.0) : Variant(-i);
      break;
    }
    case Cls::I64:
      r = wideResult(-static_cast<Int128>(x.RawInt64()), Cls::I64);
      break;
    case Cls::U64:
      r = wideResult(-static_cast<Int128>(x.RawUInt64()), Cls::I64);
      break;
    case Cls::Real: case Cls::Str: r = Variant(-x.AsDouble()); break;
    case Cls::Curr:
      r = x.RawInt64() == std::numeric_limits<std::int64_t>::min() ? Variant(-x.AsDouble())
                                                                    : Variant::FromCurrencyScaled(-x.RawInt64());
      break;
    case Cls::Date: r = Variant::FromDate(-x.RawDouble()); break;
    case Cls::Bad: invalidOp();
  }
  v = std::move(r);
}

}  // namespace vx
