// The value model's operators and comparisons: the class each pair of operands
// selects and the operation in that class.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "rtl/vx_exception.h"
#include "rtl/vx_sysutils.h"
#include "rtl/vx_variant.h"

using namespace vx;

namespace {

using Op = TVarOp;

// The same pinned settings as in the conversion tests. They matter on both sides here: operands
// given as text are parsed, and show prints results as text for comparison.
class Ops : public ::testing::Test {
protected:
  TFormatSettingsScope pin{DefaultFormatSettings()};
};

// Short builders keep the tables readable and fix the operand kind explicitly. The kind selects
// the class of the operation, so I(2) and D(2) are different cases even though the numbers are
// equal.
Variant I(std::int32_t v) { return Variant(v); }
Variant D(double v) { return Variant(v); }
Variant S(const char16_t* v) { return Variant(v); }
Variant B(bool v) { return Variant(v); }
Variant L(std::int64_t v) { return Variant(v); }
Variant U(std::uint64_t v) { return Variant::FromUInt64(v); }
Variant N() { return Variant::Null(); }
Variant E() { return Variant(); }

const char* opName(Op op) {
  // Indexed by the numeric value of the operator, so the order here must follow TVarOp. A new
  // operator needs its name at the matching place, or the lookup goes wrong.
  static const char* names[] = {"+", "-", "*", "/", "div", "mod", "shl", "shr", "and", "or", "xor"};
  return names[static_cast<int>(op)];
}

std::string show(const Variant& v) {
  std::string kind = VarTypeAsText(v.VarType()).toUtf8();
  // Null has to return before AsString, which raises for it. Empty and arrays are also shown by
  // kind alone, so two arrays of one kind give the same text whatever they hold.
  if (v.IsNull() || v.IsEmpty() || v.IsArray()) return kind;
  return kind + " " + v.AsString().toUtf8();
}

// Same kind and same value.
void expectSame(const Variant& actual, const Variant& expected, const std::string& where) {
  // Comparing the shown texts checks kind and value together: Integer 5 and Double 5 differ. Reals
  // are compared to the digits that AsString prints.
  EXPECT_EQ(show(actual), show(expected)) << where;
}

// Gives class and message as UTF-8 so that table rows can use plain literals. A call that raises
// nothing returns a text that matches no expected error.
std::string errorClassOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const Exception& e) {
    return e.ClassName().toUtf8() + ": " + e.Message().toUtf8();
  }
  return "no error";
}

}  // namespace

