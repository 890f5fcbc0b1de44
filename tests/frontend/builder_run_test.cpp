// Scripts compiled through TvxScript and run: statements, routines, arrays,
// strings, sets, with, exceptions. Each case prints what it checks with the
// test's Print procedure; the expected output is the lines joined by "|".
#include "tests/frontend/builder_fixture.h"

namespace vxtest {
namespace {

// Compiles and runs short Pascal programs and compares what they leave or print. One test reads
// variables back from the script; the others walk tables of named cases, grouped by language area,
// through the fixture's Run and compare the joined output. Together the cases pin the language's
// semantics, including places where it departs from common Pascal, so a changed expectation means
// changed behaviour for scripts.
class BuilderRun : public ScriptTest {};

TEST_F(BuilderRun, VariablesAssignmentIfAndLoop) {
  Run(R"(var i, total: Integer; s: String;
begin
  total := 0;
  for i := 1 to 10 do
    if i mod 2 = 0 then total := total + i else s := s + 'x';
  while total > 20 do total := total - 7;
end.)");
  // The even numbers add up to 30, and the while loop takes off 7 twice: 30, 23, 16. The five odd
  // numbers each append an x, and i keeps the last value it had in the loop.
  EXPECT_EQ(Text(u"total"), "16");
  EXPECT_EQ(Text(u"s"), "xxxxx");
  EXPECT_EQ(Text(u"i"), "10");
}

// Name only labels a failure through SCOPED_TRACE; Expected holds the printed values in order.
struct RunCase {
  const char* Name;
  const char* Source;
  const char* Expected;
};

// Rules that are easy to break: case takes the first selector that matches, so 5 prints a from
// 3..7. A selector without a statement counts as absent, so x = 1 falls to the else part and y
// becomes 2. The for bounds are read once: with n = 2 the loop runs twice although n grows, ending
// at 2 + 10 + 10 = 22. Operators of equal priority group from the left, as in 10 - 4 - 3 = 3.
const RunCase kStatements[] = {
    {"nested blocks share one list", "var a, b: Integer; begin a := 1; begin b := 2 end; Print(a + b) end.", "3"},
    {"case picks the first match, no fall-through",
     "var x: Integer; begin x := 5; case x of 1: Print('one'); 3..7: Print('a'); 5: Print('b'); else Print('c') end end.",
     "a"},
    {"case selector without statement falls to else",
     "var x, y: Integer; begin x := 1; y := 0; case x of 1: ; 2: y := 1; else y := 2 end; Print(y) end.", "2"},
    {"case without match and without else", "begin case 9 of 1: Print('x') end; Print('after') end.", "after"},
    {"repeat runs once", "var n: Integer; begin n := 0; repeat n := n + 1 until True; Print(n) end.", "1"},
    {"repeat until", "var n: Integer; begin n := 0; repeat n := n + 2; Print(n) until n >= 6 end.", "2|4|6"},
    {"while never runs", "var n: Integer; begin n := 5; while n < 5 do n := 0; Print(n) end.", "5"},
    {"for leaves the last value", "var i: Integer; begin for i := 1 to 3 do ; Print(i) end.", "3"},
    {"for downto", "var i: Integer; begin for i := 3 downto 1 do Print(i) end.", "3|2|1"},
    {"for that never runs leaves the variable", "var i: Integer; begin i := 7; for i := 3 to 1 do Print(i); Print(i) end.",
     "7"},
    {"for bounds fixed once", "var i, n: Integer; begin n := 2; for i := 1 to n do n := n + 10; Print(n) end.", "22"},
    {"break ends only its loop",
     "var i, j: Integer; begin for i := 1 to 2 do for j := 1 to 10 do if j = 2 then break; Print(i); Print(j) end.",
     "2|2"},
    {"continue", "var i: Integer; begin for i := 1 to 4 do begin if i mod 2 = 1 then continue; Print(i) end end.",
     "2|4"},
    {"exit ends the program", "begin Print(1); exit; Print(2) end.", "1"},
    {"compound assignment found by the expression",
     "var i: Integer; s: String; begin i := 5; i := i * 3; i := i - 1; s := 'a'; s := s + 'b'; Print(i); Print(s) end.",
     "14|ab"},
    {"operator priority", "begin Print(2 + 3 * 4); Print((2 + 3) * 4); Print(10 - 4 - 3); Print(16 div 4 div 2) end.",
     "14|20|3|2"},
    {"boolean operators",
     "var b: Boolean; begin b := (1 < 2) and not (3 > 4); Print(b); Print((1 = 1) or (1 = 2)); Print(True xor True) end.",
     "True|True|False"},
    {"float and integer", "var e: Extended; begin e := 7 / 2; Print(e); Print(7 div 2); Print(7 mod 2) end.",
     "3.5|3|1"},
    {"int64 literal", "var x: Int64; begin x := 4000000000; x := x + 1; Print(x) end.", "4000000001"},
    {"hexadecimal literal", "begin Print($FF + 1) end.", "256"},
    {"string comparison and concatenation",
     "var s: String; begin s := 'ab' + 'c'; Print(s = 'abc'); Print(s < 'abd'); Print(s + s) end.", "True|True|abcabc"},
};

TEST_F(BuilderRun, Statements) {
  for (const RunCase& c : kStatements) {
    SCOPED_TRACE(c.Name);
    // Run takes the case's source alone, so cases must not depend on one another or on their
    // order.
    Run(c.Source);
    EXPECT_EQ(Joined(Out), c.Expected);
  }
}


// G(1, 2, 1) calls G(2, 1, 0), which gives 21, and then 21 * 10 + 1 = 211. Assigning parameters
// one at a time would pass 2 twice, and the final 1 needs a to be restored after the inner call.
// Locals outside recursion are not reset, so P prints 1 and then 2. A var parameter given x + 0
// has no variable to write back to, and x stays 1. Omitted defaults are filled in: F(1) prints 1 +
// 5 = 6.
const RunCase kRoutines[] = {
    {"function with recursion",
     "function Fact(n: Integer): Integer; begin if n <= 1 then Result := 1 else Result := n * Fact(n - 1) end;\n"
     "begin Print(Fact(10)) end.",
     "3628800"},
    {"var parameter",
     "procedure Swap(var a, b: Integer); var t: Integer; begin t := a; a := b; b := t end;\n"
     "var x, y: Integer; begin x := 1; y := 2; Swap(x, y); Print(x); Print(y) end.",
     "2|1"},
    {"var parameter bound to a non-assignable argument",
     "procedure Inc2(var a: Integer); begin a := a + 2 end; var x: Integer; begin x := 1; Inc2(x + 0); Print(x) end.",
     "1"},
    {"routine called before its declaration",
     "procedure A; begin B end; procedure B; begin Print('b') end; begin A end.", "b"},
    {"default parameters filled in",
     "procedure F(a: Integer; b: Integer = 5; s: String = 'z'); begin Print(a + b); Print(s) end;\n"
     "begin F(1); F(1, 2); F(1, 2, 'q') end.",
     "6|z|3|z|3|q"},
    {"exit leaves the routine only",
     "procedure P; begin Print(1); exit; Print(2) end; begin P; Print(3) end.", "1|3"},
    {"nested routines and shadowing",
     "var x: Integer;\nprocedure Outer; var x: Integer;\n  procedure Inner; begin x := 5 end;\nbegin Inner; Print(x) end;\n"
     "begin x := 1; Outer; Print(x) end.",
     "5|1"},
    {"result of a function that never assigns it",
     "function F: Integer; begin end; function G: Variant; begin end; begin Print(F); Print(G) end.", "0|"},
    {"mutual recursion",
     "function IsEven(n: Integer): Boolean; begin if n = 0 then Result := True else Result := IsOdd(n - 1) end;\n"
     "function IsOdd(n: Integer): Boolean; begin if n = 0 then Result := False else Result := IsEven(n - 1) end;\n"
     "begin Print(IsEven(10)); Print(IsOdd(7)) end.",
     "True|True"},
    {"arguments evaluated before any parameter is assigned",
     "function G(a, b: Integer; depth: Integer): Integer;\nbegin if depth = 0 then Result := a * 10 + b "
     "else Result := G(b, a, depth - 1) * 10 + a end;\nbegin Print(G(1, 2, 1)) end.",
     "211"},
    {"local keeps its value between calls",
     "procedure P; var n: Integer; begin n := n + 1; Print(n) end; begin P; P end.", "1|2"},
};

TEST_F(BuilderRun, Routines) {
  for (const RunCase& c : kRoutines) {
    SCOPED_TRACE(c.Name);
    Run(c.Source);
    EXPECT_EQ(Joined(Out), c.Expected);
  }
}


// A single number in array[10] is the only valid index, not a size. Strings are indexed from 1,
// and assigning a longer string to one position stores just its first character: aXc becomes xXc.
// In "s, t: String = 'q'" both names get the value, hence qq. A variant holding a string or an
// array can be indexed too, although its content is known only at run time.
const RunCase kValues[] = {
    {"array with bounds",
     "var a: array[1..3] of Integer; i: Integer; begin for i := 1 to 3 do a[i] := i * i; Print(a[1] + a[2] + a[3]) end.",
     "14"},
    {"two-dimensional array",
     "var m: array[0..2, 0..3] of Integer; begin m[1, 2] := 5; m[2, 3] := m[1, 2] + 1; Print(m[1, 2]); Print(m[2, 3]) end.",
     "5|6"},
    {"array[10] has the single index 10", "var a: array[10] of Integer; begin a[10] := 3; Print(a[10]) end.", "3"},
    {"array elements of strings", "var a: array[0..1] of String; begin a[0] := 'x'; a[1] := a[0] + 'y'; Print(a[1]) end.",
     "xy"},
    {"array bound taken from a constant", "const N = 3; var a: array[1..N] of Integer; begin a[N] := 1; Print(a[3]) end.",
     "1"},
    {"string indexed by position",
     "var s: String; begin s := 'abc'; s[2] := 'X'; Print(s); Print(s[3]); s[1] := 'xyz'; Print(s) end.", "aXc|c|xXc"},
    {"string and array in a variant, bound on first use",
     "var v, w: Variant; a: array[0..2] of Integer; begin v := 'hello'; Print(v[1]); a[2] := 7; w := a; Print(w[2]) end.",
     "h|7"},
    {"set membership and ranges",
     "var x: Integer; begin x := 4; Print(x in [1, 3..5]); Print(2 in [1, 3..5]); Print(6 in [1, 3..5]) end.",
     "True|False|False"},
    {"constant evaluated at build time", "const C = 2 * 3; S = 'a' + 'b'; begin Print(C); Print(S) end.", "6|ab"},
    {"initialised variables assigned in order",
     "var a: Integer = 2; b: Integer = 3; s, t: String = 'q'; begin Print(a * b); Print(s + t) end.", "6|qq"},
    {"address of a routine is its name", "procedure P; begin end; var s: String; begin s := @P; Print(s) end.", "P"},
    {"nil and Null", "var v: Variant; begin v := nil; Print(v); v := Null; Print(v = Null) end.", "0|True"},
};

TEST_F(BuilderRun, ArraysStringsSetsConstants) {
  for (const RunCase& c : kValues) {
    SCOPED_TRACE(c.Name);
    Run(c.Source);
    EXPECT_EQ(Joined(Out), c.Expected);
  }
}

// In the nested case the output is 1, then f, then caught: the finally part runs before the outer
// handler sees the error. An exit inside try also runs the finally part first and then skips the
// rest of the routine, so "no" is not printed. The constant 1 div 0 fails at run time, after
// Print(1), and not during compilation.
const RunCase kExceptions[] = {
    {"except catches and exposes the error",
     "var x, z: Integer; begin z := 0; try x := 1 div z; Print('no') except Print(ExceptionClassName); "
     "Print(ExceptionMessage) end; Print('after') end.",
     "EDivByZero|Division by zero|after"},
    {"finally runs and the error goes on",
     "begin try try Print(1); Print(1 div 0) finally Print('f') end except Print('caught') end end.", "1|f|caught"},
    {"exit waits for the finally part",
     "procedure P; begin try exit finally Print('f') end; Print('no') end; begin P; Print('after') end.", "f|after"},
    {"error in a routine caught by the caller",
     "procedure P; begin Print(1 div 0) end; begin try P except Print('caught') end end.", "caught"},
};

TEST_F(BuilderRun, Exceptions) {
  for (const RunCase& c : kExceptions) {
    SCOPED_TRACE(c.Name);
    Run(c.Source);
    EXPECT_EQ(Joined(Out), c.Expected);
  }
}

}  // namespace
}  // namespace vxtest
