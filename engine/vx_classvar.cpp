// Script-visible classes: members, ancestor look-up, the class item as a value.
#include "engine/vx_classvar.h"

#include <algorithm>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/vx_itools.h"
#include "engine/vx_script.h"
#include "rtl/vx_components.h"
#include "rtl/vx_exception.h"
#include "rtl/vx_unicode.h"
#include "rtl/vx_sysconst.h"

namespace vx {

namespace {

// A chain of ancestors longer than this is a cycle of registrations; the
// look-up ends there.
constexpr int kMaxAncestors = 256;

// Kinds without a case of their own fall to fvtInt, and sets share fvtEnum with enumerations. A
// boolean arrives as an enumeration and is told apart only by its type name, either "Boolean" or
// "bool".
TvxVarType PublishedKind(const TPropInfo& p) {
  switch (p.Kind) {
    case tkChar:
    case tkWChar: return fvtChar;
    case tkEnumeration:
      return SameText(p.TypeName.view(), u"Boolean") || SameText(p.TypeName.view(), u"bool") ? fvtBool : fvtEnum;
    case tkFloat: return fvtFloat;
    case tkString:
    case tkLString:
    case tkWString:
    case tkUString: return fvtString;
    case tkSet: return fvtEnum;
    case tkClass: return fvtClass;
    case tkVariant: return fvtVariant;
    case tkInt64: return fvtInt64;
    default: return fvtInt;
  }
}

// Properties of these kinds carry their type name into the member made for them; for the others
// the kind says enough and the name stays empty.
bool HasTypeName(TTypeKind k) { return k == tkEnumeration || k == tkSet || k == tkClass; }

}  // namespace

// The result is null for a slot whose method is still pending, so callers must test it or make the
// member first.
TvxCustomHelper* TvxClassVariable::TvxMemberList::Item(int Index) const {
  if (Index < 0 || Index >= Count())
    throw EListError(FmtMsg(SListIndexError, {String::fromAscii(std::to_string(Index))}));
  return static_cast<TvxCustomHelper*>(FItems[static_cast<size_t>(Index)]);
}

// Published properties are added before anything else, and Find takes the first match, so within
// one class they win over a member of the same name added later.
TvxClassVariable::TvxClassVariable(const TClass* AClass, const String& AAncestor)
    : TvxCustomVariable(AClass->ClassName(), fvtClass, AClass->ClassName()), FAncestor(AAncestor), FClassRef(AClass) {
  AddPublishedProperties(AClass);
  // The one unnamed, optional parameter: the operand of a type cast.
  Add(new TvxParamItem(String(), fvtVariant, String(), true, false));
}

TvxClassVariable::~TvxClassVariable() {
  for (const Pending& p : FPending)
    if (IsLive(p)) delete p.Obj;
  FMembers.Clear();
}

// --- Members -----------------------------------------------------------------------------

template <class H>
H* TvxClassVariable::Append(H* Member) {
  FMembers.Add(Member);
  return Member;
}

// The event's type alone decides which of the two call hooks is filled; the other one stays unset.
template <class Event>
TvxMethodHelper* TvxClassVariable::NewMethod(const String& Syntax, Event CallEvent) {
  auto* m = new TvxMethodHelper(Syntax, FProgram);
  if constexpr (std::is_same_v<Event, TvxCallMethodEvent>)
    m->OnCall = std::move(CallEvent);
  else
    m->OnCallNew = std::move(CallEvent);
  m->SetClassRef(FClassRef);
  return Append(m);
}

void TvxClassVariable::AddLibraryMethod(std::u16string_view Syntax,
                                        const std::shared_ptr<const TvxCallMethodNewEvent>& Call) {
  std::u16string_view name;
  std::vector<std::u16string_view> types;
  // Deferral needs a program, a signature the scanner can read and the same shared call event as
  // the members already pending, because the class keeps just one such event. DeferLibrary is
  // asked last, so the program hears only of members that the class itself can defer. In all other
  // cases the method is made at once.
  if (FProgram && (!FPendingCall || FPendingCall == Call) && vxScanLibrarySignature(Syntax, name, types) &&
      FProgram->DeferLibrary(types, std::u16string_view())) {
    FPendingCall = Call;
    // The index is taken before the null placeholder is added, so it names that placeholder's
    // slot. Entries are appended with rising indexes, which keeps the list sorted for the binary
    // searches in MakeMember and Find.
    FPendingMembers.push_back({FMembers.Count(), Syntax, name});
    FMembers.Add(nullptr);
    return;
  }
  AddMethod(String(Syntax), *Call);
}

// What NewMethod makes, in the member's own slot.
TvxCustomHelper* TvxClassVariable::MakeMember(int Index) const {
  // Index must belong to a pending slot: the entry found is used without a check.
  auto it = std::lower_bound(FPendingMembers.begin(), FPendingMembers.end(), Index,
                             [](const PendingMember& p, int i) { return p.Index < i; });
  auto m = std::make_unique<TvxMethodHelper>(String(it->Syntax), FProgram);
  m->OnCallNew = *FPendingCall;
  m->SetClassRef(FClassRef);
  // The entry goes only after its syntax has been read, as erasing invalidates the iterator. The
  // new helper stays in the unique_ptr until its slot holds it, so an exception before that does
  // not leak it.
  FPendingMembers.erase(it);
  FProgram->PendingMade();
  auto* self = const_cast<TvxClassVariable*>(this);
  self->FMembers.Set(Index, m.get());
  return m.release();
}

// MakeMember erases the entry it serves, so the front moves on with each pass and the loop ends.
void TvxClassVariable::MakePendingMembers() {
  while (!FPendingMembers.empty()) MakeMember(FPendingMembers.front().Index);
}

TvxMethodHelper* TvxClassVariable::AddMethod(const String& Syntax, TvxCallMethodEvent CallEvent) {
  return NewMethod(Syntax, std::move(CallEvent));
}

TvxMethodHelper* TvxClassVariable::AddMethod(const String& Syntax, TvxCallMethodNewEvent CallEvent) {
  return NewMethod(Syntax, std::move(CallEvent));
}

namespace {

// The first word is replaced and a result type is added: "constructor Create(A: Integer)" becomes
// "function Create(A: Integer): Constructor". The blank is kept as part of the rest, so none is
// added after "function".
String ConstructorSyntax(const String& Syntax) {
  auto blank = Syntax.find(u' ');
  String rest = blank == String::npos ? String() : Syntax.substr(blank);
  return u"function" + rest + u": Constructor";
}

}  // namespace

// The kind is fvtConstructor even where no type "Constructor" is registered.
TvxMethodHelper* TvxClassVariable::AddConstructor(const String& Syntax, TvxCallMethodEvent CallEvent) {
  TvxMethodHelper* m = NewMethod(ConstructorSyntax(Syntax), std::move(CallEvent));
  m->SetTyp(fvtConstructor);
  return m;
}

TvxMethodHelper* TvxClassVariable::AddConstructor(const String& Syntax, TvxCallMethodNewEvent CallEvent) {
  TvxMethodHelper* m = NewMethod(ConstructorSyntax(Syntax), std::move(CallEvent));
  m->SetTyp(fvtConstructor);
  return m;
}

TvxPropertyHelper* TvxClassVariable::AddProperty(const String& Name, const String& Typ, TvxGetValueEvent GetEvent,
                                                 TvxSetValueEvent SetEvent) {
  auto* p = new TvxPropertyHelper(Name, StrToVarType(Typ, FProgram), Typ);
  // A property without a set event is read-only. This must be tested before the event is moved
  // away below, as a moved-from event no longer tells whether it was set.
  p->SetIsReadOnly(!SetEvent);
  p->OnGetValue = std::move(GetEvent);
  p->OnSetValue = std::move(SetEvent);
  p->SetClassRef(FClassRef);
  return Append(p);
}

TvxPropertyHelper* TvxClassVariable::AddPropertyEx(const String& Name, const String& Typ,
                                                   TvxGetValueNewEvent GetEvent, TvxSetValueNewEvent SetEvent) {
  auto* p = new TvxPropertyHelper(Name, StrToVarType(Typ, FProgram), Typ);
  p->SetIsReadOnly(!SetEvent);
  p->OnGetValueNew = std::move(GetEvent);
  p->OnSetValueNew = std::move(SetEvent);
  p->SetClassRef(FClassRef);
  return Append(p);
}

// "function Name(p0: T0; p1: T1): Typ"
template <class Event>
TvxMethodHelper* TvxClassVariable::NewIndexProperty(const String& Name, const String& Params, const String& Typ,
                                                    Event CallEvent, bool AReadOnly) {
  // Builds the parameter list from bare type names: Name "Cells", Params "Integer, String" and Typ
  // "String" give "function Cells(p0: Integer; p1: String): String". Empty Params leave empty
  // parentheses.
  String list;
  if (!Params.empty()) {
    std::u16string_view rest = Params.view();
    for (int i = 0;; ++i) {
      auto comma = rest.find(u',');
      // Without a further comma the count is npos, and substr then takes all that is left.
      std::u16string_view type = rest.substr(0, comma);
      while (!type.empty() && type.front() <= u' ') type.remove_prefix(1);
      while (!type.empty() && type.back() <= u' ') type.remove_suffix(1);
      if (i > 0) list += u"; ";
      list += u"p" + String::fromAscii(std::to_string(i)) + u": " + String(type);
      if (comma == std::u16string_view::npos) break;
      rest.remove_prefix(comma + 1);
    }
  }
  TvxMethodHelper* m = NewMethod(u"function " + Name + u"(" + list + u"): " + Typ, std::move(CallEvent));
  m->SetIsReadOnly(AReadOnly);
  m->SetIndexMethod(true);
  return m;
}

TvxMethodHelper* TvxClassVariable::AddIndexProperty(const String& Name, const String& Params, const String& Typ,
                                                    TvxCallMethodEvent CallEvent, bool AReadOnly) {
  return NewIndexProperty(Name, Params, Typ, std::move(CallEvent), AReadOnly);
}

TvxMethodHelper* TvxClassVariable::AddIndexProperty(const String& Name, const String& Params, const String& Typ,
                                                    TvxCallMethodNewEvent CallEvent, bool AReadOnly) {
  return NewIndexProperty(Name, Params, Typ, std::move(CallEvent), AReadOnly);
}

TvxMethodHelper* TvxClassVariable::AddDefaultProperty(const String& Name, const String& Params, const String& Typ,
                                                      TvxCallMethodEvent CallEvent, bool AReadOnly) {
  TvxMethodHelper* m = NewIndexProperty(Name, Params, Typ, std::move(CallEvent), AReadOnly);
  // A later default property replaces this one as the default, while the earlier one remains an
  // ordinary member.
  FDefProperty = m;
  return m;
}

TvxMethodHelper* TvxClassVariable::AddDefaultProperty(const String& Name, const String& Params, const String& Typ,
                                                      TvxCallMethodNewEvent CallEvent, bool AReadOnly) {
  TvxMethodHelper* m = NewIndexProperty(Name, Params, Typ, std::move(CallEvent), AReadOnly);
  FDefProperty = m;
  return m;
}

TvxEventHelper* TvxClassVariable::AddEvent(const String& Name, TvxEventClass AEvent) {
  auto* e = new TvxEventHelper(Name, std::move(AEvent));
  e->SetClassRef(FClassRef);
  return Append(e);
}

TvxComponentHelper* TvxClassVariable::AddComponent(TComponent* c) {
  if (!c) return nullptr;
  // The look-up includes ancestors, so a component known there is reused and only gets the new
  // handle. If the name belongs to a member of another kind, nothing is added and the result is
  // null.
  TvxCustomHelper* found = Find(c->Name(), true);
  if (!found) return Append(new TvxComponentHelper(c->Name(), c->ClassName()));
  auto* member = vxAs<TvxComponentHelper>(found);
  if (member) member->SetParentValue(Variant(c->Handle()));
  return member;
}

// Event properties are left out: as plain members they could neither be read
// nor assigned, and being found first they would hide the event members that
// AddEvent registers for them.
void TvxClassVariable::AddPublishedProperties(const TClass* AClass) {
  for (const TPropInfo* info : GetPropList(AClass)) {
    if (info->Kind == tkMethod) continue;
    auto* p = new TvxPropertyHelper(info->Name, PublishedKind(*info), HasTypeName(info->Kind) ? info->TypeName : String());
    p->SetIsPublished(true);
    p->SetClassRef(FClassRef);
    p->SetIsReadOnly(!info->IsWritable());
    Append(p);
  }
}

// Own members are searched first, then those of each ancestor in turn, so a class hides what it
// redeclares. Pending methods are compared by their scanned name and made only on a match, which
// is why a const look-up can fill slots.
TvxCustomHelper* TvxClassVariable::Find(const String& Name, bool IncludeComponentHelper) const {
  TvxCustomHelper* result = nullptr;
  const TvxClassVariable* cls = this;
  for (int depth = 0; cls && !result && depth < kMaxAncestors; ++depth) {
    for (int i = 0, n = cls->FMembers.Count(); i < n; ++i) {
      TvxCustomHelper* m = cls->FMembers.Item(i);
      if (!m) {  // pending: named by its signature
        auto p = std::lower_bound(cls->FPendingMembers.begin(), cls->FPendingMembers.end(), i,
                                  [](const PendingMember& pm, int at) { return pm.Index < at; });
        if (!SameText(p->Name, Name.view())) continue;
        m = cls->MakeMember(i);
      }
      if (SameText(m->Name().view(), Name.view())) {
        result = m;
        break;
      }
    }
    if (result || cls->FAncestor.empty() || !cls->FProgram) break;
    cls = cls->FProgram->FindClass(cls->FAncestor);
  }
  // The search has already stopped at the component, so a member of the same name further up the
  // chain is not looked for.
  if (result && !IncludeComponentHelper && vxAs<TvxComponentHelper>(result)) return nullptr;
  return result;
}

// --- The class item as a value -----------------------------------------------------------

bool TvxClassVariable::IsLive(const Pending& P) noexcept { return vxTryHandleToObject(P.Handle) == P.Obj; }

Variant TvxClassVariable::GetValue() {
  Variant& operand = Params(0)->PValue();
  if (!operand.IsNull()) {
    // The operand is taken out and reset to Null; otherwise the next use of the class name without
    // a cast would return the old value again.
    Variant cast = std::move(operand);
    operand = Variant::Null();
    return cast;
  }
  // Stand-ins a script freed itself are forgotten now and then, so a class
  // value used over and over without constructors keeps a bounded list.
  if (FPending.size() >= FPruneAt) {
    std::erase_if(FPending, [](const Pending& p) { return !IsLive(p); });
    // The threshold doubles with what survives, so pruning stays rare: 50 live entries set it to
    // 100, while 10 set it to the minimum of 64.
    FPruneAt = std::max<size_t>(64, FPending.size() * 2);
  }
  auto stand = std::make_unique<TNewInstance>(FClassRef);
  std::int32_t handle = stand->Handle();
  FPending.push_back(Pending{stand.get(), handle});
  stand.release();
  return Variant(handle);
}

void TvxClassVariable::ReleaseInstance(TObject* Instance, const Variant* Result) {
  if (!Instance) return;
  for (size_t i = FPending.size(); i-- > 0;) {
    if (FPending[i].Obj != Instance) continue;
    Pending p = FPending[i];
    // A dead entry with this address is left from an earlier object whose memory was reused. It is
    // dropped and the search goes on to the entry for the present object.
    if (!IsLive(p)) {
      FPending.erase(FPending.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    if (Result && Result->IsOrdinal() && Result->AsInt64() == p.Handle) return;
    FPending.erase(FPending.begin() + static_cast<std::ptrdiff_t>(i));
    delete p.Obj;
    return;
  }
}

// Entries whose object is already gone stay listed until the next pruning, so the list's size
// would count too many.
int TvxClassVariable::PendingInstances() const {
  int n = 0;
  for (const Pending& p : FPending)
    if (IsLive(p)) ++n;
  return n;
}

}  // namespace vx
