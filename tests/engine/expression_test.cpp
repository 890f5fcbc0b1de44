// Expression trees: shape by priority, typing and its error positions,
// operators, short-circuit, membership, class tests, the assignment rewrite,
// deep trees.
#include <memory>
#include <vector>

#include "exec_fixture.h"
#include "rtl/vx_classes.h"
#include "rtl/vx_streams.h"

using namespace vxtest;

namespace {

// One table row. toks points at an array that lives as long as the table it is written in, because
// the rows are brace-initialised in place; a row copied out of its table would not carry its items
// along.
struct ValueCase {
  const char* what;
  std::initializer_list<Tok> toks;
  Variant expected;
};

// Builds without an err argument, so a type error fails the test through E. Rows that typing
// should refuse therefore need E with err instead. Exceptions pass through to the caller, which
// lets EXPECT_THROW wrap a call.
Variant Eval(TvxScript* prog, std::initializer_list<Tok> toks) {
  std::unique_ptr<TvxExpression> e(E(prog, toks));
  return e->GetValue();
}

// Compares the kind as well as the value, so the right number in the wrong kind fails. Expected
// values must be written in the exact kind: Variant(2.0) and Variant(2) are different answers
// here.
void ExpectSame(const Variant& got, const Variant& want, const char* what) {
  EXPECT_EQ(got.VarType(), want.VarType()) << what;
  EXPECT_TRUE(VarEquals(got, want)) << what << ": got " << got.AsString().toUtf8();
}

}  // namespace

// The operands are picked so that a wrong grouping changes the result. 10-4-3 gives 3 from the
// left but 9 from the right, and 100 div 10 * 2 gives 20, where a right grouping would give 100
// div 20 = 5. "not True and False" is False only when not binds tighter than and; the bracketed
// form gives True.
TEST(Expression, PrioritiesAndAssociation) {
  TvxScript s;
  const ValueCase cases[] = {
      {"2*3+4", {2, "*", 3, "+", 4}, Variant(10)},
      {"2+3*4", {2, "+", 3, "*", 4}, Variant(14)},
      {"(2+3)*4", {"(", 2, "+", 3, ")", "*", 4}, Variant(20)},
      {"2*(3+4)", {2, "*", "(", 3, "+", 4, ")"}, Variant(14)},
      {"10-4-3", {10, "-", 4, "-", 3}, Variant(3)},
      {"16 div 4 div 2", {16, "div", 4, "div", 2}, Variant(2)},
      {"100 div 10 * 2", {100, "div", 10, "*", 2}, Variant(20)},
      {"not True and False", {"not", true, "and", false}, Variant(false)},
      {"not (True and False)", {"not", "(", true, "and", false, ")"}, Variant(true)},
      {"-2 + 3", {"unminus", 2, "+", 3}, Variant(1)},
      {"-(2 + 3)", {"unminus", "(", 2, "+", 3, ")"}, Variant(-5)},
      {"-2 * 3", {"unminus", 2, "*", 3}, Variant(-6)},
      {"1 + 2 = 3", {1, "+", 2, "=", 3}, Variant(true)},
      {"((7))", {"(", "(", 7, ")", ")"}, Variant(7)},
      {"2 * (3 - (4 - 5))", {2, "*", "(", 3, "-", "(", 4, "-", 5, ")", ")"}, Variant(8)},
  };
  for (const ValueCase& c : cases) ExpectSame(Eval(&s, c.toks), c.expected, c.what);
}

// Relational operators share one level below the additive one: without
// brackets «a = b and c = d» is «(a = (b and c)) = d», a Boolean compared with
// an Integer, rejected at the second "=".
TEST(Expression, RelationalOperatorsShareOneLevel) {
  TvxScript s;
  TvxVariable* a = AddVar(s, u"a", fvtInt, Variant(1));
  String err;
  // Items count from 1, operators included: a, =, a, and, a, =, a. The second "=" is item 6, hence
  // the position 1:6. Passing err keeps E from failing the test on the expected type error.
  std::unique_ptr<TvxExpression> e(E(&s, {a, "=", a, "and", a, "=", a}, &err));
  EXPECT_EQ(err, Pos(1, 6));
  // The tree can still be inspected after Finalize has reported an error. The root is the second
  // "=": its right side is the last a alone, and its left side is the first "=", whose right side
  // holds the and.
  auto* root = dynamic_cast<TEqNode*>(e->Root());
  ASSERT_NE(root, nullptr);
  EXPECT_NE(dynamic_cast<TvxDesignatorNode*>(root->Right()), nullptr);
  auto* inner = dynamic_cast<TEqNode*>(root->Left());
  ASSERT_NE(inner, nullptr);
  EXPECT_NE(dynamic_cast<TAndNode*>(inner->Right()), nullptr);
}

