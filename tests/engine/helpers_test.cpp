// Host methods and property members: both callback styles, argument arrays,
// by-reference arguments, indexed properties, instances, diagnostics.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "member_fixtures.h"
#include "rtl/vx_exception.h"

using namespace vx;
using namespace vxtest;

namespace {

// GoogleTest builds a new fixture for each test, so helpers registered on s in one test cannot be
// found in another. SetUp runs before the test body, so the basic types are in place when a
// declaration such as Calc's is passed to AddMethod.
struct Methods : ::testing::Test {
  TvxScript s;
  void SetUp() override { AddBasicTypes(s); }
};

// What an array-style callback saw.
struct Seen {
  int calls = 0;
  TObject* instance = nullptr;
  const TClass* cls = nullptr;
  String name;
  TVarType paramsKind = varEmpty;
  std::vector<Variant> args;
};

// Builds a callback that keeps a reference to seen but its own copy of result. The Seen must
// therefore outlive the last call made through the helper. calls adds up over the whole test,
// while the other fields describe the latest call alone.
TvxCallMethodEvent Recorder(Seen& seen, Variant result = Variant(0)) {
  return [&seen, result](TObject* inst, const TClass* cls, const String& name, Variant& params) {
    ++seen.calls;
    seen.instance = inst;
    seen.cls = cls;
    seen.name = name;
    seen.paramsKind = params.VarType();
    // Cleared before the array check, so a call that brings no array leaves args empty instead of
    // showing the arguments of the call before.
    seen.args.clear();
    if (params.IsArray())
      for (int i = params.LowBound(); i <= params.HighBound(); ++i) seen.args.push_back(params.GetElement({i}));
    return result;
  };
}

// Fills parameters from index 0 in list order. The list must not be longer than the parameters m
// declares, and parameters beyond its end keep the value they had.
void SetArgs(TvxCustomVariable& m, std::initializer_list<Variant> args) {
  int i = 0;
  for (const Variant& a : args) m.Params(i++)->SetValue(a);
}

// The argument must be an array, since its bounds are read at once. An array with no elements also
// counts as all Null, so tests that depend on the size check the bounds or the kind separately.
bool AllNull(const Variant& array) {
  for (int i = array.LowBound(); i <= array.HighBound(); ++i)
    if (!array.GetElement({i}).IsNull()) return false;
  return true;
}

}  // namespace

TEST_F(Methods, ArrayStyleCallReusesOneArrayAndTakesBackOnlyVarArguments) {
  TvxMethodHelper* m = s.AddMethod(u"function Calc(a: Integer; var r: Integer; s: String): Integer",
                                   [](TObject*, const TClass*, const String& name, Variant& params) {
                                     EXPECT_EQ(name, u"CALC");
                                     // The sum is taken before either element is overwritten. With
                                     // 2 and 3 it gives 5; taken after the two writes below it
                                     // would be -1 + 99 = 98.
                                     Variant sum = VarOp(params.GetElement({0}), params.GetElement({1}), TVarOp::Add);
                                     params.SetElement({0}, Variant(-1));  // a by-value argument: lost
                                     params.SetElement({1}, Variant(99));  // the var argument: taken back
                                     return sum;
                                   });
  // The address of the array's storage, noted before the first call. Comparing it after each round
  // shows whether a call swapped the array for a new one, which comparing contents could not show.
  const TVarArray* storage = m->VarArray().ArrayData();
  ASSERT_NE(storage, nullptr);
  EXPECT_EQ(m->VarArray().HighBound(), 2);
  EXPECT_TRUE(AllNull(m->VarArray()));
  for (int round = 0; round < 3; ++round) {
    // Arguments are set again in each round because r comes back as 99. Without this the second
    // round would add 2 + 99 and return 101 instead of 5.
    SetArgs(*m, {Variant(2), Variant(3), Variant(u"x")});
    EXPECT_EQ(m->GetValue().AsInteger(), 5);
    EXPECT_EQ(m->Params(1)->GetValue().AsInteger(), 99);
    EXPECT_EQ(m->Params(0)->GetValue().AsInteger(), 2);
    // Between calls the array holds nothing, and it is the same array every time.
    EXPECT_TRUE(AllNull(m->VarArray()));
    EXPECT_EQ(m->VarArray().ArrayData(), storage);
  }
}

