// The script object's compile-and-run interface on compiled scripts: Run,
// Evaluate, CallFunction, run-time error positions, unending recursion; how
// the builder matches element names.
#include "tests/frontend/builder_fixture.h"
// (after the fixture: the builder's header needs the engine's types first)
#include "frontend/vx_ilbuild.h"

namespace vxtest {
namespace {

class BuilderApi : public ScriptTest {};

TEST_F(BuilderApi, EvaluateCompilesAnExpression) {
  Variant v = Script.Evaluate(u"1+2");
  EXPECT_FALSE(Script.EvaluteRiseError());
  EXPECT_EQ(v.AsInteger(), 3);

  v = Script.Evaluate(u"1+");
  EXPECT_TRUE(Script.EvaluteRiseError());
  EXPECT_EQ(v.AsString().toUtf8(), "';' expected");  // «Result := 1+ end» stops after the 1

  // Names of the script, and of the libraries.
  ASSERT_TRUE(Compile("var k: Integer = 20; begin end."));
  Script.Execute();
  EXPECT_EQ(Script.Evaluate(u"k * 2 + varString").AsInteger(), 296);
  EXPECT_EQ(Script.Evaluate(u"nope").AsString(), u"Undeclared identifier: 'nope'");
  EXPECT_TRUE(Script.EvaluteRiseError());
}

TEST_F(BuilderApi, EvaluateDuringARunSeesTheRunningProcedure) {
  Script.Clear();
  std::vector<std::string> seen;
  std::vector<std::string> names;
  Script.AddMethod(u"procedure Probe",
                   TvxCallMethodNewEvent([&](TObject*, const TClass*, const String&, TvxMethodHelper*) {
                     seen.push_back(Script.Evaluate(u"n * 10").AsString().toUtf8());
                     names.push_back(Script.ProgName().toUtf8());
                     return Variant();
                   }));
  int lines = 0;
  Script.OnRunLine = [&](TvxScript*, const String&, const String&) { ++lines; };
  Script.Lines()->SetText(Src("var n: Integer = 1;\nprocedure P; var n: Integer; begin n := 7; Probe end;\nbegin P; Probe end."));
  ASSERT_TRUE(Script.Compile()) << Error();
  Script.Execute();
  EXPECT_EQ(Joined(seen), "70|10");
  EXPECT_EQ(Joined(names), "P|");
  // The two evaluations ran statements of their own without the line hook.
  EXPECT_EQ(lines, 5);
  Script.OnRunLine = nullptr;
}

TEST_F(BuilderApi, CallFunctionRunsACompiledRoutine) {
  ASSERT_TRUE(Compile(R"(var calls: Integer;
function Sum(a, b: Integer): Integer; begin calls := calls + 1; Result := a + b end;
procedure Twice(var x: Integer); begin x := x * 2 end;
function Fib(n: Integer): Integer; begin if n < 2 then Result := n else Result := Fib(n - 1) + Fib(n - 2) end;
begin end.)"));
  EXPECT_EQ(Script.CallFunction(u"Sum", Variant::ArrayOf({Variant(2), Variant(3)}), true).AsInteger(), 5);
  EXPECT_EQ(Text(u"calls"), "1");
  // Before any run no main program is found: the calls, nested ones too,
  // go their way without one.
  EXPECT_EQ(Script.CallFunction(u"Fib", Variant::ArrayOf({Variant(15)}), true).AsInteger(), 610);
  Variant args = Variant::ArrayOf({Variant(21)});
  Script.CallFunction1(u"Twice", args, true);
  EXPECT_EQ(args.GetElement({0}).AsInteger(), 42);
  EXPECT_TRUE(Script.CallFunction(u"calls", Variant(), true).IsNull());
}

TEST_F(BuilderApi, RunCompilesAndExecutes) {
  Script.Clear();
  AddPrint();
  Script.Lines()->SetText(Src("begin Print('ran') end."));
  EXPECT_TRUE(Script.Run());
  EXPECT_EQ(Joined(Out), "ran");
  Script.Clear();
  Script.Lines()->SetText(Src("begin Print('ran') end."));  // Print is gone
  EXPECT_FALSE(Script.Run());
  EXPECT_EQ(Error(), "1:12: Undeclared identifier: 'Print'");
}

struct RuntimeCase {
  const char* Name;
  const char* Source;
  const char* Pos;  // the main program's statement that was running
};

// The position a run-time error is reported at names the statement that failed.
TEST_F(BuilderApi, RunTimeErrorPositions) {
  const RuntimeCase cases[] = {
      {"plain statement", "var z: Integer;\nbegin\n  z := 0;\n  z := 1 div z\nend.", "4:3"},
      {"inside a routine: the call", "procedure P; var z: Integer; begin z := 1 div z end;\nbegin\n  P\nend.", "3:3"},
      {"through finally", "var z: Integer;\nbegin\n  try\n    z := 1 div z\n  finally\n    z := 5\n  end\nend.",
       "4:5"},
      {"while condition after the body ran",
       "var z: Integer;\nbegin\n  z := 2;\n  while 10 div z > 0 do\n    z := z - 1\nend.", "4:3"},
      {"if condition", "var z: Integer;\nbegin\n  z := 0;\n  if 1 div z = 1 then z := 1\nend.", "4:3"},
      {"array index out of bounds", "var a: array[0..2] of Integer;\nbegin\n  a[3] := 1\nend.", "3:3"},
      {"string index out of range", "var s: String;\nbegin\n  s := 'ab';\n  s[5] := 'x'\nend.", "4:3"},
  };
  for (const RuntimeCase& c : cases) {
    SCOPED_TRACE(c.Name);
    ASSERT_TRUE(Compile(c.Source)) << Error();
    EXPECT_THROW(Script.Execute(), Exception);
    EXPECT_EQ(Script.ErrorPos().toUtf8(), c.Pos);
  }
}

TEST_F(BuilderApi, UnendingRecursionIsAnOrdinaryError) {
  Run(R"(var depth: Integer;
procedure Down; begin depth := depth + 1; Down end;
begin
  try Down except Print(ExceptionClassName) end;
  Print(depth > 100)
end.)");
  EXPECT_EQ(Joined(Out), "EStackOverflow|True");
}

// What a debugger sees from the line hook: the calls in progress with the
// statement executing in each, innermost first, and the depth it steps by.
TEST_F(BuilderApi, CallStackFromTheLineHook) {
  Script.Clear();
  std::vector<std::string> stacks;
  Script.OnRunLine = [&](TvxScript*, const String&, const String& pos) {
    if (pos.toUtf8() != "3:24") return;  // «Result := 1» at the bottom of the recursion
    std::string s = std::to_string(Script.CallDepth()) + ":";
    for (const TvxCallStackEntry& e : Script.CallStack())
      s += " " + (e.ProcName.empty() ? std::string("main") : e.ProcName.toUtf8()) + "@" + e.SourcePos.toUtf8();
    stacks.push_back(s);
  };
  Script.Lines()->SetText(Src(R"(function Fact(n: Integer): Integer;
begin
  if n <= 1 then begin Result := 1 end
  else Result := n * Fact(n - 1)
end;
var x: Integer;
begin
  x := 0;
  x := Fact(3)
end.)"));
  ASSERT_TRUE(Script.Compile()) << Error();
  Script.Execute();
  Script.OnRunLine = nullptr;
  ASSERT_EQ(stacks.size(), 1u);
  EXPECT_EQ(stacks[0], "3: Fact@3:24 Fact@4:8 Fact@4:8 main@9:3");
  EXPECT_EQ(Script.CallDepth(), 0);
  EXPECT_EQ(Script.CallStack().size(), 1u);
}

// An expression evaluated at a pause may call a procedure that is running
// already; the interrupted call keeps reaching the line hook afterwards.
TEST_F(BuilderApi, EvaluateCallingARunningProcedureKeepsTheLineHook) {
  Script.Clear();
  std::vector<std::string> lines;
  bool evaluated = false;
  Script.OnRunLine = [&](TvxScript*, const String&, const String& pos) {
    lines.push_back(pos.toUtf8());
    if (lines.size() == 2 && !evaluated) {  // the first statement of Twice
      evaluated = true;
      EXPECT_EQ(Script.Evaluate(u"Twice(5)").AsInteger(), 10);
    }
  };
  Script.Lines()->SetText(Src("function Twice(n: Integer): Integer; begin n := n + 0; Result := n * 2 end;\n"
                              "begin Twice(1) end."));
  ASSERT_TRUE(Script.Compile()) << Error();
  Script.Execute();
  Script.OnRunLine = nullptr;
  EXPECT_EQ(lines, (std::vector<std::string>{"2:7", "1:44", "1:56"}));
}

// Element names match in any ASCII case and in nothing else: letters that
// differ only in case match; other characters a case bit apart, and letters
// beyond ASCII, do not.
TEST(BuilderNames, ElementNamesMatchInAnyAsciiCase) {
  struct Case {
    const char16_t* element;
    const char16_t* asked;
    bool same;
  };
  const Case cases[] = {
      {u"expr", u"expr", true},   {u"EXPR", u"expr", true},   {u"eXpR", u"expr", true},
      {u"dsgn", u"expr", false},  {u"exps", u"expr", false},  {u"expr", u"exp", false},
      {u"ex", u"expr", false},    {u"", u"", true},           {u"", u"op", false},
      {u"@p", u"`p", false},      {u"[x", u"{x", false},      {u"_a", u"\x7f" u"a", false},
      {u"o@", u"o`", false},      {u"\u00c9t", u"\u00e9t", false}, {u"Op", u"op", true},
      {u"numbeR", u"number", true}, {u"string", u"number", false}, {u"set", u"new", false},
  };
  for (const Case& c : cases) {
    TvxXMLItem item;
    item.SetName(String(c.element));
    EXPECT_EQ(vxNameIs(&item, c.asked), c.same) << String(c.element).toUtf8() << " / " << String(c.asked).toUtf8();
  }
}

}  // namespace
}  // namespace vxtest
