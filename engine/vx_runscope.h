// vx_runscope: one run of a script object, as far as stopping it goes.
//
// Every way into running script code (Execute, the host's calls of script
// procedures, Evaluate, and compiling, which computes constant expressions)
// opens a TvxRunScope on the script object it was called on. The outermost
// scope on a thread installs itself as the thread's step sink (vx_runstep) and
// starts the object's budgets; inner scopes (a host callback that evaluates an
// expression during a run) leave the outer one in charge.
//
// When the countdown runs out the scope looks at the object's stop request,
// the steps used and the clock. If the run must end, the scope calls the
// object's Terminate (every statement list stops before its next statement,
// exactly as when a host calls Terminate from the line hook), and from then on
// every further step ends at once: a statement sees the script terminated, a
// library's work step raises EAbort. How the run then ends:
//   - a stop request: quietly, as Terminate does (Execute returns normally);
//   - a step or time budget: with the ordinary error "Step limit exceeded" or
//     "Time limit exceeded", at the position of the main statement that was
//     running when the budget ran out.
#pragma once

#include <chrono>
#include <cstdint>
#include <type_traits>

#include "rtl/vx_exception.h"

#include "rtl/vx_runstep.h"
#include "rtl/vx_string.h"

namespace vx {

class TvxScript;

class TvxRunScope final : public TvxStepSink {
public:
  explicit TvxRunScope(TvxScript* Root);
  ~TvxRunScope();
  TvxRunScope(const TvxRunScope&) = delete;
  TvxRunScope& operator=(const TvxRunScope&) = delete;

  // Call when the run's code returned: raises the budget's error when a
  // budget ended the run.
  void Finish();
  // Call when EAbort left the run's code: true when the run ends quietly (a
  // stop request in the outermost scope); otherwise rethrow it.
  bool EndsQuietly() const noexcept;

  bool Poll() override;
  [[noreturn]] void Raise() override;

private:
  enum class TReason { None, Stop, Steps, Time };
  void Trip(TReason Reason);

  TvxScript* FRoot;
  bool FOwner;  // the outermost scope on this thread
  TvxStepSink* FOuterSink = nullptr;
  int FOuterCountdown = 0;
  bool FStepLimited = false;
  std::int64_t FStepsLeft = 0;
  bool FTimeLimited = false;
  std::chrono::steady_clock::time_point FDeadline;
  int FInterval = 0;  // the countdown the last poll set
  std::chrono::steady_clock::time_point FLastPoll;
  int NextInterval(std::chrono::steady_clock::time_point Now);
  TReason FReason = TReason::None;
  String FTripPos;
};

// Runs Body as one run of Root: a stop request ends it quietly (the result is
// then the empty value), a budget with its error.
template <class F>
auto vxRunScoped(TvxScript* Root, F&& Body) -> decltype(Body()) {
  using R = decltype(Body());
  TvxRunScope scope(Root);
  try {
    if constexpr (std::is_void_v<R>) {
      Body();
      scope.Finish();
      return;
    } else {
      R result = Body();
      scope.Finish();
      return result;
    }
  } catch (const EAbort&) {
    if (!scope.EndsQuietly()) throw;
  }
  if constexpr (!std::is_void_v<R>) return R();
}

}  // namespace vx
