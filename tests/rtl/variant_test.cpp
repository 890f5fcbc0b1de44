// The value type's storage: kind codes, shared payloads, arrays with value semantics.
#include <gtest/gtest.h>

#include "rtl/vx_dispatch.h"
#include "rtl/vx_exception.h"
#include "rtl/vx_variant.h"

using namespace vx;

// Checked at compile time: a member that makes the value larger stops the build. Anything that
// does not fit, such as the elements of an array, has to live outside the value.
static_assert(sizeof(Variant) == 16, "a Variant is a 16-byte tagged value");

namespace {

// Reports its own destruction through a counter outside the object, so a test can check that the
// last reference released it exactly once.
class Counted : public IDispatch {
public:
  explicit Counted(int* destroyed) : FDestroyed(destroyed) {}
  ~Counted() override { ++*FDestroyed; }

private:
  // Borrowed, so the counter must outlive the object.
  int* FDestroyed;
};

}  // namespace

// The rows with 258 and 8204 use bare numbers on purpose of the check: renumbering the constants
// would go unnoticed if both sides used the names. An array's code is varArray combined with its
// element kind.
TEST(Variant, KindCodes) {
  struct Case {
    Variant v;
    TVarType code;
  } cases[] = {
      {Variant(), varEmpty},
      {Variant::Null(), varNull},
      {Variant(5), varInteger},
      {Variant(std::int64_t{5}), varInt64},
      {Variant(2.5), varDouble},
      {Variant(true), varBoolean},
      {Variant(u"abc"), 258},
      {Variant::FromByte(7), varByte},
      {Variant::FromDate(1.5), varDate},
      {Variant::FromCurrency(1.5), varCurrency},
      {Variant::FromAnsiString(u"x"), varString},
      {Variant::CreateArray({{0, 1}}), 8204},
      {Variant::CreateArray({{1, 5}}, varInteger), varArray | varInteger},
  };
  for (const Case& c : cases) EXPECT_EQ(c.v.VarType(), c.code) << VarTypeAsText(c.code).toUtf8();
}

TEST(Variant, SmallIntegerKindsKeepTheirValues) {
  EXPECT_EQ(Variant::FromShortInt(-5).AsInteger(), -5);
  EXPECT_EQ(Variant::FromSmallint(-30000).AsInteger(), -30000);
  EXPECT_EQ(Variant::FromWord(65535).AsInteger(), 65535);
  // This value is above the Integer maximum, so it is read as Int64; AsInteger would overflow.
  EXPECT_EQ(Variant::FromLongWord(4294967295u).AsInt64(), 4294967295);
  EXPECT_EQ(Variant::FromUInt64(18446744073709551615u).AsUInt64(), 18446744073709551615u);
  // Without sign extension the 32-bit pattern of -7 would read as 4294967289.
  EXPECT_EQ(Variant(-7).RawInt64(), -7);  // sign-extended payload
  EXPECT_TRUE(Variant(5).IsOrdinal());
  // Boolean is not counted as ordinal even though it converts to -1 or 0, and Currency counts as a
  // float kind although it is stored as a scaled integer.
  EXPECT_FALSE(Variant(true).IsOrdinal());
  EXPECT_TRUE(Variant::FromCurrency(1).IsFloat());
}

TEST(Variant, TextCopiesShareOneBuffer) {
  String s(u"shared text");
  Variant a(s);
  Variant b = a;
  Variant c;
  c = b;
  // sharesWith compares the buffers, not the characters, so a copy with equal text would fail
  // here.
  EXPECT_TRUE(a.RawString().sharesWith(s));
  EXPECT_TRUE(c.RawString().sharesWith(s));
  Variant moved(std::move(b));
  // A moved-from Variant is left Empty, so it can still be read and holds no share of the text.
  EXPECT_TRUE(b.IsEmpty());
  EXPECT_EQ(moved.AsString(), u"shared text");
  a = Variant(1);  // releasing one holder leaves the others intact
  c = c;           // self-assignment
  EXPECT_EQ(c.AsString(), u"shared text");
  EXPECT_EQ(s, u"shared text");
}

