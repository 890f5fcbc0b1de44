// vx_iexpression: expression trees.
//
// Every expression of a script is a binary tree of node objects owned by one
// TvxExpression. The builder does not parse expressions: it hands the items of
// an expression over in source order, each an operand (AddConst, AddDesignator,
// AddSet) or an operator text, brackets included (AddOperator), and the tree
// shapes itself by operator priority (smaller binds tighter; equal priorities
// associate to the left). Finalize then removes the sentinel root, computes the
// static kind of every node and reports the first type error; Optimize rewrites
// «x := x op e» for the assignment statement. Evaluation is a recursive
// GetValue on the root: operands are computed into stack temporaries, nothing
// is allocated for scalar values, and a plain variable read is a pointer
// dereference and a Variant copy.
//
// The node classes are declared here so that tests can look at a tree's shape;
// the builder needs only TvxExpression.
#pragma once

#include <cstdint>

#include "engine/vx_helper_base.h"
#include "engine/vx_rundepth.h"
#include "engine/vx_sourcetext.h"

namespace vx {

class TvxScript;
class TvxDesignator;
class TvxSetExpression;
class TvxClassVariable;
struct TvxNum;

enum TvxOperatorType : std::uint8_t {
  opNone = 0,
  opGreat = 1,
  opLess = 2,
  opLessEq = 3,
  opGreatEq = 4,
  opNonEq = 5,
  opEq = 6,
  opPlus = 7,
  opMinus = 8,
  opOr = 9,
  opXor = 10,
  opMul = 11,
  opDivFloat = 12,
  opDivInt = 13,
  opMod = 14,
  opAnd = 15,
  opShl = 16,
  opShr = 17,
  opLeftBracket = 18,
  opRightBracket = 19,
  opNot = 20,
  opUnMinus = 21,
  opIn = 22,
  opIs = 23,
};

// --- Nodes -------------------------------------------------------------------------------

// A node owns FLeft and FRight; FParent is a back reference. Destroying a node
// frees its subtree without recursion, so a tree of any depth goes safely.
//
// A node is no item: a program holds tens of thousands of them, so it carries
// only what a tree needs (its kind and type name, its links, its typed
// function) and computes its value through GetValue; a constant leaf holds
// its value, a designator leaf what it reads. Only an operator (for its
// errors) and a designator leaf (for the path it may make) keep a position.
class TvxExpressionNode : public TObject {
  VX_CLASS(TvxExpressionNode, TObject)

public:
  TvxExpressionNode() noexcept = default;
  ~TvxExpressionNode() override;

  // Nodes come from the item pool, as items do (vx_itempool.h).
  static void* operator new(std::size_t Size) { return vxItemAlloc(Size); }
  static void operator delete(void* P, std::size_t Size) noexcept { vxItemFree(P, Size); }

  virtual Variant GetValue() = 0;
  // The static kind (and the type name a class kind carries), set when built
  // and, for an operator, by the expression's typing.
  TvxVarType Typ() const noexcept { return FTyp; }
  void SetTyp(TvxVarType Value) noexcept { FTyp = Value; }
  const String& TypeName() const noexcept { return FTypeName; }
  void SetTypeName(const String& Value) { FTypeName = Value; }
  TvxTypeRec TypeRec() const { return {FTyp, FTypeName}; }
  // A constant leaf's value (LeafKind Const only).
  inline Variant& PValue() noexcept;

  virtual int Priority() const = 0;
  // Attaches Node as FLeft when that is empty, else as FRight when that is
  // empty, and sets Node's parent; false (Node not taken) when both are taken.
  bool AddNode(TvxExpressionNode* Node);
  // Clears whichever child refers to Node.
  void RemoveNode(TvxExpressionNode* Node);

  TvxExpressionNode* Left() const noexcept { return FLeft; }
  TvxExpressionNode* Right() const noexcept { return FRight; }
  TvxExpressionNode* Parent() const noexcept { return FParent; }

  // How the operator nodes read a leaf without its virtual GetValue: Const
  // and Var in place (a constant; a plain variable or parameter, unless it
  // has a read hook), which has no side effect; Path through the designator
  // node's item (any other designator leaf).
  enum class LeafKind : std::uint8_t { None, Const, Var, Path };
  LeafKind Leaf() const noexcept { return FLeaf; }