TEST(Expression, Operators) {
  TvxScript s;
  // These four are declared as Variant so that their contents reach the operators at run time.
  // With constants, typing would step in first: True + False is refused, while t + t is evaluated.
  TvxVariable* n = AddVar(s, u"n", fvtVariant, Variant::Null());
  TvxVariable* t = AddVar(s, u"t", fvtVariant, Variant(true));
  TvxVariable* two = AddVar(s, u"two", fvtVariant, Variant(u"2"));
  TvxVariable* ten = AddVar(s, u"ten", fvtVariant, Variant(u"10"));
  // On integers the logical words work bit by bit: 6 is 110 and 3 is 011, so and gives 010 = 2, or
  // gives 7, xor gives 5, and not 0 sets every bit, -1. Division truncates toward zero and mod
  // takes the sign of the dividend: -3 * 2 + -1 = -7. A sum past the 32-bit range becomes a real.
  // Null and False is False whatever Null stands for, while Null or False stays Null. True counts
  // as -1 in a sum, so t + t is -2.0.
  const ValueCase cases[] = {
      {"6 and 3", {6, "and", 3}, Variant(2)},
      {"6 or 3", {6, "or", 3}, Variant(7)},
      {"6 xor 3", {6, "xor", 3}, Variant(5)},
      {"not 0", {"not", 0}, Variant(-1)},
      {"True xor True", {true, "xor", true}, Variant(false)},
      {"7 / 2", {7, "/", 2}, Variant(3.5)},
      {"7 div 2", {7, "div", 2}, Variant(3)},
      {"-7 div 2", {"unminus", 7, "div", 2}, Variant(-3)},
      {"-7 mod 2", {"unminus", 7, "mod", 2}, Variant(-1)},
      {"1 shl 4", {1, "shl", 4}, Variant(16)},
      {"'ab' + 'cd'", {u"ab", "+", u"cd"}, Variant(u"abcd")},
      {"'x' > 'X'", {u"x", ">", u"X"}, Variant(true)},
      {"2147483647 + 1", {2147483647, "+", 1}, Variant(2147483648.0)},
      {"1 <> 2", {1, "<>", 2}, Variant(true)},
      {"2 >= 2", {2, ">=", 2}, Variant(true)},
      {"3 <= 2", {3, "<=", 2}, Variant(false)},
      // Variant operands, where typing leaves it to the value model.
      {"'2' + 3", {two, "+", 3}, Variant(5.0)},
      {"'10' < 9 as reals", {ten, "<", 9}, Variant(false)},
      {"Null = Null", {n, "=", n}, Variant(true)},
      {"Null = 0", {n, "=", 0}, Variant(false)},
      {"Null < 0", {n, "<", 0}, Variant(true)},
      {"Null + 1", {n, "+", 1}, Variant::Null()},
      {"Null and False", {n, "and", false}, Variant(false)},
      {"Null or False", {n, "or", false}, Variant::Null()},
      {"True + True", {t, "+", t}, Variant(-2.0)},
  };
  for (const ValueCase& c : cases) ExpectSame(Eval(&s, c.toks), c.expected, c.what);
  // '10' - '4' is a real: typing refuses "-" on texts, a Variant does not.
  ExpectSame(Eval(&s, {ten, "-", Variant(u"4")}), Variant(6.0), "'10' - '4'");
  EXPECT_THROW(Eval(&s, {1, "div", 0}), EDivByZero);
}

