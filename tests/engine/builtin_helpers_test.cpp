// Element access: arrays of one to three dimensions and characters of texts.
#include <gtest/gtest.h>

#include <memory>

#include "engine/vx_iinterpreter.h"
#include "rtl/vx_exception.h"

using namespace vx;

namespace {

// A declared array's helper: one required integer parameter per dimension.
std::unique_ptr<TvxArrayHelper> DeclaredHelper(int dims) {
  auto h = std::make_unique<TvxArrayHelper>(String(), fvtInt, u"Integer");
  for (int i = 0; i < dims; ++i) h->Add(new TvxParamItem(String(), fvtInt, u"Integer", false, false));
  return h;
}

// What the designator walk does before a use: parent item, parent value, indices.
void Aim(TvxCustomHelper& h, TvxCustomVariable& parent, std::initializer_list<Variant> indices) {
  h.SetParentRef(&parent);
  h.SetParentValue(parent.GetValue());
  int i = 0;
  for (const Variant& v : indices) h.Params(i++)->SetValue(v);
  for (; i < h.Count(); ++i) h.Params(i)->SetValue(Variant::Null());
}

}  // namespace

TEST(ArrayHelper, TwoDimensionsWrittenInPlaceAndReadBack) {
  TvxVariable a(u"a", fvtArray, String());
  a.SetValue(Variant::CreateArray({TVarArrayBound{0, 2}, TVarArrayBound{0, 3}}));
  auto h = DeclaredHelper(2);
  Aim(*h, a, {Variant(1), Variant(2)});
  const TVarArray* storage = a.PValue().ArrayData();
  h->SetValue(Variant(5));
  // The variable's own array changed, without a copy of the whole array.
  EXPECT_EQ(a.PValue().ArrayData(), storage);
  EXPECT_EQ(a.GetValue().GetElement({1, 2}).AsInteger(), 5);
  Aim(*h, a, {Variant(1), Variant(2)});
  EXPECT_EQ(h->GetValue().AsInteger(), 5);
}

TEST(ArrayHelper, SharedHelperUsesTheValuesOwnDimensions) {
  std::unique_ptr<TvxArrayHelper> shared(TvxArrayHelper::CreateShared());
  EXPECT_EQ(shared->Name(), u"__ArrayHelper");
  EXPECT_EQ(shared->Typ(), fvtVariant);
  EXPECT_EQ(shared->GetNumberOfRequiredParams(), 1);
  ASSERT_EQ(shared->Count(), 3);

  TvxVariable v(u"v", fvtVariant, String());
  v.SetValue(Variant::ArrayOf({Variant(10), Variant(11), Variant(12)}));
  Variant cube = Variant::CreateArray({TVarArrayBound{1, 2}, TVarArrayBound{1, 2}, TVarArrayBound{1, 2}});
  cube.SetElement({2, 1, 2}, Variant(u"deep"));
  TvxVariable c(u"c", fvtVariant, String());
  c.SetValue(cube);
  TvxVariable four(u"four", fvtVariant, String());
  four.SetValue(Variant::CreateArray(
      {TVarArrayBound{0, 1}, TVarArrayBound{0, 1}, TVarArrayBound{0, 1}, TVarArrayBound{0, 1}}));
  TvxVariable plain(u"plain", fvtVariant, String());
  plain.SetValue(Variant(7));

  struct Case {
    TvxVariable* var;
    std::initializer_list<Variant> idx;
    Variant expect;
  } cases[] = {
      {&v, {Variant(2)}, Variant(12)},
      {&v, {Variant(1), Variant(1)}, Variant(11)},  // the second index is ignored
      {&c, {Variant(2), Variant(1), Variant(2)}, Variant(u"deep")},
      {&four, {Variant(0), Variant(0), Variant(0)}, Variant::Null()},  // four dimensions: not reachable
      {&plain, {Variant(0)}, Variant::Null()},
  };
  for (const Case& k : cases) {
    Aim(*shared, *k.var, k.idx);
    Variant r = shared->GetValue();
    EXPECT_EQ(r.VarType(), k.expect.VarType()) << k.var->Name().toUtf8();
    if (!k.expect.IsNull()) {
      EXPECT_TRUE(VarEquals(r, k.expect)) << k.var->Name().toUtf8();
    }
  }
  // Writes to values that are no reachable array do nothing.
  Aim(*shared, plain, {Variant(0)});
  shared->SetValue(Variant(1));
  EXPECT_EQ(plain.GetValue().AsInteger(), 7);
  Aim(*shared, c, {Variant(1), Variant(1), Variant(1)});
  shared->SetValue(Variant(3));
  EXPECT_EQ(c.GetValue().GetElement({1, 1, 1}).AsInteger(), 3);
}

