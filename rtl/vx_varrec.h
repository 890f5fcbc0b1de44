// vx_varrec: a typed argument list for the formatting routines.
//
// Each entry keeps its own copy of what it holds, so the list owns all storage
// made for its entries and frees it when cleared.
#pragma once

#include <cstddef>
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

// The arguments as the formatting routines read them: how many there are, and
// the one at an index, made when it is read. A format reads only the
// arguments it names, so a source over a large array converts only those.
class TVarRecSource {
 public:
  virtual ~TVarRecSource() = default;
  virtual std::size_t Count() const = 0;
  virtual TVarRec At(std::size_t Index) const = 0;
};

// A source over a list made beforehand.
class TVarRecListSource final : public TVarRecSource {
 public:
  explicit TVarRecListSource(const TVarRecList& List) : FList(List) {}
  std::size_t Count() const override { return FList.size(); }
  TVarRec At(std::size_t Index) const override { return FList[Index]; }

 private:
  const TVarRecList& FList;
};

}  // namespace vx
