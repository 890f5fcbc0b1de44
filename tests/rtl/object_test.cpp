// Object references as checked handles.
#include <gtest/gtest.h>

#include <utility>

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

namespace {
// A class without a record of its own, and one whose TObject part is not at
// its start (a plain base comes first), so that a cast must move the pointer.
class TPuppy : public TDog {};
struct TTagged {
  int Tag = 7;
  virtual ~TTagged() = default;
};
class TCat : public TTagged, public TAnimal {
  VX_CLASS(TCat, TAnimal)
};
class TPlant : public TObject {
  VX_CLASS(TPlant, TObject)
};
}  // namespace

// vxAs answers what dynamic_cast answers, address included, for every pair of
// object and target class.
TEST(Object, ClassRecordCastAgreesWithDynamicCast) {
  TObject o;
  TAnimal a;
  TDog d;
  TPuppy p;
  TCat c;
  TPlant pl;
  const std::pair<const char*, TObject*> objects[] = {{"TObject", &o}, {"TAnimal", &a}, {"TDog", &d},
                                                       {"TPuppy", &p},  {"TCat", &c},    {"TPlant", &pl}};
  for (const auto& [name, obj] : objects) {
    SCOPED_TRACE(name);
    EXPECT_EQ(vxAs<TObject>(obj), dynamic_cast<TObject*>(obj));
    EXPECT_EQ(vxAs<TAnimal>(obj), dynamic_cast<TAnimal*>(obj));
    EXPECT_EQ(vxAs<TDog>(obj), dynamic_cast<TDog*>(obj));
    EXPECT_EQ(vxAs<TCat>(obj), dynamic_cast<TCat*>(obj));
    EXPECT_EQ(vxAs<TPlant>(obj), dynamic_cast<TPlant*>(obj));
    const TObject* k = obj;
    EXPECT_EQ(vxAs<TAnimal>(k), dynamic_cast<const TAnimal*>(k));
  }
  EXPECT_NE(static_cast<void*>(vxAs<TCat>(static_cast<TObject*>(&c))), static_cast<void*>(static_cast<TObject*>(&c)));
  EXPECT_EQ(vxAs<TCat>(static_cast<TObject*>(&c))->Tag, 7);
  EXPECT_EQ(vxAs<TDog>(static_cast<TObject*>(nullptr)), nullptr);
  EXPECT_EQ(vxAs<TAnimal>(&d), &d);  // an upcast needs no look at the record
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
