// The maths functions and the other services, called as a script calls them.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>
#include <vector>

#include "rtl/vx_dispatch.h"
#include "sys_fixture.h"

using namespace vx;
using namespace vxtest;

using SysMaths = SysLib;

// The cut to 32 bits can be followed in the Trunc row: 6000000000 fits a 64-bit integer, and
// taking away 4294967296 leaves 1705032704. In the same way 2147483648 keeps its bits but reads as
// the lowest Integer, written -2147483647 - 1 because the positive literal does not fit an int.
// True counts as -1 once it is used as a number, which is why Round of it gives -1.
TEST_F(SysMaths, RoundTruncAndIntCoerceThroughMultiplication) {
  Check({
      // Halves go to the even neighbour.
      {u"Round", {Variant(2.5)}, Variant(2)},
      {u"Round", {Variant(3.5)}, Variant(4)},
      {u"Round", {Variant(-2.5)}, Variant(-2)},
      {u"Round", {Variant(-2.6)}, Variant(-3)},
      {u"Round", {Variant(u"2.7")}, Variant(3)},
      {u"Round", {Variant(7)}, Variant(7)},
      {u"Round", {Variant(true)}, Variant(-1)},
      // The 64-bit value is cut to its low 32 bits.
      {u"Round", {Variant(4294967296.0 + 5)}, Variant(5)},
      {u"Round", {Variant(2147483648.0)}, Variant(-2147483647 - 1)},
      {u"Trunc", {Variant(-3.7)}, Variant(-3)},
      {u"Trunc", {Variant(3.99)}, Variant(3)},
      {u"Trunc", {Variant(std::int64_t{6000000000})}, Variant(1705032704)},
      // Int gives a real, though it is declared as Integer.
      {u"Int", {Variant(3.7)}, Variant(3.0)},
      {u"Int", {Variant(-3.7)}, Variant(-3.0)},
      {u"Int", {Variant(u"8.5")}, Variant(8.0)},
      {u"Abs", {Variant(-2)}, Variant(2.0)},
      {u"Abs", {Variant(u"-1.5")}, Variant(1.5)},
      {u"Sqrt", {Variant(16)}, Variant(4.0)},
      {u"Exp", {Variant(0)}, Variant(1.0)},
      {u"Ln", {Variant(1)}, Variant(0.0)},
      {u"Sin", {Variant(0)}, Variant(0.0)},
      {u"Cos", {Variant(0)}, Variant(1.0)},
      {u"ArcTan", {Variant(0)}, Variant(0.0)},
      {u"Tan", {Variant(0)}, Variant(0.0)},
  });
}

