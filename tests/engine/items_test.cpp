// Plain items: typed writes, hooks, text variables, parameters; the class records of the engine's items.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/vx_iinterpreter.h"
#include "rtl/vx_exception.h"

using namespace vx;

// Exercises single items built directly in each test, without executing a script. The write tests
// follow a value through SetValue: it is converted to the declared kind, offered to OnSetVarValue,
// and stored unless the hook refuses it. Reads go the other way, with OnGetVarValue seeing the
// stored value and able to substitute its own result. Until the first write a plain variable reads
// as Null, while a text variable already reads as an empty string. The later tests cover type
// names, parameter counts, name case, agreement of the class records with the C++ hierarchy, and
// the descriptive fields.
TEST(Items, NewItemsReadAsNullOrEmptyText) {
  TvxVariable v(u"v", fvtInt, u"Integer");
  EXPECT_TRUE(v.GetValue().IsNull());
  TvxStringVariable s(u"s", fvtString, u"String");
  EXPECT_EQ(s.GetValue().VarType(), varUString);
  EXPECT_EQ(s.GetValue().AsString(), u"");
}

TEST(Items, TypedWriteConvertsByDeclaredKind) {
  // Kind and value are checked separately, since the stored type matters as well as the number.
  // Halves round to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4. A date written to a Float
  // variable stays varDate instead of becoming varDouble.
  struct Case { TvxVarType typ; Variant in; TVarType kind; Variant expect; } cases[] = {
      {fvtInt, Variant(2.5), varInteger, Variant(2)},
      {fvtInt, Variant(3.5), varInteger, Variant(4)},
      {fvtInt, Variant(u"12"), varInteger, Variant(12)},
      {fvtFloat, Variant(3), varDouble, Variant(3.0)},
      {fvtFloat, Variant::FromDate(45000.25), varDate, Variant::FromDate(45000.25)},
      {fvtBool, Variant(1), varBoolean, Variant(true)},
      {fvtString, Variant(7), varUString, Variant(u"7")},
      {fvtInt64, Variant(7), varInt64, Variant(std::int64_t{7})},
      {fvtChar, Variant(u"xy"), varUString, Variant(u"xy")},  // no conversion for Char
      {fvtVariant, Variant::Null(), varNull, Variant::Null()},
  };
  for (auto& c : cases) {
    // The type name is left empty, so c.typ alone has to select the conversion.
    TvxVariable v(u"v", c.typ, String());
    v.SetValue(c.in);
    EXPECT_EQ(v.GetValue().VarType(), c.kind) << int(c.typ);
    EXPECT_TRUE(VarEquals(v.GetValue(), c.expect)) << int(c.typ);
  }
}

TEST(Items, FailedConversionKeepsTheOldValueAndSkipsTheHook) {
  TvxVariable v(u"v", fvtInt, u"Integer");
  v.SetValue(Variant(5));
  int hookCalls = 0;
  // Installed after the successful write of 5, so the counter can only be raised by the failing
  // writes below. It staying at 0 shows that conversion comes before the hook.
  v.OnSetVarValue = [&](const String&, TvxVarType, const Variant&, Variant&, bool&) { ++hookCalls; };
  EXPECT_THROW(v.SetValue(Variant::Null()), EVariantError);
  // 1e10 is numeric but exceeds the 32-bit maximum of 2147483647, so the write must throw instead
  // of wrapping or truncating.
  EXPECT_THROW(v.SetValue(Variant(1e10)), EVariantError);
  EXPECT_THROW(v.SetValue(Variant(u"abc")), Exception);
  EXPECT_EQ(v.GetValue().AsInteger(), 5);
  EXPECT_EQ(hookCalls, 0);
}

TEST(Items, ReadOnlyWritesAreIgnored) {
  TvxVariable v(u"c", fvtInt, u"Integer");
  v.SetValue(Variant(1));
  v.SetIsReadOnly(true);
  // The write is dropped silently: no exception is expected, and the 1 stored before the flag was
  // set remains.
  v.SetValue(Variant(2));
  EXPECT_EQ(v.GetValue().AsInteger(), 1);
}