TEST_F(Methods, CallbackSeesInstanceClassAndUpperCaseName) {
  Seen seen;
  TvxMethodHelper* m = s.AddMethod(u"procedure Экран_Курсор(s: String)", Recorder(seen));
  m->SetClassRef(TGadget::StaticClass());
  TGadget g;
  // Three parents that a call can have: Null for none, the handle of a living object, and a byte
  // zero. The first and last both reach the callback as a null instance, yet the class passed is
  // still the one given to SetClassRef.
  struct Case {
    Variant parent;
    TObject* instance;
  } cases[] = {{Variant::Null(), nullptr}, {Variant(g.Handle()), &g}, {Variant::FromByte(0), nullptr}};
  for (const Case& c : cases) {
    m->SetParentValue(c.parent);
    SetArgs(*m, {Variant(u"crHourGlass")});
    m->GetValue();
    EXPECT_EQ(seen.instance, c.instance);
    EXPECT_EQ(seen.cls, TGadget::StaticClass());
    EXPECT_EQ(seen.name, u"ЭКРАН_КУРСОР");
    // ASSERT rather than EXPECT, because the next line reads args[0] and must not run on an empty
    // vector.
    ASSERT_EQ(seen.args.size(), 1u);
    EXPECT_EQ(seen.args[0].AsString(), u"crHourGlass");
  }
  // A reference to an object that is gone never reaches the host.
  std::int32_t stale;
  {
    // Destroyed at the closing brace, which leaves stale holding a handle whose object no longer
    // exists.
    TGadget gone;
    stale = gone.Handle();
  }
  m->SetParentValue(Variant(stale));
  EXPECT_THROW(m->GetValue(), EInvalidPointer);
  // The three calls come from the loop above. A fourth would mean that the stale handle got as far
  // as the callback.
  EXPECT_EQ(seen.calls, 3);
}

TEST_F(Methods, WithoutParametersTheArgumentIsEmptyAndWithoutCallbackTheResultIsByteZero) {
  Seen seen;
  TvxMethodHelper* m = s.AddMethod(u"function Now: Extended", Recorder(seen, Variant(1.5)));
  // A method declared without parameters has an Empty value here, not an array of length zero, and
  // the callback receives that same kind.
  EXPECT_TRUE(m->VarArray().IsEmpty());
  EXPECT_EQ(m->GetValue().AsDouble(), 1.5);
  EXPECT_EQ(seen.paramsKind, varEmpty);

  // Built directly instead of through AddMethod, so it has no callback of either style. GetValue
  // then returns a byte zero without raising an error, although the declaration names Integer as
  // the result.
  TvxMethodHelper bare(u"function Nothing(a: Integer): Integer", &s);
  Variant r = bare.GetValue();
  EXPECT_EQ(r.VarType(), varByte);
  EXPECT_EQ(r.AsInteger(), 0);
  EXPECT_TRUE(bare.IsReadOnly());
}

TEST_F(Methods, FailedCallbackStillEmptiesTheArray) {
  TvxMethodHelper* m = s.AddMethod(u"procedure Boom(a: String)",
                                   [](TObject*, const TClass*, const String&, Variant&) -> Variant {
                                     throw EConvertError(u"boom");
                                   });
  SetArgs(*m, {Variant(u"held")});
  // The exception must pass through to the caller unchanged, and the argument array must be
  // emptied on the way out, so that the text "held" is not kept until some later call.
  EXPECT_THROW(m->GetValue(), EConvertError);
  EXPECT_TRUE(AllNull(m->VarArray()));
}

TEST_F(Methods, CallbackReplacingTheArrayDoesNotBreakTheNextCall) {
  int calls = 0;
  TvxMethodHelper* m = s.AddMethod(u"procedure P(var a: Integer)",
                                   [&](TObject*, const TClass*, const String&, Variant& params) {
                                     EXPECT_EQ(params.GetElement({0}).AsInteger(), 4);
                                     // On the first call the callback overwrites the whole Variant
                                     // with a string. The helper then finds no array to read the
                                     // var argument from, so a stays 4. The second call must again
                                     // deliver an array with 4 in element 0, which the check at
                                     // the top of the callback proves.
                                     if (++calls == 1) params = Variant(u"not an array any more");
                                     return Variant();
                                   });
  SetArgs(*m, {Variant(4)});
  m->GetValue();
  EXPECT_EQ(m->Params(0)->GetValue().AsInteger(), 4);  // nothing to take back
  SetArgs(*m, {Variant(4)});
  m->GetValue();
  EXPECT_EQ(calls, 2);
  EXPECT_TRUE(AllNull(m->VarArray()));
}

