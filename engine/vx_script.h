// vx_script: the script object.
//
// TvxScript is at once a scope (a sorted, name-indexed registry of items with a
// parent scope behind it), a program (source lines, syntax type, error state,
// run flags) and the registration interface through which hosts and library
// modules publish types, constants, variables, enumerations and objects. The
// same class serves as the local scope of every script procedure and as the
// shared global unit that holds the libraries' vocabulary.
//
// The registry is kept sorted by the upper-case form of each name (locale-aware,
// so Latin and Cyrillic letters fold alike); a look-up is a binary search that
// lands on the first of equal names, and an insertion goes in front of equal
// names, so the newest of several same-named entries is the one found.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <vector>

#include "engine/vx_compiler.h"
#include "engine/vx_helpers.h"
#include "engine/vx_items.h"
#include "rtl/vx_classes.h"

namespace vx {

class TvxScript;
class TvxRTTIModule;
using TvxRTTIModuleClass = TvxRTTIModule* (*)(TvxScript* AScript);
class TvxClassVariable;
class TvxStatement;
class TvxProcVariable;
class TComponent;
class TStream;

using TvxRunLineEvent = std::function<void(TvxScript* Sender, const String& UnitName, const String& SourcePos)>;
// How ShowMessage shows a text.
using TvxShowMessageEvent = std::function<void(const String& Msg)>;

// The source of Random and Randomize. Until Randomize seeds it from the clock
// it starts from a fixed seed (or the one given), so runs repeat.
class TvxRandomGenerator {
public:
  TvxRandomGenerator() = default;
  explicit TvxRandomGenerator(std::uint64_t Seed) : FGenerator(Seed) {}
  void Randomize();
  // Uniform in [0, 1).
  double Next() { return static_cast<double>(FGenerator() >> 11) * 0x1.0p-53; }

private:
  std::mt19937_64 FGenerator;
};

// One script procedure call in progress, as the main program keeps them: a
// chain from the innermost call outwards. The record lives in the C++ frame of
// the call, so keeping it costs two pointer writes per call.
struct TvxCallFrame {
  TvxProcVariable* Proc;     // the procedure running
  const TvxSourcePos* CallerPos;   // the position of the statement that made the call (nullptr: not known)
  TvxCallFrame* Caller;      // the call this one was made from; nullptr for a call from the main program
};

// One line of a call stack view: a running procedure (an empty name stands
// for the main program) and the position executing in it.
struct TvxCallStackEntry {
  String ProcName;
  String SourcePos;
};
using TvxGetUnitEvent = std::function<void(TvxScript* Sender, const String& UnitName, String& UnitText)>;

// The run-control flags of a script object (the main program or a procedure's
// scope): break, continue and exit travel outwards through the statement lists
// until a loop or the procedure call clears them; terminated stops every list
// before its next statement. They sit side by side so that a statement list
// tests all four with one load after each statement.
struct TvxRunFlags {
  bool FBreakCalled = false;
  bool FContinueCalled = false;
  bool FExitCalled = false;
  bool FTerminated = false;
  bool AnyRunFlag() const noexcept {
    std::uint32_t w;
    std::memcpy(&w, this, sizeof w);
    return w != 0;
  }
  void ClearRunFlags() noexcept {
    constexpr std::uint32_t w = 0;
    std::memcpy(static_cast<void*>(this), &w, sizeof w);
  }
};
static_assert(sizeof(TvxRunFlags) == sizeof(std::uint32_t));

// A library method given by texts that live as long as the program (a row of a
// library's table): see TvxScript::AddLibraryMethod.
struct TvxLibraryMethod {
  std::u16string_view Syntax;
  std::u16string_view Category;
  Variant (*Routine)(TObject* Instance, const TClass* ClassType, const String& MethodName, TvxMethodHelper* Caller);
};

// The name of a plain library signature «function|procedure NAME[(params)][: Type]»
// and the type names reading it would look up, found without reading it;
// false for a text only reading can tell about (see AddLibraryMethod).
bool vxScanLibrarySignature(std::u16string_view Syntax, std::u16string_view& Name,
                            std::vector<std::u16string_view>& Types);

class TvxScript : public TObject, public TvxRunFlags {
  VX_CLASS(TvxScript, TObject)

public:
  TvxScript();
  ~TvxScript() override;

