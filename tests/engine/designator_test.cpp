// Designators: the general walk (arguments, helpers, NeedResult, var
// parameters, frames, auto-reference helpers), the short-cut classes, late
// binding, set constructors.
#include <memory>
#include <vector>

#include "exec_fixture.h"

using namespace vxtest;

namespace {

// A member helper that records what the walk gave it.
class TRecordingHelper : public TvxCustomHelper {
public:
  TRecordingHelper(const char16_t* name, int params, bool autoRef, std::vector<TRecordingHelper*>* cleared)
      : TvxCustomHelper(name, fvtVariant, String()), FAuto(autoRef), FCleared(cleared) {
    for (int i = 0; i < params; ++i) Add(new TvxParamItem(String(), fvtVariant, String(), false, false));
  }
  Variant GetValue() override {
    ++Reads;
    SeenParent = FParentValue;
    SeenRef = FParentRef;
    SeenProg = FProgram;
    SeenNeedResult = FNeedResult;
    if (Fail) throw Exception(u"helper failed");
    return Result;
  }
  void SetValue(const Variant& Value) override {
    SeenParent = FParentValue;
    Written = Value;
  }
  bool IsAutoReference() const override { return FAuto; }
  void ClearInternalReferences() override { FCleared->push_back(this); }

  Variant Result = Variant(std::int32_t{42});
  Variant SeenParent, Written;
  TvxCustomVariable* SeenRef = nullptr;
  TvxScript* SeenProg = nullptr;
  bool SeenNeedResult = false;
  bool Fail = false;
  int Reads = 0;

private:
  bool FAuto;
  std::vector<TRecordingHelper*>* FCleared;
};

// Reads and writes elements of its parent item's stored two-dimensional array.
class TGridHelper : public TvxCustomHelper {
public:
  TGridHelper() : TvxCustomHelper(String(), fvtInt, String()) {
    Add(new TvxParamItem(String(), fvtInt, String(), false, false));
    Add(new TvxParamItem(String(), fvtInt, String(), false, false));
  }
  Variant GetValue() override {
    std::int32_t idx[2] = {Params(0)->GetValue().AsInteger(), Params(1)->GetValue().AsInteger()};
    return FParentRef->PValue().GetElement(idx, 2);
  }
  void SetValue(const Variant& Value) override {
    std::int32_t idx[2] = {Params(0)->GetValue().AsInteger(), Params(1)->GetValue().AsInteger()};
    FParentRef->PValue().SetElement(idx, 2, Value);
  }
};

}  // namespace

TEST(Designator, KindsChosenAtFinalize) {
  TvxScript s;
  TvxVariable* x = AddVar(s, u"x", fvtInt, Variant(1));
  TvxStringVariable* str = AddStr(s, u"s", u"abc");
  std::vector<TRecordingHelper*> cleared;
  auto* h = new TRecordingHelper(u"h", 0, false, &cleared);
  s.Add(u"h", h);
  std::unique_ptr<TvxDesignator> dv(VarD(&s, x));
  std::unique_ptr<TvxDesignator> ds(Path(&s, {{str, {}}, {h, {E(&s, {2})}}}));
  std::unique_ptr<TvxDesignator> dOther(Path(&s, {{x, {}}, {h, {}}}));
  EXPECT_NE(dynamic_cast<TvxVariableDesignator*>(dv.get()), nullptr);
  EXPECT_EQ(dv->RefItem(), x);
  EXPECT_NE(dynamic_cast<TvxStringDesignator*>(ds.get()), nullptr);
  EXPECT_EQ(ds->Kind(), dkStringArray);
  EXPECT_EQ(dOther->Kind(), dkOther);
}

// s[i] reads and writes one character in place; a position outside 1..length
// or an empty text is an ordinary error and leaves the text alone.
TEST(Designator, StringCharacters) {
  TvxScript s;
  TvxStringVariable* str = AddStr(s, u"s", u"abc");
  TvxVariable* i = AddVar(s, u"i", fvtInt, Variant(1));
  std::vector<TRecordingHelper*> cleared;
  auto* strHelper = new TRecordingHelper(u"__StringHelper", 1, false, &cleared);
  s.Add(u"__StringHelper", strHelper);
  std::unique_ptr<TvxDesignator> d(Path(&s, {{str, {}}, {strHelper, {E(&s, {i})}}}));
  ASSERT_EQ(d->Kind(), dkStringArray);

  i->SetValue(Variant(3));
  EXPECT_EQ(d->GetValue().AsString(), u"c");
  i->SetValue(Variant(2));
  d->SetValue(Variant(u"xyz"));
  EXPECT_EQ(str->Str(), u"axc");

  String shared = str->Str();  // the in-place write must not change a copy
  d->SetValue(Variant(u"Q"));
  EXPECT_EQ(str->Str(), u"aQc");
  EXPECT_EQ(shared, u"axc");

  for (int bad : {0, 4, -1, 1000000}) {
    i->SetValue(Variant(bad));
    EXPECT_THROW(d->GetValue(), ERangeError) << bad;
    EXPECT_THROW(d->SetValue(Variant(u"z")), ERangeError) << bad;
  }
  i->SetValue(Variant(1));
  EXPECT_THROW(d->SetValue(Variant(u"")), ERangeError);
  str->SetValue(Variant(u""));
  EXPECT_THROW(d->GetValue(), ERangeError);
  EXPECT_EQ(str->Str(), u"");
  EXPECT_EQ(strHelper->Reads, 0);  // the short cut never calls the helper
}

