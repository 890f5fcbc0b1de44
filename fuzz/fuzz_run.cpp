// Source -> Compile -> Execute with the system and classes libraries, under a
// step and time budget. Run-time errors are ordinary outcomes.
#include "fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  using namespace vxfuzz;
  Script s;
  s.S.Lines()->SetText(String::fromUtf8(Bytes(Data, Size)));
  try {
    if (s.S.Compile()) s.S.Execute();
  } catch (const Exception&) {  // a run-time error, or an unknown language
  }
  return 0;
}
