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
// Call protocol (the designator walk and CallFunction follow it):
//   1. if Executing(): index := SaveLocalVariables(), else -1;
//   2. write the argument values into the parameters, in order;
//   3. GetValue (runs the body);
//   4. copy each var parameter's value back into its argument;
//   5. RestoreLocalVariables(index, ...) when an index was saved.
#pragma once

#include <memory>
#include <vector>

#include "engine/vx_items.h"

namespace vx {

class TvxScript;
class TvxDesignatorItem;

// One saved value of a frame.
struct TvxLocalVariablesHelper {
  Variant FValue;
  TvxCustomVariable* FVariableLink;  // not owned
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

  bool Executing() const noexcept { return FExecuting; }
  bool IsFunc() const noexcept { return FIsFunc; }
  TvxScript* Prog() const noexcept { return FProgram.get(); }
  // Saved frames currently on the stack (0 between top-level calls).
  int FrameCount() const noexcept { return FFrameCount; }

private:
  // The items a frame saves, in registry order (recomputed when the registry changes size).
  const std::vector<TvxCustomVariable*>& FrameItems();
  void ResetLocals();

  bool FExecuting = false;
  bool FIsFunc;
  std::unique_ptr<TvxScript> FProgram;
  // Frames 0..FFrameCount-1 are in use; the rest keep their capacity for reuse.
  std::vector<std::vector<TvxLocalVariablesHelper>> FVarsStack;
  int FFrameCount = 0;
  std::vector<TvxCustomVariable*> FFrameItems;
  int FFrameItemsOf = -1;  // the registry size FFrameItems was computed for
};

}  // namespace vx
