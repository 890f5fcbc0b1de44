// The conversion and formatting functions, called as a script calls them.
#include <gtest/gtest.h>

#include "sys_fixture.h"

using namespace vx;
using namespace vxtest;

using SysConv = SysLib;

// Dates are day counts with the time as the fraction, so leapDay + 0.75 is 18:00 on 29 February.
// DateToStr drops that fraction and DateTimeToStr leaves the time out when the fraction is zero. A
// third comes back with 15 digits, and a Boolean reads as -1 or 0 through BoolToStr but as True
// through VarToStr.
TEST_F(SysConv, ToText) {
  const double leapDay = EncodeDate(2024, 2, 29);
  Check({
      {u"IntToStr", {Variant(-7)}, Variant(u"-7")},
      // An Int64 beyond 32 bits keeps all its digits.
      {u"IntToStr", {Variant(std::int64_t{5000000000})}, Variant(u"5000000000")},
      {u"IntToStr", {Variant(u"12")}, Variant(u"12")},
      {u"FloatToStr", {Variant(2.5)}, Variant(u"2.5")},
      {u"FloatToStr", {Variant(1.0 / 3)}, Variant(u"0.333333333333333")},
      {u"DateToStr", {Variant::FromDate(leapDay + 0.75)}, Variant(u"2024-02-29")},
      {u"TimeToStr", {Variant(leapDay + 0.75)}, Variant(u"18:00:00")},
      {u"DateTimeToStr", {Variant(leapDay + 0.75)}, Variant(u"2024-02-29 18:00:00")},
      {u"DateTimeToStr", {Variant(leapDay)}, Variant(u"2024-02-29")},
      {u"BoolToStr", {Variant(true)}, Variant(u"-1")},
      {u"BoolToStr", {Variant(false)}, Variant(u"0")},
      {u"BoolToStr", {Variant(u"True")}, Variant(u"-1")},
      {u"VarToStr", {Variant::Null()}, Variant(u"")},
      {u"VarToStr", {Variant(42)}, Variant(u"42")},
      {u"VarToStr", {Variant(true)}, Variant(u"True")},
  });
}

// Integer texts may have blanks around them, and a $ prefix makes them hexadecimal, so $FF is 255.
// The date and time rows expect a date-typed result, with 06:00 adding 0.25 of a day. StrToBool
// takes words in any case as well as numbers, where a nonzero value such as 2.5 is true.
TEST_F(SysConv, FromText) {
  Check({
      {u"StrToInt", {Variant(u" -42 ")}, Variant(-42)},
      {u"StrToInt", {Variant(u"$FF")}, Variant(255)},
      {u"StrToInt64", {Variant(u"9000000000")}, Variant(std::int64_t{9000000000})},
      {u"StrToFloat", {Variant(u"1.5")}, Variant(1.5)},
      {u"StrToDate", {Variant(u"2024-02-29")}, Variant::FromDate(EncodeDate(2024, 2, 29))},
      {u"StrToTime", {Variant(u"18:30")}, Variant::FromDate(EncodeTime(18, 30, 0, 0))},
      {u"StrToDateTime", {Variant(u"2024-02-29 06:00")}, Variant::FromDate(EncodeDate(2024, 2, 29) + 0.25)},
      {u"StrToBool", {Variant(u"True")}, Variant(true)},
      {u"StrToBool", {Variant(u"false")}, Variant(false)},
      {u"StrToBool", {Variant(u"1")}, Variant(true)},
      {u"StrToBool", {Variant(u"0")}, Variant(false)},
      {u"StrToBool", {Variant(2.5)}, Variant(true)},
  });
}

