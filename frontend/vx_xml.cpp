// XML elements: the tree operations, attribute access on the raw attribute
// text, and the escaping of attribute values.
//
// The builder reads attributes of every element it visits, so GetProp avoids
// building upper-case copies: the name is matched in place, ASCII letters
// folded as ASCII. Only a non-ASCII attribute name, or a text holding one of
// the few characters whose upper case contains ASCII letters (ß, ı, ſ, the
// Latin ligatures ...), takes the general path that upper-cases code point by
// code point and maps positions back to the original text.
#include "frontend/vx_xml.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "engine/vx_iconst.h"
#include "rtl/vx_exception.h"
#include "rtl/vx_sysconst.h"
#include "rtl/vx_unicode.h"

namespace vx {

// ---------------------------------------------------------------- escaping

String StrToXML(const String& s) {
  const std::u16string_view v = s.view();
  auto special = [](char16_t c) { return c == 10 || c == 13 || c == u'"' || c == u'<' || c == u'>' || c == u'&'; };
  if (std::none_of(v.begin(), v.end(), special)) return s;
  String r;
  r.reserve(v.size() + 16);
  for (std::size_t i = 0; i < v.size(); ++i) {
    char16_t c = v[i];
    switch (c) {
      case 10: r.append(u"&#10;"); break;
      case 13: r.append(u"&#13;"); break;
      case u'"': r.append(u"&#34;"); break;
      case u'<': r.append(u"&#60;"); break;
      case u'>': r.append(u"&#62;"); break;
      // A literal "&" must not read back as the start of a reference.
      case u'&': r.append(u"&#38;"); break;
      default: r += c;
    }
  }
  return r;
}

// A reference without ";", without digits, with anything but decimal digits
// before the ";", or with a number above 65535 is not a character reference:
// it stays in the value unchanged.
String XMLToStr(const String& s) {
  const std::u16string_view v = s.view();
  if (v.find(u'&') == std::u16string_view::npos) return s;
  String r;
  r.reserve(v.size());
  const std::size_t n = v.size();
  std::size_t i = 0;
  while (i < n) {
    char16_t c = v[i];
    if (c == u'&' && i + 3 < n && v[i + 1] == u'#') {
      std::size_t j = i + 2;
      std::uint32_t code = 0;
      while (j < n && v[j] >= u'0' && v[j] <= u'9' && code <= 0xFFFF) code = code * 10 + (v[j++] - u'0');
      if (j > i + 2 && j < n && v[j] == u';' && code <= 0xFFFF) {
        r += static_cast<char16_t>(code);
        i = j + 1;
        continue;
      }
    } else if (c == u'&' && v.substr(i + 1, 5) == u"quot;") {
      r += u'"';
      i += 6;
      continue;
    }
    r += c;
    ++i;
  }
  return r;
}

// ---------------------------------------------------------------- memory

// GCC pairs the element's deleting destructor with the global allocation
// inside operator new below and reports them as mismatched; they are matched
// through the class's own operator new and delete.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

// Under AddressSanitizer a slot that holds no element is poisoned, so a use of
// an element after its delete is reported as it would be for a heap block.
#if defined(__SANITIZE_ADDRESS__)
#define VX_XML_ARENA_POISON 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VX_XML_ARENA_POISON 1
#endif
#endif
#ifdef VX_XML_ARENA_POISON
#include <sanitizer/asan_interface.h>
#define VX_XML_POISON(Addr, Size) ASAN_POISON_MEMORY_REGION(Addr, Size)
#define VX_XML_UNPOISON(Addr, Size) ASAN_UNPOISON_MEMORY_REGION(Addr, Size)
#else
#define VX_XML_POISON(Addr, Size) ((void)(Addr), (void)(Size))
#define VX_XML_UNPOISON(Addr, Size) ((void)(Addr), (void)(Size))
#endif

namespace {

// The word in front of every element: its arena chunk, or null for an element
// on the heap. An element needs no more alignment than a pointer, so the word
// is all that stands between two slots.
constexpr std::size_t kHeader = sizeof(void*);
static_assert(alignof(TvxXMLItem) <= kHeader);
constexpr std::size_t kSlot = (kHeader + sizeof(TvxXMLItem) + kHeader - 1) / kHeader * kHeader;
// Small enough to be an ordinary heap block: a larger or over-aligned chunk
// would be mapped and unmapped by the allocator for every document, and each
// unmap flushes the page tables of every core.
constexpr std::size_t kChunkBytes = 64 * 1024;

void*& HeaderOf(void* Block) { return *reinterpret_cast<void**>(static_cast<char*>(Block) - kHeader); }

}  // namespace

struct TvxXMLArena::Chunk {
  TvxXMLArena* Arena;
  std::size_t Live = 0;  // slots and child lists in use
  std::size_t Fresh;     // where the part never handed out begins
  void* Free = nullptr;  // released slots, linked through their first word
  // The arena's list of chunks with free slots that are not being filled.
  Chunk* Prev = nullptr;
  Chunk* Next = nullptr;
  bool Listed = false;
  static constexpr std::size_t kFirst =
      (sizeof(TvxXMLArena*) + sizeof(std::size_t) * 2 + sizeof(void*) * 3 + sizeof(bool) + kHeader - 1) / kHeader *
      kHeader;