// A dedicated concatenation joins a text with anything; "+" would add.
TEST(Expression, StringConcatenationNode) {
  TvxScript s;
  TvxVariable* v = AddVar(s, u"v", fvtVariant, Variant(u"a"));
  ExpectSame(Eval(&s, {v, "strcat", 1}), Variant(u"a1"), "'a' strcat 1");
  // With no text among the operands strcat adds, so the answer is the integer 3 and not the text
  // "12". The upper-case spelling must find the same operator.
  ExpectSame(Eval(&s, {1, "STRCAT", 2}), Variant(3), "1 strcat 2");
  // v is a Variant, so typing lets this through and the failure comes from converting 'a' to a
  // number during evaluation. With a constant text, as in 1 + 'a', typing itself refuses the sum.
  EXPECT_THROW(Eval(&s, {v, "+", 1}), EVariantTypeCastError);
}

TEST(Expression, Typing) {
  TvxScript s;
  TvxVariable* i64 = AddVar(s, u"big", fvtInt64, Variant(std::int64_t{5}));
  struct Case {
    const char* what;
    std::initializer_list<Tok> toks;
    TvxVarType typ;
  };
  // Checks the kind found by Finalize, without evaluating anything. "/" yields a float even for
  // two integers, and a float on either side of + or * makes the result a float. For integers of
  // different width the left operand decides, so 1 + big is fvtInt although big is fvtInt64.
  const Case cases[] = {
      {"1 / 2", {1, "/", 2}, fvtFloat},
      {"1 + 2.5", {1, "+", 2.5}, fvtFloat},
      {"2.5 * 2", {2.5, "*", 2}, fvtFloat},
      {"5 > 3", {5, ">", 3}, fvtBool},
      {"1 + 2", {1, "+", 2}, fvtInt},
      {"1 + big keeps the left kind", {1, "+", i64}, fvtInt},
      {"big / 2", {i64, "/", 2}, fvtFloat},
      {"'a' + 'b'", {u"a", "+", u"b"}, fvtString},
      {"-1", {"unminus", 1}, fvtInt},
      {"not True", {"not", true}, fvtBool},
      {"3 in [1]", {3, "in", SetOf(&s, {{1}})}, fvtBool},
  };
  for (const Case& c : cases) {
    std::unique_ptr<TvxExpression> e(E(&s, c.toks));
    EXPECT_EQ(e->Typ(), c.typ) << c.what;
  }
}

TEST(Expression, TypeErrorsNameTheOperator) {
  TvxScript s;
  s.Add(u"TStrings", new TvxClassVariable(TStrings::StaticClass(), u"TPersistent"));
  // The third argument names the class under which the class variable was added above; o holds no
  // object, since these cases are typed but not evaluated.
  auto* obj = new TvxVariable(u"o", fvtClass, u"TStrings");
  s.Add(u"o", obj);
  TvxCustomVariable* cls = s.Find(u"TStrings");
  struct Case {
    const char* what;
    std::initializer_list<Tok> toks;
    int col;  // 0: accepted
  };
  // The column is the item number, brackets included. In True + ('a' * 'b') the "*" is item 5 and
  // wins over the outer "+" at 2. In the last row both "-" at 3 and "*" at 9 are wrong, and the
  // left one is reported.
  const Case cases[] = {
      {"True + False", {true, "+", false}, 2},
      {"True < False", {true, "<", false}, 2},
      {"'a' * 'b'", {u"a", "*", u"b"}, 2},
      {"'a' - 'b'", {u"a", "-", u"b"}, 2},
      {"not 'x'", {"not", u"x"}, 1},
      {"1 + 'a'", {1, "+", u"a"}, 2},
      {"o < o", {obj, "<", obj}, 2},
      {"o = o", {obj, "=", obj}, 0},
      {"o is TStrings", {obj, "is", cls}, 0},
      {"True and False", {true, "and", false}, 0},
      // Two errors: the left and deeper one is reported.
      {"True + ('a' * 'b')", {true, "+", "(", u"a", "*", u"b", ")"}, 5},
      {"('a' - 'b') + (True * 1)", {"(", u"a", "-", u"b", ")", "+", "(", true, "*", 1, ")"}, 3},
  };
  for (const Case& c : cases) {
    String err;
    std::unique_ptr<TvxExpression> e(E(&s, c.toks, &err));
    // An accepted expression leaves the error position empty, which is what column 0 stands for in
    // the table.
    EXPECT_EQ(err, c.col ? Pos(1, c.col) : String()) << c.what;
  }
}

