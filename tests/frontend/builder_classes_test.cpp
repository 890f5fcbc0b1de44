// Host classes, objects, components and automation objects reached from
// compiled scripts: members resolved at build time, with statements, late
// binding.
#include "rtl/vx_dispatch.h"
#include "rtl/vx_unicode.h"
#include "tests/frontend/builder_classes.h"

namespace vxtest {
namespace {

// Fixture that compiles and runs scripts against the host classes of builder_classes.h.
// CompileWithClasses reports a build error through its result, while RunWithClasses turns both a
// failed build and a run-time exception into a test failure.
class BuilderClasses : public ScriptTest {
protected:
  void SetUp() override {
    ScriptTest::SetUp();
    // With class late binding off, an unknown member of a typed object fails in Compile instead of
    // in Execute.
    Script.SetUseClassLateBinding(false);
  }

  // Classes are registered in the script object itself, after each Clear.
  bool CompileWithClasses(std::string_view Source) {
    // Clear drops earlier registrations, so Print and the classes must be added after it, and
    // before Compile resolves their names.
    Script.Clear();
    AddPrint();
    Out.clear();
    AddClasses();
    Script.Lines()->SetText(Src(Source));
    return Script.Compile();
  }
  void RunWithClasses(std::string_view Source) {
    // ASSERT_TRUE and FAIL leave only this helper; the calling test goes on to its own checks.
    ASSERT_TRUE(CompileWithClasses(Source)) << Error();
    try {
      Script.Execute();
    } catch (const Exception& e) {
      FAIL() << "run-time error at " << Script.ErrorPos().toUtf8() << ": " << e.Message().toUtf8();
    }
  }

