// vx_callargs: what the designator walk and the procedure call share when they
// hand arguments to parameters (internal to the engine).
#pragma once

#include <cstddef>
#include <memory>

#include "engine/vx_items.h"

namespace vx {

// Argument values of a call: on the stack for the common few.
class TvxArgBuffer {
public:
  explicit TvxArgBuffer(std::size_t n)
      : FData(n <= kInline ? FInline : (FHeap = std::make_unique<Variant[]>(n)).get()) {}
  Variant& operator[](std::size_t i) noexcept { return FData[i]; }

private:
  static constexpr std::size_t kInline = 4;
  Variant FInline[kInline];
  std::unique_ptr<Variant[]> FHeap;
  Variant* FData;
};

// An argument goes into its parameter as the parameter's SetValue would store
// it: a plain TvxParamItem without a write hook stores it as it is.
inline void vxWriteParam(TvxParamItem* p, bool plain, Variant&& v) {
  if (plain && !p->OnSetVarValue && !p->IsReadOnly())
    p->PValue() = std::move(v);
  else
    p->SetValue(v);
}

}  // namespace vx
