// The libraries over the front end: the global unit holds the system and
// classes libraries' vocabulary.
#include <cstdio>

#include "engine/vx_iinterpreter.h"

int main() {
  using namespace vx;
  TvxScript script;
  script.SetParent(vxGlobalUnit());
  script.Lines()->SetText(u"var s: String; l: TStringList;\r\nbegin l := TStringList.Create; l.Add(IntToStr(42)); s := l[0]; l.Free end.");
  if (!script.Compile()) {
    std::printf("libraries: %s at %s\n", script.ErrorMsg().toUtf8().c_str(), script.ErrorPos().toUtf8().c_str());
    return 1;
  }
  script.Execute();
  if (script.GetVariables(u"s").AsString() != String(u"42")) {
    std::puts("libraries: s is not '42'");
    return 1;
  }
  return 0;
}