// obj.Prop: the helper gets the object as parent value and the previous item
// as parent reference; a write reads obj and writes only the property.
TEST(Designator, HelperStepsGetTheirParent) {
  TvxScript s;
  std::vector<TRecordingHelper*> cleared;
  TvxVariable* obj = AddVar(s, u"obj", fvtVariant, Variant(77));
  auto* prop = new TRecordingHelper(u"Prop", 0, false, &cleared);
  s.Add(u"Prop", prop);
  int objWrites = 0;
  obj->OnSetVarValue = [&objWrites](const String&, TvxVarType, const Variant&, Variant&, bool&) { ++objWrites; };
  std::unique_ptr<TvxDesignator> d(Path(&s, {{obj, {}}, {prop, {}}}));

  EXPECT_EQ(d->GetValue().AsInteger(), 42);
  EXPECT_EQ(prop->SeenParent.AsInteger(), 77);
  EXPECT_EQ(prop->SeenRef, obj);
  EXPECT_EQ(prop->SeenProg, &s);

  d->SetValue(Variant(5));
  EXPECT_EQ(prop->Written.AsInteger(), 5);
  EXPECT_EQ(prop->SeenParent.AsInteger(), 77);
  EXPECT_EQ(objWrites, 0);
}

// NeedResult: false on the last step of a call made for its effect, true inside
// an expression, always true on the steps before the last.
TEST(Designator, NeedResult) {
  Program p;
  std::vector<TRecordingHelper*> cleared;
  auto* first = new TRecordingHelper(u"First", 0, false, &cleared);
  auto* last = new TRecordingHelper(u"Last", 0, false, &cleared);
  p.main.Add(u"First", first);
  p.main.Add(u"Last", last);
  TvxVariable* x = AddVar(p.main, u"x", fvtVariant);
  CallS(p.Root(), Path(&p.main, {{first, {}}, {last, {}}}));
  p.main.Execute();
  EXPECT_TRUE(first->SeenNeedResult);
  EXPECT_FALSE(last->SeenNeedResult);

  p.Root()->Clear();
  Assign(p.Root(), x, {Path(&p.main, {{first, {}}, {last, {}}})});
  p.main.Execute();
  EXPECT_TRUE(first->SeenNeedResult);
  EXPECT_TRUE(last->SeenNeedResult);
}

// Auto-reference helpers are asked to drop what they hold after the walk,
// last remembered first; not when the walk is left by an error.
TEST(Designator, AutoReferenceHelpersClearedAfterTheWalk) {
  TvxScript s;
  std::vector<TRecordingHelper*> cleared;
  std::vector<TRecordingHelper*> helpers;
  for (const char16_t* name : {u"A", u"B", u"C", u"D", u"E", u"F"}) {
    helpers.push_back(new TRecordingHelper(name, 0, name[0] != u'C', &cleared));
    s.Add(name, helpers.back());
  }
  std::unique_ptr<TvxDesignator> d(Path(&s, {{helpers[0], {}},
                                              {helpers[1], {}},
                                              {helpers[2], {}},
                                              {helpers[3], {}},
                                              {helpers[4], {}},
                                              {helpers[5], {}}}));
  d->GetValue();
  std::vector<TRecordingHelper*> expected = {helpers[5], helpers[4], helpers[3], helpers[1], helpers[0]};
  EXPECT_EQ(cleared, expected);

  cleared.clear();
  helpers[3]->Fail = true;
  EXPECT_THROW(d->GetValue(), Exception);
  EXPECT_TRUE(cleared.empty());
}

