// vx_helpers: the member helpers through which scripts call host code.
//
// A host method (a global function or procedure, or a class's method,
// constructor or indexed property) is a TvxMethodHelper made from a one-line
// signature text; a class's property is a TvxPropertyHelper, an owned component
// of a form a TvxComponentHelper, an event property a TvxEventHelper. The
// designator walk gives a helper the object of the previous step
// (SetParentValue), the program and the argument values (Params(i)->SetValue),
// then calls GetValue or SetValue; the helper calls the host.
//
// Host callbacks come in two styles. The array style (TvxCallMethodEvent)
// receives the arguments as one array of Variants, which the helper creates once
// and reuses for every call: it is filled before the call and reset to Null
// after it, and by-reference arguments are taken back from it. The helper style
// (TvxCallMethodNewEvent) receives the helper and reads its arguments with
// GetVParam, writing by-reference results with SetVParam. Member names arrive in
// upper case (computed once, locale-aware); indexed properties arrive as the
// name followed by ".GET" or ".SET".
//
// Objects travel as Integer handles (rtl/vx_object.h); a helper turns its parent
// value into the object with a checked look-up, so a stale reference raises an
// ordinary error instead of reaching the host.
#pragma once

#include <cstddef>
#include <functional>

#include "engine/vx_helper_base.h"
#include "rtl/vx_typinfo.h"

namespace vx {

class TvxMethodHelper;
class TvxPropertyHelper;
class TvxCustomEvent;

using TvxCallMethodEvent = std::function<Variant(TObject* Instance, const TClass* ClassType,
                                                 const String& MethodName, Variant& Params)>;
using TvxCallMethodNewEvent = std::function<Variant(TObject* Instance, const TClass* ClassType,
                                                    const String& MethodName, TvxMethodHelper* Caller)>;
using TvxGetValueEvent = std::function<Variant(TObject* Instance, const TClass* ClassType, const String& PropName)>;
using TvxSetValueEvent =
    std::function<void(TObject* Instance, const TClass* ClassType, const String& PropName, const Variant& Value)>;
using TvxGetValueNewEvent = std::function<Variant(TObject* Instance, const TClass* ClassType,
                                                  const String& PropName, TvxPropertyHelper* Caller)>;
using TvxSetValueNewEvent = std::function<void(TObject* Instance, const TClass* ClassType, const String& PropName,
                                               const Variant& Value, TvxPropertyHelper* Caller)>;

// The object a value refers to: nullptr for Null, Empty and 0; a value that is
// not an object reference raises the value model's conversion error, a stale or
// forged handle EInvalidPointer.
TObject* vxValueToObject(const Variant& Value);

// --- Methods -----------------------------------------------------------------------------

class TvxMethodHelper : public TvxCustomHelper {
  VX_CLASS(TvxMethodHelper, TvxCustomHelper)

public:
  // Parses Syntax (ParseMethodSyntax) against Script: the helper takes the
  // method's name, kind, result type name, macro flag and parameters. Read-only.
  TvxMethodHelper(const String& Syntax, const TvxScript* Script);
  ~TvxMethodHelper() override;

  // Calls the host: OnCall, else OnCallNew, else the Byte 0.
  Variant GetValue() override;
  // GetValue while the parent value is Null (a function called by its name
  // alone): a method helper that is not a constructor and has only OnCallNew
  // goes straight to it with no instance, as GetValue would.
  Variant GetValueWithoutParent() {
    if (FTyp != fvtConstructor && !OnCall && OnCallNew && ClassType() == StaticClass())
      return OnCallNew(nullptr, FClassRef, FGetName, this);
    return GetValue();
  }
  // GetValueWithoutParent for a helper known to be a TvxMethodHelper itself
  // (the designator's classification has checked its class).
  Variant GetValueWithoutParentExact() {
    if (FTyp != fvtConstructor && !OnCall && OnCallNew) return OnCallNew(nullptr, FClassRef, FGetName, this);
    return GetValue();
  }
  // Assigns an indexed property (".SET"); nothing for other methods and for a
  // read-only helper.
  void SetValue(const Variant& Value) override;

