// Script procedures: the call, frame save and restore, the reset of locals.
#include "engine/vx_procs.h"

#include <algorithm>

#include "engine/vx_designator.h"
#include "engine/vx_rundepth.h"
#include "engine/vx_script.h"
#include "engine/vx_statements.h"
#include "rtl/vx_unicode.h"

namespace vx {

TvxProcVariable::TvxProcVariable(const String& AName, TvxVarType ATyp, const String& ATypeName, TvxScript* AParent,
                                 bool AIsFunc)
    : TvxCustomVariable(AName, ATyp, ATypeName), FIsFunc(AIsFunc), FProgram(std::make_unique<TvxScript>()) {
  FIsReadOnly = true;
  FProgram->SetParent(AParent);
  if (AParent) FProgram->SetUseClassLateBinding(AParent->UseClassLateBinding());
  if (AIsFunc) {
    auto* result = new TvxVariable(u"Result", ATyp, ATypeName);
    FRefItem = result;
    FProgram->Add(u"Result", result);
  }
}

// The parameters are registered in the local scope without being owned there;
// the scope goes first, then the frames, then (with the item) the parameters.
TvxProcVariable::~TvxProcVariable() {
  FProgram.reset();
  FVarsStack.clear();
}

void TvxProcVariable::AddParam(TvxParamItem* Param) {
  Add(Param);
  FProgram->Add(Param->Name(), Param, false);
}

// --- The call ----------------------------------------------------------------------------

Variant TvxProcVariable::GetValue() {
  TvxDepthGuard guard(vxCallDepthUnits);
  TvxScript* local = FProgram.get();
  const bool wasExecuting = FExecuting;
  FExecuting = true;

  TvxScript* main = local->Parent();
  while (main && !main->MainProg()) main = main->Parent();
  TvxScript* wasRunning = main ? main->FProgRunning : nullptr;

  // Steps 5, 7 and 8 of the call run on every way out.
  struct CleanUp {
    TvxProcVariable* self;
    TvxScript* local;
    TvxScript* main;
    TvxScript* wasRunning;
    bool wasExecuting;
    ~CleanUp() {
      local->FExitCalled = false;
      local->FTerminated = false;
      local->FIsRunning = false;
      local->FProgName = String();
      if (main) main->FProgRunning = wasRunning;
      self->FExecuting = wasExecuting;
      if (main && main->ClearLocalVars()) {
        try {
          self->ResetLocals();
        } catch (...) {
          // A reset that cannot convert leaves the local as it is.
        }
      }
    }
  };

  CleanUp cleanUp{this, local, main, wasRunning, wasExecuting};
  if (FIsFunc) FRefItem->SetValue(Variant());  // the typed write makes it the kind's zero
  if (main) main->FProgRunning = local;
  local->FExitCalled = false;
  local->FTerminated = false;
  local->FBreakCalled = false;
  local->FContinueCalled = false;
  local->FIsRunning = true;
  local->FProgName = FName;
  local->ResolveRunLine();
  local->Statement()->Execute();
  local->FExitCalled = false;
  return FIsFunc ? FRefItem->GetValue() : Variant::Null();
}

// Every local variable but Result whose value is not Empty goes back to the
// zero of its kind; Boolean, class, array and enumeration locals keep theirs.
void TvxProcVariable::ResetLocals() {
  TvxScript* local = FProgram.get();
  for (int i = 0; i < local->Count(); ++i) {
    auto* v = dynamic_cast<TvxVariable*>(local->Items(i));
    if (!v || AnsiSameText(v->Name().view(), u"Result")) continue;
    if (v->GetValue().IsEmpty()) continue;
    switch (v->Typ()) {
      case fvtInt:
      case fvtFloat:
      case fvtChar: v->SetValue(Variant::FromByte(0)); break;
      case fvtString: v->SetValue(Variant(String())); break;
      case fvtVariant: v->SetValue(Variant::Null()); break;
      default: break;
    }
  }
}

// --- Frames ------------------------------------------------------------------------------

const std::vector<TvxCustomVariable*>& TvxProcVariable::FrameItems() {
  TvxScript* local = FProgram.get();
  if (FFrameItemsOf != local->Count()) {
    FFrameItems.clear();
    for (int i = 0; i < local->Count(); ++i) {
      TObject* o = local->Items(i);
      if (dynamic_cast<TvxVariable*>(o) || dynamic_cast<TvxParamItem*>(o))
        FFrameItems.push_back(static_cast<TvxCustomVariable*>(o));
    }
    FFrameItemsOf = local->Count();
  }
  return FFrameItems;
}

// Frame storage is kept for reuse, so a recursion that goes up and down the
// same depths allocates nothing after the first descent. Frames are reached by
// index, never by a held reference: a read or write hook may call the
// procedure again and grow the stack meanwhile.
int TvxProcVariable::SaveLocalVariables() {
  const std::size_t count = FrameItems().size();
  const int index = FFrameCount;
  if (static_cast<std::size_t>(index) == FVarsStack.size()) FVarsStack.emplace_back();
  FVarsStack[static_cast<std::size_t>(index)].clear();
  FVarsStack[static_cast<std::size_t>(index)].reserve(count);
  ++FFrameCount;
  try {
    for (std::size_t k = 0; k < count && k < FFrameItems.size(); ++k) {
      TvxCustomVariable* item = FFrameItems[k];
      Variant v = item->GetValue();
      FVarsStack[static_cast<std::size_t>(index)].push_back({std::move(v), item});
    }
  } catch (...) {
    FVarsStack[static_cast<std::size_t>(index)].clear();
    --FFrameCount;
    throw;
  }
  return index;
}

void TvxProcVariable::RestoreLocalVariables(int StackIndex, bool bSkipVarParams, TvxDesignatorItem* dItem) {
  if (StackIndex < 0 || StackIndex >= FFrameCount) return;
  const auto index = static_cast<std::size_t>(StackIndex);

  // Whatever happens below, the frame leaves the stack.
  struct DropFrame {
    TvxProcVariable* self;
    std::size_t index;
    ~DropFrame() {
      auto& stack = self->FVarsStack;
      if (index + 1 != static_cast<std::size_t>(self->FFrameCount)) {
        // Not the top (calls returned out of order): move the frame's storage to the spare end.
        std::vector<TvxLocalVariablesHelper> frame = std::move(stack[index]);
        stack.erase(stack.begin() + static_cast<std::ptrdiff_t>(index));
        stack.push_back(std::move(frame));
        index = stack.size() - 1;
      }
      stack[index].clear();
      --self->FFrameCount;
    }
  } drop{this, index};

  // The values the finished call left in the var parameters.
  const int argCount = dItem ? std::min(Count(), dItem->Count()) : 0;
  bool varParams = false;
  for (int i = 0; i < argCount && !varParams; ++i) varParams = Params(i)->IsVarParam();
  std::vector<Variant> results;
  if (varParams) {
    results.resize(static_cast<std::size_t>(argCount));
    for (int i = 0; i < argCount; ++i)
      if (Params(i)->IsVarParam()) results[static_cast<std::size_t>(i)] = Params(i)->GetValue();
  }

  for (std::size_t k = 0; k < FVarsStack[index].size(); ++k) {
    TvxCustomVariable* item = FVarsStack[index][k].FVariableLink;
    if (bSkipVarParams) {
      auto* p = dynamic_cast<TvxParamItem*>(item);
      if (p && p->IsVarParam()) continue;
    }
    Variant v = FVarsStack[index][k].FValue;
    item->SetValue(v);
  }

  // After the restore, which may have reset that very variable when the
  // argument is a local of this procedure.
  if (!varParams) return;
  for (int i = 0; i < argCount; ++i)
    if (Params(i)->IsVarParam()) dItem->Items(i)->SetValue(results[static_cast<std::size_t>(i)]);
}

}  // namespace vx
