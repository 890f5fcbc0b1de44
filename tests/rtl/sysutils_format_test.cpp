// Number pictures (FormatFloat) and printf-like formatting (Format).
#include <gtest/gtest.h>

#include <functional>

#include "rtl/vx_exception.h"
#include "rtl/vx_sysutils.h"
#include "rtl/vx_varrec.h"

using namespace vx;

namespace {

// Checks the two ways of turning values into text: FormatFloat, steered by a digit picture, and
// Format, steered by percent conversions over a list of tagged arguments. Small helpers build
// those arguments, and the tables pair a format with its exact result or error message. The
// fixture pins the default settings, so separators and currency text do not depend on the machine.
// The last test replaces the argument list with a source that logs its reads.
class Formatting : public ::testing::Test {
protected:
  TFormatSettingsScope pin{DefaultFormatSettings()};
};

// In these helpers the tag and the field that is filled must agree, because VType tells a reader
// which field holds the value.
TVarRec Int(std::int32_t v) {
  TVarRec r;
  r.VType = TVarRec::vtInteger;
  r.VInteger = v;
  return r;
}
TVarRec Int64(std::int64_t v) {
  TVarRec r;
  r.VType = TVarRec::vtInt64;
  r.VInt64 = v;
  return r;
}
TVarRec Real(double v) {
  TVarRec r;
  r.VType = TVarRec::vtExtended;
  r.VExtended = v;
  return r;
}
TVarRec Text(const char16_t* v) {
  TVarRec r;
  r.VType = TVarRec::vtUnicodeString;
  r.VText = v;
  return r;
}
TVarRec Var(Variant v) {
  TVarRec r;
  r.VType = TVarRec::vtVariant;
  r.VVariant = std::move(v);
  return r;
}
TVarRec Bool(bool v) {
  TVarRec r;
  r.VType = TVarRec::vtBoolean;
  r.VBoolean = v;
  return r;
}

}  // namespace

TEST_F(Formatting, FormatFloatPictures) {
  struct Case {
    const char16_t* picture;
    double value;
    const char16_t* text;
  } cases[] = {
      {u"0.00", 3.14159, u"3.14"},
      {u"0.00", 0.125, u"0.13"},  // half away from zero, on the decimal digits
      {u"0", 2.5, u"3"},
      {u"0", -2.5, u"-3"},
      {u"#,##0.00", 1234567.891, u"1,234,567.89"},
      {u"#,##0", 999.5, u"1,000"},
      {u"#,##0", 12, u"12"},
      {u"0.##", 1, u"1"},
      {u"0.##", 1.5, u"1.5"},
      {u"000", 7, u"007"},
      {u"#.#", 123.45, u"123.5"},  // integer digits beyond the placeholders are all kept
      {u"000-0000", 1234567, u"123-4567"},
      {u"0.00E+00", 12345, u"1.23E+04"},
      {u"0.0E-0", 0.000123, u"1.2E-4"},
      {u"0.0e+000", 1234, u"1.2e+003"},
      {u"0.0E+00", 0, u"0.0E+00"},
      {u"0.00;(0.00)", -5.5, u"(5.50)"},
      {u"0.00;(0.00);\"zero\"", 0, u"zero"},
      {u"0.00;;nil", 0.001, u"nil"},  // rounds to zero: the zero section
      {u"0.00", -0.001, u"0.00"},     // no minus sign on a zero
      {u"\"$\"#,##0", -1234, u"-$1,234"},
      {u"'#'0", 5, u"#5"},
      {u"", 1.5, u"1.5"},
  };
  // Rounding comes before the section is chosen: 0.001 under "0.00;;nil" becomes zero and takes
  // the third section. A negative section supplies its own sign, so -5.5 gives "(5.50)", whereas a
  // single section gets the minus in front of its literals, as in "-$1,234". Rounding can also add
  // a group: 999.5 becomes "1,000".
  for (const Case& c : cases) EXPECT_EQ(FormatFloat(c.picture, c.value), c.text) << String(c.picture).toUtf8();
  TFormatSettings fs = DefaultFormatSettings();
  fs.DecimalSeparator = u',';
  fs.ThousandSeparator = u'.';
  // In a picture "," and "." only mark roles; the characters written come from the settings, so
  // the two appear swapped in the result.
  EXPECT_EQ(FormatFloat(u"#,##0.00", 1234.5, fs), u"1.234,50");
}

