// vx_classvar: a host class as scripts see it.
//
// A TvxClassVariable is an item of kind fvtClass named by the host class; it holds
// the class's members and knows its ancestor by name. Member look-up walks the
// ancestor chain through the program's registry, comparing names with ASCII-only
// case folding; the first member of a name wins, so the published properties
// (added at creation) come before everything registered later.
//
// Used as a value, the class item is either a type cast (with one argument: the
// argument itself) or a new, not yet constructed instance: a TNewInstance
// stand-in (rtl/vx_typinfo.h) that names the class. The constructor member
// applied to it next creates the real object; the stand-in is then destroyed.
// Stand-ins that no constructor consumes belong to the class item until a
// script frees them or the class item is destroyed.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/vx_helpers.h"

namespace vx {

class TvxScript;
class TComponent;

class TvxClassVariable : public TvxCustomVariable {
  VX_CLASS(TvxClassVariable, TvxCustomVariable)

public:
  // The class's published properties become its first members.
  TvxClassVariable(const TClass* AClass, const String& AAncestor);
  ~TvxClassVariable() override;

  // The type-cast operand when parameter 0 holds one (then reset to Null),
  // else a reference to a new stand-in instance.
  Variant GetValue() override;

  // --- Members --------------------------------------------------------------------------
  TvxMethodHelper* AddMethod(const String& Syntax, TvxCallMethodEvent CallEvent);
  TvxMethodHelper* AddMethod(const String& Syntax, TvxCallMethodNewEvent CallEvent);
  // AddMethod(Syntax, *Call) for a library's member, with the helper made when
  // the member is first reached (Find, Members), as TvxScript::AddLibraryMethod
  // does for a unit's methods. Syntax lives as long as the program; the
  // members made later of one class share one Call.
  void AddLibraryMethod(std::u16string_view Syntax, const std::shared_ptr<const TvxCallMethodNewEvent>& Call);
  // Makes every member still pending.
  void MakePendingMembers();
  // "constructor Create(...)" becomes "function Create(...): Constructor", of kind fvtConstructor.
  TvxMethodHelper* AddConstructor(const String& Syntax, TvxCallMethodEvent CallEvent);
  TvxMethodHelper* AddConstructor(const String& Syntax, TvxCallMethodNewEvent CallEvent);
  // Read-only when SetEvent is empty.
  TvxPropertyHelper* AddProperty(const String& Name, const String& Typ, TvxGetValueEvent GetEvent,
                                 TvxSetValueEvent SetEvent = nullptr);
  TvxPropertyHelper* AddPropertyEx(const String& Name, const String& Typ, TvxGetValueNewEvent GetEvent,
                                   TvxSetValueNewEvent SetEvent = nullptr);
  // Params: the index parameters' type names, comma-separated ("Integer",
  // "String, Integer"); they become p0, p1, ...
  TvxMethodHelper* AddIndexProperty(const String& Name, const String& Params, const String& Typ,
                                    TvxCallMethodEvent CallEvent, bool AReadOnly = false);
  TvxMethodHelper* AddIndexProperty(const String& Name, const String& Params, const String& Typ,
                                    TvxCallMethodNewEvent CallEvent, bool AReadOnly = false);
  // AddIndexProperty, and the member becomes the default property.
  TvxMethodHelper* AddDefaultProperty(const String& Name, const String& Params, const String& Typ,
                                      TvxCallMethodEvent CallEvent, bool AReadOnly = false);
  TvxMethodHelper* AddDefaultProperty(const String& Name, const String& Params, const String& Typ,
                                      TvxCallMethodNewEvent CallEvent, bool AReadOnly = false);
  TvxEventHelper* AddEvent(const String& Name, TvxEventClass AEvent);
  // The component member named like c (pointed at c), a new one, or nullptr
  // when the name belongs to a member of another kind.
  TvxComponentHelper* AddComponent(TComponent* c);
  // One published member per published property of AClass (event properties
  // excepted: AddEvent serves those), sorted by name.
  void AddPublishedProperties(const TClass* AClass);

  // The first member named Name (ASCII case folding) here, then along the
  // ancestors; a component member counts only with IncludeComponentHelper.
  TvxCustomHelper* Find(const String& Name, bool IncludeComponentHelper = false) const;

  const String& Ancestor() const noexcept { return FAncestor; }
  const TClass* ClassRef() const noexcept { return FClassRef; }
  TvxCustomVariable* DefProperty() const noexcept { return FDefProperty; }
  void SetDefProperty(TvxCustomVariable* Value) noexcept { FDefProperty = Value; }
  TvxScript* Program() const noexcept { return FProgram; }
  void SetProgram(TvxScript* Value) noexcept { FProgram = Value; }
  int MembersCount() const noexcept { return FMembers.Count(); }
  TvxCustomHelper* Members(int Index) const {
    TvxCustomHelper* m = FMembers.Item(Index);
    return m ? m : MakeMember(Index);
  }

  // --- Stand-in instances ---------------------------------------------------------------
  // Called by a constructor member after it ran on Instance: a stand-in of this
  // class is destroyed, unless the constructor returned the stand-in itself
  // (Result refers to it). Result is nullptr when the constructor failed.
  void ReleaseInstance(TObject* Instance, const Variant* Result);
  // Stand-ins made and not yet consumed or freed.
  int PendingInstances() const;

protected:
  // The member list, with read access to its elements.
  class TvxMemberList : public TvxItemList {
  public:
    TvxCustomHelper* Item(int Index) const;  // nullptr: a member still pending
    void Set(int Index, TObject* Item) { FItems[static_cast<size_t>(Index)] = Item; }
  };
  // A library method whose helper is not made yet: its slot in FMembers is null.
  struct PendingMember {
    int Index;
    std::u16string_view Syntax;
    std::u16string_view Name;
  };
  TvxCustomHelper* MakeMember(int Index) const;

  template <class H>
  H* Append(H* Member);
  template <class Event>
  TvxMethodHelper* NewMethod(const String& Syntax, Event CallEvent);
  template <class Event>
  TvxMethodHelper* NewIndexProperty(const String& Name, const String& Params, const String& Typ, Event CallEvent,
                                    bool AReadOnly);

  struct Pending {
    TObject* Obj;
    std::int32_t Handle;
  };
  static bool IsLive(const Pending& P) noexcept;

  String FAncestor;
  const TClass* FClassRef;
  TvxCustomVariable* FDefProperty = nullptr;
  TvxMemberList FMembers;
  TvxScript* FProgram = nullptr;
  std::vector<Pending> FPending;
  mutable std::vector<PendingMember> FPendingMembers;  // by Index
  std::shared_ptr<const TvxCallMethodNewEvent> FPendingCall;
  size_t FPruneAt = 64;
};

}  // namespace vx