  // The typed path (vx_iexpression_num.cpp). A subtree made only of numeric or
  // Boolean constants, plain variables and the operators below has no side
  // effect, so it may be computed on raw numbers and, when a value's kind, a
  // hook, an overflow or a zero divisor says no, computed again by the generic
  // nodes with the same result and error. NumRoot marks the top of such a
  // subtree: the only node where the typed path is tried.
  // Elem is a leaf reading an element of a declared array whose index is itself
  // typed (and reads no element): computed through its function like an operator.
  enum class NumKind : std::uint8_t {
    None, Leaf, Add, Sub, Mul, DivFloat, DivInt, Mod, Less, Great, LessEq, GreatEq, Eq, NonEq, And, Or, Not, Neg, Elem
  };
  NumKind Num() const noexcept { return FNum; }
  bool NumRoot() const noexcept { return FNumRoot; }
  // Computes this typed node on raw numbers (chosen by the builder for the
  // operator and the shapes of its operands); a result of kind varEmpty when
  // the generic nodes must. The result comes back in registers, not through
  // memory the caller reads again.
  using NumFn = TvxNum (*)(TvxExpressionNode* Node);
  NumFn NumFunc() const noexcept { return FNumFn; }

protected:
  friend class TvxExpression;
  // The small fields first: they share the last word of the object's fields.
  TvxVarType FTyp = fvtVariant;
  LeafKind FLeaf = LeafKind::None;
  NumKind FNum = NumKind::None;
  bool FNumRoot = false;
  TvxExpressionNode* FLeft = nullptr;
  TvxExpressionNode* FRight = nullptr;
  TvxExpressionNode* FParent = nullptr;
  NumFn FNumFn = nullptr;
  String FTypeName;
};

// A number or Boolean computed on the typed path: Type is varInteger, varDouble
// or varBoolean (varEmpty from a node's NumFn: no typed result).
struct TvxNum {
  TVarType Type;
  union {
    std::int32_t I;
    double D;
    bool B;
  };
  Variant ToVariant() const noexcept {
    return Type == varInteger ? Variant(I) : Type == varDouble ? Variant(D) : Variant(B);
  }
};

// Stores a typed number into a value: the payload is overwritten in place
// when the value has that kind already, else the value is replaced.
// (Out of line: replacing a value of another kind, which may release its payload.)
void vxReplaceWithNum(Variant& Target, const TvxNum& R) noexcept;
[[gnu::always_inline]] inline void vxStoreNum(Variant& Target, const TvxNum& R) noexcept {
  if (Target.VarType() != R.Type) [[unlikely]] {
    vxReplaceWithNum(Target, R);
    return;
  }
  if (R.Type == varInteger)
    Target.SetRawInteger(R.I);
  else if (R.Type == varDouble)
    Target.SetRawDouble(R.D);
  else
    Target.SetRawBoolean(R.B);
}

// Left op Right on the typed path for + - * /, as VarOp would compute it; false
// where VarOp would do anything else (Out is then unspecified).
bool vxNumOp(TVarOp Op, const TvxNum& Left, const TvxNum& Right, TvxNum& Out);
// A stored Integer, Double or Boolean as a typed number; false for any other kind.
[[gnu::always_inline]] inline bool vxNumOfValue(const Variant& V, TvxNum& Out) {
  const TVarType t = V.VarType();
  if (t == varInteger) {
    Out.Type = varInteger;
    Out.I = V.RawInteger();
    return true;
  }
  if (t == varDouble) {
    Out.Type = varDouble;
    Out.D = V.RawDouble();
    return true;
  }
  if (t != varBoolean) return false;
  Out.Type = varBoolean;
  Out.B = V.AsBoolean();
  return true;
}
// Computes a typed node (the top of a typed subtree, or a typed leaf) on raw
// numbers; false when the generic nodes must compute it (nothing has been
// changed then).
[[gnu::always_inline]] inline bool vxTryNum(TvxExpressionNode* Node, TvxNum& Out) {
  Out = Node->NumFunc()(Node);
  return Out.Type != varEmpty;
}
// vxTryNum for the root of a whole typed expression of tree depth Depth. A
// typed computation calls no script code, so its nested calls end where they
// start: a shallow tree's few small frames fit in the half of the stack the
// run-depth limit leaves uncounted, and only a deep tree reserves its depth
// on the guard.
inline constexpr int vxUnguardedTypedDepth = 8;
// (vxTryNumGuarded and vxNodeValue follow the leaf classes.)

// A leaf holding a constant; its kind follows the constant's value kind.
class TvxOperandNode : public TvxExpressionNode {
  VX_CLASS(TvxOperandNode, TvxExpressionNode)

public:
  explicit TvxOperandNode(const Variant& Value);
  int Priority() const override { return 0; }
  Variant GetValue() override { return FValue; }

private:
  friend class TvxExpressionNode;
  Variant FValue;
};

inline Variant& TvxExpressionNode::PValue() noexcept { return static_cast<TvxOperandNode*>(this)->FValue; }

// A leaf reading a designator. FVar is what is read at run time: the variable
// or parameter itself when the designator names one alone, else the designator.
//
// Most leaves read a lone variable or parameter (a path of one step without
// arguments), and such a leaf keeps no path object: it holds the variable and
// the scope the path would have been made in, and makes the path the first
// time something asks for it (Designator). What the path would report (its
// kind, type name, read-only flag) the leaf keeps itself.
class TvxDesignatorNode : public TvxExpressionNode {
  VX_CLASS(TvxDesignatorNode, TvxExpressionNode)

public:
  explicit TvxDesignatorNode(TvxDesignator* ADesignator);  // takes ownership
  ~TvxDesignatorNode() override;
  int Priority() const override { return 0; }
  // The leaf for D (taking ownership): a lone read, with D freed, when D is
  // a lone variable or parameter, else a leaf holding D. A lone read's
  // position is its step's, which the path made later is given (a leaf's
  // own position is read nowhere else).
  static TvxDesignatorNode* Make(TvxDesignator* D);
  Variant GetValue() override;