TEST_F(Methods, HelperStyleReadsAndWritesThroughTheHelper) {
  // The type of the last callback parameter chooses the style: a TvxMethodHelper* here, a Variant&
  // for the array style. "var a, b" makes both parameters by-reference, so both writes are visible
  // in Params afterwards.
  TvxMethodHelper* m = s.AddMethod(u"procedure Swap(var a, b: Integer)",
                                   [](TObject*, const TClass*, const String& name, TvxMethodHelper* caller) {
                                     EXPECT_EQ(name, u"SWAP");
                                     // Keeps the first value, 1, because the next line overwrites
                                     // parameter 0 with 2.
                                     Variant a = caller->GetVParam(0);
                                     caller->SetVParam(0, caller->GetVParam(1));
                                     caller->SetVParam(1, a);
                                     // Index 3 is used rather than 2 because, for an indexed
                                     // property, the position just after the last parameter is the
                                     // slot of the assigned value. With two parameters, 3 lies
                                     // beyond that slot as well.
                                     EXPECT_THROW(caller->GetVParam(3), EListError);
                                     return Variant();
                                   });
  EXPECT_TRUE(m->VarArray().IsArray());
  SetArgs(*m, {Variant(1), Variant(2)});
  m->GetValue();
  EXPECT_EQ(m->Params(0)->GetValue().AsInteger(), 2);
  EXPECT_EQ(m->Params(1)->GetValue().AsInteger(), 1);
}

TEST_F(Methods, RegistrationDescriptionCategoryAndHiding) {
  Seen first, second;
  TvxMethodHelper* a = s.AddMethod(u"function F: Integer", Recorder(first), u"ctMath");
  // Same name in another case, registered second. Find returns this later helper, while the
  // pointer to the first one stays usable. The first helper was given no description, and its
  // Description reads back as its name, F.
  TvxMethodHelper* b = s.AddMethod(u"function f: Integer", Recorder(second), String(), u"the second");
  EXPECT_EQ(a->Description(), u"F");
  EXPECT_EQ(a->Category(), u"ctMath");
  EXPECT_EQ(b->Description(), u"the second");
  EXPECT_EQ(a->Syntax(), u"function F: Integer");
  EXPECT_EQ(s.Find(u"F"), b);
}

TEST_F(Methods, IndexedPropertyCallsGetAndSetWithTheValueLast) {
  TvxClassVariable* cls = s.AddClass(TGadget::StaticClass(), u"TComponent");
  ASSERT_NE(cls, nullptr);
  Seen seen;
  // The index list holds types without names, and each type makes one parameter. Reading passes
  // two arguments, the integer and the string; writing passes three, with the assigned value at
  // the end.
  TvxMethodHelper* items = cls->AddIndexProperty(u"Items", u"Integer, String", u"Variant", Recorder(seen, Variant(7)));
  EXPECT_FALSE(items->IsReadOnly());
  TGadget g;
  items->SetParentValue(Variant(g.Handle()));
  SetArgs(*items, {Variant(3), Variant(u"k")});
  EXPECT_EQ(items->GetValue().AsInteger(), 7);
  EXPECT_EQ(seen.name, u"ITEMS.GET");
  EXPECT_EQ(seen.args.size(), 2u);

  // The indexes are not set again. Reading emptied the argument array but left the values in
  // Params, so the setter still gets 3 and "k" before "v".
  items->SetValue(Variant(u"v"));
  EXPECT_EQ(seen.name, u"ITEMS.SET");
  ASSERT_EQ(seen.args.size(), 3u);
  EXPECT_EQ(seen.args[0].AsInteger(), 3);
  EXPECT_EQ(seen.args[1].AsString(), u"k");
  EXPECT_EQ(seen.args[2].AsString(), u"v");
  EXPECT_EQ(seen.instance, &g);
  EXPECT_EQ(seen.cls, TGadget::StaticClass());

  // Helper style: the assigned value is the argument after the last index.
  Variant assigned;
  TvxMethodHelper* names = cls->AddIndexProperty(
      u"Names", u"Integer", u"String",
      [&](TObject*, const TClass*, const String& name, TvxMethodHelper* caller) {
        // With a single index, parameter 0 is the index and 1 is the assigned value. It has to be
        // copied during the call, because the slot is Null again once SetValue returns.
        if (name == u"NAMES.SET") assigned = caller->GetVParam(1);
        return Variant(u"n");
      });
  names->SetParentValue(Variant(g.Handle()));
  SetArgs(*names, {Variant(0)});
  names->SetValue(Variant(u"new"));
  EXPECT_EQ(assigned.AsString(), u"new");
  EXPECT_TRUE(names->GetVParam(1).IsNull());

  // A read-only indexed property and a plain method ignore assignments.
  int calls = seen.calls;
  // The final true makes the property read-only. Both helpers here record into the same seen as
  // Items, so a callback run by either assignment would raise the count saved above.
  TvxMethodHelper* ro = cls->AddIndexProperty(u"Fixed", u"Integer", u"Integer", Recorder(seen), true);
  ro->SetValue(Variant(1));
  TvxMethodHelper* plain = cls->AddMethod(u"procedure Run", Recorder(seen));
  plain->SetValue(Variant(1));
  EXPECT_EQ(seen.calls, calls);
}

