// vx_rundepth: the guard that keeps a running script off the end of the C++ stack.
//
// Executing a script is a recursive walk: a statement list runs a statement,
// which evaluates an expression, whose designator calls a script procedure,
// whose body is a statement list again. A script that calls itself forever, or
// an expression thousands of levels deep, would otherwise end in a crash. Every
// construct whose execution recurses in C++ therefore reserves "depth units" on
// a per-thread counter for as long as it runs:
//
//   a statement list            1 unit
//   an expression evaluation    its tree depth (one unit per node level)
//   a script procedure call     vxCallDepthUnits
//
// A unit stands for at most vxBytesPerDepthUnit bytes of C++ stack (measured
// for the frames between two guards, with a margin; the sanitizer build's
// frames are larger and get their own figure). The limit is derived once per
// thread from that thread's stack size, so a host that runs scripts on a thread
// with a small stack gets a proportionally smaller limit; a host may also set it.
// Passing the limit raises EStackOverflow, an ordinary error that a script's
// try ... except can catch.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "rtl/vx_runstep.h"

namespace vx {

#if defined(__SANITIZE_ADDRESS__)
#define VX_RUNDEPTH_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VX_RUNDEPTH_SANITIZED 1
#endif
#endif

// Measured: at most 130 bytes per unit optimised (g++ 12, -O3), 194 without
// optimisation, 370 with the address sanitizer (try statements in a recursion
// are the largest); each figure below has a margin of about one half.
#if defined(VX_RUNDEPTH_SANITIZED)
inline constexpr int vxBytesPerDepthUnit = 560;
#elif !defined(__OPTIMIZE__)
inline constexpr int vxBytesPerDepthUnit = 288;
#else
inline constexpr int vxBytesPerDepthUnit = 192;
#endif
// Units a script procedure call reserves: the call crosses the designator walk,
// the procedure item and the body's statement list, several frames in all.
inline constexpr int vxCallDepthUnits = 4;
// Bounds of the derived limit, whatever the thread's stack size.
inline constexpr int vxMinRunDepthLimit = 64;
inline constexpr int vxMaxRunDepthLimit = 1 << 24;

namespace rundepth {
VX_PROGRAM_TLS extern thread_local constinit int Depth;  // units in use on this thread
VX_PROGRAM_TLS extern thread_local constinit int Limit;  // 0 until derived on first use
// Called when Depth passed Limit: derives the limit on first use and returns
// when Depth fits after all, else takes Units back and raises EStackOverflow.
[[gnu::cold]] void Exceeded(int Units);
}  // namespace rundepth

// Reserves units for the lifetime of the guard.
class TvxDepthGuard {
public:
  explicit TvxDepthGuard(int Units) : FUnits(Units) {
    if ((rundepth::Depth += Units) > rundepth::Limit) rundepth::Exceeded(Units);
  }
  ~TvxDepthGuard() { rundepth::Depth -= FUnits; }
  // Gives the units back before the guard ends.
  void Release() noexcept {
    rundepth::Depth -= FUnits;
    FUnits = 0;
  }
  TvxDepthGuard(const TvxDepthGuard&) = delete;
  TvxDepthGuard& operator=(const TvxDepthGuard&) = delete;

private:
  int FUnits;
};

// The same for a count known where the guard is made: nothing but the counter
// is kept, so a hot frame holds no copy of the count.
template <int Units>
class TvxFixedDepthGuard {
public:
  TvxFixedDepthGuard() {
    if ((rundepth::Depth += Units) > rundepth::Limit) rundepth::Exceeded(Units);
  }
  ~TvxFixedDepthGuard() { rundepth::Depth -= Units; }
  TvxFixedDepthGuard(const TvxFixedDepthGuard&) = delete;
  TvxFixedDepthGuard& operator=(const TvxFixedDepthGuard&) = delete;
};

// The limit in units for the calling thread (derived on first use).
int vxRunDepthLimit();
// Replaces the calling thread's limit; 0 derives it again from the stack size.
void vxSetRunDepthLimit(int Units);
// Units in use on the calling thread (0 when no script runs on it).
int vxRunDepth();

// The stack our own programs give the thread that runs scripts: room for
// 100,000 levels of script recursion and more. Only what is used is ever
// backed by memory.
inline constexpr std::size_t vxLargeStackBytes = std::size_t{1} << 30;

// Runs Body on a new thread with a stack of StackBytes and waits for it to
// end; an exception Body raises comes out of this call. The depth limit of
// that thread follows its stack, so a host that runs its scripts this way (or
// on any thread it creates with a large stack) gets deep recursion with the
// same "Stack overflow" error at the end of it. When the platform cannot make
// such a thread, Body runs on the calling thread.
void vxRunOnLargeStack(const std::function<void()>& Body, std::size_t StackBytes = vxLargeStackBytes);

}  // namespace vx