  // The path; a lone read's is made (at the leaf's position) on the first ask.
  TvxDesignator* Designator();
  // The path of a leaf that has one (made with it, or made since); nullptr
  // for a lone read.
  TvxDesignator* PathIfMade() const noexcept { return IsLone() ? nullptr : static_cast<TvxDesignator*>(FPath); }
  // The path of a leaf made with one (an element read of a declared array).
  TvxDesignator* OwnPath() const noexcept { return static_cast<TvxDesignator*>(FPath); }
  TvxCustomVariable* Var() const noexcept { return FVar; }
  // A lone read without a path object (yet).
  bool IsLone() const noexcept { return FLone != Lone::No && !FPathMade; }

  // What the path reports, without making it: whether it may be written;
  // the item its first step invokes (nullptr for a path without steps); the
  // variable it names alone when it is a lone variable path (not a
  // parameter's), else nullptr.
  bool PathReadOnly() const;
  TvxCustomVariable* FirstItem() const;
  TvxCustomVariable* LoneVariable() const;
  // Writes through the path, as its SetValue does.
  void SetPathValue(const Variant& Value);
  // A lone read's position is its step's; any other leaf's its own.
  const TvxSourcePos& Position() const noexcept { return FSourcePos; }
  void SetSourcePos(const TvxSourcePos& Value) { FSourcePos = Value; }

private:
  enum class Lone : std::uint8_t { No, Variable, Param };
  TvxDesignatorNode(TvxCustomVariable* AVar, Lone AKind, const TvxDesignator* AFrom);

