// Script procedures: the call, frame save and restore, the reset of locals.
#include "engine/vx_procs.h"
#include "engine/vx_procs_call.h"

#include <algorithm>
#include <memory>

#include "engine/vx_callargs.h"
#include "engine/vx_designator.h"
#include "engine/vx_rundepth.h"
#include "engine/vx_script.h"
#include "engine/vx_statements.h"
#include "engine/vx_statements_run.h"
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
    FResult = result;
    FProgram->Add(u"Result", result);
  }
}

// The parameters are registered in the local scope without being owned there;
// the scope goes first, then the frames, then (with the item) the parameters.
TvxProcVariable::~TvxProcVariable() {
  FProgram.reset();
  FFrameValues.clear();
}

void TvxProcVariable::AddParam(TvxParamItem* Param) {
  Add(Param);
  FProgram->Add(Param->Name(), Param, false);
}

// --- The call ----------------------------------------------------------------------------

TvxScript* TvxProcVariable::FindMainProgram() {
  TvxScript* parent = FProgram->Parent();
  TvxScript* main = parent;
  while (main && !main->MainProg()) main = main->Parent();
  FMain = main;
  FMainOf = parent;
  return main;
}

void TvxProcVariable::ResetResultSlow() {
  TvxCustomVariable* r = FRefItem;
  if (r == FResult && !r->OnSetVarValue && !r->IsReadOnly()) {
    Variant& v = r->PValue();
    switch (r->Typ()) {
      case fvtInt: v = Variant(std::int32_t{0}); return;
      case fvtBool: v = Variant(false); return;
      case fvtFloat: v = Variant(0.0); return;
      case fvtString: v = Variant(String()); return;
      case fvtInt64: v = Variant(std::int64_t{0}); return;
      default: v = Variant(); return;
    }
  }
  r->SetValue(Variant());
}

Variant TvxProcVariable::GetValue() { return Invoke<false>(); }

Variant TvxProcVariable::CallOutOfLine(TvxDesignatorItem* Step, bool NeedResult) {
  return Call(Step, NeedResult, nullptr);
}