TEST(Variant, DispatchReferencesAreCounted) {
  int destroyed = 0;
  auto* obj = new Counted(&destroyed);
  {
    Variant a = Variant::FromDispatch(obj);
    // One holder gives a count of 1, so the object starts at zero and its creator keeps no
    // reference of its own.
    EXPECT_EQ(obj->RefCount(), 1);
    Variant b = a;
    Variant arr = Variant::ArrayOf({a, b});
    // a, b and the two array elements make four. The temporaries of the initializer list have
    // already released theirs.
    EXPECT_EQ(obj->RefCount(), 4);
    EXPECT_EQ(a.RawDispatch(), obj);
  }
  // Leaving the block drops all four references and the object destroys itself, so obj must not be
  // used from here on.
  EXPECT_EQ(destroyed, 1);
}

// Copying shares the payload, and the first write through one of the holders gives that holder its
// own array. Hence v still has 10 after w was set to 1.
TEST(VariantArray, CopiesHaveValueSemantics) {
  Variant v = Variant::ArrayOf({Variant(10), Variant(u"x"), Variant(2.5)});
  Variant w = v;
  EXPECT_EQ(w.ArrayData(), v.ArrayData());  // O(1) copy
  w.SetElement({0}, Variant(1));
  EXPECT_NE(w.ArrayData(), v.ArrayData());
  EXPECT_EQ(v.GetElement({0}).AsInteger(), 10);
  EXPECT_EQ(w.GetElement({0}).AsInteger(), 1);
  EXPECT_EQ(w.GetElement({1}).AsString(), u"x");
  // In-place edits through ElementRef unshare too.
  Variant u = w;
  std::int32_t i = 2;
  // ElementRef takes a pointer to the indices and their number. It hands out a writable reference,
  // so the array must be unshared before it returns; it cannot see the assignment that follows.
  u.ElementRef(&i, 1) = Variant(u"changed");
  EXPECT_EQ(w.GetElement({2}).AsDouble(), 2.5);
  EXPECT_EQ(u.GetElement({2}).AsString(), u"changed");
}

// Dimensions are numbered from 1 and both bounds are inclusive: 1..3 by -2..2 gives 3 * 5 = 15
// elements. Each element stores r * 10 + c, so {2, -1} holds 19 and a mix-up of the indices shows
// in the value.
TEST(VariantArray, MultiDimensionalBoundsAndIndexing) {
  Variant a = Variant::CreateArray({{1, 3}, {-2, 2}});
  EXPECT_EQ(a.DimCount(), 2);
  EXPECT_EQ(a.LowBound(1), 1);
  EXPECT_EQ(a.HighBound(1), 3);
  EXPECT_EQ(a.LowBound(2), -2);
  EXPECT_EQ(a.HighBound(2), 2);
  EXPECT_EQ(a.ArrayData()->Items.size(), 15u);
  for (std::int32_t r = 1; r <= 3; ++r)
    for (std::int32_t c = -2; c <= 2; ++c) a.SetElement({r, c}, Variant(r * 10 + c));
  EXPECT_EQ(a.GetElement({2, -1}).AsInteger(), 19);
  EXPECT_EQ(a.GetElement({3, 2}).AsInteger(), 32);
  EXPECT_TRUE(a.GetElement({1, 0}).VarType() == varInteger);
  // The first index is below its low bound of 1; in the next line the second is above its high
  // bound of 2.
  EXPECT_THROW(a.GetElement({0, 0}), EVariantBadIndexError);
  EXPECT_THROW(a.GetElement({1, 3}), EVariantBadIndexError);
  EXPECT_THROW(a.GetElement({1}), EVariantBadIndexError);  // wrong number of indices
  EXPECT_THROW(a.HighBound(3), EVariantBadIndexError);
}