// With two Boolean operands the right one is read only when needed; with an
// Integer operand both are always read.
TEST(Expression, ShortCircuitOnlyForTwoBooleans) {
  TvxScript s;
  TvxVariable* a = AddVar(s, u"a", fvtBool, Variant(true));
  TvxVariable* b = AddVar(s, u"b", fvtBool, Variant(false));
  TvxVariable* i = AddVar(s, u"i", fvtInt, Variant(6));
  TvxVariable* j = AddVar(s, u"j", fvtInt, Variant(3));
  int reads = 0;
  // Counts the reads of a right operand. The hook answers Null, and the expected results show that
  // the stored value is then used: i or j gives 7, which needs j to be 3.
  auto counting = [&reads](const String&, TvxVarType, const Variant&) {
    ++reads;
    return Variant::Null();
  };
  b->OnGetVarValue = counting;
  j->OnGetVarValue = counting;
  struct Case {
    const char* what;
    std::initializer_list<Tok> toks;
    bool aValue;
    int reads;
    Variant result;
  };
  const Case cases[] = {
      {"a or b, a true", {a, "or", b}, true, 0, Variant(true)},
      {"a or b, a false", {a, "or", b}, false, 1, Variant(false)},
      {"a and b, a false", {a, "and", b}, false, 0, Variant(false)},
      {"a and b, a true", {a, "and", b}, true, 1, Variant(false)},
      {"i and j", {i, "and", j}, true, 1, Variant(2)},
      {"i or j", {i, "or", j}, true, 1, Variant(7)},
  };
  for (const Case& c : cases) {
    a->SetValue(Variant(c.aValue));
    // Reset before Eval, so the count covers building as well as evaluating. The rows that expect
    // 0 thus also require that building and typing do not read the variable.
    reads = 0;
    ExpectSame(Eval(&s, c.toks), c.result, c.what);
    EXPECT_EQ(reads, c.reads) << c.what;
  }
}

TEST(Expression, MembershipWithSetsAndRanges) {
  TvxScript s;
  TvxVariable* x = AddVar(s, u"x", fvtInt);
  // A Null inside an array marks a range between its neighbours, so S means 1..5 and contains 2. L
  // has no Null and holds just the two values 2 and 9, so 3 is not in it.
  TvxVariable* set = AddVar(s, u"S", fvtVariant, Variant::ArrayOf({Variant(1), Variant::Null(), Variant(5)}));
  TvxVariable* list = AddVar(s, u"L", fvtVariant, Variant::ArrayOf({Variant(2), Variant(9)}));
  struct Case {
    int x;
    bool inLiteral;  // x in [1, 3..5]
    bool inS;        // x in S = [1, Null, 5]
    bool inL;        // x in L = [2, 9]
  };
  const Case cases[] = {{1, true, true, false}, {2, false, true, true}, {3, true, true, false},
                        {5, true, true, false}, {6, false, false, false}, {9, false, false, true}};
  // The empty entry makes SetOf add a nullptr, the range mark between 3 and 5. The 1 stands alone,
  // so 2 is outside the literal although it is inside S.
  std::unique_ptr<TvxExpression> literal(E(&s, {x, "in", SetOf(&s, {{1}, {3}, {}, {5}})}));
  std::unique_ptr<TvxExpression> inS(E(&s, {x, "in", set}));
  std::unique_ptr<TvxExpression> inL(E(&s, {x, "in", list}));
  // The three expressions are built once and evaluated for every x, so a result must not be kept
  // from one evaluation to the next.
  for (const Case& c : cases) {
    x->SetValue(Variant(c.x));
    EXPECT_EQ(literal->GetValue().AsBoolean(), c.inLiteral) << c.x;
    EXPECT_EQ(inS->GetValue().AsBoolean(), c.inS) << c.x;
    EXPECT_EQ(inL->GetValue().AsBoolean(), c.inL) << c.x;
  }
  // The right operand of in must hold an array.
  TvxVariable* scalar = AddVar(s, u"k", fvtVariant, Variant(1));
  // k is a Variant, so its content is unknown to typing and the expression builds without error;
  // the exception comes from GetValue.
  std::unique_ptr<TvxExpression> bad(E(&s, {x, "in", scalar}));
  EXPECT_THROW(bad->GetValue(), EVariantError);
}

