// vx_designator: access paths and set constructors.
//
// A designator is the run-time object of every access path of a script: a
// variable, a call with arguments, a chain such as «Form.Memo.Lines.Add('x')»,
// an indexed or default property, an array element, a string character. The
// builder resolves each step to an item and records it with its argument
// expressions; at run time the walk (DoCalc) passes each step's value to the
// next as its parent object. Reading yields the last step's value; writing
// assigns to the last step. Three specialised classes short-cut the commonest
// paths: a lone variable, a character of a string variable, an element of a
// declared array variable.
//
// A path the builder could not resolve is kept as its intermediate form, an
// opaque handle only the compiler reads, and compiled on first use (late
// binding) through the registered compiler.
//
// A set expression is a set constructor «[1, 3..5, x]»: element expressions in
// which a nil entry between two expressions marks a range.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/vx_compiler.h"
#include "engine/vx_helper_base.h"

namespace vx {

class TvxScript;
class TvxDesignator;
class TvxParamItem;
class TvxProcVariable;
class TvxMethodHelper;
class TvxDesignatorItem;
struct TvxNum;

// How a lone call's nested calls of a script procedure compute their
// arguments into the slots of the procedure's activation, worked out at the
// first such call for the procedure's current layout, from the lone call's
// step (a plan is given up when the step is looked for again). An
// argument «v - c» or «v + c» (an Integer variable and constant) is computed
// from the two in place; any other takes the typed path of its expression.
struct TvxArgPlan {
  enum class Kind : std::uint8_t { Typed, IntMinus, IntPlus };
  struct Arg {
    void* Source;          // Typed: the expression (or nullptr); else the variable
    const Variant* Const;  // the constant's value (not Typed)
    std::uint32_t Slot;    // the parameter's slot in an activation
    Kind K;
  };
  const TvxProcVariable* For = nullptr;
  std::uint64_t Of = 0;  // the procedure's activation layout it was made for
  std::uint32_t Count = 0;
  std::unique_ptr<Arg[]> Args;
};

// One step of a path: the item it invokes and its argument expressions (owned,
// one per parameter of the item).
class TvxDesignatorItem : public TvxItemList {
  VX_CLASS(TvxDesignatorItem, TvxItemList)

public:
  explicit TvxDesignatorItem(TvxCustomVariable* ARef = nullptr, const TvxSourcePos& ASourcePos = TvxSourcePos())
      : FRef(ARef), FSourcePos(ASourcePos) {}

  void Add(TvxCustomExpression* Argument) { TvxItemList::Add(Argument); }
  TvxCustomExpression* Items(int Index) const;

  // The item this step invokes (not owned).
  TvxCustomVariable* FRef;
  TvxSourcePos FSourcePos;
  // Set by the builder on a step that received its arguments in square brackets.
  bool FFlag = false;

private:
  friend class TvxDesignator;
  friend class TvxCallDesignator;
  friend class TvxMethodCallDesignator;
  friend class TvxProcVariable;

  // What the walk does with FRef, worked out once per item (and again when FRef changes).
  // Param: a TvxParamItem itself, whose value is its storage (no hook, no conversion on read).
  enum class Kind : std::uint8_t { Plain, Param, Designator, Proc, Helper };
  void Classify();
  // A call's arguments into its parameters, and by-reference parameters back
  // (inline, in vx_callargs.h).
  inline std::size_t PassArguments();
  void PassSeveralArguments(std::size_t ArgCount);
  inline void ReturnVarArguments(std::size_t ArgCount);
  // Whether the classification below describes FRef as it is now: the same
  // item, with as many parameters (FRef set).
  bool Classified() const noexcept { return FClassified == FRef && FParamCount == FRef->Count(); }
  // Whether a read of a path of this step alone may make its call as
  // classified, without the walk: the classification is current and the item
  // is no macro (a macro receives its arguments' source texts, which only the
  // walk passes). FRef set.
  bool LoneCallable() const noexcept {
    if (!Classified() || FRef->IsMacro()) [[unlikely]]
      return false;
    return true;
  }
  // (The small fields follow FFlag, in one word.)
  Kind FKind = Kind::Plain;
  bool FHasVarParams = false;
  bool FPlainParams = false;  // every parameter is a TvxParamItem itself: its write stores as is
  bool FMethod = false;       // a Helper step whose item is a TvxMethodHelper itself
  // A call of a script procedure with an argument for every parameter, all
  // passed by value into plain parameters.
  bool FValueArgs = false;
  int FParamCount = 0;  // FParams.size(), to compare with the item's Count()
  TvxCustomVariable* FClassified = nullptr;  // the FRef the cache below describes
  TvxPtrVector<TvxParamItem*> FParams;
};

// Where a declared array's elements are for a typed element path
// (TvxArrayDesignator::PlanSlot).
struct TvxSlotPlan {
  const Variant* Index = nullptr;     // the lone index variable's storage, else nullptr:
  TvxExpressionNode* Root = nullptr;  // the index's typed tree and its depth
  int Depth = 1;
  Variant* Items = nullptr;  // the elements, from the low bound
  std::int32_t Low = 0;
  std::uint32_t Span = 0;  // the high bound less the low bound
};

enum TvxDesignatorKind : std::uint8_t { dkOther = 0, dkVariable = 1, dkStringArray = 2, dkArray = 3 };

class TvxDesignator : public TvxCustomVariable {
  VX_CLASS(TvxDesignator, TvxCustomVariable)

public:
  explicit TvxDesignator(TvxScript* AProgram);
  ~TvxDesignator() override;

