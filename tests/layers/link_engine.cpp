// The engine without a compiler: it registers, evaluates what is built by hand,
// and refuses to compile with an ordinary error instead of failing to link.
#include <cstdio>
#include <string>

#include "engine/vx_iinterpreter.h"
#include "engine/vx_iconst.h"
#include "rtl/vx_exception.h"

int main() {
  using namespace vx;
  if (vxGetCompiler()) {
    std::puts("engine: a compiler is registered though no front end is linked");
    return 1;
  }
  TvxScript script;
  script.AddConst(u"Answer", u"Integer", Variant(42));
  if (script.GetVariables(u"answer").AsInteger() != 42) {
    std::puts("engine: a registered constant is not found");
    return 1;
  }
  script.Lines()->SetText(u"begin end.");
  try {
    script.Compile();
  } catch (const Exception& e) {
    if (e.Message() == String(SNoCompiler)) return 0;
    std::printf("engine: compiling raised '%s'\n", e.Message().toUtf8().c_str());
    return 1;
  }
  std::puts("engine: compiling without a compiler did not raise");
  return 1;
}