// These results cannot be compared exactly: -3.7 and pi / 6 have no exact binary form, so each
// answer may be off in its last digits. The kind is still checked strictly, since a function of
// this group must give a real even for an Integer or text argument.
TEST_F(SysMaths, RealResultsWithinRoundingError) {
  struct Case {
    const char16_t* function;
    Variant arg;
    double result;
  } cases[] = {
      {u"Frac", Variant(-3.7), -0.7},
      {u"Frac", Variant(3.25), 0.25},
      {u"Sin", Variant(std::numbers::pi / 6), 0.5},
      {u"Cos", Variant(std::numbers::pi / 3), 0.5},
      {u"Tan", Variant(std::numbers::pi / 4), 1.0},
      {u"ArcTan", Variant(1), std::numbers::pi / 4},
      {u"Exp", Variant(1), std::numbers::e},
      {u"Ln", Variant(std::numbers::e), 1.0},
      {u"Sqrt", Variant(u"2"), std::numbers::sqrt2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(String(c.function).toUtf8());
    Variant r = Call(c.function, {c.arg});
    EXPECT_EQ(r.VarType(), varDouble);
    EXPECT_NEAR(r.RawDouble(), c.result, 1e-12);
  }
  // Pi involves no arithmetic on an argument, so it has to equal the library constant to the last
  // bit and gets no tolerance.
  Variant pi = Call(u"Pi");
  EXPECT_EQ(pi.VarType(), varDouble);
  EXPECT_EQ(pi.RawDouble(), std::numbers::pi);
}

// The error class depends on how the value fails. Ln(-1) has no real result, while Ln(0) is a pole
// and counts as a division by zero; Exp(1000) passes the largest double, about 1.8e308.
// Round(1e30) and Trunc(-1e19) lie outside the 64-bit range of about 9.2e18 either way, so they
// raise instead of being cut to 32 bits. A text that is no number and Null fail as casts, but an
// array fails as an invalid operation.
TEST_F(SysMaths, FailuresAreFloatingPointAndConversionErrors) {
  struct Case {
    const char16_t* function;
    Variant arg;
    const char16_t* error;
  } cases[] = {
      {u"Sqrt", Variant(-1), u"EInvalidOp"},
      {u"Ln", Variant(-1), u"EInvalidOp"},
      {u"Ln", Variant(0), u"EZeroDivide"},
      {u"Exp", Variant(1000), u"EOverflow"},
      {u"Sin", Variant(INFINITY), u"EInvalidOp"},
      {u"Frac", Variant(INFINITY), u"EInvalidOp"},
      {u"Round", Variant(1e30), u"EInvalidOp"},
      {u"Trunc", Variant(-1e19), u"EInvalidOp"},
      {u"Round", Variant(u"abc"), u"EVariantTypeCastError"},
      {u"Abs", Variant::Null(), u"EVariantTypeCastError"},
      {u"Cos", Variant::ArrayOf({Variant(1)}), u"EVariantInvalidOpError"},
  };
  for (const Case& c : cases) {
    // The error name is part of the trace because Ln, Round and others stand in the table more
    // than once.
    SCOPED_TRACE(String(c.function).toUtf8() + " " + String(c.error).toUtf8());
    EXPECT_EQ(Raises(c.function, {c.arg}), c.error);
  }
}

using SysOther = SysLib;

// Inc and Dec use the engine's + and -: the step defaults to 1, an Integer
// that overflows continues as a real, and a text is added to as the operator does.
TEST_F(SysOther, IncAndDecWriteBackTheOperatorsResult) {
  struct Case {
    const char16_t* function;
    // An initializer_list does not own its elements. The arrays behind these lists live as long as
    // the cases table, so a list must not be kept beyond it.
    std::initializer_list<Variant> args;
    Variant result;
  } cases[] = {
      {u"Inc", {Variant(41)}, Variant(42)},
      {u"Inc", {Variant(41), Variant(5)}, Variant(46)},
      {u"Dec", {Variant(41)}, Variant(40)},
      {u"Dec", {Variant(41), Variant(-9)}, Variant(50)},
      {u"Inc", {Variant(2147483647)}, Variant(2147483648.0)},
      {u"Inc", {Variant(1.5), Variant(1)}, Variant(2.5)},
      {u"Inc", {Variant(std::int64_t{1} << 40)}, Variant((std::int64_t{1} << 40) + 1)},
      {u"Inc", {Variant(u"ab"), Variant(u"c")}, Variant(u"abc")},
  };
  for (const Case& c : cases) {
    // Dereferencing begin() needs at least one argument in every row.
    SCOPED_TRACE(String(c.function).toUtf8() + " " + Show(*c.args.begin()).toUtf8());
    EXPECT_TRUE(Call(c.function, c.args).IsEmpty());
    // Inc and Dec return nothing; the new value is read back from the first argument. The kind is
    // checked apart from the value so that 2147483647 + 1 has to come back as a real, while 2^40 +
    // 1 has to stay a 64-bit integer.
    EXPECT_EQ(Out(0).VarType(), c.result.VarType());
    EXPECT_TRUE(VarEquals(Out(0), c.result)) << Show(Out(0)).toUtf8();
  }
  EXPECT_EQ(Raises(u"Inc", {Variant::ArrayOf({Variant(1)})}), u"EVariantInvalidOpError");
}

TEST_F(SysOther, RaiseExceptionRaisesAPlainException) {
  try {
    Call(u"RaiseException", {Variant(u"boom: 42")});
    // Reached only if the call returns normally. FAIL records the failure and leaves the test
    // without throwing, so the handler below does not catch it.
    FAIL() << "no exception";
  } catch (const Exception& e) {
    // The handler also catches descendants of Exception, so the exact class name is compared to
    // rule them out.
    EXPECT_EQ(e.ClassName(), u"Exception");
    EXPECT_EQ(e.Message(), u"boom: 42");
  }
}

TEST_F(SysOther, ShowMessageGoesThroughTheHostsHandler) {
  std::vector<String> shown;
  // The handler holds a reference to the local list, so it must be taken out again before the test
  // ends.
  TvxShowMessageHandler previous = vxSetShowMessageHandler([&shown](const String& m) { shown.push_back(m); });
  Call(u"ShowMessage", {Variant(u"Привет")});
  Call(u"ShowMessage", {Variant(2.5)});
  Call(u"ShowMessage", {Variant(true)});
  EXPECT_EQ(shown, (std::vector<String>{u"Привет", u"2.5", u"True"}));
  vxSetShowMessageHandler(previous);

  // The default writes the text and one line feed to standard output.
  testing::internal::CaptureStdout();
  Call(u"ShowMessage", {Variant(u"Привет, мир")});
  // An empty message still gives its line feed, hence the two at the end of the expected output.
  Call(u"ShowMessage", {Variant(u"")});
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Привет, мир\n\n");

  // An empty handler restores the default.
  vxSetShowMessageHandler([](const String&) {});
  // The silent handler set just before gives this call something to replace: if nullptr were
  // ignored, the capture below would stay empty.
  vxSetShowMessageHandler(nullptr);
  testing::internal::CaptureStdout();
  Call(u"ShowMessage", {Variant(7)});
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "7\n");
}

