// The per-object services: which script object is at work on this thread, and
// the ShowMessage, diagnostic and random-number services found from it.
//
// A library function knows the unit it was registered into, not the script
// that calls it; the active script object tells it. Compile, SetILCode,
// Execute, Evaluate and the host's calls of script procedures make their object
// the active one, so a library call made while building (a constant's value) or
// running finds the services of the script object that asked.
#include <chrono>

#include "engine/vx_script.h"

namespace vx {

namespace {
thread_local constinit TvxScript* tActive = nullptr;
}  // namespace

void TvxRandomGenerator::Randomize() {
  const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count() ^
                     std::chrono::system_clock::now().time_since_epoch().count();
  FGenerator.seed(static_cast<std::uint64_t>(ticks));
}

TvxScript* vxActiveScript() noexcept { return tActive; }

TvxActiveScript::TvxActiveScript(TvxScript* Script) noexcept : FSaved(tActive) { tActive = Script; }

TvxActiveScript::~TvxActiveScript() { tActive = FSaved; }

const TvxShowMessageEvent* vxFindShowMessageHandler() {
  for (TvxScript* s = tActive; s; s = s->Parent())
    if (s->OnShowMessage) return &s->OnShowMessage;
  return nullptr;
}

const TvxDiagnosticHandler* vxFindDiagnosticHandler() {
  for (TvxScript* s = tActive; s; s = s->Parent())
    if (s->OnDiagnostic) return &s->OnDiagnostic;
  return nullptr;
}

TvxRandomGenerator& vxRandomGenerator() {
  for (TvxScript* s = tActive; s; s = s->Parent())
    if (s->RandomGenerator) return *s->RandomGenerator;
  // Per thread: a generator is not safe to share, and a thread's runs repeat.
  thread_local TvxRandomGenerator generator;
  return generator;
}

}  // namespace vx