  // The path (TvxDesignator*, owned) unless a lone read that has not made
  // it, whose scope (TvxScript*) this is then.
  void* FPath;
  TvxSourcePos FSourcePos;
  TvxCustomVariable* FVar;
  // FVar is a plain TvxVariable or a parameter: read its stored value directly
  // unless it has a read hook.
  bool FDirect;
  Lone FLone = Lone::No;
  bool FPathMade = false;
  bool FReadOnly = false;  // a lone read's path may not be written
};

// The typed functions of «v - c» and «v + c» on Integers (v a variable, c a
// constant, the operands read through the operator's FOperand): the commonest
// arguments of a recursion, which the call computes in place as these do.
extern const TvxExpressionNode::NumFn vxIntVarMinusConst;
extern const TvxExpressionNode::NumFn vxIntVarPlusConst;
// The typed functions of «v < c», «v > c», «v <= c», «v >= c», «v = c» and
// «v <> c» on Integers, in that order (NumKind Less to NonEq): the commonest
// conditions of a recursion's if, which it computes in place as these do.
extern const TvxExpressionNode::NumFn vxIntVarConstCompare[6];

// A typed leaf's value: its constant, or its variable's storage unless a read
// hook is set.
[[gnu::always_inline]] inline bool vxLeafNum(TvxExpressionNode* Leaf, TvxNum& Out) {
  if (Leaf->Leaf() == TvxExpressionNode::LeafKind::Const) return vxNumOfValue(Leaf->PValue(), Out);
  TvxCustomVariable* v = static_cast<TvxDesignatorNode*>(Leaf)->Var();
  return !v->OnGetVarValue && vxNumOfValue(v->PValue(), Out);
}
// vxTryNumGuarded for a root that is a typed operator (a NumRoot).
[[gnu::always_inline]] inline bool vxTryNumTree(TvxExpressionNode* Root, int Depth, TvxNum& Out) {
  if (Depth <= vxUnguardedTypedDepth) return vxTryNum(Root, Out);
  TvxDepthGuard guard(Depth);
  return vxTryNum(Root, Out);
}
// A typed leaf (a lone constant, variable or parameter: an index, an argument,
// the right side of «x := x + 1») is read in place, without the call.
[[gnu::always_inline]] inline bool vxTryNumGuarded(TvxExpressionNode* Root, int Depth, TvxNum& Out) {
  if (Root->Num() == TvxExpressionNode::NumKind::Leaf) return vxLeafNum(Root, Out);
  return vxTryNumTree(Root, Depth, Out);
}
// The value of any node: the typed path first where the node is a NumRoot.
inline Variant vxNodeValue(TvxExpressionNode* Node) {
  if (Node->NumRoot()) {
    TvxNum r;
    if (vxTryNum(Node, r)) return r.ToVariant();
  }
  return Node->GetValue();
}

// A leaf holding a set constructor written in place.
class TvxSetNode : public TvxExpressionNode {
  VX_CLASS(TvxSetNode, TvxExpressionNode)

public:
  explicit TvxSetNode(TvxSetExpression* ASetExpression);  // takes ownership
  ~TvxSetNode() override;
  int Priority() const override { return 0; }
  Variant GetValue() override;
  TvxSetExpression* SetExpression() const noexcept { return FSetExpression; }

private:
  TvxSetExpression* FSetExpression;
};

class TvxOperatorNode : public TvxExpressionNode {
  VX_CLASS(TvxOperatorNode, TvxExpressionNode)

public:
  TvxOperatorNode(TvxOperatorType AOp, int APriority) : FOp(AOp), FPriority(APriority) {}
  int Priority() const override { return FPriority; }
  TvxOperatorType Op() const noexcept { return FOp; }
  bool OptimizeBool() const noexcept { return FOptimizeBool; }
  // A typed operator's leaf operands (0 left, 1 right), one hop nearer than
  // through the leaf node: the variable or parameter a variable leaf reads
  // (its storage is looked up at each read, as an activation may move it), or
  // the value a constant leaf holds. Null for an operand that is not a leaf.
  TvxCustomVariable* OperandVar(int Side) const noexcept { return static_cast<TvxCustomVariable*>(FOperand[Side]); }
  const Variant* OperandConst(int Side) const noexcept { return static_cast<const Variant*>(FOperand[Side]); }
  // Where the operator stands (its errors' position).
  const TvxSourcePos& Position() const noexcept { return FSourcePos; }
  String SourcePos() const { return FSourcePos.Text(); }
  void SetSourcePos(const TvxSourcePos& Value) { FSourcePos = Value; }

protected:
  friend class TvxExpression;
  TvxSourcePos FSourcePos;
  TvxOperatorType FOp;
  bool FOptimizeBool = false;  // both operands are statically Boolean: and/or short-circuit
  int FPriority;
  void* FOperand[2] = {nullptr, nullptr};
};

// One class per operator; each overrides GetValue only.
#define VX_OPERATOR_NODE(Name, Op, Prio)                          \
  class Name : public TvxOperatorNode {                           \
    VX_CLASS(Name, TvxOperatorNode)                               \
                                                                  \
  public:                                                         \
    Name() : TvxOperatorNode(Op, Prio) {}                         \
    Variant GetValue() override;                                  \
  };
VX_OPERATOR_NODE(TNoneNode, opNone, 7)
VX_OPERATOR_NODE(TGreatNode, opGreat, 4)
VX_OPERATOR_NODE(TLessNode, opLess, 4)
VX_OPERATOR_NODE(TLessEqNode, opLessEq, 4)
VX_OPERATOR_NODE(TGreatEqNode, opGreatEq, 4)
VX_OPERATOR_NODE(TNonEqNode, opNonEq, 4)
VX_OPERATOR_NODE(TEqNode, opEq, 4)
VX_OPERATOR_NODE(TPlusNode, opPlus, 3)
VX_OPERATOR_NODE(TStrCatNode, opPlus, 3)
VX_OPERATOR_NODE(TMinusNode, opMinus, 3)
VX_OPERATOR_NODE(TOrNode, opOr, 3)
VX_OPERATOR_NODE(TXorNode, opXor, 3)
VX_OPERATOR_NODE(TMulNode, opMul, 2)
VX_OPERATOR_NODE(TDivFloatNode, opDivFloat, 2)
VX_OPERATOR_NODE(TDivIntNode, opDivInt, 2)
VX_OPERATOR_NODE(TModNode, opMod, 2)
VX_OPERATOR_NODE(TAndNode, opAnd, 2)
VX_OPERATOR_NODE(TShlNode, opShl, 2)
VX_OPERATOR_NODE(TShrNode, opShr, 2)
VX_OPERATOR_NODE(TNotNode, opNot, 1)
VX_OPERATOR_NODE(TUnMinusNode, opUnMinus, 1)
VX_OPERATOR_NODE(TInNode, opIn, 4)
// Bracket nodes live only while a tree is built.
VX_OPERATOR_NODE(TLeftBracketNode, opLeftBracket, 6)
VX_OPERATOR_NODE(TRightBracketNode, opRightBracket, 5)
#undef VX_OPERATOR_NODE

// Class membership: the right child is a designator node naming a class item.
class TIsNode : public TvxOperatorNode {
  VX_CLASS(TIsNode, TvxOperatorNode)

public:
  TIsNode() : TvxOperatorNode(opIs, 4) {}
  Variant GetValue() override;

private:
  const TClass* FClass = nullptr;  // resolved on first evaluation
};

// --- The expression ----------------------------------------------------------------------

class TvxExpression : public TvxCustomExpression {
  VX_CLASS(TvxExpression, TvxCustomExpression)

public:
  explicit TvxExpression(TvxScript* AScript);
  ~TvxExpression() override;