  void AddClasses() { AddTestClasses(Script); }

};

TEST_F(BuilderClasses, ObjectsMethodsAndProperties) {
  // Value runs 5, then 6 through the default argument of Add, then 16. Twice returns the old 4 and
  // writes 8 back to n. Items, Cells and c[...] share one map, so the last sum is 4 + 4.
  RunWithClasses(R"(var c: TCounter; n, old: Integer;
begin
  c := TCounter.Create;
  c.Add(5);
  c.Add;
  c.Value := c.Value + 10;
  Print(c.Value);
  Print(c.Name);
  n := 4;
  old := c.Twice(n);
  Print(old); Print(n);
  c.Items[2] := 9;
  Print(c.Items[2]);
  c[3] := 4;
  Print(c[3] + c.Cells[3]);
  Print(c is TCounter);
  c.Free
end.)");
  EXPECT_EQ(Joined(Out), "16|counter|4|8|9|8|True");
}

TEST_F(BuilderClasses, WithResolvesMembersOfTheWithObject) {
  // A member of the with object hides the script variable Value, so the first Print gives 2, not
  // 100. The innermost or last designator wins: "with c, d" adds 7 to d, and "with d do with c"
  // adds 1 to c, making 3.
  RunWithClasses(R"(var c, d: TCounter; Value: Integer;
begin
  c := TCounter.Create; d := TCounter.Create;
  Value := 100;
  with c do begin Add(2); Print(Value) end;
  with c, d do Add(7);
  with d do with c do Add(1);
  Print(c.Value); Print(d.Value); Print(Value);
  c.Free; d.Free
end.)");
  EXPECT_EQ(Joined(Out), "2|3|7|100");
  // The hidden variables: one per with designator, numbered on in the scope.
  for (const char16_t* name : {u"_WithList_0", u"_WithList_1", u"_WithList_2", u"_WithList_3", u"_WithList_4"})
    EXPECT_NE(Script.FindLocal(name), nullptr) << String(name).toUtf8();
  // The three with statements have 1 + 2 + 2 designators, which take the numbers 0 to 4.
  EXPECT_EQ(Script.FindLocal(u"_WithList_5"), nullptr);
}

TEST_F(BuilderClasses, FormComponentsAndPublishedProperties) {
  TMainForm form;
  // Scripts reach the form and its label by these component names, not by their class names.
  form.SetName(u"MainForm");
  auto* label = new TLabel(&form);
  label->SetName(u"Title");
  EXPECT_FALSE(CompileWithClasses(
      "begin MainForm.Title.Caption := 'Hello'; MainForm.Caption := MainForm.Title.Caption + '!'; "
      "with MainForm do Title.Caption := Title.Caption + '?' end."));
  // The position is the column just past the undeclared name: MainForm fills columns 7 to 14.
  EXPECT_EQ(Error(), "1:15: Undeclared identifier: 'MainForm'");

  Script.Clear();
  AddPrint();
  AddClasses();
  // The form must be added after Clear and before Compile, or MainForm is undeclared as above.
  Script.AddForm(&form);
  Script.Lines()->SetText(
      Src("begin MainForm.Title.Caption := 'Hello'; MainForm.Caption := MainForm.Title.Caption + '!'; "
          "with MainForm do Title.Caption := Title.Caption + '?' end."));
  ASSERT_TRUE(Script.Compile()) << Error();
  Script.Execute();
  EXPECT_EQ(label->Caption(), u"Hello?");
  EXPECT_EQ(form.Caption(), u"Hello!");
}

TEST_F(BuilderClasses, VariantHoldingAnObjectIsBoundOnFirstUse) {
  // The Variant is bound at run time although class late binding is off. One call statement runs
  // three times: 1 + 2 + 3 = 6.
  RunWithClasses(R"(var v: Variant; i: Integer;
begin
  v := TCounter.Create;
  for i := 1 to 3 do v.Add(i);
  Print(v.Value);
  v.Free
end.)");
  EXPECT_EQ(Joined(Out), "6");
}

TEST_F(BuilderClasses, WithOnAVariantIsBoundOnFirstUse) {
  RunWithClasses(R"(var v: Variant; Value: Integer;
begin
  Value := 5;
  v := TCounter.Create;
  with v do begin Add(4); Add; Print(Value) end;
  Print(v.Value);
  v.Free
end.)");
  // Inside the with, a name the scope knows is the scope's.
  EXPECT_EQ(Joined(Out), "5|5");
}

TEST_F(BuilderClasses, HostVariableHoldingAnObjectIsResolvedAtBuildTime) {
  // The counter lives on the stack, so the script must not call Free on it.
  TCounter counter;
  counter.Value = 41;
  Script.Clear();
  AddPrint();
  AddClasses();
  Script.AddVariable(u"Obj", u"Variant", Variant(counter.Handle()));
  Script.Lines()->SetText(Src("begin Obj.Add; Print(Obj.Value) end."));
  ASSERT_TRUE(Script.Compile()) << Error();
  Script.Execute();
  EXPECT_EQ(Joined(Out), "42");

  // A plain number where an object should be is refused, not used.
  Script.Clear();
  AddClasses();
  Script.AddVariable(u"Obj", u"Variant", Variant(12345));
  Script.Lines()->SetText(Src("begin Obj.Add end."));
  EXPECT_FALSE(Script.Compile());
  EXPECT_EQ(Error(), "1:14: Class type required");
}

TEST_F(BuilderClasses, ClassLateBindingDefersAnUnknownMember) {
  const char* source = "var c: TCounter; begin c := TCounter.Create; c.Missing := 1 end.";
  EXPECT_FALSE(CompileWithClasses(source));
  EXPECT_EQ(Error(), "1:55: Undeclared identifier: 'Missing'");

  // Set before CompileWithClasses: the setting outlasts the Clear in there.
  Script.SetUseClassLateBinding(true);
  ASSERT_TRUE(CompileWithClasses(source)) << Error();
  try {
    Script.Execute();
    // FAIL returns from the test rather than throwing, so the catch below does not swallow it.
    FAIL() << "the unknown member must fail when first used";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Undeclared identifier: 'Missing'");
  }
  // A run-time error is placed at the start of its statement, column 46, while the build error
  // above pointed past the name, column 55.
  EXPECT_EQ(Script.ErrorPos(), u"1:46");
}

// Members: Visible (a property), Items(i) (a method giving i * 10).
class TAutomation : public IDispatch {
public:
  Variant visible = Variant(false);
  THResult GetIDsOfNames(const String* Names, std::uint32_t, std::int32_t, TDispId* Ids) override {
    // Upper-casing makes the lookup ignore case; only the first name is resolved.
    const String n = UpperCase(Names[0].view());
    Ids[0] = n == u"VISIBLE" ? 1 : n == u"ITEMS" ? 2 : vxDispIdUnknown;
    return Ids[0] == vxDispIdUnknown ? vxDispEUnknownName : vxSOk;
  }
  THResult Invoke(TDispId Id, std::int32_t, std::uint16_t Flags, const TDispParams& P, Variant* Result, TExcepInfo*,
                  std::uint32_t*) override {
    if (Id == 1) {
      // Flags is a bit mask, so the put bit is tested by itself. A put must bring its value in
      // Args[0].
      if (Flags & vxDispatchPropertyPut)
        visible = P.Args[0];
      else if (Result)
        *Result = visible;
      return vxSOk;
    }
    if (Id == 2 && P.ArgCount == 1) {
      // A caller that wants no value may pass a null Result. Items(4) gives 40.
      if (Result) *Result = Variant(P.Args[0].AsInteger() * 10);
      return vxSOk;
    }
    // Items with an argument count other than one also ends here.
    return vxDispEMemberNotFound;
  }
};

TEST_F(BuilderClasses, AutomationObjectMembers) {
  auto* app = new TAutomation();
  Script.Clear();
  AddPrint();
  Script.AddVariable(u"App", u"Variant", Variant::FromDispatch(app));
  // Nope passes Compile and fails only when executed, after both Print calls have filled Out.
  Script.Lines()->SetText(Src("begin App.Visible := True; Print(App.Visible); Print(App.Items(4)); App.Nope end."));
  ASSERT_TRUE(Script.Compile()) << Error();
  try {
    Script.Execute();
    FAIL() << "an unknown automation member must fail";
  } catch (const Exception& e) {
    EXPECT_TRUE(e.Message().view().starts_with(u"OLE error ")) << e.Message().toUtf8();
  }
  EXPECT_EQ(Joined(Out), "True|40");
  Script.Clear();
}

}  // namespace
}  // namespace vxtest