  // For helper-style callbacks: argument Index; Index == parameter count is the
  // value being assigned during a ".SET" call (Null otherwise).
  // Every library function reads its arguments here: an argument in range is
  // read in place.
  Variant GetVParam(int Index) const {
    if (static_cast<std::size_t>(Index) < FItems.size())
      return static_cast<TvxCustomVariable*>(FItems[static_cast<std::size_t>(Index)])->GetValue();
    return GetVParamOutside(Index);
  }
  // Argument Index where it is stored, when reading it is reading that storage
  // (a parameter of the plain kind, in range), else nullptr: GetVParam then
  // gives the value.
  const Variant* VParamSlot(int Index) const {
    if (static_cast<std::size_t>(Index) >= FItems.size()) return nullptr;
    auto* p = static_cast<TvxCustomVariable*>(FItems[static_cast<std::size_t>(Index)]);
    return p->ClassType() == TvxParamItem::StaticClass() ? &p->PValue() : nullptr;
  }
  // Past the parameters: the value being assigned, else the list's index error.
  Variant GetVParamOutside(int Index) const;
  // Writes a by-reference result into parameter Index.
  void SetVParam(int Index, const Variant& Value);

  const String& Category() const noexcept { return FCategory; }
  void SetCategory(const String& Value) { FCategory = Value; }
  const String& Description() const noexcept { return FDescription; }
  void SetDescription(const String& Value) { FDescription = Value; }
  const TClass* ClassRef() const noexcept { return FClassRef; }
  void SetClassRef(const TClass* Value) noexcept { FClassRef = Value; }
  bool IndexMethod() const noexcept { return FIndexMethod; }
  void SetIndexMethod(bool Value);
  const String& Syntax() const noexcept { return FSyntax; }
  // The argument array of array-style calls: [0 .. count - 1], all Null between
  // calls; Empty for a method without parameters.
  const Variant& VarArray() const noexcept { return FVarArray; }
  // The names the callbacks receive: the upper-case name, or for an indexed
  // property the name followed by ".GET" / ".SET".
  const String& CallName() const noexcept { return FGetName; }
  const String& SetCallName() const noexcept { return FSetName; }

  TvxCallMethodEvent OnCall;
  TvxCallMethodNewEvent OnCallNew;

  // What a dispatch routine that switches on the called name found for this
  // helper's CallName among its keys, so that later calls skip the look-up:
  // valid only for that key table and that very name text.
  struct TDispatchCache {
    const void* Keys = nullptr;
    const char16_t* Name = nullptr;
    int Index = -1;
  };
  TDispatchCache FDispatchCache;

private:
  TvxMethodHelper(TvxCustomVariable* Parsed, const String& Syntax);
  Variant Call(TObject* Instance);
  Variant CallArrayStyle(TObject* Instance);
  // Makes Array an array of Count elements again if a callback replaced it.
  static void EnsureArray(Variant& Array, int Count);

  String FCategory;
  const TClass* FClassRef = nullptr;
  String FDescription;
  bool FIndexMethod = false;
  Variant FSetValue = Variant::Null();
  String FSyntax;
  Variant FVarArray;
  Variant FSetArray;  // the ".SET" arguments: one more element than parameters
  String FGetName;
  String FSetName;
};

// --- Properties --------------------------------------------------------------------------

// Where the property helpers' diagnostic lines go (the line without its line
// feed). By default they are written to standard output, where hosts and their
// logs expect them; a host whose standard output carries something else (the
// command-line runner's ShowMessage texts) sends them elsewhere. Returns the
// handler it replaces; an empty handler restores the default.
using TvxDiagnosticHandler = std::function<void(const char* Line)>;
TvxDiagnosticHandler vxSetDiagnosticHandler(TvxDiagnosticHandler Handler);

class TvxPropertyHelper : public TvxCustomHelper {
  VX_CLASS(TvxPropertyHelper, TvxCustomHelper)

public:
  TvxPropertyHelper(const String& AName, TvxVarType ATyp, const String& ATypeName)
      : TvxCustomHelper(AName, ATyp, ATypeName) {}