  // --- Registry -------------------------------------------------------------------------
  // Inserts Item under Name; an item is stamped with this object's AddedBy. The
  // script object owns the entry's object unless AOwned is false (parameters a
  // procedure also lists in its local scope).
  void Add(const String& Name, TObject* Item, bool AOwned = true);
  int Count() const noexcept { return static_cast<int>(FItems.size()); }
  // Counts the entries added and taken out so far: what was worked out from
  // the registry holds while this stays the same.
  std::uint64_t RegistryChanges() const noexcept { return FRegistryChanges; }
  TObject* Items(int Index) const;
  const String& ItemNames(int Index) const;
  // Takes Item's entry out without destroying it; an unregistered Item is a list error.
  void Remove(TObject* Item);
  // Destroys every entry but library modules and library items; forgets the
  // per-unit line lists and the error texts.
  virtual void Clear();
  void ClearItems(TvxAddedBy Owner);
  void RemoveItems(TvxAddedBy Owner);
  // The first entry of Name here, if it is an item.
  TvxCustomVariable* FindLocal(const String& Name) const;
  // FindLocal here, then along the parent chain.
  TvxCustomVariable* Find(const String& Name) const;
  // Find, when what it finds is a class.
  TvxClassVariable* FindClass(const String& Name) const;

  // --- Registration ---------------------------------------------------------------------
  virtual void AddType(const String& TypeName, TvxVarType ParentType);
  virtual void AddConst(const String& Name, const String& Typ, const Variant& Value);
  virtual void AddVariable(const String& Name, const String& Typ, const Variant& Value);
  virtual void AddEnum(const String& Typ, const String& Names);
  virtual void AddEnumSet(const String& Typ, const String& Names);
  virtual void AddObject(const String& Name, TObject* Obj);

  // --- Registration of host methods, classes and components (vx_script_register.cpp) --
  // A host method from its signature text (ParseMethodSyntax), added under its
  // name with no duplicate check (a later method of a name hides an earlier
  // one). Description defaults to the method's name.
  virtual TvxMethodHelper* AddMethod(const String& Syntax, TvxCallMethodNewEvent CallEvent,
                                     const String& Category = String(), const String& Description = String());
  virtual TvxMethodHelper* AddMethod(const String& Syntax, TvxCallMethodEvent CallEvent,
                                     const String& Category = String(), const String& Description = String());
  // AddMethod(Row.Syntax, Row.Routine, Row.Category) with its helper made when
  // the entry is first reached (a look-up or Items), not now: a
  // unit registers a few hundred library methods and a program uses a handful.
  // Every path sees what AddMethod would have given. A row whose signature the
  // registration cannot vouch for (anything but a plain ASCII signature whose
  // type names this object already defines), or any row registered into an
  // object of a derived class (which may override AddMethod to see them), is
  // added by AddMethod at once.
  void AddLibraryMethod(const TvxLibraryMethod& Row);
  // For a library method of this object or of a class registered here whose
  // signature is to be read later: true when reading it now would find each
  // of Types among this object's own entries (none of them named OwnKey); the
  // method then counts as pending, and a change to those entries makes every
  // pending one first. PendingMade tells that one has been made.
  bool DeferLibrary(const std::vector<std::u16string_view>& Types, std::u16string_view OwnKey);
  void PendingMade() const noexcept { --FPendingCount; }
  // A class item for AClass (nullptr when the name is visible already); it
  // starts with the default property of a registered ancestor.
  virtual TvxClassVariable* AddClass(const TClass* AClass, const String& Ancestor);
  // Registers Form's class (as a TForm, TDataModule or TFrame descendant) unless
  // it is registered, gives it a member per owned component, and adds Form
  // itself as an object variable named by Form's name.
  virtual void AddComponent(TComponent* Form);
  virtual void AddForm(TComponent* Form);