// The native 32-bit / and % are undefined in C++ for the lowest Integer and -1, so those rows need
// handling of their own: the quotient becomes Double 2147483648 and the remainder is 0. Shift
// counts at or above the width are undefined as well, hence the reduction: 33 mod 32 = 1, and 1
// shl 1 = 2. Division truncates toward zero and the remainder takes the left operand's sign, so -7
// div 2 is -3 and -7 mod 2 is -1.
TEST_F(Ops, ResultsByOperandClass) {
  // With an Integer on the other side, true takes part as -1: true + 1 is 0, and true and 6 is 6
  // because -1 has every bit set. Real operands of div, mod and shl are rounded before the
  // operation, not after: 7.5 div 2 becomes 8 div 2 = 4, and 6.5 mod 4 becomes 6 mod 4 = 2.
  struct Case {
    Variant a;
    // Null normally spreads to the result. The exceptions are the Boolean cases where the other
    // side already decides: Null and False is False, Null or True is True. An Integer 0 does not
    // decide, so Null and 0 stays Null.
    Op op;
    Variant b;
    // The kind is part of the expectation. A Date less a Date is a Double count of days, 45306 -
    // 45300 = 6, while a Date less a number is still a Date. The UInt64 maximum less 1 must stay
    // UInt64, because a Double would round it to 2^64.
    Variant expected;
  } cases[] = {
      // Integer class: 32-bit, overflow repeated as a real.
      {I(7), Op::Divide, I(2), D(3.5)},
      {I(7), Op::IntDivide, I(2), I(3)},
      {I(-7), Op::IntDivide, I(2), I(-3)},
      {I(-7), Op::Modulus, I(2), I(-1)},
      {I(7), Op::Modulus, I(-2), I(1)},
      {I(1), Op::Shl, I(4), I(16)},
      {I(1), Op::Shl, I(33), I(2)},  // count modulo 32
      {I(-1), Op::Shr, I(28), I(15)},  // zero-filling
      {I(-2147483647 - 1), Op::Shr, I(31), I(1)},
      {I(6), Op::And, I(3), I(2)},
      {I(6), Op::Or, I(3), I(7)},
      {I(6), Op::Xor, I(3), I(5)},
      {I(2147483647), Op::Add, I(1), D(2147483648.0)},
      {I(-2147483647 - 1), Op::Subtract, I(1), D(-2147483649.0)},
      {I(65536), Op::Multiply, I(65536), D(4294967296.0)},
      {I(-2147483647 - 1), Op::IntDivide, I(-1), D(2147483648.0)},
      {I(-2147483647 - 1), Op::Modulus, I(-1), I(0)},
      {I(-2147483647 - 1), Op::IntDivide, I(1), I(-2147483647 - 1)},
      {I(-2147483647 - 1), Op::Modulus, I(3), I(-2)},
      {I(-7), Op::Modulus, I(-2), I(-1)},
      {I(7), Op::Divide, I(-2), D(-3.5)},
      {Variant::FromByte(200), Op::Add, Variant::FromByte(100), I(300)},  // small kinds give Integer
      // Boolean: true is -1; with Boolean + - * / are real, and/or/xor logical.
      {B(true), Op::Add, B(true), D(-2)},
      {B(true), Op::Add, I(1), I(0)},
      {B(true), Op::And, I(6), I(6)},
      {B(true), Op::Xor, B(true), B(false)},
      {B(true), Op::Or, B(false), B(true)},
      {B(true), Op::IntDivide, B(true), I(1)},
      // Strings: + concatenates; with numbers everything is real.
      {S(u"ab"), Op::Add, S(u"cd"), S(u"abcd")},
      {S(u"2"), Op::Add, I(3), D(5)},
      {S(u"10"), Op::Subtract, S(u"4"), D(6)},
      {S(u"3"), Op::Multiply, S(u"4"), D(12)},
      {S(u"7"), Op::IntDivide, S(u"2"), I(3)},
      {S(u"2.5"), Op::IntDivide, I(1), I(2)},  // rounded half to even first
      {S(u"True"), Op::And, B(true), B(true)},
      {S(u"0"), Op::Or, B(false), B(false)},
      // Reals: integral operators on rounded operands.
      {D(1.5), Op::Add, I(1), D(2.5)},
      {I(3), Op::Divide, D(0.5), D(6)},
      {D(-0.5), Op::Multiply, D(4), D(-2)},
      {D(1e308), Op::Subtract, D(-1e307), D(1.1e308)},
      // Infinite operands carry on; only an overflow of finite ones raises.
      {D(HUGE_VAL), Op::Add, I(1), D(HUGE_VAL)},
      {D(1), Op::Divide, D(HUGE_VAL), D(0)},
      {D(7.5), Op::IntDivide, I(2), I(4)},
      {D(6.5), Op::Modulus, I(4), I(2)},
      {D(2.5), Op::Shl, I(1), I(4)},
      // 64-bit classes.
      {L(9223372036854775807), Op::Add, I(1), D(9223372036854775808.0)},
      {L(10), Op::IntDivide, I(-3), L(-3)},
      {L(-10), Op::Modulus, I(3), L(-1)},
      {L(1), Op::Shl, I(40), L(std::int64_t{1} << 40)},
      {L(1), Op::Shl, I(64), L(1)},  // count modulo 64
      {L(-1), Op::Shr, I(60), L(15)},
      {I(5), Op::Add, Variant::FromLongWord(4294967295u), L(4294967300)},
      {U(18446744073709551615u), Op::Subtract, I(1), U(18446744073709551614u)},
      {U(3), Op::Subtract, U(5), D(-2)},  // below the unsigned range: real
      {U(18446744073709551615u), Op::Add, I(1), D(18446744073709551616.0)},
      {U(6), Op::And, I(3), U(2)},
      {L(7), Op::Divide, I(2), D(3.5)},
      // Empty converts to the other side's zero; Empty with Empty stays Empty.
      {E(), Op::Add, I(5), I(5)},
      {E(), Op::Add, S(u"x"), S(u"x")},
      {E(), Op::Add, E(), E()},
      {E(), Op::Multiply, E(), E()},
      // Null.
      {N(), Op::Add, I(1), N()},
      {I(1), Op::Multiply, N(), N()},
      {N(), Op::And, B(false), B(false)},
      {B(true), Op::And, N(), N()},
      {N(), Op::Or, B(true), B(true)},
      {B(false), Op::Or, N(), N()},
      {N(), Op::And, N(), N()},
      {N(), Op::Xor, B(true), N()},
      {N(), Op::And, I(0), N()},
      // Currency: exact on four decimals.
      {Variant::FromCurrency(0.1), Op::Add, Variant::FromCurrency(0.2), Variant::FromCurrency(0.3)},
      {Variant::FromCurrency(1.5), Op::Multiply, I(3), Variant::FromCurrency(4.5)},
      {Variant::FromCurrency(1), Op::Divide, I(3), Variant::FromCurrency(0.3333)},
      {Variant::FromCurrency(2.5), Op::IntDivide, I(1), I(2)},
      // Dates.
      {Variant::FromDate(45306), Op::Add, I(1), Variant::FromDate(45307)},
      {Variant::FromDate(45306), Op::Subtract, D(0.5), Variant::FromDate(45305.5)},
      {Variant::FromDate(45306), Op::Subtract, Variant::FromDate(45300), D(6)},
      {S(u"2024-01-15"), Op::Add, Variant::FromDate(1), Variant::FromDate(45307)},
  };
  for (const Case& c : cases) {
    // Built before the operation runs, so a mismatch is reported with the operands as they went
    // in.
    std::string where = show(c.a) + " " + opName(c.op) + " " + show(c.b);
    // The row is const, so VarOp hands back its result here. With a writable left operand it
    // stores the result there instead, as the aliasing test below relies on.
    expectSame(VarOp(c.a, c.b, c.op), c.expected, where);
  }
}

