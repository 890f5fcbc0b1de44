// vx_workstack: the stack a tree walk without recursion keeps its pending
// nodes on.
//
// Expression trees are walked without recursion (a tree of any depth is safe),
// once or more for every expression a program is built from; nearly all of
// them are a few nodes deep. The first entries therefore live in the stack
// object itself and only a deep tree's walk allocates.
#pragma once

#include <array>
#include <cstddef>
#include <type_traits>
#include <vector>

namespace vx {

template <class T, std::size_t N = 32>
class TvxWorkStack {
  static_assert(std::is_trivially_default_constructible_v<T> && std::is_trivially_destructible_v<T>);

public:
  TvxWorkStack() = default;
  explicit TvxWorkStack(const T& First) { push_back(First); }

  bool empty() const noexcept { return FSize == 0; }
  void push_back(const T& Value) {
    if (FSize < N)
      FInline[FSize] = Value;
    else
      FMore.push_back(Value);
    ++FSize;
  }
  // A reference to the top entry stays valid until the next push_back.
  T& back() noexcept { return FSize <= N ? FInline[FSize - 1] : FMore.back(); }
  void pop_back() noexcept {
    if (FSize > N) FMore.pop_back();
    --FSize;
  }

private:
  // Left unset: an entry is read only after it is pushed, and clearing the
  // whole array would cost more than a short walk.
  std::array<T, N> FInline;
  std::vector<T> FMore;
  std::size_t FSize = 0;
};

}  // namespace vx