TEST(Items, WriteHookMayRefuseOrReplace) {
  TvxVariable v(u"v", fvtInt, u"Integer");
  v.SetValue(Variant(1));
  // The hook steers the write through its two reference parameters: accept = false drops it, and
  // assigning nv changes what is stored. The old value is 1 in both calls, because the first write
  // came before the hook was installed and the refused -3 left that value in place.
  v.OnSetVarValue = [](const String& name, TvxVarType, const Variant& old, Variant& nv, bool& accept) {
    EXPECT_EQ(name, u"v");
    if (nv.AsInteger() < 0) accept = false;
    if (nv.AsInteger() == 100) nv = Variant(99);
    EXPECT_EQ(old.AsInteger(), 1);
  };
  v.SetValue(Variant(-3));
  EXPECT_EQ(v.GetValue().AsInteger(), 1);
  v.SetValue(Variant(100));
  EXPECT_EQ(v.GetValue().AsInteger(), 99);

  TvxStringVariable s(u"s", fvtString, u"String");
  s.SetValue(Variant(u"keep"));
  s.OnSetVarValue = [](const String&, TvxVarType, const Variant&, Variant& nv, bool& accept) {
    if (nv.AsString() == u"no") accept = false;
    nv = Variant(u"ignored");  // text variables do not take the hook's replacement
  };
  s.SetValue(Variant(u"no"));
  EXPECT_EQ(s.GetValue().AsString(), u"keep");
  s.SetValue(Variant(u"yes"));
  EXPECT_EQ(s.GetValue().AsString(), u"yes");
}

TEST(Items, ReadHookReturningNullYieldsTheStoredValue) {
  TvxVariable v(u"v", fvtInt, u"Integer");
  v.SetValue(Variant(7));
  bool giveNull = true;
  // giveNull is captured by reference, so flipping it below changes the installed hook. Null means
  // "no replacement" and yields the stored 7; otherwise the hook computes 7 * 2 = 14 at read time.
  v.OnGetVarValue = [&](const String&, TvxVarType, const Variant& old) {
    return giveNull ? Variant::Null() : Variant(old.AsInteger() * 2);
  };
  EXPECT_EQ(v.GetValue().AsInteger(), 7);
  giveNull = false;
  EXPECT_EQ(v.GetValue().AsInteger(), 14);
}

// A program hands its hooks to every variable it declares, set or not: an
// unset one must leave the variable unhooked, and a copy must outlive and stay
// apart from the hook it came from.
TEST(Items, HooksCopiedFromAProgramStayApartAndUnsetStaysUnset) {
  TvxVariable v(u"v", fvtInt, u"Integer");
  TvxGetVariableValueEvent unset;
  v.OnGetVarValue = unset;
  // Assigning an empty event must leave the member testing false; a wrapper around the empty event
  // would test true and then be called on the next read.
  EXPECT_FALSE(v.OnGetVarValue);
  v.SetValue(Variant(4));
  EXPECT_EQ(v.GetValue().AsInteger(), 4);

  int factor = 3;
  TvxVariable w(u"w", fvtInt, u"Integer");
  {
    TvxVariable source(u"s", fvtInt, u"Integer");
    // factor is captured by value, so the callable carries its own 3.
    source.OnGetVarValue = TvxGetVariableValueEvent(
        [factor](const String&, TvxVarType, const Variant& old) { return Variant(old.AsInteger() * factor); });
    w.OnGetVarValue = source.OnGetVarValue;
    // Clearing the source hook, and then destroying source at the end of the block, must not
    // affect the copy in w: the later read still gives 5 * 3 = 15.
    source.OnGetVarValue = nullptr;
    EXPECT_FALSE(source.OnGetVarValue);
  }
  ASSERT_TRUE(w.OnGetVarValue);
  w.SetValue(Variant(5));
  EXPECT_EQ(w.GetValue().AsInteger(), 15);
  // Assigning the unset event also removes an existing hook, so the read falls back to the stored
  // 5 instead of 15.
  w.OnGetVarValue = unset;
  EXPECT_EQ(w.GetValue().AsInteger(), 5);
}

