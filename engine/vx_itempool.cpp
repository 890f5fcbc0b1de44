#include "engine/vx_itempool.h"

#include <algorithm>
#include <new>
#include <thread>

#if defined(__SANITIZE_ADDRESS__)
#define VX_ITEMPOOL_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VX_ITEMPOOL_HEAP 1
#endif
#endif

namespace vx {

void TvxItemPool::TLock::Acquire() noexcept {
  while (FFlag.test_and_set(std::memory_order_acquire)) std::this_thread::yield();
}

TvxItemPool::~TvxItemPool() {
  for (TSize& s : FSizes)
    for (char* c : s.Chunks) ::operator delete(c);
}

void* TvxItemPool::Allocate(std::size_t Size) {
  if (Size > kLargest) return ::operator new(Size);
  const std::size_t slot = Size <= 8 ? 8 : (Size + 7) & ~std::size_t(7);
  TSize& s = FSizes[slot / 8];
  s.Lock.Acquire();
  void* p = s.Free;
  if (p) {
    s.Free = *static_cast<void**>(p);
    --s.FreeCount;
  } else {
    if (static_cast<std::size_t>(s.End - s.Fresh) < slot) {
      char* chunk;
      try {
        chunk = static_cast<char*>(::operator new(kChunkBytes));
        try {
          s.Chunks.push_back(chunk);
        } catch (...) {
          ::operator delete(chunk);
          throw;
        }
      } catch (...) {
        s.Lock.Release();
        throw;
      }
      s.Fresh = chunk;
      s.End = chunk + kChunkBytes;
    }
    p = s.Fresh;
    s.Fresh += slot;
  }
  ++s.Used;
  s.Lock.Release();
  return p;
}

void TvxItemPool::Free(void* P, std::size_t Size) noexcept {
  if (!P) return;
  if (Size > kLargest) {
    ::operator delete(P);
    return;
  }
  const std::size_t slot = Size <= 8 ? 8 : (Size + 7) & ~std::size_t(7);
  TSize& s = FSizes[slot / 8];
  s.Lock.Acquire();
  *static_cast<void**>(P) = s.Free;
  s.Free = P;
  ++s.FreeCount;
  if (--s.Used == 0)
    Empty(s);
  else if (s.FreeCount * slot >= s.TrimAt && s.FreeCount > s.Used)
    Trim(s, slot);
  s.Lock.Release();
}

// No object of the size is left: every chunk goes back but the newest, which
// is carved again from its start.
void TvxItemPool::Empty(TSize& S) noexcept {
  if (S.Chunks.empty()) return;
  char* newest = S.End - kChunkBytes;
  for (char* c : S.Chunks)
    if (c != newest) ::operator delete(c);
  S.Chunks.assign(1, newest);  // no allocation: the vector holds more already
  S.Free = nullptr;
  S.FreeCount = 0;
  S.Fresh = newest;
  S.TrimAt = kTrimFloor;
}

// The free room sorted by address is counted chunk by chunk (sorted too); a
// chunk all of whose room is free goes back to the heap, but for the newest,
// which objects are still carved from. The rest of the free room is listed in
// address order.
void TvxItemPool::Trim(TSize& S, std::size_t Slot) noexcept {
  std::vector<char*> free;
  try {
    free.reserve(S.FreeCount);
  } catch (...) {
    S.TrimAt *= 2;  // no room to sort in: later, with more to gain
    return;
  }
  for (void* p = S.Free; p; p = *static_cast<void**>(p)) free.push_back(static_cast<char*>(p));
  std::sort(free.begin(), free.end());
  char* newest = S.Chunks.empty() ? nullptr : S.End - kChunkBytes;
  std::sort(S.Chunks.begin(), S.Chunks.end());
  const std::size_t perChunk = kChunkBytes / Slot;

  void* head = nullptr;
  void** tail = &head;
  std::size_t kept = 0;
  std::size_t chunksKept = 0;
  auto f = free.begin();
  for (char* c : S.Chunks) {
    auto first = f;
    while (f != free.end() && *f < c + kChunkBytes) ++f;
    if (static_cast<std::size_t>(f - first) == perChunk && c != newest) {
      ::operator delete(c);
      continue;
    }
    S.Chunks[chunksKept++] = c;
    for (auto i = first; i != f; ++i) {
      *tail = *i;
      tail = reinterpret_cast<void**>(*i);
    }
    kept += static_cast<std::size_t>(f - first);
  }
  *tail = nullptr;
  S.Chunks.resize(chunksKept);
  S.Free = head;
  S.FreeCount = kept;
  // The room left free is in chunks that still hold objects; the next trim
  // waits for as much again (at least the floor), so that trims cost a few
  // steps per object freed however scattered the survivors are.
  S.TrimAt = kept * Slot + std::max(kTrimFloor, kept * Slot);
}

std::size_t TvxItemPool::Chunks() const noexcept {
  std::size_t n = 0;
  for (const TSize& s : FSizes) n += s.Chunks.size();
  return n;
}

std::size_t TvxItemPool::Objects() const noexcept {
  std::size_t n = 0;
  for (const TSize& s : FSizes) n += s.Used;
  return n;
}

#ifdef VX_ITEMPOOL_HEAP

void* vxItemAlloc(std::size_t Size) { return ::operator new(Size); }
void vxItemFree(void* P, std::size_t) noexcept { ::operator delete(P); }

#else

namespace {

TvxItemPool& ProcessPool() {
  static TvxItemPool& pool = *new TvxItemPool();
  return pool;
}

}  // namespace

void* vxItemAlloc(std::size_t Size) { return ProcessPool().Allocate(Size); }
void vxItemFree(void* P, std::size_t Size) noexcept { ProcessPool().Free(P, Size); }

#endif

}  // namespace vx
