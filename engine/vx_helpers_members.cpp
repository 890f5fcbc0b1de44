// Property, component and event members, and the event adapters' base.
//
// Published properties are read and written through the platform's property
// information (rtl/vx_typinfo.h), converted by the property's kind; other
// properties call the host. The three diagnostic lines below are written
// exactly so (hosts and their logs rely on the wording), to standard output
// unless the host set a diagnostic handler (for the process, or on a script
// object along the active one's Parent chain).
#include <cstdio>
#include <mutex>

#include "engine/vx_helpers.h"
#include "engine/vx_procs.h"
#include "engine/vx_iconst.h"
#include "engine/vx_script.h"
#include "rtl/vx_components.h"
#include "rtl/vx_sysconst.h"

namespace vx {

namespace {

void WriteToStdout(const char* Line) {
  std::fputs(Line, stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

// The process default, behind a lock: any thread may write a line while the
// host replaces the handler.
std::mutex gDiagnosticLock;
TvxDiagnosticHandler& DiagnosticHandler() {
  static TvxDiagnosticHandler handler = WriteToStdout;
  return handler;
}

// The active script object's handler along its Parent chain, else the default.
void Diagnostic(const char* Line) {
  if (const TvxDiagnosticHandler* own = vxFindDiagnosticHandler()) {
    TvxDiagnosticHandler handler = *own;  // a copy: the handler may replace itself while it runs
    handler(Line);
    return;
  }
  TvxDiagnosticHandler handler;
  {
    std::lock_guard lock(gDiagnosticLock);
    handler = DiagnosticHandler();
  }
  handler(Line);
}

// The low 32 bits of a 64-bit value, else the value model's Integer conversion.
std::int32_t OrdinalOf(const Variant& Value) {
  switch (Value.VarType()) {
    case varInt64: return static_cast<std::int32_t>(Value.RawInt64());
    case varUInt64: return static_cast<std::int32_t>(Value.RawUInt64());
    default: return Value.AsInteger();
  }
}

}  // namespace

TvxDiagnosticHandler vxSetDiagnosticHandler(TvxDiagnosticHandler Handler) {
  std::lock_guard lock(gDiagnosticLock);
  TvxDiagnosticHandler previous = std::move(DiagnosticHandler());
  DiagnosticHandler() = Handler ? std::move(Handler) : TvxDiagnosticHandler(WriteToStdout);
  return previous;
}

// --- TvxPropertyHelper -------------------------------------------------------------------

void TvxPropertyHelper::SetParentValue(const Variant& Value) {
  FParentValue = Value;
  if (Value.IsOrdinal() && Value.AsInt64() == 0) Diagnostic("Value set to Null for TvxPropertyHelper");
}

const TPropInfo* TvxPropertyHelper::PublishedInfo(TObject* Instance) {
  const TClass* cls = Instance->ClassType();
  if (cls != FInfoClass) {
    FInfo = GetPropInfo(cls, Name().view());
    FInfoClass = cls;
  }
  return FInfo;
}

Variant TvxPropertyHelper::ReadPublished(TObject* Instance) {
  const TPropInfo* p = PublishedInfo(Instance);
  if (!p) return Variant::Null();
  switch (p->Kind) {
    case tkInteger:
    case tkEnumeration:
    case tkSet:
    case tkClass: return Variant(static_cast<std::int32_t>(GetOrdProp(Instance, p)));
    case tkChar:
    case tkWChar: return Variant(String(1, static_cast<char16_t>(GetOrdProp(Instance, p))));
    case tkFloat: return Variant(GetFloatProp(Instance, p));
    case tkString:
    case tkLString: return Variant::FromAnsiString(GetStrProp(Instance, p));
    case tkWString:
    case tkUString: return Variant(GetStrProp(Instance, p));
    case tkVariant: return GetVariantProp(Instance, p);
    case tkInt64: return Variant(GetOrdProp(Instance, p));
    default: return Variant::Null();
  }
}

void TvxPropertyHelper::WritePublished(TObject* Instance, const Variant& Value) {
  const TPropInfo* p = PublishedInfo(Instance);
  if (!p) return;
  switch (p->Kind) {
    case tkInteger:
    case tkEnumeration:
    case tkSet:
    case tkClass:
      if (FTyp == fvtBool)
        SetOrdProp(Instance, p, VarEquals(Value, Variant(true)) ? 1 : 0);
      else
        SetOrdProp(Instance, p, OrdinalOf(Value));
      break;
    case tkChar:
    case tkWChar: {
      String text = Value.AsString();
      SetOrdProp(Instance, p, text.empty() ? 0 : text[0]);
      break;
    }
    case tkFloat: SetFloatProp(Instance, p, Value.AsDouble()); break;
    case tkString:
    case tkLString: SetStrProp(Instance, p, Variant::FromAnsiString(Value.AsString()).RawString()); break;
    case tkWString:
    case tkUString: SetStrProp(Instance, p, Value.AsString()); break;
    case tkVariant: SetVariantProp(Instance, p, Value); break;
    case tkInt64: SetOrdProp(Instance, p, Value.AsInt64()); break;
    default: break;
  }
}

Variant TvxPropertyHelper::GetValue() {
  try {
    Variant result = Variant::Null();
    TObject* instance = vxValueToObject(FParentValue);
    if (FIsPublished && instance)
      result = ReadPublished(instance);
    else if (OnGetValue)
      result = OnGetValue(instance, FClassRef, UppercaseName());
    else if (OnGetValueNew)
      result = OnGetValueNew(instance, FClassRef, UppercaseName(), this);
    // A Boolean property reads as "differs from 0". A missing value stays Null
    // rather than reading as True.
    if (FTyp == fvtBool && !result.IsNull() && result.VarType() != varBoolean)
      result = Variant(!VarEquals(result, Variant(0)));
    return result;
  } catch (...) {
    Diagnostic("Got exception in TvxPropertyHelper.GetValue");
    throw;
  }
}

// A failed write is reported to the script like any other error (after the
// diagnostic line), so that a host's refusal is not mistaken for success.
void TvxPropertyHelper::SetValue(const Variant& Value) {
  if (FIsReadOnly) return;
  TObject* instance = vxValueToObject(FParentValue);
  try {
    if (FIsPublished) {
      if (!instance) throw EInvalidPointer(String(SInvalidObjectRef));
      WritePublished(instance, Value);
    } else if (OnSetValue) {
      OnSetValue(instance, FClassRef, UppercaseName(), Value);
    } else if (OnSetValueNew) {
      OnSetValueNew(instance, FClassRef, UppercaseName(), Value, this);
    }
  } catch (...) {
    Diagnostic("Got exception in TvxPropertyHelper.SetValue");
    throw;
  }
}

// --- TvxComponentHelper ------------------------------------------------------------------

Variant TvxComponentHelper::GetValue() {
  if (auto* owner = vxAs<TComponent>(vxValueToObject(FParentValue)))
    if (TComponent* c = owner->FindComponent(Name())) return Variant(c->Handle());
  return FParentValue;
}

void TvxComponentHelper::SetValue(const Variant&) {
  throw Exception(vxFormatMessage(SComponentAssignError, Name().view()));
}

// --- TvxEventHelper ----------------------------------------------------------------------

Variant TvxEventHelper::GetValue() { return Variant(String()); }

void TvxEventHelper::SetValue(const Variant& Value) {
  // Without an object there is no property to set: the assignment stops here.
  if (FParentValue.IsOrdinal() && FParentValue.AsInt64() == 0) {
    Diagnostic("No parent in TvxEventHelper.SetValue(");
    return;
  }
  TObject* instance = vxValueToObject(FParentValue);
  if (!instance) return;
  const TPropInfo* prop = GetPropInfo(instance, Name().view());
  if (!prop) throw EPropertyError(FmtMsg(SUnknownProperty, {Name()}));

  TMethod handler;
  String name = Value.AsString();
  if (name != u"0") {
    TvxCustomVariable* proc = FProgram ? FProgram->Find(name) : nullptr;
    if (!proc || !vxIsScriptProcedure(proc) || !FEvent) throw Exception(String(SEventError));
    TvxCustomEvent* adapter = FEvent(instance, proc);
    FProgram->Add(String(), adapter);
    adapter->SetPropName(Name());
    handler = adapter->GetMethod();
  }
  SetMethodProp(instance, prop, handler);
}

// --- TvxCustomEvent ----------------------------------------------------------------------

TvxCustomEvent::TvxCustomEvent(TObject* AObject, TvxCustomVariable* AHandler)
    : FHandler(AHandler), FInstance(AObject), FInstanceHandle(vxObjectToHandle(AObject)) {}

TvxCustomEvent::~TvxCustomEvent() {
  // The object may outlive the program that owns this adapter: it must not keep
  // a handler bound to a destroyed adapter.
  if (FPropName.empty() || vxTryHandleToObject(FInstanceHandle) != FInstance) return;
  try {
    const TPropInfo* prop = GetPropInfo(FInstance, FPropName.view());
    if (prop && prop->Kind == tkMethod && prop->SetMethod && GetMethodProp(FInstance, prop).Data == this)
      SetMethodProp(FInstance, prop, TMethod());
  } catch (...) {
    // A destructor raises nothing; a property that cannot be read or cleared keeps its value.
  }
}

bool vxIsScriptProcedure(const TvxCustomVariable* Item) noexcept {
  return vxAs<TvxProcVariable>(Item) != nullptr;
}

}  // namespace vx