TEST(Expression, IsTestsTheHostClass) {
  TvxScript s;
  s.Add(u"TStrings", new TvxClassVariable(TStrings::StaticClass(), u"TPersistent"));
  // Registered under a name that differs from the class's own, so the lookup below has to use the
  // registered name while the test itself goes by the class.
  s.Add(u"TStreamClass", new TvxClassVariable(TStream::StaticClass(), u"TObject"));
  TvxVariable* o = AddVar(s, u"o", fvtClass);
  auto list = std::make_unique<TStringList>();
  std::unique_ptr<TvxExpression> isStrings(E(&s, {o, "is", s.Find(u"TStrings")}));
  std::unique_ptr<TvxExpression> isStream(E(&s, {o, "is", s.Find(u"TStreamClass")}));
  // An object travels through a Variant as an integer handle. A TStringList descends from
  // TStrings, so is accepts a descendant, and it is no TStream.
  o->SetValue(Variant(vxObjectToHandle(list.get())));
  EXPECT_TRUE(isStrings->GetValue().AsBoolean());
  EXPECT_FALSE(isStream->GetValue().AsBoolean());
  // Handle 0 means no object: is answers False instead of raising, unlike the stale handle below.
  o->SetValue(Variant(0));
  EXPECT_FALSE(isStrings->GetValue().AsBoolean());
  // A reference to an object that is gone is an ordinary error.
  std::int32_t stale = vxObjectToHandle(list.get());
  list.reset();
  o->SetValue(Variant(stale));
  EXPECT_THROW(isStrings->GetValue(), EInvalidPointer);
}

TEST(Expression, AssignableOnlyAsALoneDesignator) {
  TvxScript s;
  TvxVariable* x = AddVar(s, u"x", fvtInt, Variant(1));
  std::unique_ptr<TvxExpression> lone(E(&s, {x}));
  // Has the same value as x alone, yet the addition makes it read-only: being assignable depends
  // on the shape of the tree, not on its value.
  std::unique_ptr<TvxExpression> sum(E(&s, {x, "+", 0}));
  EXPECT_FALSE(lone->IsReadOnly());
  EXPECT_TRUE(sum->IsReadOnly());
  lone->SetValue(Variant(7));
  EXPECT_EQ(x->GetValue().AsInteger(), 7);
  // Assigning to a read-only expression is silently ignored, without an exception, so x keeps the
  // 7 written through lone.
  sum->SetValue(Variant(9));
  EXPECT_EQ(x->GetValue().AsInteger(), 7);
  EXPECT_EQ(lone->SingleItem(), x);
  EXPECT_EQ(sum->SingleItem(), nullptr);
}

TEST(Expression, AssignmentRewrite) {
  TvxScript s;
  TvxVariable* x = AddVar(s, u"x", fvtInt, Variant(10));
  TvxVariable* y = AddVar(s, u"y", fvtInt, Variant(3));
  TvxVariable* v = AddVar(s, u"v", fvtVariant, Variant(1));
  TvxVariable* w = AddVar(s, u"w", fvtVariant, Variant(u"a"));
  TvxStringVariable* str = AddStr(s, u"s", u"q");
  struct Case {
    const char* what;
    TvxCustomVariable* target;
    std::initializer_list<Tok> toks;
    const char16_t* mod;
    Variant rest;  // the value of what remains
  };
  // Optimize returns the operator it took out, or a blank, and the expression keeps the other
  // operand. For x := x - y * 2 it returns "-" and leaves 3 * 2 = 6. With x as the right operand,
  // + and * can still be rewritten, but 3 - x cannot. Texts keep their order, so 'a' + s stays
  // whole, and so does 2 * v, whose target is a Variant.
  const Case cases[] = {
      {"x := x - y * 2", x, {x, "-", y, "*", 2}, u"-", Variant(6)},
      {"x := x / y", x, {x, "/", y}, u"/", Variant(3)},
      {"x := y * x", x, {y, "*", x}, u"*", Variant(3)},
      {"x := y + x", x, {y, "+", x}, u"+", Variant(3)},
      {"x := 3 - x", x, {3, "-", x}, u" ", Variant(-7)},
      {"x := y - y", x, {y, "-", y}, u" ", Variant(0)},
      {"x := x div 2", x, {x, "div", 2}, u" ", Variant(5)},
      {"s := s + 'a'", str, {str, "+", u"a"}, u"+", Variant(u"a")},
      {"s := 'a' + s", str, {u"a", "+", str}, u" ", Variant(u"aq")},
      {"v := 2 * v", v, {2, "*", v}, u" ", Variant(2)},
      // A dedicated concatenation is no addition: it stays in the expression.
      {"w := w strcat 'z'", w, {w, "strcat", u"z"}, u" ", Variant(u"az")},
  };
  for (const Case& c : cases) {
    // Serves only as the target that Optimize compares with. Nothing is assigned in this loop, so
    // x stays 10 and y stays 3 for all rows.
    std::unique_ptr<TvxDesignator> target(VarD(&s, c.target));
    std::unique_ptr<TvxExpression> e(E(&s, c.toks));
    EXPECT_EQ(e->Optimize(target.get()), String(c.mod)) << c.what;
    ExpectSame(e->GetValue(), c.rest, c.what);
  }
}