// --- Properties --------------------------------------------------------------------------

namespace {

struct Properties : ::testing::Test {
  TvxScript s;
  TvxClassVariable* cls = nullptr;
  TGadget g;
  void SetUp() override {
    AddBasicTypes(s);
    cls = s.AddClass(TGadget::StaticClass(), u"TComponent");
  }
  // Finds a published member and binds it to g. A missing member, or one of another helper class,
  // fails the test without stopping it and returns null, so callers that go on to use the pointer
  // assert it first.
  TvxPropertyHelper* Published(const char16_t* name) {
    auto* p = dynamic_cast<TvxPropertyHelper*>(cls->Find(name));
    EXPECT_NE(p, nullptr) << String(name).toUtf8();
    EXPECT_TRUE(p && p->IsPublished());
    if (p) p->SetParentValue(Variant(g.Handle()));
    return p;
  }
};

}  // namespace

TEST_F(Properties, CallbacksReceiveUpperCaseNamesAndBooleansReadAsNonZero) {
  String got;
  Variant stored(3);
  // Both callbacks work on the local stored by reference, so a write through the helper can be
  // seen in stored directly and the next read would return it.
  TvxPropertyHelper* p = cls->AddProperty(
      u"Level", u"Integer", [&](TObject*, const TClass*, const String& name) { got = name; return stored; },
      [&](TObject* inst, const TClass*, const String& name, const Variant& v) {
        EXPECT_EQ(inst, &g);
        EXPECT_EQ(name, u"LEVEL");
        stored = v;
      });
  p->SetParentValue(Variant(g.Handle()));
  EXPECT_EQ(p->GetValue().AsInteger(), 3);
  EXPECT_EQ(got, u"LEVEL");
  p->SetValue(Variant(8));
  EXPECT_EQ(stored.AsInteger(), 8);

  Variant flag;
  // Only a getter is passed, which makes the property read-only. The helper keeps the declared
  // spelling "Busy" in Name, unlike the upper-case name that callbacks receive as an argument.
  TvxPropertyHelper* b = cls->AddPropertyEx(
      u"Busy", u"Boolean", [&](TObject*, const TClass*, const String&, TvxPropertyHelper* caller) {
        EXPECT_EQ(caller->Name(), u"Busy");
        return flag;
      });
  EXPECT_TRUE(b->IsReadOnly());
  b->SetParentValue(Variant(g.Handle()));
  struct Case {
    Variant raw;
    TVarType kind;
    bool value;
  } cases[] = {{Variant(5), varBoolean, true}, {Variant(0), varBoolean, false}, {Variant(true), varBoolean, true}};
  for (const Case& c : cases) {
    flag = c.raw;
    Variant r = b->GetValue();
    EXPECT_EQ(r.VarType(), c.kind);
    EXPECT_EQ(r.AsBoolean(), c.value);
  }
  // Null is not turned into False: it leaves a Boolean property as Null.
  flag = Variant::Null();
  EXPECT_TRUE(b->GetValue().IsNull());
  b->SetValue(Variant(true));  // read-only: ignored, no setter to call
}

