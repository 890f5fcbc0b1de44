// The system library's registrations in the global unit.
#include <gtest/gtest.h>

#include "engine/vx_iinterpreter.h"
#include "libraries/vx_isysrtti.h"

using namespace vx;

namespace {

// The two assertions come first because front() must not be called on a missing or empty list. The
// module is recognised by the address of its creation function.
TEST(SysFunctions, IsTheFirstModule) {
  std::vector<TvxRTTIModuleClass>* modules = vxRTTIModules();
  ASSERT_NE(modules, nullptr);
  ASSERT_FALSE(modules->empty());
  EXPECT_EQ(modules->front(), &vxCreateSysFunctions);
}

// FindLocal asks the global unit itself, so the names have to be registered there.
TEST(SysFunctions, TypeNames) {
  TvxScript* g = vxGlobalUnit();
  const struct {
    const char16_t* Name;
    TvxVarType Kind;
  } types[] = {
      {u"Byte", fvtInt},         {u"Word", fvtInt},          {u"Integer", fvtInt},    {u"Int64", fvtInt64},
      {u"Longint", fvtInt},      {u"Cardinal", fvtInt},      {u"TColor", fvtInt},     {u"TAlphaColor", fvtInt},
      {u"Boolean", fvtBool},     {u"Real", fvtFloat},        {u"Single", fvtFloat},   {u"Double", fvtFloat},
      {u"extended", fvtFloat},   {u"Currency", fvtFloat},    {u"TDate", fvtFloat},    {u"TTime", fvtFloat},
      {u"TDateTime", fvtFloat},  {u"Char", fvtChar},         {u"String", fvtString},  {u"Variant", fvtVariant},
      {u"Pointer", fvtVariant},  {u"Array", fvtArray},       {u"Constructor", fvtConstructor},
  };
  for (const auto& t : types) {
    TvxCustomVariable* item = g->FindLocal(t.Name);
    // The cast gives null both for a name that is not found and for an item that is no type, so
    // this one check covers both before item is used below.
    ASSERT_NE(dynamic_cast<TvxTypeVariable*>(item), nullptr) << String(t.Name).toUtf8();
    EXPECT_EQ(item->Typ(), t.Kind) << String(t.Name).toUtf8();
    EXPECT_EQ(item->AddedBy(), vxAddedByLibrary);
  }
}

TEST(SysFunctions, ConstantsVariablesAndHelpers) {
  TvxScript* g = vxGlobalUnit();
  const struct {
    const char16_t* Name;
    TvxVarType Kind;
    Variant Value;
  } constants[] = {
      {u"True", fvtBool, Variant(true)},        {u"False", fvtBool, Variant(false)},
      {u"nil", fvtVariant, Variant(0)},         {u"Null", fvtVariant, Variant::Null()},
      {u"varEmpty", fvtInt, Variant(0)},        {u"varDate", fvtInt, Variant(7)},
      {u"varShortInt", fvtInt, Variant(16)},    {u"varString", fvtInt, Variant(256)},
      {u"varTypeMask", fvtInt, Variant(4095)},  {u"varByRef", fvtInt, Variant(16384)},
  };
  for (const auto& c : constants) {
    TvxCustomVariable* item = g->FindLocal(c.Name);
    ASSERT_NE(item, nullptr) << String(c.Name).toUtf8();
    EXPECT_TRUE(item->IsReadOnly());
    EXPECT_EQ(item->Typ(), c.Kind);
    // Typ is the declared kind, and this is the kind of the value held. They can differ: nil is
    // declared as a Variant but holds the integer 0.
    EXPECT_EQ(item->GetValue().VarType(), c.Value.VarType()) << String(c.Name).toUtf8();
    // For Null the comparison of kinds above is the whole test; values are compared just for the
    // other constants.
    if (!c.Value.IsNull()) {
      EXPECT_TRUE(VarEquals(item->GetValue(), c.Value)) << String(c.Name).toUtf8();
    }
  }
  EXPECT_EQ(g->FindLocal(u"varUString"), nullptr);  // script strings' kind has no name

  for (const char16_t* name : {u"ExceptionClassName", u"ExceptionMessage"}) {
    TvxCustomVariable* v = g->FindLocal(name);
    ASSERT_NE(v, nullptr);
    // Unlike the constants, these two have to stay writable.
    EXPECT_FALSE(v->IsReadOnly());
    EXPECT_EQ(v->Typ(), fvtString);
  }
  auto* str = dynamic_cast<TvxStringHelper*>(g->FindLocal(u"__StringHelper"));
  ASSERT_NE(str, nullptr);
  EXPECT_EQ(str->Typ(), fvtChar);
  auto* arr = dynamic_cast<TvxArrayHelper*>(g->FindLocal(u"__ArrayHelper"));
  ASSERT_NE(arr, nullptr);
  // Three parameters with one required leave two that a script may omit.
  EXPECT_EQ(arr->Count(), 3);
  EXPECT_EQ(arr->GetNumberOfRequiredParams(), 1);
}

// A script object of its own with the libraries added keeps them through Clear.
TEST(SysFunctions, SurviveClear) {
  // A separate object is used because ClearRTTI below takes the library's names away, and the
  // global unit's registrations are read by the other tests.
  TvxScript s;
  s.AddRTTI();
  s.AddVariable(u"mine", u"Integer", Variant(1));
  s.Clear();
  EXPECT_EQ(s.FindLocal(u"mine"), nullptr);
  EXPECT_NE(s.FindLocal(u"Integer"), nullptr);
  // Clear dropped the added variable but kept the library's types; this call removes those as
  // well.
  s.ClearRTTI();
  EXPECT_EQ(s.FindLocal(u"Integer"), nullptr);
}

}  // namespace