// div and mod by zero raise EDivByZero, whereas / raises EZeroDivide, or EInvalidOp for 0 / 0.
// Empty with Empty is a case apart: even / gives EDivByZero. The row 1e10 div 2 fails although the
// quotient might be wanted as a real, because the operand must first fit an Integer. An array
// operand is refused before the Null and text rules apply, so Null + array raises instead of
// giving Null.
TEST_F(Ops, Errors) {
  Variant arr = Variant::ArrayOf({I(1)});
  struct Case {
    Variant a;
    Op op;
    Variant b;
    const char* error;
  } cases[] = {
      {I(1), Op::IntDivide, I(0), "EDivByZero: Division by zero"},
      {I(1), Op::Modulus, I(0), "EDivByZero: Division by zero"},
      {L(1), Op::IntDivide, L(0), "EDivByZero: Division by zero"},
      {E(), Op::Divide, E(), "EDivByZero: Division by zero"},
      {E(), Op::Modulus, E(), "EDivByZero: Division by zero"},
      {I(1), Op::Divide, I(0), "EZeroDivide: Floating point division by zero"},
      {D(-1), Op::Divide, D(0), "EZeroDivide: Floating point division by zero"},
      {I(0), Op::Divide, I(0), "EInvalidOp: Invalid floating point operation"},
      {D(1e308), Op::Multiply, D(10), "EOverflow: Floating point overflow"},
      {D(1e308), Op::Add, D(1e308), "EOverflow: Floating point overflow"},
      {I(-2147483647), Op::Multiply, D(1e300), "EOverflow: Floating point overflow"},
      {D(1e300), Op::Divide, D(1e-300), "EOverflow: Floating point overflow"},
      {D(1), Op::Divide, I(0), "EZeroDivide: Floating point division by zero"},
      {I(0), Op::Divide, D(0), "EInvalidOp: Invalid floating point operation"},
      {D(HUGE_VAL), Op::Subtract, D(HUGE_VAL), "EInvalidOp: Invalid floating point operation"},
      {I(-2147483647 - 1), Op::Modulus, I(0), "EDivByZero: Division by zero"},
      {Variant::FromCurrency(1), Op::Divide, I(0), "EZeroDivide: Floating point division by zero"},
      {S(u"abc"), Op::Add, I(1),
       "EVariantTypeCastError: Could not convert variant of type (UnicodeString) into type (Double)"},
      {S(u"abc"), Op::And, B(true),
       "EVariantTypeCastError: Could not convert variant of type (UnicodeString) into type (Boolean)"},
      {D(1e10), Op::IntDivide, I(2),
       "EVariantOverflowError: Overflow while converting variant of type (Double) into type (Integer)"},
      {arr, Op::Add, I(1), "EVariantInvalidOpError: Invalid variant operation"},
      {N(), Op::Add, arr, "EVariantInvalidOpError: Invalid variant operation"},
      {S(u"a"), Op::Add, arr, "EVariantInvalidOpError: Invalid variant operation"},
  };
  for (const Case& c : cases) {
    std::string where = show(c.a) + " " + opName(c.op) + " " + show(c.b);
    // The lambda refers to the loop's row and runs at once inside errorClassOf, so the reference
    // stays valid. The result is dropped because just the exception matters.
    EXPECT_EQ(errorClassOf([&] { VarOp(c.a, c.b, c.op); }), c.error) << where;
  }
}