TEST_F(Properties, PublishedMembersTakeKindsFromThePropertyInformation) {
  struct Case {
    const char16_t* name;
    TvxVarType typ;
    const char16_t* typeName;
    bool readOnly;
  } cases[] = {
      {u"Count", fvtInt, u"", false},        {u"Enabled", fvtBool, u"Boolean", false},
      {u"Shade", fvtEnum, u"TShade", false}, {u"Flags", fvtEnum, u"TFlags", false},
      {u"Letter", fvtChar, u"", false},      {u"Ratio", fvtFloat, u"", false},
      {u"Narrow", fvtString, u"", false},    {u"Caption", fvtString, u"", false},
      {u"Data", fvtVariant, u"", false},     {u"Big", fvtInt64, u"", false},
      {u"Buddy", fvtClass, u"TComponent", false}, {u"Serial", fvtInt, u"", true},
      {u"Name", fvtString, u"", false},      {u"Tag", fvtInt, u"", false},
  };
  for (const Case& c : cases) {
    TvxPropertyHelper* p = Published(c.name);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Typ(), c.typ) << String(c.name).toUtf8();
    EXPECT_EQ(p->TypeName(), c.typeName) << String(c.name).toUtf8();
    EXPECT_EQ(p->IsReadOnly(), c.readOnly) << String(c.name).toUtf8();
    EXPECT_EQ(p->ClassRef(), TGadget::StaticClass());
  }
  // The event property is left to event members.
  EXPECT_EQ(cls->Find(u"OnPing"), nullptr);
  // Sorted by name, before every later member.
  EXPECT_EQ(cls->Members(0)->Name(), u"Big");
  EXPECT_EQ(cls->Members(cls->MembersCount() - 1)->Name(), u"Tag");
}

TEST_F(Properties, PublishedReadsAndWritesConvertByKind) {
  TGadget buddy;
  // The rows run in order on the same g, and some depend on the one before. Enabled is first set
  // to True, so reading False after writing 1 proves that the second write took effect. The last
  // Buddy row clears the reference before the local buddy is destroyed, as g belongs to the
  // fixture and lives longer.
  struct Case {
    const char16_t* name;
    Variant write;
    TVarType readKind;
    Variant read;
  } cases[] = {
      {u"Count", Variant(std::int64_t{0x100000005}), varInteger, Variant(5)},  // low 32 bits of an Int64
      {u"Count", Variant(u"12"), varInteger, Variant(12)},
      {u"Enabled", Variant(true), varBoolean, Variant(true)},
      {u"Enabled", Variant(1), varBoolean, Variant(false)},  // only True switches a Boolean on
      {u"Shade", Variant(2), varInteger, Variant(2)},
      {u"Flags", Variant(5), varInteger, Variant(5)},
      {u"Letter", Variant(u"Zebra"), varUString, Variant(u"Z")},
      {u"Letter", Variant(u""), varUString, Variant(String(1, u'\0'))},
      {u"Ratio", Variant(2), varDouble, Variant(2.0)},
      {u"Narrow", Variant(u"aЖb"), varString, Variant(u"a?b")},
      {u"Caption", Variant(u"Жук"), varUString, Variant(u"Жук")},
      {u"Data", Variant(2.5), varDouble, Variant(2.5)},
      {u"Big", Variant(std::int64_t{1} << 40), varInt64, Variant(std::int64_t{1} << 40)},
      {u"Buddy", Variant(buddy.Handle()), varInteger, Variant(buddy.Handle())},
      {u"Buddy", Variant(0), varInteger, Variant(0)},
  };
  for (const Case& c : cases) {
    TvxPropertyHelper* p = Published(c.name);
    ASSERT_NE(p, nullptr);
    p->SetValue(c.write);
    Variant r = p->GetValue();
    EXPECT_EQ(r.VarType(), c.readKind) << String(c.name).toUtf8();
    EXPECT_TRUE(VarEquals(r, c.read)) << String(c.name).toUtf8() << " " << r.AsString().toUtf8();
  }
  EXPECT_EQ(g.Buddy(), nullptr);
  EXPECT_EQ(Published(u"Serial")->GetValue().AsInteger(), 77);
}

