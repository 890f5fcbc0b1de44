// Numbers <-> text under pinned format settings: integers, reals, currency, rounding.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "rtl/vx_exception.h"
#include "rtl/vx_sysutils.h"

using namespace vx;

namespace {

// Checks conversions between numbers and text in both directions, together with the limits at
// which they must refuse. The fixture pins the default settings, and two tests lay a comma-decimal
// record over it to show that formatting and parsing follow the innermost scope. The Try functions
// report failure by their return value, while the plain forms raise EConvertError. Currency
// travels as a 64-bit integer counting ten-thousandths, and rounding to integers goes to the
// nearest even number on a tie.
TFormatSettings commaSettings() {
  TFormatSettings fs = DefaultFormatSettings();
  fs.DecimalSeparator = u',';
  fs.ThousandSeparator = u'.';
  return fs;
}

class Numbers : public ::testing::Test {
protected:
  TFormatSettingsScope pin{DefaultFormatSettings()};
};

}  // namespace

TEST_F(Numbers, IntToStrCoversBothWidths) {
  EXPECT_EQ(IntToStr(std::int32_t{0}), u"0");
  // The lowest value is spelled as a subtraction because 2147483648 does not fit a 32-bit int
  // literal.
  EXPECT_EQ(IntToStr(std::int32_t{-2147483647 - 1}), u"-2147483648");
  EXPECT_EQ(IntToStr(std::int64_t{9223372036854775807}), u"9223372036854775807");
  // The lowest 64-bit value has no positive counterpart, so its digits cannot be obtained by
  // simply negating it.
  EXPECT_EQ(IntToStr(std::numeric_limits<std::int64_t>::min()), u"-9223372036854775808");
  EXPECT_EQ(UIntToStr(18446744073709551615u), u"18446744073709551615");
  EXPECT_EQ(IntToHex(255, 4), u"00FF");
}

TEST_F(Numbers, StrToIntAcceptsDecimalAndHexWithBlanks) {
  struct Case {
    const char16_t* text;
    bool ok;
    std::int32_t value;
  } cases[] = {
      {u"42", true, 42},           {u"  -17 ", true, -17},       {u"+5", true, 5},
      {u"$FF", true, 255},         {u"0x1f", true, 31},          {u"-$10", true, -16},
      {u"$FFFFFFFF", true, -1},    {u"2147483647", true, 2147483647},
      {u"-2147483648", true, -2147483647 - 1},
      {u"2147483648", false, 0},   {u"12a", false, 0},           {u"", false, 0},
      {u"-", false, 0},            {u"$", false, 0},             {u"0x", false, 0},
      {u"1 2", false, 0},          {u"1.0", false, 0},           {u"$123456789", false, 0},
  };
  // Hex digits are taken as a bit pattern: $FFFFFFFF fills all 32 bits and reads as -1, although
  // decimal 2147483648 is out of range. A ninth hex digit no longer fits. Blanks are allowed
  // around the number but not inside it, and a sign or prefix without digits is no number.
  for (const Case& c : cases) {
    std::int32_t v = 0;
    EXPECT_EQ(TryStrToInt(c.text, v), c.ok) << String(c.text).toUtf8();
    if (c.ok) {
      EXPECT_EQ(v, c.value) << String(c.text).toUtf8();
    }
  }
  try {
    StrToInt(u"abc");
    FAIL() << "no error";
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), u"'abc' is not a valid integer value");
  }
}