TEST_F(SysOther, RandomStaysInTheUnitIntervalAndRandomizeReseeds) {
  std::set<double> seen;
  for (int i = 0; i < 2000; ++i) {
    Variant r = Call(u"Random");
    ASSERT_EQ(r.VarType(), varDouble);
    ASSERT_GE(r.RawDouble(), 0.0);
    ASSERT_LT(r.RawDouble(), 1.0);
    seen.insert(r.RawDouble());
  }
  // The set drops repeated values, so 2000 draws may contain only a few duplicates.
  EXPECT_GT(seen.size(), 1990u);
  double lowHalf = 0;
  // Each comparison adds 0 or 1, so the sum is the number of values below one half. With about
  // 2000 values the share typically strays by about 0.011, which leaves the 0.05 tolerance wide
  // enough for chance.
  for (double v : seen) lowHalf += v < 0.5;
  EXPECT_NEAR(lowHalf / static_cast<double>(seen.size()), 0.5, 0.05);

  // Reseeds in quick succession each start a sequence of their own (the clock
  // alone can read the same, or two clocks can advance alike).
  EXPECT_TRUE(Call(u"Randomize").IsEmpty());
  std::set<double> firsts;
  for (int i = 0; i < 500; ++i) {
    Call(u"Randomize");
    firsts.insert(Call(u"Random").RawDouble());
  }
  // A single repeated first value would make the set smaller than the 500 reseeds.
  EXPECT_EQ(firsts.size(), 500u);
}

