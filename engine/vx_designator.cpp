// Designators: the general walk, the three short-cut classes, late binding,
// and set constructors.
#include "engine/vx_designator.h"
#include "engine/vx_designator_elem.h"

#include <algorithm>
#include <memory>
#include <new>
#include <string>

#include "engine/vx_builtin_helpers.h"
#include "engine/vx_callargs.h"
#include "engine/vx_helpers.h"
#include "engine/vx_iconst.h"
#include "engine/vx_iexpression.h"
#include "engine/vx_procs.h"
#include "engine/vx_procs_call.h"
#include "engine/vx_rundepth.h"
#include "engine/vx_script.h"
#include "rtl/vx_exception.h"
#include "rtl/vx_sysconst.h"

namespace vx {

namespace {

[[noreturn]] void IndexError(int Index) {
  throw EListError(FmtMsg(SListIndexError, {String::fromAscii(std::to_string(Index))}));
}

}  // namespace

// --- Steps -------------------------------------------------------------------------------

TvxCustomExpression* TvxDesignatorItem::Items(int Index) const {
  if (Index < 0 || Index >= Count()) IndexError(Index);
  return static_cast<TvxCustomExpression*>(FItems[static_cast<std::size_t>(Index)]);
}

void TvxDesignatorItem::Classify() {
  FClassified = FRef;
  FParams.clear();
  FParamCount = 0;
  FHasVarParams = false;
  FValueArgs = false;
  FPlainParams = true;
  if (vxAs<TvxDesignator>(FRef))
    FKind = Kind::Designator;
  else if (vxAs<TvxProcVariable>(FRef))
    FKind = Kind::Proc;
  else if (vxAs<TvxCustomHelper>(FRef))
    FKind = Kind::Helper;
  else if (FRef && FRef->ClassType() == TvxParamItem::StaticClass())
    FKind = Kind::Param;
  else
    FKind = Kind::Plain;
  FMethod = FKind == Kind::Helper && FRef->ClassType() == TvxMethodHelper::StaticClass();
  if (!FRef || FKind == Kind::Designator) return;
  for (int i = 0; i < FRef->Count(); ++i) {
    TvxParamItem* p = FRef->Params(i);
    FParams.push_back(p);
    if (p->IsVarParam()) FHasVarParams = true;
    if (p->ClassType() != TvxParamItem::StaticClass()) FPlainParams = false;
  }
  FValueArgs = FKind == Kind::Proc && !FHasVarParams && FPlainParams && FItems.size() == FParams.size();
  FParamCount = static_cast<int>(FParams.size());
}

// Several arguments go through a buffer, out of line: a recursion through a
// call would otherwise carry the buffer in its frame at every level. A few
// arguments are held on the stack, a typed one as its raw number (stored
// into a plain parameter as it is), any other as a value made only for it.
void TvxDesignatorItem::PassSeveralArguments(std::size_t ArgCount) {
  constexpr std::size_t kFew = 4;
  if (ArgCount > kFew) {
    TvxArgBuffer args(ArgCount);
    for (std::size_t k = 0; k < ArgCount; ++k) {
      auto* e = static_cast<TvxCustomExpression*>(FItems[k]);
      if (e) args[k] = vxArgumentValue(e);
    }
    for (std::size_t k = 0; k < ArgCount; ++k) vxWriteParam(FParams[k], FPlainParams, std::move(args[k]));
    return;
  }
  struct Few {
    TvxNum Num[kFew];
    alignas(Variant) unsigned char Raw[kFew][sizeof(Variant)];
    unsigned Made = 0;  // bit k: Raw[k] holds a value
    Variant& Value(std::size_t k) noexcept { return *std::launder(reinterpret_cast<Variant*>(Raw[k])); }
    ~Few() {
      for (std::size_t k = 0; k < kFew; ++k)
        if (Made >> k & 1) Value(k).~Variant();
    }
  } few;
  for (std::size_t k = 0; k < ArgCount; ++k) {
    auto* e = static_cast<TvxCustomExpression*>(FItems[k]);
    if (e) {
      if (TvxExpressionNode* root = e->TypedRoot(); root && vxTryNumGuarded(root, e->TypedDepth(), few.Num[k]))
        continue;
      ::new (few.Raw[k]) Variant(e->GetValue());
    } else {
      ::new (few.Raw[k]) Variant();
    }
    few.Made |= 1u << k;
  }
  for (std::size_t k = 0; k < ArgCount; ++k) {
    TvxParamItem* p = FParams[k];
    if (few.Made >> k & 1) {
      vxWriteParam(p, FPlainParams, std::move(few.Value(k)));
    } else if (FPlainParams && !p->OnSetVarValue && !p->IsReadOnly()) {
      vxStoreNum(p->PValue(), few.Num[k]);
    } else {
      vxWriteParam(p, FPlainParams, few.Num[k].ToVariant());
    }
  }
}

// --- The general designator --------------------------------------------------------------

TvxDesignator::TvxDesignator(TvxScript* AProgram)
    : TvxCustomVariable(String(), fvtVariant, String()), FMainProg(AProgram), FProgram(AProgram) {
  for (TvxScript* s = AProgram; s; s = s->Parent()) {
    if (s->MainProg()) {
      FMainProg = s;
      break;
    }
  }
  if (FProgram && FMainProg) FProgram->SetUseClassLateBinding(FMainProg->UseClassLateBinding());
}

TvxDesignator::~TvxDesignator() = default;

TvxDesignatorItem* TvxDesignator::Items(int Index) const {
  if (Index < 0 || Index >= Count()) IndexError(Index);
  return static_cast<TvxDesignatorItem*>(FItems[static_cast<std::size_t>(Index)]);
}

void TvxDesignator::DeleteLast() {
  FLoneCall = nullptr;
  if (FItems.empty()) return;
  TObject* last = FItems.back();
  FItems.pop_back();
  if (last == FRef2) FRef2 = nullptr;
  delete last;
}

void TvxDesignator::SetLateBindingXmlSource(std::unique_ptr<TvxLateBindingSource> Source) {
  FLateBindingXmlSource = std::move(Source);
  FLoneCall = nullptr;
}

void TvxDesignator::Finalize() {
  const std::size_t n = FItems.size();
  if (n == 0) return;
  TvxCustomVariable* last = Items(static_cast<int>(n) - 1)->FRef;
  if (last) {
    FTyp = last->Typ();
    FTypeName = last->TypeName();
    if (FTyp == fvtConstructor) {
      // A constructor call: the path yields an object of the class named by the step before.
      FTyp = fvtClass;
      TvxCustomVariable* cls = n >= 2 ? Items(static_cast<int>(n) - 2)->FRef : nullptr;
      FTypeName = cls ? (cls->TypeName().empty() ? cls->Name() : cls->TypeName()) : String();
    }
    FIsReadOnly = last->IsReadOnly();
  }

  FKind = dkOther;
  TvxCustomVariable* first = Items(0)->FRef;
  auto* var = vxAs<TvxVariable>(first);
  if (n == 1 && var) {
    FKind = dkVariable;
    FRefItem = var;
  } else if (n == 2 && vxAs<TvxStringVariable>(first) && Items(1)->Count() > 0) {
    FKind = dkStringArray;
    FRefItem = first;
    FRef1 = Items(1)->Items(0);
  } else if (n == 2 && var && var->Typ() == fvtArray && vxAs<TvxCustomHelper>(var->RefItem())) {
    FKind = dkArray;
    FRefItem = var;
    FRef1 = var->RefItem();
    FRef2 = Items(1);
  }
}

void TvxDesignator::Borrow(TvxDesignator* ADesignator) {
  FItems.swap(ADesignator->FItems);
  FLoneCall = nullptr;
  ADesignator->FLoneCall = nullptr;
  FKind = ADesignator->FKind;
  FRef1 = ADesignator->FRef1;
  FRef2 = ADesignator->FRef2;
  FTyp = ADesignator->FTyp;
  FTypeName = ADesignator->FTypeName;
  FIsReadOnly = ADesignator->FIsReadOnly;
  FRefItem = ADesignator->FRefItem;
}

// The saved path is given up before compiling, so a path that fails to compile
// is not tried again: later walks use the steps the builder left in place.
void TvxDesignator::CheckLateBinding() {
  if (!FLateBindingXmlSource) return;
  std::unique_ptr<TvxLateBindingSource> source = std::move(FLateBindingXmlSource);
  std::unique_ptr<TvxDesignator> compiled(vxCompiler().CompileLateBinding(FProgram, *source));
  if (compiled) Borrow(compiled.get());
}

TvxParamItem* TvxDesignator::LoneParam() {
  if (FLateBindingXmlSource || FItems.size() != 1) return nullptr;
  auto* step = static_cast<TvxDesignatorItem*>(FItems[0]);
  if (!step->FRef || !step->FItems.empty()) return nullptr;
  if (!step->Classified()) step->Classify();
  return step->FKind == TvxDesignatorItem::Kind::Param ? static_cast<TvxParamItem*>(step->FRef) : nullptr;
}

TvxCustomVariable* TvxDesignator::LoneVariable() const {
  if (ClassType() != TvxVariableDesignator::StaticClass() || FLateBindingXmlSource || FItems.size() != 1 ||
      !FNeedResult)
    return nullptr;
  auto* step = static_cast<TvxDesignatorItem*>(FItems[0]);
  if (!step->FRef || step->FRef != FRefItem || !step->FItems.empty() || step->FFlag) return nullptr;
  return FRefItem;
}

// A lone parameter, and a lone call of a script procedure, are read as the
// walk would do it, without the walk.
Variant TvxDesignator::GetValue() {
  if (FLateBindingXmlSource) CheckLateBinding();
  if (FItems.size() == 1) {
    auto* step = static_cast<TvxDesignatorItem*>(FItems[0]);
    TvxCustomVariable* item = step->FRef;
    if (item && step->Classified()) {
      if (step->FKind == TvxDesignatorItem::Kind::Param && step->FItems.empty()) return item->PValue();
      if (step->LoneCallable()) {
        if (step->FKind == TvxDesignatorItem::Kind::Proc)
          return static_cast<TvxProcVariable*>(item)->CallOutOfLine(step, FNeedResult);
        if (step->FMethod) return CallLoneMethod(step, static_cast<TvxMethodHelper*>(item));
      }
    }
  }
  return DoCalc(Variant::Null(), false);
}

// The walk for a lone call of a host or library method (Abs(x)): the same
// steps, without the walk's bookkeeping. The parent value is Null already
// unless a walk left another.
[[gnu::always_inline]] inline Variant TvxDesignator::LoneMethodCall(TvxDesignatorItem* Step, TvxMethodHelper* Method) {
  const std::size_t argCount = Step->PassArguments();
  Method->SetParentRef(nullptr);
  if (!Method->ParentValue().IsNull()) Method->SetParentValue(Variant::Null());
  Method->SetProg(FProgram);
  Method->SetNeedResult(FNeedResult);
  Variant val = Method->GetValueWithoutParentExact();
  Step->ReturnVarArguments(argCount);
  return val;
}

// Out of line for the general read, whose frame a recursion through script
// procedures carries at every level.
Variant TvxDesignator::CallLoneMethod(TvxDesignatorItem* Step, TvxMethodHelper* Method) {
  return LoneMethodCall(Step, Method);
}

void TvxDesignator::SetValue(const Variant& Value) {
  if (FLateBindingXmlSource) CheckLateBinding();
  TvxParamItem* p = LoneParam();
  if (p && !p->OnSetVarValue && !p->IsReadOnly()) {
    p->PValue() = Value;
    return;
  }
  DoCalc(Value, true);
}

// The walk: each step's item gets its arguments (all evaluated before any is
// assigned, so «g(b, a)» inside g passes the caller's values) and, for a
// member helper, the previous step's item and value; the last step is written
// or read. A script procedure that is running already has its locals saved
// around the call and restored afterwards, also when the call fails.
Variant TvxDesignator::DoCalc(const Variant& AValue, bool AWrite) {
  TvxCustomVariable* ref = nullptr;
  Variant val = Variant::Null();
  TvxCustomHelper* autoInline[4];
  std::vector<TvxCustomHelper*> autoMore;
  std::size_t autoCount = 0;

  const std::size_t n = FItems.size();
  for (std::size_t i = 0; i < n; ++i) {
    auto* step = static_cast<TvxDesignatorItem*>(FItems[i]);
    TvxCustomVariable* item = step->FRef;
    if (!item) continue;
    if (!step->Classified()) step->Classify();
    const bool last = i + 1 == n;

    if (step->FKind == TvxDesignatorItem::Kind::Designator) {
      ref = item;
      val = item->GetValue();
      continue;
    }

    TvxProcVariable* proc =
        step->FKind == TvxDesignatorItem::Kind::Proc ? static_cast<TvxProcVariable*>(item) : nullptr;
    if (proc && !(AWrite && last) && !item->IsMacro()) {
      val = proc->CallOutOfLine(step, !last || FNeedResult);
      ref = item;
      continue;
    }
    const int stackIndex = proc && proc->Executing() ? proc->SaveLocalVariables() : -1;
    try {
      std::size_t argCount;
      if (item->IsMacro()) {
        // A macro receives its arguments' source texts.
        argCount = std::min(step->FParams.size(), step->FItems.size());
        for (std::size_t k = 0; k < argCount; ++k) {
          auto* e = vxAs<TvxExpression>(step->FItems[k]);
          vxWriteParam(step->FParams[k], step->FPlainParams, Variant(e ? e->Source() : String()));
        }
      } else {
        argCount = step->PassArguments();
      }

      if (step->FKind == TvxDesignatorItem::Kind::Helper) {
        auto* helper = static_cast<TvxCustomHelper*>(item);
        helper->SetParentRef(ref);
        helper->SetParentValue(val);
        // A write through the last step edits the parent's stored value: a
        // second reference held here would make it copy the whole array.
        if (AWrite && last) val = Variant::Null();
        helper->SetProg(FProgram);
        if (helper->IsAutoReference()) {
          if (autoCount < 4)
            autoInline[autoCount] = helper;
          else
            autoMore.push_back(helper);
          ++autoCount;
        }
      }
      ref = item;

      if (AWrite && last) {
        item->SetValue(AValue);
      } else {
        item->SetNeedResult(!last || FNeedResult);
        val = item->GetValue();
      }

      step->ReturnVarArguments(argCount);
    } catch (...) {
      if (stackIndex >= 0) proc->RestoreLocalVariables(stackIndex, false, step);
      throw;
    }
    if (stackIndex >= 0) proc->RestoreLocalVariables(stackIndex, false, step);
  }

  // Auto-reference helpers drop what they hold, last remembered first.
  for (std::size_t k = autoCount; k-- > 0;)
    (k < 4 ? autoInline[k] : autoMore[k - 4])->ClearInternalReferences();
  return val;
}

// --- Short-cut designators ---------------------------------------------------------------

Variant TvxStringDesignator::GetValue() {
  std::int32_t i = FRef1->GetValue().AsInteger();
  const String& s = static_cast<TvxStringVariable*>(FRefItem)->Str();
  if (i < 1 || static_cast<std::size_t>(i) > s.size()) throw ERangeError(String(SRangeError));
  return Variant(vxCharText(s[static_cast<std::size_t>(i) - 1]));
}

// The character is replaced in place: the text is made unique first and no
// write hook of the variable runs.
void TvxStringDesignator::SetValue(const Variant& Value) {
  std::int32_t i = FRef1->GetValue().AsInteger();
  String text = Value.AsString();
  String& s = static_cast<TvxStringVariable*>(FRefItem)->PStr();
  if (i < 1 || static_cast<std::size_t>(i) > s.size() || text.empty()) throw ERangeError(String(SRangeError));
  s.set(static_cast<std::size_t>(i) - 1, text[0]);
}

// Every index is evaluated before any is handed to the helper: the helper is
// shared by all paths into the same array, and an index may itself read it.
TvxCustomHelper* TvxArrayDesignator::PrepareHelper() {
  auto* helper = static_cast<TvxCustomHelper*>(FRef1);
  const std::size_t n = std::min(static_cast<std::size_t>(FRef2->Count()), static_cast<std::size_t>(helper->Count()));
  TvxArgBuffer idx(n);
  for (std::size_t k = 0; k < n; ++k) idx[k] = FRef2->Items(static_cast<int>(k))->GetValue();
  for (std::size_t k = 0; k < n; ++k) helper->Params(static_cast<int>(k))->SetValue(idx[k]);
  helper->SetParentRef(FRefItem);
  return helper;
}

// One index into a one-dimensional array held by the variable: the index is
// evaluated (on raw numbers where it can be) and handed to the helper as its
// own preparation does; true when the element may then be reached directly
// (the index is an Integer, stored as it is, and the variable holds such an
// array), false when the helper must do the access (prepared already when
// Helper is set).
void TvxArrayDesignator::ClassifyDirect() {
  auto* helper = static_cast<TvxCustomHelper*>(FRef1);
  FDirect = 2;
  if (helper->ClassType() == TvxArrayHelper::StaticClass() && helper->Count() == 1 && FRef2->Count() == 1 &&
      helper->Params(0)->ClassType() == TvxParamItem::StaticClass()) {
    FIndexExpr = FRef2->Items(0);
    FIndexParam = helper->Params(0);
    if (FIndexExpr) FDirect = 1;
  }
  FIndexRoot = FDirect == 1 ? FIndexExpr->TypedRoot() : nullptr;
  FIndexDepth = FDirect == 1 ? FIndexExpr->TypedDepth() : 1;
  FIndexVar = nullptr;
  if (FIndexRoot && FIndexRoot->Num() == TvxExpressionNode::NumKind::Leaf &&
      FIndexRoot->Leaf() == TvxExpressionNode::LeafKind::Var)
    FIndexVar = static_cast<TvxDesignatorNode*>(FIndexRoot)->Var();
}

// Inlined into the element read and write: the hot path of a[i].
[[gnu::always_inline]] inline bool TvxArrayDesignator::Direct(std::int32_t& Index, TvxCustomHelper*& Helper) {
  auto* helper = static_cast<TvxCustomHelper*>(FRef1);
  if (FDirect == 0) [[unlikely]]
    ClassifyDirect();
  Helper = nullptr;
  if (FDirect != 1) return false;
  TvxParamItem* param = FIndexParam;
  bool typed = false;
  if (TvxExpressionNode* root = FIndexExpr->TypedRoot()) {
    TvxNum r;
    typed = vxTryNumGuarded(root, FIndexExpr->TypedDepth(), r) && r.Type == varInteger;
    if (typed) {
      Index = r.I;
      helper->SetParentRef(FRefItem);
      Helper = helper;
      if (param->OnSetVarValue || param->IsReadOnly()) {
        param->SetValue(Variant(Index));
        return false;
      }
      vxStoreNum(param->PValue(), r);
    }
  }
  if (!typed) {
    Variant idx = FIndexExpr->GetValue();
    helper->SetParentRef(FRefItem);
    Helper = helper;
    if (param->OnSetVarValue || param->IsReadOnly()) {
      param->SetValue(idx);
      return false;
    }
    param->PValue() = idx;
    if (idx.VarType() != varInteger) return false;
    Index = idx.RawInteger();
  }
  const Variant& array = FRefItem->PValue();
  return array.IsArray() && !array.IsByRef() && array.ArrayData()->Bounds.size() == 1;
}

// The generic write stores a value that is not an array as it is.
bool TvxArrayDesignator::StoreNum(const TvxNum& Value) {
  Variant* slot = TypedSlot<true>();
  if (!slot) return false;
  vxStoreNum(*slot, Value);
  return true;
}

// Hot path: a[i] in an expression. An index outside the bounds is the
// general element read's to report.
Variant TvxArrayDesignator::GetValue() {
  std::int32_t i;
  TvxCustomHelper* helper;
  if (Direct(i, helper)) {
    const Variant& array = FRefItem->PValue();
    const TVarArray* a = array.ArrayData();
    const TVarArrayBound& b = a->Bounds[0];
    if (i >= b.LowBound && i <= b.HighBound) return a->Items[static_cast<std::size_t>(i - b.LowBound)];
    return array.GetElement(&i, 1);
  }
  return (helper ? helper : PrepareHelper())->GetValue();
}

// Hot path: a[i] := x. The helper's own copy of the array is dropped first, as
// its write does, so the element is replaced in place. A value that is not an
// array goes into an element of a script array (of Variants) as it is; any
// other write, and an index outside the bounds, is the general element write's.
void TvxArrayDesignator::SetValue(const Variant& Value) {
  std::int32_t i;
  TvxCustomHelper* helper;
  if (Direct(i, helper)) {
    Variant& array = FRefItem->PValue();
    if (helper->ParentValue().ArrayData() && helper->ParentValue().ArrayData() == array.ArrayData())
      helper->SetParentValue(Variant());
    const TVarArray* a = array.ArrayData();
    const TVarArrayBound& b = a->Bounds[0];
    if (a->ElementType == varVariant && !Value.IsArray() && !Value.IsByRef() && i >= b.LowBound &&
        i <= b.HighBound) {
      // The array's only holder edits it in place; a shared one is copied first.
      TVarArray* m = a->refs == 1 ? const_cast<TVarArray*>(a) : array.MutableArray();
      m->Items[static_cast<std::size_t>(i - b.LowBound)] = Value;
      return;
    }
    array.SetElement(&i, 1, Value);
    return;
  }
  (helper ? helper : PrepareHelper())->SetValue(Value);
}

// A lone call found once is made again after a look at its step only, in
// this read's own frame (hot path: every call of a script function in an
// expression comes here); anything else is the general read's.
bool TvxCallDesignator::Fits(const TvxDesignator* D) {
  return D->Count() == 1 && !D->LateBindingXmlSource() && vxAs<TvxProcVariable>(D->Items(0)->FRef);
}

Variant TvxCallDesignator::GetValue() {
  TvxDesignatorItem* step = CurrentLoneCall();
  if (!step) [[unlikely]] {
    // The plan of the arguments was made from the step found last.
    if (FArgPlan) FArgPlan->For = nullptr;
    step = FindLoneCall(false);
    if (!step) return TvxDesignator::GetValue();
  }
  return static_cast<TvxProcVariable*>(step->FRef)->Call(step, FNeedResult, &FArgPlan);
}

bool TvxMethodCallDesignator::Fits(const TvxDesignator* D) {
  if (D->Count() != 1 || D->LateBindingXmlSource()) return false;
  TvxCustomVariable* item = D->Items(0)->FRef;
  return item && item->ClassType() == TvxMethodHelper::StaticClass();
}

Variant TvxMethodCallDesignator::GetValue() {
  TvxDesignatorItem* step = CurrentLoneCall();
  if (!step) [[unlikely]] {
    step = FindLoneCall(true);
    if (!step) return TvxDesignator::GetValue();
  }
  return LoneMethodCall(step, static_cast<TvxMethodHelper*>(step->FRef));
}

// Found before the call is made, so that a recursion takes the short way from
// its first descent.
TvxDesignatorItem* TvxDesignator::FindLoneCall(bool HostMethod) {
  FLoneCall = nullptr;
  if (FLateBindingXmlSource || FItems.size() != 1) return nullptr;
  auto* step = static_cast<TvxDesignatorItem*>(FItems[0]);
  if (!step->FRef) return nullptr;
  if (!step->Classified()) step->Classify();
  const bool fits = HostMethod ? step->FMethod : step->FKind == TvxDesignatorItem::Kind::Proc;
  if (!fits || !step->LoneCallable()) return nullptr;
  FLoneCall = step;
  return step;
}

// --- Set constructors --------------------------------------------------------------------

TvxCustomExpression* TvxSetExpression::Items(int Index) const {
  if (Index < 0 || Index >= Count()) IndexError(Index);
  return static_cast<TvxCustomExpression*>(FItems[static_cast<std::size_t>(Index)]);
}

// A range's high bound is evaluated only when the low test passed.
bool TvxSetExpression::Check(const Variant& Value) {
  const std::size_t n = FItems.size();
  for (std::size_t i = 0; i < n; ++i) {
    auto* e = static_cast<TvxCustomExpression*>(FItems[i]);
    if (!e) continue;  // a gap without a low bound before it
    bool result;
    if (i + 1 == n || FItems[i + 1] != nullptr) {
      result = VarEquals(Value, e->GetValue());
    } else {
      TVarCompare lo = VarCompare(Value, e->GetValue());
      result = false;
      if ((lo == TVarCompare::Greater || lo == TVarCompare::Equal) && i + 2 < n && FItems[i + 2]) {
        TVarCompare hi = VarCompare(Value, static_cast<TvxCustomExpression*>(FItems[i + 2])->GetValue());
        result = hi == TVarCompare::Less || hi == TVarCompare::Equal;
      }
      i += 2;
    }
    if (result) return true;
  }
  return false;
}

Variant TvxSetExpression::GetValue() {
  const std::size_t n = FItems.size();
  Variant arr = Variant::CreateArray({TVarArrayBound{0, static_cast<std::int32_t>(n) - 1}});
  for (std::size_t i = 0; i < n; ++i) {
    auto* e = static_cast<TvxCustomExpression*>(FItems[i]);
    std::int32_t idx = static_cast<std::int32_t>(i);
    arr.SetElement(&idx, 1, e ? e->GetValue() : Variant::Null());
  }
  return arr;
}

}  // namespace vx
