// vx_isysrtti_dispatch: what the system library's dispatch routines share.
//
// Internal to the library: each routine looks the called name up among its
// keys and switches on the index it finds.
#pragma once

#include <cstddef>
#include <string_view>

#include "engine/vx_helpers.h"
#include "rtl/vx_string.h"
#include "rtl/vx_variant.h"

namespace vx::isysrtti {

// The index of the first key equal to Name (exactly, case-sensitively), in
// table order; -1 when none is. Every call of a library function passes
// here, so a key that differs in length or first letter is passed over
// without comparing its characters.
template <std::size_t N>
int KeyIndex(const String& Name, const std::u16string_view (&Keys)[N]) noexcept {
  const std::u16string_view n = Name.view();
  if (n.empty()) return -1;
  for (std::size_t i = 0; i < N; ++i)
    if (Keys[i].size() == n.size() && Keys[i][0] == n[0] && Keys[i] == n) return static_cast<int>(i);
  return -1;
}

// KeyIndex for a call made through Caller: a helper's own name is looked up
// once and the index kept on the helper.
template <std::size_t N>
int KeyIndex(const String& Name, const std::u16string_view (&Keys)[N], TvxMethodHelper* Caller) noexcept {
  if (!Caller || Name.empty() || Name.data() != Caller->CallName().data()) return KeyIndex(Name, Keys);
  TvxMethodHelper::TDispatchCache& cache = Caller->FDispatchCache;
  if (cache.Keys != static_cast<const void*>(Keys) || cache.Name != Name.data()) {
    cache.Index = KeyIndex(Name, Keys);
    cache.Keys = Keys;
    cache.Name = Name.data();
  }
  return cache.Index;
}

// Argument i of the call.
inline Variant Arg(TvxMethodHelper* Caller, int i) { return Caller->GetVParam(i); }

// Argument i read in place when it is a text in a plain parameter, else
// nullptr (Arg then gives it): the text AsString would give, without a copy.
inline const String* TextArg(TvxMethodHelper* Caller, int i) {
  const Variant* slot = Caller->VParamSlot(i);
  return slot && slot->VarType() == varUString ? &slot->RawString() : nullptr;
}

// Texts the library makes in loops (the digits of a small number), kept once per
// thread: handing one out costs a reference count, not an allocation. Make
// builds the text the first time.
template <std::size_t N, class MakeFn>
const String& SharedText(std::size_t i, MakeFn Make) {
  thread_local String cache[N];
  String& s = cache[i];
  if (s.empty()) s = Make();
  return s;
}

}  // namespace vx::isysrtti
