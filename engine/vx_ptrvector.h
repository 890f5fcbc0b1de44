// vx_ptrvector: a vector of pointers that costs one word.
//
// Every item, designator step and statement is an item list, and a program
// holds a great many of them, most with no element or one. A std::vector is
// three words in each of them; this one is a single pointer to a block that
// holds the count, the capacity and the elements. An empty vector points at
// one shared empty block, so that reading the count or an element never asks
// whether there is a block. It offers the part of the std::vector interface
// the lists use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

namespace vx {

template <class T>
class TvxPtrVector {
  static_assert(std::is_pointer_v<T>, "a vector of pointers");

public:
  using value_type = T;
  using iterator = T*;
  using const_iterator = T const*;
  using size_type = std::size_t;

  TvxPtrVector() noexcept = default;
  TvxPtrVector(const TvxPtrVector& Other) {
    if (!Other.empty()) {
      Grow(Other.size());
      std::memcpy(FRep->Data, Other.FRep->Data, Other.size() * sizeof(T));
      FRep->Size = Other.FRep->Size;
    }
  }
  TvxPtrVector(TvxPtrVector&& Other) noexcept : FRep(std::exchange(Other.FRep, Empty())) {}
  TvxPtrVector& operator=(TvxPtrVector Other) noexcept {
    swap(Other);
    return *this;
  }
  ~TvxPtrVector() {
    if (FRep != Empty()) std::free(FRep);
  }

  size_type size() const noexcept { return FRep->Size; }
  bool empty() const noexcept { return FRep->Size == 0; }
  size_type capacity() const noexcept { return FRep->Cap; }

  T* data() noexcept { return FRep->Data; }
  T const* data() const noexcept { return FRep->Data; }
  iterator begin() noexcept { return data(); }
  iterator end() noexcept { return data() + size(); }
  const_iterator begin() const noexcept { return data(); }
  const_iterator end() const noexcept { return data() + size(); }

  T& operator[](size_type I) noexcept { return FRep->Data[I]; }
  const T& operator[](size_type I) const noexcept { return FRep->Data[I]; }
  T& back() noexcept { return FRep->Data[FRep->Size - 1]; }
  const T& back() const noexcept { return FRep->Data[FRep->Size - 1]; }

  void push_back(T Value) {
    if (size() == capacity()) Grow(size() + 1);
    FRep->Data[FRep->Size++] = Value;
  }
  void pop_back() noexcept { --FRep->Size; }
  iterator insert(const_iterator At, T Value) {
    const size_type k = static_cast<size_type>(At - begin());
    if (size() == capacity()) Grow(size() + 1);
    T* d = FRep->Data;
    std::memmove(d + k + 1, d + k, (FRep->Size - k) * sizeof(T));
    d[k] = Value;
    ++FRep->Size;
    return d + k;
  }
  iterator erase(const_iterator At) noexcept {
    const size_type k = static_cast<size_type>(At - begin());
    T* d = FRep->Data;
    std::memmove(d + k, d + k + 1, (FRep->Size - k - 1) * sizeof(T));
    --FRep->Size;
    return d + k;
  }
  void reserve(size_type N) {
    if (N > capacity()) Grow(N);
  }
  void resize(size_type N) {
    reserve(N);
    if (N > size()) std::memset(static_cast<void*>(FRep->Data + size()), 0, (N - size()) * sizeof(T));
    if (FRep != Empty()) FRep->Size = static_cast<std::uint32_t>(N);
  }
  void clear() noexcept {
    if (FRep != Empty()) FRep->Size = 0;
  }
  void swap(TvxPtrVector& Other) noexcept { std::swap(FRep, Other.FRep); }

private:
  struct Rep {
    std::uint32_t Size;
    std::uint32_t Cap;
    T Data[1];
  };
  // The block of every empty vector that has none of its own: never written.
  static Rep* Empty() noexcept {
    static Rep empty{0, 0, {nullptr}};
    return &empty;
  }
  Rep* FRep = Empty();

  // Room for at least N elements: two at first (the block of one would be
  // as large), then doubling.
  void Grow(size_type N) {
    const bool fresh = FRep == Empty();
    size_type cap = fresh ? 2 : capacity() * 2;
    if (cap < N) cap = N;
    if (cap > 0xFFFFFFFFu) throw std::bad_alloc();
    void* block = std::realloc(fresh ? nullptr : FRep, offsetof(Rep, Data) + cap * sizeof(T));
    if (!block) throw std::bad_alloc();
    FRep = static_cast<Rep*>(block);
    if (fresh) FRep->Size = 0;
    FRep->Cap = static_cast<std::uint32_t>(cap);
  }
};

}  // namespace vx
