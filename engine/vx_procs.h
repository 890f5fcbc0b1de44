// vx_procs: procedures and functions declared in a script.
//
// A TvxProcVariable is an item of the enclosing scope whose value is computed by
// running the procedure's body. Each procedure owns one private TvxScript as its
// local scope (parameters, locals, Result, nested declarations; its root
// statement is the body) for its whole life: there is one local scope per
// procedure, not per call. Recursion works by saving the local values on a
// per-procedure frame stack before a nested call of a procedure that is running
// already, and restoring them afterwards; ordinary calls copy no locals.
//
// A nested call from a designator step usually takes a faster way with the
// same results: the procedure's locals move into an activation of their own
// (one slot per local, parameter and Result, kept for reuse), the outer call's
// values stay where they are, and the return moves the locals back. Only the
// locals that are not parameters nor Result are copied into the new
// activation, as the nested call must see them; nothing is copied back.
// Locals with hooks, text locals, by-reference parameters and arguments that
// are not plain numbers take the save and restore.
//
// Call protocol (Call, the designator walk and CallFunction follow it):
//   1. if Executing(): index := SaveLocalVariables(), else -1;
//   2. write the argument values into the parameters, in order;
//   3. GetValue (runs the body);
//   4. copy each var parameter's value back into its argument;
//   5. RestoreLocalVariables(index, ...) when an index was saved.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/vx_items.h"

namespace vx {

class TvxScript;
class TvxDesignatorItem;
struct TvxArgPlan;
class TvxCustomExpression;

// One slot of an activation: the value, the item it belongs to (fixed when
// the slots are laid out), the storage the item had before the activation
// took it, and whether the nested call starts with the outer call's value (a
// local that is neither a parameter nor the Result).
struct TvxActivationSlot {
  Variant FValue;
  TvxCustomVariable* FItem = nullptr;  // not owned
  Variant* FPrev = nullptr;
  bool FCopy = false;
};

// One saved value of a frame.
struct TvxLocalVariablesHelper {
  Variant FValue;
  TvxCustomVariable* FVariableLink = nullptr;  // not owned
};

class TvxProcVariable : public TvxCustomVariable {
  VX_CLASS(TvxProcVariable, TvxCustomVariable)

public:
  // A read-only item of the result's kind and type name with a new local scope
  // whose parent is AParent (it inherits AParent's UseClassLateBinding); a
  // function gets a "Result" variable of that kind in its scope, as RefItem.
  TvxProcVariable(const String& AName, TvxVarType ATyp, const String& ATypeName, TvxScript* AParent,
                  bool AIsFunc);
  ~TvxProcVariable() override;

  // Calls the procedure; a function's value is its Result, a procedure's Null.
  Variant GetValue() override;

  // Appends a parameter (owned by this item) and registers it by name in the
  // local scope, without that scope owning it.
  void AddParam(TvxParamItem* Param);

  // Pushes a frame with the current values of the local variables, Result and
  // parameters; returns its index.
  int SaveLocalVariables();
  // Writes a saved frame back and drops it; nothing for a negative index. With
  // bSkipVarParams the by-reference parameters keep their values. With dItem
  // (the call site), every by-reference parameter's value as the finished call
  // left it is written into the matching argument after the restore.
  void RestoreLocalVariables(int StackIndex, bool bSkipVarParams, TvxDesignatorItem* dItem);

  // The whole call protocol for a designator step that calls this procedure
  // (arguments from the step's expressions); the value of the call. Call is
  // inline (vx_procs_call.h), for the designator's read of a lone call.
  // Plan: where the lone call keeps the plan of its arguments (none: nullptr).
  inline Variant Call(TvxDesignatorItem* Step, bool NeedResult, std::unique_ptr<TvxArgPlan>* Plan);
  Variant CallOutOfLine(TvxDesignatorItem* Step, bool NeedResult);

