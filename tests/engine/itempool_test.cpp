// The item pool: objects of every size come back aligned, apart and intact
// whatever is freed around them, freed room is taken again, chunks left
// without objects go back to the heap, and objects may be freed on another
// thread than the one that made them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "engine/vx_itempool.h"

using namespace vx;

namespace {

struct Obj {
  unsigned char* p;
  std::size_t size;
  unsigned char mark;
};

void Fill(const Obj& o) { std::memset(o.p, o.mark, o.size); }

bool Intact(const Obj& o) {
  return std::all_of(o.p, o.p + o.size, [&](unsigned char c) { return c == o.mark; });
}

Obj Make(TvxItemPool& pool, std::size_t size, unsigned char mark) {
  Obj o{static_cast<unsigned char*>(pool.Allocate(size)), size, mark};
  Fill(o);
  return o;
}

}  // namespace

TEST(ItemPool, ObjectsAreAlignedApartAndIntact) {
  // Sizes below, at and above a slot's multiple of 8 and 16, and above the
  // largest pooled size (those come from the heap).
  const std::size_t sizes[] = {1, 7, 8, 9, 16, 24, 40, 100, 152, 160, 255, 256, 257, 1000};
  TvxItemPool pool;
  std::vector<Obj> objs;
  std::mt19937 rng(7);
  unsigned char mark = 1;
  for (std::size_t size : sizes) {
    const std::size_t count = 2 * TvxItemPool::kChunkBytes / size + 3;  // more than one chunk's worth
    for (std::size_t i = 0; i < count; ++i) objs.push_back(Make(pool, size, mark++ | 1));
  }
  for (const Obj& o : objs) {
    const auto at = reinterpret_cast<std::uintptr_t>(o.p);
    EXPECT_EQ(at % 8, 0u) << o.size;
    if (o.size % 16 == 0) {
      EXPECT_EQ(at % 16, 0u) << o.size;
    }
  }
  std::vector<Obj> sorted = objs;
  std::sort(sorted.begin(), sorted.end(), [](const Obj& a, const Obj& b) { return a.p < b.p; });
  for (std::size_t i = 1; i < sorted.size(); ++i)
    ASSERT_LE(sorted[i - 1].p + sorted[i - 1].size, sorted[i].p) << sorted[i - 1].size << " / " << sorted[i].size;

  // Half freed in random order, the room taken again by new objects: every
  // object still held keeps its bytes.
  std::shuffle(objs.begin(), objs.end(), rng);
  const std::size_t half = objs.size() / 2;
  for (std::size_t i = half; i < objs.size(); ++i) pool.Free(objs[i].p, objs[i].size);
  objs.resize(half);
  for (std::size_t i = 0; i < half; ++i) objs.push_back(Make(pool, sizes[i % std::size(sizes)], 0x5a));
  EXPECT_EQ(pool.Objects(), std::count_if(objs.begin(), objs.end(), [](const Obj& o) {
              return o.size <= TvxItemPool::kLargest;
            }));
  for (const Obj& o : objs) ASSERT_TRUE(Intact(o)) << o.size;
  for (const Obj& o : objs) pool.Free(o.p, o.size);
  EXPECT_EQ(pool.Objects(), 0u);
}

TEST(ItemPool, EmptyChunksGoBackAndLiveObjectsStay) {
  TvxItemPool pool;
  constexpr std::size_t size = 152;
  const std::size_t perChunk = TvxItemPool::kChunkBytes / size;
  const std::size_t count = 40 * perChunk;  // well above the floor of free room
  std::vector<Obj> objs;
  for (std::size_t i = 0; i < count; ++i) objs.push_back(Make(pool, size, static_cast<unsigned char>(i | 1)));
  const std::size_t chunks = pool.Chunks();
  EXPECT_GE(chunks, 40u);

  // Every object of the first four chunks' worth but one in a hundred goes,
  // then all of the rest: the chunks left without objects go back, those with
  // a survivor stay, and the survivors keep their bytes.
  std::vector<Obj> kept;
  for (std::size_t i = 0; i < count; ++i) {
    if (i < 4 * perChunk && i % 100 == 0) {
      kept.push_back(objs[i]);
      continue;
    }
    pool.Free(objs[i].p, objs[i].size);
  }
  EXPECT_EQ(pool.Objects(), kept.size());
  EXPECT_LT(pool.Chunks(), chunks / 2);
  EXPECT_GE(pool.Chunks(), 4u);
  for (const Obj& o : kept) ASSERT_TRUE(Intact(o));

  // New objects take the free room and none lands on a survivor.
  std::vector<Obj> fresh;
  for (std::size_t i = 0; i < 5 * perChunk; ++i) fresh.push_back(Make(pool, size, 0xa5));
  for (const Obj& o : kept) ASSERT_TRUE(Intact(o));
  for (const Obj& o : fresh) ASSERT_TRUE(Intact(o));
  for (const Obj& o : kept) pool.Free(o.p, o.size);
  for (const Obj& o : fresh) pool.Free(o.p, o.size);
  // With none left, one chunk stays for the next object.
  EXPECT_EQ(pool.Objects(), 0u);
  EXPECT_EQ(pool.Chunks(), 1u);
  const Obj again = Make(pool, size, 0x3c);
  EXPECT_EQ(pool.Chunks(), 1u);
  pool.Free(again.p, again.size);
}

TEST(ItemPool, ObjectsMadeOnOneThreadAreFreedOnAnother) {
  TvxItemPool pool;
  std::mutex m;
  std::vector<Obj> handed;  // made by one thread, freed by whichever takes it
  constexpr int kThreads = 4;
  constexpr int kRounds = 20000;
  std::vector<std::thread> threads;
  std::vector<int> bad(kThreads, 0);
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      std::mt19937 rng(static_cast<unsigned>(t + 1));
      for (int i = 0; i < kRounds; ++i) {
        const std::size_t size = 8 + 8 * (rng() % 24);
        Obj o = Make(pool, size, static_cast<unsigned char>(rng() | 1));
        Obj other{nullptr, 0, 0};
        {
          std::lock_guard<std::mutex> lock(m);
          handed.push_back(o);
          if (rng() % 2 && !handed.empty()) {
            const std::size_t k = rng() % handed.size();
            other = handed[k];
            handed[k] = handed.back();
            handed.pop_back();
          }
        }
        if (other.p) {
          if (!Intact(other)) ++bad[t];
          pool.Free(other.p, other.size);
        }
      }
    });
  for (std::thread& t : threads) t.join();
  for (int b : bad) EXPECT_EQ(b, 0);
  for (const Obj& o : handed) {
    EXPECT_TRUE(Intact(o));
    pool.Free(o.p, o.size);
  }
  EXPECT_EQ(pool.Objects(), 0u);
}