TEST(VariantArray, RedimHighKeepsWhatFits) {
  Variant a = Variant::ArrayOf({Variant(0), Variant(1), Variant(2), Variant(3), Variant(4)});
  Variant keep = a;
  a.RedimHigh(9);
  EXPECT_EQ(a.HighBound(), 9);
  EXPECT_EQ(a.GetElement({4}).AsInteger(), 4);
  EXPECT_TRUE(a.GetElement({9}).IsEmpty());
  EXPECT_EQ(keep.HighBound(), 4);  // the copy did not change
  a.RedimHigh(1);
  EXPECT_EQ(a.HighBound(), 1);
  EXPECT_EQ(a.GetElement({1}).AsInteger(), 1);
  // With a low bound of 0, a high bound of -1 means no elements. One less than that is refused.
  a.RedimHigh(-1);  // empty
  EXPECT_EQ(a.ArrayData()->Items.size(), 0u);
  EXPECT_THROW(a.RedimHigh(-2), EVariantArrayCreateError);

  // Two dimensions: every row keeps its leading elements.
  Variant m = Variant::CreateArray({{0, 1}, {0, 2}});
  for (std::int32_t r = 0; r <= 1; ++r)
    for (std::int32_t c = 0; c <= 2; ++c) m.SetElement({r, c}, Variant(r * 10 + c));
  // Only the last dimension changes: columns go from 0..2 to 0..3 while the rows stay 0..1.
  // Element {1, 2} must still be 12, and the new column is Empty.
  m.RedimHigh(3);
  EXPECT_EQ(m.GetElement({1, 2}).AsInteger(), 12);
  EXPECT_EQ(m.GetElement({0, 1}).AsInteger(), 1);
  EXPECT_TRUE(m.GetElement({1, 3}).IsEmpty());
}

TEST(VariantArray, TypedArraysStartAtZeroAndConvertOnWrite) {
  Variant a = Variant::CreateArray({{1, 5}}, varInteger);
  // An element not yet written is an Integer 0, where an array of Variant would have Empty.
  EXPECT_EQ(a.GetElement({3}).VarType(), varInteger);
  EXPECT_EQ(a.GetElement({3}).AsInteger(), 0);
  a.SetElement({1}, Variant(u"12"));
  EXPECT_EQ(a.GetElement({1}).VarType(), varInteger);
  EXPECT_EQ(a.GetElement({1}).AsInteger(), 12);
  // The value is converted to the element kind on writing, so text that is no number is refused
  // instead of being stored.
  EXPECT_THROW(a.SetElement({2}, Variant(u"abc")), EVariantTypeCastError);
  a.RedimHigh(7);
  EXPECT_EQ(a.GetElement({7}).VarType(), varInteger);
}

TEST(VariantArray, CreationLimits) {
  EXPECT_THROW(Variant::CreateArray({{0, -2}}), EVariantArrayCreateError);
  EXPECT_THROW(Variant::CreateArray({{0, 1}}, varNull), EVariantArrayCreateError);
  EXPECT_THROW(Variant::CreateArray({{0, 1}}, varArray | varVariant), EVariantArrayCreateError);
  EXPECT_THROW(Variant::CreateArray({{0, 2000000000}}), EVariantArrayCreateError);
  // 100001 * 100001 = 10000200001, which would wrap to 1410265409 in 32 bits, so the product has
  // to be checked in a wider type.
  EXPECT_THROW(Variant::CreateArray({{0, 100000}, {0, 100000}}), EVariantArrayCreateError);
  // All 65 dimensions have a single element, so it is the number of dimensions that is refused,
  // not the size.
  EXPECT_THROW(Variant::CreateArray(std::vector<TVarArrayBound>(65, TVarArrayBound{0, 0})), EVariantArrayCreateError);
  EXPECT_THROW(Variant::CreateArray(std::vector<TVarArrayBound>{}), EVariantArrayCreateError);
  EXPECT_EQ(Variant::CreateArray({{5, 4}}).ArrayData()->Items.size(), 0u);  // empty is fine
  // One element at the lowest possible index. Computing low - 1 in 32 bits to test for an empty
  // range would overflow here.
  EXPECT_EQ(Variant::CreateArray({{-2147483647 - 1, -2147483647 - 1}}).ArrayData()->Items.size(), 1u);
}

