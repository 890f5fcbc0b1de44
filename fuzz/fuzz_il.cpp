// IL -> SetILCode (then run briefly), and the document through the XML round trip.
#include "fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  using namespace vxfuzz;
  const std::string bytes = Bytes(Data, Size);
  Script s;
  TMemoryStream in;
  Fill(in, bytes);
  if (s.S.SetILCode(&in)) {
    try {
      s.S.Execute();
    } catch (const Exception&) {
    }
  }
  RoundTrip(bytes);
  return 0;
}