TEST_F(Properties, ErrorsWriteTheDiagnosticLineAndReachTheScript) {
  TvxPropertyHelper* get = cls->AddProperty(u"Bad", u"Integer", [](TObject*, const TClass*, const String&) -> Variant {
    throw EConvertError(u"no");
  });
  get->SetParentValue(Variant(g.Handle()));
  testing::internal::CaptureStdout();
  EXPECT_THROW(get->GetValue(), EConvertError);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Got exception in TvxPropertyHelper.GetValue\n");

  // A value of the wrong class for an object property, a text that is no number.
  TStringList notAComponent;
  struct Case {
    const char16_t* name;
    Variant value;
  } cases[] = {{u"Buddy", Variant(notAComponent.Handle())}, {u"Count", Variant(u"twelve")}};
  for (const Case& c : cases) {
    TvxPropertyHelper* p = Published(c.name);
    testing::internal::CaptureStdout();
    EXPECT_THROW(p->SetValue(c.value), Exception);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Got exception in TvxPropertyHelper.SetValue\n");
  }
  // The failed conversion of "twelve" must leave the property at its initial value.
  EXPECT_EQ(g.Count(), 0);

  // A host's handler receives the line instead of standard output.
  std::vector<std::string> lines;
  // The handler receives the text without the line break that standard output gets. It refers to
  // the local lines, so the previous handler has to be put back before this test returns.
  TvxDiagnosticHandler previous = vxSetDiagnosticHandler([&](const char* Line) { lines.emplace_back(Line); });
  testing::internal::CaptureStdout();
  EXPECT_THROW(get->GetValue(), EConvertError);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  vxSetDiagnosticHandler(std::move(previous));
  EXPECT_EQ(lines, std::vector<std::string>{"Got exception in TvxPropertyHelper.GetValue"});
}

TEST_F(Properties, NilParentWritesTheNullDiagnostic) {
  TvxPropertyHelper* p = Published(u"Count");
  // An integer zero and a byte zero both count as nil and write the line. Null means there is no
  // parent and stays silent, and so does an array, even when its one element is zero.
  struct Case {
    Variant parent;
    const char* out;
  } cases[] = {{Variant(0), "Value set to Null for TvxPropertyHelper\n"},
               {Variant::FromByte(0), "Value set to Null for TvxPropertyHelper\n"},
               {Variant(g.Handle()), ""},
               {Variant::Null(), ""},
               {Variant::ArrayOf({Variant(0)}), ""}};
  for (const Case& c : cases) {
    testing::internal::CaptureStdout();
    p->SetParentValue(c.parent);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.out);
  }
  // Reading a published property of nil is Null.
  testing::internal::CaptureStdout();
  p->SetParentValue(Variant(0));
  EXPECT_TRUE(p->GetValue().IsNull());
  // The text is dropped on purpose, but the capture still has to be ended: GoogleTest allows one
  // capture of standard output at a time.
  testing::internal::GetCapturedStdout();
}

// --- Components and events ---------------------------------------------------------------

TEST(Components, MemberResolvesToTheSameNamedComponentOfTheActualObject) {
  TForm form;
  auto* button = new TGadget(&form);
  button->SetName(u"Button1");
  TvxComponentHelper h(u"Button1", u"TGadget");
  EXPECT_EQ(h.Typ(), fvtClass);
  EXPECT_EQ(h.TypeName(), u"TGadget");
  h.SetParentValue(Variant(form.Handle()));
  EXPECT_EQ(h.GetValue().AsInteger(), button->Handle());
  // Another object without such a component: the parent value itself.
  TForm other;
  h.SetParentValue(Variant(other.Handle()));
  EXPECT_EQ(h.GetValue().AsInteger(), other.Handle());
  // FAIL records the failure and returns from the test, so it is reached only if SetValue did not
  // throw. The handler then checks the message, which includes the member's name.
  try {
    h.SetValue(Variant(1));
    FAIL() << "assignment accepted";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Can not assign value to component field Button1");
  }
}