  // Reads the property (published information, else OnGetValue, else
  // OnGetValueNew; Null without any); an error writes a diagnostic line and is
  // raised again.
  Variant GetValue() override;
  // Writes the property; nothing when read-only. An error writes a diagnostic
  // line and is raised again.
  void SetValue(const Variant& Value) override;
  // Writes a diagnostic line when the object is nil.
  void SetParentValue(const Variant& Value) override;

  const TClass* ClassRef() const noexcept { return FClassRef; }
  void SetClassRef(const TClass* Value) noexcept { FClassRef = Value; }
  bool IsPublished() const noexcept { return FIsPublished; }
  void SetIsPublished(bool Value) noexcept { FIsPublished = Value; }

  TvxGetValueEvent OnGetValue;
  TvxSetValueEvent OnSetValue;
  TvxGetValueNewEvent OnGetValueNew;
  TvxSetValueNewEvent OnSetValueNew;

private:
  // The published property of Instance's class named like this helper; the
  // last class asked is remembered, so a path used on objects of one class
  // looks the name up once.
  const TPropInfo* PublishedInfo(TObject* Instance);
  Variant ReadPublished(TObject* Instance);
  void WritePublished(TObject* Instance, const Variant& Value);

  const TClass* FClassRef = nullptr;
  bool FIsPublished = false;
  const TClass* FInfoClass = nullptr;
  const TPropInfo* FInfo = nullptr;
};

// --- Components and events ---------------------------------------------------------------

// A component owned by a form or data module, addressed by its name.
class TvxComponentHelper : public TvxCustomHelper {
  VX_CLASS(TvxComponentHelper, TvxCustomHelper)

public:
  TvxComponentHelper(const String& AName, const String& AClassName) : TvxCustomHelper(AName, fvtClass, AClassName) {}

  // The same-named component owned by the parent object, else the parent value.
  Variant GetValue() override;
  // Always raises (SComponentAssignError).
  void SetValue(const Variant& Value) override;
};

// Makes the adapter that lets an event of AObject call the script procedure AHandler.
using TvxEventClass = std::function<TvxCustomEvent*(TObject* AObject, TvxCustomVariable* AHandler)>;

// An event property of a host class: assigning a procedure's name makes an
// adapter (owned by the program) and sets the object's event property to it.
class TvxEventHelper : public TvxCustomHelper {
  VX_CLASS(TvxEventHelper, TvxCustomHelper)

public:
  TvxEventHelper(const String& AName, TvxEventClass AEvent)
      : TvxCustomHelper(AName, fvtString, String()), FEvent(std::move(AEvent)) {}

  // The empty text.
  Variant GetValue() override;
  // Value: a script procedure's name, or nil (0) to clear the event.
  void SetValue(const Variant& Value) override;

  const TClass* ClassRef() const noexcept { return FClassRef; }
  void SetClassRef(const TClass* Value) noexcept { FClassRef = Value; }
  const TvxEventClass& Event() const noexcept { return FEvent; }

private:
  const TClass* FClassRef = nullptr;
  TvxEventClass FEvent;
};

// The base of event adapters: an object whose handler routine has the host
// event's signature and calls a script procedure. A script program owns the
// adapters made for it; an adapter destroyed while its object still holds its
// handler clears that event property, so the object never calls a freed adapter.
class TvxCustomEvent : public TObject {
  VX_CLASS(TvxCustomEvent, TObject)

public:
  TvxCustomEvent(TObject* AObject, TvxCustomVariable* AHandler);
  ~TvxCustomEvent() override;

  // The handler routine bound to this adapter, as a method pointer whose Data
  // is this adapter.
  virtual TMethod GetMethod() = 0;

  // The script procedure (a TvxProcVariable) the handler calls.
  TvxCustomVariable* Handler() const noexcept { return FHandler; }
  TObject* Instance() const noexcept { return FInstance; }
  // The event property the adapter serves; set by the event helper.
  void SetPropName(const String& Value) { FPropName = Value; }

protected:
  TvxCustomVariable* FHandler;
  TObject* FInstance;

private:
  std::int32_t FInstanceHandle;
  String FPropName;
};

// True when Item is a script procedure.
bool vxIsScriptProcedure(const TvxCustomVariable* Item) noexcept;

}  // namespace vx
