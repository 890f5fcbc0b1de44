// Variant conversions: the table of what converts to what, and how failures are reported.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "rtl/vx_exception.h"
#include "rtl/vx_sysutils.h"
#include "rtl/vx_variant.h"

using namespace vx;

namespace {

// Fixture for the conversion tests that depend on format settings. gtest builds a new one for each
// TEST_F, so the scope is in place before the body runs and expected texts such as 0.1 and
// 2024-01-15 can assume one known decimal separator and date layout.
class Convert : public ::testing::Test {
protected:
  TFormatSettingsScope pin{DefaultFormatSettings()};
};

// The class name and message of what `f` raises, or "" when it raises nothing.
String errorOf(const std::function<void()>& f) {
  // Only the library's Exception family is turned into text; another exception type passes through
  // to gtest and fails the test there.
  try {
    f();
  } catch (const Exception& e) {
    return e.ClassName() + String(u": ") + e.Message();
  }
  return String();
}

}  // namespace

// Fractions round half to even, whatever kind they come from: 2.5 gives 2 and 3.5 gives 4, and the
// same holds for the text 2.5, for Currency and for Single. Currency rows give the scaled integer,
// so 25000 stands for 2.5. A Date converts by its day number, and 45306.75 rounds up to 45307.
// Text may have blanks around it, a $ prefix for hexadecimal, or an exponent. Empty counts as 0,
// unlike Null, which raises.
TEST_F(Convert, ToInteger) {
  struct Case {
    Variant v;
    std::int32_t expected;
  } cases[] = {
      {Variant(), 0},
      {Variant(2.5), 2},
      {Variant(3.5), 4},
      {Variant(-2.5), -2},
      {Variant(true), -1},
      {Variant(false), 0},
      {Variant(u"12"), 12},
      {Variant(u" -7 "), -7},
      {Variant(u"$10"), 16},
      {Variant(u"2.5"), 2},
      {Variant(u"1e3"), 1000},
      {Variant::FromCurrencyScaled(25000), 2},   // 2.5
      {Variant::FromCurrencyScaled(-35000), -4},  // -3.5
      {Variant::FromDate(45306.75), 45307},
      {Variant(std::int64_t{-2147483647 - 1}), -2147483647 - 1},
      {Variant::FromSingle(1.5f), 2},
  };
  // The streamed text is evaluated just on a mismatch, where it identifies the row by its source
  // value.
  for (const Case& c : cases) EXPECT_EQ(c.v.AsInteger(), c.expected) << c.v.AsString().toUtf8();
}

// Two failures are told apart: a value with no reading in the target kind is a type cast error,
// and a readable value outside the target's range is an overflow. 2147483647.5 overflows because
// the tie rounds to the even 2147483648, one past the Integer maximum. NaN counts as overflow too.
// The message names the kind the caller started from, so the text 1e20 is reported as
// UnicodeString although it reads as a number.
TEST_F(Convert, FailuresNameBothKinds) {
  struct Case {
    // Holds the conversion back until errorOf calls it. Converting while the table is being built
    // would throw out of the test before a row could be compared.
    std::function<void()> f;
    const char16_t* error;
  } cases[] = {
      {[] { Variant::Null().AsInteger(); },
       u"EVariantTypeCastError: Could not convert variant of type (Null) into type (Integer)"},
      {[] { Variant(u"abc").AsInteger(); },
       u"EVariantTypeCastError: Could not convert variant of type (UnicodeString) into type (Integer)"},
      {[] { Variant::Null().AsString(); },
       u"EVariantTypeCastError: Could not convert variant of type (Null) into type (UnicodeString)"},
      {[] { Variant::Null().AsDouble(); },
       u"EVariantTypeCastError: Could not convert variant of type (Null) into type (Double)"},
      {[] { Variant::Null().AsBoolean(); },
       u"EVariantTypeCastError: Could not convert variant of type (Null) into type (Boolean)"},
      {[] { Variant::Null().AsInt64(); },
       u"EVariantTypeCastError: Could not convert variant of type (Null) into type (Int64)"},
      {[] { Variant(u"abc").AsBoolean(); },
       u"EVariantTypeCastError: Could not convert variant of type (UnicodeString) into type (Boolean)"},
      {[] { Variant(u"1,5").AsDouble(); },
       u"EVariantTypeCastError: Could not convert variant of type (UnicodeString) into type (Double)"},
      {[] { Variant(3e9).AsInteger(); },
       u"EVariantOverflowError: Overflow while converting variant of type (Double) into type (Integer)"},
      {[] { Variant(2147483647.5).AsInteger(); },
       u"EVariantOverflowError: Overflow while converting variant of type (Double) into type (Integer)"},
      {[] { Variant(u"1e20").AsInteger(); },
       u"EVariantOverflowError: Overflow while converting variant of type (UnicodeString) into type (Integer)"},
      {[] { Variant(std::int64_t{1} << 40).AsInteger(); },
       u"EVariantOverflowError: Overflow while converting variant of type (Int64) into type (Integer)"},
      {[] { Variant(std::nan("")).AsInt64(); },
       u"EVariantOverflowError: Overflow while converting variant of type (Double) into type (Int64)"},
      {[] { Variant(-1).AsUInt64(); },
       u"EVariantOverflowError: Overflow while converting variant of type (Integer) into type (UInt64)"},
      {[] { Variant(300).AsType(varByte); },
       u"EVariantOverflowError: Overflow while converting variant of type (Integer) into type (Byte)"},
      {[] { Variant::Null().AsType(varByte); },
       u"EVariantTypeCastError: Could not convert variant of type (Null) into type (Byte)"},
      {[] { Variant::CreateArray({{0, 1}}).AsInteger(); },
       u"EVariantTypeCastError: Could not convert variant of type (Array Variant) into type (Integer)"},
      {[] { Variant(1e300).AsCurrencyScaled(); },
       u"EVariantOverflowError: Overflow while converting variant of type (Double) into type (Currency)"},
      {[] { Variant(u"x").AsDate(); },
       u"EVariantTypeCastError: Could not convert variant of type (UnicodeString) into type (Date)"},
  };
  // Class name and full message are compared, so a change of wording in the library breaks these
  // rows as well.
  for (const Case& c : cases) EXPECT_EQ(errorOf(c.f), c.error);
}

