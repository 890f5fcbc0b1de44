// vx_items: everything a script can name is an item.
//
// An item has a name, a declared kind (TvxVarType), a type name and a value, and
// two virtual value operations, GetValue and SetValue. Variables, constants, type
// names and parameters are the plain items defined here; procedures, host
// helpers, classes, expressions and designators are items that compute their
// value. An item's own list holds its parameters, which it owns.
//
// Reads and writes of plain variables are the interpreter's hottest path: a read
// with no hook is one virtual call and one Variant copy.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <vector>

#include "engine/vx_hook.h"
#include "engine/vx_itempool.h"
#include "engine/vx_ptrvector.h"
#include "engine/vx_sourcepos.h"
#include "rtl/vx_object.h"
#include "rtl/vx_string.h"
#include "rtl/vx_variant.h"

namespace vx {

// The declared kind of every item and expression; the numbers are stored and compared.
enum TvxVarType : std::uint8_t {
  fvtInt = 0,
  fvtBool = 1,
  fvtFloat = 2,
  fvtChar = 3,
  fvtString = 4,
  fvtClass = 5,
  fvtArray = 6,
  fvtVariant = 7,
  fvtEnum = 8,
  fvtConstructor = 9,
  fvtInt64 = 10,
};

// A kind plus a type name: the unit of type checking.
struct TvxTypeRec {
  TvxVarType Typ = fvtVariant;
  String TypeName;
};

// Who registered an item. 0 is nobody in particular; the marker 1 means a library
// module (such items survive the script object's Clear); hosts may pass the
// address of any object of theirs to remove its items later with RemoveItems.
using TvxAddedBy = std::uintptr_t;
inline constexpr TvxAddedBy vxAddedByNone = 0;
inline constexpr TvxAddedBy vxAddedByLibrary = 1;

using TvxGetVariableValueEvent =
    std::function<Variant(const String& VarName, TvxVarType VarTyp, const Variant& OldValue)>;
using TvxSetVariableValueEvent = std::function<void(const String& VarName, TvxVarType VarTyp,
                                                    const Variant& OldValue, Variant& NewValue, bool& Accept)>;
// The same hooks as an item holds them (one pointer each while unset).
using TvxGetVariableValueHook = TvxHook<Variant(const String& VarName, TvxVarType VarTyp, const Variant& OldValue)>;
using TvxSetVariableValueHook = TvxHook<void(const String& VarName, TvxVarType VarTyp, const Variant& OldValue,
                                             Variant& NewValue, bool& Accept)>;

// Moves whenever an element is taken out of any item list (Remove, Clear):
// what was worked out from a list's elements and its count stays true until
// the count changes or this moves.
inline std::atomic<std::uint64_t> vxItemListRemovals{0};

// An owning list of objects: clearing or destroying it destroys the elements.
class TvxItemList : public TObject {
  VX_CLASS(TvxItemList, TObject)

public:
  TvxItemList() = default;
  ~TvxItemList() override;

  // Item lists and all that derives from them come from the item pool
  // (vx_itempool.h); an over-aligned class from the heap.
  static void* operator new(std::size_t Size) { return vxItemAlloc(Size); }
  static void operator delete(void* P, std::size_t Size) noexcept { vxItemFree(P, Size); }
  static void* operator new(std::size_t Size, std::align_val_t Align) { return ::operator new(Size, Align); }
  static void operator delete(void* P, std::size_t Size, std::align_val_t Align) noexcept {
    ::operator delete(P, Align);
  }

  void Add(TObject* Item) { FItems.push_back(Item); }
  // Takes the first occurrence out without destroying it.
  void Remove(TObject* Item);
  int Count() const noexcept { return static_cast<int>(FItems.size()); }
  // Destroys the elements one by one from the front.
  virtual void Clear();

protected:
  TvxPtrVector<TObject*> FItems;

private:
  void DestroyItems();
};

class TvxParamItem;

// What a named or registered item has and an expression node, a designator or
// a step of one never has: held apart, made when one of them is first given.
struct TvxItemDetails {
  String Name;
  String UppercaseName;
  String SourceUnit;
  TvxAddedBy AddedBy = vxAddedByNone;
};

// The item base class.
class TvxCustomVariable : public TvxItemList {
  VX_CLASS(TvxCustomVariable, TvxItemList)

public:
  TvxCustomVariable(const String& AName, TvxVarType ATyp, const String& ATypeName);

  virtual void SetValue(const Variant& Value);
  virtual Variant GetValue();

  // The kind as the text messages use ("Integer", "Extended", the type name of a class...).
  String GetFullTypeName() const;
  // The number of parameters that are not optional.
  int GetNumberOfRequiredParams() const;