  bool Executing() const noexcept { return FExecuting; }
  bool IsFunc() const noexcept { return FIsFunc; }
  TvxScript* Prog() const noexcept { return FProgram.get(); }
  // Saved frames currently on the stack (0 between top-level calls).
  int FrameCount() const noexcept { return FFrameCount; }
  // Activations of nested calls in use (0 between top-level calls).
  std::size_t ActivationCount() const noexcept { return FActivationTop; }

private:
  // How a frame item is saved and restored: a parameter or a plain variable is
  // read and written in its storage when no hook (or conversion) is in the
  // way; anything else goes through its GetValue / SetValue.
  enum class FrameKind : std::uint8_t { Param, VarParam, Variable, Other };
  struct FrameItem {
    TvxCustomVariable* Item;
    FrameKind Kind;
  };
  // The items a frame saves, in registry order (recomputed when the registry changes).
  const std::vector<FrameItem>& FrameItems();
  // The main program this procedure runs under (nullptr when there is none yet).
  inline TvxScript* MainProgram();
  TvxScript* FindMainProgram();
  // The call's own work around the body (the executing flag, Result's reset,
  // the main program's running scope and call chain, the scope's run flags
  // and name, and their clean-up on every way out); Nested: a call made while
  // the procedure runs, whose locals have an activation of their own.
  template <bool Nested>
  inline Variant Invoke();
  // Invoke's work under the main program Main (nullptr: none found).
  template <bool Nested>
  inline Variant InvokeUnder(TvxScript* Main);
  template <bool Nested>
  Variant InvokeAlone();
  template <bool Plain>
  inline void ResetResult();
  void ResetResultSlow();
  void ResetLocals();
  // Writes frame Index's values back into their items, from its item From on
  // (the ones before it are back already).
  void RestoreFrame(std::size_t Index, bool bSkipVarParams, std::size_t From);
  void RestoreLocalVariablesFrom(int StackIndex, bool bSkipVarParams, TvxDesignatorItem* dItem, std::size_t From);
  // The common case of a save and of a restore without var parameters, when
  // every frame item is stored plainly and has no hook: false (nothing done)
  // otherwise.
  bool TrySaveFast(int& Index);
  bool TryRestoreTopFast(int Index);
  // The nested call with the save and restore (Call's way when no activation is made).
  Variant CallSaving(TvxDesignatorItem* Step, bool NeedResult);
  // A new activation for a nested call from Step, its parameters holding the
  // arguments, whose slots go to Slots; false (no local moved) when the call
  // must save and restore.
  inline bool PushActivation(TvxDesignatorItem* Step, std::unique_ptr<TvxArgPlan>* Plan, TvxActivationSlot*& Slots);
  inline bool PlannedArguments(const TvxArgPlan* Plan, TvxActivationSlot* Slots);
  // Every argument on its typed path into its parameter's slot (out of line).
  bool TypedArguments(TvxDesignatorItem* Step, TvxActivationSlot* Slots);
  // An argument other than «v - c» and «v + c» computed into Slot on the typed
  // path of its expression (out of line); false when it is no plain number.
  static bool TypedArgument(TvxCustomExpression* E, Variant& Slot);
  // The plan of Step's arguments for the current layout, made anew (out of line).
  const TvxArgPlan* PlanArguments(TvxDesignatorItem* Step, std::unique_ptr<TvxArgPlan>& Plan);
  // Lays the activation slots out for the current registry; false when they
  // cannot be used (a frame item that is not plain, or activations in use).
  bool PrepareActivations();
  void GrowActivations();
  // The locals go back to the storage they had before the top activation,
  // whose slots are Slots (inline: it ends every nested call).
  inline void PopActivation(TvxActivationSlot* Slots) noexcept;

  bool FExecuting = false;
  bool FIsFunc;
  std::unique_ptr<TvxScript> FProgram;
  // The values of all saved frames, bottom frame first; frame i starts at
  // FFrameStarts[i] and ends where the next one starts (the top at FFrameTop).
  // The storage only grows: the slots above FFrameTop are Empty and kept for
  // the next save, so a recursion allocates only on its first descent and a
  // save is a copy into slots that are there already.
  std::vector<TvxLocalVariablesHelper> FFrameValues;
  std::size_t FFrameTop = 0;
  std::vector<std::size_t> FFrameStarts;
  int FFrameCount = 0;
  std::size_t FrameEnd(std::size_t Index) const noexcept {
    return Index + 1 < FFrameStarts.size() ? FFrameStarts[Index + 1] : FFrameTop;
  }
  // Room for Count more values above the top.
  void ReserveFrame(std::size_t Count);
  // Drops the values from Start to the top (their slots become Empty).
  void TruncateFrames(std::size_t Start) noexcept;
  std::vector<FrameItem> FFrameItems;
  // Parameter i's index in FFrameItems (all parameters are frame items).
  std::vector<std::uint32_t> FParamSlots;
  // Activations of nested calls, innermost at FActivationTop - 1; the slots
  // above the top are Empty and kept for the next nested call. A slot's
  // address stays while the block is in use (only the outer vector moves).
  std::vector<std::unique_ptr<TvxActivationSlot[]>> FActivations;
  std::size_t FActivationTop = 0;
  std::size_t FActivationBlocks = 0;  // FActivations.size()
  std::size_t FActivationSize = 0;  // slots per activation (FFrameItems.size() when made)
  // The registry (its RegistryChanges) the slots are laid out for, and the
  // one FFrameItems was computed for; kNone: not worked out (or not usable).
  static constexpr std::uint64_t kNone = ~std::uint64_t{0};
  std::uint64_t FActivationsOf = kNone;
  // The vxHookChanges count at which every slot's item was found without
  // hooks and writable (kNone: to be looked at).
  std::uint64_t FSlotsPlainAt = kNone;
  // Every item of the slots is without hooks and writable.
  bool SlotsPlain(const TvxActivationSlot* Slots) const noexcept;
  std::uint64_t FFrameItemsOf = kNone;
  bool FFramePlain = false;  // no frame item of kind Other
  TvxVariable* FResult = nullptr;  // the Result variable made with the item (a plain TvxVariable)
  TvxScript* FMain = nullptr;        // found for the parent scope FMainOf
  TvxScript* FMainOf = nullptr;
};

}  // namespace vx
