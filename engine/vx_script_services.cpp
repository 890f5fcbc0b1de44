// The per-object services: which script object is at work on this thread, and
// the ShowMessage, diagnostic and random-number services found from it.
//
// A library function knows the unit it was registered into, not the script
// that calls it; the active script object tells it. Compile, SetILCode,
// Execute, Evaluate and the host's calls of script procedures make their object
// the active one, so a library call made while building (a constant's value) or
// running finds the services of the script object that asked.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <random>

#include "engine/vx_script.h"

namespace vx {

namespace {
thread_local constinit TvxScript* tActive = nullptr;
}  // namespace

// The two clocks advance together, so their combination alone repeats when
// Randomize is called again soon; a process-wide count and the system's
// entropy (when it has some to give) make every reseed a sequence of its own.
void TvxRandomGenerator::Randomize() {
  static std::atomic<std::uint64_t> reseeds{0};
  const auto steady = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  const auto wall = static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  const std::uint64_t count = ++reseeds;
  std::uint32_t entropy = 0;
  try {
    std::random_device device;
    entropy = device();
  } catch (...) {
    // No entropy source: the clocks and the count still differ per reseed.
  }
  std::seed_seq seq{static_cast<std::uint32_t>(steady), static_cast<std::uint32_t>(steady >> 32),
                    static_cast<std::uint32_t>(wall),   static_cast<std::uint32_t>(wall >> 32),
                    static_cast<std::uint32_t>(count),  static_cast<std::uint32_t>(count >> 32),
                    entropy};
  FGenerator.seed(seq);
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
