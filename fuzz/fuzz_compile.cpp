// Source text -> Compile, and the exported IL through the XML round trip.
#include "fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  using namespace vxfuzz;
  const String text = String::fromUtf8(Bytes(Data, Size));
  // An unknown language (a first line «#language NAME») is the one error
  // compiling raises rather than reports.
  try {
    {
      Script s;
      s.S.Lines()->SetText(text);
      s.S.Compile();
    }
    Script s;
    s.S.Lines()->SetText(text);
    TMemoryStream il;
    if (s.S.GetILCode(&il)) RoundTrip(std::string(il.Bytes()));
  } catch (const Exception&) {
  }
  return 0;
}
