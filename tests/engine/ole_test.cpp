// The automation helper against a small automation object of our own.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <vector>

#include "engine/vx_iinterpreter.h"
#include "rtl/vx_dispatch.h"
#include "rtl/vx_exception.h"
#include "rtl/vx_unicode.h"

using namespace vx;

namespace {

// Members: Visible (property), Items(i) (method returning i * 10), Cell(r, c)
// (indexed property), Child (object property), Fail (raises with a report).
class TAutomation : public IDispatch {
public:
  // A copy of what one Invoke received. The arguments are copied because the caller's array need
  // not outlive the call, while the tests look at them afterwards.
  struct Call {
    TDispId id;
    std::uint16_t flags;
    std::vector<Variant> block;
    std::vector<TDispId> named;
    bool wantsResult;
  };
  std::vector<Call> calls;
  Variant visible = Variant(false);
  std::map<std::pair<int, int>, Variant> cells;
  Variant child;

  THResult GetIDsOfNames(const String* Names, std::uint32_t Count, std::int32_t, TDispId* Ids) override {
    // The order fixes the ids: position plus one must match the case labels in Invoke, so VISIBLE
    // is 1 and FAIL is 5. Ids start at 1 because automation reserves 0 for the default member.
    // Names are in capitals since the lookup compares the uppercased request.
    static const char16_t* members[] = {u"VISIBLE", u"ITEMS", u"CELL", u"CHILD", u"FAIL"};
    for (TDispId i = 0; i < 5; ++i)
      if (UpperCase(Names[0].view()) == members[i]) {
        Ids[0] = i + 1;
        return vxSOk;
      }
    Ids[0] = vxDispIdUnknown;
    return vxDispEUnknownName;
  }

  THResult Invoke(TDispId Id, std::int32_t, std::uint16_t Flags, const TDispParams& P, Variant* Result,
                  TExcepInfo* Excep, std::uint32_t*) override {
    Call c;
    c.id = Id;
    c.flags = Flags;
    c.block.assign(P.Args, P.Args + P.ArgCount);
    if (P.NamedArgCount) c.named.assign(P.NamedArgIds, P.NamedArgIds + P.NamedArgCount);
    c.wantsResult = Result != nullptr;
    // Recorded before the member is chosen, so calls that end in an error are logged too. An
    // unchanged log therefore proves that the object was not reached.
    calls.push_back(c);
    const bool put = Flags & (vxDispatchPropertyPut | vxDispatchPropertyPutRef);
    switch (Id) {
      case 1:  // Visible
        if (put) {
          visible = P.Args[0];
          return vxSOk;
        }
        // A pure method call on the property is refused, so a read succeeds only if the helper
        // adds the property-get flag.
        if (!(Flags & vxDispatchPropertyGet)) return vxDispEMemberNotFound;
        if (Result) *Result = visible;
        return vxSOk;
      case 2:  // Items(i)
        if (P.ArgCount != 1) return vxDispEBadParamCount;
        if (Result) *Result = Variant(P.Args[0].AsInteger() * 10);
        return vxSOk;
      case 3:  // Cell(r, c): positional arguments last first, after the named value
        if (put) {
          // Cell(1, 2) := 5 arrives as 5, 2, 1, so the row is the last entry and the column the
          // one before it, giving the key {1, 2}.
          cells[{P.Args[2].AsInteger(), P.Args[1].AsInteger()}] = P.Args[0];
          return vxSOk;
        }
        // Without the leading new value both arguments move down one place: Cell(1, 2) arrives as
        // 2, 1.
        if (Result) *Result = cells[{P.Args[1].AsInteger(), P.Args[0].AsInteger()}];
        return vxSOk;
      case 4:  // Child
        if (Flags & vxDispatchPropertyPutRef) {
          child = P.Args[0];
          return vxSOk;
        }
        if (Result) *Result = child;
        return vxSOk;
      case 5:  // Fail
        // The report is filled in only when the caller supplied room for it; both texts must come
        // back in the error message.
        if (Excep) {
          Excep->Source = u"Tester";
          Excep->Description = u"It broke";
        }
        return vxDispEException;
      default: return vxDispEMemberNotFound;
    }
  }
};

struct Ole : ::testing::Test {
  // A new object starts with no references, so the Variant below holds the first one and keeps the
  // object alive for the whole test. It must stay declared after the pointer it is built from.
  TAutomation* obj = new TAutomation;
  Variant ref = Variant::FromDispatch(obj);