TEST(Items, FullTypeNamesAndRequiredParameters) {
  // For the built-in kinds the full name comes from the kind, so Byte reads as Integer and Real as
  // Extended. The class and enum cases return the given type name, while a constructor reads as
  // Variant whatever name it has.
  struct Case { TvxVarType typ; const char16_t* typeName; const char16_t* full; } cases[] = {
      {fvtInt, u"Byte", u"Integer"}, {fvtBool, u"", u"Boolean"},    {fvtFloat, u"Real", u"Extended"},
      {fvtChar, u"", u"Char"},       {fvtString, u"", u"String"},   {fvtClass, u"TList", u"TList"},
      {fvtArray, u"", u"Array"},     {fvtVariant, u"", u"Variant"}, {fvtEnum, u"TColorKind", u"TColorKind"},
      {fvtConstructor, u"X", u"Variant"}, {fvtInt64, u"", u"Int64"},
  };
  for (auto& c : cases) EXPECT_EQ(TvxVariable(u"x", c.typ, c.typeName).GetFullTypeName(), c.full);

  TvxCustomVariable m(u"m", fvtVariant, String());
  m.Add(new TvxParamItem(u"a", fvtInt, u"Integer", false, false));
  // The true in fourth place takes b out of the required count, leaving a and c. The true in fifth
  // place makes c a var parameter, which still counts as required.
  m.Add(new TvxParamItem(u"b", fvtInt, u"Integer", true, false));
  m.Add(new TvxParamItem(u"c", fvtInt, u"Integer", false, true));
  EXPECT_EQ(m.GetNumberOfRequiredParams(), 2);
  EXPECT_TRUE(m.Params(2)->IsVarParam());
  // Indexes start at 0, so with three parameters 3 is the first one out of range.
  EXPECT_THROW(m.Params(3), EListError);
}

TEST(Items, UppercaseNameIsLocaleAware) {
  TvxVariable v(u"Экран_курсор", fvtInt, String());
  // The Cyrillic letters must change too, which an ASCII-only conversion would miss; the
  // underscore stays as it is.
  EXPECT_EQ(v.UppercaseName(), u"ЭКРАН_КУРСОР");
}

namespace {

// Every engine class a cast by class record (vxAs) asks about, checked against
// dynamic_cast over objects of the classes the builder meets: a class whose
// record names another parent than its C++ base would make the two differ.
template <class T>
void ExpectRecordCastsAgree(const std::vector<std::pair<const char*, TObject*>>& Objects, const char* Target) {
  // Comparing the resulting pointers also covers the negative cases: where dynamic_cast gives
  // null, vxAs must give null too.
  for (const auto& [name, obj] : Objects)
    EXPECT_EQ(vxAs<T>(obj), dynamic_cast<T*>(obj)) << name << " as " << Target;
}

}  // namespace

