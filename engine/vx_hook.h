// vx_hook: an event member that costs one pointer while nobody listens.
//
// Every item carries a read and a write hook, and a program holds many items
// (each expression node and designator is one) of which almost none has a
// hook. A std::function is four words even when empty; TvxHook keeps the
// function on the heap only once one is set, and reads like a std::function:
// assign a callable or nullptr, test it, call it.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace vx {

// Moves whenever a hook is set on any item, or an item is made read-only: a
// set of items found without either stays so until it moves (a recursion
// looks at its locals once, not at every call).
inline std::atomic<std::uint64_t> vxHookChanges{0};
inline void vxNoteHookChange() noexcept { vxHookChanges.fetch_add(1, std::memory_order_relaxed); }

template <class Signature>
class TvxHook;

template <class R, class... Args>
class TvxHook<R(Args...)> {
public:
  using Function = std::function<R(Args...)>;

  TvxHook() noexcept = default;
  TvxHook(const TvxHook& Other) : FFunction(Copy(Other.FFunction.get())) { Noted(); }
  TvxHook(TvxHook&& Other) noexcept : FFunction(std::move(Other.FFunction)) { Noted(); }

  TvxHook& operator=(const TvxHook& Other) {
    if (this != &Other) FFunction = Copy(Other.FFunction.get());
    Noted();
    return *this;
  }
  TvxHook& operator=(TvxHook&& Other) noexcept {
    FFunction = std::move(Other.FFunction);
    Noted();
    return *this;
  }
  TvxHook& operator=(std::nullptr_t) noexcept {
    FFunction.reset();
    return *this;
  }
  // An empty std::function (a program's unset hook copied to its items)
  // leaves the hook unset.
  template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, TvxHook> && std::is_constructible_v<Function, F>)
  TvxHook& operator=(F&& Fn) {
    Set(Function(std::forward<F>(Fn)));
    return *this;
  }

  explicit operator bool() const noexcept { return FFunction != nullptr; }
  R operator()(Args... A) const { return (*FFunction)(std::forward<Args>(A)...); }

private:
  std::unique_ptr<Function> FFunction;

  static std::unique_ptr<Function> Copy(const Function* F) {
    return F ? std::make_unique<Function>(*F) : nullptr;
  }
  void Set(Function&& Fn) {
    if (!Fn)
      FFunction.reset();
    else if (FFunction)
      *FFunction = std::move(Fn);
    else
      FFunction = std::make_unique<Function>(std::move(Fn));
    Noted();
  }
  void Noted() const noexcept {
    if (FFunction) vxNoteHookChange();
  }
};

}  // namespace vx
