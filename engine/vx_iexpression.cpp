// Building expression trees: insertion by priority, typing, the assignment
// rewrite. The operators' evaluation is in vx_iexpression_ops.cpp.
//
// Nothing here recurses over the tree: typing walks it in post-order with an
// explicit stack and nodes free their subtrees iteratively, so a script may
// hold an expression of any length; only its evaluation is recursive, and that
// is bounded by the run-depth guard.
#include "engine/vx_iexpression.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <vector>

#include "engine/vx_classvar.h"
#include "engine/vx_designator.h"
#include "engine/vx_iconst.h"
#include "engine/vx_itools.h"
#include "engine/vx_rundepth.h"
#include "engine/vx_script.h"
#include "engine/vx_workstack.h"
#include "rtl/vx_exception.h"
#include "rtl/vx_unicode.h"

namespace vx {

// --- Nodes -------------------------------------------------------------------------------

TvxExpressionNode::~TvxExpressionNode() {
  if (!FLeft && !FRight) return;
  TvxWorkStack<TvxExpressionNode*> pending;
  if (FLeft) pending.push_back(FLeft);
  if (FRight) pending.push_back(FRight);
  FLeft = FRight = nullptr;
  while (!pending.empty()) {
    TvxExpressionNode* n = pending.back();
    pending.pop_back();
    if (n->FLeft) pending.push_back(n->FLeft);
    if (n->FRight) pending.push_back(n->FRight);
    n->FLeft = n->FRight = nullptr;
    delete n;
  }
}

bool TvxExpressionNode::AddNode(TvxExpressionNode* Node) {
  if (!FLeft)
    FLeft = Node;
  else if (!FRight)
    FRight = Node;
  else
    return false;
  if (Node) Node->FParent = this;
  return true;
}

void TvxExpressionNode::RemoveNode(TvxExpressionNode* Node) {
  if (FLeft == Node)
    FLeft = nullptr;
  else if (FRight == Node)
    FRight = nullptr;
}

namespace {

// The static kind of a constant.
TvxVarType KindOfValue(const Variant& v) {
  switch (v.VarType()) {
    case varBoolean: return fvtBool;
    case varSingle: case varDouble: case varCurrency: return fvtFloat;
    case varInt64: return fvtInt64;
    case varUString: case varString: case varOleStr: return fvtString;
    default: return fvtInt;
  }
}

}  // namespace

TvxOperandNode::TvxOperandNode(const Variant& Value) : FValue(Value) {
  FTyp = KindOfValue(Value);
  FLeaf = LeafKind::Const;
}

TvxDesignatorNode::TvxDesignatorNode(TvxDesignator* ADesignator) {
  FPath = ADesignator;
  FTyp = ADesignator->Typ();
  FTypeName = ADesignator->TypeName();
  FVar = vxAs<TvxVariableDesignator>(ADesignator) ? ADesignator->RefItem() : ADesignator;
  FDirect = FVar && FVar->ClassType() == TvxVariable::StaticClass();
  // A parameter's read is its stored value, hook or not.
  if (TvxParamItem* p = FVar == ADesignator ? ADesignator->LoneParam() : nullptr) {
    FVar = p;
    FDirect = true;
  }
  FLeaf = FDirect ? LeafKind::Var : LeafKind::Path;
}

TvxDesignatorNode::TvxDesignatorNode(TvxCustomVariable* AVar, Lone AKind, const TvxDesignator* AFrom) {
  FPath = AFrom->Program();
  FVar = AVar;
  FLone = AKind;
  FTyp = AFrom->Typ();
  FTypeName = AFrom->TypeName();
  FReadOnly = AFrom->IsReadOnly();
  FDirect = AKind == Lone::Param || AVar->ClassType() == TvxVariable::StaticClass();
  FLeaf = FDirect ? LeafKind::Var : LeafKind::Path;
}

TvxDesignatorNode* TvxDesignatorNode::Make(TvxDesignator* D) {
  std::unique_ptr<TvxDesignator> owned(D);
  Lone kind = Lone::No;
  if (D->LoneVariable()) {
    kind = Lone::Variable;
  } else if (!D->LateBindingXmlSource() && D->Count() == 1 && D->NeedResult()) {
    TvxDesignatorItem* step = D->Items(0);
    TvxCustomVariable* item = step->FRef;
    if (item && step->Count() == 0 && !step->FFlag && D->ClassType() == TvxDesignator::StaticClass() &&
        D->LoneParam() == item)
      kind = Lone::Param;
  }
  if (kind == Lone::No) return new TvxDesignatorNode(owned.release());
  auto* node = new TvxDesignatorNode(D->Items(0)->FRef, kind, D);
  node->FSourcePos = D->Items(0)->FSourcePos;
  return node;
}

TvxDesignatorNode::~TvxDesignatorNode() {
  if (!IsLone()) delete static_cast<TvxDesignator*>(FPath);
}

// The path the builder would have made: one step on the variable or
// parameter at the leaf's position, in the leaf's scope, reporting what the
// leaf was built with.
TvxDesignator* TvxDesignatorNode::Designator() {
  if (IsLone()) {
    auto* scope = static_cast<TvxScript*>(FPath);
    std::unique_ptr<TvxDesignator> d(FLone == Lone::Variable ? new TvxVariableDesignator(scope)
                                                             : new TvxDesignator(scope));
    d->Add(new TvxDesignatorItem(FVar, Position()));
    d->Finalize();
    d->SetTyp(FTyp);
    d->SetTypeName(FTypeName);
    d->SetIsReadOnly(FReadOnly);
    FPath = d.release();
    FPathMade = true;
  }
  return static_cast<TvxDesignator*>(FPath);
}

bool TvxDesignatorNode::PathReadOnly() const {
  if (IsLone()) return FReadOnly;
  return static_cast<TvxDesignator*>(FPath)->IsReadOnly();
}

TvxCustomVariable* TvxDesignatorNode::FirstItem() const {
  if (IsLone()) return FVar;
  auto* d = static_cast<TvxDesignator*>(FPath);
  return d->Count() > 0 ? d->Items(0)->FRef : nullptr;
}

TvxCustomVariable* TvxDesignatorNode::LoneVariable() const {
  if (IsLone()) return FLone == Lone::Variable ? FVar : nullptr;
  auto* d = static_cast<TvxDesignator*>(FPath);
  return vxAs<TvxVariableDesignator>(d) ? d->RefItem() : nullptr;
}

// A lone variable's path writes the variable; a lone parameter's stores into
// it unless a write hook or the read-only flag says otherwise, which the
// path's own write handles.
void TvxDesignatorNode::SetPathValue(const Variant& Value) {
  if (IsLone()) {
    if (FLone == Lone::Variable) {
      FVar->SetValue(Value);
      return;
    }
    if (!FVar->OnSetVarValue && !FVar->IsReadOnly()) {
      FVar->PValue() = Value;
      return;
    }
  }
  Designator()->SetValue(Value);
}

TvxSetNode::TvxSetNode(TvxSetExpression* ASetExpression) : FSetExpression(ASetExpression) {
  FTyp = fvtVariant;
  FLeaf = LeafKind::None;
}

TvxSetNode::~TvxSetNode() { delete FSetExpression; }

// --- Building ----------------------------------------------------------------------------

namespace {

// The sentinel root an expression is built under lives until Finalize; the
// thread keeps a few spare ones for the expressions that follow, so that a
// program's thousands of expressions do not each make and free one. The
// table is trivially destructible (usable while the thread ends); the spare
// nodes go when the thread's objects do, and no more are kept after that.
struct TSpareSentinels {
  static constexpr int Capacity = 16;
  TvxExpressionNode* Nodes[Capacity];
  int Count;  // -1: the thread is ending
};
thread_local TSpareSentinels tSpare;

struct TSpareSentinelsRelease {
  ~TSpareSentinelsRelease() {
    while (tSpare.Count > 0) delete tSpare.Nodes[--tSpare.Count];
    tSpare.Count = -1;
  }
};

TvxExpressionNode* TakeSentinel() {
  if (tSpare.Count > 0) return tSpare.Nodes[--tSpare.Count];
  return new TNoneNode();
}

// Node is a sentinel without children or parent.
void GiveSentinel(TvxExpressionNode* Node) {
  if (tSpare.Count < 0 || tSpare.Count == TSpareSentinels::Capacity) {
    delete Node;
    return;
  }
  if (tSpare.Count == 0) {
    static thread_local TSpareSentinelsRelease release;  // made once per thread, on first use
    (void)release;
  }
  tSpare.Nodes[tSpare.Count++] = Node;
}

}  // namespace

TvxExpression::TvxExpression(TvxScript* AScript)
    : TvxCustomExpression(String(), fvtVariant, String()), FScript(AScript) {
  FNode = FCurNode = TakeSentinel();
  FIsReadOnly = true;  // until Finalize finds a designator at the root
}

TvxExpression::~TvxExpression() { delete FNode; }

namespace {

// Every operator node has a priority above 0 and every operand node 0, so
// building and typing tell them apart without a dynamic_cast.
inline TvxOperatorNode* AsOperator(TvxExpressionNode* n) noexcept {
  return n && n->Priority() > 0 ? static_cast<TvxOperatorNode*>(n) : nullptr;
}

}  // namespace

// An operand (or prefix item) goes below an operator that waits for one; an
// operand straight after an operand, or after an operator that has both of
// its operands, is a malformed program, not something to drop.
void TvxExpression::AddOperand(TvxExpressionNode* Node) {
  std::unique_ptr<TvxExpressionNode> owned(Node);
  if (!AsOperator(FCurNode) || !FCurNode->AddNode(Node))
    throw Exception(String(SOperatorExpected));
  owned.release();
  FCurNode = Node;
}

void TvxExpression::AddConst(const Variant& Value) { AddOperand(new TvxOperandNode(Value)); }

void TvxExpression::AddConstWithType(const Variant& Value, TvxVarType Typ) {
  auto* node = new TvxOperandNode(Value);
  if (Typ == fvtClass) node->SetTyp(fvtVariant);
  AddOperand(node);
}

void TvxExpression::AddDesignator(TvxDesignator* Designator) {
  TvxDesignatorNode* node = TvxDesignatorNode::Make(Designator);
  // A lone read keeps its step's position, where its path is made.
  if (!node->IsLone()) node->SetSourcePos(FSourcePos);
  AddOperand(node);
}

void TvxExpression::AddSet(TvxSetExpression* SetExpression) { AddOperand(new TvxSetNode(SetExpression)); }

namespace {

TvxOperatorNode* CreateOperatorNode(const String& Op) {
  // Upper-cased in place: no operator's name is longer than the buffer.
  char16_t upper[8];
  const std::u16string_view op = Op.view();
  const std::size_t n = std::min(op.size(), std::size(upper));
  for (std::size_t i = 0; i < n; ++i)
    upper[i] = op[i] >= u'a' && op[i] <= u'z' ? static_cast<char16_t>(op[i] - 32) : op[i];
  const std::u16string_view v = op.size() <= std::size(upper) ? std::u16string_view(upper, n) : std::u16string_view();
  // By length, then by text: one or two comparisons for any operator.
  switch (v.size()) {
    case 1:
      switch (v[0]) {
        case u' ': return new TNoneNode();
        case u'>': return new TGreatNode();
        case u'<': return new TLessNode();
        case u'=': return new TEqNode();
        case u'+': return new TPlusNode();
        case u'-': return new TMinusNode();
        case u'*': return new TMulNode();
        case u'/': return new TDivFloatNode();
        case u'(': return new TLeftBracketNode();
        case u')': return new TRightBracketNode();
        default: break;
      }
      break;
    case 2:
      if (v == u"<=") return new TLessEqNode();
      if (v == u">=") return new TGreatEqNode();
      if (v == u"<>") return new TNonEqNode();
      if (v == u"OR") return new TOrNode();
      if (v == u"IN") return new TInNode();
      if (v == u"IS") return new TIsNode();
      break;
    case 3:
      if (v == u"DIV") return new TDivIntNode();
      if (v == u"MOD") return new TModNode();
      if (v == u"AND") return new TAndNode();
      if (v == u"NOT") return new TNotNode();
      if (v == u"XOR") return new TXorNode();
      if (v == u"SHL") return new TShlNode();
      if (v == u"SHR") return new TShrNode();
      break;
    case 6:
      if (v == u"STRCAT") return new TStrCatNode();
      break;
    case 7:
      if (v == u"UNMINUS") return new TUnMinusNode();
      break;
    default: break;
  }
  throw Exception(String(SInvalidOperator) + u"'" + Op + u"'");
}

}  // namespace

// Prefix items go below the insertion point like operands. A ")" climbs to its
// "(" and puts the bracketed subtree in the bracket's place. A binary operator
// climbs from the insertion point while the nodes above bind at least as tight
// (so equal priorities associate to the left), takes the last node passed as
// its left operand and stands in its place. A "(" (6) stops every climb, and so
// does the sentinel (7).
void TvxExpression::AddOperator(const String& Op) {
  std::unique_ptr<TvxOperatorNode> node(CreateOperatorNode(Op));
  TvxOperatorNode* N = node.get();
  N->SetSourcePos(FSourcePos);
  std::u16string_view raw = Op.view();

  if (raw == u"(" || raw == u"unminus" || raw == u"not") {
    AddOperand(node.release());
    return;
  }

  if (raw == u")") {
    TvxExpressionNode* n = FCurNode;
    while (n && n->Priority() <= N->Priority()) n = n->FParent;
    if (!n || !vxAs<TLeftBracketNode>(n) || !n->FLeft || !n->FParent)
      throw Exception(String(SBracketMismatch));
    TvxExpressionNode* parent = n->FParent;
    TvxExpressionNode* sub = n->FLeft;
    parent->RemoveNode(n);
    n->RemoveNode(sub);
    parent->AddNode(sub);
    delete n;
    FCurNode = sub;
    return;
  }

  if (FCurNode == FNode) {
    if (!FNode->AddNode(N)) throw Exception(String(SInvalidOperator) + u"'" + Op + u"'");
    node.release();
    FCurNode = N;
    return;
  }
  TvxExpressionNode* child = nullptr;
  TvxExpressionNode* n = FCurNode;
  if (FCurNode->Priority() != 6) {
    child = FCurNode;
    n = FCurNode->FParent;
  }
  while (n && n->Priority() <= N->Priority()) {
    child = n;
    n = n->FParent;
  }
  if (!n) throw Exception(String(SInvalidOperator) + u"'" + Op + u"'");
  n->RemoveNode(child);
  n->AddNode(node.release());
  N->AddNode(child);
  FCurNode = N;
}

// --- Typing ------------------------------------------------------------------------------

namespace {

bool IsIntegerKind(TvxVarType t) { return t == fvtInt || t == fvtInt64; }

bool IsComparison(TvxOperatorType op) { return op >= opGreat && op <= opEq; }

// Which operators a left operand of this kind admits.
bool OperatorAllowed(TvxVarType left, TvxOperatorType op) {
  switch (left) {
    case fvtBool:
      return op == opNonEq || op == opEq || op == opOr || op == opXor || op == opAnd || op == opNot;
    case fvtChar:
    case fvtString:
      return IsComparison(op) || op == opPlus || op == opIn;
    case fvtClass:
    case fvtArray:
      return op == opNonEq || op == opEq;
    default:
      return true;
  }
}

bool IsPair(TvxVarType a, TvxVarType b, TvxVarType x, TvxVarType y) {
  return (a == x && b == y) || (a == y && b == x);
}

}  // namespace

namespace {

// The message for an operator node that lacks what it needs: a prefix
// operator one operand, a bracket never survives, a binary operator two. A
// " " node passes its operand through and is content with none.
String MissingOperand(const TvxOperatorNode* n) {
  switch (n->Op()) {
    case opLeftBracket:
    case opRightBracket: return String(SBracketMismatch);
    case opNone: return String();
    case opNot:
    case opUnMinus: return n->Left() ? String() : String(SOperandExpected);
    default: return n->Left() && n->Right() ? String() : String(SOperandExpected);
  }
}

}  // namespace

// Post-order over the tree with an explicit stack; each operator node's kind
// (and the type name it passes up) is stored in the node itself. The first
// error in post-order — leftmost and deepest first — is the one reported; an
// operator without its operands is always an error, whether or not the
// program carries positions.
TvxExpression::TError TvxExpression::Finalize() {
  TvxExpressionNode* top = FNode->FLeft;
  if (top) {
    FNode->RemoveNode(top);
    top->FParent = nullptr;
  }
  if (FNode->ClassType() == TNoneNode::StaticClass() && !FNode->FRight && !FNode->FParent)
    GiveSentinel(FNode);
  else
    delete FNode;
  FNode = FCurNode = top;

  TError error;
  if (FNode) {
    struct Frame {
      TvxExpressionNode* node;
      bool childrenDone;
    };
    TvxWorkStack<Frame> stack(Frame{FNode, false});
    while (!stack.empty()) {
      Frame& f = stack.back();
      TvxExpressionNode* n = f.node;
      TvxOperatorNode* op = AsOperator(n);
      if (!op) {  // an operand has its own kind
        stack.pop_back();
        continue;
      }
      if (!f.childrenDone) {
        f.childrenDone = true;
        if (n->FRight) stack.push_back({n->FRight, false});
        if (n->FLeft) stack.push_back({n->FLeft, false});
        continue;
      }
      stack.pop_back();
      if (String missing = MissingOperand(op); !missing.empty()) {
        if (!error) error = {std::move(missing), op->SourcePos()};
        continue;
      }
      TvxTypeRec t1 = n->FLeft ? n->FLeft->TypeRec() : TvxTypeRec{fvtVariant, String()};
      TvxTypeRec t2 = n->FRight ? n->FRight->TypeRec() : TvxTypeRec{fvtVariant, String()};
      if (t1.Typ == fvtBool && t2.Typ == fvtBool) op->FOptimizeBool = true;
      bool incompatible = false;
      if (!(op->FOp == opIs && t1.Typ == fvtClass && t2.Typ == fvtClass))
        incompatible = !TypesCompatible(t1, t2, FScript) || !OperatorAllowed(t1.Typ, op->FOp);
      TvxTypeRec r = t1;
      if (!incompatible) {
        if (IsPair(t1.Typ, t2.Typ, fvtInt, fvtFloat) || IsPair(t1.Typ, t2.Typ, fvtFloat, fvtInt64)) r.Typ = fvtFloat;
        if (op->FOp == opDivFloat && IsIntegerKind(t1.Typ) && IsIntegerKind(t2.Typ)) r.Typ = fvtFloat;
        if (IsComparison(op->FOp) || op->FOp == opIn || op->FOp == opIs) r.Typ = fvtBool;
      } else if (!error) {
        error = {String(SIncompatibleTypes), op->SourcePos()};
      }
      n->SetTyp(r.Typ);
      n->SetTypeName(r.TypeName);
    }
  }

  if (FNode) {
    FTyp = FNode->Typ();
    FTypeName = FNode->TypeName();
  } else {
    FTyp = fvtVariant;
    FTypeName = String();
  }
  auto* root = vxAs<TvxDesignatorNode>(FNode);
  FIsReadOnly = !(root && !root->PathReadOnly());
  ComputeDepth();
  // A tree that failed its checks is never evaluated: only a sound one gets typed paths.
  if (!error) MarkTyped();
  return error;
}

void TvxExpression::ComputeDepth() {
  int depth = 0;
  if (FNode) {
    struct Frame {
      TvxExpressionNode* node;
      int depth;
    };
    TvxWorkStack<Frame> stack(Frame{FNode, 1});
    while (!stack.empty()) {
      auto [n, d] = stack.back();
      stack.pop_back();
      if (d > depth) depth = d;
      if (n->FLeft) stack.push_back({n->FLeft, d + 1});
      if (n->FRight) stack.push_back({n->FRight, d + 1});
    }
  }
  FTypedDepth = depth > 0 ? depth : 1;
}

// --- The assignment rewrite --------------------------------------------------------------

namespace {

// The variable a node reads when it is a lone variable designator, else nullptr.
TvxCustomVariable* LoneVariable(TvxExpressionNode* n) {
  auto* dn = vxAs<TvxDesignatorNode>(n);
  return dn ? dn->LoneVariable() : nullptr;
}

}  // namespace

String TvxExpression::Optimize(TvxDesignator* Designator) {
  // The answers, made once per thread (texts are counted without atomics).
  static thread_local const String kNone(u" "), kPlus(u"+"), kMinus(u"-"), kMul(u"*"), kDiv(u"/");
  const String& modificator = kNone;
  auto* root = vxAs<TvxOperatorNode>(FNode);
  if (!vxAs<TvxVariableDesignator>(Designator) || !root) return modificator;
  // A dedicated concatenation joins a text with anything; the compound
  // assignment adds by the value model, so that node stays as it is.
  if (vxAs<TStrCatNode>(root)) return modificator;
  const String* sign;
  switch (root->FOp) {
    case opPlus: sign = &kPlus; break;
    case opMinus: sign = &kMinus; break;
    case opMul: sign = &kMul; break;
    case opDivFloat: sign = &kDiv; break;
    default: return modificator;
  }
  TvxCustomVariable* target = Designator->RefItem();
  TvxExpressionNode* keep = nullptr;
  if (target && LoneVariable(root->FLeft) == target) {
    keep = root->FRight;
  } else if (target && LoneVariable(root->FRight) == target && (root->FOp == opPlus || root->FOp == opMul) &&
             target->Typ() != fvtString && target->Typ() != fvtVariant) {
    keep = root->FLeft;
  }
  if (!keep) return modificator;
  root->RemoveNode(keep);
  keep->FParent = nullptr;
  delete root;
  FNode = FCurNode = keep;
  auto* dn = vxAs<TvxDesignatorNode>(FNode);
  FIsReadOnly = !(dn && !dn->PathReadOnly());
  ComputeDepth();
  MarkTyped();
  return *sign;
}

TvxCustomVariable* TvxExpression::SingleItem() const {
  if (auto* dn = vxAs<TvxDesignatorNode>(FNode)) return dn->Var();
  return nullptr;
}

// --- Evaluation --------------------------------------------------------------------------

Variant TvxExpression::GetValue() {
  if (!FNode) return Variant::Null();
  TvxDepthGuard guard(FTypedDepth);
  return vxNodeValue(FNode);
}

void TvxExpression::SetValue(const Variant& Value) {
  if (FIsReadOnly) return;
  if (auto* dn = vxAs<TvxDesignatorNode>(FNode)) dn->SetPathValue(Value);
}

}  // namespace vx