namespace {

// An adapter whose handler counts the calls and remembers the procedure.
struct PingLog {
  int calls = 0;
  TObject* sender = nullptr;
  TvxCustomVariable* proc = nullptr;
  // Number of adapters alive now: the constructor adds one and the destructor takes it away, so
  // zero after Clear means they were deleted.
  int adapters = 0;
};

class TPingAdapter : public TvxCustomEvent {
public:
  TPingAdapter(TObject* obj, TvxCustomVariable* proc, PingLog& log) : TvxCustomEvent(obj, proc), FLog(log) {
    ++FLog.adapters;
  }
  ~TPingAdapter() override { --FLog.adapters; }
  TMethod GetMethod() override {
    TMethod m;
    // The closure holds this and reads FHandler when the event fires. It is valid only as long as
    // the adapter lives, so an object must not keep the event after its adapter is gone.
    m.Code = TNotifyEvent([this](TObject* sender) {
      ++FLog.calls;
      FLog.sender = sender;
      FLog.proc = FHandler;
    });
    m.Data = this;
    return m;
  }

private:
  PingLog& FLog;
};

struct Events : ::testing::Test {
  TvxScript s;
  PingLog log;
  TvxEventHelper* ping = nullptr;
  TvxProcVariable* proc = nullptr;
  TGadget g;
  void SetUp() override {
    TvxClassVariable* cls = s.AddClass(TGadget::StaticClass(), u"TComponent");
    // The factory runs when a handler is assigned, not at registration. It receives the object
    // that has the event and the script procedure that was named.
    ping = cls->AddEvent(u"OnPing", [this](TObject* obj, TvxCustomVariable* handler) {
      return new TPingAdapter(obj, handler, log);
    });
    proc = new TvxProcVariable(u"HandlePing", fvtInt, String(), &s, false);
    s.Add(u"HandlePing", proc);
    s.AddVariable(u"NotAProc", u"Variant", Variant(1));
    ping->SetProg(&s);
    ping->SetParentValue(Variant(g.Handle()));
  }
};

}  // namespace

TEST_F(Events, AssigningAProcedureNameMakesAnAdapterTheObjectCalls) {
  EXPECT_EQ(ping->Typ(), fvtString);
  EXPECT_EQ(ping->GetValue().AsString(), u"");
  // The name differs in case from the registered HandlePing, so this also shows that the lookup
  // ignores case.
  ping->SetValue(Variant(u"handleping"));
  ASSERT_TRUE(g.OnPing);
  g.OnPing(&g);
  EXPECT_EQ(log.calls, 1);
  EXPECT_EQ(log.sender, &g);
  EXPECT_EQ(log.proc, proc);
  // nil clears the event; the adapter stays with the program until it is cleared.
  ping->SetValue(Variant(0));
  EXPECT_FALSE(g.OnPing);
  EXPECT_EQ(log.adapters, 1);
  s.Clear();
  EXPECT_EQ(log.adapters, 0);
}

TEST_F(Events, ClearingTheProgramUnhooksTheObject) {
  ping->SetValue(Variant(u"HandlePing"));
  ASSERT_TRUE(g.OnPing);
  // Clearing deletes the adapter. An OnPing left in place would then call a closure whose this
  // pointer is dangling.
  s.Clear();
  EXPECT_FALSE(g.OnPing);
}

TEST_F(Events, OnlyProceduresCanHandleEvents) {
  // One name exists but is a plain variable, the other is not registered at all. Both must give
  // the same message, and the adapter count below shows that no adapter is left behind.
  for (const char16_t* name : {u"NotAProc", u"Missing"}) {
    try {
      ping->SetValue(Variant(name));
      FAIL() << "accepted " << String(name).toUtf8();
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), u"Event handler must be a procedure");
    }
  }
  EXPECT_FALSE(g.OnPing);
  EXPECT_EQ(log.adapters, 0);
}

TEST_F(Events, WithoutAParentNothingIsAssigned) {
  // Set before the capture starts, so anything this call prints stays out of the text compared
  // below.
  ping->SetParentValue(Variant(0));
  testing::internal::CaptureStdout();
  ping->SetValue(Variant(u"HandlePing"));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "No parent in TvxEventHelper.SetValue(\n");
  EXPECT_EQ(log.adapters, 0);
}