// Two error classes are told apart. A text that a number or date parser rejects gives
// EConvertError, while a value that cannot be coerced to the needed type gives
// EVariantTypeCastError. StrToBool belongs to the second group even though its argument is a text.
TEST_F(SysConv, BadTextRaisesAConversionError) {
  struct Case {
    const char16_t* function;
    Variant arg;
    const char16_t* error;
  } cases[] = {
      {u"StrToInt", Variant(u"12a"), u"EConvertError"},
      {u"StrToInt", Variant(u"2147483648"), u"EConvertError"},
      {u"StrToInt64", Variant(u"1e3"), u"EConvertError"},
      {u"StrToFloat", Variant(u"1,5"), u"EConvertError"},
      {u"StrToDate", Variant(u"2023-02-29"), u"EConvertError"},
      {u"StrToTime", Variant(u"25:00"), u"EConvertError"},
      {u"StrToBool", Variant(u"abc"), u"EVariantTypeCastError"},
      // A value without a text at all fails in the value model.
      {u"StrToInt", Variant::Null(), u"EVariantTypeCastError"},
      {u"IntToStr", Variant(u"x"), u"EVariantTypeCastError"},
  };
  // The rows sit just past what is accepted: 2147483648 is one more than the largest 32-bit
  // integer, 2023 has no 29 February, and 1e3 is no integer text although it denotes a whole
  // number.
  for (const Case& c : cases) {
    // The function name alone would be ambiguous, since StrToInt has several rows, so the trace
    // adds the argument.
    SCOPED_TRACE(String(c.function).toUtf8() + " " + Show(c.arg).toUtf8());
    EXPECT_EQ(Raises(c.function, {c.arg}), c.error);
  }
}

// The locale's decimal separator is the one the texts are read and written with.
TEST_F(SysConv, LocaleDecimalSeparator) {
  TFormatSettings fs = DefaultFormatSettings();
  fs.DecimalSeparator = u',';
  fs.ThousandSeparator = u'.';
  // The changed settings apply while this object lives, so it has to stay in scope around the
  // Check call.
  TFormatSettingsScope scope(fs);
  // With the comma as decimal separator, 2.5 is no longer a valid float text. The Round row shows
  // that implicit coercion of a text argument follows the same settings as StrToFloat: 2,7 is read
  // as 2.7 and rounds to 3.
  Check({
      {u"FloatToStr", {Variant(2.5)}, Variant(u"2,5")},
      {u"StrToFloat", {Variant(u"2,5")}, Variant(2.5)},
      {u"ValidFloat", {Variant(u"2,5")}, Variant(true)},
      {u"ValidFloat", {Variant(u"2.5")}, Variant(false)},
      {u"Round", {Variant(u"2,7")}, Variant(3)},
  });
}

using SysFormat = SysLib;

// Argument indexes count from zero, so %1:s picks b. A minus sign pads on the right, and * takes
// the width from the list: 3 is consumed as the width and 9 is printed as two blanks and a 9.
TEST_F(SysFormat, Format) {
  Check({
      {u"Format", {Variant(u"%d-%s"), Array({Variant(5), Variant(u"x")})}, Variant(u"5-x")},
      {u"Format", {Variant(u"%1:s %0:s"), Array({Variant(u"a"), Variant(u"b")})}, Variant(u"b a")},
      {u"Format", {Variant(u"[%-4d|%*d]"), Array({Variant(7), Variant(3), Variant(9)})}, Variant(u"[7   |  9]")},
      {u"Format", {Variant(u"%.2f %x %%"), Array({Variant(2.345), Variant(255)})}, Variant(u"2.35 FF %")},
      {u"Format", {Variant(u"%d"), Array({Variant(std::int64_t{-5000000000})})}, Variant(u"-5000000000")},
  });
  // The argument list must be an array, and must hold what the directives ask for.
  EXPECT_EQ(Raises(u"Format", {Variant(u"%d"), Variant(5)}), u"EVariantArrayError");
  // The second directive has no argument left to consume.
  EXPECT_EQ(Raises(u"Format", {Variant(u"%d %d"), Array({Variant(5)})}), u"EConvertError");
  // Unlike IntToStr, which accepts the text 12, a %d directive wants an integer element and gets a
  // text here.
  EXPECT_EQ(Raises(u"Format", {Variant(u"%d"), Array({Variant(u"x")})}), u"EConvertError");
  // %s does not turn a Boolean into True or -1; it is refused.
  EXPECT_EQ(Raises(u"Format", {Variant(u"%s"), Array({Variant(true)})}), u"EConvertError");
}