TEST(Items, ClassRecordsFollowTheEngineHierarchy) {
  // Declared first and therefore destroyed last, after the objects below that were given its
  // address.
  TvxScript script;
  TvxVariable var(u"v", fvtInt, u"Integer");
  TvxStringVariable text(u"s", fvtString, u"String");
  TvxParamItem param(u"p", fvtInt, u"Integer", false, false);
  TvxProcVariable proc(u"f", fvtInt, u"Integer", &script, true);
  TvxMethodHelper method(u"function Twice(x: Integer): Integer", &script);
  TvxStringHelper chars;
  TvxDesignator path(&script);
  TvxVariableDesignator lone(&script);
  TvxCallDesignator call(&script);
  TvxExpression expr(&script);
  TvxOperandNode constant(Variant(1));
  TvxDesignatorNode leaf(new TvxDesignator(&script));
  TvxSetNode set(new TvxSetExpression());
  TPlusNode plus;
  TStrCatNode cat;
  TLeftBracketNode bracket;
  // Holding the objects as TObject* makes both casts start from the common base, so neither can be
  // settled from the static type.
  const std::vector<std::pair<const char*, TObject*>> objects = {
      {"TvxVariable", &var},       {"TvxStringVariable", &text}, {"TvxParamItem", &param},
      {"TvxProcVariable", &proc},  {"TvxMethodHelper", &method}, {"TvxStringHelper", &chars},
      {"TvxDesignator", &path},    {"TvxVariableDesignator", &lone}, {"TvxCallDesignator", &call},
      {"TvxExpression", &expr},    {"TvxOperandNode", &constant}, {"TvxDesignatorNode", &leaf},
      {"TvxSetNode", &set},        {"TPlusNode", &plus},          {"TStrCatNode", &cat},
      {"TLeftBracketNode", &bracket}, {"TvxScript", &script}};
// #T puts the target class name into the failure message. Each use checks all 17 objects, so the
// 18 targets below make 306 comparisons.
#define VX_EXPECT_AGREE(T) ExpectRecordCastsAgree<T>(objects, #T)
  VX_EXPECT_AGREE(TvxCustomVariable);
  VX_EXPECT_AGREE(TvxVariable);
  VX_EXPECT_AGREE(TvxStringVariable);
  VX_EXPECT_AGREE(TvxParamItem);
  VX_EXPECT_AGREE(TvxProcVariable);
  VX_EXPECT_AGREE(TvxCustomHelper);
  VX_EXPECT_AGREE(TvxMethodHelper);
  VX_EXPECT_AGREE(TvxClassVariable);
  VX_EXPECT_AGREE(TvxDesignator);
  VX_EXPECT_AGREE(TvxVariableDesignator);
  VX_EXPECT_AGREE(TvxExpression);
  VX_EXPECT_AGREE(TvxOperandNode);
  VX_EXPECT_AGREE(TvxDesignatorNode);
  VX_EXPECT_AGREE(TvxSetNode);
  VX_EXPECT_AGREE(TvxOperatorNode);
  VX_EXPECT_AGREE(TStrCatNode);
  VX_EXPECT_AGREE(TLeftBracketNode);
  // No listed object is constructed as this class, but the two casts still have to agree on every
  // one of them.
  VX_EXPECT_AGREE(TvxRTTIModule);
#undef VX_EXPECT_AGREE
}

// Name, unit and registrar read back as given, for named and nameless items
// alike, also when set back to nothing.
TEST(Items, NameUnitAndRegistrarReadBack) {
  for (const char16_t* name : {u"", u"x", u"Экран"}) {
    SCOPED_TRACE(String(name).toUtf8());
    TvxVariable v(name, fvtInt, String());
    EXPECT_EQ(v.Name(), name);
    EXPECT_EQ(v.SourceUnit(), u"");
    EXPECT_EQ(v.AddedBy(), vxAddedByNone);
    v.SetSourceUnit(u"Unit1");
    v.SetAddedBy(vxAddedByLibrary);
    EXPECT_EQ(v.SourceUnit(), u"Unit1");
    EXPECT_EQ(v.AddedBy(), vxAddedByLibrary);
    // Clearing is tested after real values were set, because going back to the defaults is a
    // different case from never having left them. The name is read once more at the end to show
    // that these changes leave it alone.
    v.SetSourceUnit(String());
    v.SetAddedBy(vxAddedByNone);
    EXPECT_EQ(v.SourceUnit(), u"");
    EXPECT_EQ(v.AddedBy(), vxAddedByNone);
    EXPECT_EQ(v.Name(), name);
  }
}
