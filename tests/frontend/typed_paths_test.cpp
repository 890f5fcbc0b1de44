// Expressions and assignments over Integer, Double and Boolean variables are
// computed on raw numbers; the same program over Variant variables goes through
// the generic nodes. Both must print the same values of the same kinds and stop
// with the same error at the same position. The declarations stand on one line,
// so positions in the body are alike in both programs.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "builder_fixture.h"

namespace vxtest {
namespace {

class TypedPaths : public ScriptTest {
protected:
  // Output lines, then "error POS: MESSAGE" when the run (or the compile) failed.
  std::string Outcome(const std::string& Source) {
    if (!Compile(Source)) return "compile " + Error();
    std::string err;
    try {
      Script.Execute();
    } catch (const Exception& e) {
      err = "error " + Script.ErrorPos().toUtf8() + ": " + e.Message().toUtf8();
    }
    return Joined(Out) + (err.empty() ? "" : "|" + err);
  }
  // A variable's value as text, "null" for Null.
  std::string Shown(const char16_t* Name) {
    const Variant v = Script.GetVariables(Name);
    return v.IsNull() ? "null" : v.AsString().toUtf8();
  }
};

// Numbers become Variant; Booleans stay, since whether and/or decide early
// depends on both operands being declared Boolean.
std::string Untyped(std::string decl) {
  for (const char* t : {"Integer", "Double"}) {
    for (std::size_t p; (p = decl.find(t)) != std::string::npos;) decl.replace(p, std::string(t).size(), "Variant");
  }
  return decl;
}

struct ExprCase {
  const char* Decl;  // declarations of a, b, c
  const char* Init;  // their values
  const char* Expr;
};

// Boundaries of the Integer arithmetic, division by zero and by -1, reals that
// overflow or are not numbers, comparisons across kinds, and Boolean operators
// that decide early.
const ExprCase kExprs[] = {
    {"a, b: Integer", "a := 2147483647; b := 1", "a + b"},
    {"a, b: Integer", "a := -2147483647; b := 2", "a - b"},
    {"a, b: Integer", "a := 65536; b := 32768", "a * b"},
    {"a, b: Integer", "a := 46340; b := 46341", "a * b - 1"},
    {"a: Integer", "a := -2147483647 - 1", "-a"},
    {"a: Integer", "a := 7", "-a + 1"},
    {"a, b: Integer", "a := -2147483647 - 1; b := -1", "a div b"},
    {"a, b: Integer", "a := -2147483647 - 1; b := -1", "a mod b"},
    {"a, b: Integer", "a := 7; b := -2", "(a div b) * 10 + a mod b"},
    {"a, b: Integer", "a := 7; b := 0", "a div b"},
    {"a, b: Integer", "a := 7; b := 0", "a mod b"},
    {"a, b: Integer", "a := 7; b := 0", "a / b"},
    {"a, b: Integer", "a := 7; b := 2", "a / b + 1"},
    {"x, y: Double", "x := 1e308; y := 10", "x * y"},
    {"x, y: Double", "x := 1.5; y := 0", "x / y"},
    {"x, y: Double", "x := -2.5; y := 4", "x * y - y / x"},
    {"x: Double; a: Integer", "x := 0.5; a := 3", "a * x + a"},
    {"x: Double; a: Integer", "x := 3.0; a := 3", "(x = a) and (a <= x) and not (x <> a)"},
    {"x: Double; a: Integer", "x := 2.5; a := 3", "(x < a) or (a > x)"},
    {"a, b: Integer; p: Boolean", "a := 1; b := 0; p := False", "p and (a div b = 1)"},
    {"a, b: Integer; p: Boolean", "a := 1; b := 0; p := True", "p or (a div b = 1)"},
    {"a, b: Integer; p: Boolean", "a := 1; b := 0; p := True", "p and (a div b = 1)"},
    {"a, b: Integer; p: Boolean", "a := 2; b := 3; p := True", "not p or (a >= b)"},
    {"a: Integer; n: Int64", "a := 2147483647; n := 1", "a + n - 1"},
    {"a: Integer; s: String", "a := 5; s := '12'", "a + StrToInt(s) * 2"},
    {"x, y: Double", "x := 0.1; y := 0.2", "(x + y = 0.3) or (x + y > 0.3) or (x * 2 >= y)"},
    {"x, y: Double", "x := 1.5; y := 1.5", "(x >= y) and (x <= y) and not (x > y) and not (x < y) and (x <> y + 1)"},
    {"x: Double; a: Integer", "x := 2.5; a := 0", "x / a"},
    {"x: Double; a: Integer", "x := 1e308; a := 2147483647", "a * x"},
    {"x: Double; a: Integer", "x := 0.25; a := 3", "x - a * (x + 1.0) / 2 < a / 4.0"},
    {"x, y: Double", "x := EncodeDate(2020, 1, 2); y := 1.5", "x + y * 2 - 0.5"},
    // Integer operators with a constant on either side and nested operands.
    {"a, b: Integer", "a := 10; b := 3", "100 - a * b mod 7 + (a div b) - (2147483647 - a)"},
    {"a, b: Integer", "a := 10; b := 3", "(5 < a) and (a >= 10) and (3 <> b) and (a = 10) and not (a > 10) and (b <= 3)"},
    {"a, b: Integer", "a := -2147483647; b := 3", "1 - a - b"},
    {"a, b: Integer", "a := 1; b := 3", "2147483647 + a * b"},
    {"a, b: Integer", "a := 9; b := 3", "(a + b) div (b - 3)"},
    // A real that overflows inside a larger expression: through the
    // arithmetic above it, as a divisor or dividend, under a comparison, a
    // negation, a multiplication by zero.
    {"x, y: Double", "x := 1e308; y := 10", "x * y - x * y"},
    {"x, y: Double", "x := 1e308; y := 10", "1 / (x * y) + 1"},
    {"x, y: Double", "x := 1e308; y := 10", "(x * y) / 2 + 1"},
    {"x, y: Double", "x := 1e308; y := 10", "x * y * 0 + 1"},
    {"x, y: Double", "x := 1e308; y := 10", "(x * y + 1 > 0) or (y > 0)"},
    {"x, y: Double", "x := 1e308; y := 10", "-(x * y) + 1"},
    {"x, y: Double", "x := 1e308; y := 0.5", "(x + x) * y"},
    {"x, y: Double", "x := 1e308; y := 1e-10", "x / y - x / y"},
    // Integer constants beside reals.
    {"x, y: Double", "x := 2.5; y := 1", "2 * x + x * 3 - 1 / x"},
    {"x, y: Double", "x := 2.5; y := 1", "(x < 3) and (4 = x * 2 - 1) and (x <> 2)"},
    {"x, y: Double", "x := 2.5; y := 1", "x / 0"},
    {"x, y: Double", "x := 1e308; y := 1", "x * 2"},
    {"x, y: Double", "x := 1e308; y := 1", "2147483647 * x * x"},
    // Products of two real variables computed in place by the operator above
    // them: a product that overflows under a sum, a difference, a product, as
    // the dividend and as the divisor (which is not computed in place), and
    // beside a comparison.
    {"x, y: Double", "x := 1.5; y := -2.25", "x * x - y * y + x * y"},
    {"x, y: Double", "x := 1e200; y := 2", "x * x + y * y"},
    {"x, y: Double", "x := 1e200; y := 2", "y * y - x * x"},
    {"x, y: Double", "x := 1e200; y := 2", "y * y * (x * x) * 0"},
    {"x, y: Double", "x := 1e200; y := 2", "(x * x) / (y * y)"},
    {"x, y: Double", "x := 2; y := 1e200", "(x * x) / (y * y) + 1"},
    {"x, y: Double", "x := 2; y := 0", "(x * x) / (y * y)"},
    {"x, y: Double", "x := 2; y := 0", "(y * y) / (x * x) - 1"},
    {"x, y: Double", "x := 1e200; y := 2", "(x * x < y * y + 1) or (y * y <= 4.0)"},
    {"x: Double; a: Integer", "x := 1.5; a := 3", "x * x + a * x - a * a"},
};

TEST_F(TypedPaths, ExpressionsMatchTheGenericNodes) {
  for (const ExprCase& c : kExprs) {
    auto source = [&](const std::string& decl) {
      return "var " + decl + ";\nbegin\n  " + c.Init + ";\n  Print(" + c.Expr + ");\n  Print(VarType(" + c.Expr +
             "))\nend.";
    };
    const std::string typed = Outcome(source(c.Decl));
    EXPECT_EQ(typed, Outcome(source(Untyped(c.Decl)))) << c.Expr;
    EXPECT_EQ(typed.find("compile"), std::string::npos) << c.Expr << ": " << typed;
  }
}

// Some absolute answers, so that both paths being wrong alike is caught too.
TEST_F(TypedPaths, BoundaryResults) {
  struct Case {
    const char* Expr;
    const char* Printed;
  } cases[] = {
      {"a + 1", "2147483648|5"},  // an Integer overflow gives a real
      {"-(a + 1 - 1)", "-2147483647|5"},
      {"a * 2 - a", "2147483647|5"},
      {"a div 2", "1073741823|3"},
      {"a / 2", "1073741823.5|5"},
  };
  for (const Case& c : cases) {
    Out.clear();
    EXPECT_EQ(Outcome(std::string("var a: Integer;\nbegin\n  a := 2147483647;\n  Print(") + c.Expr +
                      ");\n  Print(VarType(" + c.Expr + "))\nend."),
              c.Printed)
        << c.Expr;
  }
}

// An if whose condition compares an Integer variable with an Integer
// constant decides in place: every comparison, with the variable below, at
// and above the constant and at the ends of the Integer range, takes the
// branch the comparison of the numbers gives, as the generic path does.
TEST_F(TypedPaths, IfComparisonsOfAVariableWithAConstant) {
  struct Op {
    const char* Text;
    bool (*Holds)(long long, long long);
  } ops[] = {
      {"<", [](long long a, long long b) { return a < b; }},   {">", [](long long a, long long b) { return a > b; }},
      {"<=", [](long long a, long long b) { return a <= b; }}, {">=", [](long long a, long long b) { return a >= b; }},
      {"=", [](long long a, long long b) { return a == b; }},  {"<>", [](long long a, long long b) { return a != b; }},
  };
  const long long values[] = {-2147483647LL - 1, -1, 4, 5, 6, 2147483647};
  const long long constants[] = {0, 5, 2147483647};
  for (const Op& op : ops) {
    std::string body = "  s := '';\n", expected;
    for (long long v : values) {
      body += "  v := " + (v < -2147483647 ? std::string("-2147483647 - 1") : std::to_string(v)) + ";\n";
      for (long long c : constants) {
        body += "  if v " + std::string(op.Text) + " " + std::to_string(c) + " then s := s + 'T' else s := s + 'F';\n";
        expected += op.Holds(v, c) ? 'T' : 'F';
      }
    }
    body += "  Print(s)\nend.";
    for (const char* decl : {"v: Integer; s: String", "v: Variant; s: String"}) {
      Out.clear();
      EXPECT_EQ(Outcome(std::string("var ") + decl + ";\nbegin\n" + body), expected) << op.Text << " " << decl;
    }
  }
}

// An error in the one statement of an if's branch is recorded at that
// statement, on its own line, in either branch; raised inside a procedure
// whose body is that if, the main program records the statement that made
// the call; a try in the script catches it and the run goes on.
TEST_F(TypedPaths, ErrorsInTheBranchOfAnIf) {
  struct Case {
    const char* Body;
    const char* Printed;
  } cases[] = {
      {"  if n > 0 then\n    n := n div z;\n  Print(n)", "|error 6:5: Division by zero"},
      {"  if n < 0 then\n    n := 1\n  else\n    n := n div z;\n  Print(n)", "|error 8:5: Division by zero"},
      {"  n := F(z);\n  Print(n)", "|error 5:3: Division by zero"},
      {"  try\n    n := F(z)\n  except\n    n := -1\n  end;\n  if n < 0 then\n    Print(n)", "-1"},
  };
  for (const Case& c : cases) {
    Out.clear();
    EXPECT_EQ(Outcome(std::string("var n, z: Integer;\nfunction F(d: Integer): Integer; begin if d = 0 then "
                                  "Result := 1 div d else Result := d end;\nbegin\n  n := 1; z := 0;\n") +
                      c.Body + "\nend."),
              c.Printed)
        << c.Body;
  }
}

// Assignments, plain and compound, onto typed variables: the stored value and
// its kind, and the error with its position, as with Variant operands.
TEST_F(TypedPaths, AssignmentsMatchTheGenericPath) {
  const ExprCase cases[] = {
      {"a, b: Integer; r: Integer", "a := 2147483647; b := 1; r := 0", "r := a + b"},
      {"a, b: Integer; r: Integer", "a := 2147483640; b := 7; r := 1", "r := r + a + b"},
      {"a, b: Integer; r: Integer", "a := 2147483640; b := 7; r := 1", "r := a + b + r"},
      {"a, b: Integer; r: Integer", "a := 5; b := 0; r := 1", "r := r * (a div b)"},
      {"a, b: Integer; r: Integer", "a := 5; b := 2; r := 1", "r := r * a - b"},
      {"a, b: Integer; r: Double", "a := 5; b := 2; r := 1", "r := r / (a - b)"},
      {"a, b: Integer; r: Double", "a := 5; b := 2; r := 1", "r := a / b"},
      {"x, y: Double; r: Double", "x := 1e308; y := 1e308; r := 0", "r := r + x + y"},
      {"x, y: Double; r: Integer", "x := 2.5; y := 1; r := 0", "r := r + Trunc(x * y)"},
      {"a, b: Integer; r: Int64", "a := 2147483647; b := 1; r := 0", "r := a + b"},
      {"a, b: Integer; r: Variant", "a := 2147483647; b := 2; r := 1", "r := r + a * b"},
      {"a, b: Integer; r: Boolean", "a := 1; b := 2; r := False", "r := (a < b) and not (a = b)"},
      // A lone variable or constant on the right: added in place, copied, or
      // converted by the target's typed write.
      {"a, b: Integer; r: Integer", "a := 2147483647; b := 1; r := 1", "r := r + a"},
      {"a, b: Integer; r: Integer", "a := -2; b := 1; r := -2147483647", "r := r + a"},
      {"a, b: Integer; r: Integer", "a := 65536; b := 1; r := 65536", "r := r * a"},
      {"a, b: Integer; r: Integer", "a := 3; b := 1; r := 7", "r := r - a - 1"},
      {"a, b: Integer; r: Double", "a := 3; b := 1; r := 0.5", "r := r + a"},
      {"a, b: Integer; r: Double", "a := 3; b := 1; r := 0.5", "r := a"},
      {"a, b: Integer; r: Double", "a := 3; b := 1; r := 0.5", "r := 7"},
      {"a, b: Integer; r: Integer", "a := 3; b := 1; r := 0", "r := a"},
      {"a, b: Integer; r: Int64", "a := 3; b := 1; r := 2147483647", "r := r + a"},
      {"x, y: Double; r: Int64", "x := 2.5; y := 1; r := 4", "r := r * x"},
      {"x, y: Double; r: Int64", "x := 2.5; y := 1; r := 0", "r := x"},
  };
  for (const ExprCase& c : cases) {
    auto source = [&](const std::string& decl) {
      return "var " + decl + ";\nbegin\n  " + c.Init + ";\n  " + c.Expr + ";\n  Print(r);\n  Print(VarType(r))\nend.";
    };
    // Only the operands become Variant: the target keeps its declared kind.
    const std::string decl = c.Decl;
    const std::size_t split = decl.find("; r:");
    const std::string untyped = Untyped(decl.substr(0, split)) + decl.substr(split);
    const std::string typed = Outcome(source(decl));
    EXPECT_EQ(typed, Outcome(source(untyped))) << c.Expr;
    EXPECT_EQ(typed.find("compile"), std::string::npos) << c.Expr << ": " << typed;
  }
}

// Arguments computed on raw numbers go into a script procedure's declared
// parameters, alone and beside another argument, as the generic values would:
// the stored value and its kind, an overflow with its position, a parameter
// given an argument of another kind.
TEST_F(TypedPaths, ArgumentsMatchTheGenericPath) {
  struct Case {
    const char* Decl;
    const char* Init;
    const char* Expr;
    const char* PType;  // the parameter's declared kind
  } cases[] = {
      {"a, b: Integer", "a := 2147483647; b := 1", "a + b", "Integer"},
      {"a, b: Integer", "a := 2147483646; b := 1", "a + b", "Integer"},
      {"a, b: Integer", "a := 7; b := 0", "a div b", "Integer"},
      {"a, b: Integer", "a := 5; b := 2", "a", "Double"},
      {"a, b: Integer", "a := 7; b := 2", "a / b", "Variant"},
      {"a: Integer; x: Double", "a := 3; x := 0.5", "a * x", "Double"},
      {"x, y: Double", "x := 1e308; y := 10", "x * y", "Double"},
      {"a: Integer; n: Int64", "a := 1; n := 2147483647", "n + a", "Int64"},
  };
  for (const Case& c : cases) {
    auto source = [&](const std::string& decl) {
      const std::string p = c.PType;
      return "var " + decl + ";\nprocedure One(p: " + p + "); begin Print(p); Print(VarType(p)) end;\n" +
             "procedure Two(p: " + p + "; q: Integer); begin Print(p); Print(VarType(p)); Print(q) end;\n" +
             "begin\n  " + c.Init + ";\n  One(" + c.Expr + ");\n  Two(" + c.Expr + ", 4)\nend.";
    };
    const std::string typed = Outcome(source(c.Decl));
    EXPECT_EQ(typed, Outcome(source(Untyped(c.Decl)))) << c.Expr << " into " << c.PType;
    EXPECT_EQ(typed.find("compile"), std::string::npos) << c.Expr << ": " << typed;
  }
}

// Elements of declared arrays read and written on raw numbers: the values and
// kinds stored, an element holding another kind (a text that looks like a
// number, Null, nothing yet), an index outside the bounds or of another kind,
// each with the generic path's result or error and position.
TEST_F(TypedPaths, ArrayElements) {
  struct Case {
    const char* Body;
    const char* Printed;
  } cases[] = {
      {"i := 2; a[i] := 5; a[i + 1] := a[i] * 3; Print(a[3]); Print(VarType(a[3]))", "15|3"},
      {"i := 1; f[i] := True; f[i + 1] := not f[i]; Print(f[2]); Print(f[1] and not f[2])", "False|True"},
      {"i := 1; x := 2.5; d[i] := x; d[0] := d[i] * 2; Print(d[0]); Print(VarType(d[0]))", "5|5"},
      {"i := 1; d[i] := i; Print(VarType(d[1]))", "3"},
      {"i := 0; x := EncodeDate(2020, 1, 2); d[i] := x; d[i + 1] := x + 1; Print(VarType(d[0])); Print(VarType(d[1]))", "7|7"},
      {"i := 0; Print(VarType(a[i])); Print(a[i] + 1)", "0|1"},
      {"i := 3; v := '12'; a[i] := v; Print(a[i] + 1); Print(VarType(a[i]))", "13|258"},
      {"i := 3; v := Null; a[i] := v; Print(VarType(a[i] + 1))", "1"},
      {"i := 3; v := 'x'; a[i] := v; Print(a[i] + 1)", "|error 3:32: Could not convert variant of type (UnicodeString) into type (Double)"},
      {"i := 4; a[i] := 1", "|error 3:11: Variant or safe array index out of bounds"},
      {"i := -1; Print(a[i + 0])", "|error 3:12: Variant or safe array index out of bounds"},
      {"i := 3; v := 2.6; a[v] := 7; Print(a[3])", "7"},
      {"i := 3; while a[i] < 4 do a[i] := a[i] + 1; Print(a[i])", "4"},
      {"for i := 0 to 3 do a[i] := i * i; b := a; i := 2; a[i] := 0; Print(a[2]); Print(b[2])", "0|4"},
  };
  for (const Case& c : cases) {
    Out.clear();
    EXPECT_EQ(Outcome(std::string("var a, b: array[0..3] of Integer; f: array[1..2] of Boolean; d: array[0..1] of "
                                  "Double; i: Integer; x: Double; v: Variant;\nbegin\n  ") +
                      c.Body + "\nend."),
              c.Printed)
        << c.Body;
  }
}

// An element written with a constant changes only the array written to: a
// copy that shares the elements keeps its own (and the other way round).
TEST_F(TypedPaths, ElementWriteOfASharedArray) {
  EXPECT_EQ(Outcome("var a, b: array[0..3] of Integer; i: Integer;\nbegin\n"
                    "  a[1] := 7; a[2] := 3; b := a; a[1] := 9; i := 2; b[i] := 5;\n"
                    "  Print(a[1]); Print(b[1]); Print(a[2]); Print(b[2])\nend."),
            "9|7|3|5");
}

// Parameters, by value and by reference, read on the typed path; the loop
// conditions and counters of a recursive routine.
TEST_F(TypedPaths, ParametersAndRecursion) {
  const std::string body = R"(
procedure Step(n: Integer; var acc: Integer; x: Double);
begin
  while n > 0 do begin
    acc := acc + n * 2;
    n := n - 1
  end;
  if x * 2 > 3 then acc := acc + 1000
end;
function F(n: Integer): Integer;
begin
  if n < 2 then Result := n else Result := F(n - 1) + F(n - 2)
end;
begin
  t := 0;
  Step(4, t, 2.0);
  Print(t);
  Print(F(15));
  t := 2147483600;
  Step(10, t, 0);
end.)";
  const std::string typed = Outcome("var t: Integer;" + body);
  EXPECT_EQ(typed, "1020|610|error 20:3: Overflow while converting variant of type (Double) into type (Integer)");
}

// A read hook on a variable, and a write hook on the target, are called as on the generic path.
TEST_F(TypedPaths, HooksOnVariables) {
  ASSERT_TRUE(Compile("var a, r: Integer;\nbegin\n  a := 1; r := 10;\n  r := r + a * 2;\n  Print(r);\n"
                      "  r := a + a;\n  Print(r)\nend."));
  int reads = 0, writes = 0;
  Script.Find(u"a")->OnGetVarValue = [&](const String&, TvxVarType, const Variant&) {
    ++reads;
    return Variant(std::int32_t{100});
  };
  Script.Find(u"r")->OnSetVarValue = [&](const String&, TvxVarType, const Variant&, Variant& NewValue, bool&) {
    ++writes;
    NewValue = Variant(std::int32_t{NewValue.AsInteger() + 1});
  };
  Script.Execute();
  EXPECT_EQ(Joined(Out), "212|201");
  EXPECT_EQ(reads, 3);
  EXPECT_EQ(writes, 3);
}

// A product of two real variables computed in place still reads each of them
// through its read hook.
TEST_F(TypedPaths, HooksOnRealProducts) {
  ASSERT_TRUE(Compile("var x, y, r: Double;\nbegin\n  x := 1; y := 2;\n  r := x * x + y * y;\n  Print(r);\n"
                      "  r := y * y - x * y;\n  Print(r)\nend."));
  int reads = 0;
  Script.Find(u"x")->OnGetVarValue = [&](const String&, TvxVarType, const Variant&) {
    ++reads;
    return Variant(3.0);
  };
  Script.Execute();
  EXPECT_EQ(Joined(Out), "13|-2");
  EXPECT_EQ(reads, 3);
}

// The same with a lone variable on the right: added in place, and copied.
TEST_F(TypedPaths, HooksOnLoneVariables) {
  ASSERT_TRUE(Compile("var a, r: Integer;\nbegin\n  a := 1; r := 10;\n  r := r + a;\n  Print(r);\n"
                      "  r := a;\n  Print(r);\n  r := 3;\n  Print(r)\nend."));
  int reads = 0, writes = 0;
  Script.Find(u"a")->OnGetVarValue = [&](const String&, TvxVarType, const Variant&) {
    ++reads;
    return Variant(std::int32_t{100});
  };
  Script.Find(u"r")->OnSetVarValue = [&](const String&, TvxVarType, const Variant&, Variant& NewValue, bool&) {
    ++writes;
    NewValue = Variant(std::int32_t{NewValue.AsInteger() + 1});
  };
  Script.Execute();
  EXPECT_EQ(Joined(Out), "112|101|4");
  EXPECT_EQ(reads, 2);
  EXPECT_EQ(writes, 4);
}

// Counting loops at the ends of the Integer range stop at the bound; the
// counter keeps the last value, and a counter changed in the body does not
// change the count.
TEST_F(TypedPaths, ForLoopBounds) {
  EXPECT_EQ(Outcome("var i, n: Integer;\nbegin\n"
                    "  n := 0; for i := 2147483646 to 2147483647 do n := n + 1; Print(n); Print(i);\n"
                    "  n := 0; for i := -2147483647 downto -2147483647 - 1 do n := n + 1; Print(n); Print(i);\n"
                    "  n := 0; for i := 1 to 5 do begin i := i + 10; n := n + 1 end; Print(n); Print(i);\n"
                    "  for i := 1 to 5 do if i = 3 then break; Print(i)\nend."),
            "2|2147483647|2|-2147483648|5|15|3");
}

// A host function that terminates the script ends every loop where it is:
// called in a while or repeat condition that still says go on (the body does
// not run again), and in
// a finally part inside a for body (the finally part gives the exit flag
// back, the loop stops on the terminated flag alone).
// A loop body of assignments on their fast ways (taken from the second run of
// each on): the error of a later iteration names its statement, and the line
// hook sees every statement and can stop the run before any of them.
const char* kLoopOfAssignments =
    "var i: Integer; x, y, r: Double;\nbegin\n  i := 0; x := 1; y := 3; r := 0;\n"
    "  while i < 5 do begin\n    x := x + 1;\n    y := y - 1;\n    r := x / y;\n    i := i + 1\n  end;\n"
    "  Print(r)\nend.";

TEST_F(TypedPaths, ErrorsInALoopOfAssignments) {
  const std::string typed = Outcome(kLoopOfAssignments);
  EXPECT_EQ(typed, Outcome(Untyped(kLoopOfAssignments)));
  EXPECT_EQ(typed.rfind("|error 7:", 0), 0u) << typed;
  EXPECT_EQ(Script.Find(u"i")->PValue().AsInteger(), 2);
}

TEST_F(TypedPaths, LineHookInALoopOfAssignments) {
  for (int stopAt : {0, 11, 13}) {
    for (bool typed : {true, false}) {
      const std::string source = std::string(kLoopOfAssignments).replace(
          std::string(kLoopOfAssignments).find("y := 3"), 6, "y := 9");
      ASSERT_TRUE(Compile(typed ? source : Untyped(source))) << Error();
      std::string lines;
      int calls = 0;
      Script.OnRunLine = [&](TvxScript*, const String&, const String& pos) {
        lines += pos.toUtf8().substr(0, pos.toUtf8().find(':')) + " ";
        if (++calls == stopAt) Script.Terminate();
      };
      Script.Execute();
      Script.OnRunLine = nullptr;
      if (stopAt == 0) {
        // The first statement line, the loop, five iterations of four
        // statements and a test each, the last line.
        EXPECT_EQ(lines, "3 3 3 3 4 5 6 7 8 4 5 6 7 8 4 5 6 7 8 4 5 6 7 8 4 5 6 7 8 4 10 ") << typed;
        EXPECT_EQ(Joined(Out), "1.5") << typed;
      } else {
        EXPECT_EQ(calls, stopAt) << typed;
        EXPECT_EQ(Out.size(), 0u) << typed;
      }
      // The hook stops before the statement it is called for: the 11th call
      // is the second iteration's first statement, the 13th its division.
      const int i = stopAt == 0 ? 5 : 1;
      const double x = stopAt == 0 ? 6 : stopAt == 11 ? 2 : 3;
      const double r = stopAt == 0 ? 1.5 : 0.25;
      EXPECT_EQ(Script.Find(u"i")->PValue().AsInteger(), i) << stopAt << typed;
      EXPECT_EQ(Script.Find(u"x")->PValue().AsDouble(), x) << stopAt << typed;
      EXPECT_EQ(Script.Find(u"r")->PValue().AsDouble(), r) << stopAt << typed;
    }
  }
}

TEST_F(TypedPaths, TerminateInsideLoops) {
  const char* sources[] = {
      "var i: Integer;\nbegin\n  i := 0;\n  while StopAt(i, 3) do begin Print(i); i := i + 1 end;\n  Print(99)\nend.",
      "var i: Integer;\nbegin\n  i := 0;\n  repeat Print(i); i := i + 1 until not StopAt(i, 3);\n  Print(99)\nend.",
      "var i: Integer;\nbegin\n  for i := 0 to 9 do try Print(i) finally StopAt(i, 2) end;\n  Print(99)\nend.",
      "var i, n: Integer;\nbegin\n  for i := 0 to 9 do begin n := i; try Print(i) finally StopAt(i, 2) end end;\n  Print(99)\nend.",
  };
  const char* printed[] = {"0|1|2", "0|1|2", "0|1|2", "0|1|2"};
  const int counters[] = {3, 3, 2, 2};
  for (int k = 0; k < 4; ++k) {
    Script.Clear();
    AddPrint();
    Out.clear();
    Script.AddMethod(u"function StopAt(i, n: Integer): Boolean",
                     TvxCallMethodNewEvent([this](TObject*, const TClass*, const String&, TvxMethodHelper* h) {
                       if (h->GetVParam(0).AsInteger() == h->GetVParam(1).AsInteger()) Script.Terminate();
                       return Variant(true);
                     }));
    Script.Lines()->SetText(Src(sources[k]));
    ASSERT_TRUE(Script.Compile()) << Error();
    Script.Execute();
    EXPECT_EQ(Joined(Out), printed[k]) << sources[k];
    // The counter shows that no further iteration ran.
    EXPECT_EQ(Script.Find(u"i")->PValue().AsInteger(), counters[k]) << sources[k];
  }
}

// Loop bodies whose statements all have fast ways run them in place. Each
// program runs once with typed variables and once with Variants (the generic
// path throughout); both must print the same, stop with the same error at
// the same position and leave the same counters. The cases: an element index
// outside the bounds at either end, on a write and on a read, in a while and
// a for body; an index that is a Variant (a number, a real, a text); values
// of another kind into Boolean, Integer and Double arrays; an array of
// another element kind, a shared one, one of two dimensions; an if among the
// statements with break, continue, an else part and an error in its branch
// or after it.
TEST_F(TypedPaths, ElementsInLoopBodies) {
  struct Case {
    const char* Body;
    const char* Printed;  // output, error, then the counters n and i
  } cases[] = {
      {"i := 0; n := 0; while i <= 4 do begin a[i] := 7; n := n + 1; i := i + 1 end",
       "|error 3:41: Variant or safe array index out of bounds|n=4 i=4"},
      {"n := 0; for i := -1 to 2 do begin a[i] := i; n := n + 1 end",
       "|error 3:37: Variant or safe array index out of bounds|n=0 i=-1"},
      {"for i := 0 to 3 do f[i] := i mod 2 = 0; n := 0; for i := 0 to 4 do if f[i] then n := n + 1 else n := n + 2",
       "|error 3:70: Variant or safe array index out of bounds|n=6 i=4"},
      {"for i := 0 to 3 do a[i] := i + 1; i := 3; n := 0; while i >= -1 do begin n := n + a[i]; i := i - 1 end",
       "|error 3:76: Variant or safe array index out of bounds|n=10 i=-1"},
      {"n := 0; v := 0; for i := 0 to 3 do begin v := i; a[v] := i * 2 end; v := '2'; a[v] := 5; Print(a[3]); Print(a[2])",
       "6|5|n=0 i=3"},
      {"n := 0; v := 1.6; for i := 0 to 1 do a[v] := i; Print(a[2])", "1|n=0 i=1"},
      {"n := 0; v := 'yes'; for i := 0 to 1 do begin f[i] := v; a[i] := Null end; Print(f[1]); Print(VarType(f[1])); "
       "Print(VarType(a[0]))",
       "yes|258|1|n=0 i=1"},
      {"n := 0; w := 5000000000; for i := 0 to 1 do a[i] := w; Print(VarType(a[1])); Print(a[1])", "20|5000000000|n=0 i=1"},
      {"n := 0; for i := 0 to 1 do begin d[i] := i; d[i + 2] := 7 end; Print(VarType(d[1])); Print(VarType(d[3]))",
       "3|3|n=0 i=1"},
      {"n := 0; for i := 0 to 3 do begin v := i; f[i] := v end; Print(VarType(f[1]))", "3|n=0 i=3"},
      {"n := 0; a := VarArrayCreate([0, 3], 5); for i := 0 to 3 do a[i] := i; Print(VarType(a[2])); Print(a[2] / 4)",
       "5|0.5|n=0 i=3"},
      {"n := 0; for i := 0 to 3 do a[i] := i; b := a; for i := 0 to 3 do a[i] := 10 + i; Print(a[2]); Print(b[2])",
       "12|2|n=0 i=3"},
      {"n := 0; for i := 0 to 1 do for j := 0 to 1 do m[i, j] := i * 2 + j; Print(m[1, 0])", "2|n=0 i=1"},
      {"n := 0; for i := 0 to 9 do begin n := n + 1; if i = 3 then break end", "n=4 i=3"},
      {"i := 0; n := 0; while i < 6 do begin i := i + 1; if i mod 2 = 0 then continue; n := n + i end", "n=9 i=6"},
      {"n := 5; for i := 0 to 3 do if i = 2 then n := n div (i - 2)", "|error 3:44: Division by zero|n=5 i=2"},
      {"n := 0; for i := 0 to 3 do begin if i = 9 then n := 1; n := 10 div (2 - i) end",
       "|error 3:58: Division by zero|n=10 i=2"},
      {"for i := 0 to 3 do if i mod 2 = 0 then a[i] := 1 else a[i] := 2; n := a[0] * 10 + a[1]", "n=12 i=3"},
      {"for i := 0 to 3 do f[i] := i < 2; i := 0; n := 0; while i < 4 do begin if f[i] then n := n + 10; "
       "i := i + 1 end",
       "n=20 i=4"},
      {"i := 0; repeat a[i] := i; i := i + 1 until i > 3; n := a[3]", "n=3 i=4"},
      // The same after iterations that went their fast ways: an index that
      // leaves the bounds, turns real, an element of another kind met on a
      // write and on a read, an array replaced by a branch.
      {"n := 0; for i := 2 downto -1 do begin a[i] := i; n := n + 1 end",
       "|error 3:41: Variant or safe array index out of bounds|n=3 i=-1"},
      {"n := 0; i := 0; repeat f[i] := True; i := i + 1 until i = 5",
       "|error 3:26: Variant or safe array index out of bounds|n=0 i=4"},
      {"n := 0; v := 0; for i := 0 to 3 do begin a[v] := 7 + i; v := i / 2 end; Print(a[0]); Print(a[1])",
       "9|10|n=0 i=3"},
      {"n := 0; e[2] := 'x'; for i := 0 to 3 do e[i] := i; Print(VarType(e[2])); Print(e[2])", "3|2|n=0 i=3"},
      {"n := 0; e[2] := 'x'; for i := 0 to 3 do e[i] := i * 2; Print(VarType(e[2])); Print(e[2])",
       "3|4|n=0 i=3"},
      {"n := 0; v := 'yes'; for i := 0 to 3 do f[i] := False; f[2] := v; for i := 0 to 3 do if f[i] then n := n + 1",
       "|error 3:87: Could not convert variant of type (UnicodeString) into type (Boolean)|n=0 i=2"},
      {"for i := 0 to 3 do b[i] := 10 + i; n := 0; for i := 0 to 3 do begin a[i] := i; if i = 1 then a := b end; "
       "Print(a[1]); Print(a[2]); Print(b[2])",
       "11|2|12|n=0 i=3"},
  };
  const std::string decl =
      "var a, b: array[0..3] of Integer; f: array[0..3] of Boolean; d: array[0..3] of Double; "
      "m: array[0..1, 0..1] of Integer; e: array[0..3] of Variant; i, j, n: Integer; w: Int64; v: Variant";
  for (const Case& c : cases) {
    auto outcome = [&](const std::string& d) {
      Out.clear();
      std::string r = Outcome(d + ";\nbegin\n  " + c.Body + "\nend.");
      if (r.rfind("compile", 0) == 0) return r;
      return r + (r.empty() ? "" : "|") + "n=" + Shown(u"n") + " i=" + Shown(u"i");
    };
    const std::string typed = outcome(decl);
    EXPECT_EQ(typed, c.Printed) << c.Body;
    EXPECT_EQ(typed, outcome(Untyped(decl))) << c.Body;
  }
}

// Read and write hooks on the array variable and a read hook on the index
// variable, in a loop body of element writes and reads: the same calls and
// the same values as on the generic path.
TEST_F(TypedPaths, HooksInLoopBodies) {
  const std::string source =
      "var a: array[0..3] of Integer; i, n: Integer;\nbegin\n  n := 0;\n"
      "  for i := 0 to 3 do begin a[i] := 5 + i; n := n + a[i] end;\n  Print(a[3]); Print(n)\nend.";
  for (bool indexHook : {false, true}) {
    std::string outcome[2];
    int calls[2][3] = {};
    for (int typed = 0; typed < 2; ++typed) {
      ASSERT_TRUE(Compile(typed ? source : Untyped(source))) << Error();
      int* count = calls[typed];
      TvxCustomVariable* a = Script.Find(u"a");
      a->OnGetVarValue = [count](const String&, TvxVarType, const Variant& v) {
        ++count[0];
        return v;
      };
      a->OnSetVarValue = [count](const String&, TvxVarType, const Variant&, Variant&, bool&) { ++count[1]; };
      // Every read of the index gives 3.
      if (indexHook)
        Script.Find(u"i")->OnGetVarValue = [count](const String&, TvxVarType, const Variant&) {
          ++count[2];
          return Variant(std::int32_t{3});
        };
      try {
        Script.Execute();
        outcome[typed] = Joined(Out);
      } catch (const Exception& e) {
        outcome[typed] = "error " + Script.ErrorPos().toUtf8() + ": " + e.Message().toUtf8();
      }
    }
    EXPECT_EQ(outcome[1], indexHook ? "8|32" : "8|26") << indexHook;
    EXPECT_EQ(outcome[1], outcome[0]) << indexHook;
    for (int k = 0; k < 3; ++k) EXPECT_EQ(calls[1][k], calls[0][k]) << indexHook << " hook " << k;
    // Three reads of the index in each of the four iterations.
    EXPECT_EQ(calls[1][2], indexHook ? 12 : 0);
  }
}

// Read hooks that a host function in a branch sets on the index and on a
// compound assignment's target while a loop runs, after iterations that went
// their fast ways: the iterations after it call them as the generic path
// does.
TEST_F(TypedPaths, HooksSetWhileALoopRuns) {
  const std::string source =
      "var a: array[0..5] of Integer; i, n: Integer;\nbegin\n  n := 0;\n  for i := 0 to 5 do a[i] := 0;\n"
      "  for i := 0 to 5 do begin a[i] := i; n := n + 1; if i = 2 then Hook end;\n  Print(a[4]); Print(n)\nend.";
  std::string outcome[2];
  int calls[2][2] = {};
  for (int typed = 0; typed < 2; ++typed) {
    Script.Clear();
    AddPrint();
    Out.clear();
    int* count = calls[typed];
    Script.AddMethod(u"procedure Hook",
                     TvxCallMethodNewEvent([this, count](TObject*, const TClass*, const String&, TvxMethodHelper*) {
                       Script.Find(u"n")->OnGetVarValue = [count](const String&, TvxVarType, const Variant& v) {
                         ++count[0];
                         return v;
                       };
                       // Every read of the index gives 1 from now on.
                       Script.Find(u"i")->OnGetVarValue = [count](const String&, TvxVarType, const Variant&) {
                         ++count[1];
                         return Variant(std::int32_t{1});
                       };
                       return Variant();
                     }));
    Script.Lines()->SetText(Src(typed ? source : Untyped(source)));
    ASSERT_TRUE(Script.Compile()) << Error();
    Script.Execute();
    outcome[typed] = Joined(Out);
  }
  EXPECT_EQ(outcome[1], "0|6");
  EXPECT_EQ(outcome[1], outcome[0]);
  EXPECT_GT(calls[1][0], 0);
  EXPECT_GT(calls[1][1], 0);
  for (int k = 0; k < 2; ++k) EXPECT_EQ(calls[1][k], calls[0][k]) << "hook " << k;
}

// A loop body of element writes, an if with a branch, compound assignments
// (one onto a real, whose fast way gives up every time, so that the
// statements after it run as the list runs them), for bodies of an if and of
// an element write and a short while body, which go their fast ways with a
// plan from their second iteration on:
// the line hook sees the same statements in the same order as on the
// generic path; a Terminate from the hook at any of its calls, and a step
// limit of any size, leave the same state (and the limit the same error
// position).
TEST_F(TypedPaths, RunControlInLoopBodies) {
  const std::string source =
      "var a: array[0..5] of Integer; f: array[0..5] of Boolean; i, n: Integer; x: Double;\nbegin\n"
      "  i := 0; n := 0; x := 0;\n"
      "  while i < 6 do begin\n    a[i] := i;\n    x := x + i;\n    if a[i] > 2 then n := n + a[i];\n"
      "    i := i + 1\n  end;\n  for i := 0 to 5 do if a[i] = 4 then n := n + 100;\n"
      "  for i := 0 to 5 do f[i] := a[i] mod 2 = 0;\n"
      "  i := 0;\n  while i < 6 do begin\n    a[i] := a[i] + 1;\n    i := i + 1\n  end;\n"
      "  for i := 0 to 5 do if f[i] then n := n + a[i];\n  Print(n); Print(x)\nend.";
  auto state = [&] { return Joined(Out) + " n=" + Shown(u"n") + " i=" + Shown(u"i") + " x=" + Shown(u"x"); };
  std::string lines[2];
  for (int typed = 0; typed < 2; ++typed) {
    ASSERT_TRUE(Compile(typed ? source : Untyped(source))) << Error();
    Script.OnRunLine = [&](TvxScript*, const String&, const String& pos) { lines[typed] += pos.toUtf8() + " "; };
    Script.Execute();
    Script.OnRunLine = nullptr;
    EXPECT_EQ(state(), "121|15 n=121 i=5 x=15") << typed;
  }
  EXPECT_EQ(lines[1], lines[0]);
  const int total = static_cast<int>(std::count(lines[1].begin(), lines[1].end(), ' '));
  EXPECT_GT(total, 40);
  // From the fourth step on: the first three give the variables their values
  // (unassigned, an Integer and a Variant differ).
  for (int stopAt = 4; stopAt <= total; ++stopAt) {
    std::string end[2];
    for (int typed = 0; typed < 2; ++typed) {
      ASSERT_TRUE(Compile(typed ? source : Untyped(source))) << Error();
      int calls = 0;
      Script.OnRunLine = [&](TvxScript*, const String&, const String&) {
        if (++calls == stopAt) Script.Terminate();
      };
      Script.Execute();
      Script.OnRunLine = nullptr;
      end[typed] = state() + " calls=" + std::to_string(calls);
    }
    EXPECT_EQ(end[1], end[0]) << "terminated at call " << stopAt;
  }
  for (int limit = 4; limit <= total + 20; ++limit) {
    std::string end[2];
    for (int typed = 0; typed < 2; ++typed) {
      ASSERT_TRUE(Compile(typed ? source : Untyped(source))) << Error();
      Script.SetStepLimit(static_cast<std::uint64_t>(limit));
      std::string err;
      try {
        Script.Execute();
      } catch (const Exception& e) {
        err = " error " + Script.ErrorPos().toUtf8() + ": " + e.Message().toUtf8();
      }
      Script.SetStepLimit(0);
      end[typed] = state() + err;
    }
    EXPECT_EQ(end[1], end[0]) << "limit " << limit;
  }
}

// A host function in a loop's condition sees, in the call stack, the
// position the list left: the loop's own before the first test, then the
// last statement of the body, whether the body went its fast ways or not.
TEST_F(TypedPaths, CallStackFromALoopCondition) {
  const std::string source =
      "var a: array[0..3] of Integer; i: Integer;\nbegin\n  i := 0;\n  while Below(i, 3) do begin\n"
      "    a[i] := i;\n    i := i + 1\n  end\nend.";
  std::string seen[2];
  for (int typed = 0; typed < 2; ++typed) {
    Script.Clear();
    AddPrint();
    std::string& where = seen[typed];
    Script.AddMethod(u"function Below(i, n: Integer): Boolean",
                     TvxCallMethodNewEvent([this, &where](TObject*, const TClass*, const String&, TvxMethodHelper* h) {
                       where += Script.CallStack().back().SourcePos.toUtf8() + " ";
                       return Variant(h->GetVParam(0).AsInteger() < h->GetVParam(1).AsInteger());
                     }));
    Script.Lines()->SetText(Src(typed ? source : Untyped(source)));
    ASSERT_TRUE(Script.Compile()) << Error();
    Script.Execute();
  }
  EXPECT_EQ(seen[1], "4:3 6:5 6:5 6:5 ");
  EXPECT_EQ(seen[1], seen[0]);
}

// A while condition «c and e» with c a comparison of Integers is computed in
// place: a false c decides, else e does; e giving no Boolean on raw numbers
// (an element outside the bounds, a real that overflows) sends the whole
// condition to the generic path, with its error at the loop.
TEST_F(TypedPaths, AndConditionsOfLoops) {
  struct Case {
    const char* Body;
    const char* Printed;
  } cases[] = {
      {"i := 0; x := 0; while (i < 5) and (x * x < 10.0) do begin i := i + 1; x := x + 1 end; Print(i); Print(x)",
       "4|4"},
      {"i := 0; x := 0; while (i < 3) and (x < 10.0) do begin i := i + 1; x := x + 1 end; Print(i); Print(x)",
       "3|3"},
      {"i := 0; a[0] := 1; a[1] := 2; while (i < 9) and (a[i] > 0) do i := i + 1; Print(i)", "2"},
      {"i := 0; a[0] := 1; a[1] := 2; a[2] := 3; a[3] := 4; while (i < 9) and (a[i] > 0) do i := i + 1; Print(i)",
       "|error 3:55: Variant or safe array index out of bounds"},
      {"i := 0; x := 1e308; while (i < 2) and (x * 10 > 0) do i := i + 1; Print(i)",
       "|error 3:23: Floating point overflow"},
      {"i := 5; x := 1e308; while (i < 2) and (x * 10 > 0) do i := i + 1; Print(i)", "5"},
      {"i := 0; p := True; while (i <> 4) and p do begin i := i + 1; p := i < 3 end; Print(i)", "3"},
  };
  const std::string decl = "var a: array[0..3] of Integer; i: Integer; x: Double; p: Boolean";
  for (const Case& c : cases) {
    auto source = [&](const std::string& d) { return d + ";\nbegin\n  " + c.Body + "\nend."; };
    const std::string typed = Outcome(source(decl));
    EXPECT_EQ(typed, c.Printed) << c.Body;
    EXPECT_EQ(typed, Outcome(source(Untyped(decl)))) << c.Body;
  }
}

// The sieve of Eratosthenes over a Boolean array: the count of primes below
// a thousand, with typed and with Variant counters.
TEST_F(TypedPaths, Sieve) {
  const std::string source =
      "const N = 1000;\nvar flags: array[0..1000] of Boolean; i, j, count: Integer;\nbegin\n"
      "  for i := 2 to N do flags[i] := True;\n  count := 0;\n"
      "  for i := 2 to N do\n    if flags[i] then begin\n      count := count + 1;\n      j := i + i;\n"
      "      while j <= N do begin\n        flags[j] := False;\n        j := j + i\n      end\n    end;\n"
      "  Print(count)\nend.";
  EXPECT_EQ(Outcome(source), "168");
  EXPECT_EQ(Outcome(Untyped(source)), "168");
}

}  // namespace
}  // namespace vxtest