  // Instantiates every registered library module into this object, once.
  void AddRTTI();
  // Instantiates the chosen module classes, in order, into this object, once:
  // a unit with a chosen set of libraries (see libraries/vx_libraries.h). An
  // empty set still counts as added, so Evaluate adds nothing to a scope that
  // sees this object.
  void AddRTTI(const std::vector<TvxRTTIModuleClass>& Modules);
  void ClearRTTI();

  // Reads the value of the item Name can see, or Null; a write to a name nothing
  // can see adds a Variant variable.
  Variant GetVariables(const String& Name) const;
  void SetVariables(const String& Name, const Variant& Value);

  // The name of the procedure whose body runs (the running procedure's, while one runs).
  String ProgName() const;
  void SetProgName(const String& Value);

  // Calls the first OnRunLine handler along the parent chain.
  void RunLine(const String& UnitName, const String& SourcePos);
  // Records that the line of APos (the text before its first colon) carries a statement.
  void AddCodeLine(const String& UnitName, const TvxSourcePos& APos);
  void AddCodeLine(const String& UnitName, const String& APos) { AddCodeLine(UnitName, TvxSourcePos(APos)); }
  bool IsExecutableLine(int LineN, const String& UnitName) const;

  // --- Properties -----------------------------------------------------------------------
  TStringList* Lines() const noexcept { return FLines.get(); }
  void SetLines(const TStrings& Value) { FLines->Assign(const_cast<TStrings*>(&Value)); }
  TStringList* Macros() const noexcept { return FMacros.get(); }
  TStringList* IncludePath() const noexcept { return FIncludePath.get(); }
  const String& SyntaxType() const noexcept { return FSyntaxType; }
  void SetSyntaxType(const String& Value) { FSyntaxType = Value; }
  TvxScript* Parent() const noexcept { return FParent; }
  void SetParent(TvxScript* Value) noexcept { FParent = Value; }
  const String& ErrorMsg() const noexcept { return FErrorMsg; }
  const String& ErrorPos() const noexcept { return FErrorPos; }
  const String& ErrorUnit() const noexcept { return FErrorUnit; }
  bool IsRunning() const noexcept { return FIsRunning; }
  bool MainProg() const noexcept { return FMainProg; }
  TvxScript* ProgRunning() const noexcept { return FProgRunning; }
  bool ExtendedCharset() const noexcept { return FExtendedCharset; }
  void SetExtendedCharset(bool Value) noexcept { FExtendedCharset = Value; }
  bool UseClassLateBinding() const noexcept { return FUseClassLateBinding; }
  void SetUseClassLateBinding(bool Value) noexcept { FUseClassLateBinding = Value; }
  bool EvaluteRiseError() const noexcept { return FEvaluteRiseError; }
  bool ClearLocalVars() const noexcept { return FClearLocalVars; }
  void SetClearLocalVars(bool Value) noexcept { FClearLocalVars = Value; }
  TvxAddedBy AddedBy() const noexcept { return FAddedBy; }
  void SetAddedBy(TvxAddedBy Value) noexcept { FAddedBy = Value; }
  bool RTTIAdded() const noexcept { return FRTTIAdded; }

  // --- Per-object services --------------------------------------------------------------
  // Each is found from the script object at work (vxActiveScript) along the
  // Parent chain: the first object that has one set serves. Without any, the
  // process defaults serve (vxSetShowMessageHandler, vxSetDiagnosticHandler)
  // and Random draws from a generator of the thread's own.
  TvxShowMessageEvent OnShowMessage;
  TvxDiagnosticHandler OnDiagnostic;
  std::shared_ptr<TvxRandomGenerator> RandomGenerator;

  // --- Events ---------------------------------------------------------------------------
  TvxGetUnitEvent OnGetILUnit;
  TvxGetUnitEvent OnGetUnit;
  TvxRunLineEvent OnRunLine;
  TvxGetVariableValueEvent OnGetVarValue;
  TvxSetVariableValueEvent OnSetVarValue;

