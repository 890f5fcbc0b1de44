// A chosen set of libraries: what a script object sees when compiling and
// running is what its unit holds, and the per-object services serve it.
#include <gtest/gtest.h>

#include <string>

#include "engine/vx_iinterpreter.h"
#include "libraries/vx_iclassesrtti.h"
#include "libraries/vx_isysrtti.h"
#include "libraries/vx_isysrtti_functions.h"
#include "libraries/vx_libraries.h"

namespace vx {
namespace {

// "ok", or the compile error; Source runs when it compiles.
std::string CompileIn(TvxScript* Unit, const char* Source) {
  TvxScript s;
  s.SetParent(Unit);
  s.Lines()->SetText(String::fromUtf8(Source));
  if (!s.Compile()) return s.ErrorMsg().toUtf8();
  s.Execute();
  return "ok";
}

TEST(Sandbox, WithoutFilesLeavesOutEveryFileAccess) {
  auto sandbox = vxNewLibraryUnit(vxLibrariesWithoutFiles());
  struct Case {
    const char* Source;
    const char* InSandbox;
  } cases[] = {
      {"var l: TStringList; begin l := TStringList.Create; l.Add('x'); l.Free end.", "ok"},
      {"var m: TMemoryStream; begin m := TMemoryStream.Create; m.Free end.", "ok"},
      {"var l: TStringList; begin l := TStringList.Create; l.LoadFromFile('x.txt') end.",
       "Undeclared identifier: 'LoadFromFile'"},
      {"var l: TStringList; begin l := TStringList.Create; l.SaveToFile('x.txt') end.",
       "Undeclared identifier: 'SaveToFile'"},
      {"var m: TMemoryStream; begin m := TMemoryStream.Create; m.SaveToFile('x.bin') end.",
       "Undeclared identifier: 'SaveToFile'"},
      {"var d: TvxXMLDocument; begin d := TvxXMLDocument.Create; d.LoadFromFile('x.xml') end.",
       "Undeclared identifier: 'LoadFromFile'"},
      {"var f: TFileStream; begin end.", "Unknown type: 'TFileStream'"},
  };
  for (const Case& c : cases) EXPECT_EQ(CompileIn(sandbox.get(), c.Source), c.InSandbox) << c.Source;
  // The full set (what the global unit holds) has them all.
  auto full = vxNewLibraryUnit(vxAllLibraries());
  EXPECT_EQ(CompileIn(full.get(), "var f: TFileStream; l: TStringList; begin if False then l.LoadFromFile('x') end."),
            "ok");
}

// Constant expressions are computed while building, through the same units:
// a function the set leaves out is not there for them either.
TEST(Sandbox, TheSetAppliesToCompiling) {
  const char* source = "const N = Length('abcd'); var a: array[1..N] of Integer; begin end.";
  auto sys = vxNewLibraryUnit({&vxCreateSysFunctions});
  EXPECT_EQ(CompileIn(sys.get(), source), "ok");
  auto none = vxNewLibraryUnit({});
  EXPECT_EQ(CompileIn(none.get(), source), "Undeclared identifier: 'Length'");
  // Evaluate adds no libraries to a scope whose unit chose none.
  TvxScript s;
  s.SetParent(none.get());
  s.Evaluate(u"Length('abc')");
  EXPECT_TRUE(s.EvaluteRiseError());
}

// ShowMessage goes to the nearest handler along the Parent chain of the
// object at work, while compiling a constant as much as while running; the
// process's handler sees nothing of it.
TEST(Sandbox, PerObjectShowMessage) {
  int global = 0;
  TvxShowMessageHandler saved = vxSetShowMessageHandler([&global](const String&) { ++global; });
  auto unit = vxNewLibraryUnit(vxLibrariesWithoutFiles());
  std::string onUnit, onScript;
  unit->OnShowMessage = [&onUnit](const String& m) { onUnit += m.toUtf8(); };
  TvxScript s;
  s.SetParent(unit.get());
  s.Lines()->SetText(u"begin ShowMessage('a') end.");
  ASSERT_TRUE(s.Compile());
  s.Execute();
  s.OnShowMessage = [&onScript](const String& m) { onScript += m.toUtf8(); };
  s.Execute();
  EXPECT_EQ(s.Evaluate(u"1 + 1").AsInteger(), 2);
  vxSetShowMessageHandler(saved);
  EXPECT_EQ(onUnit, "a");
  EXPECT_EQ(onScript, "a");
  EXPECT_EQ(global, 0);
}

}  // namespace
}  // namespace vx