// Empty gives an empty text where Null raises. A Date with no fraction prints the day alone, while
// 45306.5 adds 12:00:00, half a day. The UInt64 row is the largest value of that kind and would
// come out as -1 if it were read as signed.
TEST_F(Convert, ToText) {
  struct Case {
    Variant v;
    const char16_t* text;
  } cases[] = {
      {Variant(), u""},
      {Variant(true), u"True"},
      {Variant(false), u"False"},
      {Variant(-42), u"-42"},
      {Variant(std::int64_t{1} << 40), u"1099511627776"},
      {Variant::FromUInt64(18446744073709551615u), u"18446744073709551615"},
      {Variant(0.1), u"0.1"},
      {Variant(1e20), u"1E20"},
      {Variant::FromSingle(0.1f), u"0.1"},  // single precision shows 7 digits
      {Variant::FromCurrency(12.5), u"12.5"},
      {Variant::FromDate(45306), u"2024-01-15"},
      {Variant::FromDate(45306.5), u"2024-01-15 12:00:00"},
      {Variant::FromOleStr(u"ole"), u"ole"},
      {Variant::FromAnsiString(u"a\u0416b"), u"a?b"},  // narrow text cannot hold Cyrillic
  };
  for (const Case& c : cases) EXPECT_EQ(c.v.AsString(), c.text) << String(c.text).toUtf8();
}

// Numbers are tested against zero without rounding first: 0.5 is true, and so is the smallest
// Currency step, 0.0001. Text is accepted either as True or False in any letter case or as a
// number, so 0.0 is false; other text raises, as the failure table shows.
TEST_F(Convert, ToBoolean) {
  struct Case {
    Variant v;
    bool expected;
  } cases[] = {
      {Variant(), false},      {Variant(0), false},        {Variant(-3), true},     {Variant(0.0), false},
      {Variant(0.5), true},    {Variant(u"True"), true},   {Variant(u"fAlSe"), false},
      {Variant(u"1"), true},   {Variant(u"0"), false},     {Variant(u"0.0"), false},
      {Variant::FromCurrencyScaled(1), true},
  };
  for (const Case& c : cases) EXPECT_EQ(c.v.AsBoolean(), c.expected) << c.v.AsString().toUtf8();
}

