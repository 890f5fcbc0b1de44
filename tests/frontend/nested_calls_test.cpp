// A nested call of a running procedure gives its locals an activation of their
// own when it can, and saves and restores them otherwise. Each program here
// runs twice: as written, and with an unused text local added to the recursive
// routine, which makes every nested call save and restore. Both runs must print
// the same, stop with the same error at the same position, and show the same
// values to a debugger evaluating a local at every line.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "builder_fixture.h"
#include "engine/vx_procs.h"
#include "engine/vx_rundepth.h"

namespace vxtest {
namespace {

class NestedCalls : public ScriptTest {
protected:
  struct Outcome {
    std::string Printed;  // output lines, then "error POS: MESSAGE" when the run failed
    std::string Watched;  // the watched local at every line of the routine ("-" outside it)
    std::size_t MaxActivations = 0;
  };

  // Source has a "{local}" mark inside the routine's var section.
  Outcome Run(std::string Source, bool Saving, const char* Routine, const char16_t* Watch, bool ClearLocals) {
    const std::string mark = "{local}";
    Source.replace(Source.find(mark), mark.size(), Saving ? "unusedText: String; " : "");
    Outcome o;
    if (!Compile(Source)) {
      o.Printed = "compile " + Error();
      return o;
    }
    Script.SetClearLocalVars(ClearLocals);
    auto* proc = dynamic_cast<TvxProcVariable*>(Script.Find(String::fromUtf8(Routine)));
    EXPECT_NE(proc, nullptr) << Routine;
    Script.OnRunLine = [&](TvxScript*, const String&, const String&) {
      if (!proc || Script.CallDepth() == 0) return;
      o.MaxActivations = std::max(o.MaxActivations, proc->ActivationCount());
      o.Watched += Script.Evaluate(Watch).AsString().toUtf8() + ",";
    };
    try {
      Script.Execute();
    } catch (const Exception& e) {
      Out.push_back("error " + Script.ErrorPos().toUtf8() + ": " + e.Message().toUtf8());
    }
    Script.OnRunLine = nullptr;
    o.Printed = Joined(Out);
    return o;
  }