// Building, typing and freeing never recurse over the tree; evaluating a tree
// deeper than the run-depth limit is an ordinary error.
TEST(Expression, DeepTrees) {
  TvxScript s;
  // Left-associative "+" makes a chain that grows one level per term: n terms give n constants and
  // n - 1 operators, so 250000 terms make 499999 nodes.
  auto build = [&s](int terms) {
    auto e = std::make_unique<TvxExpression>(&s);
    e->AddConst(Variant(1));
    for (int i = 1; i < terms; ++i) {
      e->AddOperator(u"+");
      e->AddConst(Variant(1));
    }
    EXPECT_FALSE(e->Finalize());
    return e;
  };
  EXPECT_EQ(build(1000)->GetValue().AsInteger(), 1000);
  // Ten terms above the limit, so the tree stays too deep even if the limit is changed.
  auto deep = build(vxRunDepthLimit() + 10);
  EXPECT_GT(deep->Depth(), vxRunDepthLimit());
  EXPECT_THROW(deep->GetValue(), EStackOverflow);
  // The depth counter must be back at zero after the exception; levels left behind would shorten
  // the room for later evaluations.
  EXPECT_EQ(vxRunDepth(), 0);
  build(250000);  // half a million nodes, freed without recursion
}

TEST(Expression, MalformedItemsRaise) {
  TvxScript s;
  TvxExpression e(&s);
  e.AddConst(Variant(1));
  // The expression already holds an operand, so it is the operator text that is refused. The ")"
  // on the next line has no opening bracket to close.
  EXPECT_THROW(e.AddOperator(u"**"), Exception);
  EXPECT_THROW(e.AddOperator(u")"), Exception);
  // Near misses of operator names: longer, shorter, or one letter off.
  for (const char16_t* text : {u"", u"<<", u"=>", u"><", u"DI", u"DIVV", u"ANDX", u"NOR", u"SHX", u"STRCA",
                               u"STRCATS", u"UNMINU", u"UNMINUSX", u"I", u"ISS", u"!", u"AND ", u"NOTNOTNOT"}) {
    // A fresh expression for each text, so that one refused operator cannot affect the next. "AND
    // " with its trailing blank shows that texts are not trimmed.
    TvxExpression bad(&s);
    bad.AddConst(Variant(1));
    EXPECT_THROW(bad.AddOperator(text), Exception) << String(text).toUtf8();
  }
}