  // --- Running (vx_script_run.cpp) ------------------------------------------------------
  // The compiled root statement: created empty with the object; Clear and
  // ClearItems clear its children.
  TvxStatement* Statement() const noexcept { return FStatement; }
  // Runs the root statement as the main program. Run-time errors propagate
  // with ErrorPos set to this object's statement that was executing.
  void Execute();
  // Sets the exit and terminated flags here and, recursively, in the local
  // scope of every script procedure registered here: running lists stop
  // before their next statement.
  void Terminate();
  // Calls the script procedure Name (Find when sGlobal, else FindLocal) with
  // the elements of the array Params as arguments, first element to first
  // parameter; Null when Name is not a script procedure.
  Variant CallFunction(const String& Name, const Variant& Params, bool sGlobal);
  // CallFunction1: CallFunction that copies results back; afterwards element i
  // of Params holds parameter i's value.
  Variant CallFunction1(const String& Name, Variant& Params, bool sGlobal);
  // CallFunction2: CallFunction given the procedure item itself instead of its name.
  Variant CallFunction2(TvxProcVariable* Func, const Variant& Params);
  // --- Stopping a run and limiting it (vx_runscope.h) ------------------------------------
  // Asks the run of this object that is in progress (Execute, CallFunction,
  // Evaluate, or a Compile computing constants) to stop. Safe to call from any
  // thread, e.g. a window's Stop button while a worker thread runs the script.
  // The run stops within a fraction of a millisecond of cheap statements, at
  // its next statement or loop test, or inside a long library operation such
  // as sorting a string list; it then ends as Terminate ends it: the lists stop,
  // Execute returns normally. A request made while nothing runs is forgotten
  // when the next run starts.
  void RequestStop() noexcept { FStopRequested.store(true, std::memory_order_relaxed); }
  bool StopRequested() const noexcept { return FStopRequested.load(std::memory_order_relaxed); }
  // Budgets for each run of this object (0: none, the default). A step is a
  // statement, a loop test or a unit of work of a long library operation; the
  // time is wall-clock seconds from the start of the run. A run that exceeds
  // a budget stops like a stop request but then raises EAbort with the message
  // "Step limit exceeded" or "Time limit exceeded", ErrorPos at the main
  // program's statement that was running. A script's try ... except does not
  // catch it, and loops with empty bodies are covered.
  void SetStepLimit(std::uint64_t Steps) noexcept { FStepLimit = Steps; }
  std::uint64_t StepLimit() const noexcept { return FStepLimit; }
  void SetTimeLimit(double Seconds) noexcept { FTimeLimit = Seconds > 0 ? Seconds : 0; }
  double TimeLimit() const noexcept { return FTimeLimit; }
  std::atomic<bool> FStopRequested{false};


  // The script procedures running under this main program, for debuggers.
  // CallDepth is their number (0 while only the main program's own statements
  // run; a recursion counts every level). CallStack lists them innermost
  // first, each with the position executing in it: the innermost one's current
  // statement, then for each caller the statement that made the call; the last
  // entry is the main program itself (empty ProcName). Meant to be read from
  // the per-line hook or a host callback of this program's run.
  int CallDepth() const noexcept { return FCallDepth; }
  std::vector<TvxCallStackEntry> CallStack() const;
  TvxCallFrame* FCallTop = nullptr;  // the innermost call (nullptr: none)
  int FCallDepth = 0;
  // Finds the OnRunLine handler for this object's statements once (the first
  // object along the parent chain that has one); Execute and every procedure
  // call do this, so statements need not walk the chain.
  void ResolveRunLine() {
    TvxScript* s = this;
    while (s && !s->OnRunLine) s = s->FParent;
    FRunLineTarget = s;
    FRunLineResolved = true;
    FRunLineNone = !s;
  }
  void ForgetRunLine() noexcept {
    FRunLineResolved = false;
    FRunLineNone = false;
  }
  TvxScript* FRunLineTarget = nullptr;  // the object whose OnRunLine handles this one's statements
  bool FRunLineResolved = false;        // false: statements walk the parent chain (RunLine)
  bool FRunLineNone = false;            // resolved, and no handler: one test per statement