// Sections are split by semicolons into positive, negative and zero, so -3 prints as (3) and 0 as
// the quoted word. The value 2.25 is exact in binary and must give 2.3, which pins rounding of
// halves away from zero; rounding to even would give 2.2. True arrives as -1.
TEST_F(SysFormat, FormatFloatCoercesItsValueThroughMultiplication) {
  Check({
      {u"FormatFloat", {Variant(u"0.00"), Variant(2.5)}, Variant(u"2.50")},
      {u"FormatFloat", {Variant(u"#,##0.0"), Variant(1234.56)}, Variant(u"1,234.6")},
      {u"FormatFloat", {Variant(u"0.0E+00"), Variant(12345)}, Variant(u"1.2E+04")},
      {u"FormatFloat", {Variant(u"0;(0);'zero'"), Variant(-3)}, Variant(u"(3)")},
      {u"FormatFloat", {Variant(u"0;(0);'zero'"), Variant(0)}, Variant(u"zero")},
      // A numeric text and a Boolean are numbers to the multiplication.
      {u"FormatFloat", {Variant(u"0.0"), Variant(u"2.25")}, Variant(u"2.3")},
      {u"FormatFloat", {Variant(u"0"), Variant(true)}, Variant(u"-1")},
  });
  // The coercion fails before any formatting, hence the cast error instead of the EConvertError
  // that StrToFloat gives for a bad text.
  EXPECT_EQ(Raises(u"FormatFloat", {Variant(u"0"), Variant(u"abc")}), u"EVariantTypeCastError");
  EXPECT_EQ(Raises(u"FormatFloat", {Variant(u"0"), Variant::Null()}), u"EVariantTypeCastError");
}

// The slash stands for the date separator, which is a hyphen here, so d/m/yy gives 5-3-24. An
// am/pm or a/p marker switches h to the 12-hour clock, turning 14 into 2. Quotes keep the letters
// of day from being read as date fields, and c leaves out the 45 milliseconds.
TEST_F(SysFormat, FormatDateTime) {
  const double t = EncodeDate(2024, 3, 5) + EncodeTime(14, 7, 9, 45);
  Check({
      {u"FormatDateTime", {Variant(u"yyyy-mm-dd hh:nn:ss.zzz"), Variant(t)}, Variant(u"2024-03-05 14:07:09.045")},
      {u"FormatDateTime", {Variant(u"d/m/yy"), Variant::FromDate(t)}, Variant(u"5-3-24")},
      {u"FormatDateTime", {Variant(u"dddd d mmmm, ddd mmm"), Variant(t)}, Variant(u"Tuesday 5 March, Tue Mar")},
      {u"FormatDateTime", {Variant(u"h:nn am/pm"), Variant(t)}, Variant(u"2:07 pm")},
      {u"FormatDateTime", {Variant(u"h a/p"), Variant(t)}, Variant(u"2 p")},
      {u"FormatDateTime", {Variant(u"c"), Variant(t)}, Variant(u"2024-03-05 14:07:09")},
      {u"FormatDateTime", {Variant(u"'day' d"), Variant(t)}, Variant(u"day 5")},
  });
}

// The mask holds three parts: the pattern, whether the text already contains the literals, and the
// blank character. With 0 the hyphen is inserted into 5551234; with 1 it is expected in the input.
// The signs > and < force upper and lower case. Unfilled positions show the blank, so 12 ends in
// two spaces.
TEST_F(SysFormat, FormatMaskText) {
  Check({
      {u"FormatMaskText", {Variant(u"000-0000;0;_"), Variant(u"5551234")}, Variant(u"555-1234")},
      {u"FormatMaskText", {Variant(u"000-0000;1;_"), Variant(u"555-1234")}, Variant(u"555-1234")},
      {u"FormatMaskText", {Variant(u">LL<ll;0;*"), Variant(u"abCD")}, Variant(u"ABcd")},
      {u"FormatMaskText", {Variant(u"00/00;0; "), Variant(u"12")}, Variant(u"12-  ")},
  });
}