  // Prepares a helper ready to be read or written. Parameters have to be added before their values
  // can be set by index, and the parent must be set before the first call. The helper holds a
  // reference to the parent until it is cleared or destroyed.
  std::unique_ptr<TvxOLEHelper> Step(const char16_t* name, std::initializer_list<Variant> args, bool needResult) {
    auto h = std::make_unique<TvxOLEHelper>(name);
    for (size_t i = 0; i < args.size(); ++i) h->Add(new TvxParamItem(String(), fvtVariant, String(), false, false));
    int i = 0;
    for (const Variant& a : args) h->Params(i++)->SetValue(a);
    h->SetParentValue(ref);
    h->SetNeedResult(needResult);
    return h;
  }
};

}  // namespace

TEST_F(Ole, ReadsUseMethodOrPropertyGetOnlyWhenTheValueIsUsed) {
  obj->visible = Variant(true);
  auto h = Step(u"Visible", {}, true);
  EXPECT_EQ(h->Typ(), fvtVariant);
  EXPECT_TRUE(h->IsAutoReference());
  EXPECT_TRUE(h->GetValue().AsBoolean());
  EXPECT_EQ(obj->calls.back().flags, vxDispatchMethod | vxDispatchPropertyGet);
  EXPECT_TRUE(obj->calls.back().wantsResult);

  // A call statement whose value nobody uses stays a pure method call.
  auto items = Step(u"Items", {Variant(2)}, false);
  // With no result wanted the object gets no place to store one, so the value stays empty although
  // the call itself succeeded.
  EXPECT_TRUE(items->GetValue().IsEmpty());
  EXPECT_EQ(obj->calls.back().flags, vxDispatchMethod);
  EXPECT_FALSE(obj->calls.back().wantsResult);
  // The same helper can be asked again: it invokes the member anew and now returns 2 * 10 = 20.
  items->SetNeedResult(true);
  EXPECT_EQ(items->GetValue().AsInteger(), 20);
}

TEST_F(Ole, ArgumentsGoLastFirstAndPutsNameTheirValue) {
  auto cell = Step(u"Cell", {Variant(1), Variant(2)}, true);
  cell->SetValue(Variant(5));
  // This refers into the call log. The later GetValue appends to the log and may move its entries,
  // so put must not be used after that point.
  const auto& put = obj->calls.back();
  EXPECT_EQ(put.flags, vxDispatchPropertyPut);
  ASSERT_EQ(put.block.size(), 3u);
  EXPECT_EQ(put.block[0].AsInteger(), 5);
  EXPECT_EQ(put.block[1].AsInteger(), 2);
  EXPECT_EQ(put.block[2].AsInteger(), 1);
  ASSERT_EQ(put.named.size(), 1u);
  // The one named argument marks the first block entry as the new value; the indexes stay
  // positional.
  EXPECT_EQ(put.named[0], vxDispIdPropertyPut);
  EXPECT_FALSE(put.wantsResult);
  EXPECT_EQ(cell->GetValue().AsInteger(), 5);
  EXPECT_TRUE(obj->calls.back().named.empty());

  // An automation object assigned to a property goes by reference.
  TAutomation* other = new TAutomation;
  auto childStep = Step(u"Child", {}, true);
  childStep->SetValue(Variant::FromDispatch(other));
  EXPECT_EQ(obj->calls.back().flags, vxDispatchPropertyPutRef);
  // The temporary Variant is gone by now, and the reference kept in child is one of those that
  // keep other alive.
  EXPECT_EQ(obj->child.RawDispatch(), other);
}

