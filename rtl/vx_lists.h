// vx_lists: the object list and the collection.
//
// TList is an ordered list of object references that does not own them. A
// script may free an object while a list still refers to it, so each entry
// remembers the object's handle as well: an entry whose object is gone reads as
// nil and is never matched by IndexOf or Remove, and no freed object is touched.
//
// TCollection owns its items, all of one item class; an item knows its
// collection and leaves it when it is destroyed.
#pragma once

#include <cstdint>
#include <vector>

#include "rtl/vx_classes.h"

namespace vx {

class TList : public TObject {
  VX_CLASS_EX(TList, TObject, &::vx::vxDefaultCreate<TList>, nullptr)

public:
  TList() = default;

  int Count() const noexcept { return static_cast<int>(FItems.size()); }
  // The entry at Index: nil for an entry whose object has been freed. Index
  // outside 0..Count() - 1 raises EListError.
  TObject* Get(int Index) const;
  void Put(int Index, TObject* Item);
  TObject* Items(int Index) const { return Get(Index); }

  // Appends Item (nil allowed); returns its index.
  int Add(TObject* Item);
  // Index 0..Count() is allowed.
  void Insert(int Index, TObject* Item);
  void Delete(int Index);
  void Clear() noexcept { FItems.clear(); }
  // The first index of Item among the live entries, or -1.
  int IndexOf(TObject* Item) const;
  // Removes the first occurrence; returns its former index, or -1.
  int Remove(TObject* Item);
  void Exchange(int Index1, int Index2);
  void Move(int CurIndex, int NewIndex);

private:
  struct Entry {
    TObject* Obj = nullptr;
    std::int32_t Handle = 0;
  };
  static Entry MakeEntry(TObject* Item);
  static TObject* Live(const Entry& E) noexcept;
  void CheckIndex(int Index, int Limit) const;
  std::vector<Entry> FItems;
};

class TCollection;

class TCollectionItem : public TPersistent {
  VX_CLASS_EX(TCollectionItem, TPersistent, &::vx::vxDefaultCreate<TCollectionItem>, nullptr)

public:
  TCollectionItem() = default;
  // Leaves its collection.
  ~TCollectionItem() override;

  TCollection* Collection() const noexcept { return FCollection; }
  // Moves the item to another collection (or out of any, with nullptr).
  void SetCollection(TCollection* Value);
  // The position in the collection, -1 outside one.
  int Index() const;
  // A number unique within the collection, given when the item joins it.
  int ID() const noexcept { return FID; }

private:
  friend class TCollection;
  TCollection* FCollection = nullptr;
  int FID = 0;
};

class TCollection : public TPersistent {
  VX_CLASS_EX(TCollection, TPersistent, &::vx::vxDefaultCreate<TCollection>, nullptr)

public:
  // AItemClass must descend from TCollectionItem and have a default
  // construction; otherwise EConvertError.
  explicit TCollection(const TClass* AItemClass = TCollectionItem::StaticClass());
  ~TCollection() override;

  const TClass* ItemClass() const noexcept { return FItemClass; }
  int Count() const noexcept { return static_cast<int>(FItems.size()); }
  // Raises EListError outside 0..Count() - 1.
  TCollectionItem* Items(int Index) const;
  // A new item of the item class, appended.
  TCollectionItem* Add();
  // A new item at Index (0..Count()).
  TCollectionItem* Insert(int Index);
  // Destroys the item at Index.
  void Delete(int Index);
  // Destroys every item.
  void Clear();

private:
  friend class TCollectionItem;
  void InsertItem(TCollectionItem* Item, int Index);
  void RemoveItem(TCollectionItem* Item);
  const TClass* FItemClass;
  std::vector<TCollectionItem*> FItems;
  int FNextID = 0;
};

}  // namespace vx