  // Steps, in path order (owned).
  void Add(TvxDesignatorItem* Step) {
    TvxItemList::Add(Step);
    FLoneCall = nullptr;
  }
  TvxDesignatorItem* Items(int Index) const;
  // Removes and frees the last step (the builder backs out of a step this way).
  void DeleteLast();

  // Sets the static kind, the read-only flag and the designator kind from the
  // last step; the builder then moves the contents of a dkVariable,
  // dkStringArray or dkArray designator into the matching specialised class.
  void Finalize();
  // Takes over another designator's contents: the step lists are exchanged and
  // kind, FRef1, FRef2, FTyp, FTypeName, FIsReadOnly and FRefItem copied.
  void Borrow(TvxDesignator* ADesignator);
  // Compiles a deferred path, once.
  void CheckLateBinding();

  Variant GetValue() override;
  void SetValue(const Variant& Value) override;

  TvxDesignatorKind Kind() const noexcept { return FKind; }
  TvxScript* Program() const noexcept { return FProgram; }
  TvxScript* MainProg() const noexcept { return FMainProg; }
  TvxCustomVariable* Ref1() const noexcept { return FRef1; }
  TvxDesignatorItem* Ref2() const noexcept { return FRef2; }
  const TvxLateBindingSource* LateBindingXmlSource() const noexcept { return FLateBindingXmlSource.get(); }
  // The saved intermediate form of a path to resolve at run time (owned).
  void SetLateBindingXmlSource(std::unique_ptr<TvxLateBindingSource> Source);
  // Gives the saved form up (to the designator that borrows this one's steps).
  std::unique_ptr<TvxLateBindingSource> ReleaseLateBindingXmlSource() noexcept {
    return std::move(FLateBindingXmlSource);
  }

  // The parameter this designator names alone (one step, no arguments), or
  // nullptr: such a path is read and written in the parameter's storage.
  TvxParamItem* LoneParam();
  // The variable a lone variable designator names (one step without
  // arguments or brackets, nothing deferred), or nullptr: such a path is
  // wholly given by its variable, its step's position and its scope.
  TvxCustomVariable* LoneVariable() const;

protected:
  Variant DoCalc(const Variant& AValue, bool AWrite);
  Variant CallLoneMethod(TvxDesignatorItem* Step, TvxMethodHelper* Method);
  // The body of CallLoneMethod (inline, in the designators' own file).
  inline Variant LoneMethodCall(TvxDesignatorItem* Step, TvxMethodHelper* Method);
  // The remembered lone call step, while its item is the one it was
  // classified for and takes as many arguments (hot: every read of a lone call).
  TvxDesignatorItem* CurrentLoneCall() const noexcept {
    TvxDesignatorItem* step = FLoneCall;
    return step && step->LoneCallable() ? step : nullptr;
  }
  // Classifies the one step and remembers it when it is a call of a script
  // procedure (HostMethod false) or of a method helper (true); else nullptr.
  TvxDesignatorItem* FindLoneCall(bool HostMethod);

  TvxDesignatorKind FKind = dkOther;
  TvxScript* FMainProg;
  TvxScript* FProgram;
  TvxCustomVariable* FRef1 = nullptr;
  TvxDesignatorItem* FRef2 = nullptr;
  std::unique_ptr<TvxLateBindingSource> FLateBindingXmlSource;
  // For a TvxCallDesignator (a TvxMethodCallDesignator), its step once a read
  // has found it a lone call of a script procedure (of a method helper);
  // nullptr: not known, or not such a call. Forgotten when the steps change.
  TvxDesignatorItem* FLoneCall = nullptr;
};

// A lone variable: reads and writes go straight to it.
class TvxVariableDesignator : public TvxDesignator {
  VX_CLASS(TvxVariableDesignator, TvxDesignator)

public:
  using TvxDesignator::TvxDesignator;
  Variant GetValue() override { return FRefItem->GetValue(); }
  void SetValue(const Variant& Value) override { FRefItem->SetValue(Value); }
};

// A character of a string variable, read and written in place. A position
// outside 1..length, or an empty text written, raises ERangeError.
class TvxStringDesignator : public TvxDesignator {
  VX_CLASS(TvxStringDesignator, TvxDesignator)

public:
  using TvxDesignator::TvxDesignator;
  Variant GetValue() override;
  void SetValue(const Variant& Value) override;
};

// An element of a declared array variable, through the variable's element helper.
class TvxArrayDesignator : public TvxDesignator {
  VX_CLASS(TvxArrayDesignator, TvxDesignator)

public:
  using TvxDesignator::TvxDesignator;
  Variant GetValue() override;
  void SetValue(const Variant& Value) override;

