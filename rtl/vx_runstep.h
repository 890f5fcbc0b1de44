// vx_runstep: the points at which a running script can be stopped.
//
// A script runs on one thread; a host may want to end it from another (a
// window's Stop button) or after a number of steps or seconds. Checking an
// atomic flag and a clock on every statement would cost more than the
// statement, so the thread keeps a countdown of steps: every statement, every
// loop test and every unit of work of a long library operation (a comparison
// while sorting) takes one step, and only when the countdown runs out is the
// sink asked whether the run must end. The engine installs the sink for the
// length of a run (TvxRunScope); without one a poll just rearms the countdown.
//
// Library code that can run long calls vxWorkStep() in its inner loop: when the
// run must end it raises EAbort, which unwinds the library call and the script
// (a script's try ... except does not catch it). Leave data structures whole
// when the step raises (sort a copy or an index, not the data in place).
#pragma once

#include <cstddef>

// The run's per-thread counters are read and written on every statement and
// call. A program reaches the thread-local variables it was linked with at a
// fixed offset from the thread pointer, so code built for a program (a
// position-independent one or not) addresses them directly; code built for a
// shared library keeps the general way.
#if defined(__PIE__) || !defined(__PIC__)
#define VX_PROGRAM_TLS [[gnu::tls_model("local-exec")]]
#else
#define VX_PROGRAM_TLS
#endif

namespace vx {

// Told by the countdown when it ran out.
class TvxStepSink {
public:
  // True when the run must end now; rearms the countdown otherwise.
  virtual bool Poll() = 0;
  // Raises the error that ends the run from inside a library call.
  [[noreturn]] virtual void Raise() = 0;

protected:
  ~TvxStepSink() = default;
};

namespace runstep {
// Steps left on this thread before the sink is asked.
VX_PROGRAM_TLS extern thread_local constinit int Countdown;
VX_PROGRAM_TLS extern thread_local constinit TvxStepSink* Sink;
// Countdown value with no sink: polls are rare and cheap.
inline constexpr int IdleInterval = 1 << 30;
bool Poll();
[[noreturn]] void Raise();
}  // namespace runstep

// One step of a statement or loop test: true when the run must end.
inline bool vxStatementStep() { return --runstep::Countdown <= 0 && runstep::Poll(); }

// Units of work of a long library operation: raises EAbort when the run must end.
inline void vxWorkSteps(int Units) {
  if ((runstep::Countdown -= Units) <= 0 && runstep::Poll()) runstep::Raise();
}
inline void vxWorkStep() { vxWorkSteps(1); }

// A large text or array is about to be filled or copied: the work counts as
// steps of the run, one per vxBytesPerWorkStep bytes, taken before the work
// (raises EAbort when the run must end), so that a script spending its time in
// a few statements that build large values still meets its budgets and a stop
// request. Buffers below 16 steps' worth take none.
inline constexpr std::size_t vxBytesPerWorkStep = 4096;
inline void vxBufferWork(std::size_t Bytes) {
  if (Bytes < 16 * vxBytesPerWorkStep) return;
  const std::size_t units = Bytes / vxBytesPerWorkStep;
  vxWorkSteps(units < (1u << 24) ? static_cast<int>(units) : (1 << 24));
}

}  // namespace vx
