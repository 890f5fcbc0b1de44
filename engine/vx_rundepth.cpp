// The run-depth limit: derived from the calling thread's stack size.
#include "engine/vx_rundepth.h"

#include <algorithm>
#include <cstddef>

#if defined(__linux__)
#include <pthread.h>
#endif

#include "engine/vx_iconst.h"
#include "rtl/vx_exception.h"

namespace vx {

namespace rundepth {
thread_local constinit int Depth = 0;
thread_local constinit int Limit = 0;
}  // namespace rundepth

namespace {

// The stack size of the calling thread, or 0 when the platform does not say.
std::size_t ThreadStackSize() {
#if defined(__linux__)
  pthread_attr_t attr;
  if (pthread_getattr_np(pthread_self(), &attr) != 0) return 0;
  std::size_t size = 0;
  void* addr = nullptr;
  if (pthread_attr_getstack(&attr, &addr, &size) != 0) size = 0;
  pthread_attr_destroy(&attr);
  return size;
#else
  return 0;
#endif
}

// Half of the stack is left to the host and to the frames of the deepest
// callbacks; the other half is counted in units. A main thread without a stack
// limit reports a huge size: no more than 64 MB is counted on.
int DeriveLimit() {
  std::size_t size = ThreadStackSize();
  if (size == 0) size = std::size_t{1} << 20;  // assume a small, common thread stack
  size = std::min(size, std::size_t{64} << 20);
  std::size_t units = size / 2 / static_cast<std::size_t>(vxBytesPerDepthUnit);
  return static_cast<int>(std::clamp<std::size_t>(units, vxMinRunDepthLimit, vxMaxRunDepthLimit));
}

}  // namespace

void rundepth::Exceeded(int Units) {
  if (Limit == 0) {
    Limit = DeriveLimit();
    if (Depth <= Limit) return;
  }
  Depth -= Units;
  throw EStackOverflow(String(SStackOverflow));
}

int vxRunDepthLimit() {
  if (rundepth::Limit == 0) rundepth::Limit = DeriveLimit();
  return rundepth::Limit;
}

void vxSetRunDepthLimit(int Units) { rundepth::Limit = Units > 0 ? Units : DeriveLimit(); }

int vxRunDepth() { return rundepth::Depth; }

}  // namespace vx