// Asking for the dimension count or the payload is allowed on any value and gives 0 or nullptr.
// Calls that need bounds or elements raise EVariantArrayError.
TEST(VariantArray, NotAnArray) {
  Variant v(5);
  EXPECT_EQ(v.DimCount(), 0);
  EXPECT_EQ(v.ArrayData(), nullptr);
  EXPECT_THROW(v.HighBound(), EVariantArrayError);
  EXPECT_THROW(v.GetElement({0}), EVariantArrayError);
  EXPECT_THROW(v.SetElement({0}, Variant(1)), EVariantArrayError);
  EXPECT_THROW(v.RedimHigh(3), EVariantArrayError);
}

TEST(VariantArray, StoringAnArrayIntoItselfStoresASnapshot) {
  Variant a = Variant::ArrayOf({Variant(1), Variant(2)});
  // Target and value are the same object. The write goes to an unshared array while the element
  // keeps the old one, giving [[1, 2], 2].
  a.SetElement({0}, a);
  Variant inner = a.GetElement({0});
  ASSERT_TRUE(inner.IsArray());
  EXPECT_NE(inner.ArrayData(), a.ArrayData());
  EXPECT_EQ(inner.GetElement({0}).AsInteger(), 1);
  // A leak here (the array holding itself) would be reported by the sanitizer build.
}

TEST(VariantArray, DeepNestingIsReleasedWithoutRecursion) {
  Variant a = Variant::ArrayOf({Variant(0)});
  for (int i = 0; i < 1000000; ++i) {
    Variant b = Variant::CreateArray({{0, 0}});
    // Each pass wraps the previous value one level deeper. The element shares the old array, so
    // the move below does not free it, and a million levels remain for Clear.
    b.SetElement({0}, a);
    a = std::move(b);
  }
  a.Clear();  // a recursive release would overflow the stack here
  EXPECT_TRUE(a.IsEmpty());
}

TEST(VariantArray, ByReferenceValuesWorkOnTheirTarget) {
  Variant target = Variant::ArrayOf({Variant(1)});
  Variant ref = Variant::ByRef(&target);
  // The reference reports its own kind, not that of the array behind it, while the bounds and
  // elements come from the target.
  EXPECT_EQ(ref.VarType(), varByRef | varVariant);
  EXPECT_EQ(ref.HighBound(), 0);
  // Resizes the target itself, whereas an operator such as VarOp replaces the reference.
  ref.RedimHigh(2);
  EXPECT_EQ(target.HighBound(), 2);
  EXPECT_EQ(Variant::ByRef(&target).GetElement({0}).AsInteger(), 1);
  Variant n(41);
  Variant nr = Variant::ByRef(&n);
  EXPECT_EQ(nr.AsInteger(), 41);
}

TEST(VariantArray, AnElementMayReplaceItsOwnArray) {
  Variant a = Variant::ArrayOf({Variant(u"kept"), Variant(2)});
  std::int32_t first = 0;
  a = std::move(a.ElementRef(&first, 1));  // the array goes while its element moves out
  EXPECT_EQ(a.AsString(), u"kept");
  Variant b = Variant::ArrayOf({Variant::ArrayOf({Variant(7)})});
  // The inner array is owned by the outer one that this assignment releases, so its share must be
  // taken before the old payload goes.
  b = b.GetElement({0});
  EXPECT_EQ(b.GetElement({0}).AsInteger(), 7);
}
