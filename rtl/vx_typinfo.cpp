// Published-property look-up along the class chain, typed access, class stand-ins.
#include "rtl/vx_typinfo.h"

#include <algorithm>

#include "rtl/vx_sysconst.h"
#include "rtl/vx_sysutils.h"
#include "rtl/vx_unicode.h"

namespace vx {

namespace {

[[noreturn]] void KindError(const TPropInfo* Prop) {
  throw EPropertyError(FmtMsg(SPropInvalidKind, {Prop->Name}));
}

[[noreturn]] void ReadOnlyError(const TPropInfo* Prop) {
  throw EPropertyError(FmtMsg(SPropReadOnly, {Prop->Name}));
}

bool IsOrdinalKind(TTypeKind k) {
  return k == tkInteger || k == tkChar || k == tkWChar || k == tkEnumeration || k == tkSet || k == tkInt64;
}

bool IsTextKind(TTypeKind k) { return k == tkString || k == tkLString || k == tkWString || k == tkUString; }

}  // namespace

bool HasTypeInfo(const TClass* AClass) noexcept {
  for (const TClass* c = AClass; c; c = c->Parent)
    if (c->TypeInfo) return true;
  return false;
}

// The walk starts at AClass and stops at the first match, so a redeclared property hides the
// ancestor's. The result points into the class's own property table; the caller must not free it.
const TPropInfo* GetPropInfo(const TClass* AClass, std::u16string_view Name) {
  for (const TClass* c = AClass; c; c = c->Parent) {
    // A class that publishes nothing itself is skipped, not the end of the search: its ancestors
    // may still publish the name.
    if (!c->TypeInfo) continue;
    for (const TPropInfo& p : c->TypeInfo()->Props())
      if (SameText(p.Name.view(), Name)) return &p;
  }
  return nullptr;
}

const TPropInfo* GetPropInfo(const TObject* Instance, std::u16string_view Name) {
  return Instance ? GetPropInfo(Instance->ClassType(), Name) : nullptr;
}

std::vector<const TPropInfo*> GetPropList(const TClass* AClass) {
  std::vector<const TPropInfo*> list;
  for (const TClass* c = AClass; c; c = c->Parent) {
    if (!c->TypeInfo) continue;
    for (const TPropInfo& p : c->TypeInfo()->Props()) {
      // A redeclaration nearer to AClass was met first and wins.
      bool seen = std::any_of(list.begin(), list.end(),
                              [&](const TPropInfo* q) { return SameText(q->Name.view(), p.Name.view()); });
      if (!seen) list.push_back(&p);
    }
  }
  // Sorting must wait until the walk is done, because duplicates are resolved by the order of the
  // chain. Case is ignored: "left" comes before "Name", and "Tag" before "TagName".
  std::stable_sort(list.begin(), list.end(), [](const TPropInfo* a, const TPropInfo* b) {
    return CompareText(a->Name.view(), b->Name.view()) < 0;
  });
  return list;
}

std::int64_t GetOrdProp(TObject* Instance, const TPropInfo* Prop) {
  // Object properties are handled first, since IsOrdinalKind excludes tkClass and would reject
  // them.
  if (Prop->Kind == tkClass) return vxObjectToHandle(Prop->GetObj(Instance));
  if (!IsOrdinalKind(Prop->Kind)) KindError(Prop);
  return Prop->GetOrd(Instance);
}

void SetOrdProp(TObject* Instance, const TPropInfo* Prop, std::int64_t Value) {
  if (Prop->Kind == tkClass) {
    // Going through SetObjectProp keeps its setter and class checks. The handle is resolved first,
    // so a bad handle is reported even for a read-only property.
    SetObjectProp(Instance, Prop, vxHandleToObject(Value));
    return;
  }
  if (!IsOrdinalKind(Prop->Kind)) KindError(Prop);
  // The kind is tested before the setter: a property of another kind has no SetOrd either and
  // would be misreported as read-only.
  if (!Prop->SetOrd) ReadOnlyError(Prop);
  Prop->SetOrd(Instance, Value);
}

TObject* GetObjectProp(TObject* Instance, const TPropInfo* Prop) {
  if (Prop->Kind != tkClass) KindError(Prop);
  return Prop->GetObj(Instance);
}

void SetObjectProp(TObject* Instance, const TPropInfo* Prop, TObject* Value) {
  if (Prop->Kind != tkClass) KindError(Prop);
  if (!Prop->SetObj) ReadOnlyError(Prop);
  // The setter casts to the property's class: an object of another class must not reach it.
  if (Value && Prop->PropClass && !Value->InheritsFrom(Prop->PropClass))
    throw EPropertyError(FmtMsg(SPropInvalidClass, {Value->ClassName(), Prop->Name}));
  // A null Value skips the class check and reaches the setter, which is how a reference is
  // cleared.
  Prop->SetObj(Instance, Value);
}

double GetFloatProp(TObject* Instance, const TPropInfo* Prop) {
  // There is no widening: an integer property raises here and must be read with GetOrdProp.
  if (Prop->Kind != tkFloat) KindError(Prop);
  return Prop->GetFloat(Instance);
}

void SetFloatProp(TObject* Instance, const TPropInfo* Prop, double Value) {
  if (Prop->Kind != tkFloat) KindError(Prop);
  if (!Prop->SetFloat) ReadOnlyError(Prop);
  Prop->SetFloat(Instance, Value);
}

String GetStrProp(TObject* Instance, const TPropInfo* Prop) {
  // All four text kinds share one accessor pair, so callers need not tell narrow from wide text.
  if (!IsTextKind(Prop->Kind)) KindError(Prop);
  return Prop->GetStr(Instance);
}

void SetStrProp(TObject* Instance, const TPropInfo* Prop, const String& Value) {
  if (!IsTextKind(Prop->Kind)) KindError(Prop);
  if (!Prop->SetStr) ReadOnlyError(Prop);
  Prop->SetStr(Instance, Value);
}

Variant GetVariantProp(TObject* Instance, const TPropInfo* Prop) {
  if (Prop->Kind != tkVariant) KindError(Prop);
  return Prop->GetVar(Instance);
}

void SetVariantProp(TObject* Instance, const TPropInfo* Prop, const Variant& Value) {
  if (Prop->Kind != tkVariant) KindError(Prop);
  if (!Prop->SetVar) ReadOnlyError(Prop);
  Prop->SetVar(Instance, Value);
}

// For a property built by TTypeInfo::Event, an unassigned event comes back as a TMethod with empty
// Code, not as an error.
TMethod GetMethodProp(TObject* Instance, const TPropInfo* Prop) {
  if (Prop->Kind != tkMethod) KindError(Prop);
  return Prop->GetMethod(Instance);
}

void SetMethodProp(TObject* Instance, const TPropInfo* Prop, const TMethod& Value) {
  if (Prop->Kind != tkMethod) KindError(Prop);
  if (!Prop->SetMethod) ReadOnlyError(Prop);
  Prop->SetMethod(Instance, Value);
}

const TClass* vxInstanceClass(const TObject* Instance) noexcept {
  if (!Instance) return nullptr;
  if (auto* stand = dynamic_cast<const TNewInstance*>(Instance)) return stand->InstanceClass();
  return Instance->ClassType();
}

TObject* vxCreateInstance(const TClass* AClass) {
  // A null class is tested first, so it is reported as "nil" instead of being dereferenced.
  if (!AClass || !AClass->Create)
    throw EConvertError(FmtMsg(SCannotCreateInstance, {AClass ? AClass->ClassName() : String(u"nil")}));
  return AClass->Create();
}

}  // namespace vx
