// The process-wide handle table behind script object references, and the
// class-record test behind vxAs.
//
// One table for the whole process, behind a lock: a host may create an object on
// one thread (its window, say) and hand it to a script that runs on another, so
// a handle must mean the same object everywhere. The lock guards the table
// only; using the object a handle names from two threads at once is the
// host's affair, as with any object.
#include "rtl/vx_object.h"

#include <deque>
#include <mutex>
#include <vector>

#include "rtl/vx_exception.h"
#include "rtl/vx_sysconst.h"

namespace vx {

const TObject* vxObjectOfClass(const TObject* Obj, const TClass* Class) noexcept {
  return Obj && Obj->ClassType()->InheritsFrom(Class) ? Obj : nullptr;
}

namespace {

constexpr std::uint32_t kIndexBits = 20;
constexpr std::uint32_t kIndexMask = (1u << kIndexBits) - 1;  // slot 0 is never used: 0 is nil
constexpr std::uint32_t kGenerationMask = (1u << 11) - 1;

struct Slot {
  TObject* obj = nullptr;
  std::uint32_t generation = 1;
};

struct HandleTable {
  std::mutex lock;
  std::vector<Slot> slots{1};
  std::deque<std::uint32_t> freeSlots;
  std::size_t live = 0;
};

HandleTable& table() {
  // Never destroyed: objects with handles may outlive static destruction order.
  static HandleTable* t = new HandleTable;
  return *t;
}

// With the table's lock held.
Slot* findSlot(std::int64_t handle) noexcept {
  if (handle <= 0 || handle > 0x7FFFFFFF) return nullptr;
  auto h = static_cast<std::uint32_t>(handle);
  std::uint32_t index = h & kIndexMask;
  std::uint32_t generation = h >> kIndexBits;
  HandleTable& t = table();
  if (index == 0 || index >= t.slots.size()) return nullptr;
  Slot& s = t.slots[index];
  if (!s.obj || s.generation != generation) return nullptr;
  return &s;
}

}  // namespace

TObject::~TObject() {
  if (!FHandle) return;
  HandleTable& t = table();
  std::lock_guard lock(t.lock);
  std::uint32_t index = static_cast<std::uint32_t>(FHandle) & kIndexMask;
  Slot& s = t.slots[index];
  s.obj = nullptr;
  s.generation = s.generation == kGenerationMask ? 1 : s.generation + 1;
  t.freeSlots.push_back(index);
  --t.live;
}

std::int32_t TObject::Handle() {
  if (FHandle) return FHandle;
  HandleTable& t = table();
  std::lock_guard lock(t.lock);
  std::uint32_t index;
  // Reuse a freed slot only once enough others are waiting, so stale handles stay stale longer.
  if (t.freeSlots.size() > 1024 || (t.slots.size() > kIndexMask && !t.freeSlots.empty())) {
    index = t.freeSlots.front();
    t.freeSlots.pop_front();
  } else if (t.slots.size() <= kIndexMask) {
    index = static_cast<std::uint32_t>(t.slots.size());
    t.slots.emplace_back();
  } else {
    throw Exception(String(STooManyObjects));
  }
  Slot& s = t.slots[index];
  s.obj = this;
  ++t.live;
  FHandle = static_cast<std::int32_t>((s.generation << kIndexBits) | index);
  return FHandle;
}

std::int32_t vxObjectToHandle(TObject* obj) { return obj ? obj->Handle() : 0; }

TObject* vxTryHandleToObject(std::int64_t handle) noexcept {
  std::lock_guard lock(table().lock);
  Slot* s = findSlot(handle);
  return s ? s->obj : nullptr;
}

TObject* vxHandleToObject(std::int64_t handle) {
  if (handle == 0) return nullptr;
  TObject* obj;
  {
    std::lock_guard lock(table().lock);
    Slot* s = findSlot(handle);
    obj = s ? s->obj : nullptr;
  }
  if (!obj) throw EInvalidPointer(String(SInvalidObjectRef));
  return obj;
}

std::size_t vxLiveHandleCount() noexcept {
  std::lock_guard lock(table().lock);
  return table().live;
}

}  // namespace vx