// A var parameter writes back into an assignable argument; a constant or an
// expression argument silently drops the value.
TEST(Designator, VarParametersWriteBack) {
  Program p;
  TvxProcVariable* inc = AddProc(p.main, u"Inc2", false, fvtVariant, {{u"n", fvtInt, true}, {u"by", fvtInt}});
  TvxCustomVariable* n = inc->Prog()->Find(u"n");
  TvxCustomVariable* by = inc->Prog()->Find(u"by");
  Assign(inc->Prog()->Statement(), n, {n, "+", by});
  TvxVariable* x = AddVar(p.main, u"x", fvtInt, Variant(5));

  std::unique_ptr<TvxDesignator> call(CallD(&p.main, inc, {E(&p.main, {x}), E(&p.main, {3})}));
  call->GetValue();
  EXPECT_EQ(x->GetValue().AsInteger(), 8);

  std::unique_ptr<TvxDesignator> onConst(CallD(&p.main, inc, {E(&p.main, {10}), E(&p.main, {1})}));
  onConst->GetValue();
  std::unique_ptr<TvxDesignator> onExpr(CallD(&p.main, inc, {E(&p.main, {x, "+", 0}), E(&p.main, {1})}));
  onExpr->GetValue();
  EXPECT_EQ(x->GetValue().AsInteger(), 8);
}

// g(a, b): if a < b then Result := g(b, a) * 100 + a * 10 + b else Result := a * 10 + b.
// g(1, 2) is 2112 only when both arguments are evaluated before either is
// assigned (else 2212) and the caller's parameters come back after the inner
// call (else 2121).
TEST(Designator, RecursiveCallPassesTheCallersValues) {
  Program p;
  TvxProcVariable* g = AddProc(p.main, u"g", true, fvtInt, {{u"a", fvtInt}, {u"b", fvtInt}});
  TvxScript* l = g->Prog();
  TvxCustomVariable* a = l->Find(u"a");
  TvxCustomVariable* b = l->Find(u"b");
  TvxCustomVariable* result = l->Find(u"Result");
  auto* iff = Append(l->Statement(), new TvxIfStmt(l, Pos(1), String()));
  iff->SetCondition(E(l, {a, "<", b}));
  Assign(iff, result,
         {CallD(l, g, {E(l, {b}), E(l, {a})}), "*", 100, "+", a, "*", 10, "+", b});
  Assign(iff->ElseStmt(), result, {a, "*", 10, "+", b});

  std::unique_ptr<TvxDesignator> call(CallD(&p.main, g, {E(&p.main, {1}), E(&p.main, {2})}));
  EXPECT_EQ(call->GetValue().AsInteger(), 2112);
  EXPECT_EQ(g->FrameCount(), 0);
  EXPECT_FALSE(g->Executing());
}

// Indices are evaluated before any is handed to the shared element helper, so
// an index that reads the same array does not disturb the other index.
TEST(Designator, ArrayElements) {
  TvxScript s;
  auto* grid = new TvxVariable(u"m", fvtArray, String());
  grid->SetValue(Variant::CreateArray({TVarArrayBound{0, 2}, TVarArrayBound{0, 3}}));
  auto* helper = new TGridHelper();
  grid->SetRefItem(helper);
  s.Add(u"m", grid);
  s.Add(String(), helper);
  TvxVariable* i = AddVar(s, u"i", fvtInt, Variant(1));

  std::unique_ptr<TvxDesignator> cell(Path(&s, {{grid, {}}, {helper, {E(&s, {i}), E(&s, {2})}}}));
  ASSERT_EQ(cell->Kind(), dkArray);
  ASSERT_NE(dynamic_cast<TvxArrayDesignator*>(cell.get()), nullptr);
  cell->SetValue(Variant(5));
  EXPECT_EQ(cell->GetValue().AsInteger(), 5);
  std::int32_t at[2] = {1, 2};
  EXPECT_EQ(grid->PValue().GetElement(at, 2).AsInteger(), 5);

  // m[2, m[0, 3]] with m[0, 3] = 1 is m[2, 1].
  std::unique_ptr<TvxDesignator> inner(Path(&s, {{grid, {}}, {helper, {E(&s, {0}), E(&s, {3})}}}));
  inner->SetValue(Variant(1));
  std::unique_ptr<TvxDesignator> target(Path(&s, {{grid, {}}, {helper, {E(&s, {2}), E(&s, {inner.release()})}}}));
  target->SetValue(Variant(9));
  std::int32_t at21[2] = {2, 1};
  EXPECT_EQ(grid->PValue().GetElement(at21, 2).AsInteger(), 9);
}