  // The typed element paths: one index computed on raw numbers into a
  // one-dimensional array of Variants held by the variable alone. TypedSlot
  // is the element such a path reads or writes; StoreNum writes a typed
  // number there. There is no slot (nothing changed) whenever the generic
  // element access could do anything else: another index kind, an index
  // outside the bounds (the generic access raises the error), a shared or
  // by-reference array, another element kind, a hook on the index parameter.
  // Neither hands the index to the element helper: every generic access hands
  // it over first.
  bool StoreNum(const TvxNum& Value);
  // The element's slot for the typed paths, or nullptr (inline, in
  // vx_designator_elem.h). A slot to write (Write) is in an array that no
  // other value shares.
  template <bool Write>
  [[gnu::always_inline]] inline Variant* TypedSlot();
  // TypedSlot in two halves: PlanSlot tests what holds for every index (the
  // hooks, the array and its bounds) and records where the slots are, false
  // when no index would have a slot; vxPlannedSlot then finds the index's
  // slot (inline, in vx_designator_elem.h). A plan stays true while no hook
  // is set and no array is stored, freed or shared: a loop's iterations that
  // only go the statements' fast ways use one plan.
  template <bool Write>
  [[gnu::always_inline]] inline bool PlanSlot(TvxSlotPlan& Plan);

private:
  TvxCustomHelper* PrepareHelper();
  bool Direct(std::int32_t& Index, TvxCustomHelper*& Helper);
  void ClassifyDirect();  // sets FDirect (and the index and parameter with 1) on first use
  std::uint8_t FDirect = 0;  // 0 not yet known, 1 a single index into a plain element helper, 2 neither
  TvxCustomExpression* FIndexExpr = nullptr;  // with FDirect 1: the index and the helper's parameter
  TvxParamItem* FIndexParam = nullptr;
  // With FDirect 1: the index's typed root and its depth, and the variable it
  // reads when it is a lone variable (nullptr otherwise).
  TvxExpressionNode* FIndexRoot = nullptr;
  int FIndexDepth = 1;
  TvxCustomVariable* FIndexVar = nullptr;
};

// A path that is one call of a script procedure (the builder's choice for
// such a path): the call is made in the read's own frame.
class TvxCallDesignator : public TvxDesignator {
  VX_CLASS(TvxCallDesignator, TvxDesignator)

public:
  using TvxDesignator::TvxDesignator;
  // Whether D is such a path: one step, resolved to a script procedure.
  static bool Fits(const TvxDesignator* D);
  Variant GetValue() override;

private:
  std::unique_ptr<TvxArgPlan> FArgPlan;  // made by the first nested call from the current step
};

// A path that is one call of a host or library method by its name alone
// (Abs(x)), the builder's choice for such a path: the call goes from the read
// straight to the method, as the walk would make it.
class TvxMethodCallDesignator : public TvxDesignator {
  VX_CLASS(TvxMethodCallDesignator, TvxDesignator)

public:
  using TvxDesignator::TvxDesignator;
  // Whether D is such a path: one step, resolved to a method helper itself.
  static bool Fits(const TvxDesignator* D);
  Variant GetValue() override;
};

// A set constructor. Entries are element expressions (owned); a nil entry
// between two expressions makes them a range low..high.
class TvxSetExpression : public TvxCustomVariable {
  VX_CLASS(TvxSetExpression, TvxCustomVariable)

public:
  TvxSetExpression() : TvxCustomVariable(String(), fvtVariant, String()) {}

  void Add(TvxCustomExpression* Entry) { TvxItemList::Add(Entry); }  // nullptr marks a range
  TvxCustomExpression* Items(int Index) const;

  // Membership without building the array; entries are evaluated lazily, left
  // to right, and only as far as needed.
  bool Check(const Variant& Value);
  // The set as an array [0..count-1]; a range gap is Null: «[1, 3..5]» gives 1, 3, Null, 5.
  Variant GetValue() override;
};

}  // namespace vx