// Mixed kinds are compared by value, without squeezing one side into the other's range. The
// largest Int64 is less than UInt64 2^63, though both would become the same Double, and -1 is less
// than an unsigned 0. The lowest Integer is greater than -2147483648.5, so the real is not rounded
// first. NaN answers NotEqual, even against itself, and never Less or Greater. Text beside a Date
// is read as a date.
TEST_F(Ops, Comparisons) {
  using C = TVarCompare;
  struct Case {
    Variant a, b;
    C expected;
  } cases[] = {
      {I(1), I(2), C::Less},
      {I(2), D(1.5), C::Greater},
      {S(u"x"), S(u"X"), C::Greater},   // ordinal, case-sensitive
      {S(u"10"), S(u"9"), C::Less},     // two texts: by character
      {S(u"10"), I(9), C::Greater},     // text and number: as reals
      {S(u"abc"), S(u"abd"), C::Less},
      {S(u"ab"), S(u"abc"), C::Less},
      {S(u"\u0416"), S(u"z"), C::Greater},
      {N(), N(), C::Equal},
      {N(), I(0), C::Less},
      {I(0), N(), C::Greater},
      {N(), S(u""), C::Less},
      {N(), Variant::ArrayOf({I(1)}), C::Less},  // Null is smaller than everything, arrays included
      {E(), I(0), C::Equal},
      {E(), S(u""), C::Equal},
      {E(), E(), C::Equal},
      {B(false), B(true), C::Less},
      {B(true), I(-1), C::Equal},  // true counts as -1 with integers
      {S(u"True"), B(true), C::Equal},
      {L(9223372036854775807), U(9223372036854775808u), C::Less},
      {I(-1), U(0), C::Less},
      {Variant::FromDate(45306), S(u"2024-01-15"), C::Equal},
      {Variant::FromCurrency(1.5), D(1.5), C::Equal},
      {D(std::nan("")), D(1), C::NotEqual},
      {I(1), D(std::nan("")), C::NotEqual},
      {D(std::nan("")), D(std::nan("")), C::NotEqual},
      {I(2), D(2.0), C::Equal},
      {D(-0.0), I(0), C::Equal},
      {D(2.5), I(2), C::Greater},
      {I(-2147483647 - 1), D(-2147483648.5), C::Greater},
  };
  // The casts make a mismatch print plain numbers for the two outcomes.
  for (const Case& c : cases)
    EXPECT_EQ(static_cast<int>(VarCompare(c.a, c.b)), static_cast<int>(c.expected)) << show(c.a) << " ? " << show(c.b);
  // Null equals Null here, unlike in SQL, but does not equal 0, while Empty does.
  EXPECT_TRUE(VarEquals(N(), N()));
  EXPECT_FALSE(VarEquals(N(), I(0)));
  // Text against a number must parse as a number; there is no fallback to comparing characters.
  EXPECT_THROW(VarCompare(S(u"abc"), I(1)), EVariantTypeCastError);
  // The Null row in the table is the exception: an array compared with a number raises.
  EXPECT_THROW(VarCompare(Variant::ArrayOf({I(1)}), I(1)), EVariantInvalidOpError);
}

