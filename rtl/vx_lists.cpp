// The object list and the collection.
#include "rtl/vx_lists.h"

#include <algorithm>
#include <string>

#include "rtl/vx_exception.h"
#include "rtl/vx_sysconst.h"
#include "rtl/vx_typinfo.h"

namespace vx {

namespace {

[[noreturn]] void IndexError(int Index) {
  throw EListError(FmtMsg(SListIndexError, {String::fromAscii(std::to_string(Index))}));
}

}  // namespace

// --- TList -------------------------------------------------------------------------------

TList::Entry TList::MakeEntry(TObject* Item) { return Entry{Item, vxObjectToHandle(Item)}; }

// The stored address is only compared, not followed. The handle look-up yields nullptr once the
// object is freed, since its slot is emptied and its generation moves on, so a new object at the
// same address does not pass for the old one.
TObject* TList::Live(const Entry& E) noexcept {
  if (!E.Obj) return nullptr;
  return vxTryHandleToObject(E.Handle) == E.Obj ? E.Obj : nullptr;
}

// Limit is inclusive: access to an entry passes Count() - 1, which is -1 for an empty list and so
// rejects every index, while Insert passes Count() to allow appending.
void TList::CheckIndex(int Index, int Limit) const {
  if (Index < 0 || Index > Limit) IndexError(Index);
}

TObject* TList::Get(int Index) const {
  CheckIndex(Index, Count() - 1);
  return Live(FItems[static_cast<size_t>(Index)]);
}

void TList::Put(int Index, TObject* Item) {
  CheckIndex(Index, Count() - 1);
  FItems[static_cast<size_t>(Index)] = MakeEntry(Item);
}

int TList::Add(TObject* Item) {
  // MakeEntry gives the object a handle if it has none yet; should that raise, the list is still
  // unchanged.
  FItems.push_back(MakeEntry(Item));
  return Count() - 1;
}

void TList::Insert(int Index, TObject* Item) {
  CheckIndex(Index, Count());
  FItems.insert(FItems.begin() + Index, MakeEntry(Item));
}

void TList::Delete(int Index) {
  CheckIndex(Index, Count() - 1);
  FItems.erase(FItems.begin() + Index);
}

int TList::IndexOf(TObject* Item) const {
  // Entries are compared as Get would read them, so a nil Item matches the first entry that reads
  // as nil.
  for (size_t i = 0; i < FItems.size(); ++i)
    if (Live(FItems[i]) == Item) return static_cast<int>(i);
  return -1;
}

int TList::Remove(TObject* Item) {
  int i = IndexOf(Item);
  if (i >= 0) Delete(i);
  return i;
}

void TList::Exchange(int Index1, int Index2) {
  CheckIndex(Index1, Count() - 1);
  CheckIndex(Index2, Count() - 1);
  std::swap(FItems[static_cast<size_t>(Index1)], FItems[static_cast<size_t>(Index2)]);
}

void TList::Move(int CurIndex, int NewIndex) {
  CheckIndex(CurIndex, Count() - 1);
  CheckIndex(NewIndex, Count() - 1);
  // NewIndex is the position after the move. With A, B, C, D, Move(0, 2) first leaves B, C, D,
  // then inserts at 2 to give B, C, A, D.
  Entry e = FItems[static_cast<size_t>(CurIndex)];
  FItems.erase(FItems.begin() + CurIndex);
  FItems.insert(FItems.begin() + NewIndex, e);
}

// --- TCollectionItem ---------------------------------------------------------------------

TCollectionItem::~TCollectionItem() {
  if (FCollection) FCollection->RemoveItem(this);
}

void TCollectionItem::SetCollection(TCollection* Value) {
  // Staying in the same collection keeps both position and ID; a real move appends the item and
  // gives it a new ID.
  if (Value == FCollection) return;
  if (FCollection) FCollection->RemoveItem(this);
  if (Value) Value->InsertItem(this, Value->Count());
}

int TCollectionItem::Index() const {
  if (!FCollection) return -1;
  const auto& items = FCollection->FItems;
  auto it = std::find(items.begin(), items.end(), this);
  return it == items.end() ? -1 : static_cast<int>(it - items.begin());
}

// --- TCollection -------------------------------------------------------------------------

TCollection::TCollection(const TClass* AItemClass) : FItemClass(AItemClass) {
  if (!AItemClass || !AItemClass->InheritsFrom(TCollectionItem::StaticClass()) || !AItemClass->Create)
    throw EConvertError(FmtMsg(SInvalidItemClass, {AItemClass ? AItemClass->ClassName() : String(u"nil")}));
}

TCollection::~TCollection() { Clear(); }

TCollectionItem* TCollection::Items(int Index) const {
  if (Index < 0 || Index >= Count()) IndexError(Index);
  return FItems[static_cast<size_t>(Index)];
}

TCollectionItem* TCollection::Add() { return Insert(Count()); }

TCollectionItem* TCollection::Insert(int Index) {
  // Checked before the item is created, so a bad index leaves no orphan behind.
  if (Index < 0 || Index > Count()) IndexError(Index);
  // The constructor checked that the item class descends from TCollectionItem.
  auto* item = static_cast<TCollectionItem*>(vxCreateInstance(FItemClass));
  InsertItem(item, Index);
  return item;
}

// The item's destructor calls RemoveItem, which takes the pointer out of FItems; erasing it here
// too would drop a neighbour.
void TCollection::Delete(int Index) { delete Items(Index); }

// Each delete shortens FItems through RemoveItem, which is what ends the loop; going from the back
// avoids shifting the remaining items.
void TCollection::Clear() {
  while (!FItems.empty()) delete FItems.back();
}

void TCollection::InsertItem(TCollectionItem* Item, int Index) {
  FItems.insert(FItems.begin() + Index, Item);
  Item->FCollection = this;
  // FNextID only counts up, so after IDs 0, 1, 2 and the deletion of 1, the next item gets 3.
  Item->FID = FNextID++;
}

void TCollection::RemoveItem(TCollectionItem* Item) {
  auto it = std::find(FItems.begin(), FItems.end(), Item);
  if (it != FItems.end()) FItems.erase(it);
  Item->FCollection = nullptr;
}

}  // namespace vx