  explicit Chunk(TvxXMLArena* Owner) : Arena(Owner), Fresh(kFirst) {}
  static Chunk* Make(TvxXMLArena* Owner) {
    static_assert(sizeof(Chunk) <= kFirst);
    Chunk* c = ::new (::operator new(kChunkBytes)) Chunk(Owner);
    VX_XML_POISON(reinterpret_cast<char*>(c) + kFirst, kChunkBytes - kFirst);
    return c;
  }
  static void Destroy(Chunk* C) noexcept {
    VX_XML_UNPOISON(C, kChunkBytes);
    ::operator delete(C);
  }
  void* Take() {
    if (Free) {
      void* slot = Free;
      VX_XML_UNPOISON(slot, kSlot);
      Free = *static_cast<void**>(slot);
      ++Live;
      return slot;
    }
    return TakeFresh(kSlot);
  }
  // Bytes (a multiple of the header's size) of the fresh part, or null.
  void* TakeFresh(std::size_t Bytes) {
    if (kChunkBytes - Fresh < Bytes) return nullptr;
    ++Live;
    void* block = reinterpret_cast<char*>(this) + Fresh;
    Fresh += Bytes;
    VX_XML_UNPOISON(block, Bytes);
    return block;
  }
  // A slot given back, kept on the free list.
  void Put(void* Slot) noexcept {
    *static_cast<void**>(Slot) = Free;
    Free = Slot;
    VX_XML_POISON(Slot, kSlot);
  }
};

void* TvxXMLItem::operator new(std::size_t Size) {
  void* raw = ::operator new(Size + kHeader);
  *static_cast<void**>(raw) = nullptr;
  return static_cast<char*>(raw) + kHeader;
}

void TvxXMLItem::operator delete(void* Block) noexcept {
  if (!Block) return;
  if (auto* chunk = static_cast<TvxXMLArena::Chunk*>(HeaderOf(Block)))
    chunk->Arena->Release(chunk, static_cast<char*>(Block) - kHeader);
  else
    ::operator delete(static_cast<char*>(Block) - kHeader);
}

bool TvxXMLItem::InArena() const noexcept {
  return HeaderOf(const_cast<TvxXMLItem*>(this)) != nullptr;
}

void TvxXMLArena::Link(Chunk* C) noexcept {
  C->Prev = nullptr;
  C->Next = FPartial;
  if (FPartial) FPartial->Prev = C;
  FPartial = C;
  C->Listed = true;
}

void TvxXMLArena::Unlink(Chunk* C) noexcept {
  if (C->Prev)
    C->Prev->Next = C->Next;
  else
    FPartial = C->Next;
  if (C->Next) C->Next->Prev = C->Prev;
  C->Prev = C->Next = nullptr;
  C->Listed = false;
}

void* TvxXMLArena::Allocate() {
  if (FCurrent)
    if (void* slot = FCurrent->Take()) return slot;
  // The full chunk stays until its last element goes; a chunk with free slots
  // is filled before a new one is taken.
  Chunk* full = FCurrent;
  Chunk* c = FPartial;
  if (c) {
    Unlink(c);
  } else {
    c = Chunk::Make(this);
    ++FChunks;
  }
  FCurrent = c;
  if (full && full->Live == 0) {
    Chunk::Destroy(full);
    --FChunks;
  }
  return c->Take();
}

void TvxXMLArena::Release(Chunk* c, void* Slot) noexcept {
  --c->Live;
  if (c != FCurrent && c->Live == 0) {
    // A chunk that holds no element goes back to the heap.
    if (c->Listed) Unlink(c);
    Chunk::Destroy(c);
    --FChunks;
  } else if (Slot) {
    c->Put(Slot);
    if (c != FCurrent && !c->Listed) Link(c);
  }
  if (FAbandoned && FChunks == (FCurrent && FCurrent->Live == 0 ? 1u : 0u)) {
    if (FCurrent && FCurrent->Live == 0) Chunk::Destroy(FCurrent);
    delete this;
  }
}

void TvxXMLArena::Abandon() noexcept {
  FAbandoned = true;
  if (FChunks == 0 || (FChunks == 1 && FCurrent->Live == 0)) {
    if (FCurrent) Chunk::Destroy(FCurrent);
    delete this;
  }
}

TvxXMLItem* TvxXMLArena::NewItem() {
  void* slot = Allocate();
  *static_cast<Chunk**>(slot) = FCurrent;
  return ::new (static_cast<char*>(slot) + kHeader) TvxXMLItem();
}

// A child list carries the same word in front as an element. Its memory is not
// used again before its chunk goes (only element slots are), so a list is
// taken only from the chunk being filled while it has fresh room.
TvxXMLItem** TvxXMLChildren::NewList(std::size_t Count, TvxXMLArena* Arena) {
  if (Count > UINT32_MAX) throw std::bad_alloc();
  const std::size_t bytes = kHeader + Count * sizeof(TvxXMLItem*);
  void* block = nullptr;
  TvxXMLArena::Chunk* chunk = Arena ? Arena->FCurrent : nullptr;
  if (chunk) block = chunk->TakeFresh(bytes);
  if (!block) {
    chunk = nullptr;
    block = ::operator new(bytes);
  }
  *static_cast<void**>(block) = chunk;
  return reinterpret_cast<TvxXMLItem**>(static_cast<char*>(block) + kHeader);
}

void TvxXMLChildren::FreeList(TvxXMLItem** List) noexcept {
  void* block = reinterpret_cast<char*>(List) - kHeader;
  if (auto* chunk = *static_cast<TvxXMLArena::Chunk**>(block))
    chunk->Arena->Release(chunk, nullptr);
  else
    ::operator delete(block);
}

// ---------------------------------------------------------------- tree

namespace {

[[noreturn]] void raiseIndex(int Index) {
  throw EListError(FmtMsg(SListIndexError, {String::fromAscii(std::to_string(Index))}));
}

}  // namespace

// A list that grows one child at a time takes room for four at once.
void TvxXMLChildren::Grow(std::size_t Count) {
  const std::size_t capacity = std::max<std::size_t>(Count, 4);
  TvxXMLItem** data = NewList(capacity, nullptr);
  std::copy(begin(), end(), data);
  FreeHeap();
  FWord.Data = data;
  FCapacity = static_cast<std::uint32_t>(capacity);
}

void TvxXMLChildren::Replace(std::size_t Count, TvxXMLArena* Arena) {
  TvxXMLItem** data = NewList(Count, Arena);
  FreeHeap();
  FWord.Data = data;
  FCapacity = static_cast<std::uint32_t>(Count);
  FSize = 0;
}

// The word holds either the list's memory or its only child; both go across
// with the counts that tell which.
void TvxXMLChildren::swap(TvxXMLChildren& Other) noexcept {
  std::swap(FWord, Other.FWord);
  std::swap(FSize, Other.FSize);
  std::swap(FCapacity, Other.FCapacity);
}

// Most elements go from Clear's work list, childless and already unhooked:
// those skip both calls (the child list frees its own memory).
TvxXMLItem::~TvxXMLItem() {
  if (!FItems.empty()) Clear();
  if (FParent) Detach();
}

void TvxXMLItem::Detach() noexcept {
  if (!FParent) return;
  auto& list = FParent->FItems;
  // Searching from the end: the last child is the one most often removed.
  auto it = std::find(list.rbegin(), list.rend(), this);
  if (it != list.rend()) list.erase(std::next(it).base());
  FParent = nullptr;
}

// Destroys the descendants with a work list instead of recursion, so a tree of
// any depth goes without touching the C++ stack. Each child is unhooked from
// its parent first, so no destructor searches a child list.
void TvxXMLItem::Clear() {
  if (FItems.empty()) {
    FItems.reset();
    return;
  }
  std::vector<TvxXMLItem*> work(FItems.begin(), FItems.end());
  FItems.reset();
  while (!work.empty()) {
    TvxXMLItem* x = work.back();
    work.pop_back();
    // A childless child goes at once; the others wait in the list.
    for (TvxXMLItem* c : x->FItems) {
      c->FParent = nullptr;
      if (c->FItems.empty())
        delete c;
      else
        work.push_back(c);
    }
    x->FItems.reset();
    x->FParent = nullptr;
    delete x;
  }
}

TvxXMLItem* TvxXMLItem::Add() {
  auto item = std::make_unique<TvxXMLItem>();
  FItems.push_back(item.get());
  item->FParent = this;
  return item.release();
}

void TvxXMLItem::AddItem(TvxXMLItem* Item) {
  if (!Item) throw EInvalidPointer(String(SInvalidPointer));
  if (Item == this) throw Exception(String(SXMLItemCycle));
  // Only an item with children can be an ancestor of this one.
  if (!Item->FItems.empty())
    for (const TvxXMLItem* p = FParent; p; p = p->FParent)
      if (p == Item) throw Exception(String(SXMLItemCycle));
  FItems.reserve(FItems.size() + 1);
  Item->Detach();
  FItems.push_back(Item);
  Item->FParent = this;
}

void TvxXMLItem::InsertItem(int Index, TvxXMLItem* Item) {
  if (!Item) throw EInvalidPointer(String(SInvalidPointer));
  const int count = Count() + (Item->FParent == this ? 0 : 1);
  if (Index < 0 || Index >= count)
    raiseIndex(Index);
  AddItem(Item);
  std::rotate(FItems.begin() + Index, FItems.end() - 1, FItems.end());
}

int TvxXMLItem::Find(std::u16string_view Name) const {
  for (std::size_t i = 0; i < FItems.size(); ++i)
    if (AnsiSameText(FItems[i]->FName.view(), Name)) return static_cast<int>(i);
  return -1;
}

TvxXMLItem* TvxXMLItem::FindItem(std::u16string_view Name) {
  int i = Find(Name);
  if (i >= 0) return FItems[static_cast<std::size_t>(i)];
  TvxXMLItem* item = Add();
  item->FName = String(Name);
  return item;
}

int TvxXMLItem::IndexOf(const TvxXMLItem* Item) const {
  auto it = std::find(FItems.begin(), FItems.end(), Item);
  return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
}

TvxXMLItem* TvxXMLItem::Root() {
  TvxXMLItem* r = this;
  while (r->FParent) r = r->FParent;
  return r;
}

TvxXMLItem* TvxXMLItem::Items(int Index) const {
  if (Index < 0 || Index >= Count())
    raiseIndex(Index);
  return FItems[static_cast<std::size_t>(Index)];
}

void TvxXMLItem::ReplaceByShell(int Index) {
  TvxXMLItem* old = Items(Index);
  auto* shell = new TvxXMLItem;
  shell->FName = old->FName;
  shell->CopyTextAndDataOf(*old);
  shell->FParent = this;
  FItems[static_cast<std::size_t>(Index)] = shell;
  old->FParent = nullptr;
  delete old;
}

void TvxXMLItem::SetParent(TvxXMLItem* Value) {
  Detach();
  FParent = Value;
}

// The copy is built completely, under a scratch item, before this item is
// cleared: Item may be one of this item's own descendants.
void TvxXMLItem::Assign(const TvxXMLItem* Item) {
  if (Item == this) return;
  if (!Item) {
    Clear();
    return;
  }
  TvxXMLItem scratch;
  std::vector<std::pair<const TvxXMLItem*, TvxXMLItem*>> work{{Item, &scratch}};
  while (!work.empty()) {
    auto [from, to] = work.back();
    work.pop_back();
    to->FItems.reserve(from->FItems.size());
    for (const TvxXMLItem* c : from->FItems) {
      auto* copy = new TvxXMLItem;
      copy->FName = c->FName;
      copy->CopyTextAndDataOf(*c);
      copy->FParent = to;
      to->FItems.push_back(copy);
      if (!c->FItems.empty()) work.emplace_back(c, copy);
    }
  }
  TvxXMLItem text;
  text.CopyTextAndDataOf(*Item);
  String name = Item->FName;
  Clear();
  FItems.swap(scratch.FItems);
  for (TvxXMLItem* c : FItems) c->FParent = this;
  FName = std::move(name);
  CopyTextAndDataOf(text);
}

void TvxXMLItem::CopyTextAndDataOf(const TvxXMLItem& Item) {
  FText = Item.FText;
  FPosAt = Item.FPosAt;
  FPos1At = Item.FPos1At;
  FLine = Item.FLine;
  FColumn = Item.FColumn;
  FExtra = Item.FExtra;
}

namespace {

void appendNumber(String& Out, std::int32_t Value) {
  char16_t buf[12];
  char16_t* end = buf + 12;
  char16_t* p = end;
  std::uint32_t v = Value < 0 ? 0u - static_cast<std::uint32_t>(Value) : static_cast<std::uint32_t>(Value);
  do {
    *--p = static_cast<char16_t>(u'0' + v % 10);
    v /= 10;
  } while (v);
  if (Value < 0) *--p = u'-';
  Out.append(std::u16string_view(p, static_cast<std::size_t>(end - p)));
}

}  // namespace

void TvxXMLItem::MakeText() const {
  String t;
  t.reserve(FText.size() + 40);
  if (FPos1At & kValue) {
    t.append(u"text=\"");
    t.append(StrToXML(FText).view());
    t += u'"';
  } else {
    t.append(FText.view());
  }
  if (!t.empty()) t += u' ';
  t.append(u"pos=\"");
  const std::size_t posAt = t.size();
  appendNumber(t, FLine);
  t += u':';
  appendNumber(t, FColumn);
  t += u'"';
  std::size_t pos1At = kNoPos;
  if (FPos1At & kHas1) {
    t.append(u" pos1=\"");
    pos1At = t.size();
    appendNumber(t, FExtra.Pos1.Line);
    t += u':';
    appendNumber(t, FExtra.Pos1.Column);
    t += u'"';
    FExtra.Data = nullptr;  // the room is the data's again
  }
  FText = std::move(t);
  FPosAt = posAt < kNoPos ? static_cast<std::uint16_t>(posAt + 1) : 0;
  FPos1At = pos1At < kNoPos ? static_cast<std::uint16_t>(pos1At + 1) : 0;
}

// ---------------------------------------------------------------- attributes

namespace {

inline char16_t asciiUpper(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; }

// Characters whose upper case contains ASCII letters.
inline bool foldsToAscii(char16_t c) {
  if (c < 0x00DF) return false;
  return c == 0x00DF || c == 0x0131 || c == 0x0149 || c == 0x017F || c == 0x01F0 ||
         (c >= 0x1E96 && c <= 0x1E9A) || (c >= 0xFB00 && c <= 0xFB06);
}

bool isAscii(std::u16string_view s) {
  return std::all_of(s.begin(), s.end(), [](char16_t c) { return c < 128; });
}

// Upper case code point by code point (ASCII letters as ASCII), recording for
// each unit of the result the index of the unit it came from.
void upperMapped(std::u16string_view s, std::u16string& out, std::vector<std::size_t>* map) {
  for (std::size_t i = 0; i < s.size();) {
    std::size_t len = 1;
    if (s[i] >= 0xD800 && s[i] < 0xDC00 && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000) len = 2;
    if (s[i] < 128) {
      out.push_back(asciiUpper(s[i]));
      if (map) map->push_back(i);
    } else {
      String u = AnsiUpperCase(s.substr(i, len));
      out.append(u.view());
      if (map) map->insert(map->end(), u.size(), i);
    }
    i += len;
  }
}

}  // namespace

// The key is a blank, the name, "=" and a double quote, searched in a blank
// followed by the attribute text, both in upper case.
//
// An escaped value holds no double quote, so every '="' of the text ends an
// attribute name: an ASCII name is compared in front of each of them, ASCII
// letters folded as ASCII. Only a name in front of a '="' that holds one of the
// characters whose upper case contains ASCII letters could match differently
// when upper-cased; meeting one, the search takes the general path. Either
// way a match is the first in the text.
namespace {

// The general search: the name and the text upper-cased code point by code
// point, with a map back to the text's positions.
[[gnu::noinline]] bool LocatePropGeneral(std::u16string_view t, std::u16string_view Name, std::size_t& NameStart,
                                         std::size_t& ValueStart) {
  std::u16string key, upper;
  std::vector<std::size_t> map;
  key.push_back(u' ');
  upperMapped(Name, key, nullptr);
  key.append(u"=\"");
  upper.push_back(u' ');
  map.push_back(0);  // the leading blank stands before index 0
  upperMapped(t, upper, &map);
  std::size_t m = upper.find(key);
  if (m == std::u16string::npos) return false;
  // The match starts with a blank and ends with a quote, both ASCII, so both
  // ends map to exact positions of the original text.
  NameStart = m == 0 ? 0 : map[m] + 1;
  ValueStart = map[m + key.size() - 1] + 1;
  return true;
}

}  // namespace

namespace {

// Name is "text", ASCII letters in any case.
bool isTextName(std::u16string_view Name) {
  return Name.size() == 4 && (Name[0] | 0x20) == u't' && (Name[1] | 0x20) == u'e' && (Name[2] | 0x20) == u'x' &&
         (Name[3] | 0x20) == u't';
}

// The value is not written as it is (StrToXML changes it).
bool needsEscape(std::u16string_view Value) {
  return std::any_of(Value.begin(), Value.end(), [](char16_t c) {
    return c <= u'>' && (c == u'\n' || c == u'\r' || c == u'"' || c == u'<' || c == u'>' || c == u'&');
  });
}

// Name is "pos" (Digit 0) or "pos1" (Digit '1'), ASCII letters in any case.
bool isPosName(std::u16string_view Name, char16_t Digit) {
  const std::size_t n = Digit ? 4 : 3;
  return Name.size() == n && (Name[0] | 0x20) == u'p' && (Name[1] | 0x20) == u'o' && (Name[2] | 0x20) == u's' &&
         (!Digit || Name[3] == Digit);
}

}  // namespace

bool TvxXMLItem::LocateProp(std::u16string_view Name, std::size_t& NameStart, std::size_t& ValueStart) const {
  // Positions given as numbers come after the rest of the text: another
  // ASCII name, which cannot fold to theirs, is found in the rest or nowhere.
  if (FPosAt == kNumbers) {
    if (!isAscii(Name) || isPosName(Name, 0) || isPosName(Name, u'1') || (FPos1At & kValue)) {
      // A value's element has no other attribute.
      if ((FPos1At & kValue) && isAscii(Name) && !isPosName(Name, 0) && !isPosName(Name, u'1') &&
          !isTextName(Name))
        return false;
      MakeText();
    }
  }
  // The positions the writer of the text recorded (the name stands just
  // before its '="').
  if (FPosAt && isPosName(Name, 0)) {
    ValueStart = FPosAt - 1u;
    NameStart = ValueStart - 5;
    return true;
  }
  if (FPos1At && isPosName(Name, u'1')) {
    ValueStart = FPos1At - 1u;
    NameStart = ValueStart - 6;
    return true;
  }
  const std::u16string_view t = FText.view();
  if (!isAscii(Name)) return LocatePropGeneral(t, Name, NameStart, ValueStart);
  // The builder asks for attributes of every element it visits: this scan
  // runs on raw pointers and touches each character once or twice.
  const std::size_t n = Name.size();
  const char16_t* const d = t.data();
  const char16_t* const end = d + t.size();
  const char16_t* nm = Name.data();
  for (const char16_t* p = d + 1; p < end; ++p) {
    if (*p != u'"' || p[-1] != u'=') continue;
    const char16_t* const q = p - 1;  // the '=' of a '="'
    // The start of the word in front of the '="'. A word longer than the
    // name cannot match it even upper-cased (upper case never shortens a
    // text), so the scan back stops there.
    const char16_t* b = q;
    while (b > d && b[-1] != u' ' && static_cast<std::size_t>(q - b) <= n) --b;
    const auto len = static_cast<std::size_t>(q - b);
    if (len > n) continue;
    if (len == n) {
      std::size_t k = 0;
      while (k < n && asciiUpper(b[k]) == asciiUpper(nm[k])) ++k;
      if (k == n) {
        NameStart = static_cast<std::size_t>(b - d);
        ValueStart = static_cast<std::size_t>(q - d) + 2;
        return true;
      }
    }
    // Only a word holding a character whose upper case contains ASCII
    // letters could match differently when upper-cased.
    for (const char16_t* c = b; c < q; ++c)
      if (foldsToAscii(*c)) return LocatePropGeneral(t, Name, NameStart, ValueStart);
  }
  return false;
}

bool TvxXMLItem::PropView(std::u16string_view Index, std::u16string_view& Raw) const {
  if (HoldsValue() && isTextName(Index) && !needsEscape(FText.view())) {
    Raw = FText.view();
    return true;
  }
  std::size_t nameStart, valueStart;
  if (!LocateProp(Index, nameStart, valueStart)) return false;
  const std::u16string_view t = FText.view();
  const std::size_t close = t.find(u'"', valueStart);
  if (close == std::u16string_view::npos) return false;
  Raw = t.substr(valueStart, close - valueStart);
  return true;
}

String TvxXMLItem::GetProp(std::u16string_view Index) const {
  if (HoldsValue() && isTextName(Index)) return FText;
  std::u16string_view raw;
  if (!PropView(Index, raw)) return String();
  // Most values hold no reference: they are copied once, not unescaped.
  if (raw.find(u'&') == std::u16string_view::npos) return String(raw);
  return XMLToStr(String(raw));
}

bool TvxXMLItem::PropExists(std::u16string_view Index) const {
  std::size_t nameStart, valueStart;
  return LocateProp(Index, nameStart, valueStart);
}

void TvxXMLItem::SetProp(std::u16string_view Index, const String& Value) {
  if (FPosAt == kNumbers) MakeText();
  const std::u16string_view t = FText.view();
  std::size_t at = t.size(), rest = t.size();
  std::size_t nameStart, valueStart;
  if (LocateProp(Index, nameStart, valueStart)) {
    std::size_t close = t.find(u'"', valueStart);
    at = nameStart;
    rest = close == std::u16string_view::npos ? t.size() : close + 1;
  }
  String escaped = StrToXML(Value);
  String r;
  r.reserve(t.size() + Index.size() + escaped.size() + 4);
  r.append(t.substr(0, at));
  if (at > 0 && t[at - 1] != u' ') r += u' ';
  r.append(Index);
  r.append(u"=\"");
  r.append(escaped.view());
  r += u'"';
  r.append(t.substr(rest));
  FText = std::move(r);
  FPosAt = FPos1At = 0;
}

bool vxSameAsciiText(std::u16string_view A, std::u16string_view B) noexcept {
  if (A.size() != B.size()) return false;
  for (std::size_t i = 0; i < A.size(); ++i) {
    char16_t a = A[i], b = B[i];
    if (a >= u'A' && a <= u'Z') a = static_cast<char16_t>(a + 32);
    if (b >= u'A' && b <= u'Z') b = static_cast<char16_t>(b + 32);
    if (a != b) return false;
  }
  return true;
}

}  // namespace vx
