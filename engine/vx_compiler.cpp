// The compiler's registration point. An atomic pointer: the front end stores it
// during static initialisation, and every thread that compiles reads it.
#include "engine/vx_compiler.h"

#include <atomic>

#include "engine/vx_iconst.h"
#include "rtl/vx_exception.h"

namespace vx {

namespace {
constinit std::atomic<const TvxCompiler*> gCompiler{nullptr};
}  // namespace

const TvxCompiler* vxSetCompiler(const TvxCompiler* Compiler) noexcept { return gCompiler.exchange(Compiler); }

const TvxCompiler* vxGetCompiler() noexcept { return gCompiler.load(std::memory_order_acquire); }

const TvxCompiler& vxCompiler() {
  const TvxCompiler* c = vxGetCompiler();
  if (!c) throw Exception(String(SNoCompiler));
  return *c;
}

}  // namespace vx
