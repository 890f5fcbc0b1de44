// Type rules, literal values, format argument lists and position texts.
#include <gtest/gtest.h>

#include "engine/vx_iinterpreter.h"
#include "rtl/vx_exception.h"

using namespace vx;

namespace {

// Checks the free functions that work on type names, literal text, variant arrays and position
// texts. The type tests share a fixture whose script scope holds a few type names and two related
// classes, since names are looked up there before kinds are compared. TypesCompatible gives the
// general rule, and AssignCompatible is tested against it on real items to show where assignment
// is stricter. The literal, argument list and position tests need no scope.
class TBase : public TObject {
  VX_CLASS(TBase, TObject)
};
class TDerived : public TBase {
  VX_CLASS(TDerived, TBase)
};

// Each test gets a fresh scope, so an item added by one cannot change a lookup in another. Two
// names map to fvtFloat, and each class is registered with its ancestor's name.
struct TypeScope : ::testing::Test {
  TvxScript s;
  void SetUp() override {
    s.AddType(u"Integer", fvtInt);
    s.AddType(u"Extended", fvtFloat);
    s.AddType(u"Real", fvtFloat);
    s.Add(u"TBase", new TvxClassVariable(TBase::StaticClass(), u"TObject"));
    s.Add(u"TDerived", new TvxClassVariable(TDerived::StaticClass(), u"TBase"));
  }
};

}  // namespace

TEST_F(TypeScope, StrToVarTypeIgnoresCaseAndDefaultsToClass) {
  EXPECT_EQ(StrToVarType(u"real", &s), fvtFloat);
  EXPECT_EQ(StrToVarType(u"EXTENDED", &s), fvtFloat);
  // An unknown name raises nothing and counts as a class, so a misspelt type name shows up only
  // later, as a class that matches nothing.
  EXPECT_EQ(StrToVarType(u"Unregistered", &s), fvtClass);
  s.AddVariable(u"SomeVar", u"Integer", Variant(1));
  EXPECT_EQ(StrToVarType(u"somevar", &s), fvtInt);  // any item counts
}

TEST_F(TypeScope, CompatibilityMatrix) {
  // The rule is not symmetric: the first type is the one that receives. TBase takes TDerived but
  // not the reverse, and fvtInt takes fvtFloat while fvtFloat refuses fvtInt64. Enum names are
  // compared without regard to case.
  struct Case { TvxVarType a; const char16_t* an; TvxVarType b; const char16_t* bn; bool ok; } cases[] = {
      {fvtInt, u"", fvtFloat, u"", true},       {fvtFloat, u"", fvtInt64, u"", false},
      {fvtFloat, u"", fvtEnum, u"E", false},     {fvtInt64, u"", fvtFloat, u"", true},
      {fvtString, u"", fvtChar, u"", true},      {fvtString, u"", fvtInt, u"", false},
      {fvtBool, u"", fvtInt, u"", false},        {fvtVariant, u"", fvtConstructor, u"", true},
      {fvtConstructor, u"", fvtVariant, u"", false}, {fvtArray, u"", fvtVariant, u"", true},
      {fvtEnum, u"TColor", fvtEnum, u"tcolor", true}, {fvtEnum, u"TColor", fvtEnum, u"TStyle", false},
      {fvtClass, u"TBase", fvtClass, u"TDerived", true}, {fvtClass, u"TDerived", fvtClass, u"TBase", false},
      {fvtClass, u"TBase", fvtClass, u"TNowhere", false}, {fvtInt, u"", fvtEnum, u"E", true},
  };
  for (auto& c : cases)
    EXPECT_EQ(TypesCompatible({c.a, c.an}, {c.b, c.bn}, &s), c.ok) << int(c.a) << " " << int(c.b);
}

