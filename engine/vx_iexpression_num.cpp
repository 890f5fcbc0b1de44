// The typed path of expression evaluation: arithmetic, comparisons and Boolean
// operators computed on raw Integers, Doubles and Booleans, without a Variant
// per node or a virtual call per operand.
//
// The builder tags a node when it and everything below it can go this way:
// numeric or Boolean constants, variables read straight from their storage,
// and the operators listed in NumKind (and/or only where both operands are
// Boolean and short-circuit). Such a subtree has no side effect. At run time
// every operand's kind is checked, and the typed path gives up — returning
// false, with nothing changed — whenever it would not do exactly what the
// value model's inline paths do: another kind of value (Int64, Null, a text
// that looks like a number), a read hook, an Integer overflow, a zero divisor,
// -1 as divisor, a result that is not finite. The generic nodes then compute
// the same subtree again, reading the same values, and give the result or the
// error they always give.
#include <cstdint>
#include <vector>

#include "engine/vx_designator.h"
#include "engine/vx_designator_elem.h"
#include "engine/vx_iexpression.h"
#include "engine/vx_workstack.h"
#include "rtl/vx_variant.h"

namespace vx {

namespace {

using NK = TvxExpressionNode::NumKind;

// The helpers below are always inlined: each typed function is one of many
// instances of a few templates, and the compiler's growth limits would
// otherwise leave some of them calling out for a kind test.

[[gnu::always_inline]] inline bool FromValue(const Variant& v, TvxNum& out) { return vxNumOfValue(v, out); }

[[gnu::always_inline]] inline bool IsNumber(const TvxNum& n) { return n.Type == varInteger || n.Type == varDouble; }
[[gnu::always_inline]] inline double AsDouble(const TvxNum& n) {
  return n.Type == varDouble ? n.D : static_cast<double>(n.I);
}

[[gnu::always_inline]] inline bool SetDouble(double r, TvxNum& out) {
  if (!__builtin_isfinite(r)) return false;  // an overflow to raise, or a NaN or infinity to carry
  out.Type = varDouble;
  out.D = r;
  return true;
}

[[gnu::always_inline]] inline void SetInt(std::int32_t r, TvxNum& out) {
  out.Type = varInteger;
  out.I = r;
}

[[gnu::always_inline]] inline void SetBool(bool r, TvxNum& out) {
  out.Type = varBoolean;
  out.B = r;
}

// The comparison as the value model makes it for two numbers; NaN is unordered.
[[gnu::always_inline]] inline TVarCompare CompareNum(const TvxNum& a, const TvxNum& b) {
  if (a.Type == varInteger && b.Type == varInteger)
    return a.I < b.I ? TVarCompare::Less : (a.I > b.I ? TVarCompare::Greater : TVarCompare::Equal);
  const double x = AsDouble(a), y = AsDouble(b);
  if (x < y) return TVarCompare::Less;
  if (x > y) return TVarCompare::Greater;
  return x == y ? TVarCompare::Equal : TVarCompare::NotEqual;
}

[[gnu::always_inline]] inline bool Arith(NK k, const TvxNum& a, const TvxNum& b, TvxNum& out) {
  if (!IsNumber(a) || !IsNumber(b)) return false;
  if (a.Type == varInteger && b.Type == varInteger) {
    std::int32_t r;
    switch (k) {
      case NK::Add: if (__builtin_add_overflow(a.I, b.I, &r)) return false; SetInt(r, out); return true;
      case NK::Sub: if (__builtin_sub_overflow(a.I, b.I, &r)) return false; SetInt(r, out); return true;
      case NK::Mul: if (__builtin_mul_overflow(a.I, b.I, &r)) return false; SetInt(r, out); return true;
      case NK::DivInt: if (b.I == 0 || b.I == -1) return false; SetInt(a.I / b.I, out); return true;
      case NK::Mod: if (b.I == 0 || b.I == -1) return false; SetInt(a.I % b.I, out); return true;
      case NK::DivFloat:
        if (b.I == 0) return false;
        out.Type = varDouble;
        out.D = static_cast<double>(a.I) / static_cast<double>(b.I);
        return true;
      default: return false;
    }
  }
  const double x = AsDouble(a), y = AsDouble(b);
  switch (k) {
    case NK::Add: return SetDouble(x + y, out);
    case NK::Sub: return SetDouble(x - y, out);
    case NK::Mul: return SetDouble(x * y, out);
    case NK::DivFloat: return y != 0 && SetDouble(x / y, out);
    default: return false;  // div and mod of reals are the generic path's
  }
}

[[gnu::always_inline]] inline bool Compare(NK k, const TvxNum& a, const TvxNum& b, TvxNum& out) {
  if (!IsNumber(a) || !IsNumber(b)) return false;
  const TVarCompare c = CompareNum(a, b);
  bool r;
  switch (k) {
    case NK::Less: r = c == TVarCompare::Less; break;
    case NK::Great: r = c == TVarCompare::Greater; break;
    case NK::LessEq: r = c == TVarCompare::Less || c == TVarCompare::Equal; break;
    case NK::GreatEq: r = c == TVarCompare::Greater || c == TVarCompare::Equal; break;
    case NK::Eq: r = c == TVarCompare::Equal; break;
    default: r = c != TVarCompare::Equal; break;  // NonEq
  }
  SetBool(r, out);
  return true;
}

}  // namespace

[[gnu::noinline]] void vxReplaceWithNum(Variant& Target, const TvxNum& R) noexcept { Target = R.ToVariant(); }

bool vxNumOp(TVarOp Op, const TvxNum& Left, const TvxNum& Right, TvxNum& Out) {
  switch (Op) {
    case TVarOp::Add: return Arith(NK::Add, Left, Right, Out);
    case TVarOp::Subtract: return Arith(NK::Sub, Left, Right, Out);
    case TVarOp::Multiply: return Arith(NK::Mul, Left, Right, Out);
    case TVarOp::Divide: return Arith(NK::DivFloat, Left, Right, Out);
    default: return false;
  }
}

namespace {

// Operand shapes the functions are specialised for: another typed node, a
// constant read in place, a variable read in its storage.
enum Shape { sNode = 0, sConst = 1, sVar = 2 };

// The stored value V the leaf operand Side (0 left, 1 right) of the typed
// operator n reads: its constant, or its variable's storage; false when a
// read hook is in the way.
template <bool IsConst, int Side>
[[gnu::always_inline]] inline bool LeafValue(TvxExpressionNode* n, const Variant*& V) {
  auto* op = static_cast<TvxOperatorNode*>(n);
  if constexpr (IsConst) {
    V = op->OperandConst(Side);
    return true;
  } else {
    TvxCustomVariable* var = op->OperandVar(Side);
    if (var->OnGetVarValue) return false;
    V = &var->PValue();
    return true;
  }
}

// Operand Side of the typed operator n.
template <int S, int Side>
[[gnu::always_inline]] inline bool Read(TvxExpressionNode* n, TvxNum& out) {
  if constexpr (S == sNode) {
    return vxTryNum(Side == 0 ? n->Left() : n->Right(), out);
  } else {
    const Variant* v;
    return LeafValue<S == sConst, Side>(n, v) && FromValue(*v, out);
  }
}

// A node's NumFn: the computation (inlined) with its result returned by value.
// A computation that gives up leaves the payload unset: only the kind, Empty,
// is read then. (GCC cannot see that every successful path sets the payload;
// initialising it costs a few per cent of a typed expression's time.)
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
template <bool (*Body)(TvxExpressionNode*, TvxNum&)>
TvxNum Entry(TvxExpressionNode* n) {
  TvxNum r;
  if (!Body(n, r)) r.Type = varEmpty;
  return r;
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif


template <NK K, int L, int R>
[[gnu::always_inline]] inline bool BinaryFn(TvxExpressionNode* n, TvxNum& out) {
  TvxNum a, b;
  if (!Read<L, 0>(n, a) || !Read<R, 1>(n, b)) return false;
  if constexpr (K >= NK::Less)
    return Compare(K, a, b, out);
  else
    return Arith(K, a, b, out);
}

[[gnu::always_inline]] inline bool NotFn(TvxExpressionNode* n, TvxNum& out) {
  if (!vxTryNum(n->Left(), out) || out.Type != varBoolean) return false;
  out.B = !out.B;
  return true;
}

[[gnu::always_inline]] inline bool NegFn(TvxExpressionNode* n, TvxNum& out) {
  if (!vxTryNum(n->Left(), out)) return false;
  if (out.Type == varDouble) {
    out.D = -out.D;
    return true;
  }
  if (out.Type != varInteger || out.I == INT32_MIN) return false;
  out.I = -out.I;
  return true;
}

// Short-circuit: the deciding left operand is the value, else the right one as it is.
template <bool IsOr>
[[gnu::always_inline]] inline bool AndOrFn(TvxExpressionNode* n, TvxNum& out) {
  if (!vxTryNum(n->Left(), out) || out.Type != varBoolean) return false;
  if (out.B == IsOr) return true;
  return vxTryNum(n->Right(), out);
}

// Both operands declared Double (or one of them a number of any kind): the
// operator is computed on doubles without looking at kinds again, once each
// operand has shown it is a Double (the other one may be an Integer, converted
// exactly). That is what Arith does when one operand is a Double; when no
// operand turns out to be a Double at run time, the generic nodes compute it.
// Shapes: a Double node, a Double constant, a Double variable, and a typed
// operand of either number kind (read through its own function).
// An Integer constant beside a Double (dIConst) is converted in place, exactly.
// A product of two Double variables whose check is this operator's (dMulVV:
// «zr * zr» in a sum) is computed in place, as its own unchecked function
// would compute it, without the call.
enum DShape { dNode = 0, dConst = 1, dVar = 2, dAny = 3, dIConst = 4, dMulVV = 5 };

template <int S, int Side>
[[gnu::always_inline]] inline bool ReadDouble(TvxExpressionNode* n, double& out) {
  if constexpr (S == dNode || S == dAny) {
    TvxNum r;
    if (!vxTryNum(Side == 0 ? n->Left() : n->Right(), r)) return false;
    if (r.Type == varDouble) {
      out = r.D;
      return true;
    }
    if (S == dAny && r.Type == varInteger) {
      out = static_cast<double>(r.I);
      return true;
    }
    return false;
  } else if constexpr (S == dMulVV) {
    TvxExpressionNode* c = Side == 0 ? n->Left() : n->Right();
    double a, b;
    if (!ReadDouble<dVar, 0>(c, a) || !ReadDouble<dVar, 1>(c, b)) return false;
    out = a * b;
    return true;
  } else if constexpr (S == dIConst) {
    const Variant* v = static_cast<TvxOperatorNode*>(n)->OperandConst(Side);
    if (v->VarType() != varInteger) return false;
    out = static_cast<double>(v->RawInteger());
    return true;
  } else {
    const Variant* v;
    if (!LeafValue<S == dConst, Side>(n, v) || v->VarType() != varDouble) return false;
    out = v->RawDouble();
    return true;
  }
}

// Check: the result must be finite, else the generic nodes compute it (they
// raise the overflow). An arithmetic node whose value goes straight into the
// arithmetic of a parent on this path leaves the check to the parent: an
// infinity or a NaN stays one through + - * and the dividend of /, so the
// first checked node above it gives up all the same.
template <NK K, int L, int R, bool Check = true>
[[gnu::always_inline]] inline bool DoubleFn(TvxExpressionNode* n, TvxNum& out) {
  double x, y;
  if (!ReadDouble<L, 0>(n, x) || !ReadDouble<R, 1>(n, y)) return false;
  if constexpr (K >= NK::Less) {
    bool r;
    switch (K) {
      case NK::Less: r = x < y; break;
      case NK::Great: r = x > y; break;
      case NK::LessEq: r = x <= y; break;
      case NK::GreatEq: r = x >= y; break;
      case NK::Eq: r = x == y; break;
      default: r = !(x == y); break;  // NonEq: unordered is not equal
    }
    SetBool(r, out);
    return true;
  } else {
    double r;
    switch (K) {
      case NK::Add: r = x + y; break;
      case NK::Sub: r = x - y; break;
      case NK::Mul: r = x * y; break;
      default:  // DivFloat
        if (y == 0) return false;
        r = x / y;
        break;
    }
    if constexpr (Check) return SetDouble(r, out);
    out.Type = varDouble;
    out.D = r;
    return true;
  }
}

template <NK K, bool C>
TvxExpressionNode::NumFn PickDoubleOf(int l, int r) {
  // A row or column of dAny or dIConst meets only the Double shapes.
#define VX_ROW(L)                                                                                         \
  {Entry<DoubleFn<K, L, dNode, C>>, Entry<DoubleFn<K, L, dConst, C>>, Entry<DoubleFn<K, L, dVar, C>>,       \
   Entry<DoubleFn<K, L, dAny, C>>, Entry<DoubleFn<K, L, dIConst, C>>, Entry<DoubleFn<K, L, dMulVV, C>>}
#define VX_ANYROW(L)                                                                                      \
  {Entry<DoubleFn<K, L, dNode, C>>, Entry<DoubleFn<K, L, dConst, C>>, Entry<DoubleFn<K, L, dVar, C>>, nullptr, \
   nullptr, Entry<DoubleFn<K, L, dMulVV, C>>}
  static constexpr TvxExpressionNode::NumFn table[6][6] = {VX_ROW(dNode),       VX_ROW(dConst),
                                                           VX_ROW(dVar),        VX_ANYROW(dAny),
                                                           VX_ANYROW(dIConst),  VX_ROW(dMulVV)};
#undef VX_ROW
#undef VX_ANYROW
  return table[l][r];
}

// Comparisons have no unchecked form: they would hide an infinity.
template <NK K>
TvxExpressionNode::NumFn PickDouble(int l, int r, bool Check) {
  if constexpr (K >= NK::Less) {
    return PickDoubleOf<K, true>(l, r);
  } else {
    return Check ? PickDoubleOf<K, true>(l, r) : PickDoubleOf<K, false>(l, r);
  }
}

// The Double shape of an operand: a typed node or leaf declared Double, else
// any typed number (dAny).
int DoubleShapeOf(TvxExpressionNode* n) {
  if (n->Typ() != fvtFloat) return dAny;
  if (n->Num() != NK::Leaf) return dNode;
  return n->Leaf() == TvxExpressionNode::LeafKind::Const ? dConst : dVar;
}

// Both operands declared Integer: the operator is computed on 32-bit integers
// once each operand has shown it holds one (a stored Integer, or a typed
// node's Integer result); any other kind at run time leaves it to the generic
// nodes. What it computes is what Arith and Compare compute for two Integers.
template <int S, int Side>
[[gnu::always_inline]] inline bool ReadInt(TvxExpressionNode* n, std::int32_t& out) {
  if constexpr (S == sNode) {
    TvxNum r;
    if (!vxTryNum(Side == 0 ? n->Left() : n->Right(), r) || r.Type != varInteger) return false;
    out = r.I;
    return true;
  } else {
    const Variant* v;
    if (!LeafValue<S == sConst, Side>(n, v) || v->VarType() != varInteger) return false;
    out = v->RawInteger();
    return true;
  }
}

template <NK K, int L, int R>
[[gnu::always_inline]] inline bool IntFn(TvxExpressionNode* n, TvxNum& out) {
  std::int32_t x, y, r;
  if (!ReadInt<L, 0>(n, x) || !ReadInt<R, 1>(n, y)) return false;
  switch (K) {
    case NK::Add: if (__builtin_add_overflow(x, y, &r)) return false; break;
    case NK::Sub: if (__builtin_sub_overflow(x, y, &r)) return false; break;
    case NK::Mul: if (__builtin_mul_overflow(x, y, &r)) return false; break;
    case NK::DivInt: if (y == 0 || y == -1) return false; r = x / y; break;
    case NK::Mod: if (y == 0 || y == -1) return false; r = x % y; break;
    case NK::Less: SetBool(x < y, out); return true;
    case NK::Great: SetBool(x > y, out); return true;
    case NK::LessEq: SetBool(x <= y, out); return true;
    case NK::GreatEq: SetBool(x >= y, out); return true;
    case NK::Eq: SetBool(x == y, out); return true;
    default: SetBool(x != y, out); return true;  // NonEq
  }
  SetInt(r, out);
  return true;
}

template <NK K>
TvxExpressionNode::NumFn PickInt(int l, int r) {
  static constexpr TvxExpressionNode::NumFn table[3][3] = {
      {Entry<IntFn<K, sNode, sNode>>, Entry<IntFn<K, sNode, sConst>>, Entry<IntFn<K, sNode, sVar>>},
      {Entry<IntFn<K, sConst, sNode>>, Entry<IntFn<K, sConst, sConst>>, Entry<IntFn<K, sConst, sVar>>},
      {Entry<IntFn<K, sVar, sNode>>, Entry<IntFn<K, sVar, sConst>>, Entry<IntFn<K, sVar, sVar>>}};
  return table[l][r];
}

}  // namespace

const TvxExpressionNode::NumFn vxIntVarMinusConst = Entry<IntFn<NK::Sub, sVar, sConst>>;
const TvxExpressionNode::NumFn vxIntVarPlusConst = Entry<IntFn<NK::Add, sVar, sConst>>;
const TvxExpressionNode::NumFn vxIntVarConstCompare[6] = {
    Entry<IntFn<NK::Less, sVar, sConst>>,    Entry<IntFn<NK::Great, sVar, sConst>>,
    Entry<IntFn<NK::LessEq, sVar, sConst>>,  Entry<IntFn<NK::GreatEq, sVar, sConst>>,
    Entry<IntFn<NK::Eq, sVar, sConst>>,      Entry<IntFn<NK::NonEq, sVar, sConst>>};

namespace {

template <NK K>
TvxExpressionNode::NumFn PickBinary(int l, int r) {
  static constexpr TvxExpressionNode::NumFn table[3][3] = {
      {Entry<BinaryFn<K, sNode, sNode>>, Entry<BinaryFn<K, sNode, sConst>>, Entry<BinaryFn<K, sNode, sVar>>},
      {Entry<BinaryFn<K, sConst, sNode>>, Entry<BinaryFn<K, sConst, sConst>>, Entry<BinaryFn<K, sConst, sVar>>},
      {Entry<BinaryFn<K, sVar, sNode>>, Entry<BinaryFn<K, sVar, sConst>>, Entry<BinaryFn<K, sVar, sVar>>}};
  return table[l][r];
}

int ShapeOf(TvxExpressionNode* n) {
  if (n->Num() != NK::Leaf) return sNode;
  return n->Leaf() == TvxExpressionNode::LeafKind::Const ? sConst : sVar;
}

[[gnu::always_inline]] inline bool ElemFn(TvxExpressionNode* n, TvxNum& out) {
  const Variant* slot =
      static_cast<TvxArrayDesignator*>(static_cast<TvxDesignatorNode*>(n)->OwnPath())->TypedSlot<false>();
  return slot && vxNumOfValue(*slot, out);
}

// An element leaf is typed when its one index is: a typed tree without
// element leaves of its own, so that computing it never nests further.
bool TypedElement(TvxExpressionNode* n) {
  if (n->Leaf() != TvxExpressionNode::LeafKind::Path) return false;
  const TvxVarType t = n->Typ();
  if (t != fvtInt && t != fvtFloat && t != fvtBool) return false;
  TvxDesignator* d = static_cast<TvxDesignatorNode*>(n)->PathIfMade();
  if (!d || d->ClassType() != TvxArrayDesignator::StaticClass() || !d->Ref2() || d->Ref2()->Count() != 1) return false;
  TvxCustomExpression* index = d->Ref2()->Items(0);
  TvxExpressionNode* root = index ? index->TypedRoot() : nullptr;
  if (!root) return false;
  TvxWorkStack<TvxExpressionNode*> pending(root);
  while (!pending.empty()) {
    TvxExpressionNode* c = pending.back();
    pending.pop_back();
    if (c->Num() == NK::Elem) return false;
    if (c->Left()) pending.push_back(c->Left());
    if (c->Right()) pending.push_back(c->Right());
  }
  return true;
}

// An arithmetic node computed on doubles (DoubleFn) by PickFn.
bool DoubleArith(TvxExpressionNode* n) {
  const NK k = n->Num();
  if (k < NK::Add || k > NK::DivFloat) return false;
  return n->Left() && n->Right() && (DoubleShapeOf(n->Left()) != dAny || DoubleShapeOf(n->Right()) != dAny);
}

// The function for a typed node whose operands are typed already.
TvxExpressionNode::NumFn PickFn(TvxExpressionNode* n, bool Check = true) {
  const NK k = n->Num();
  if (k == NK::Leaf) return Entry<vxLeafNum>;
  if (k == NK::Elem) return Entry<ElemFn>;
  if (k == NK::Not) return Entry<NotFn>;
  if (k == NK::Neg) return Entry<NegFn>;
  if (k == NK::And) return Entry<AndOrFn<false>>;
  if (k == NK::Or) return Entry<AndOrFn<true>>;
  // Arithmetic and comparisons with a Double operand: on doubles.
  if ((k >= NK::Add && k <= NK::DivFloat) || (k >= NK::Less && k <= NK::NonEq)) {
    int dl = DoubleShapeOf(n->Left()), dr = DoubleShapeOf(n->Right());
    if (dl != dAny || dr != dAny) {
      auto intConst = [](TvxExpressionNode* c) {
        return c->Num() == NK::Leaf && c->Leaf() == TvxExpressionNode::LeafKind::Const && c->Typ() == fvtInt;
      };
      if (dl == dAny && intConst(n->Left())) dl = dIConst;
      if (dr == dAny && intConst(n->Right())) dr = dIConst;
      // A product of two Double variables that this arithmetic leaves
      // unchecked (MarkTyped: + - * both operands, / its dividend).
      if (k >= NK::Add && k <= NK::DivFloat) {
        auto mulVV = [](TvxExpressionNode* c) {
          return c->Num() == NK::Mul && DoubleShapeOf(c->Left()) == dVar && DoubleShapeOf(c->Right()) == dVar;
        };
        if (dl == dNode && mulVV(n->Left())) dl = dMulVV;
        if (dr == dNode && k != NK::DivFloat && mulVV(n->Right())) dr = dMulVV;
      }
      switch (k) {
        case NK::Add: return PickDouble<NK::Add>(dl, dr, Check);
        case NK::Sub: return PickDouble<NK::Sub>(dl, dr, Check);
        case NK::Mul: return PickDouble<NK::Mul>(dl, dr, Check);
        case NK::DivFloat: return PickDouble<NK::DivFloat>(dl, dr, Check);
        case NK::Less: return PickDouble<NK::Less>(dl, dr, Check);
        case NK::Great: return PickDouble<NK::Great>(dl, dr, Check);
        case NK::LessEq: return PickDouble<NK::LessEq>(dl, dr, Check);
        case NK::GreatEq: return PickDouble<NK::GreatEq>(dl, dr, Check);
        case NK::Eq: return PickDouble<NK::Eq>(dl, dr, Check);
        case NK::NonEq: return PickDouble<NK::NonEq>(dl, dr, Check);
        default: break;
      }
    }
  }
  const int l = ShapeOf(n->Left()), r = ShapeOf(n->Right());
  if (n->Left()->Typ() == fvtInt && n->Right()->Typ() == fvtInt) {
    switch (k) {
      case NK::Add: return PickInt<NK::Add>(l, r);
      case NK::Sub: return PickInt<NK::Sub>(l, r);
      case NK::Mul: return PickInt<NK::Mul>(l, r);
      case NK::DivInt: return PickInt<NK::DivInt>(l, r);
      case NK::Mod: return PickInt<NK::Mod>(l, r);
      case NK::Less: return PickInt<NK::Less>(l, r);
      case NK::Great: return PickInt<NK::Great>(l, r);
      case NK::LessEq: return PickInt<NK::LessEq>(l, r);
      case NK::GreatEq: return PickInt<NK::GreatEq>(l, r);
      case NK::Eq: return PickInt<NK::Eq>(l, r);
      case NK::NonEq: return PickInt<NK::NonEq>(l, r);
      default: break;  // DivFloat: a Double from two Integers
    }
  }
  switch (k) {
    case NK::Add: return PickBinary<NK::Add>(l, r);
    case NK::Sub: return PickBinary<NK::Sub>(l, r);
    case NK::Mul: return PickBinary<NK::Mul>(l, r);
    case NK::DivFloat: return PickBinary<NK::DivFloat>(l, r);
    case NK::DivInt: return PickBinary<NK::DivInt>(l, r);
    case NK::Mod: return PickBinary<NK::Mod>(l, r);
    case NK::Less: return PickBinary<NK::Less>(l, r);
    case NK::Great: return PickBinary<NK::Great>(l, r);
    case NK::LessEq: return PickBinary<NK::LessEq>(l, r);
    case NK::GreatEq: return PickBinary<NK::GreatEq>(l, r);
    case NK::Eq: return PickBinary<NK::Eq>(l, r);
    case NK::NonEq: return PickBinary<NK::NonEq>(l, r);
    default: return nullptr;
  }
}

}  // namespace

// Post-order, so an operator sees its operands' tags; then the tops are marked.
void TvxExpression::MarkTyped() {
  FTypedRoot = nullptr;
  if (!FNode) return;
  struct Frame {
    TvxExpressionNode* node;
    bool childrenDone;
  };
  TvxWorkStack<Frame> stack(Frame{FNode, false});
  while (!stack.empty()) {
    Frame& f = stack.back();
    TvxExpressionNode* n = f.node;
    if (!f.childrenDone) {
      f.childrenDone = true;
      if (n->FRight) stack.push_back({n->FRight, false});
      if (n->FLeft) stack.push_back({n->FLeft, false});
      continue;
    }
    stack.pop_back();
    n->FNum = NK::None;
    const TvxVarType t = n->Typ();
    if (n->Leaf() == TvxExpressionNode::LeafKind::Const || n->Leaf() == TvxExpressionNode::LeafKind::Var) {
      if (t == fvtInt || t == fvtFloat || t == fvtBool) {
        n->FNum = NK::Leaf;
        n->FNumFn = PickFn(n);
      }
      continue;
    }
    if (TypedElement(n)) {
      n->FNum = NK::Elem;
      n->FNumFn = PickFn(n);
      continue;
    }
    auto* op = vxAs<TvxOperatorNode>(n);
    if (!op) continue;
    // Operands of the kinds the operator is typed for: numbers for arithmetic
    // and comparisons, Booleans for not, and, or.
    auto typed = [](TvxExpressionNode* c, bool boolean) {
      if (!c || c->FNum == NK::None) return false;
      return boolean ? c->Typ() == fvtBool : c->Typ() == fvtInt || c->Typ() == fvtFloat;
    };
    const bool logical = op->Op() == opAnd || op->Op() == opOr || op->Op() == opNot;
    const bool left = typed(n->FLeft, logical);
    const bool right = typed(n->FRight, logical);
    NK k = NK::None;
    switch (op->Op()) {
      case opPlus: k = op->ClassType() == TPlusNode::StaticClass() ? NK::Add : NK::None; break;
      case opMinus: k = NK::Sub; break;
      case opMul: k = NK::Mul; break;
      case opDivFloat: k = NK::DivFloat; break;
      case opDivInt: k = NK::DivInt; break;
      case opMod: k = NK::Mod; break;
      case opLess: k = NK::Less; break;
      case opGreat: k = NK::Great; break;
      case opLessEq: k = NK::LessEq; break;
      case opGreatEq: k = NK::GreatEq; break;
      case opEq: k = NK::Eq; break;
      case opNonEq: k = NK::NonEq; break;
      case opAnd: k = op->OptimizeBool() ? NK::And : NK::None; break;
      case opOr: k = op->OptimizeBool() ? NK::Or : NK::None; break;
      case opNot: k = NK::Not; break;
      case opUnMinus: k = NK::Neg; break;
      default: break;
    }
    const bool unary = k == NK::Not || k == NK::Neg;
    if (k != NK::None && left && (unary ? !n->FRight : right)) n->FNum = k;
    if (n->FNum != NK::None) {
      n->FNumFn = PickFn(n);
      // Operands on the double path whose value only this node's arithmetic
      // takes leave their check to it (+ - * both, / its dividend).
      if (DoubleArith(n)) {
        TvxExpressionNode* unchecked[2] = {n->FLeft, n->FNum == NK::DivFloat ? nullptr : n->FRight};
        for (TvxExpressionNode* c : unchecked)
          if (c && DoubleArith(c)) c->FNumFn = PickFn(c, false);
      }
      TvxExpressionNode* operands[2] = {n->FLeft, n->FRight};
      for (int side = 0; side < 2; ++side) {
        TvxExpressionNode* c = operands[side];
        op->FOperand[side] = nullptr;
        if (!c || c->FNum != NK::Leaf) continue;
        if (c->Leaf() == TvxExpressionNode::LeafKind::Const)
          op->FOperand[side] = &c->PValue();
        else
          op->FOperand[side] = static_cast<TvxDesignatorNode*>(c)->Var();
      }
    }
  }

  TvxWorkStack<TvxExpressionNode*> pending(FNode);
  while (!pending.empty()) {
    TvxExpressionNode* n = pending.back();
    pending.pop_back();
    n->FNumRoot = n->FNum > NK::Leaf && (n == FNode || !n->FParent || n->FParent->FNum == NK::None);
    if (n->FLeft) pending.push_back(n->FLeft);
    if (n->FRight) pending.push_back(n->FRight);
  }
  FTypedRoot = FNode->FNum != NK::None ? FNode : nullptr;
}

}  // namespace vx
