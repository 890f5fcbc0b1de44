// The run-depth limit: derived from the calling thread's stack size.
#include "engine/vx_rundepth.h"

#include <algorithm>
#include <cstddef>
#include <exception>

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
// limit reports a huge size: no more than 4 GB is counted on.
int DeriveLimit() {
  std::size_t size = ThreadStackSize();
  if (size == 0) size = std::size_t{1} << 20;  // assume a small, common thread stack
  size = std::min(size, std::size_t{4} << 30);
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

void vxRunOnLargeStack(const std::function<void()>& Body, std::size_t StackBytes) {
#if defined(__linux__)
  struct Job {
    const std::function<void()>* body;
    std::exception_ptr error;
  } job{&Body, nullptr};
  pthread_attr_t attr;
  if (pthread_attr_init(&attr) == 0) {
    pthread_t thread;
    const bool made = pthread_attr_setstacksize(&attr, StackBytes) == 0 &&
                      pthread_create(
                          &thread, &attr,
                          [](void* arg) -> void* {
                            auto* j = static_cast<Job*>(arg);
                            try {
                              (*j->body)();
                            } catch (...) {
                              j->error = std::current_exception();
                            }
                            return nullptr;
                          },
                          &job) == 0;
    pthread_attr_destroy(&attr);
    if (made) {
      pthread_join(thread, nullptr);
      if (job.error) std::rethrow_exception(job.error);
      return;
    }
  }
#else
  (void)StackBytes;
#endif
  Body();
}

}  // namespace vx
