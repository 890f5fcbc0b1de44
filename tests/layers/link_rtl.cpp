// The platform layer alone: values and texts work without any engine.
#include <cstdio>

#include "rtl/vx_variant.h"

int main() {
  vx::Variant v(vx::String(u"41"));
  vx::VarOp(v, vx::Variant(1), vx::TVarOp::Add);
  if (v.AsInteger() != 42) {
    std::puts("rtl: '41' + 1 is not 42");
    return 1;
  }
  return 0;
}
