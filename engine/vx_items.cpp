// Plain items: the item base, variables, text variables, type names, parameters.
#include "engine/vx_items.h"

#include <algorithm>
#include <string>

#include "rtl/vx_exception.h"
#include "rtl/vx_unicode.h"
#include "rtl/vx_sysconst.h"

namespace vx {

// --- TvxItemList -------------------------------------------------------------------------

TvxItemList::~TvxItemList() { DestroyItems(); }

void TvxItemList::Remove(TObject* Item) {
  auto it = std::find(FItems.begin(), FItems.end(), Item);
  if (it == FItems.end()) return;
  FItems.erase(it);
  vxItemListRemovals.fetch_add(1, std::memory_order_relaxed);
}

void TvxItemList::Clear() {
  if (FItems.empty()) return;
  vxItemListRemovals.fetch_add(1, std::memory_order_relaxed);
  DestroyItems();
}

void TvxItemList::DestroyItems() {
  // Elements go from the front; the list reads as empty while they are destroyed.
  TvxPtrVector<TObject*> items;
  items.swap(FItems);
  for (TObject* item : items) delete item;
}

// --- TvxCustomVariable -------------------------------------------------------------------

namespace {

// A name that upper case leaves as it is (no lower-case ASCII letter, nothing
// beyond ASCII; nearly every expression node's name is empty) shares its text.
String NameInUpperCase(const String& Name) {
  const std::u16string_view v = Name.view();
  if (std::none_of(v.begin(), v.end(), [](char16_t c) { return (c >= u'a' && c <= u'z') || c >= 0x80; }))
    return Name;
  return AnsiUpperCase(v);
}

}  // namespace

TvxCustomVariable::TvxCustomVariable(const String& AName, TvxVarType ATyp, const String& ATypeName)
    : FTypeName(ATypeName), FTyp(ATyp) {
  if (!AName.empty()) {
    TvxItemDetails& d = Details();
    d.Name = AName;
    d.UppercaseName = NameInUpperCase(AName);
  }
}

const String& TvxCustomVariable::NoText() noexcept {
  static const String empty;
  return empty;
}

TvxItemDetails& TvxCustomVariable::Details() {
  if (!FDetails) FDetails = std::make_unique<TvxItemDetails>();
  return *FDetails;
}

TvxParamItem* TvxCustomVariable::Params(int Index) const {
  if (Index < 0 || Index >= Count())
    throw EListError(FmtMsg(SListIndexError, {String::fromAscii(std::to_string(Index))}));
  return static_cast<TvxParamItem*>(FItems[static_cast<size_t>(Index)]);
}

String TvxCustomVariable::GetFullTypeName() const {
  switch (FTyp) {
    case fvtInt: return u"Integer";
    case fvtBool: return u"Boolean";
    case fvtFloat: return u"Extended";
    case fvtChar: return u"Char";
    case fvtString: return u"String";
    case fvtClass:
    case fvtEnum: return FTypeName;
    case fvtArray: return u"Array";
    case fvtInt64: return u"Int64";
    case fvtVariant:
    case fvtConstructor: break;
  }
  return u"Variant";
}

int TvxCustomVariable::GetNumberOfRequiredParams() const {
  int n = 0;
  for (TObject* p : FItems)
    if (!static_cast<TvxParamItem*>(p)->IsOptional()) ++n;
  return n;
}

void TvxCustomVariable::CallWriteHook(const Variant& Old) {
  bool accept = true;
  OnSetVarValue(Name(), FTyp, Old, PValue(), accept);
  if (!accept) PValue() = Old;
}

Variant TvxCustomVariable::GetValue() { return PValue(); }

void TvxCustomVariable::SetValue(const Variant& Value) {
  if (FIsReadOnly) return;
  if (!OnSetVarValue) {
    PValue() = Value;
    return;
  }
  Variant old = std::move(PValue());
  PValue() = Value;
  CallWriteHook(old);
}

// --- TvxVariable -------------------------------------------------------------------------

Variant TvxVariable::GetValue() {
  if (!OnGetVarValue) return PValue();
  Variant r = OnGetVarValue(Name(), FTyp, PValue());
  if (r.IsNull()) return PValue();  // a read hook cannot make a variable read as Null
  return r;
}

// The value converted to the declared kind; a failed conversion raises before
// anything is stored, so the old value stays.
void TvxVariable::SetValue(const Variant& Value) {
  if (FIsReadOnly) return;
  Variant stored;
  switch (FTyp) {
    case fvtInt: stored = Variant(Value.AsInteger()); break;
    case fvtBool: stored = Variant(Value.AsBoolean()); break;
    case fvtFloat:
      stored = Value.VarType() == varDate ? Value : Variant(Value.AsDouble());
      break;
    case fvtString: stored = Variant(Value.AsString()); break;
    case fvtInt64: stored = Variant(Value.AsInt64()); break;
    default: stored = Value; break;
  }
  if (!OnSetVarValue) {
    PValue() = std::move(stored);
    return;
  }
  Variant old = std::move(PValue());
  PValue() = std::move(stored);
  CallWriteHook(old);
}

// --- TvxStringVariable -------------------------------------------------------------------

Variant TvxStringVariable::GetValue() {
  if (!OnGetVarValue) return Variant(FStr);
  Variant r = OnGetVarValue(Name(), FTyp, Variant(FStr));
  if (r.IsNull()) return Variant(FStr);
  return r;
}

// Text variables are never read-only (text constants are TvxVariable items). A
// write hook may refuse the new text but cannot replace it.
void TvxStringVariable::SetValue(const Variant& Value) {
  String text = Value.AsString();
  if (!OnSetVarValue) {
    FStr = std::move(text);
    return;
  }
  String old = std::move(FStr);
  FStr = text;
  bool accept = true;
  Variant newValue(text);
  OnSetVarValue(Name(), FTyp, Variant(old), newValue, accept);
  if (!accept) FStr = std::move(old);
}

}  // namespace vx