TEST_F(Numbers, StrToInt64CoversTheFullRange) {
  EXPECT_EQ(StrToInt64(u"9223372036854775807"), 9223372036854775807);
  EXPECT_EQ(StrToInt64(u"-9223372036854775808"), std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(StrToInt64(u"$FFFFFFFFFFFFFFFF"), -1);
  EXPECT_THROW(StrToInt64(u"9223372036854775808"), EConvertError);
  std::uint64_t u;
  EXPECT_TRUE(TryStrToUInt64(u"18446744073709551615", u));
  EXPECT_EQ(u, 18446744073709551615u);
  // A minus sign is refused for unsigned values and does not wrap around to a large number.
  EXPECT_FALSE(TryStrToUInt64(u"-1", u));
}

TEST_F(Numbers, FloatToStrGeneralFormat) {
  struct Case {
    double value;
    const char16_t* text;
  } cases[] = {
      {0.0, u"0"},
      {3.5, u"3.5"},
      {-2.25, u"-2.25"},
      {0.1 + 0.2, u"0.3"},  // 15 significant digits hide the binary error
      {1.0 / 3.0, u"0.333333333333333"},
      {2.0 / 3.0, u"0.666666666666667"},
      {100000000000000.0, u"100000000000000"},  // 15 digits: still fixed
      {1e15, u"1E15"},
      {1e20, u"1E20"},
      {1.5e-7, u"1.5E-7"},
      {0.0001, u"0.0001"},
      {0.00001, u"1E-5"},
      {-1.23456789012345678e25, u"-1.23456789012346E25"},
      {2147483648.0, u"2147483648"},
      {std::numeric_limits<double>::infinity(), u"INF"},
      {std::nan(""), u"NAN"},
  };
  // The general format switches to an exponent at both ends: 1e15 would need 16 digits and becomes
  // "1E15", and 0.00001 becomes "1E-5" while 0.0001 stays fixed.
  for (const Case& c : cases) EXPECT_EQ(FloatToStr(c.value), c.text) << c.value;
}

TEST_F(Numbers, StrToFloatSyntax) {
  struct Case {
    const char16_t* text;
    bool ok;
    double value;
  } cases[] = {
      {u"3.5", true, 3.5},     {u" -2.5e3 ", true, -2500}, {u"1E-5", true, 1e-5}, {u".5", true, 0.5},
      {u"5.", true, 5},        {u"+7", true, 7},           {u"1e-400", true, 0},  {u"1e400", false, 0},
      {u"1,5", false, 0},      {u"abc", false, 0},         {u"", false, 0},       {u"1e", false, 0},
      {u"1.2.3", false, 0},    {u".", false, 0},           {u"$10", false, 0},
  };
  for (const Case& c : cases) {
    // The start value of -1 shows that a successful parse really stores its result, also when that
    // is 0. This matters for "1e-400", which underflows to 0 and is accepted, whereas "1e400"
    // overflows and is refused.
    double v = -1;
    EXPECT_EQ(TryStrToFloat(c.text, v), c.ok) << String(c.text).toUtf8();
    if (c.ok) {
      EXPECT_EQ(v, c.value) << String(c.text).toUtf8();
    }
  }
  try {
    StrToFloat(u"x");
    FAIL() << "no error";
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), u"'x' is not a valid floating point value");
  }
}

TEST_F(Numbers, PinnedCommaSeparatorChangesBothDirections) {
  TFormatSettingsScope comma(commaSettings());
  EXPECT_EQ(FloatToStr(3.5), u"3,5");
  EXPECT_EQ(FloatToStr(1.5e-7), u"1,5E-7");
  EXPECT_EQ(StrToFloat(u"2,75"), 2.75);
  double v;
  // The pinned separator replaces the point; it is not accepted in addition to it.
  EXPECT_FALSE(TryStrToFloat(u"2.75", v));
  EXPECT_EQ(CurrToStr(12345), u"1,2345");
}

TEST_F(Numbers, ScopeRestoresThePreviousRecord) {
  {
    TFormatSettingsScope comma(commaSettings());
    // FormatSettings() returns the record in force, so leaving the block must bring back the
    // fixture's record and not merely drop the comma one.
    EXPECT_EQ(FormatSettings().DecimalSeparator, u',');
  }
  EXPECT_EQ(FormatSettings().DecimalSeparator, u'.');
}

TEST_F(Numbers, CurrencyText) {
  EXPECT_EQ(CurrToStr(0), u"0");
  EXPECT_EQ(CurrToStr(15000), u"1.5");
  EXPECT_EQ(CurrToStr(-10001), u"-1.0001");
  EXPECT_EQ(CurrToStr(std::numeric_limits<std::int64_t>::min()), u"-922337203685477.5808");
  std::int64_t c;
  // ASSERT, not EXPECT, because c has no value unless the parse succeeds. A fifth decimal is
  // rounded: 1.23456 is 12345.6 ten-thousandths and is stored as 12346.
  ASSERT_TRUE(TryStrToCurr(u"1.23456", c));
  EXPECT_EQ(c, 12346);
  EXPECT_FALSE(TryStrToCurr(u"1e20", c));
}

TEST_F(Numbers, RoundingIsHalfToEvenWithRangeChecks) {
  struct Case {
    double value;
    std::int32_t rounded;
  } cases[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {0.5, 0}, {1.5, 2}, {2.4999, 2}, {-0.4, 0},
               {2147483647.4, 2147483647}, {-2147483648.5, -2147483647 - 1}};
  for (const Case& c : cases) {
    // 99 is none of the expected results, so a function that returned true without storing
    // anything would be noticed.
    std::int32_t r = 99;
    EXPECT_TRUE(TryRoundToInt32(c.value, r)) << c.value;
    EXPECT_EQ(r, c.rounded) << c.value;
  }
  std::int32_t r;
  // The range check has to follow the rounding. This tie goes to the even 2147483648, one too
  // many, while -2147483648.5 in the table goes to -2147483648 and still fits.
  EXPECT_FALSE(TryRoundToInt32(2147483647.5, r));  // rounds to 2147483648
  EXPECT_FALSE(TryRoundToInt32(std::nan(""), r));
  std::int64_t r64;
  // 2 to the power 63 is the first double above the signed range, and its negative is exactly the
  // lowest value, so the two bounds are not symmetric.
  EXPECT_FALSE(TryRoundToInt64(9223372036854775808.0, r64));
  EXPECT_TRUE(TryRoundToInt64(-9223372036854775808.0, r64));
  std::uint64_t u;
  EXPECT_FALSE(TryRoundToUInt64(-1.0, u));
}