// Expressions built side by side, finished in any order, or dropped before
// they are finished each keep their own tree: more of them at once than the
// thread keeps spare roots for, and again after those were reused.
TEST(Expression, ExpressionsBuiltSideBySideKeepTheirOwnTrees) {
  TvxScript s;
  for (int round = 0; round < 3; ++round) {
    std::vector<std::unique_ptr<TvxExpression>> open;
    // Leaves 40 expressions open at once, each with its constant k and an operator still waiting
    // for a right operand.
    for (int k = 0; k < 40; ++k) {
      open.push_back(std::make_unique<TvxExpression>(&s));
      open.back()->AddConst(Variant(k));
      open.back()->AddOperator(k % 2 ? u"*" : u"+");
    }
    // Every third one is dropped unfinished; the others finish from the last.
    for (int k = 39; k >= 0; --k) {
      if (k % 3 == 0) {
        open[static_cast<size_t>(k)].reset();
        continue;
      }
      // Adding to this expression must not touch its open neighbours. Odd numbers multiply and
      // even ones add: 5 ends as 5 * 10 = 50, 4 as 4 + 10 = 14.
      TvxExpression& e = *open[static_cast<size_t>(k)];
      e.AddConst(Variant(10));
      EXPECT_FALSE(e.Finalize()) << k;
      ASSERT_NE(e.Root(), nullptr);
      EXPECT_EQ(e.Root()->Parent(), nullptr);
      EXPECT_EQ(e.GetValue().AsInteger(), k % 2 ? k * 10 : k + 10) << k;
      // A fresh expression takes a root given back just now.
      std::unique_ptr<TvxExpression> next(E(&s, {"(", k, "-", 1, ")", "*", 2}));
      EXPECT_EQ(next->GetValue().AsInteger(), (k - 1) * 2) << k;
    }
    // Evaluates the finished ones again after all the others were completed or dropped and new
    // expressions came and went in between. A tree that shared a root with one of those would now
    // give a different value.
    for (int k = 0; k < 40; ++k) {
      if (!open[static_cast<size_t>(k)]) continue;
      EXPECT_EQ(open[static_cast<size_t>(k)]->GetValue().AsInteger(), k % 2 ? k * 10 : k + 10) << k;
    }
  }
  // An operand alone, and nothing at all.
  TvxExpression lone(&s);
  lone.AddConst(Variant(5));
  EXPECT_FALSE(lone.Finalize());
  EXPECT_EQ(lone.GetValue().AsInteger(), 5);
  TvxExpression empty(&s);
  // An expression without items is no type error; it simply has no root, so code that walks the
  // tree must allow for a null Root.
  EXPECT_FALSE(empty.Finalize());
  EXPECT_EQ(empty.Root(), nullptr);
}

// Each operator text, in any case, makes its own node: binary ones between two
// operands, the prefix ones (in lower case, as the builder passes them) before one.
TEST(Expression, OperatorTextsMakeTheirNodes) {
  struct Case {
    const char16_t* text;
    const TClass* node;
    bool prefix;
  };
  const Case cases[] = {
      {u">", TGreatNode::StaticClass(), false},     {u"<", TLessNode::StaticClass(), false},
      {u"<=", TLessEqNode::StaticClass(), false},   {u">=", TGreatEqNode::StaticClass(), false},
      {u"<>", TNonEqNode::StaticClass(), false},    {u"=", TEqNode::StaticClass(), false},
      {u"+", TPlusNode::StaticClass(), false},      {u"strcat", TStrCatNode::StaticClass(), false},
      {u"StrCat", TStrCatNode::StaticClass(), false}, {u"-", TMinusNode::StaticClass(), false},
      {u"or", TOrNode::StaticClass(), false},       {u"OR", TOrNode::StaticClass(), false},
      {u"xor", TXorNode::StaticClass(), false},     {u"*", TMulNode::StaticClass(), false},
      {u"/", TDivFloatNode::StaticClass(), false},  {u"div", TDivIntNode::StaticClass(), false},
      {u"Div", TDivIntNode::StaticClass(), false},  {u"mod", TModNode::StaticClass(), false},
      {u"and", TAndNode::StaticClass(), false},     {u"aNd", TAndNode::StaticClass(), false},
      {u"shl", TShlNode::StaticClass(), false},     {u"SHR", TShrNode::StaticClass(), false},
      {u"in", TInNode::StaticClass(), false},       {u"is", TIsNode::StaticClass(), false},
      {u"not", TNotNode::StaticClass(), true},      {u"unminus", TUnMinusNode::StaticClass(), true},
  };
  TvxScript s;
  for (const Case& c : cases) {
    TvxExpression e(&s);
    // A prefix operator must come first, with no operand before it; a binary one needs its left
    // operand already added.
    if (!c.prefix) e.AddConst(Variant(1));
    e.AddOperator(c.text);
    e.AddConst(Variant(2));
    // The answer is not looked at, because the question here is which node was made and not
    // whether its integer operands suit it.
    e.Finalize();
    ASSERT_NE(e.Root(), nullptr) << String(c.text).toUtf8();
    // Compares the class itself, so a node of a derived class would fail too.
    EXPECT_EQ(e.Root()->ClassType(), c.node) << String(c.text).toUtf8();
  }
}