  // Operands, each inserted below the insertion point (AddOperand).
  void AddConst(const Variant& Value);
  // As AddConst; a constant of class kind is typed as a Variant.
  void AddConstWithType(const Variant& Value, TvxVarType Typ);
  void AddDesignator(TvxDesignator* Designator);        // takes ownership
  void AddSet(TvxSetExpression* SetExpression);         // takes ownership
  void AddOperand(TvxExpressionNode* Node);
  // An operator text (upper-cased for the look-up): " ", the six comparisons,
  // "+", "STRCAT", "-", "OR", "XOR", "*", "/", "DIV", "MOD", "AND", "SHL", "SHR",
  // "(", ")", "NOT", "UNMINUS", "IN", "IS". The raw text "(", "unminus" or "not"
  // is inserted as a prefix item. An unknown text or a ")" without its "("
  // raises an Exception (the builder never produces either).
  void AddOperator(const String& Op);

  // What Finalize found wrong: nothing (Msg empty), or the first operator
  // (post-order: left and deeper first) that lacks an operand or whose
  // operands do not combine, with the message to report and the operator's
  // position (empty when the program carries no positions).
  struct TError {
    String Msg;
    String Pos;
    explicit operator bool() const noexcept { return !Msg.empty(); }
  };
  // Finishes the tree, checks that every operator has its operands, and types it.
  TError Finalize();
  // Rewrites «x := x op e» (and «x := e op x» for + and * on numbers) into «e»,
  // returning the operator as the modificator ("+", "-", "*", "/"), or " " when
  // the expression stays as it is. Designator is the assignment's target.
  String Optimize(TvxDesignator* Designator);
  // The item an assignment may read instead of the expression: the variable of
  // a lone variable designator, the designator of another lone designator;
  // else nullptr (a lone constant is no item: it is the tree's root).
  TvxCustomVariable* SingleItem() const;

  Variant GetValue() override;
  // Writes through the root designator when the expression is assignable.
  void SetValue(const Variant& Value) override;

  // The expression's source text (what a macro routine receives for it).
  String Source() const { return FSource.Text(); }
  void SetSource(const String& Value) { FSource = TvxSourceSpan::Of(Value); }
  // The source text as where it lies in the program's text.
  void SetSource(TvxSourceSpan Value) noexcept { FSource = std::move(Value); }
  TvxScript* Script() const noexcept { return FScript; }
  TvxExpressionNode* Root() const noexcept { return FNode; }
  // The depth of the finished tree: the units its evaluation reserves (kept
  // as the typed depth, which is the same on the typed path).
  int Depth() const noexcept { return FTypedDepth; }

private:
  void ComputeDepth();
  // Tags the nodes the typed path can compute and marks the tops of their subtrees.
  void MarkTyped();

  TvxExpressionNode* FCurNode;
  TvxExpressionNode* FNode;
  TvxScript* FScript;
  TvxSourceSpan FSource;
};

}  // namespace vx
