// Publishes host functions to scripts by their signatures.
//
// AddMethod takes a one-line signature in script syntax (procedure or function,
// parameters with types, var parameters, default values, a result type) and a
// callback. The callback receives the method's name in upper case, so one
// callback can serve several methods. There are two callback styles:
//  - array style: the arguments arrive as one array of Variants; writing an
//    element of a var parameter's position hands the new value back;
//  - helper style: the callback reads arguments with Caller->GetVParam(i) and
//    writes var parameters with Caller->SetVParam(i, value).
// Arguments a script leaves out arrive with their default values.
#include <cstdio>
#include <string>

#include <vexlang/vexlang.h>

using namespace vx;

int main() {
  vxSetShowMessageHandler([](const String& Text) { std::printf("%s\n", Text.toUtf8().c_str()); });
  TvxScript script;
  script.SetParent(vxGlobalUnit());  // before AddMethod: the signatures' types resolve through it

  // Array style: one callback for two functions.
  auto maths = [](TObject*, const TClass*, const String& Name, Variant& Params) -> Variant {
    if (Name == u"CLAMP") {
      const std::int32_t v = Params.GetElement({0}).AsInteger();
      const std::int32_t lo = Params.GetElement({1}).AsInteger(), hi = Params.GetElement({2}).AsInteger();
      return Variant(v < lo ? lo : v > hi ? hi : v);
    }
    if (Name == u"SWAP") {  // both parameters are var parameters
      Variant a = Params.GetElement({0});
      Params.SetElement({0}, Params.GetElement({1}));
      Params.SetElement({1}, a);
    }
    return Variant::Null();
  };
  script.AddMethod(u"function Clamp(Value: Integer; Low: Integer = 0; High: Integer = 100): Integer", maths);
  script.AddMethod(u"procedure Swap(var A, B: Variant)", maths);

  // Helper style: a var parameter written through SetVParam, a default text.
  script.AddMethod(u"function SplitName(Full: String; var First, Last: String; Sep: String = ' '): Boolean",
                   [](TObject*, const TClass*, const String&, TvxMethodHelper* Caller) -> Variant {
                     const std::u16string full(Caller->GetVParam(0).AsString().view());
                     const std::u16string sep(Caller->GetVParam(3).AsString().view());
                     const size_t at = full.find(sep);
                     if (at == std::u16string::npos) return Variant(false);
                     Caller->SetVParam(1, Variant(String(full.substr(0, at))));
                     Caller->SetVParam(2, Variant(String(full.substr(at + sep.size()))));
                     return Variant(true);
                   });

  // A host procedure that raises: the script sees an ordinary error it can catch.
  script.AddMethod(u"procedure Fail(Why: String)",
                   [](TObject*, const TClass*, const String&, Variant& Params) -> Variant {
                     throw Exception(u"EHostError", Params.GetElement({0}).AsString());
                   });

  script.Lines()->SetText(
      u"var x, y: Variant; first, last: String;\n"
      u"begin\n"
      u"  ShowMessage(IntToStr(Clamp(150)) + ' ' + IntToStr(Clamp(-5)) + ' ' + IntToStr(Clamp(7, 10, 20)));\n"
      u"  x := 'left'; y := 'right';\n"
      u"  Swap(x, y);\n"
      u"  ShowMessage(x + ' ' + y);\n"
      u"  if SplitName('Ada Lovelace', first, last) then ShowMessage(last + ', ' + first);\n"
      u"  if SplitName('Lovelace;Ada', first, last, ';') then ShowMessage(last + ' ' + first);\n"
      u"  try\n"
      u"    Fail('no disk');\n"
      u"  except\n"
      u"    ShowMessage(ExceptionClassName + ': ' + ExceptionMessage);\n"
      u"  end;\n"
      u"end.");
  if (!script.Compile()) {
    std::printf("%s: %s\n", script.ErrorPos().toUtf8().c_str(), script.ErrorMsg().toUtf8().c_str());
    return 1;
  }
  script.Execute();

  // A signature the script object cannot read is refused when it is added.
  try {
    script.AddMethod(u"function (x: Integer", maths);
  } catch (const Exception& e) {
    std::printf("bad signature refused: %s\n", e.Message().toUtf8().c_str());
  }
  return 0;
}
