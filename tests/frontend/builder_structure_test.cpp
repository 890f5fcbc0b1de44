// The objects the builder makes, looked at directly: which statement classes,
// what goes into which list, what each designator step refers to.
#include "tests/frontend/builder_classes.h"

namespace vxtest {
namespace {

class BuilderStructure : public ScriptTest {
protected:
  // Compiles Source (with the test classes) and returns the root list.
  TvxStatement* Build(std::string_view Source) {
    Script.Clear();
    AddTestClasses(Script);
    Script.Lines()->SetText(Src(Source));
    EXPECT_TRUE(Script.Compile()) << Error();
    return Script.Statement();
  }
  // The designator an assignment's value consists of.
  static TvxDesignator* ValueDesignator(TvxAssignmentStmt* St) {
    auto* e = dynamic_cast<TvxExpression*>(St->Expression());
    auto* node = e ? dynamic_cast<TvxDesignatorNode*>(e->Root()) : nullptr;
    return node ? node->Designator() : nullptr;
  }
  template <class T>
  static T* As(TObject* o) {
    auto* t = dynamic_cast<T*>(o);
    EXPECT_NE(t, nullptr) << (o ? o->ClassName().toUtf8() : std::string("nullptr"));
    return t;
  }
};

TEST_F(BuilderStructure, StatementClassesAndLists) {
  TvxStatement* root = Build(R"(var a, b, i, x: Integer;
begin
  a := 1; begin b := 2 end;
  i := i + 1;
  i := 3 - i;
  case x of 1: ; 2: a := 1; else a := 2 end;
  try a := 1; b := 2 finally i := 0 end;
  repeat a := 1; b := 2 until x = 1;
end.)");
  ASSERT_EQ(root->Count(), 7);
  // A block is no statement of its own.
  EXPECT_EQ(root->Items(0)->ClassType(), TvxAssignmentStmt::StaticClass());
  EXPECT_EQ(root->Items(1)->ClassType(), TvxAssignmentStmt::StaticClass());
  // «i := i + 1» is an add-assignment of 1; «i := 3 - i» stays as it is.
  EXPECT_EQ(root->Items(2)->ClassType(), TvxAssignPlusStmt::StaticClass());
  EXPECT_EQ(root->Items(3)->ClassType(), TvxAssignmentStmt::StaticClass());
  // The selector without a statement is dropped; the else part is its own list.
  auto* cs = As<TvxCaseStmt>(root->Items(4));
  EXPECT_EQ(cs->Count(), 1);
  EXPECT_EQ(cs->ElseStmt()->Count(), 1);
  auto* ts = As<TvxTryStmt>(root->Items(5));
  EXPECT_FALSE(ts->IsExcept());
  EXPECT_EQ(ts->Count(), 2);
  EXPECT_EQ(ts->ExceptStmt()->Count(), 1);
  auto* rs = As<TvxRepeatStmt>(root->Items(6));
  EXPECT_EQ(rs->Count(), 2);
  EXPECT_FALSE(rs->InverseCondition());
  EXPECT_EQ(rs->SourcePos(), u"8:3");
}

// Each step of a path refers to the item resolved for it.
TEST_F(BuilderStructure, DesignatorSteps) {
  TvxStatement* root = Build(R"(var c: TCounter; s: String; a: array[0..3] of Integer; n, m: Integer;
begin
  n := c.Items[0];
  m := c[1];
  s[1] := 'x';
  a[2] := 1;
  n := m;
end.)");
  ASSERT_EQ(root->Count(), 5);
  TvxClassVariable* counter = Script.FindClass(u"TCounter");

  // c.Items[0]: two steps, the index an argument of Items, marked as indexed.
  auto* read = As<TvxAssignmentStmt>(root->Items(0));
  TvxDesignator* d = ValueDesignator(read);
  ASSERT_NE(d, nullptr);
  ASSERT_EQ(d->Count(), 2);
  EXPECT_EQ(d->Items(1)->FRef, counter->Find(u"Items"));
  EXPECT_TRUE(d->Items(1)->FFlag);
  EXPECT_EQ(d->Items(1)->Count(), 1);

  // c[1]: the default property.
  auto* def = As<TvxAssignmentStmt>(root->Items(1));
  d = ValueDesignator(def);
  ASSERT_NE(d, nullptr);
  ASSERT_EQ(d->Count(), 2);
  EXPECT_EQ(d->Items(1)->FRef, counter->DefProperty());
  EXPECT_TRUE(d->Items(1)->FFlag);

  // s[1] and a[2] go through the short-cut designators and their helpers.
  auto* str = As<TvxStringDesignator>(As<TvxAssignmentStmt>(root->Items(2))->Designator());
  EXPECT_EQ(str->Items(1)->FRef, Script.Find(u"__StringHelper"));
  auto* arr = As<TvxArrayDesignator>(As<TvxAssignmentStmt>(root->Items(3))->Designator());
  EXPECT_EQ(arr->Items(1)->FRef, Script.FindLocal(u"a")->RefItem());
  EXPECT_NE(dynamic_cast<TvxArrayHelper*>(arr->Items(1)->FRef), nullptr);

  // A lone variable: read and written directly.
  auto* plain = As<TvxAssignmentStmt>(root->Items(4));
  EXPECT_EQ(plain->Var(), Script.FindLocal(u"n"));
  EXPECT_EQ(plain->Expr(), Script.FindLocal(u"m"));
}

TEST_F(BuilderStructure, DeclarationsInScopes) {
  Build(R"(const K = 2 * 3;
var a: array[0..9] of Integer; b: array[10] of Integer; c: array of Integer; m: array[1..2, 1..3] of String;
    i: Integer = 5;
procedure P(x: Integer = 1; var y: String); var loc: Integer; begin end;
function F: Boolean; begin end;
begin end.)");
  TvxCustomVariable* c = Script.FindLocal(u"K");
  EXPECT_TRUE(c->IsReadOnly());
  EXPECT_EQ(c->Typ(), fvtInt);
  EXPECT_EQ(c->GetValue().AsInteger(), 6);

  struct Bounds {
    const char16_t* Name;
    int Dims, Low, High;
  } arrays[] = {{u"a", 1, 0, 9}, {u"b", 1, 10, 10}, {u"c", 1, 0, 0}, {u"m", 2, 1, 2}};
  for (const Bounds& b : arrays) {
    TvxCustomVariable* v = Script.FindLocal(b.Name);
    EXPECT_EQ(v->Typ(), fvtArray);
    const Variant& value = v->PValue();
    EXPECT_EQ(value.DimCount(), b.Dims) << String(b.Name).toUtf8();
    EXPECT_EQ(value.LowBound(1), b.Low) << String(b.Name).toUtf8();
    EXPECT_EQ(value.HighBound(1), b.High) << String(b.Name).toUtf8();
    EXPECT_EQ(v->RefItem()->Count(), b.Dims);
  }
  EXPECT_EQ(Script.FindLocal(u"m")->TypeName(), u"String");
  EXPECT_EQ(Script.FindLocal(u"m")->PValue().HighBound(2), 3);

  // The initial value is an assignment at the head of the list, at the declaration.
  ASSERT_EQ(Script.Statement()->Count(), 1);
  EXPECT_EQ(Script.Statement()->Items(0)->SourcePos(), u"3:5");
  EXPECT_EQ(Script.FindLocal(u"i")->SourcePos(), u"3:6");

  auto* p = dynamic_cast<TvxProcVariable*>(Script.FindLocal(u"P"));
  ASSERT_NE(p, nullptr);
  ASSERT_EQ(p->Count(), 2);
  EXPECT_TRUE(p->Params(0)->IsOptional());
  EXPECT_EQ(p->Params(0)->DefValue().AsInteger(), 1);
  EXPECT_TRUE(p->Params(1)->IsVarParam());
  EXPECT_EQ(p->GetNumberOfRequiredParams(), 1);
  EXPECT_NE(p->Prog()->FindLocal(u"loc"), nullptr);
  EXPECT_EQ(Script.FindLocal(u"loc"), nullptr);
  EXPECT_EQ(p->Prog()->FindLocal(u"Result"), nullptr);
  auto* f = dynamic_cast<TvxProcVariable*>(Script.FindLocal(u"F"));
  ASSERT_NE(f, nullptr);
  EXPECT_NE(f->Prog()->FindLocal(u"Result"), nullptr);
  EXPECT_EQ(f->Typ(), fvtBool);
  EXPECT_EQ(f->SourcePos(), u"5:1");
}

}  // namespace
}  // namespace vxtest
