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
  // Runs the first three assignments of LoneReadsMakeTheirPathWhenAsked.
  void RunLoneAssignments(TvxStatement* Root) {
    Script.FindLocal(u"m")->SetValue(Variant(3));
    Script.FindLocal(u"t")->SetValue(Variant(String(u"tt")));
    Script.FindLocal(u"n")->SetValue(Variant(0));
    As<TvxAssignmentStmt>(Root->Items(0))->Execute();
    EXPECT_EQ(Script.FindLocal(u"n")->GetValue().AsInteger(), 3);
    As<TvxAssignmentStmt>(Root->Items(1))->Execute();
    EXPECT_EQ(Script.FindLocal(u"s")->GetValue().AsString(), u"tt");
    As<TvxAssignmentStmt>(Root->Items(2))->Execute();
    EXPECT_EQ(Script.FindLocal(u"n")->GetValue().AsInteger(), 7);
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

// A leaf that reads a lone variable or parameter, and an assignment to a lone
// variable, hold no path; the path made when one is asked for is the one the
// builder makes for such a name: its class, its one step on the item at the
// name's position, its scope, kind and read-only flag. A write through the
// expression reaches the item, except where the path is read-only.
TEST_F(BuilderStructure, LoneReadsMakeTheirPathWhenAsked) {
  TvxStatement* root = Build(R"(const K = 7;
var n, m: Integer; s, t: String; a: array[0..3] of Integer;
procedure P(x: Integer); var r: Integer; begin r := x end;
begin
  n := m;
  s := t;
  n := K;
  n := a[m];
end.)");
  ASSERT_EQ(root->Count(), 4);
  // The statements run as built (no path made).
  RunLoneAssignments(root);
  auto* proc = dynamic_cast<TvxProcVariable*>(Script.FindLocal(u"P"));
  ASSERT_NE(proc, nullptr);
  ASSERT_EQ(proc->Prog()->Statement()->Count(), 1);
  const struct Case {
    TvxStatement* St;
    TvxScript* Scope;
    TvxCustomVariable* Item;
    const TClass* PathClass;
    const char16_t* Pos;
    bool ReadOnly;
    TvxVarType Typ;
    String TypeName;
    TvxCustomVariable* Target;  // the assignment's, at TargetPos
    const char16_t* TargetPos;
  } cases[] = {
      {root->Items(0), &Script, Script.FindLocal(u"m"), TvxVariableDesignator::StaticClass(), u"5:9", false, fvtInt,
       u"Integer", Script.FindLocal(u"n"), u"5:4"},
      {root->Items(1), &Script, Script.FindLocal(u"t"), TvxVariableDesignator::StaticClass(), u"6:9", false, fvtString,
       u"String", Script.FindLocal(u"s"), u"6:4"},
      {root->Items(2), &Script, Script.FindLocal(u"K"), TvxVariableDesignator::StaticClass(), u"7:9", true, fvtInt,
       Script.FindLocal(u"K")->TypeName(), Script.FindLocal(u"n"), u"7:4"},
      {proc->Prog()->Statement()->Items(0), proc->Prog(), proc->Params(0), TvxDesignator::StaticClass(), u"3:54", false,
       fvtInt, u"Integer", proc->Prog()->FindLocal(u"r"), u"3:49"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(String(c.Pos).toUtf8());
    auto* st = As<TvxAssignmentStmt>(c.St);
    ASSERT_NE(c.Target, nullptr);
    EXPECT_EQ(st->Var(), c.Target);
    TvxDesignator* target = st->Designator();
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(st->Designator(), target);  // made once
    EXPECT_EQ(target->ClassType(), TvxVariableDesignator::StaticClass());
    EXPECT_EQ(target->Program(), c.Scope);
    EXPECT_EQ(target->Kind(), dkVariable);
    EXPECT_EQ(target->RefItem(), c.Target);
    EXPECT_EQ(target->LoneVariable(), c.Target);
    EXPECT_FALSE(target->IsReadOnly());
    EXPECT_EQ(target->Typ(), c.Target->Typ());
    EXPECT_EQ(target->TypeName(), c.Target->TypeName());
    ASSERT_EQ(target->Count(), 1);
    EXPECT_EQ(target->Items(0)->FRef, c.Target);
    EXPECT_EQ(target->Items(0)->FSourcePos.Text(), c.TargetPos);
    EXPECT_EQ(st->Var(), c.Target);  // the statement still writes the variable itself

    auto* e = dynamic_cast<TvxExpression*>(st->Expression());
    ASSERT_NE(e, nullptr);
    auto* leaf = As<TvxDesignatorNode>(e->Root());
    ASSERT_NE(c.Item, nullptr);
    EXPECT_TRUE(leaf->IsLone());
    EXPECT_EQ(leaf->PathIfMade(), nullptr);
    EXPECT_EQ(leaf->Var(), c.Item);
    EXPECT_EQ(leaf->FirstItem(), c.Item);
    EXPECT_EQ(leaf->PathReadOnly(), c.ReadOnly);
    EXPECT_EQ(e->IsReadOnly(), c.ReadOnly);
    EXPECT_EQ(leaf->LoneVariable(), c.PathClass == TvxVariableDesignator::StaticClass() ? c.Item : nullptr);

    // A write through the expression: refused where the path is read-only.
    const Variant before = c.Item->GetValue();
    const Variant written = c.Typ == fvtString ? Variant(String(u"w")) : Variant(41);
    e->SetValue(written);
    EXPECT_EQ(c.Item->GetValue().AsString(), (c.ReadOnly ? before : written).AsString());
    c.Item->SetValue(before);

    TvxDesignator* d = leaf->Designator();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(leaf->Designator(), d);  // made once
    EXPECT_FALSE(leaf->IsLone());
    EXPECT_EQ(leaf->PathIfMade(), d);
    EXPECT_EQ(d->ClassType(), c.PathClass);
    EXPECT_EQ(d->Program(), c.Scope);
    ASSERT_EQ(d->Count(), 1);
    EXPECT_EQ(d->Items(0)->FRef, c.Item);
    EXPECT_EQ(d->Items(0)->Count(), 0);
    EXPECT_FALSE(d->Items(0)->FFlag);
    EXPECT_EQ(d->Items(0)->FSourcePos.Text(), c.Pos);
    EXPECT_EQ(d->IsReadOnly(), c.ReadOnly);
    EXPECT_EQ(d->Typ(), c.Typ);
    EXPECT_EQ(d->TypeName(), c.TypeName);
    EXPECT_EQ(d->Kind(), c.PathClass == TvxVariableDesignator::StaticClass() ? dkVariable : dkOther);
    EXPECT_EQ(d->LoneParam(), c.PathClass == TvxDesignator::StaticClass() ? c.Item : nullptr);
    EXPECT_EQ(d->GetValue().AsString(), c.Item->GetValue().AsString());
    // The leaf answers the same once its path is made.
    EXPECT_EQ(leaf->PathReadOnly(), c.ReadOnly);
    EXPECT_EQ(leaf->FirstItem(), c.Item);
    EXPECT_EQ(leaf->LoneVariable(), c.PathClass == TvxVariableDesignator::StaticClass() ? c.Item : nullptr);
  }

  // An element read is no lone read: its leaf holds the path from the start.
  auto* e = dynamic_cast<TvxExpression*>(As<TvxAssignmentStmt>(root->Items(3))->Expression());
  ASSERT_NE(e, nullptr);
  auto* leaf = As<TvxDesignatorNode>(e->Root());
  EXPECT_FALSE(leaf->IsLone());
  EXPECT_NE(dynamic_cast<TvxArrayDesignator*>(leaf->PathIfMade()), nullptr);
  EXPECT_EQ(leaf->PathIfMade()->LoneVariable(), nullptr);

  // The statements run as before, now that every path has been made.
  RunLoneAssignments(root);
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
