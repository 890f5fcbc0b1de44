// vx_dispatch: the automation interface of our own.
//
// An automation object is reference-counted; a Variant of kind varDispatch holds
// one reference. Member look-up and invocation are added with the automation
// helper; the value type only needs the counting.
#pragma once

#include <cstdint>

namespace vx {

class IDispatch {
public:
  virtual ~IDispatch() = default;
  void AddRef() noexcept { ++FRefCount; }
  void Release() noexcept {
    if (--FRefCount == 0) delete this;
  }
  std::int32_t RefCount() const noexcept { return FRefCount; }

protected:
  IDispatch() = default;

private:
  std::int32_t FRefCount = 0;
};

}  // namespace vx