  // --- Compiling (vx_script_compile.cpp) ------------------------------------------------
  // Translates Lines in the dialect SyntaxType and builds the program into this
  // object (items into the registry, statements into Statement). False on a
  // syntax or build error, described by ErrorMsg, ErrorPos and ErrorUnit; only an
  // unknown language raises. Earlier items and statements stay: Clear first.
  bool Compile();
  // Compile, then Execute when that succeeded; the result of Compile.
  bool Run();
  // Translates Lines and writes the intermediate program to Stream instead of
  // building it; false (and nothing written) on a syntax error.
  bool GetILCode(TStream* Stream);
  // Builds the program from an intermediate program read from Stream; errors
  // as Compile (an unreadable document is an error of the build).
  bool SetILCode(TStream* Stream);
  // The value of Expression, compiled as a function in a temporary scope whose
  // parent is the running procedure's scope (else this object). When it does
  // not compile: the error message as text, and EvaluteRiseError is true.
  Variant Evaluate(const String& Expression);
  // Takes a compile's outcome as ErrorMsg, ErrorPos and ErrorUnit (all empty
  // on success); whether it succeeded.
  bool StoreCompileResult(const TvxCompileResult& Result);

  // --- Program state the translator, builder and statements work on directly ----------
  String FErrorMsg;
  String FErrorPos;
  String FErrorUnit;
  bool FIsRunning = false;
  bool FMainProg = false;
  TvxScript* FProgRunning = nullptr;
  // The position of the statement most recently started here: a pointer to
  // that statement's position text (storing a pointer costs nothing per
  // statement, copying the text a reference count). Clear resets it.
  const TvxSourcePos* FLastSourcePos = nullptr;
  String LastSourcePos() const { return FLastSourcePos ? FLastSourcePos->Text() : String(); }
  String FProgName;
  bool FEvaluteRiseError = false;

protected:
  struct Entry {
    String Key;  // the upper-case name: the sort key
    String Name;
    TObject* Obj;
    bool Owned;
    TvxCustomVariable* Var;  // Obj as an item, or nullptr: found once, when added
    // A library method whose helper is not made yet (Obj and Var are null
    // until then), and the AddedBy it was registered under.
    const TvxLibraryMethod* Pending = nullptr;
    TvxAddedBy PendingBy = vxAddedByNone;
  };
  Variant EvaluateNow(const String& Expression);
  // Index of the first entry whose key is not less than Key.
  size_t LowerBound(std::u16string_view Key) const;
  TvxCustomVariable* FindKey(std::u16string_view Key) const;
  TvxCustomVariable* FindKeySorted(std::u16string_view Key) const;  // FindKey by the binary search
  // A hash index of the keys of a large registry (FIndexFrom entries or
  // more), made at its first look-up and kept by every addition: a look-up
  // compares one key instead of a dozen, and a key nobody registered is
  // answered without a search. Removing entries drops the index.
  struct IndexSlot {
    String Key;
    TvxCustomVariable* Var = nullptr;
    std::uint32_t Hash = 0;
    std::uint8_t State = 0;  // 0 a free slot, 1 Var is the first entry's item, 2 search the entries
  };
  static constexpr std::size_t FIndexFrom = 48;
  IndexSlot& SlotOf(std::u16string_view Key, std::uint32_t Hash) const;
  void IndexKey(const String& Key, TvxCustomVariable* Var, bool Search) const;
  void BuildIndex() const;
  void DropIndex() noexcept;
  void DestroyEntry(size_t Index);
  // Destroys the entries Chosen picks, in registry order or Backwards.
  template <class Pred>
  void DestroyEntries(Pred Chosen, bool Backwards);
  bool IsLibraryEntry(const Entry& E) const;
  // Makes the helper of a pending entry (AddLibraryMethod); the entry stays where it is.
  void MakePending(Entry& E) const;
  void MakeAllPending() const;
  // Whether a change to the entries of Key could change what a pending
  // entry's signature reads (its type names): then the pending ones are made first.
  bool TouchesPending(std::u16string_view Key) const;
  bool TouchesWord(std::u16string_view Key) const;  // Key is among FPendingWords

