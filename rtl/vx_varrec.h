// vx_varrec: a typed argument list for the formatting routines.
//
// Each entry keeps its own copy of what it holds, so the list owns all storage
// made for its entries and frees it when cleared.
#pragma once

#include <cstdint>
#include <vector>

#include "rtl/vx_string.h"
#include "rtl/vx_variant.h"

namespace vx {

struct TVarRec {
  enum TKind : std::uint8_t { vtInteger, vtExtended, vtWideString, vtBoolean, vtVariant, vtInt64, vtString, vtUnicodeString };
  TKind VType = vtInteger;
  std::int32_t VInteger = 0;
  long double VExtended = 0;
  bool VBoolean = false;
  std::int64_t VInt64 = 0;
  String VText;      // vtWideString, vtString (at most 255 units), vtUnicodeString
  Variant VVariant;  // vtVariant
};

using TVarRecList = std::vector<TVarRec>;

}  // namespace vx