TEST_F(Ole, FailuresComposeTheOleErrorMessage) {
  // Each row fails at a different stage. Nope fails in the name lookup and never reaches Invoke,
  // Items is called without its one argument, and Fail supplies a report that adds the source and
  // description lines.
  struct Case {
    const char16_t* member;
    const char* pattern;
  } cases[] = {
      {u"Nope", "^OLE error 80020003: Nope: Member not found$"},
      {u"Items", "^OLE error 8002000E: Items: Invalid number of parameters$"},
      {u"Fail", "^OLE error 80020009: Fail: Exception occurred\r\nSource        ::  Tester\r\nDescription ::  It broke$"},
  };
  for (const Case& c : cases) {
    auto h = Step(c.member, {}, true);
    // Caught by hand because the message text is compared, not just the type; a different
    // exception type still fails the test.
    try {
      h->GetValue();
      ADD_FAILURE() << "no error for " << String(c.member).toUtf8();
    } catch (const EOleError& e) {
      EXPECT_TRUE(std::regex_match(e.Message().toUtf8(), std::regex(c.pattern))) << e.Message().toUtf8();
    }
  }
}

TEST_F(Ole, AtMostSixtyFourArgumentsReachTheObject) {
  // The limit of 64 applies to the whole argument block, and a put adds its new value to that
  // block. So 63 arguments plus the value just fit, while 64 plus the value make 65 and are
  // refused.
  struct Case {
    int args;
    bool put;
    bool ok;
  } cases[] = {{64, false, true}, {65, false, false}, {63, true, true}, {64, true, false}, {200, false, false}};
  for (const Case& c : cases) {
    // Visible ignores how many arguments it gets, so a refusal here can come only from the helper.
    auto h = std::make_unique<TvxOLEHelper>(u"Visible");
    for (int i = 0; i < c.args; ++i) h->Add(new TvxParamItem(String(), fvtVariant, String(), false, false));
    h->SetParentValue(ref);
    size_t before = obj->calls.size();
    if (c.ok) {
      if (c.put)
        h->SetValue(Variant(1));
      else
        h->GetValue();
      ASSERT_EQ(obj->calls.size(), before + 1);
      EXPECT_EQ(obj->calls.back().block.size(), static_cast<size_t>(c.put ? c.args + 1 : c.args));
    } else {
      if (c.put)
        EXPECT_THROW(h->SetValue(Variant(1)), EOleError);
      else
        EXPECT_THROW(h->GetValue(), EOleError);
      // The refusal must come before the object is called, not as an error returned by it.
      EXPECT_EQ(obj->calls.size(), before);
    }
  }
}

TEST_F(Ole, ReferenceIsHeldOnlyDuringTheWalk) {
  // Taken before the helper exists, so the one extra reference counted below is the helper's hold
  // on its parent.
  std::int32_t base = obj->RefCount();
  auto h = Step(u"Visible", {}, true);
  EXPECT_EQ(obj->RefCount(), base + 1);
  h->ClearInternalReferences();
  EXPECT_EQ(obj->RefCount(), base);
  EXPECT_TRUE(h->ParentValue().IsNull());
}

TEST_F(Ole, ParentThatIsNoAutomationObject) {
  auto h = Step(u"Visible", {}, true);
  // Covers plain values as well as Null and an empty Variant; each has to raise instead of being
  // used as an object.
  for (const Variant& v : {Variant(12), Variant(u"text"), Variant::Null(), Variant()}) {
    h->SetParentValue(v);
    EXPECT_THROW(h->GetValue(), EVariantError);
  }
}

TEST(OleClasses, RegistryCreatesByProgrammaticName) {
  int made = 0;
  // The factory returns an object that already carries one reference for the caller. FromDispatch
  // raises the count to 2, and the Release below brings it back to 1, owned by app.
  vxRegisterOleClass(u"Test.Application", [&]() -> IDispatch* {
    ++made;
    auto* d = new TAutomation;
    d->AddRef();
    return d;
  });
  EXPECT_TRUE(vxOleClassRegistered(u"test.application"));
  Variant app = Variant::FromDispatch(vxCreateOleObject(u"TEST.Application"));
  app.RawDispatch()->Release();  // FromDispatch took its own reference
  EXPECT_EQ(app.RawDispatch()->RefCount(), 1);
  EXPECT_EQ(made, 1);
  try {
    vxCreateOleObject(u"No.Such.Class");
    FAIL() << "created";
  } catch (const EOleError& e) {
    EXPECT_EQ(e.Message(), u"Invalid class string: No.Such.Class");
  }
  // Removes the entry from the registry before the test ends, because the factory refers to the
  // local counter made.
  vxUnregisterOleClass(u"Test.Application");
  EXPECT_FALSE(vxOleClassRegistered(u"Test.Application"));
}
