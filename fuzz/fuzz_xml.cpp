// The XML reader, and what it read through the writer and back.
#include "fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  vxfuzz::RoundTrip(vxfuzz::Bytes(Data, Size));
  return 0;
}
