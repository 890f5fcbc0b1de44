// vx_object: the root of host-visible objects, their class information, and the
// handles through which scripts refer to them.
//
// A script never holds an address. An object that crosses into a script value is
// given a handle: a positive 32-bit integer made of a slot index (low 20 bits) and
// the slot's generation (next 11 bits). The slot table is process-wide. Turning a
// handle back into an object checks that the slot exists, is live and has the
// same generation, so a forged number, a handle of a freed object, or a handle
// that outlived its object raises EInvalidPointer instead of touching memory.
// Freed slots are reused first-in, first-out, so a stale handle stays detectably
// stale for as long as possible; 0 is nil.
//
// Class information (TClass) is a static record per class: its name, its parent,
// and optionally a default construction and the class's published properties
// (rtl/vx_typinfo.h). `is` tests and class registration walk it; no compiler RTTI
// is needed.
#pragma once

#include <cstdint>
#include <type_traits>

#include "rtl/vx_string.h"

namespace vx {

class TObject;
class TTypeInfo;

// The class record of one C++ class that scripts may see.
struct TClass {
  const char16_t* Name;
  const TClass* Parent;
  // Base construction (a default-constructed object), for the classes scripts
  // may instantiate; nullptr for abstract classes and for classes whose
  // construction needs arguments.
  TObject* (*Create)() = nullptr;
  // The published properties this class itself declares; nullptr for none.
  const TTypeInfo* (*TypeInfo)() = nullptr;

  String ClassName() const { return String(Name); }
  // True when this class is `c` or descends from it.
  bool InheritsFrom(const TClass* c) const noexcept {
    for (const TClass* k = this; k; k = k->Parent)
      if (k == c) return true;
    return false;
  }
};

// Declares the class record of a TObject descendant. Use inside the class body:
//   class TStrings : public TPersistent { VX_CLASS(TStrings, TPersistent) ... };
// VX_CLASS_EX also names the default construction (nullptr, or
// &::vx::vxDefaultCreate<Name>) and the function that returns the class's
// published properties (nullptr, or &Name::PublishedProperties).
#define VX_CLASS_WIDEN(x) u##x
#define VX_CLASS_EX(Name, ParentName, CreateFn, TypeInfoFn)                               \
 public:                                                                                  \
  static const ::vx::TClass* StaticClass() noexcept {                                     \
    static const ::vx::TClass info{VX_CLASS_WIDEN(#Name), ParentName::StaticClass(), CreateFn, TypeInfoFn}; \
    return &info;                                                                         \
  }                                                                                       \
  const ::vx::TClass* ClassType() const noexcept override { return StaticClass(); }      \
                                                                                          \
 private:
#define VX_CLASS(Name, ParentName) VX_CLASS_EX(Name, ParentName, nullptr, nullptr)

// The default construction of a class, for VX_CLASS_EX.
template <class T>
TObject* vxDefaultCreate() {
  return new T();
}

class TObject {
public:
  TObject() noexcept = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  virtual ~TObject();

  static const TClass* StaticClass() noexcept {
    static const TClass info{u"TObject", nullptr, []() -> TObject* { return new TObject(); }, nullptr};
    return &info;
  }
  virtual const TClass* ClassType() const noexcept { return StaticClass(); }
  String ClassName() const { return ClassType()->ClassName(); }
  bool InheritsFrom(const TClass* c) const noexcept { return ClassType()->InheritsFrom(c); }

  // The object's handle; assigned on first use and released with the object.
  std::int32_t Handle();

private:
  std::int32_t FHandle = 0;
};

// Obj when its class is Class or descends from it, else nullptr (also for
// nullptr). Out of line: a cast costs the code around it a call, as
// dynamic_cast does, and leaves the compiler's inlining there as it was.
const TObject* vxObjectOfClass(const TObject* Obj, const TClass* Class) noexcept;

// Obj as a T when its class is T or descends from T, else nullptr (also for
// nullptr): what dynamic_cast<T*> answers, read from the class records. T
// must declare its own record (VX_CLASS); a class without one reports its
// nearest ancestor's record, which gives the same answer for any such T.
template <class T, class From>
auto vxAs(From* Obj) noexcept -> std::conditional_t<std::is_const_v<From>, const T, T>* {
  static_assert(std::is_base_of_v<TObject, T> && std::is_base_of_v<TObject, std::remove_const_t<From>>);
  static_assert(std::is_same_v<decltype(&T::ClassType), const TClass* (T::*)() const noexcept>,
                "vxAs needs a class that declares its own class record");
  using Result = std::conditional_t<std::is_const_v<From>, const T, T>;
  if constexpr (std::is_base_of_v<T, std::remove_const_t<From>>) {
    return Obj;
  } else {
    const TObject* found = vxObjectOfClass(Obj, T::StaticClass());
    return found ? const_cast<Result*>(static_cast<const T*>(found)) : nullptr;
  }
}

// nil (nullptr) gives 0.
std::int32_t vxObjectToHandle(TObject* obj);
// 0 gives nullptr; an invalid, freed or forged handle raises EInvalidPointer.
TObject* vxHandleToObject(std::int64_t handle);
// The same without raising: nullptr for 0 and for anything that is not live.
TObject* vxTryHandleToObject(std::int64_t handle) noexcept;
// Number of live handles (for tests and diagnostics).
std::size_t vxLiveHandleCount() noexcept;

}  // namespace vx
