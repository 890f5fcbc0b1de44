// vx_classvar: a host class as scripts see it.
//
// A TvxClassVariable is an item of kind fvtClass named by the host class; it holds
// the class's members and knows its ancestor by name. Member look-up walks the
// ancestor chain through the program's registry.
#pragma once

#include "engine/vx_items.h"

namespace vx {

class TvxScript;

class TvxClassVariable : public TvxCustomVariable {
  VX_CLASS(TvxClassVariable, TvxCustomVariable)

public:
  TvxClassVariable(const TClass* AClass, const String& AAncestor);
  ~TvxClassVariable() override;

  const String& Ancestor() const noexcept { return FAncestor; }
  const TClass* ClassRef() const noexcept { return FClassRef; }
  TvxCustomVariable* DefProperty() const noexcept { return FDefProperty; }
  void SetDefProperty(TvxCustomVariable* Value) noexcept { FDefProperty = Value; }
  TvxScript* Program() const noexcept { return FProgram; }
  void SetProgram(TvxScript* Value) noexcept { FProgram = Value; }
  int MembersCount() const noexcept { return FMembers.Count(); }

protected:
  String FAncestor;
  const TClass* FClassRef;
  TvxCustomVariable* FDefProperty = nullptr;
  TvxItemList FMembers;
  TvxScript* FProgram = nullptr;
};

}  // namespace vx