TEST_F(Formatting, FormatConversions) {
  struct Case {
    const char16_t* format;
    std::vector<TVarRec> args;
    const char16_t* text;
  } cases[] = {
      {u"%d-%s", {Int(5), Text(u"x")}, u"5-x"},
      {u"%5d|%-5d|%.3d", {Int(42), Int(42), Int(-5)}, u"   42|42   |-005"},
      {u"%d", {Int64(-9223372036854775807 - 1)}, u"-9223372036854775808"},
      {u"%x %.4x %x", {Int(255), Int(255), Int(-1)}, u"FF 00FF FFFFFFFF"},
      {u"%u", {Int(-1)}, u"4294967295"},
      {u"%p", {Int(255)}, u"000000FF"},
      {u"%f|%.1f|%.0f", {Real(3.14159), Real(0.25), Real(2.5)}, u"3.14|0.3|3"},
      {u"%f", {Int(2)}, u"2.00"},
      {u"%e", {Real(1234.5)}, u"1.23450000000000E+003"},
      {u"%.3e", {Real(-0.00012345)}, u"-1.23E-004"},
      {u"%g %g %.3g", {Real(0.5), Real(1e20), Real(3.14159)}, u"0.5 1E20 3.14"},
      {u"%n", {Real(1234567.891)}, u"1,234,567.89"},
      {u"%m|%m", {Real(1234.5), Real(-5)}, u"$1,234.50|-$5.00"},
      {u"%.2s|%6s|%-4s|", {Text(u"abc"), Text(u"ab"), Text(u"ab")}, u"ab|    ab|ab  |"},
      {u"%1:s %0:s %s", {Text(u"a"), Text(u"b")}, u"b a b"},
      {u"%*d|%-*.*f", {Int(5), Int(42), Int(6), Int(1), Real(2.25)}, u"   42|2.3   "},
      {u"100%%", {}, u"100%"},
      {u"%d %s", {Var(Variant(u"12")), Var(Variant(3.5))}, u"12 3.5"},
      {u"%S %D", {Text(u"up"), Int(1)}, u"up 1"},
  };
  // An explicit index also moves the running position: in "%1:s %0:s %s" the last conversion
  // continues after 0 and takes argument 1, giving "b a b". A star consumes an argument before the
  // value: 6, 1 and 2.25 under "%-*.*f" give "2.3" padded to six. Precision on %d counts digits
  // without the sign, so -5 becomes "-005".
  for (const Case& c : cases) EXPECT_EQ(Format(c.format, c.args), c.text) << String(c.format).toUtf8();
}

TEST_F(Formatting, FormatErrors) {
  struct Case {
    const char16_t* format;
    std::vector<TVarRec> args;
    const char16_t* message;
  } cases[] = {
      {u"%d", {Real(1.5)}, u"Format '%d' invalid or incompatible with argument"},
      {u"%s", {Int(1)}, u"Format '%s' invalid or incompatible with argument"},
      {u"%s", {Bool(true)}, u"Format '%s' invalid or incompatible with argument"},
      {u"%f", {Text(u"1")}, u"Format '%f' invalid or incompatible with argument"},
      {u"%z", {Int(1)}, u"Format '%z' invalid or incompatible with argument"},
      {u"abc %", {Int(1)}, u"Format 'abc %' invalid or incompatible with argument"},
      {u"%d %d", {Int(1)}, u"No argument for format '%d %d'"},
      {u"%3:d", {Int(1)}, u"No argument for format '%3:d'"},
  };
  // Two failures are told apart: a conversion that is malformed or does not suit its argument's
  // type, and one whose argument does not exist. Both messages quote the entire format, not just
  // the failing conversion.
  for (const Case& c : cases) {
    try {
      Format(c.format, c.args);
      ADD_FAILURE() << "no error for " << String(c.format).toUtf8();
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
  }
}

// Format reads only the arguments its conversions name, so a source over a
// large array (a script's Format(F, A)) converts those and no others.
TEST_F(Formatting, FormatReadsOnlyTheArgumentsItNames) {
  struct Counting final : TVarRecSource {
    // Mutable because At is const in the interface and still has to record the index asked for.
    mutable std::vector<std::size_t> read;
    // A count this large makes converting the whole array up front impractical, while the bounds
    // check still passes.
    std::size_t Count() const override { return 50'000'000; }
    TVarRec At(std::size_t Index) const override {
      read.push_back(Index);
      return Int(static_cast<std::int32_t>(Index));
    }
  } args;
  EXPECT_EQ(Format(u"%%|%7:d %d|%*d", args, DefaultFormatSettings()), u"%|7 8|       10");
  // "%%" reads nothing, "%7:d" reads 7, "%d" goes on to 8, and "%*d" takes its width from 9 and
  // its value from 10. Comparing the whole sequence also rules out reading an argument twice.
  EXPECT_EQ(args.read, (std::vector<std::size_t>{7, 8, 9, 10}));
  args.read.clear();
  EXPECT_EQ(Format(u"no arguments", args, DefaultFormatSettings()), u"no arguments");
  EXPECT_TRUE(args.read.empty());
}