  // Runs the compiled script; the output, then "error LINE: MESSAGE" when the
  // run failed (the line only: programs compared there start their statements
  // in other columns).
  std::string ExecuteNotingErrorLine() {
    try {
      Script.Execute();
    } catch (const Exception& e) {
      const std::string pos = Script.ErrorPos().toUtf8();
      Out.push_back("error " + pos.substr(0, pos.find(':')) + ": " + e.Message().toUtf8());
    }
    return Joined(Out);
  }
};

struct Case {
  const char* What;
  const char* Routine;
  const char16_t* Watch;
  bool ClearLocals;
  const char* Source;
};

const Case kCases[] = {
    {"a local is seen by the nested call and back after it", "P", u"x", false, R"(
procedure P(d: Integer);
var {local} x: Integer;
begin
  Print(x);
  x := d * 10;
  if d > 0 then P(d - 1);
  Print(x)
end;
begin
  P(3)
end.)"},
    {"a function's Result, parameters of two kinds", "F", u"Result", false, R"(
function F(n: Integer; w: Double): Double;
var {local} k: Integer;
begin
  Result := Result + w;
  k := n;
  if n > 1 then Result := F(n - 1, w / 2) + F(n - 2, w * 3) + k;
  Print(k)
end;
begin
  Print(F(5, 1.5))
end.)"},
    {"an error in the nested call caught by the outer one", "F", u"x", false, R"(
function F(d: Integer): Integer;
var {local} x: Integer;
begin
  x := d + 100;
  if d = 0 then Result := 10 div d
  else
    try
      Result := F(d - 1)
    except
      Result := -x
    end;
  Print(x)
end;
begin
  Print(F(2))
end.)"},
    {"an uncaught error names the innermost statement", "F", u"d", false, R"(
function F(d: Integer): Integer;
var {local} x: Integer;
begin
  x := 7 div d;
  Result := F(d - 1) + x
end;
begin
  Print(F(3))
end.)"},
    {"a nested procedure changes the routine's local", "P", u"x", false, R"(
procedure P(d: Integer);
var {local} x: Integer;
  procedure Bump;
  begin
    x := x + 1
  end;
begin
  x := d * 10;
  Bump;
  if d > 0 then P(d - 1);
  Bump;
  Print(x)
end;
begin
  P(2)
end.)"},
    {"an argument that overflows the typed path", "P", u"d", false, R"(
procedure P(d: Integer; m: Integer);
var {local} x: Integer;
begin
  x := m;
  if d > 0 then P(d - 1, m + 2147483647);
  Print(x)
end;
begin
  P(2, 1)
end.)"},
    {"exit in the nested call", "F", u"Result", false, R"(
function F(d: Integer): Integer;
var {local} x: Integer;
begin
  x := d;
  Result := d;
  if d = 1 then exit;
  Result := F(d - 1) * 10 + x
end;
begin
  Print(F(4))
end.)"},
    {"locals cleared after each call", "P", u"x", true, R"(
var g: Integer;
procedure P(d: Integer);
var {local} x: Integer; t: Variant; b: Boolean;
begin
  Print(x); Print(t); Print(b);
  x := d + 1; t := 'v' + IntToStr(d); b := True;
  if d > 0 then P(d - 1);
  Print(x); Print(t); Print(b)
end;
begin
  P(2);
  P(0)
end.)"},
    {"a text argument and a text local", "P", u"s", false, R"(
procedure P(d: Integer; s: String);
var {local} x: Integer; t: String;
begin
  t := t + s;
  x := d;
  if d > 0 then P(d - 1, s + '!');
  Print(t + IntToStr(x))
end;
begin
  P(2, 'a')
end.)"},
    {"a function called as a procedure, its Result left as the call set it", "F", u"Result", false, R"(
function F(d: Integer): Integer;
var {local} x: Integer;
begin
  x := d;
  Result := d * 10;
  if d > 0 then F(d - 1);
  Print(Result + x)
end;
begin
  F(2)
end.)"},
    {"a Result never assigned, of a typed and of an untyped function", "F", u"x", false, R"(
function G(d: Integer): Variant;
begin
  if d < 0 then Result := 1
end;
function F(d: Integer): Integer;
var {local} x: Integer;
begin
  x := d;
  if d > 0 then begin
    Print(F(d - 1));
    Print(VarType(G(d)))
  end;
  Print(x)
end;
begin
  Print(F(2))
end.)"},
    {"a local read by a hook's Evaluate at every line of the nested calls", "F", u"x * 100 + d", false, R"(
function F(d: Integer): Integer;
var {local} x: Integer;
begin
  x := d + 1;
  if d > 0 then x := x + F(d - 1) * 2;
  Result := x
end;
begin
  Print(F(3))
end.)"},
    {"arguments adding or subtracting a constant, from a parameter and from a global", "P", u"x", false, R"(
var g: Integer;
procedure P(d: Integer);
var {local} x: Integer;
begin
  x := d * 10;
  if d > 3 then P(d - 3) else if d > 0 then P(d - 1) else if g < 3 then begin g := g + 1; P(g + 0) end;
  Print(x)
end;
begin
  g := 0;
  P(5)
end.)"},
    {"arguments of every shape passed crosswise into four parameters", "P", u"x", false, R"(
var g: Integer;
procedure P(a: Integer; b: Integer; c: Integer; s: Integer);
var {local} x: Integer;
begin
  x := a * 1000 + b * 100 + c * 10 + s;
  g := g + 1;
  Print(x);
  if a > 0 then P(b - 1, a - 1, c * 3 mod 7, g + 4);
  Print(x)
end;
begin
  g := 0;
  P(3, 2, 1, 0)
end.)"},
    {"a later argument that is no plain number, after one that is", "P", u"x", false, R"(
procedure P(d: Integer; t: Integer);
var {local} x: Integer;
begin
  x := d * 10 + t;
  if d > 0 then P(d - 1, Length(IntToStr(x)) + d);
  Print(x)
end;
begin
  P(3, 0)
end.)"},
    {"an argument subtracting down to the lowest Integer, then past it", "P", u"m", false, R"(
procedure P(d: Integer; m: Integer);
var {local} x: Integer;
begin
  x := m;
  Print(m);
  if d > 0 then P(d - 1, m - 2147483647)
end;
begin
  P(2, -1)
end.)"},
    {"a body of one if whose branches are one assignment each, an overflow in the deepest", "F", u"n", false, R"(
function F(n: Integer): Integer;
var {local} unused: Integer;
begin
  if n < 2 then Result := n * 2147483647 else Result := F(n - 1) + F(n - 2)
end;
begin
  Print(F(4));
  Print(F(1))
end.)"},
};

TEST_F(NestedCalls, ActivationsMatchTheSaveAndRestore) {
  for (const Case& c : kCases) {
    const Outcome activations = Run(c.Source, false, c.Routine, c.Watch, c.ClearLocals);
    const Outcome saving = Run(c.Source, true, c.Routine, c.Watch, c.ClearLocals);
    EXPECT_EQ(activations.Printed, saving.Printed) << c.What;
    EXPECT_EQ(activations.Watched, saving.Watched) << c.What;
    EXPECT_EQ(activations.Printed.find("compile"), std::string::npos) << c.What << ": " << activations.Printed;
    EXPECT_EQ(saving.MaxActivations, 0u) << c.What;
  }
}

// The cases above whose nested calls can take an activation do take one, and
// a few absolute answers catch both ways being wrong alike.
TEST_F(NestedCalls, ActivationsAreTakenAndGiveTheRightValues) {
  struct Expect {
    std::size_t Case;
    std::size_t Activations;
    const char* Printed;
  } expects[] = {
      {0, 3, "0|30|20|10|0|10|20|30"},
      {2, 2, "101|102|-101"},
      {3, 3, "error 9:3: Division by zero"},  // the main program's statement
      {4, 2, "2|12|22"},
      {6, 3, "1234"},
      {9, 2, "0|11|22"},
      {10, 2, "0|0|0|1|0|0|2|0"},
      {11, 3, "26"},
      {12, 12, "0|10|20|30|0|10|20|0|10|0|10|20|50"},
      {13, 3, "3210|1235|1026|-933|-933|1026|1235|3210"},
      {14, 0, "3|14|25|30"},
      {15, 1, "-1|-2147483648|error 10:3: Overflow while converting variant of type (Double) into type (Integer)"},
      {16, 3, "error 8:3: Overflow while converting variant of type (Double) into type (Integer)"},
  };
  for (const Expect& e : expects) {
    const Case& c = kCases[e.Case];
    const Outcome o = Run(c.Source, false, c.Routine, c.Watch, c.ClearLocals);
    EXPECT_EQ(o.MaxActivations, e.Activations) << c.What;
    EXPECT_EQ(o.Printed, e.Printed) << c.What;
  }
}

// A host hook on any of the routine's locals or parameters makes every nested
// call save and restore through it: no activation is taken, and a hook that
// passes the values through leaves the results as they are.
TEST_F(NestedCalls, AHookedLocalOrParameterTakesNoActivation) {
  struct Hooked {
    const char16_t* Item;
    bool Read;
    bool Called;  // a parameter is read as stored, whatever its hooks
  } hooked[] = {{u"x", true, true}, {u"x", false, true}, {u"d", true, false}, {u"d", false, true}};
  const Case& c = kCases[0];
  for (const Hooked& h : hooked) {
    std::string source = c.Source;
    source.replace(source.find("{local}"), 7, "");
    ASSERT_TRUE(Compile(source)) << Error();
    auto* proc = dynamic_cast<TvxProcVariable*>(Script.Find(u"P"));
    ASSERT_NE(proc, nullptr);
    TvxCustomVariable* item = proc->Prog()->Find(h.Item);
    ASSERT_NE(item, nullptr);
    int hookCalls = 0;
    if (h.Read)
      item->OnGetVarValue = [&](const String&, TvxVarType, const Variant& Old) {
        ++hookCalls;
        return Old;
      };
    else
      item->OnSetVarValue = [&](const String&, TvxVarType, const Variant&, Variant&, bool&) { ++hookCalls; };
    std::size_t maxActivations = 0;
    Script.OnRunLine = [&](TvxScript*, const String&, const String&) {
      maxActivations = std::max(maxActivations, proc->ActivationCount());
    };
    Script.Execute();
    Script.OnRunLine = nullptr;
    const std::string what = String(h.Item).toUtf8() + (h.Read ? " read" : " write");
    EXPECT_EQ(Joined(Out), "0|30|20|10|0|10|20|30") << what;
    EXPECT_EQ(maxActivations, 0u) << what;
    EXPECT_EQ(hookCalls > 0, h.Called) << what;
  }
}

// A host's Evaluate switches the line hook off while it runs: a nested call
// of the running routine made from the evaluated expression runs its lines
// unhooked, and the outer call's lines are hooked again afterwards.
TEST_F(NestedCalls, EvaluateSwitchesTheLineHookOffInsideANestedCall) {
  ASSERT_TRUE(Compile(R"(
function F(d: Integer): Integer;
begin
  Result := d;
  if d > 0 then Result := F(d - 1) + d
end;
begin
  Print(F(2))
end.)"));
  int lines = 0, evaluating = 0, inside = 0;
  Variant seen;
  Script.OnRunLine = [&](TvxScript*, const String&, const String& pos) {
    ++lines;
    if (evaluating) ++inside;
    if (pos == u"4:3" && Script.CallDepth() == 2 && seen.IsEmpty()) {
      ++evaluating;
      seen = Script.Evaluate(u"F(3) * 10 + d");
      --evaluating;
    }
  };
  Script.Execute();
  Script.OnRunLine = nullptr;
  EXPECT_EQ(inside, 0);
  EXPECT_EQ(seen.AsInteger(), 61);  // F(3) = 6 while the outer call's d is 1
  EXPECT_EQ(Joined(Out), "3");
  // The main program's line, then two lines for each of the three calls of F
  // the program makes (the innermost one skips the recursion's assignment).
  EXPECT_EQ(lines, 1 + 2 * 3 + 2);
}

// Terminate from the line hook three calls deep: that call's list stops, and
// its end clears the flags of the procedure's scope, which serves all of its
// calls, so the outer calls of F go on with their next statements; the main
// program stops after the statement it is in. Every activation is given back
// and the next run starts clean.
TEST_F(NestedCalls, TerminateInsideANestedCall) {
  ASSERT_TRUE(Compile(R"(
function F(d: Integer): Integer;
var x: Integer;
begin
  x := d;
  Print(d);
  if d > 0 then Result := F(d - 1) + x else Result := 0;
  Print(-d)
end;
begin
  Print(F(5));
  Print(99)
end.)"));
  auto* f = dynamic_cast<TvxProcVariable*>(Script.Find(u"F"));
  ASSERT_NE(f, nullptr);
  bool stop = true;
  Script.OnRunLine = [&](TvxScript*, const String&, const String&) {
    if (stop && Script.CallDepth() == 3) Script.Terminate();
  };
  Script.Execute();
  EXPECT_EQ(Joined(Out), "5|4|-4|-5|9");
  EXPECT_FALSE(f->Executing());
  EXPECT_EQ(f->ActivationCount(), 0u);
  EXPECT_EQ(f->FrameCount(), 0);
  EXPECT_EQ(Script.CallDepth(), 0);
  stop = false;
  Out.clear();
  Script.Execute();
  Script.OnRunLine = nullptr;
  EXPECT_EQ(Joined(Out), "5|4|3|2|1|0|0|-1|-2|-3|-4|-5|15|99");
}

// The same with a body of one statement, which runs without the list: the
// line hook terminates at the if three calls deep, so that if runs neither
// branch (F(3) keeps the Result its call reset) and the outer calls finish
// their assignments; the next call of F, and the next run, start clean.
TEST_F(NestedCalls, TerminateAtTheOneStatementOfANestedCall) {
  ASSERT_TRUE(Compile(R"(
function F(d: Integer): Integer;
begin
  if d > 0 then Result := F(d - 1) + d else Result := 100
end;
begin
  Print(F(5));
  Print(F(1))
end.)"));
  auto* f = dynamic_cast<TvxProcVariable*>(Script.Find(u"F"));
  ASSERT_NE(f, nullptr);
  bool stop = true;
  int hooked = 0;
  Script.OnRunLine = [&](TvxScript*, const String&, const String&) {
    ++hooked;
    if (stop && Script.CallDepth() == 3) Script.Terminate();
  };
  Script.Execute();
  EXPECT_EQ(Joined(Out), "9");
  // The main program's line, the if and its branch's assignment in the two
  // outer calls, and the if of the third.
  EXPECT_EQ(hooked, 6);
  EXPECT_EQ(f->ActivationCount(), 0u);
  EXPECT_EQ(Script.CallDepth(), 0);
  stop = false;
  Out.clear();
  Script.Execute();
  Script.OnRunLine = nullptr;
  EXPECT_EQ(Joined(Out), "115|101");
}

// A hook set on a local, or the local made read-only, while the recursion
// runs (from the line hook, two calls deep) is seen by the calls made after
// it: they take no activation but save and restore; the hooks pass the
// values through, so the results stay.
TEST_F(NestedCalls, AHookSetDuringTheRecursionStopsTheActivations) {
  enum Change { ReadHook, WriteHook, ReadOnly };
  for (Change change : {ReadHook, WriteHook, ReadOnly}) {
    std::string source = kCases[0].Source;
    source.replace(source.find("{local}"), 7, "");
    ASSERT_TRUE(Compile(source)) << Error();
    auto* proc = dynamic_cast<TvxProcVariable*>(Script.Find(u"P"));
    ASSERT_NE(proc, nullptr);
    TvxCustomVariable* x = proc->Prog()->Find(u"x");
    ASSERT_NE(x, nullptr);
    std::size_t atChange = 0, maxAfter = 0;
    bool changed = false;
    int hookCalls = 0;
    Script.OnRunLine = [&](TvxScript*, const String&, const String&) {
      if (changed) {
        maxAfter = std::max(maxAfter, proc->ActivationCount());
      } else if (Script.CallDepth() == 2) {
        changed = true;
        atChange = proc->ActivationCount();
        if (change == ReadHook)
          x->OnGetVarValue = [&](const String&, TvxVarType, const Variant& Old) {
            ++hookCalls;
            return Old;
          };
        else if (change == WriteHook)
          x->OnSetVarValue = [&](const String&, TvxVarType, const Variant&, Variant&, bool&) { ++hookCalls; };
        else
          x->SetIsReadOnly(true);
      }
    };
    Script.Execute();
    Script.OnRunLine = nullptr;
    ASSERT_TRUE(changed) << change;
    EXPECT_EQ(atChange, 1u) << change;
    EXPECT_EQ(maxAfter, atChange) << change;
    if (change != ReadOnly) {
      EXPECT_EQ(Joined(Out), "0|30|20|10|0|10|20|30") << change;
      EXPECT_GT(hookCalls, 0) << change;
    }
  }
}

// «Result := a op b» with a call among the operands computes each operand
// once, the left one first, and uses a call's value as it came back. The same
// routine written with the operands first copied into Variant locals (the
// operator then combines two plain values) must print the same and stop with
// the same error on the same line, whatever kinds the calls return.
TEST_F(NestedCalls, CallOperandsMatchVariantTemporaries) {
  struct Arith {
    const char* What;
    const char* Left;
    const char* Op;
    const char* Right;
    const char* Printed;  // the fast program's output, worked out by hand
  } cases[] = {
      {"two recursive calls", "R(n - 1)", "+", "R(n - 2)", "55|364"},
      {"a product of two calls", "R(n - 1)", "*", "R(n - 2)", "0|364"},
      {"the left call runs first", "T(n)", "-", "R(n - 1)", "10|9|8|7|6|5|4|3|2|5|55"},
      {"a global the left call changes, read on the right", "R(n - 1)", "+", "g", "496|55"},
      {"a global read on the left, then changed by the call", "g", "+", "R(n - 1)", "331|55"},
      {"a Variant call returning a text, a real, an Integer", "V(n)", "+", "R(n - 1)",
       "error 31: Could not convert variant of type (UnicodeString) into type (Double)"},
      {"a Variant call returning a real", "W(n)", "*", "R(n - 1)", "3628800|55"},
      {"an error raised inside the right call", "R(n - 1)", "+", "D(n)", "error 31: Division by zero"},
      {"the sum overflows an Integer", "Big(n)", "+", "Big(n)",
       "error 31: Overflow while converting variant of type (Double) into type (Integer)"},
      {"the product overflows an Integer", "Big(n)", "*", "R(n - 1)",
       "error 31: Overflow while converting variant of type (Double) into type (Integer)"},
  };
  const std::string head = R"(var g: Integer;
function T(k: Integer): Integer;
begin
  Print(k);
  Result := k
end;
function V(k: Integer): Variant;
begin
  if k mod 3 = 0 then Result := 'x' else if k mod 3 = 1 then Result := 2.5 else Result := k
end;
function W(k: Integer): Variant;
begin
  Result := k * 1.0
end;
function D(k: Integer): Integer;
begin
  Result := 10 div (k - 3)
end;
function Big(k: Integer): Integer;
begin
  Result := 2147483647
end;
function R(n: Integer): Integer;
var t1, t2: Variant;
begin
  g := g + n;
  if n < 2 then Result := n else )";
  const std::string tail = R"(
end;
begin
  g := 0;
  Print(R(10));
  Print(g)
end.)";
  auto run = [&](const std::string& body) {
    Out.clear();
    if (!Compile(head + body + tail)) return "compile " + Error();
    return ExecuteNotingErrorLine();
  };
  for (const Arith& c : cases) {
    const std::string op = std::string(" ") + c.Op + " ";
    const std::string fast = run(std::string("Result := ") + c.Left + op + c.Right);
    const std::string temps =
        run(std::string("begin t1 := ") + c.Left + "; t2 := " + c.Right + "; Result := t1" + op + "t2 end");
    EXPECT_EQ(fast, temps) << c.What;
    EXPECT_EQ(fast, c.Printed) << c.What;
  }
}

// «d := a op b» with a call among the operands into a target other than an
// Integer Result: one that does not store the value as it is (a real, an Int64,
// a byte), a Variant, and one whose write hook sees the value. The same
// assignment of two Variant temporaries must store and print the same, raise
// the same error, and its hook must see the same values at the same depth
// (the operands' depth is given back before the write).
TEST_F(NestedCalls, CallOperandsIntoOtherTargets) {
  struct Target {
    const char* Type;
    const char* Expr;
    bool Hooked;
    const char* Printed;  // worked out by hand
  } cases[] = {
      {"Double", "R(10) + R(9)", false, "89"},
      {"Double", "R(10) * 1000000000", false, "55000000000"},
      {"Int64", "R(10) * 100000000", false, "5500000000"},
      {"Variant", "R(10) + R(9)", false, "89"},
      {"Variant", "R(10) + 2147483647", false, "2147483702"},
      {"Byte", "R(10) + R(9)", false, "89"},
      {"Byte", "R(10) * R(9)", false, "1870"},
      {"Integer", "R(10) + R(9)", true, "89"},
      {"Integer", "R(10) * 2147483647", true,
       "error 12: Overflow while converting variant of type (Double) into type (Integer)"},
      {"Variant", "V(3) + R(9)", true, "error 12: Could not convert variant of type (UnicodeString) into type (Double)"},
      {"Variant", "R(10) - V(4)", true, "52.5"},
  };
  const std::string head = R"(var d: {type};
function V(k: Integer): Variant;
begin
  if k mod 3 = 0 then Result := 'x' else Result := 2.5
end;
function R(n: Integer): Integer;
begin
  if n < 2 then Result := n else Result := R(n - 1) + R(n - 2)
end;
var t1, t2: Variant;
begin
)";
  for (const Target& c : cases) {
    const std::string expr = c.Expr;
    const std::size_t op = expr.find_first_of("+-*", 1);
    const std::string left = expr.substr(0, op - 1), right = expr.substr(op + 2);
    auto run = [&](const std::string& body, std::string& seen) {
      Out.clear();
      std::string source = head + body + ";\n  Print(d)\nend.";
      source.replace(source.find("{type}"), 6, c.Type);
      if (!Compile(source)) return "compile " + Error();
      if (c.Hooked) {
        TvxCustomVariable* d = Script.Find(u"d");
        EXPECT_NE(d, nullptr);
        if (d)
          d->OnSetVarValue = [&](const String&, TvxVarType, const Variant&, Variant& New, bool&) {
            seen += New.AsString().toUtf8() + "@" + std::to_string(vxRunDepth()) + ",";
          };
      }
      return ExecuteNotingErrorLine();
    };
    std::string seenFast, seenTemps;
    // On the same line as the assignment of the temporaries, so that errors
    // of both name line 12.
    const std::string fast = run("  t1 := 0; t2 := 0; d := " + expr, seenFast);
    const std::string temps = run("  t1 := " + left + "; t2 := " + right + "; d := t1 " + expr[op] + " t2", seenTemps);
    const std::string what = std::string(c.Type) + " := " + c.Expr;
    EXPECT_EQ(fast, temps) << what;
    EXPECT_EQ(fast, c.Printed) << what;
    EXPECT_EQ(seenFast, seenTemps) << what;
    if (c.Hooked && fast.rfind("error", 0) != 0) {
      EXPECT_FALSE(seenFast.empty()) << what;
    }
  }
}

// The depth budget counts units of vxBytesPerDepthUnit bytes: the frames of
// a compiled recursion (the call designator's own read and what it calls)
// stay within that per unit, in the shapes of a call: a statement, an
// expression, the right side of Result, with and without a condition around
// it, in a then part or an else part (the probe ends a recursion without one
// by raising at its 61st read).
TEST_F(NestedCalls, CompiledRecursionStaysWithinTheStackCalibration) {
  const char* shapes[] = {"if n > 0 then P(n - 1)", "if n > 0 then sink := P(n - 1) * 2 + 1",
                          "if n > 0 then Result := P(n - 1) + 1", "if n > 0 then Result := P(n - 1)",
                          "Result := P(n - 1)", "P(n - 1)", "if n > 0 then Result := 1 + P(n - 1)",
                          "if n > 0 then Result := P(n - 1) - P(n - 1)",
                          "if n < 1 then Result := n else Result := P(n - 1) + P(n - 2)",
                          "if n < 1 then sink := 0 else P(n - 1)"};
  for (const char* shape : shapes) {
    std::string source = "function P(n: Integer): Integer;\nvar sink: Integer;\nbegin\n  sink := probe;\n  ";
    source += shape;
    source += "\nend;\nbegin\n  try P(60) except end\nend.";
    Script.Clear();
    AddPrint();
    Script.AddVariable(u"probe", u"Integer", Variant(0));
    Script.Lines()->SetText(Src(source));
    ASSERT_TRUE(Script.Compile()) << Error();
    std::vector<std::pair<std::uintptr_t, int>> samples;
    Script.Find(u"probe")->OnGetVarValue = [&](const String&, TvxVarType, const Variant&) {
      if (samples.size() == 61) throw Exception(u"deep enough");
      volatile char here = 0;
      samples.push_back({reinterpret_cast<std::uintptr_t>(&here), vxRunDepth()});
      return Variant(0);
    };
    Script.Execute();
    ASSERT_EQ(samples.size(), 61u) << shape;
    const auto [a, da] = samples[1];
    const auto [b, db] = samples.back();
    EXPECT_LE(static_cast<double>(a - b) / (db - da), vxBytesPerDepthUnit) << shape;
  }
}

}  // namespace
}  // namespace vxtest
