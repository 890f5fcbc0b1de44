// The run scope: budgets and the stop request, checked when the step countdown
// runs out.
#include "engine/vx_runscope.h"

#include <algorithm>

#include "engine/vx_iconst.h"
#include "engine/vx_script.h"
#include "rtl/vx_exception.h"

namespace vx {

namespace {

// Steps between two looks at the clock and the stop request: a few hundred
// microseconds of the cheapest statements, far below what a person notices.
constexpr int kPollInterval = 4096;

// A step is not always cheap (a statement may call IndexOf on a list of a
// million strings), so the interval follows the time the steps take: when the
// last interval took longer than this, the next one is shortened in
// proportion, down to a poll on every step; when it was quick it grows back.
constexpr auto kPollPeriod = std::chrono::milliseconds(1);

}  // namespace

int TvxRunScope::NextInterval(std::chrono::steady_clock::time_point Now) {
  const auto spent = Now - FLastPoll;
  FLastPoll = Now;
  std::int64_t next = FInterval;
  if (spent > kPollPeriod)
    next = std::max<std::int64_t>(1, FInterval * std::chrono::duration_cast<std::chrono::nanoseconds>(kPollPeriod).count() /
                                         std::chrono::duration_cast<std::chrono::nanoseconds>(spent).count());
  else if (next < kPollInterval)
    next = std::min<std::int64_t>(kPollInterval, next * 2);
  if (FStepLimited) next = std::min(next, FStepsLeft + 1);
  return static_cast<int>(next);
}

TvxRunScope::TvxRunScope(TvxScript* Root) : FRoot(Root), FOwner(runstep::Sink == nullptr) {
  if (!FOwner) return;
  FOuterSink = runstep::Sink;
  FOuterCountdown = runstep::Countdown;
  FRoot->FStopRequested.store(false, std::memory_order_relaxed);
  if (FRoot->StepLimit() > 0) {
    FStepLimited = true;
    FStepsLeft = static_cast<std::int64_t>(std::min<std::uint64_t>(FRoot->StepLimit(), INT64_MAX / 2));
  }
  if (FRoot->TimeLimit() > 0) {
    FTimeLimited = true;
    FDeadline = std::chrono::steady_clock::now() +
                std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                    std::chrono::duration<double>(FRoot->TimeLimit()));
  }
  FInterval = FStepLimited ? static_cast<int>(std::min<std::int64_t>(kPollInterval, FStepsLeft + 1)) : kPollInterval;
  FLastPoll = std::chrono::steady_clock::now();
  runstep::Countdown = FInterval;
  runstep::Sink = this;
}

TvxRunScope::~TvxRunScope() {
  if (!FOwner) return;
  runstep::Sink = FOuterSink;
  runstep::Countdown = FOuterCountdown;
}

void TvxRunScope::Trip(TReason Reason) {
  FReason = Reason;
  FTripPos = FRoot->LastSourcePos();
}

// After the run ended, every step polls again and ends at once: a procedure
// that returns clears its own terminated flag, so the flags are set again
// wherever the run goes on.
bool TvxRunScope::Poll() {
  if (FReason == TReason::None) {
    const int used = FInterval - runstep::Countdown;
    if (FStepLimited && (FStepsLeft -= used) < 0)
      Trip(TReason::Steps);
    else if (FRoot->FStopRequested.load(std::memory_order_relaxed))
      Trip(TReason::Stop);
    else if (const auto now = std::chrono::steady_clock::now(); FTimeLimited && now >= FDeadline)
      Trip(TReason::Time);
    else {
      FInterval = NextInterval(now);
      // A countdown driven below zero took a large buffer's work at once, just
      // before that work is done: the next step asks again, after it.
      if (runstep::Countdown < 0) FInterval = 1;
    }
  }
  if (FReason == TReason::None) {
    runstep::Countdown = FInterval;
    return false;
  }
  FInterval = 1;
  runstep::Countdown = 1;
  FRoot->Terminate();
  return true;
}

void TvxRunScope::Raise() {
  switch (FReason) {
    case TReason::Steps: throw EAbort(String(SStepLimitExceeded));
    case TReason::Time: throw EAbort(String(STimeLimitExceeded));
    default: throw EAbort(String(SScriptStopped));
  }
}

bool TvxRunScope::EndsQuietly() const noexcept { return FOwner && FReason == TReason::Stop; }

void TvxRunScope::Finish() {
  if (!FOwner || FReason == TReason::None || FReason == TReason::Stop) return;
  FRoot->FErrorPos = FTripPos;
  Raise();
}

}  // namespace vx