// A text is valid as an Integer only within 32 bits: 2147483647 passes and 2147483648 does not.
// Blanks around the number are accepted, an empty text is not. Dates are checked against the
// calendar, so 29 February passes in 2024 but not in 2023.
TEST_F(SysOther, ValidityTestsAnswerWithoutRaising) {
  struct Case {
    const char16_t* function;
    Variant arg;
    bool result;
  } cases[] = {
      {u"ValidInt", Variant(u"123"), true},
      {u"ValidInt", Variant(u" -7 "), true},
      {u"ValidInt", Variant(u"12a"), false},
      {u"ValidInt", Variant(u"2147483647"), true},
      {u"ValidInt", Variant(u"2147483648"), false},
      {u"ValidInt", Variant(u""), false},
      {u"ValidInt", Variant(u"1.5"), false},
      {u"ValidInt", Variant(42), true},
      {u"ValidFloat", Variant(u"1.5"), true},
      {u"ValidFloat", Variant(u"-1.5e3"), true},
      {u"ValidFloat", Variant(u"1.5x"), false},
      {u"ValidFloat", Variant(u""), false},
      {u"ValidDate", Variant(u"2024-02-29"), true},
      {u"ValidDate", Variant(u"2023-02-29"), false},
      {u"ValidDate", Variant(u"tomorrow"), false},
      // A date value is written as DateToStr writes it and read back.
      {u"ValidDate", Variant::FromDate(EncodeDate(2024, 2, 29) + 0.5), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(String(c.function).toUtf8() + " " + Show(c.arg).toUtf8());
    Variant r = Call(c.function, {c.arg});
    EXPECT_EQ(r.VarType(), varBoolean);
    EXPECT_EQ(r.AsBoolean(), c.result);
  }
  EXPECT_TRUE(Call(u"ValidDate", {Call(u"Now")}).AsBoolean());
  // An argument without a text raises before the test.
  EXPECT_EQ(Raises(u"ValidInt", {Variant::Null()}), u"EVariantTypeCastError");
  EXPECT_EQ(Raises(u"ValidDate", {Variant::ArrayOf({Variant(1)})}), u"EVariantTypeCastError");
}

// The path runs up to and including the last backslash, slash or colon, whichever comes latest:
// "dir/sub\file" gives "dir/sub\" and "C:file.txt" gives "C:". Without any of them the result is
// empty.
TEST_F(SysOther, ExtractFilePath) {
  struct Case {
    const char16_t* name;
    const char16_t* path;
  } cases[] = {
      {u"C:\\dir\\file.txt", u"C:\\dir\\"},
      {u"file.txt", u""},
      {u"C:file.txt", u"C:"},
      {u"\\\\server\\share\\", u"\\\\server\\share\\"},
      {u"/home/user/file.txt", u"/home/user/"},
      {u"dir/sub\\file", u"dir/sub\\"},
      {u"", u""},
  };
  for (const Case& c : cases) EXPECT_EQ(Call(u"ExtractFilePath", {Variant(c.name)}).AsString(), c.path);
}

TEST_F(SysOther, VarArrayCreateAndVarType) {
  Variant a = Call(u"VarArrayCreate", {Array({Variant(1), Variant(5)}), Variant(varInteger)});
  EXPECT_EQ(a.VarType(), varArray | varInteger);
  EXPECT_EQ(a.LowBound(1), 1);
  EXPECT_EQ(a.HighBound(1), 5);
  EXPECT_EQ(Call(u"Length", {a}).AsInteger(), 5);

  // The bounds are one flat list of low and high pairs, so four values make two dimensions, 0..1
  // and -2..2. The text "-2" and the real 2.0 are converted to integers on the way.
  Variant m = Call(u"VarArrayCreate", {Array({Variant(0), Variant(1), Variant(u"-2"), Variant(2.0)}),
                                       Variant(varVariant)});
  EXPECT_EQ(m.DimCount(), 2);
  EXPECT_EQ(m.LowBound(2), -2);
  EXPECT_EQ(m.HighBound(2), 2);
  // Elements of a new Variant array start out empty; the indexes follow the bounds, so -2 is the
  // first in the second dimension.
  EXPECT_TRUE(m.GetElement({1, -2}).IsEmpty());

  struct Case {
    Variant value;
    TVarType kind;
  } kinds[] = {
      {Variant(u"abc"), varUString},
      {Variant::Null(), varNull},
      {Variant(), varEmpty},
      {Variant(3), varInteger},
      {Variant(2.5), varDouble},
      {Variant(true), varBoolean},
      {Variant::FromDate(1), varDate},
      {Variant(std::int64_t{1}), varInt64},
      {Call(u"VarArrayCreate", {Array({Variant(0), Variant(1)}), Variant(varVariant)}), varArray | varVariant},
  };
  for (const Case& c : kinds) {
    Variant r = Call(u"VarType", {c.value});
    EXPECT_EQ(r.VarType(), varWord);
    EXPECT_EQ(r.AsInteger(), c.kind);
  }
  // The array flag 8192 plus the Variant kind 12 gives 8204. The index 8 picks the array row, so
  // rows added before it would shift it.
  EXPECT_EQ(Call(u"VarType", {kinds[8].value}).AsInteger(), 8204);

  // Bounds must come in pairs, and a high bound two below the low one is refused. The element kind
  // may be neither empty nor itself an array. Bounds that are no array, or that cannot be
  // converted, raise errors of other classes.
  struct Bad {
    Variant bounds;
    int kind;
    const char16_t* error;
  } bad[] = {
      {Array({Variant(0), Variant(1), Variant(2)}), varInteger, u"EVariantArrayCreateError"},
      {Array({Variant(0)}), varInteger, u"EVariantArrayCreateError"},
      {Array({Variant(0), Variant(-2)}), varInteger, u"EVariantArrayCreateError"},
      {Array({Variant(0), Variant(1)}), varEmpty, u"EVariantArrayCreateError"},
      {Array({Variant(0), Variant(1)}), varArray | varVariant, u"EVariantArrayCreateError"},
      {Array({Variant(0), Variant(1 << 30)}), varVariant, u"EVariantArrayCreateError"},
      {Variant(5), varInteger, u"EVariantArrayError"},
      {Array({Variant(u"a"), Variant(1)}), varInteger, u"EVariantTypeCastError"},
  };
  for (const Bad& b : bad) EXPECT_EQ(Raises(u"VarArrayCreate", {b.bounds, Variant(b.kind)}), b.error);
  // 64 dimensions are the most; 65 pairs of bounds are too many.
  std::vector<Variant> pairs;
  for (int i = 0; i < 65; ++i) {
    pairs.push_back(Variant(0));
    pairs.push_back(Variant(0));
  }
  Variant many = Variant::CreateArray({TVarArrayBound{0, 129}});
  for (int i = 0; i < 130; ++i) many.SetElement({i}, pairs[static_cast<size_t>(i)]);
  EXPECT_EQ(Raises(u"VarArrayCreate", {many, Variant(varVariant)}), u"EVariantArrayCreateError");
  Variant most = Variant::CreateArray({TVarArrayBound{0, 127}});
  for (int i = 0; i < 128; ++i) most.SetElement({i}, Variant(0));
  // Each of the 64 dimensions runs from 0 to 0, so the largest allowed number of dimensions still
  // needs just one element.
  EXPECT_EQ(Call(u"VarArrayCreate", {most, Variant(varVariant)}).DimCount(), 64);
}

namespace {

// An automation object that counts the live instances.
class TProbe : public IDispatch {
public:
  // Shared by all instances, so a leaked or doubly created object shows up in the count.
  static inline int Live = 0;
  TProbe() { ++Live; }
  ~TProbe() override { --Live; }
};

}  // namespace

TEST_F(SysOther, CreateOleObjectLooksTheNameUpInTheRegistry) {
  // The factory returns the object with a reference already taken. The value made from it must end
  // up with that reference alone, or the object would outlive it.
  vxRegisterOleClass(u"Vexlang.TestProbe", [] {
    auto* p = new TProbe;
    p->AddRef();
    return p;
  });
  {
    // The name is registered in mixed case and asked for in lower case, so the lookup has to
    // ignore case.
    Variant obj = Call(u"CreateOleObject", {Variant(u"vexlang.testprobe")});
    EXPECT_EQ(obj.VarType(), varDispatch);
    ASSERT_NE(obj.RawDispatch(), nullptr);
    // The value holds the one reference there is.
    EXPECT_EQ(obj.RawDispatch()->RefCount(), 1);
    EXPECT_EQ(TProbe::Live, 1);
  }
  // Leaving the block destroyed the value, and with it the last reference, so the probe must be
  // gone.
  EXPECT_EQ(TProbe::Live, 0);
  // Once unregistered, the name fails with the same error as one this test never registered, and
  // the entry does not stay behind for other tests.
  vxUnregisterOleClass(u"Vexlang.TestProbe");
  EXPECT_EQ(Raises(u"CreateOleObject", {Variant(u"Vexlang.TestProbe")}), u"EOleError");
  EXPECT_EQ(Raises(u"CreateOleObject", {Variant(u"Word.Application")}), u"EOleError");
}