TEST_F(TypeScope, AssignCompatibleForbidsFloatIntoInteger) {
  TvxVariable i(u"i", fvtInt, u"Integer"), f(u"f", fvtFloat, u"Extended"), l(u"l", fvtInt64, u"Int64");
  EXPECT_TRUE(TypesCompatible(i.TypeRec(), f.TypeRec(), &s));
  // The general rule accepts this pair, but assignment refuses a float for fvtInt. An fvtInt64
  // target still takes one.
  EXPECT_FALSE(AssignCompatible(&i, &f, &s));
  EXPECT_TRUE(AssignCompatible(&l, &f, &s));
  EXPECT_TRUE(AssignCompatible(&f, &i, &s));
}

TEST(ITools, ParserStringToVariant) {
  // The first two rows sit on either side of the 32-bit limit, where the kind moves from
  // varInteger to varInt64. For text only the outer quotes are removed; an inner quote stays as it
  // is.
  struct Case { const char16_t* text; TVarType kind; Variant value; } cases[] = {
      {u"2147483647", varInteger, Variant(2147483647)},
      {u"2147483648", varInt64, Variant(std::int64_t{2147483648})},
      {u"$FF", varInteger, Variant(255)},
      {u"1.5", varDouble, Variant(1.5)},
      {u"1.5E3", varDouble, Variant(1500.0)},
      {u"'abc'", varUString, Variant(u"abc")},
      {u"'it's'", varUString, Variant(u"it's")},
      {u"''", varUString, Variant(u"")},
  };
  for (auto& c : cases) {
    Variant v = ParserStringToVariant(c.text);
    EXPECT_EQ(v.VarType(), c.kind) << String(c.text).toUtf8();
    EXPECT_TRUE(VarEquals(v, c.value)) << String(c.text).toUtf8();
  }
  EXPECT_TRUE(ParserStringToVariant(String()).IsNull());
  // A malformed number raises as a whole; its leading part 1.2 is not returned.
  EXPECT_THROW(ParserStringToVariant(u"1.2.3x"), EConvertError);
}

TEST(ITools, VariantToVarRecByElementKind) {
  Variant a = Variant::ArrayOf({Variant(1), Variant(2.5), Variant(u"x"), Variant(true), Variant::Null(),
                                Variant(std::int64_t{1} << 40)});
  TVarRecList list;
  VariantToVarRec(a, list);
  ASSERT_EQ(list.size(), 6u);
  EXPECT_EQ(list[0].VType, TVarRec::vtInteger);
  EXPECT_EQ(list[0].VInteger, 1);
  EXPECT_EQ(list[1].VType, TVarRec::vtExtended);
  EXPECT_EQ(list[1].VExtended, 2.5);
  EXPECT_EQ(list[2].VType, TVarRec::vtUnicodeString);
  EXPECT_EQ(list[2].VText, u"x");
  EXPECT_EQ(list[3].VType, TVarRec::vtBoolean);
  EXPECT_TRUE(list[3].VBoolean);
  // Null has no element kind of its own here and is passed on as the integer 0.
  EXPECT_EQ(list[4].VType, TVarRec::vtInteger);
  EXPECT_EQ(list[4].VInteger, 0);
  EXPECT_EQ(list[5].VType, TVarRec::vtInt64);
  ClearVarRec(list);
  EXPECT_TRUE(list.empty());
  // A single value is refused; the argument must be an array even for one element.
  EXPECT_THROW(VariantToVarRec(Variant(1), list), EVariantError);
}

TEST(ITools, PosToPoint) {
  // The text puts Y first, so "12:7" is Y 12 and X 7. Empty text gives 0, 0, but text without a
  // colon or with a part that is no number raises.
  TPoint p = vxPosToPoint(u"12:7");
  EXPECT_EQ(p.X, 7);
  EXPECT_EQ(p.Y, 12);
  p = vxPosToPoint(String());
  EXPECT_EQ(p.X, 0);
  EXPECT_EQ(p.Y, 0);
  for (auto bad : {u"12", u"a:b", u"1:x"}) EXPECT_THROW(vxPosToPoint(bad), EConvertError) << String(bad).toUtf8();
}
