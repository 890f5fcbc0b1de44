// The per-thread step countdown.
#include "rtl/vx_runstep.h"

#include "rtl/vx_exception.h"
#include "rtl/vx_sysconst.h"

namespace vx::runstep {

// Hands the decision to end a run to the installed sink; without one, Poll only rearms the
// countdown and reports no stop.
thread_local constinit int Countdown = IdleInterval;
thread_local constinit TvxStepSink* Sink = nullptr;

bool Poll() {
  if (Sink) return Sink->Poll();
  Countdown = IdleInterval;
  return false;
}

void Raise() {
  if (Sink) Sink->Raise();
  throw EAbort(String(SOperationAborted));
}

}  // namespace vx::runstep
