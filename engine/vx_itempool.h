// vx_itempool: the memory of items, expression nodes, designator steps and
// statements (everything that is a TvxItemList).
//
// A built program is a great many small objects of a few sizes that mostly
// live as long as the program. The pool carves them from chunks of 32 KiB
// taken from the heap, each chunk holding objects of one size, without the
// word of bookkeeping the heap keeps beside each of its blocks and its rounding
// of sizes to 16 bytes. A deleted object's room goes back to its size's list
// and is what the next object of that size takes (objects are deleted one by
// one, in any order, on any thread: each size has a lock of its own). Once
// more of a size's room is free than in use (and more than a floor), the
// chunks left without objects go back to the heap; once none of its objects
// is left, all its chunks but one.
//
// Objects are 8-aligned, and 16-aligned when their size is a multiple of 16
// (the size of a type is a multiple of its alignment). Larger objects than
// kLargest come from the heap, and so does every object of the process's pool
// under AddressSanitizer, which then reports a use after delete as for any
// heap block.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vx {

class TvxItemPool {
public:
  static constexpr std::size_t kLargest = 256;
  static constexpr std::size_t kChunkBytes = 32 * 1024;
  // A size's free room worth giving back: at least this, and more than it has in use.
  static constexpr std::size_t kTrimFloor = 64 * 1024;

  TvxItemPool() = default;
  TvxItemPool(const TvxItemPool&) = delete;
  TvxItemPool& operator=(const TvxItemPool&) = delete;
  // Gives every chunk back (its objects must all have been freed).
  ~TvxItemPool();

  // Room for an object of Size bytes (from the heap above kLargest).
  void* Allocate(std::size_t Size);
  // Gives back what Allocate gave for the same Size.
  void Free(void* P, std::size_t Size) noexcept;

  // The chunks the pool holds, and the objects out of them (for tests).
  std::size_t Chunks() const noexcept;
  std::size_t Objects() const noexcept;

private:
  class TLock {
  public:
    void Acquire() noexcept;
    void Release() noexcept { FFlag.clear(std::memory_order_release); }

  private:
    std::atomic_flag FFlag;
  };

  struct TSize {
    TLock Lock;
    void* Free = nullptr;   // free room, each holding the next
    char* Fresh = nullptr;  // the first room of the newest chunk never given out
    char* End = nullptr;
    std::size_t FreeCount = 0;
    std::size_t Used = 0;
    std::size_t TrimAt = kTrimFloor;  // free bytes that make the next trim
    std::vector<char*> Chunks;
  };

  static constexpr std::size_t kSizes = kLargest / 8 + 1;

  void Trim(TSize& S, std::size_t Slot) noexcept;
  void Empty(TSize& S) noexcept;

  TSize FSizes[kSizes];
};

// The process's item pool (the heap under AddressSanitizer). It is never
// destroyed, so that objects may be deleted at any time of the process's end.
void* vxItemAlloc(std::size_t Size);
void vxItemFree(void* P, std::size_t Size) noexcept;

}  // namespace vx