// A function called by its name alone has a Null parent value and goes to the
// host without the virtual GetValue: whichever callbacks a helper has and
// whatever its kind, the host must see the same call and the caller the same
// result (or the same error) as through GetValue.
TEST_F(Methods, CallWithoutParentMatchesGetValue) {
  struct Call {
    int calls = 0;
    // Starts as an address no object has, so that a callback given a null instance can be told
    // from no callback at all. In the Neither case both ways keep this value.
    TObject* instance = reinterpret_cast<TObject*>(1);
    const TClass* cls = nullptr;
    String name;
    TvxMethodHelper* caller = nullptr;
    String arg;
  };
  enum Kind { NewStyle, ArrayStyle, Both, Neither, Constructor, Fails };
  // The result as "VarType text", or the error; the calls the host saw (an
  // array-style call counts ten).
  const struct {
    // With the argument "ab" the helper-style callback doubles it to "abab" and the array-style
    // one returns "ab!". In the Both row the count of 10, not 11, shows that the array-style
    // callback is preferred and the other is not run.
    Kind kind;
    const char* outcome;
    int calls;
  } cases[] = {
      {NewStyle, "258 abab", 1}, {ArrayStyle, "258 ab!", 10},       {Both, "258 ab!", 10},
      {Neither, "17 0", 0},      {Constructor, "258 abab", 1},      {Fails, "error refused ab", 1},
  };
  for (const auto& cs : cases) {
    const Kind kind = cs.kind;
    SCOPED_TRACE(static_cast<int>(kind));
    std::string outcome[2];
    Call seen[2];
    // Way 0 goes through GetValue and way 1 through GetValueWithoutParent. Each builds its own
    // helper, so arguments or results left by the first call cannot influence the second.
    for (int way = 0; way < 2; ++way) {
      Call& c = seen[way];
      TvxMethodHelper m(kind == Constructor ? u"constructor Make(a: String)" : u"function Twice(a: String): String", &s);
      m.SetClassRef(TGadget::StaticClass());
      if (kind == NewStyle || kind == Both || kind == Constructor || kind == Fails)
        m.OnCallNew = [&c, kind](TObject* inst, const TClass* cls, const String& name, TvxMethodHelper* caller) {
          ++c.calls;
          c.instance = inst;
          c.cls = cls;
          c.name = name;
          c.caller = caller;
          c.arg = caller->GetVParam(0).AsString();
          // Thrown after the call has been recorded, so the instance, class, name and argument can
          // still be compared between the two ways.
          if (kind == Fails) throw EConvertError(u"refused " + c.arg);
          return Variant(c.arg + c.arg);
        };
      if (kind == ArrayStyle || kind == Both)
        m.OnCall = [&c](TObject* inst, const TClass* cls, const String& name, Variant& params) {
          c.calls += 10;
          c.instance = inst;
          c.cls = cls;
          c.name = name;
          c.arg = params.GetElement({0}).AsString();
          return Variant(c.arg + u"!");
        };
      m.SetParentValue(Variant::Null());
      m.Params(0)->SetValue(Variant(u"ab"));
      try {
        const Variant r = way == 0 ? m.GetValue() : m.GetValueWithoutParent();
        outcome[way] = std::to_string(r.VarType()) + " " + r.AsString().toUtf8();
      } catch (const Exception& e) {
        // The error is turned into text of the same form as a result, so one string comparison
        // covers both returning and throwing.
        outcome[way] = "error " + e.Message().toUtf8();
      }
      // The helper itself differs between the two ways; what the host saw of it must not.
      EXPECT_TRUE(c.caller == nullptr || c.caller == &m);
      c.caller = nullptr;
    }
    // The table is checked against GetValue alone. The second way is then compared with the first,
    // so a mismatch shows whether the expected result or the agreement between the two paths has
    // broken.
    EXPECT_EQ(outcome[0], cs.outcome);
    EXPECT_EQ(seen[0].calls, cs.calls);
    EXPECT_EQ(outcome[1], outcome[0]);
    EXPECT_EQ(seen[1].calls, seen[0].calls);
    EXPECT_EQ(seen[1].instance, seen[0].instance);
    EXPECT_EQ(seen[1].cls, seen[0].cls);
    EXPECT_EQ(seen[1].name, seen[0].name);
    EXPECT_EQ(seen[1].arg, seen[0].arg);
  }
}
