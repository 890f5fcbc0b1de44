// Helpers shared by the builder tests: a script object under the global unit
// with a Print procedure, compiled from source written with "\n" line ends.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/vx_iinterpreter.h"
#include "frontend/vx_iilparser.h"
#include "rtl/vx_exception.h"

namespace vxtest {

using namespace vx;

inline String Src(std::string_view src) {
  std::string r;
  for (char c : src) {
    if (c == '\n') r += '\r';
    r += c;
  }
  return String::fromUtf8(r);
}

inline std::string Joined(const std::vector<std::string>& v) {
  std::string r;
  for (std::size_t i = 0; i < v.size(); ++i) r += (i ? "|" : "") + v[i];
  return r;
}

class ScriptTest : public ::testing::Test {
protected:
  void SetUp() override { Script.SetParent(vxGlobalUnit()); }

  // Print(x) appends the text of x to Out. Clear removes it with the rest.
  void AddPrint() {
    Script.AddMethod(u"procedure Print(x: Variant)",
                     TvxCallMethodNewEvent([this](TObject*, const TClass*, const String&, TvxMethodHelper* h) {
                       Out.push_back(h->GetVParam(0).AsString().toUtf8());
                       return Variant();
                     }));
  }

  // Clears the script and compiles Source; the message and position on failure.
  bool Compile(std::string_view Source) {
    Script.Clear();
    AddPrint();
    Out.clear();
    Script.Lines()->SetText(Src(Source));
    return Script.Compile();
  }
  std::string Error() const { return Script.ErrorPos().toUtf8() + ": " + Script.ErrorMsg().toUtf8(); }

  // Compiles and runs Source; the test fails when either step fails.
  void Run(std::string_view Source) {
    ASSERT_TRUE(Compile(Source)) << Error();
    try {
      Script.Execute();
    } catch (const Exception& e) {
      FAIL() << "run-time error at " << Script.ErrorPos().toUtf8() << ": " << e.Message().toUtf8();
    }
  }

  // The value of a variable (or any name) as text.
  std::string Text(const char16_t* Name) { return Script.GetVariables(Name).AsString().toUtf8(); }
  Variant Value(const char16_t* Name) { return Script.GetVariables(Name); }

  TvxScript Script;
  std::vector<std::string> Out;
};

}  // namespace vxtest
