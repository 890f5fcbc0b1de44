// A host or library method called by its name alone (Abs(x), Twice(n)) is
// read straight from the call: what the callback sees and what the script gets
// back must be what the general walk gives. The walk still serves the same
// method when the call is part of a longer path (a member read after it), so
// both are compared where the path allows it.
#include <gtest/gtest.h>

#include <string>

#include "builder_fixture.h"

namespace vxtest {
namespace {

class LoneMethodCalls : public ScriptTest {
protected:
  // Output lines, then "error POS: MESSAGE" when the run (or the compile) failed.
  std::string Outcome(const std::string& Source) {
    Script.Clear();
    AddPrint();
    AddHost();
    Out.clear();
    Script.Lines()->SetText(Src(Source));
    if (!Script.Compile()) return "compile " + Error();
    std::string err;
    try {
      Script.Execute();
    } catch (const Exception& e) {
      err = "error " + Script.ErrorPos().toUtf8() + ": " + e.Message().toUtf8();
    }
    return Joined(Out) + (err.empty() ? "" : "|" + err);
  }

  // Host methods that report what they received: the name, each argument and
  // its kind; Twice doubles its by-reference argument, Fail raises.
  void AddHost() {
    auto seen = [this](const String& Name, TvxMethodHelper* h, int n) {
      std::string s = Name.toUtf8();
      for (int i = 0; i < n; ++i) {
        const Variant v = h->GetVParam(i);
        s += " " + v.AsString().toUtf8() + ":" + std::to_string(v.VarType());
      }
      Out.push_back(s);
    };
    Script.AddMethod(u"function Seen(a: Variant; b: Integer = 7): Integer",
                     TvxCallMethodNewEvent([seen](TObject*, const TClass*, const String& Name, TvxMethodHelper* h) {
                       seen(Name, h, 2);
                       return Variant(h->GetVParam(1).AsInteger() + 1);
                     }));
    Script.AddMethod(u"procedure twice(var n: Integer)",
                     TvxCallMethodNewEvent([seen](TObject*, const TClass*, const String& Name, TvxMethodHelper* h) {
                       seen(Name, h, 1);
                       h->SetVParam(0, Variant(h->GetVParam(0).AsInteger() * 2));
                       return Variant();
                     }));
    Script.AddMethod(u"function Fail(a: Integer): Integer",
                     TvxCallMethodNewEvent([](TObject*, const TClass*, const String&, TvxMethodHelper* h) -> Variant {
                       if (h->GetVParam(0).AsInteger() > 1) throw Exception(String(u"too big"));
                       return Variant(0);
                     }));
  }
};

// The callback's view: the upper-case name, the arguments in their kinds, a
// default for an omitted argument, a by-reference argument written back (also
// twice in a row, and inside a loop), a result used in an expression, an error
// raised by the callback at the call's position.
TEST_F(LoneMethodCalls, TheCallbackSeesWhatTheWalkGives) {
  struct Case {
    const char* Body;
    const char* Expected;
  } cases[] = {
      {"Print(Seen(x))", "SEEN 2.5:5 7:3|8"},
      {"Print(Seen(n, 2))", "SEEN 3:3 2:3|3"},
      {"Seen(s, n + 1)", "SEEN ab:258 4:3"},
      {"y := Seen(x * 2) * 10; Print(y)", "SEEN 5:5 7:3|80"},
      {"twice(n); twice(n); Print(n)", "TWICE 3:3|TWICE 6:3|12"},
      {"for i := 1 to 3 do twice(n); Print(n)", "TWICE 3:3|TWICE 6:3|TWICE 12:3|24"},
      {"Print(Fail(1)); Print(Fail(n))", "0|error 4:19: too big"},
  };
  for (const Case& c : cases) {
    const std::string src = std::string("var i, n: Integer; x, y: Double; s: String;\nbegin\n  n := 3; x := 2.5; s := 'ab';\n  ") +
                            c.Body + "\nend.";
    EXPECT_EQ(Outcome(src), c.Expected) << c.Body;
  }
}

// Library maths through the lone call, on arguments of every kind the real
// conversion treats apart: a declared Double or Integer is read where it is
// stored, anything else (a numeric text, a Boolean, an infinity, Null, a text
// that is no number) goes through the multiplication by 1.0 with its errors.
TEST_F(LoneMethodCalls, LibraryMathsOnEveryArgumentKind) {
  struct Case {
    const char* Decl;
    const char* Init;
    const char* Call;
    const char* Expected;
  } cases[] = {
      {"Double", "-2.5", "Abs(v)", "2.5|5"},
      {"Integer", "-7", "Abs(v)", "7|5"},
      {"Integer", "-2147483647 - 1", "Abs(v)", "2147483648|5"},
      {"Double", "6.25", "Sqrt(v)", "2.5|5"},
      {"Double", "-1", "Sqrt(v)", "|error 4:3: Invalid floating point operation"},
      {"Integer", "0", "Ln(v)", "|error 4:3: Floating point division by zero"},
      {"Double", "2.5", "Round(v)", "2|3"},
      {"Variant", "'-1.5'", "Abs(v)", "1.5|5"},
      // Texts read in place, and what is not one.
      {"String", "'abc'", "Length(v)", "3|3"},
      {"String", "''", "Length(v)", "0|3"},
      {"Variant", "12345", "Length(v)", "5|3"},
      {"Variant", "VarArrayCreate([2, 6], 12)", "Length(v)", "5|3"},
      {"String", "'abc'", "Ord(v)", "97|18"},
      {"Variant", "7", "Ord(v)", "55|18"},
      {"String", "''", "Ord(v)", "|error 4:3: Range check error"},
      {"Variant", "Null", "Ord(v)", "|error 4:3: Could not convert variant of type (Null) into type (UnicodeString)"},
      {"Variant", "True", "Abs(v)", "1|5"},
      {"Variant", "Null", "Abs(v)", "|error 4:3: Could not convert variant of type (Null) into type (Double)"},
      {"Variant", "'x'", "Abs(v)", "|error 4:3: Could not convert variant of type (UnicodeString) into type (Double)"},
      {"Variant", "1e308 * 10", "Abs(v)", "|error 3:3: Floating point overflow"},
  };
  for (const Case& c : cases) {
    const std::string src = std::string("var v: ") + c.Decl + "; y: Variant;\nbegin\n  v := " + c.Init +
                            ";\n  y := " + c.Call + ";\n  Print(y); Print(VarType(y))\nend.";
    EXPECT_EQ(Outcome(src), c.Expected) << c.Decl << " " << c.Init << " " << c.Call;
  }
}

// Digits and ASCII characters the library hands out are shared between calls:
// a script that edits the text it got (a character written, an append, a
// length set, Delete and Insert on a var argument) edits its own copy, and the
// next call gives the text afresh.
TEST_F(LoneMethodCalls, SharedLibraryTextsStayValues) {
  struct Case {
    const char* Edit;  // applied to s, which holds the text first
    const char* Make;  // the call that made it
    const char* Expected;
  } cases[] = {
      {"s[1] := 'z'", "IntToStr(7)", "z|7"},
      {"s := s + 'x'", "IntToStr(7)", "7x|7"},
      {"SetLength(s, 3)", "IntToStr(42)", "3|2"},
      {"Delete(s, 1, 1)", "IntToStr(42)", "2|42"},
      {"Insert('-', s, 1)", "Chr(65)", "-A|A"},
      {"s[1] := 'b'", "Chr(97)", "b|a"},
      {"s := s + s", "Chr(0)", "2|1"},
  };
  for (const Case& c : cases) {
    const bool len = std::string(c.Edit).find("SetLength") == 0 || std::string(c.Make) == "Chr(0)";
    const std::string show = len ? "Length(s)" : "s";
    const std::string again = len ? std::string("Length(") + c.Make + ")" : c.Make;
    const std::string src = std::string("var s: String; i: Integer;\nbegin\n  for i := 1 to 2 do begin s := ") + c.Make +
                            "; " + c.Edit + " end;\n  Print(" + show + "); Print(" + again + ")\nend.";
    EXPECT_EQ(Outcome(src), c.Expected) << c.Make << ": " << c.Edit;
  }
}

}  // namespace
}  // namespace vxtest