  const String& Name() const noexcept { return FDetails ? FDetails->Name : NoText(); }
  const String& UppercaseName() const noexcept { return FDetails ? FDetails->UppercaseName : NoText(); }
  TvxVarType Typ() const noexcept { return FTyp; }
  void SetTyp(TvxVarType Value) noexcept { FTyp = Value; }
  const String& TypeName() const noexcept { return FTypeName; }
  void SetTypeName(const String& Value) { FTypeName = Value; }
  TvxTypeRec TypeRec() const { return {FTyp, FTypeName}; }
  Variant Value() { return GetValue(); }
  // The stored value itself, bypassing hooks: the item's own storage, or for a
  // local of a procedure that has called itself, the slot of the running call.
  Variant& PValue() noexcept { return *FStore; }
  TvxParamItem* Params(int Index) const;
  bool IsReadOnly() const noexcept { return FIsReadOnly; }
  void SetIsReadOnly(bool Value) noexcept {
    FIsReadOnly = Value;
    if (Value) vxNoteHookChange();
  }
  bool IsMacro() const noexcept { return FIsMacro; }
  void SetIsMacro(bool Value) noexcept { FIsMacro = Value; }
  bool NeedResult() const noexcept { return FNeedResult; }
  void SetNeedResult(bool Value) noexcept { FNeedResult = Value; }
  TvxCustomVariable* RefItem() const noexcept { return FRefItem; }
  void SetRefItem(TvxCustomVariable* Value) noexcept { FRefItem = Value; }
  // The declaration's position as its text ("12:5"), made when asked for.
  String SourcePos() const { return FSourcePos.Text(); }
  void SetSourcePos(const String& Value) { FSourcePos = TvxSourcePos(Value); }
  const TvxSourcePos& Position() const noexcept { return FSourcePos; }
  void SetSourcePos(const TvxSourcePos& Value) { FSourcePos = Value; }
  const String& SourceUnit() const noexcept { return FDetails ? FDetails->SourceUnit : NoText(); }
  void SetSourceUnit(const String& Value) {
    if (FDetails || !Value.empty()) Details().SourceUnit = Value;
  }
  TvxAddedBy AddedBy() const noexcept { return FDetails ? FDetails->AddedBy : vxAddedByNone; }
  void SetAddedBy(TvxAddedBy Value) {
    if (FDetails || Value != vxAddedByNone) Details().AddedBy = Value;
  }

  TvxGetVariableValueHook OnGetVarValue;
  TvxSetVariableValueHook OnSetVarValue;

protected:
  // Calls the write hook; restores Old when the hook refuses.
  void CallWriteHook(const Variant& Old);

  // The empty text the accessors give for an item without details.
  static const String& NoText() noexcept;
  TvxItemDetails& Details();

  std::unique_ptr<TvxItemDetails> FDetails;  // name, unit, registrar; none for a nameless item
  TvxCustomVariable* FRefItem = nullptr;
  TvxSourcePos FSourcePos;
  String FTypeName;
  Variant FValue = Variant::Null();
  // Where the value lives: FValue, unless a procedure's nested call has given
  // the item a slot of its own activation (TvxProcVariable moves it there and back).
  Variant* FStore = &FValue;
  // The small fields sit together at the end, where a derived class's own
  // first small fields share their word: a program holds many items.
  bool FIsMacro = false;
  bool FIsReadOnly = false;
  bool FNeedResult = true;
  TvxVarType FTyp;

  friend class TvxProcVariable;
};

// A variable or constant of any kind but text: writes convert to the declared kind.
class TvxVariable : public TvxCustomVariable {
  VX_CLASS(TvxVariable, TvxCustomVariable)

public:
  using TvxCustomVariable::TvxCustomVariable;
  void SetValue(const Variant& Value) override;
  Variant GetValue() override;

  // Whether a variable of kind Typ stores a value of kind VT unchanged (the
  // typed write would convert nothing).
  static bool StoresAsIs(TvxVarType Typ, TVarType VT) noexcept {
    switch (Typ) {
      case fvtInt: return VT == varInteger;
      case fvtBool: return VT == varBoolean;
      case fvtFloat: return VT == varDouble || VT == varDate;
      case fvtString: return VT == varUString;
      case fvtInt64: return VT == varInt64;
      default: return true;
    }
  }
};

// A text or character variable: the value lives in FStr.
class TvxStringVariable : public TvxVariable {
  VX_CLASS(TvxStringVariable, TvxVariable)

public:
  using TvxVariable::TvxVariable;
  void SetValue(const Variant& Value) override;
  Variant GetValue() override;
  const String& Str() const noexcept { return FStr; }
  // Direct access for the string helpers that edit characters in place.
  String& PStr() noexcept { return FStr; }

private:
  String FStr;
};

// A type name; its kind is the kind the name stands for.
class TvxTypeVariable : public TvxCustomVariable {
  VX_CLASS(TvxTypeVariable, TvxCustomVariable)

public:
  using TvxCustomVariable::TvxCustomVariable;
};

// A formal parameter of a procedure, method or class member.
class TvxParamItem : public TvxCustomVariable {
  VX_CLASS(TvxParamItem, TvxCustomVariable)

public:
  TvxParamItem(const String& AName, TvxVarType ATyp, const String& ATypeName, bool AIsOptional, bool AIsVarParam)
      : TvxCustomVariable(AName, ATyp, ATypeName), FIsOptional(AIsOptional), FIsVarParam(AIsVarParam) {}

  const Variant& DefValue() const noexcept { return FDefValue; }
  void SetDefValue(const Variant& Value) { FDefValue = Value; }
  bool IsOptional() const noexcept { return FIsOptional; }
  void SetIsOptional(bool Value) noexcept { FIsOptional = Value; }
  bool IsVarParam() const noexcept { return FIsVarParam; }

private:
  Variant FDefValue = Variant::Null();
  bool FIsOptional;
  bool FIsVarParam;
};

}  // namespace vx
