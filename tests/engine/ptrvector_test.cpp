// The one-word pointer vector of the item lists, against std::vector.
#include <gtest/gtest.h>

#include <vector>

#include "engine/vx_ptrvector.h"

using namespace vx;

namespace {

int gSlots[64];
int* P(int I) { return &gSlots[I]; }

void ExpectSame(const TvxPtrVector<int*>& V, const std::vector<int*>& R) {
  ASSERT_EQ(V.size(), R.size());
  EXPECT_EQ(V.empty(), R.empty());
  std::vector<int*> seen(V.begin(), V.end());
  EXPECT_EQ(seen, R);
  for (std::size_t i = 0; i < R.size(); ++i) EXPECT_EQ(V[i], R[i]) << i;
  if (!R.empty()) {
    EXPECT_EQ(V.back(), R.back());
  }
}

}  // namespace

TEST(PtrVector, EditsMatchStdVector) {
  // Each step: 'p' push_back, 'i' insert at a position, 'e' erase at a
  // position, 'o' pop_back, 'c' clear; Arg is the element or position.
  struct Step {
    char op;
    int arg;
  };
  const std::vector<std::vector<Step>> scripts = {
      {{'p', 1}},
      {{'p', 1}, {'p', 2}, {'p', 3}, {'p', 4}, {'p', 5}},
      {{'i', 0}, {'i', 0}, {'i', 0}},                        // inserts at the front of a growing list
      {{'p', 1}, {'p', 2}, {'p', 3}, {'i', 1}, {'i', 4}},     // middle and end
      {{'p', 1}, {'p', 2}, {'p', 3}, {'e', 0}, {'e', 1}, {'e', 0}},
      {{'p', 1}, {'p', 2}, {'o', 0}, {'p', 3}, {'o', 0}, {'o', 0}, {'p', 4}},
      {{'p', 1}, {'p', 2}, {'c', 0}, {'p', 3}, {'i', 0}, {'i', 2}},
  };
  for (std::size_t s = 0; s < scripts.size(); ++s) {
    SCOPED_TRACE(s);
    TvxPtrVector<int*> v;
    std::vector<int*> r;
    int next = 10;
    for (const Step& st : scripts[s]) {
      switch (st.op) {
        case 'p': v.push_back(P(st.arg)); r.push_back(P(st.arg)); break;
        case 'i': {
          int* x = P(next++);
          EXPECT_EQ(*v.insert(v.begin() + st.arg, x), x);
          r.insert(r.begin() + st.arg, x);
          break;
        }
        case 'e': v.erase(v.begin() + st.arg); r.erase(r.begin() + st.arg); break;
        case 'o': v.pop_back(); r.pop_back(); break;
        case 'c': v.clear(); r.clear(); break;
      }
      ExpectSame(v, r);
    }
    // Copies, moves and swaps carry the elements.
    TvxPtrVector<int*> copy(v);
    ExpectSame(copy, r);
    TvxPtrVector<int*> moved(std::move(copy));
    ExpectSame(moved, r);
    ExpectSame(copy, {});
    TvxPtrVector<int*> other;
    other.push_back(P(63));
    other.swap(moved);
    ExpectSame(other, r);
    ExpectSame(moved, {P(63)});
    moved = other;
    ExpectSame(moved, r);
  }
}

TEST(PtrVector, GrowsPastManyElementsAndResizesWithNulls) {
  TvxPtrVector<int*> v;
  std::vector<int*> r;
  for (int i = 0; i < 1000; ++i) {
    v.push_back(P(i % 64));
    r.push_back(P(i % 64));
  }
  ExpectSame(v, r);
  EXPECT_GE(v.capacity(), 1000u);
  v.resize(1003);
  r.resize(1003);
  ExpectSame(v, r);
  TvxPtrVector<int*> e;
  e.resize(2);
  ExpectSame(e, {nullptr, nullptr});
  EXPECT_EQ(TvxPtrVector<int*>().begin(), TvxPtrVector<int*>().end());
}