// Every local variable but Result whose value is not Empty goes back to the
// zero of its kind; Boolean, class, array and enumeration locals keep theirs.
void TvxProcVariable::ResetLocals() {
  TvxScript* local = FProgram.get();
  for (int i = 0; i < local->Count(); ++i) {
    auto* v = vxAs<TvxVariable>(local->Items(i));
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

// --- The call from a designator -------------------------------------------------------

// The fast save copies each value into the slots above the top; the fast
// restore moves the saved value back in, releasing the value the finished
// call left. Both apply only when every frame
// item is a parameter or a plain variable (FFramePlain).
void TvxProcVariable::ReserveFrame(std::size_t Count) {
  const std::size_t need = FFrameTop + Count;
  if (FFrameValues.size() < need) FFrameValues.resize(std::max<std::size_t>({need, 2 * FFrameValues.size(), 16}));
}

void TvxProcVariable::TruncateFrames(std::size_t Start) noexcept {
  for (std::size_t k = Start; k < FFrameTop; ++k) FFrameValues[k].FValue = Variant();
  FFrameTop = Start;
}

inline bool TvxProcVariable::TrySaveFast(int& Index) {
  if (FFrameItemsOf != FProgram->RegistryChanges() || !FFramePlain) return false;
  const std::size_t count = FFrameItems.size();
  const FrameItem* items = FFrameItems.data();
  const std::size_t start = FFrameTop;
  if (FFrameValues.size() < start + count) ReserveFrame(count);
  TvxLocalVariablesHelper* slot = FFrameValues.data() + start;
  // One pass: the slots above the top are Empty, so a value is copied into
  // one without first releasing what it holds (nothing). A variable with a
  // read hook must be saved through the hook: the copies made so far go
  // (their slots Empty again) and the general save does the whole frame.
  for (std::size_t k = 0; k < count; ++k) {
    TvxCustomVariable* item = items[k].Item;
    if (items[k].Kind == FrameKind::Variable && item->OnGetVarValue) [[unlikely]] {
      for (std::size_t j = 0; j < k; ++j) slot[j].FValue = Variant();
      return false;
    }
    std::construct_at(&slot[k].FValue, item->PValue());
    slot[k].FVariableLink = item;
  }
  FFrameStarts.push_back(start);
  FFrameTop = start + count;
  Index = FFrameCount++;
  return true;
}

// One pass over the top frame: a parameter, or a plain variable whose typed
// write would store the saved value as it is, gets the saved value moved in
// (the finished call's value released, the slot left Empty). From the first
// item that needs its SetValue on, the general restore does the rest of the
// frame, in the same order, and drops it.
inline bool TvxProcVariable::TryRestoreTopFast(int Index) {
  const auto index = static_cast<std::size_t>(Index);
  if (!FFramePlain || index + 1 != FFrameStarts.size()) return false;
  const std::size_t start = FFrameStarts[index], count = FFrameItems.size();
  if (FFrameTop - start != count) return false;
  TvxLocalVariablesHelper* saved = FFrameValues.data() + start;
  const FrameItem* items = FFrameItems.data();
  for (std::size_t k = 0; k < count; ++k) {
    TvxCustomVariable* item = items[k].Item;
    Variant& value = saved[k].FValue;
    if (saved[k].FVariableLink != item || item->OnSetVarValue || item->IsReadOnly() ||
        (items[k].Kind == FrameKind::Variable && !TvxVariable::StoresAsIs(item->Typ(), value.VarType())))
        [[unlikely]] {
      RestoreLocalVariablesFrom(Index, false, nullptr, k);
      return true;
    }
    item->PValue() = std::move(value);
  }
  FFrameTop = start;
  FFrameStarts.pop_back();
  --FFrameCount;
  return true;
}

// A saved frame goes back on every way out. The argument passing appears
// once, so a recursion's C++ frame holds its temporaries once.
[[gnu::noinline]] Variant TvxProcVariable::CallSaving(TvxDesignatorItem* Step, bool NeedResult) {
  int stackIndex = -1;
  if (!TrySaveFast(stackIndex)) stackIndex = SaveLocalVariables();
  Variant val = [&] {
    try {
      const std::size_t argCount = Step->PassArguments();
      SetNeedResult(NeedResult);
      Variant v = TvxProcVariable::GetValue();
      Step->ReturnVarArguments(argCount);
      return v;
    } catch (...) {
      RestoreLocalVariables(stackIndex, false, Step);
      throw;
    }
  }();
  const bool noVarParams = Step->FClassified == this && !Step->FHasVarParams;
  if (!noVarParams || !TryRestoreTopFast(stackIndex)) RestoreLocalVariables(stackIndex, false, Step);
  return val;
}

// --- Activations -------------------------------------------------------------------------

// The slots are laid out anew when the scope's registry changed, once no
// activation uses them; one more block is made when the recursion goes
// deeper than it went before.
bool TvxProcVariable::PrepareActivations() {
  if (FActivationsOf != FProgram->RegistryChanges()) {
    if (FActivationTop != 0) return false;
    FActivations.clear();
    FActivationBlocks = 0;
    FActivationsOf = kNone;
    FrameItems();
    if (!FFramePlain) return false;
    FActivationSize = FFrameItems.size();
    FActivationsOf = FProgram->RegistryChanges();
    FSlotsPlainAt = kNone;
  }
  if (FActivationTop == FActivationBlocks) GrowActivations();
  return true;
}

bool TvxProcVariable::TypedArgument(TvxCustomExpression* E, Variant& Slot) {
  TvxExpressionNode* root = E ? E->TypedRoot() : nullptr;
  TvxNum r;
  if (!root || !vxTryNumGuarded(root, E->TypedDepth(), r)) return false;
  vxStoreNum(Slot, r);
  return true;
}

bool TvxProcVariable::TypedArguments(TvxDesignatorItem* Step, TvxActivationSlot* Slots) {
  for (std::size_t i = 0; i < FParamSlots.size(); ++i)
    if (!TypedArgument(static_cast<TvxCustomExpression*>(Step->FItems[i]), Slots[FParamSlots[i]].FValue))
      return false;
  return true;
}

// Made once FActivationsOf is the current layout (PrepareActivations has
// run), so the parameters' slots are known; the argument expressions are
// built and typed for good by then.
const TvxArgPlan* TvxProcVariable::PlanArguments(TvxDesignatorItem* Step, std::unique_ptr<TvxArgPlan>& Plan) {
  if (!Plan) Plan = std::make_unique<TvxArgPlan>();
  TvxArgPlan& plan = *Plan;
  const std::size_t count = FParamSlots.size();
  plan.For = nullptr;
  plan.Args = std::make_unique<TvxArgPlan::Arg[]>(count);
  plan.Count = static_cast<std::uint32_t>(count);
  for (std::size_t i = 0; i < count; ++i) {
    TvxArgPlan::Arg& a = plan.Args[i];
    auto* e = static_cast<TvxCustomExpression*>(Step->FItems[i]);
    a = {e, nullptr, FParamSlots[i], TvxArgPlan::Kind::Typed};
    TvxExpressionNode* root = e ? e->TypedRoot() : nullptr;
    if (!root) continue;
    const TvxExpressionNode::NumFn fn = root->NumFunc();
    if (fn != vxIntVarMinusConst && fn != vxIntVarPlusConst) continue;
    auto* op = static_cast<TvxOperatorNode*>(root);
    a.Source = op->OperandVar(0);
    a.Const = op->OperandConst(1);
    a.K = fn == vxIntVarMinusConst ? TvxArgPlan::Kind::IntMinus : TvxArgPlan::Kind::IntPlus;
  }
  plan.For = this;
  plan.Of = FActivationsOf;
  return &plan;
}

bool TvxProcVariable::SlotsPlain(const TvxActivationSlot* Slots) const noexcept {
  for (std::size_t k = 0; k < FActivationSize; ++k) {
    const TvxCustomVariable* item = Slots[k].FItem;
    if (item->OnGetVarValue || item->OnSetVarValue || item->IsReadOnly()) return false;
  }
  return true;
}

void TvxProcVariable::GrowActivations() {
  auto block = std::make_unique<TvxActivationSlot[]>(FActivationSize);
  for (std::size_t k = 0; k < FActivationSize; ++k) {
    TvxCustomVariable* item = FFrameItems[k].Item;
    block[k].FItem = item;
    block[k].FCopy = FFrameItems[k].Kind == FrameKind::Variable && item != FResult;
  }
  FActivations.push_back(std::move(block));
  FActivationBlocks = FActivations.size();
}

// --- Frames ------------------------------------------------------------------------------

const std::vector<TvxProcVariable::FrameItem>& TvxProcVariable::FrameItems() {
  TvxScript* local = FProgram.get();
  if (FFrameItemsOf != local->RegistryChanges()) {
    FFrameItems.clear();
    for (int i = 0; i < local->Count(); ++i) {
      TObject* o = local->Items(i);
      if (!vxAs<TvxVariable>(o) && !vxAs<TvxParamItem>(o)) continue;
      FrameKind kind = FrameKind::Other;
      if (o->ClassType() == TvxParamItem::StaticClass())
        kind = static_cast<TvxParamItem*>(o)->IsVarParam() ? FrameKind::VarParam : FrameKind::Param;
      else if (o->ClassType() == TvxVariable::StaticClass())
        kind = FrameKind::Variable;
      FFrameItems.push_back({static_cast<TvxCustomVariable*>(o), kind});
    }
    FFramePlain = std::none_of(FFrameItems.begin(), FFrameItems.end(),
                               [](const FrameItem& fi) { return fi.Kind == FrameKind::Other; });
    FParamSlots.clear();
    for (int i = 0; i < Count(); ++i) {
      const auto at = std::find_if(FFrameItems.begin(), FFrameItems.end(),
                                   [&](const FrameItem& fi) { return fi.Item == Params(i); });
      if (at == FFrameItems.end()) {
        FParamSlots.clear();
        FFramePlain = false;
        break;
      }
      FParamSlots.push_back(static_cast<std::uint32_t>(at - FFrameItems.begin()));
    }
    FFrameItemsOf = local->RegistryChanges();
  }
  return FFrameItems;
}

// Frames are reached by index, never by a held reference: a read or write
// hook may call the procedure again and grow the storage meanwhile. Such a
// nested call's frame comes and goes above the one being saved or restored.
int TvxProcVariable::SaveLocalVariables() {
  const std::size_t count = FrameItems().size();
  const int index = FFrameCount;
  const std::size_t start = FFrameTop;
  FFrameStarts.push_back(start);
  ++FFrameCount;
  try {
    for (std::size_t k = 0; k < count && k < FFrameItems.size(); ++k) {
      const FrameItem fi = FFrameItems[k];
      // A parameter's GetValue is its stored value whatever its hooks.
      Variant v = fi.Kind != FrameKind::Other && (fi.Kind != FrameKind::Variable || !fi.Item->OnGetVarValue)
                      ? fi.Item->PValue()
                      : fi.Item->GetValue();
      // A read hook may have run a nested call, whose frame came and went above.
      ReserveFrame(1);
      FFrameValues[FFrameTop++] = {std::move(v), fi.Item};
    }
  } catch (...) {
    TruncateFrames(start);
    FFrameStarts.pop_back();
    --FFrameCount;
    throw;
  }
  return index;
}

void TvxProcVariable::RestoreLocalVariables(int StackIndex, bool bSkipVarParams, TvxDesignatorItem* dItem) {
  RestoreLocalVariablesFrom(StackIndex, bSkipVarParams, dItem, 0);
}

void TvxProcVariable::RestoreLocalVariablesFrom(int StackIndex, bool bSkipVarParams, TvxDesignatorItem* dItem,
                                               std::size_t From) {
  if (StackIndex < 0 || StackIndex >= FFrameCount) return;
  const auto index = static_cast<std::size_t>(StackIndex);

  // Whatever happens below, the frame leaves the stack; a frame that is not
  // the top (calls returned out of order) is cut out and the ones above move down.
  struct DropFrame {
    TvxProcVariable* self;
    std::size_t index;
    ~DropFrame() {
      auto& values = self->FFrameValues;
      auto& starts = self->FFrameStarts;
      --self->FFrameCount;
      const std::size_t start = starts[index];
      if (index + 1 == starts.size()) {
        self->TruncateFrames(start);
        starts.pop_back();
        return;
      }
      const std::size_t end = starts[index + 1];
      std::move(values.begin() + static_cast<std::ptrdiff_t>(end),
                values.begin() + static_cast<std::ptrdiff_t>(self->FFrameTop),
                values.begin() + static_cast<std::ptrdiff_t>(start));
      self->TruncateFrames(self->FFrameTop - (end - start));
      for (std::size_t j = index + 1; j < starts.size(); ++j) starts[j] -= end - start;
      starts.erase(starts.begin() + static_cast<std::ptrdiff_t>(index));
    }
  } drop{this, index};

  // The values the finished call left in the var parameters (the call site's
  // classification says when there are none).
  const int argCount = dItem ? std::min(Count(), dItem->Count()) : 0;
  bool varParams = false;
  if (!(dItem && dItem->FClassified == this && !dItem->FHasVarParams))
    for (int i = 0; i < argCount && !varParams; ++i) varParams = Params(i)->IsVarParam();
  if (!varParams) {
    RestoreFrame(index, bSkipVarParams, From);
    return;
  }
  constexpr int kInline = 4;
  Variant resultsInline[kInline];
  std::vector<Variant> resultsMore;
  Variant* results = resultsInline;
  if (argCount > kInline) {
    resultsMore.resize(static_cast<std::size_t>(argCount));
    results = resultsMore.data();
  }
  for (int i = 0; i < argCount; ++i)
    if (Params(i)->IsVarParam()) results[i] = Params(i)->GetValue();

  RestoreFrame(index, bSkipVarParams, From);

  // After the restore, which may have reset that very variable when the
  // argument is a local of this procedure.
  for (int i = 0; i < argCount; ++i)
    if (Params(i)->IsVarParam()) dItem->Items(i)->SetValue(results[i]);
}

// Each saved value goes back as the item's SetValue would store it; where that
// is a plain store, the saved value is moved in (the frame is dropped after).
// A SetValue may run a hook that calls the procedure again: the frame is
// looked up afresh after each.
void TvxProcVariable::RestoreFrame(std::size_t Index, bool bSkipVarParams, std::size_t From) {
  const std::size_t start = FFrameStarts[Index];
  std::size_t end = FrameEnd(Index);
  for (std::size_t k = From; start + k < end; ++k) {
    TvxLocalVariablesHelper& saved = FFrameValues[start + k];
    TvxCustomVariable* item = saved.FVariableLink;
    const FrameKind kind = k < FFrameItems.size() && FFrameItems[k].Item == item ? FFrameItems[k].Kind
                                                                                 : FrameKind::Other;
    switch (kind) {
      case FrameKind::VarParam:
        if (bSkipVarParams) continue;
        [[fallthrough]];
      case FrameKind::Param:
        if (!item->OnSetVarValue && !item->IsReadOnly()) {
          item->PValue() = std::move(saved.FValue);
          continue;
        }
        break;
      case FrameKind::Variable:
        if (!item->OnSetVarValue && !item->IsReadOnly() &&
            TvxVariable::StoresAsIs(item->Typ(), saved.FValue.VarType())) {
          item->PValue() = std::move(saved.FValue);
          continue;
        }
        break;
      case FrameKind::Other:
        if (bSkipVarParams) {
          auto* p = vxAs<TvxParamItem>(item);
          if (p && p->IsVarParam()) continue;
        }
        break;
    }
    Variant v = saved.FValue;
    item->SetValue(v);
    end = FrameEnd(Index);
  }
}

}  // namespace vx