TEST(ArrayHelper, IndexOutsideTheBoundsIsAnOrdinaryError) {
  TvxVariable v(u"v", fvtVariant, String());
  v.SetValue(Variant::CreateArray({TVarArrayBound{1, 3}}));
  auto h = DeclaredHelper(1);
  for (int bad : {0, 4, -1, 2147483647}) {
    Aim(*h, v, {Variant(bad)});
    EXPECT_THROW(h->GetValue(), EVariantBadIndexError) << bad;
    EXPECT_THROW(h->SetValue(Variant(1)), EVariantBadIndexError) << bad;
  }
  // An index the array needs but the step did not give (an optional one left Null).
  std::unique_ptr<TvxArrayHelper> shared(TvxArrayHelper::CreateShared());
  TvxVariable m(u"m", fvtVariant, String());
  m.SetValue(Variant::CreateArray({TVarArrayBound{0, 1}, TVarArrayBound{0, 1}}));
  Aim(*shared, m, {Variant(0)});
  EXPECT_THROW(shared->GetValue(), EVariantError);
  // The same array with a declared one-dimensional helper: no second index at all.
  Aim(*h, m, {Variant(0)});
  EXPECT_THROW(h->GetValue(), EVariantError);
}

TEST(ArrayHelper, WritingACopyLeavesTheOriginalAlone) {
  TvxVariable v(u"v", fvtVariant, String()), w(u"w", fvtVariant, String());
  v.SetValue(Variant::ArrayOf({Variant(1), Variant(2)}));
  w.SetValue(v.GetValue());
  auto h = DeclaredHelper(1);
  Aim(*h, w, {Variant(0)});
  h->SetValue(Variant(100));
  EXPECT_EQ(w.GetValue().GetElement({0}).AsInteger(), 100);
  EXPECT_EQ(v.GetValue().GetElement({0}).AsInteger(), 1);
}

// --- Strings -----------------------------------------------------------------------------

TEST(StringHelper, ReadsAndWritesOneCharacter) {
  TvxStringHelper h;
  EXPECT_EQ(h.Name(), u"__StringHelper");
  EXPECT_EQ(h.Typ(), fvtChar);
  EXPECT_EQ(h.GetNumberOfRequiredParams(), 1);

  TvxStringVariable s(u"s", fvtString, String());
  s.SetValue(Variant(u"abc"));
  Aim(h, s, {Variant(2)});
  EXPECT_EQ(h.GetValue().AsString(), u"b");
  Aim(h, s, {Variant(1)});
  h.SetValue(Variant(u"Zed"));  // the first character of the value
  EXPECT_EQ(s.GetValue().AsString(), u"Zbc");

  // A parent of another kind: the text goes back through its own write.
  TvxVariable t(u"t", fvtString, String());
  t.SetValue(Variant(u"xyz"));
  Aim(h, t, {Variant(3)});
  h.SetValue(Variant(u"!"));
  EXPECT_EQ(t.GetValue().AsString(), u"xy!");

  // A text variable with a write hook: the hook still decides.
  TvxStringVariable guarded(u"g", fvtString, String());
  guarded.SetValue(Variant(u"keep"));
  int hookCalls = 0;
  guarded.OnSetVarValue = [&](const String&, TvxVarType, const Variant&, Variant&, bool& accept) {
    ++hookCalls;
    accept = false;
  };
  Aim(h, guarded, {Variant(1)});
  h.SetValue(Variant(u"K"));
  EXPECT_EQ(hookCalls, 1);
  EXPECT_EQ(guarded.GetValue().AsString(), u"keep");

  // A number read as text.
  TvxVariable n(u"n", fvtInt, String());
  n.SetValue(Variant(1234));
  Aim(h, n, {Variant(3)});
  EXPECT_EQ(h.GetValue().AsString(), u"3");
}

TEST(StringHelper, PositionsOutsideTheTextAndEmptyValuesAreRangeErrors) {
  TvxStringHelper h;
  TvxStringVariable s(u"s", fvtString, String());
  TvxVariable t(u"t", fvtString, String());
  for (TvxCustomVariable* parent : {static_cast<TvxCustomVariable*>(&s), static_cast<TvxCustomVariable*>(&t)}) {
    parent->SetValue(Variant(u"abc"));
    for (int bad : {0, 4, -1, -2147483647 - 1}) {
      Aim(h, *parent, {Variant(bad)});
      EXPECT_THROW(h.GetValue(), ERangeError) << bad;
      EXPECT_THROW(h.SetValue(Variant(u"x")), ERangeError) << bad;
    }
    Aim(h, *parent, {Variant(1)});
    EXPECT_THROW(h.SetValue(Variant(u"")), ERangeError);
    EXPECT_EQ(parent->GetValue().AsString(), u"abc");
    parent->SetValue(Variant(u""));
    Aim(h, *parent, {Variant(1)});
    EXPECT_THROW(h.GetValue(), ERangeError);
  }
}
