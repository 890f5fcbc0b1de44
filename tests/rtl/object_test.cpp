// Object references as checked handles.
#include <gtest/gtest.h>

#include "rtl/vx_exception.h"
#include "rtl/vx_object.h"

using namespace vx;

namespace {
// Together with TDog this gives a chain of three classes, TObject, TAnimal and TDog, enough to
// test an ancestor that is not the direct parent.
class TAnimal : public TObject {
  VX_CLASS(TAnimal, TObject)
};
class TDog : public TAnimal {
  VX_CLASS(TDog, TAnimal)
};
}  // namespace

TEST(Object, ClassRecordsFollowTheAncestorChain) {
  TDog d;
  EXPECT_EQ(d.ClassName(), u"TDog");
  EXPECT_TRUE(d.InheritsFrom(TAnimal::StaticClass()));
  EXPECT_TRUE(d.InheritsFrom(TObject::StaticClass()));
  TAnimal a;
  // The relation runs one way: an ancestor does not inherit from its descendant.
  EXPECT_FALSE(a.InheritsFrom(TDog::StaticClass()));
}

TEST(Object, HandleRoundTripsWhileTheObjectLives) {
  auto* d = new TDog;
  std::int32_t h = vxObjectToHandle(d);
  EXPECT_GT(h, 0);
  EXPECT_EQ(h, d->Handle());  // stable
  EXPECT_EQ(vxHandleToObject(h), d);
  EXPECT_EQ(vxHandleToObject(0), nullptr);
  EXPECT_EQ(vxObjectToHandle(nullptr), 0);
  delete d;
  // Stale: the object is gone.
  EXPECT_THROW(vxHandleToObject(h), EInvalidPointer);
  // The same stale handle, but this variant answers with null instead of raising.
  EXPECT_EQ(vxTryHandleToObject(h), nullptr);
}

TEST(Object, ForgedHandlesAreRejected) {
  TDog d;
  std::int32_t h = d.Handle();
  for (std::int64_t forged : {std::int64_t{h} + 1, std::int64_t{h} ^ (1 << 20), std::int64_t{-5},
                              std::int64_t{0x7FFFFFFF}, std::int64_t{1} << 40, std::int64_t{12345}}) {
    // A forged number that happens to equal the real handle would rightly resolve, so it is left
    // out.
    if (forged == h) continue;
    EXPECT_EQ(vxTryHandleToObject(forged), nullptr) << forged;
  }
}

TEST(Object, ReusedSlotDoesNotRevivePreviousHandle) {
  std::vector<std::int32_t> old;
  // Each object dies at the end of its pass, which frees its slot for the next one. The handles
  // collected are therefore all stale by the time live is made.
  for (int i = 0; i < 3000; ++i) {
    TDog d;
    old.push_back(d.Handle());
  }
  TDog live;
  std::int32_t h = live.Handle();
  for (std::int32_t o : old) EXPECT_NE(vxTryHandleToObject(o), &live) << o;
  EXPECT_EQ(vxHandleToObject(h), &live);
}
