// Calls script functions from the host and reads and writes script variables.
//
// After Compile, the script's procedures, functions and global variables are
// items of the script object: CallFunction runs a procedure with arguments
// given as an array (its result is the function's Result), CallFunction1 also
// hands back what the procedure left in its parameters (var parameters), and
// GetVariables / SetVariables read and write variables by name. Evaluate
// compiles and computes one expression in the script's scope.
// Execute need not run for any of this; it runs the main block.
#include <cstdio>
#include <string>

#include <vexlang/vexlang.h>

using namespace vx;

static Variant Args(std::initializer_list<Variant> values) {
  Variant a = Variant::CreateArray({{0, static_cast<std::int32_t>(values.size()) - 1}});
  std::int32_t i = 0;
  for (const Variant& v : values) a.SetElement({i++}, v);
  return a;
}

int main() {
  TvxScript script;
  script.SetParent(vxGlobalUnit());
  script.Lines()->SetText(
      u"var Rate: Extended; Calls: Integer; Log: String;\n"
      u"function Price(Net: Extended; Qty: Integer): Extended;\n"
      u"begin\n"
      u"  Calls := Calls + 1;\n"
      u"  Result := Net * Qty * (1 + Rate / 100);\n"
      u"end;\n"
      u"procedure MinMax(a, b: Integer; var Lo, Hi: Integer);\n"
      u"begin\n"
      u"  if a < b then begin Lo := a; Hi := b; end else begin Lo := b; Hi := a; end;\n"
      u"  Log := Log + 'MinMax;';\n"
      u"end;\n"
      u"function Fact(n: Integer): Int64;\n"
      u"begin\n"
      u"  if n <= 1 then Result := 1 else Result := n * Fact(n - 1);\n"
      u"end;\n"
      u"begin\n"
      u"  Rate := 20;\n"
      u"  Log := 'main;';\n"
      u"end.");
  if (!script.Compile()) {
    std::printf("%s: %s\n", script.ErrorPos().toUtf8().c_str(), script.ErrorMsg().toUtf8().c_str());
    return 1;
  }
  script.Execute();  // the main block sets Rate and Log

  // Function calls with arguments; the script's globals keep their values between calls.
  std::printf("Price = %s\n", script.CallFunction(u"Price", Args({Variant(2.5), Variant(4)}), false).AsString().toUtf8().c_str());
  script.SetVariables(u"Rate", Variant(0));
  std::printf("Price at rate 0 = %s\n",
              script.CallFunction(u"price", Args({Variant(2.5), Variant(4)}), false).AsString().toUtf8().c_str());
  std::printf("Fact(20) = %s\n", script.CallFunction(u"Fact", Args({Variant(20)}), false).AsString().toUtf8().c_str());

  // var parameters come back in the argument array.
  Variant params = Args({Variant(9), Variant(3), Variant(0), Variant(0)});
  script.CallFunction1(u"MinMax", params, false);
  std::printf("MinMax(9, 3) -> Lo = %d, Hi = %d\n", params.GetElement({2}).AsInteger(),
              params.GetElement({3}).AsInteger());

  // Reading variables, and a name the script does not know (Null).
  std::printf("Calls = %d, Log = %s, Unknown is Null: %s\n", script.GetVariables(u"Calls").AsInteger(),
              script.GetVariables(u"Log").AsString().toUtf8().c_str(),
              script.GetVariables(u"Unknown").IsNull() ? "yes" : "no");

  // Expressions over the script's names.
  std::printf("Evaluate = %s\n", script.Evaluate(u"Fact(5) + Calls * 100").AsString().toUtf8().c_str());
  // An expression that does not compile gives the message, and EvaluteRiseError says so.
  Variant bad = script.Evaluate(u"Calls +");
  std::printf("bad expression: %s (%s)\n", script.EvaluteRiseError() ? "error" : "value", bad.AsString().toUtf8().c_str());

  // A name that is not a script procedure gives Null; an error inside one is an exception.
  std::printf("missing procedure is Null: %s\n", script.CallFunction(u"Nope", Args({}), false).IsNull() ? "yes" : "no");
  try {
    script.CallFunction(u"Price", Args({Variant(u"abc"), Variant(1)}), false);
  } catch (const Exception& e) {
    std::printf("error from Price: %s\n", e.Message().toUtf8().c_str());
  }
  return 0;
}