  TvxAddedBy FAddedBy = vxAddedByNone;
  bool FExtendedCharset = false;
  // Mutable because a look-up completes a pending entry in place.
  mutable std::vector<Entry> FItems;
  mutable std::vector<IndexSlot> FIndex;  // empty (no index), or a power of two of slots
  mutable std::size_t FIndexUsed = 0;
  mutable int FPendingCount = 0;
  std::uint64_t FRegistryChanges = 0;
  std::vector<String> FPendingWords;  // upper-case type names the pending signatures read, sorted
  std::unique_ptr<TStringList> FLines;
  std::unique_ptr<TStringList> FMacros;
  TvxScript* FParent = nullptr;
  bool FRTTIAdded = false;
  String FSyntaxType = u"PascalScript";
  // Per unit name (upper case), the line numbers that carry a statement,
  // ascending and each once (statements arrive in source order, mostly: a
  // line is appended, or else inserted in its place).
  std::map<String, std::vector<int>> FUnitLines;
  std::vector<int>* FLastLines = nullptr;  // the lines AddCodeLine filled last, and their unit
  String FLastLinesUnit;
  std::unique_ptr<TStringList> FIncludePath;
  bool FUseClassLateBinding = false;
  bool FClearLocalVars = false;
  std::uint64_t FStepLimit = 0;
  double FTimeLimit = 0;
  TvxStatement* FStatement;  // owned
};

// --- Library modules ---------------------------------------------------------------------

// The base of library modules: a module registers its vocabulary into FScript in
// its constructor. The registry holds module classes, here factory functions.
class TvxRTTIModule : public TObject {
  VX_CLASS(TvxRTTIModule, TObject)

public:
  explicit TvxRTTIModule(TvxScript* AScript) : FScript(AScript) {}

protected:
  TvxScript* FScript;
};

// The registry of module classes, in registration order; nullptr after shutdown.
// Libraries register from static initialisers; a host that changes the list
// does so before threads start scripts (AddRTTI reads it under a lock, but the
// list itself is the host's to change).
std::vector<TvxRTTIModuleClass>* vxRTTIModules();
// Appends a module class. The system library registers itself first.
void vxRegisterRTTIModule(TvxRTTIModuleClass AClass, bool AFirst = false);
void vxUnregisterRTTIModule(TvxRTTIModuleClass AClass);

// The global unit holding the libraries' vocabulary: one per thread, created on
// the thread's first call (every registered module is instantiated into it) and
// destroyed when the thread ends (the main thread's at program end), after
// which this returns nullptr on that thread. One per thread because library
// items keep per-call state and a unit's Strings may not cross threads.
TvxScript* vxGlobalUnit();

// The script object whose compile, run or call is under way on this thread
// (the innermost), or nullptr. Libraries find the per-object services from it.
TvxScript* vxActiveScript() noexcept;
// Makes Script the active one for as long as it lives.
class TvxActiveScript {
public:
  explicit TvxActiveScript(TvxScript* Script) noexcept;
  ~TvxActiveScript();
  TvxActiveScript(const TvxActiveScript&) = delete;
  TvxActiveScript& operator=(const TvxActiveScript&) = delete;

private:
  TvxScript* FSaved;
};

// The services in effect for the active script object (see OnShowMessage):
// the first handler set along its Parent chain, or nullptr.
const TvxShowMessageEvent* vxFindShowMessageHandler();
const TvxDiagnosticHandler* vxFindDiagnosticHandler();
// The generator along the chain, else the thread's own.
TvxRandomGenerator& vxRandomGenerator();

}  // namespace vx