// On integers, not x is -x - 1, so not 5 is -6; for UInt64 it is the maximum less x, and
// 18446744073709551615 - 5 ends in 610. Negating the lowest Integer or Int64 leaves the range and
// gives a Double. Negated true is 1 because true counts as -1. Empty acts as 0 under not but stays
// Empty when negated. The text 7 gives an Integer for not and a Double for negation.
TEST_F(Ops, NotAndNegation) {
  struct Case {
    Variant v;
    Variant notV, negV;
  } cases[] = {
      {I(0), I(-1), I(0)},
      {I(5), I(-6), I(-5)},
      {I(-2147483647 - 1), I(2147483647), D(2147483648.0)},
      {B(true), B(false), I(1)},
      {B(false), B(true), I(0)},
      {N(), N(), N()},
      {E(), I(-1), E()},
      {L(5), L(-6), L(-5)},
      {L(std::numeric_limits<std::int64_t>::min()), L(9223372036854775807), D(9223372036854775808.0)},
      {U(5), U(18446744073709551610u), L(-5)},
      {D(2.5), I(-3), D(-2.5)},  // not rounds first: 2.5 gives 2
      {S(u"7"), I(-8), D(-7)},
      {Variant::FromByte(0), I(-1), I(0)},
      {Variant::FromCurrency(1.5), I(-3), Variant::FromCurrency(-1.5)},
      {Variant::FromDate(2), I(-3), Variant::FromDate(-2)},
  };
  for (const Case& c : cases) {
    // VarNot and VarNeg change their argument, so each gets its own copy and c.v is kept for the
    // message.
    Variant n = c.v, m = c.v;
    VarNot(n);
    VarNeg(m);
    expectSame(n, c.notV, "not " + show(c.v));
    expectSame(m, c.negV, "-" + show(c.v));
  }
  Variant t = S(u"true");  // a text naming a Boolean is negated logically
  VarNot(t);
  expectSame(t, B(false), "not 'true'");
  Variant x = S(u"x");
  EXPECT_THROW(VarNot(x), EVariantTypeCastError);
  // Also shows that the failed VarNot left a value in x: had it been emptied, negation would
  // return Empty and not raise.
  EXPECT_THROW(VarNeg(x), EVariantTypeCastError);
  Variant arr = Variant::ArrayOf({I(1)});
  EXPECT_THROW(VarNot(arr), EVariantInvalidOpError);
  EXPECT_THROW(VarNeg(arr), EVariantInvalidOpError);
}

TEST_F(Ops, InPlaceOperationMayAliasItsOperand) {
  Variant v(u"ab");
  // Both operands are one object, so the right side must be read before the left is overwritten.
  VarOp(v, v, Op::Add);
  EXPECT_EQ(v.AsString(), u"abab");
  Variant i(21);
  VarOp(i, i, Op::Add);
  EXPECT_EQ(i.AsInteger(), 42);
  Variant target(10);
  // A reference reads through to its target, so the product below starts from 10 and gives 10 * 5
  // = 50.
  Variant ref = Variant::ByRef(&target);
  VarOp(ref, I(5), Op::Multiply);  // the result replaces the reference, not its target
  EXPECT_EQ(ref.AsInteger(), 50);
  EXPECT_EQ(target.AsInteger(), 10);
}