namespace {

int gCompiles = 0;
TvxCustomVariable* gLateTarget = nullptr;

// Compiles any saved path into a one-step path to gLateTarget, or fails when
// there is none. Everything else goes to the compiler it stands in for.
struct TestCompiler final : TvxCompiler {
  const TvxCompiler* real = vxGetCompiler();
  TvxCompileResult Compile(TvxScript* s) const override { return real->Compile(s); }
  TvxCompileResult GetILCode(TvxScript* s, TStream* st) const override { return real->GetILCode(s, st); }
  TvxCompileResult SetILCode(TvxScript* s, TStream* st) const override { return real->SetILCode(s, st); }
  TvxCustomVariable* ParseMethodSyntax(const String& t, const TvxScript* s) const override {
    return real->ParseMethodSyntax(t, s);
  }
  TvxDesignator* CompileLateBinding(TvxScript* prog, const TvxLateBindingSource&) const override {
    ++gCompiles;
    if (!gLateTarget) throw Exception(u"Undeclared identifier: 'Missing'");
    return VarD(prog, gLateTarget);
  }
};

// Installs a compiler (or none) for a test's duration.
struct CompilerInstalled {
  const TvxCompiler* saved;
  explicit CompilerInstalled(const TvxCompiler* c) : saved(vxSetCompiler(c)) { gCompiles = 0; }
  ~CompilerInstalled() { vxSetCompiler(saved); }
};

}  // namespace

TEST(Designator, LateBindingCompilesOnce) {
  TestCompiler compiler;
  CompilerInstalled installed(&compiler);
  TvxScript s;
  TvxVariable* before = AddVar(s, u"before", fvtVariant, Variant(1));
  TvxVariable* after = AddVar(s, u"after", fvtVariant, Variant(2));

  gLateTarget = after;
  std::unique_ptr<TvxDesignator> d(Path(&s, {{before, {}}, {before, {}}}));
  d->SetLateBindingXmlSource(std::make_unique<TvxLateBindingSource>());
  EXPECT_EQ(d->GetValue().AsInteger(), 2);
  EXPECT_EQ(d->GetValue().AsInteger(), 2);
  EXPECT_EQ(gCompiles, 1);
  EXPECT_EQ(d->LateBindingXmlSource(), nullptr);

  // A failed compile is not retried: later walks use the steps left in place.
  gLateTarget = nullptr;
  std::unique_ptr<TvxDesignator> failing(Path(&s, {{after, {}}, {before, {}}}));
  failing->SetLateBindingXmlSource(std::make_unique<TvxLateBindingSource>());
  EXPECT_THROW(failing->GetValue(), Exception);
  EXPECT_EQ(failing->GetValue().AsInteger(), 1);
  EXPECT_EQ(gCompiles, 2);
}

TEST(Designator, LateBindingWithoutACompilerIsAnError) {
  CompilerInstalled none(nullptr);
  TvxScript s;
  TvxVariable* x = AddVar(s, u"x", fvtVariant, Variant(1));
  std::unique_ptr<TvxDesignator> d(Path(&s, {{x, {}}, {x, {}}}));
  d->SetLateBindingXmlSource(std::make_unique<TvxLateBindingSource>());
  EXPECT_THROW(d->GetValue(), Exception);
}

TEST(SetExpression, CheckAndValue) {
  TvxScript s;
  TvxVariable* hi = AddVar(s, u"hi", fvtInt, Variant(5));
  int highReads = 0;
  hi->OnGetVarValue = [&highReads](const String&, TvxVarType, const Variant&) {
    ++highReads;
    return Variant::Null();
  };
  std::unique_ptr<TvxSetExpression> set(SetOf(&s, {{1}, {3}, {}, {hi}}));
  struct Case {
    int v;
    bool in;
    int highReads;  // the high bound is read only when the low test passed
  };
  const Case cases[] = {{1, true, 0}, {2, false, 0}, {3, true, 1}, {4, true, 1}, {5, true, 1}, {6, false, 1}};
  for (const Case& c : cases) {
    highReads = 0;
    EXPECT_EQ(set->Check(Variant(c.v)), c.in) << c.v;
    EXPECT_EQ(highReads, c.highReads) << c.v;
  }

  Variant value = set->GetValue();
  ASSERT_EQ(value.HighBound(1), 3);
  EXPECT_EQ(value.GetElement({0}).AsInteger(), 1);
  EXPECT_EQ(value.GetElement({1}).AsInteger(), 3);
  EXPECT_TRUE(value.GetElement({2}).IsNull());
  EXPECT_EQ(value.GetElement({3}).AsInteger(), 5);

  TvxSetExpression empty;
  EXPECT_FALSE(empty.Check(Variant(1)));
  Variant none = empty.GetValue();
  EXPECT_TRUE(none.IsArray());
  EXPECT_EQ(none.HighBound(1), -1);
}
