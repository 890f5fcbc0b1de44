// The system library's maths functions.
//
// Every argument (Pi has none) is first multiplied by the real 1.0 with the
// value model's multiplication, so whatever that accepts is a number here (a
// numeric text, a Boolean, a date) and whatever it rejects (Null, an array)
// fails with its error. Results are reals, except Round and Trunc, which give
// 32-bit integers: the 64-bit value cut to its low 32 bits.
//
// A result the real arithmetic cannot give (the square root or logarithm of a
// negative number, the sine of an infinity) raises EInvalidOp, a finite
// argument that overflows EOverflow, and the logarithm of zero EZeroDivide:
// the floating-point errors a script expects, never a NaN left in a variable.
#include <cmath>
#include <cstdint>
#include <numbers>

#include "libraries/vx_isysrtti_dispatch.h"
#include "libraries/vx_isysrtti_functions.h"
#include "rtl/vx_exception.h"
#include "rtl/vx_sysconst.h"

namespace vx::isysrtti {

namespace {

// The real of argument i after the multiplication by 1.0.
// A finite Double times 1.0 is itself, an Integer times 1.0 its value as a
// Double; the product decides about anything else.
[[gnu::noinline]] double RealOfValue(TvxMethodHelper* Caller, int i) {
  Variant x = Arg(Caller, i);
  if (x.VarType() == varDouble && std::isfinite(x.RawDouble())) return x.RawDouble();
  if (x.VarType() == varInteger) return static_cast<double>(x.RawInteger());
  VarOp(x, Variant(1.0), TVarOp::Multiply);
  return x.AsDouble();
}

// A plain argument is looked at where it is stored.
[[gnu::always_inline]] inline double Real(TvxMethodHelper* Caller, int i) {
  if (const Variant* slot = Caller->VParamSlot(i)) {
    if (slot->VarType() == varDouble && std::isfinite(slot->RawDouble())) return slot->RawDouble();
    if (slot->VarType() == varInteger) return static_cast<double>(slot->RawInteger());
  }
  return RealOfValue(Caller, i);
}

// Checks a result against its finite argument x.
double Checked(double r, double x) {
  if (std::isnan(r) && !std::isnan(x)) throw EInvalidOp(String(SInvalidOp));
  if (std::isinf(r) && std::isfinite(x)) throw EOverflow(String(SOverflow));
  return r;
}

// The 64-bit integer, cut to its low 32 bits; a value beyond 64 bits (or NaN)
// cannot be converted at all.
std::int32_t Low32(double v) {
  if (!(v >= -9223372036854775808.0 && v < 9223372036854775808.0)) throw EInvalidOp(String(SInvalidOp));
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::int64_t>(v)));
}

}  // namespace

Variant CallMethod6(TObject*, const TClass*, const String& MethodName, TvxMethodHelper* Caller) {
  static constexpr std::u16string_view Keys[] = {u"ROUND", u"TRUNC", u"INT", u"FRAC",   u"SQRT", u"ABS", u"SIN",
                                                 u"COS",   u"ARCTAN", u"TAN", u"EXP", u"LN",   u"PI"};
  switch (KeyIndex(MethodName, Keys, Caller)) {
    // std::nearbyint rounds in the default mode, to nearest with halves to even.
    case 0: return Variant(Low32(std::nearbyint(Real(Caller, 0))));
    case 1: return Variant(Low32(std::trunc(Real(Caller, 0))));
    // A real, although the declared result is Integer.
    case 2: return Variant(std::trunc(Real(Caller, 0)));
    case 3: {
      double x = Real(Caller, 0);
      return Variant(Checked(x - std::trunc(x), x));
    }
    case 4: {
      double x = Real(Caller, 0);
      return Variant(Checked(std::sqrt(x), x));
    }
    case 5: return Variant(std::fabs(Real(Caller, 0)));
    case 6: {
      double x = Real(Caller, 0);
      return Variant(Checked(std::sin(x), x));
    }
    case 7: {
      double x = Real(Caller, 0);
      return Variant(Checked(std::cos(x), x));
    }
    case 8: return Variant(std::atan(Real(Caller, 0)));
    case 9: {
      // The argument is fetched and coerced once for the sine, once for the cosine.
      double s = Real(Caller, 0);
      double c = Real(Caller, 0);
      return Variant(Checked(std::sin(s) / std::cos(c), s));
    }
    case 10: {
      double x = Real(Caller, 0);
      return Variant(Checked(std::exp(x), x));
    }
    case 11: {
      double x = Real(Caller, 0);
      if (x == 0) throw EZeroDivide(String(SZeroDivide));
      return Variant(Checked(std::log(x), x));
    }
    case 12: return Variant(std::numbers::pi);
    default: return Variant();
  }
}

}  // namespace vx::isysrtti
