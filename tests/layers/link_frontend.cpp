// The front end registers itself: a program that names only the engine's
// script object compiles and runs, with no library linked.
#include <cstdio>

#include "engine/vx_iinterpreter.h"

int main() {
  using namespace vx;
  TvxScript script;
  script.AddType(u"Integer", fvtInt);  // the type names are the system library's
  script.Lines()->SetText(u"var x: Integer;\r\nbegin x := 6 * 7 end.");
  if (!script.Compile()) {
    std::printf("frontend: %s at %s\n", script.ErrorMsg().toUtf8().c_str(), script.ErrorPos().toUtf8().c_str());
    return 1;
  }
  script.Execute();
  if (script.GetVariables(u"x").AsInteger() != 42) {
    std::puts("frontend: x is not 42");
    return 1;
  }
  return 0;
}
