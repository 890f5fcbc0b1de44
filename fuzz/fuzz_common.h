// What the fuzz targets share: a script object under the global unit (the
// system and classes libraries) with the budgets that keep one input short,
// and the XML round trip.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/vx_iinterpreter.h"
#include "frontend/vx_xml.h"
#include "libraries/vx_isysrtti_functions.h"
#include "rtl/vx_exception.h"
#include "rtl/vx_streams.h"

namespace vxfuzz {

using namespace vx;

inline std::string Bytes(const std::uint8_t* Data, std::size_t Size) {
  return std::string(reinterpret_cast<const char*>(Data), Size);
}

// A stream holding Bytes as they are (the reader decodes them).
inline void Fill(TMemoryStream& Stream, const std::string& Bytes) {
  Stream.Write(Bytes.data(), static_cast<std::int64_t>(Bytes.size()));
  Stream.SetPosition(0);
}

// Set up once per process: ShowMessage and diagnostics say nothing, and the
// global unit (the libraries) is built before the first input.
inline void Quiet() {
  static const bool done = [] {
    vxSetShowMessageHandler([](const String&) {});
    vxSetDiagnosticHandler([](const char*) {});
    vxGlobalUnit();
    return true;
  }();
  (void)done;
}

// A fresh script object per input, so nothing of one input reaches the next.
struct Script {
  TvxScript S;
  Script() {
    Quiet();
    S.SetParent(vxGlobalUnit());
    S.SetStepLimit(20000);
    S.SetTimeLimit(2);
  }
};

// The document as the writer writes it.
inline std::string Written(TvxXMLDocument& Doc) {
  TMemoryStream out;
  Doc.SaveToStream(&out);
  return std::string(out.Bytes());
}

// Reads Text; when it is read, what is written must read back and be written
// the same again. False when Text is not a document.
inline bool RoundTrip(const std::string& Text) {
  TvxXMLDocument doc;
  TMemoryStream in;
  Fill(in, Text);
  try {
    doc.LoadFromStream(&in);
  } catch (const Exception&) {
    return false;
  }
  const std::string first = Written(doc);
  TvxXMLDocument again;
  TMemoryStream in2;
  Fill(in2, first);
  again.LoadFromStream(&in2);  // what we wrote must be readable: no catch
  if (Written(again) != first) std::abort();
  return true;
}

}  // namespace vxfuzz
