// Host methods: signature, argument array, the two callback styles, indexed properties.
//
// A call is on the interpreter's hot path. The argument array is created with
// the helper and only refilled per call; the names the callbacks receive are
// composed once; nothing here allocates unless a callback keeps a copy of the
// array (which then makes the next refill copy it).
#include "engine/vx_helpers.h"

#include <memory>

#include "engine/vx_classvar.h"
#include "engine/vx_itools.h"

namespace vx {

TObject* vxValueToObject(const Variant& Value) {
  switch (Value.VarType()) {
    case varEmpty:
    case varNull: return nullptr;
    case varInteger: return vxHandleToObject(Value.RawInteger());
    default: return vxHandleToObject(Value.AsInt64());
  }
}

namespace {

// Leaves every element of an argument array Null (or the array Empty when a
// callback replaced it by something else), whatever way the call ends.
struct ArgsReset {
  Variant& Array;
  int Count;
  ~ArgsReset() {
    if (Count == 0 || Array.IsByRef() || Array.DimCount() != 1 ||
        Array.ArrayData()->Items.size() != static_cast<size_t>(Count)) {
      if (!Array.IsEmpty()) Array.Clear();
      return;
    }
    for (Variant& v : Array.MutableArray()->Items) v = Variant::Null();
  }
};

}  // namespace

TvxMethodHelper::TvxMethodHelper(const String& Syntax, const TvxScript* Script)
    : TvxMethodHelper(ParseMethodSyntax(Syntax, Script), Syntax) {}

TvxMethodHelper::TvxMethodHelper(TvxCustomVariable* Parsed, const String& Syntax)
    : TvxCustomHelper(Parsed->Name(), Parsed->Typ(), Parsed->TypeName()), FSyntax(Syntax) {
  std::unique_ptr<TvxCustomVariable> shell(Parsed);
  FIsReadOnly = true;
  FIsMacro = shell->IsMacro();
  FDescription = Name();
  while (shell->Count() > 0) {
    TvxParamItem* p = shell->Params(0);
    shell->Remove(p);
    Add(p);
  }
  SetIndexMethod(false);
  if (Count() > 0) EnsureArray(FVarArray, Count());
}

TvxMethodHelper::~TvxMethodHelper() {
  FVarArray = Variant::Null();
  Clear();
}

void TvxMethodHelper::SetIndexMethod(bool Value) {
  FIndexMethod = Value;
  FGetName = Value ? UppercaseName() + u".GET" : UppercaseName();
  FSetName = UppercaseName() + u".SET";
  FDispatchCache = TDispatchCache();
}

void TvxMethodHelper::EnsureArray(Variant& Array, int Count) {
  const TVarArray* a = Array.IsByRef() ? nullptr : Array.ArrayData();
  if (a && a->Bounds.size() == 1 && a->Bounds[0].LowBound == 0 && a->Items.size() == static_cast<size_t>(Count))
    return;
  Array = Variant::CreateArray({TVarArrayBound{0, Count - 1}});
  for (Variant& v : Array.MutableArray()->Items) v = Variant::Null();
}

Variant TvxMethodHelper::CallArrayStyle(TObject* Instance) {
  const int n = Count();
  ArgsReset reset{FVarArray, n};
  if (n == 0) {
    if (!FVarArray.IsEmpty()) FVarArray.Clear();
    return OnCall(Instance, FClassRef, FGetName, FVarArray);
  }
  EnsureArray(FVarArray, n);
  {
    TVarArray* a = FVarArray.MutableArray();
    for (int i = 0; i < n; ++i) a->Items[static_cast<size_t>(i)] = static_cast<TvxParamItem*>(FItems[i])->PValue();
  }
  Variant result = OnCall(Instance, FClassRef, FGetName, FVarArray);
  // By-reference arguments come back from the array (unless the callback put
  // something else in its place); the reset then empties it.
  const TVarArray* a = FVarArray.IsByRef() ? nullptr : FVarArray.ArrayData();
  if (a && a->Items.size() == static_cast<size_t>(n)) {
    for (int i = 0; i < n; ++i) {
      auto* p = static_cast<TvxParamItem*>(FItems[i]);
      if (p->IsVarParam()) p->SetValue(a->Items[static_cast<size_t>(i)]);
    }
  }
  return result;
}

Variant TvxMethodHelper::Call(TObject* Instance) {
  if (OnCall) return CallArrayStyle(Instance);
  if (OnCallNew) return OnCallNew(Instance, FClassRef, FGetName, this);
  return Variant::FromByte(0);
}

Variant TvxMethodHelper::GetValue() {
  TObject* instance = vxValueToObject(FParentValue);
  // A constructor applied to a class value consumes the stand-in the class made.
  if (FTyp == fvtConstructor) {
    if (auto* cls = vxAs<TvxClassVariable>(FParentRef)) {
      Variant result;
      try {
        result = Call(instance);
      } catch (...) {
        cls->ReleaseInstance(instance, nullptr);
        throw;
      }
      cls->ReleaseInstance(instance, &result);
      return result;
    }
  }
  return Call(instance);
}

void TvxMethodHelper::SetValue(const Variant& Value) {
  if (!FIndexMethod || FIsReadOnly) return;
  TObject* instance = vxValueToObject(FParentValue);
  const int n = Count();
  if (OnCall) {
    // The index arguments, then the assigned value; by-reference arguments are not taken back.
    EnsureArray(FSetArray, n + 1);
    ArgsReset reset{FSetArray, n + 1};
    {
      TVarArray* a = FSetArray.MutableArray();
      for (int i = 0; i < n; ++i) a->Items[static_cast<size_t>(i)] = static_cast<TvxParamItem*>(FItems[i])->PValue();
      a->Items[static_cast<size_t>(n)] = Value;
    }
    OnCall(instance, FClassRef, FSetName, FSetArray);
  } else if (OnCallNew) {
    struct Restore {
      Variant& v;
      ~Restore() { v = Variant::Null(); }
    } restore{FSetValue};
    FSetValue = Value;
    OnCallNew(instance, FClassRef, FSetName, this);
  }
}

Variant TvxMethodHelper::GetVParamOutside(int Index) const {
  if (Index == Count()) return FSetValue;
  return Params(Index)->GetValue();
}

void TvxMethodHelper::SetVParam(int Index, const Variant& Value) { Params(Index)->SetValue(Value); }

}  // namespace vx