TEST_F(Convert, ToRealsAndDates) {
  EXPECT_EQ(Variant(u"2.5e2").AsDouble(), 250);
  EXPECT_EQ(Variant(true).AsDouble(), -1);
  // Currency is held in ten-thousandths: 12345 / 10000 = 1.2345.
  EXPECT_EQ(Variant::FromCurrencyScaled(12345).AsDouble(), 1.2345);
  EXPECT_EQ(Variant(u"$FF").AsDouble(), 255);
  // The whole part counts days and the fraction is the time of day, so 06:00 adds a quarter.
  EXPECT_EQ(Variant(u"2024-01-15 06:00").AsDate(), 45306.25);
  EXPECT_EQ(Variant(u"1.5").AsDate(), 1.5);  // not a date, but a number
  EXPECT_EQ(Variant(7).AsDate(), 7);
  // A Double cannot hold this number; the nearest one is 2^63, which is outside Int64. The text
  // therefore has to be read as an integer, and the UInt64 maximum below needs the same care.
  EXPECT_EQ(Variant(u"9223372036854775807").AsInt64(), 9223372036854775807);
  EXPECT_EQ(Variant(u"18446744073709551615").AsUInt64(), 18446744073709551615u);
  // The fifth decimal is rounded: 1.23456 * 10000 = 12345.6, which becomes 12346.
  EXPECT_EQ(Variant(u"1.23456").AsCurrencyScaled(), 12346);
  // Overrides the fixture's settings from here to the end of the test, so checks that expect a
  // decimal point must stay above it. The lambda edits its own copy of the defaults.
  TFormatSettingsScope comma([] {
    TFormatSettings fs = DefaultFormatSettings();
    fs.DecimalSeparator = u',';
    return fs;
  }());
  // The same text raises under the default settings, so reading and printing both follow the
  // settings in force.
  EXPECT_EQ(Variant(u"1,5").AsDouble(), 1.5);
  EXPECT_EQ(Variant(1.5).AsString(), u"1,5");
}

// Checks the resulting kind and its text, since a text such as 12 looks alike for several kinds.
// Narrowing follows the rules of the direct conversions: 2.5 becomes Int64 2, and 1.23456 becomes
// Currency 1.2346.
TEST_F(Convert, AsTypeProducesTheKindAsked) {
  struct Case {
    Variant v;
    TVarType type;
    const char16_t* text;
  } cases[] = {
      {Variant(u"12"), varInteger, u"12"},
      {Variant(u"12"), varByte, u"12"},
      {Variant(-5), varSmallint, u"-5"},
      {Variant(-5), varShortInt, u"-5"},
      {Variant(65535), varWord, u"65535"},
      {Variant(std::int64_t{4294967295}), varLongWord, u"4294967295"},
      {Variant(2.5), varInt64, u"2"},
      {Variant(7), varUInt64, u"7"},
      {Variant(7), varDouble, u"7"},
      {Variant(0.5), varSingle, u"0.5"},
      {Variant(1.23456), varCurrency, u"1.2346"},
      {Variant(45306), varDate, u"2024-01-15"},
      {Variant(1), varBoolean, u"True"},
      {Variant(3.5), varUString, u"3.5"},
      {Variant(3), varOleStr, u"3"},
      {Variant(3), varString, u"3"},
      {Variant(3), varVariant, u"3"},
  };
  for (const Case& c : cases) {
    Variant r = c.v.AsType(c.type);
    // varVariant asks for no particular kind, so the value keeps the one it had: Variant(3) stays
    // an Integer.
    EXPECT_EQ(r.VarType(), c.type == varVariant ? c.v.VarType() : c.type) << VarTypeAsText(c.type).toUtf8();
    EXPECT_EQ(r.AsString(), c.text) << VarTypeAsText(c.type).toUtf8();
  }
  // Null and Empty can be asked for as targets, and Null converts to Empty although it raises for
  // Integer or Byte.
  EXPECT_TRUE(Variant(3).AsType(varNull).IsNull());
  EXPECT_TRUE(Variant::Null().AsType(varEmpty).IsEmpty());
  EXPECT_TRUE(Variant::Null().AsType(varVariant).IsNull());
  // The largest finite Single is about 3.4e38, so 1e40 is a range failure, whereas the two kinds
  // below have no conversion from an Integer at all.
  EXPECT_THROW(Variant(1e40).AsType(varSingle), EVariantOverflowError);
  EXPECT_THROW(Variant(3).AsType(varDispatch), EVariantTypeCastError);
  EXPECT_THROW(Variant(3).AsType(999), EVariantTypeCastError);
}

TEST(VarTypeNames, AsInMessages) {
  EXPECT_EQ(VarTypeAsText(varUString), u"UnicodeString");
  // The array and by-reference flags are taken off the code and become a prefix before the element
  // kind's name.
  EXPECT_EQ(VarTypeAsText(varArray | varInteger), u"Array Integer");
  EXPECT_EQ(VarTypeAsText(varByRef | varVariant), u"ByRef Variant");
  // A code without a name is shown as its number, so a message can still be built for it.
  EXPECT_EQ(VarTypeAsText(999), u"999");
}
