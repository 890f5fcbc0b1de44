// Evaluate of an expression text.
#include "fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  using namespace vxfuzz;
  Script s;
  // Only an Exception raised while evaluating is swallowed; set-up errors and other types escape.
  try {
    s.S.Evaluate(String::fromUtf8(Bytes(Data, Size)));
  } catch (const Exception&) {
  }
  return 0;
}
