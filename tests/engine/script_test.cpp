// The script object: registry order, scope chain, registration, library items.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/vx_iinterpreter.h"
#include "rtl/vx_exception.h"
#include "rtl/vx_unicode.h"

using namespace vx;

namespace {

// A library module that registers one constant and one type.
class TTestModule : public TvxRTTIModule {
public:
  // The items go into the script as soon as the module is constructed, before anything stores the
  // module itself. Every route that makes one, AddRTTI or a plain new, therefore leaves LibConst
  // (42) and LibType behind.
  explicit TTestModule(TvxScript* s) : TvxRTTIModule(s) {
    s->AddConst(u"LibConst", u"Integer", Variant(42));
    s->AddType(u"LibType", fvtFloat);
  }
  // A static function has one fixed address, so the same pointer can be given to registration and
  // later to unregistration.
  static TvxRTTIModule* Create(TvxScript* s) { return new TTestModule(s); }
};

// Keeps the module registered for one scope and takes it back even when an ASSERT leaves the test
// early. Declare it before the script, so that AddRTTI finds the module.
struct ModuleRegistration {
  ModuleRegistration() { vxRegisterRTTIModule(&TTestModule::Create); }
  ~ModuleRegistration() { vxUnregisterRTTIModule(&TTestModule::Create); }
};

}  // namespace

// Add accepts a name that is already taken and look-up returns the newer entry, while AddConst
// leaves a visible name alone. Both ignore case.
TEST(Script, NewestSameNamedEntryWinsAndFirstConstStays) {
  TvxScript s;
  s.Add(u"f", new TvxVariable(u"f", fvtInt, u"Integer"));
  auto* second = new TvxVariable(u"F", fvtInt, u"Integer");
  s.Add(u"F", second);
  EXPECT_EQ(s.Find(u"f"), second);

  s.AddConst(u"K", u"Variant", Variant(1));
  s.AddConst(u"k", u"Variant", Variant(2));
  EXPECT_EQ(s.GetVariables(u"K").AsInteger(), 1);
  // Two variables from Add and one constant make 3; the second AddConst left no entry.
  EXPECT_EQ(s.Count(), 3);
}

// The stored name is mixed case and is looked up in upper and in lower case. The last check shows
// that the whole name must match, not just its beginning.
TEST(Script, LookUpFoldsCyrillicCase) {
  TvxScript s;
  s.AddVariable(u"Скорость_света", u"Variant", Variant(299792458));
  EXPECT_NE(s.Find(u"СКОРОСТЬ_СВЕТА"), nullptr);
  EXPECT_NE(s.FindLocal(u"скорость_света"), nullptr);
  EXPECT_EQ(s.Find(u"Скорость"), nullptr);
}

// Look-up upper-cases the name as registration does, in the case locale of the
// moment: short ASCII names take a quicker way, which must agree with it in
// every locale and for long names; an entry that is not an item is not found.
TEST(Script, LookUpKeysAgreeWithRegistrationInEveryLocale) {
  // The case locale outlives the test, so it is copied here and put back at the end. The loop uses
  // EXPECT, which carries on after a failure; an ASSERT would return before the restore.
  const std::string saved = vxCaseLocale();
  const String longName(100, u'q');
  for (const char* loc : {"", "tr", "az", "de"}) {
    SCOPED_TRACE(loc);
    vxSetCaseLocale(loc);
    // Created after the locale is set, because names are upper-cased when they are registered. A
    // script kept from the previous round would hold keys made under another locale.
    TvxScript s;
    s.Add(u"item", new TvxVariable(u"item", fvtInt, u"Integer"));
    s.Add(longName, new TvxVariable(longName, fvtInt, u"Integer"));
    s.Add(u"obj", new TObject());
    // Only the first letter is tested: "tr" and "az" match, "de" does not, and the empty name
    // yields its terminating zero.
    const bool turkic = loc[0] == 't' || loc[0] == 'a';
    struct Case {
      String name;
      bool found;
    };
    // Under "tr" the stored key for "item" begins with a dotted capital I. "iTEM" folds to the
    // same key and is found, while "ItEm" keeps its plain "I" and misses. The name of 99 letters
    // guards against matching a mere prefix of the 100.
    const Case cases[] = {
        {u"item", true}, {u"iTEM", true}, {u"ItEm", !turkic}, {u"ITEM", !turkic},  // Turkic: "I" is not "i" upper-cased
        {u"itemx", false}, {String(100, u'Q'), true}, {String(99, u'q'), false}, {u"obj", false},
    };
    for (const Case& c : cases) {
      EXPECT_EQ(s.Find(c.name) != nullptr, c.found) << c.name.toUtf8();
      EXPECT_EQ(s.FindLocal(c.name) != nullptr, c.found) << c.name.toUtf8();
    }
  }
  vxSetCaseLocale(saved.c_str());
}

// Look-ups answer alike however large the scope (small ones are walked,
// large ones hashed): the newest entry of a name wins, an entry that is not
// an item hides the older ones, removing an entry uncovers the one below,
// a name added after a look-up that missed is found, a pending library
// method is made once.
TEST(Script, LookUpsAgreeAtEveryScopeSize) {
  static const TvxLibraryMethod twice{u"function Twice(x: Integer): Integer", u"Test",
                                      [](TObject*, const TClass*, const String&, TvxMethodHelper*) { return Variant(2); }};
  for (int pad : {0, 5, 15, 16, 17, 47, 48, 49, 300}) {
    SCOPED_TRACE(pad);
    TvxScript s;
    s.AddType(u"Integer", fvtInt);
    std::vector<TvxVariable*> pads;
    for (int i = 0; i < pad; ++i) {
      // Names that sort before, between and after the ones below.
      const String name = String::fromAscii((i % 2 ? "a" : "z") + std::to_string(i));
      pads.push_back(new TvxVariable(name, fvtInt, u"Integer"));
      s.Add(name, pads.back());
    }
    EXPECT_EQ(s.Find(u"late"), nullptr);
    auto* late = new TvxVariable(u"late", fvtInt, u"Integer");
    s.Add(u"LATE", late);
    EXPECT_EQ(s.Find(u"Late"), late);

    auto* older = new TvxVariable(u"f", fvtInt, u"Integer");
    s.Add(u"f", older);
    EXPECT_EQ(s.FindLocal(u"F"), older);
    auto* newer = new TvxVariable(u"F", fvtInt, u"Integer");
    s.Add(u"F", newer);
    EXPECT_EQ(s.Find(u"f"), newer);
    auto* hiding = new TObject();
    s.Add(u"f", hiding);
    EXPECT_EQ(s.Find(u"f"), nullptr);
    s.Remove(hiding);
    delete hiding;
    EXPECT_EQ(s.Find(u"f"), newer);
    s.Remove(newer);
    delete newer;
    EXPECT_EQ(s.Find(u"f"), older);

    auto* anonymous = new TvxVariable(String(), fvtInt, u"Integer");
    s.Add(String(), anonymous);
    EXPECT_EQ(s.FindLocal(String()), anonymous);

    s.AddLibraryMethod(twice);
    TvxCustomVariable* made = s.Find(u"TWICE");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Name(), u"Twice");
    EXPECT_EQ(s.Find(u"twice"), made);

    for (int i = 0; i < pad; ++i) EXPECT_EQ(s.Find(pads[static_cast<size_t>(i)]->Name()), pads[static_cast<size_t>(i)]);
    // Names added after the scope was searched, more than it held.
    std::vector<TvxVariable*> more;
    for (int i = 0; i < 2 * pad + 20; ++i) {
      more.push_back(new TvxVariable(String::fromAscii("m" + std::to_string(i)), fvtInt, u"Integer"));
      s.Add(more.back()->Name(), more.back());
    }
    for (TvxVariable* v : more) EXPECT_EQ(s.Find(v->Name()), v);
    EXPECT_EQ(s.Find(u"m-1"), nullptr);
    EXPECT_EQ(s.Find(u"late"), late);
    s.Clear();
    EXPECT_EQ(s.Find(u"late"), nullptr);
    EXPECT_EQ(s.Find(u"f"), nullptr);
  }
}

TEST(Script, ScopeChainPrefersTheNearestScope) {
  // Locals are destroyed in reverse order, so host goes first and its parent pointer never
  // outlives global.
  TvxScript global, host;
  host.SetParent(&global);
  global.AddType(u"Variant", fvtVariant);
  global.AddVariable(u"x", u"Variant", Variant(1));
  EXPECT_EQ(host.GetVariables(u"x").AsInteger(), 1);
  EXPECT_EQ(host.FindLocal(u"x"), nullptr);
  host.AddVariable(u"x", u"Variant", Variant(2));  // visible already: nothing is added
  EXPECT_EQ(host.FindLocal(u"x"), nullptr);
  // Add makes no visibility check, unlike AddVariable above, so it can place a second x that hides
  // the parent's. The write that follows reaches only this nearer one: 3 here, still 1 in global.
  host.Add(u"x", new TvxVariable(u"x", fvtVariant, u"Variant"));
  host.SetVariables(u"x", Variant(3));
  EXPECT_EQ(host.GetVariables(u"x").AsInteger(), 3);
  EXPECT_EQ(global.GetVariables(u"x").AsInteger(), 1);
  // Writing a name nothing can see adds a Variant variable here.
  host.SetVariables(u"fresh", Variant(u"v"));
  ASSERT_NE(host.FindLocal(u"fresh"), nullptr);
  EXPECT_EQ(host.FindLocal(u"fresh")->Typ(), fvtVariant);
  EXPECT_TRUE(host.GetVariables(u"missing").IsNull());
}

// Look-up stops at the newest entry under the name. That entry is a module and not an item, so the
// result is null and the older variable is not offered instead.
TEST(Script, ModuleObjectHidesLaterItemsOfTheSameName) {
  TvxScript s;
  s.Add(u"n", new TvxVariable(u"n", fvtInt, String()));
  s.Add(u"n", new TTestModule(&s));  // registers LibConst, LibType, then sits under "n"
  EXPECT_EQ(s.FindLocal(u"n"), nullptr);
}

// Enumeration members count up from 0, so dupError is 2. Set members are single bits, 1, 2, 4, so
// fsUnderline is 4.
TEST(Script, EnumerationsAndSets) {
  TvxScript s;
  // The uneven spaces are intended: names must be trimmed, or dupAccept would not be found below.
  s.AddEnum(u"TDuplicates", u"dupIgnore, dupAccept ,dupError");
  s.AddEnumSet(u"TStyle", u"fsBold,fsItalic,fsUnderline");
  EXPECT_EQ(s.GetVariables(u"dupError").AsInteger(), 2);
  EXPECT_EQ(s.GetVariables(u"fsUnderline").AsInteger(), 4);
  TvxCustomVariable* e = s.Find(u"dupAccept");
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->Typ(), fvtEnum);
  EXPECT_EQ(e->TypeName(), u"TDuplicates");
  EXPECT_TRUE(e->IsReadOnly());
  EXPECT_TRUE(s.Find(u"TStyle")->GetValue().IsNull());
}

// The type names are known only to the parent, so the conversion has to resolve them up the chain.
TEST(Script, AddConstConvertsThroughTheDeclaredType) {
  TvxScript types;
  types.AddType(u"Integer", fvtInt);
  types.AddType(u"String", fvtString);
  TvxScript s;
  s.SetParent(&types);
  // 6.5 becomes 6 both by cutting the fraction and by rounding half to even, so this value does
  // not tell the two apart.
  s.AddConst(u"Pi2", u"Integer", Variant(6.5));
  s.AddVariable(u"Name", u"String", Variant(12));
  EXPECT_EQ(s.GetVariables(u"Pi2").VarType(), varInteger);
  EXPECT_EQ(s.GetVariables(u"Pi2").AsInteger(), 6);
  EXPECT_TRUE(s.FindLocal(u"Pi2")->IsReadOnly());
  EXPECT_EQ(s.GetVariables(u"Name").AsString(), u"12");
}

// The hook is in place before the variable is added. One read calls it exactly once, and adding
// the variable does not count as a read.
TEST(Script, VariablesGetTheScriptsHooks) {
  TvxScript s;
  int reads = 0;
  s.OnGetVarValue = [&](const String&, TvxVarType, const Variant&) { ++reads; return Variant::Null(); };
  s.AddVariable(u"v", u"Variant", Variant(1));
  s.GetVariables(u"v");
  EXPECT_EQ(reads, 1);
}

TEST(Script, ClearKeepsLibraryItemsUntilClearRTTI) {
  ModuleRegistration reg;
  TvxScript s;
  s.AddRTTI();
  s.AddVariable(u"mine", u"Variant", Variant(1));
  // Set by hand to stand for a failed run, so that Clear has a message to wipe.
  s.FErrorMsg = u"x";
  s.Clear();
  EXPECT_EQ(s.Find(u"mine"), nullptr);
  EXPECT_EQ(s.GetVariables(u"LibConst").AsInteger(), 42);
  EXPECT_TRUE(s.ErrorMsg().empty());
  s.AddRTTI();  // once only
  // Removes the library items and also ends the "once only" state, which is why the next AddRTTI
  // registers the module again.
  s.ClearRTTI();
  EXPECT_EQ(s.Find(u"LibConst"), nullptr);
  EXPECT_EQ(s.Count(), 0);
  s.AddRTTI();
  EXPECT_EQ(s.Find(u"LibType")->Typ(), fvtFloat);
}

TEST(Script, RemoveItemsByOwnerAndRemoveErrors) {
  TvxScript s;
  TObject owner;
  // The address serves only as a tag. Items added while it is set carry it, so it is reset before
  // b is added; otherwise RemoveItems would take b as well.
  s.SetAddedBy(reinterpret_cast<TvxAddedBy>(&owner));
  s.AddVariable(u"a", u"Variant", Variant(1));
  s.SetAddedBy(vxAddedByNone);
  s.AddVariable(u"b", u"Variant", Variant(2));
  s.RemoveItems(reinterpret_cast<TvxAddedBy>(&owner));
  EXPECT_EQ(s.Find(u"a"), nullptr);
  EXPECT_NE(s.Find(u"b"), nullptr);
  // Never added to the script: removing an unknown item raises an error and is not silently
  // ignored.
  TvxVariable stray(u"z", fvtInt, String());
  EXPECT_THROW(s.Remove(&stray), EListError);
  TvxCustomVariable* b = s.Find(u"b");
  s.Remove(b);
  EXPECT_EQ(s.Find(u"b"), nullptr);
  delete b;  // Remove hands ownership back
}

// A position is "line:column" and only the line is kept, separately for each unit. Unit names
// ignore case, so UNIT1 finds the lines of Unit1.
TEST(Script, ExecutableLinesPerUnit) {
  TvxScript s;
  s.AddCodeLine(String(), u"3:5");
  s.AddCodeLine(String(), u"3:9");
  s.AddCodeLine(u"Unit1", u"10:1");
  EXPECT_TRUE(s.IsExecutableLine(3, String()));
  EXPECT_FALSE(s.IsExecutableLine(4, String()));
  EXPECT_TRUE(s.IsExecutableLine(10, u"UNIT1"));
  EXPECT_FALSE(s.IsExecutableLine(10, u"Other"));
  // Units added in turn keep their own lines; a position whose line part is
  // not a line number as written marks no line.
  s.AddCodeLine(String(), u"7:1");
  s.AddCodeLine(u"unit1", u"12:1");
  s.AddCodeLine(String(), u"-2:1");
  for (const char16_t* odd : {u"007:1", u"+8:1", u"x:1", u"", u"-0:1", u"99999999999:1", u"0:3"})
    s.AddCodeLine(u"Odd", odd);
  EXPECT_TRUE(s.IsExecutableLine(7, String()));
  EXPECT_TRUE(s.IsExecutableLine(-2, String()));
  EXPECT_TRUE(s.IsExecutableLine(12, u"Unit1"));
  EXPECT_FALSE(s.IsExecutableLine(12, String()));
  // 7 and 8 would turn up here if "007" or "+8" were read by their numeric value.
  for (int line : {7, 8, -1})
    EXPECT_FALSE(s.IsExecutableLine(line, u"Odd")) << line;
  EXPECT_TRUE(s.IsExecutableLine(0, u"Odd"));
  s.Clear();
  EXPECT_FALSE(s.IsExecutableLine(3, String()));
  s.AddCodeLine(u"Unit1", u"4:1");  // after Clear the unit's set is made anew
  EXPECT_TRUE(s.IsExecutableLine(4, u"Unit1"));
  EXPECT_FALSE(s.IsExecutableLine(10, u"Unit1"));
}

// Lines out of source order and again (a statement built after those inside
// it): each marks its own line, and only those lines are marked.
TEST(Script, ExecutableLinesInAnyOrder) {
  const std::vector<int> arrivals = {5, 9, 2, 9, 7, 1, 5, 12, 3, 12, 10, 2};
  TvxScript s;
  for (int line : arrivals) s.AddCodeLine(String(), String::fromAscii(std::to_string(line) + ":1"));
  for (int line = 0; line <= 13; ++line)
    EXPECT_EQ(s.IsExecutableLine(line, String()), std::count(arrivals.begin(), arrivals.end(), line) > 0) << line;
}

// The call climbs from the leaf and ends at the first script with a handler. Once mid has one, top
// is no longer reached, hence two calls in total and not three.
TEST(Script, RunLineFindsTheFirstHandlerUpTheChain) {
  TvxScript top, mid, leaf;
  mid.SetParent(&top);
  leaf.SetParent(&mid);
  std::vector<String> calls;
  top.OnRunLine = [&](TvxScript* sender, const String&, const String& pos) {
    // The sender remains the script where the line ran, not the one that owns the handler.
    EXPECT_EQ(sender, &leaf);
    calls.push_back(pos);
  };
  leaf.RunLine(String(), u"1:1");
  mid.OnRunLine = [&](TvxScript*, const String&, const String&) { calls.push_back(u"mid"); };
  leaf.RunLine(String(), u"2:1");
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0], u"1:1");
  EXPECT_EQ(calls[1], u"mid");
}

TEST(Script, ProgNameFollowsTheRunningProcedure) {
  TvxScript main, local;
  main.SetProgName(u"main");
  // While this pointer is set, the name is written to and read from the running procedure's
  // script. The main script's own name stays untouched and shows again once the pointer is null.
  main.FProgRunning = &local;
  main.SetProgName(u"Proc");
  EXPECT_EQ(main.ProgName(), u"Proc");
  main.FProgRunning = nullptr;
  EXPECT_EQ(main.ProgName(), u"main");
}

TEST(Script, ObjectsTravelAsHandles) {
  TvxScript s;
  // A local object, so the script must not delete it; the variable carries only an integer handle
  // that leads back to the same address.
  TvxScript obj;
  s.AddObject(u"Obj", &obj);
  Variant v = s.GetVariables(u"Obj");
  EXPECT_EQ(vxHandleToObject(v.AsInteger()), &obj);
  EXPECT_EQ(s.Find(u"Obj")->TypeName(), u"TvxScript");
}

TEST(Script, GlobalUnitIsCreatedOnceWithTheModules) {
  // Registered first, so that the module is available if the call below is the one that creates
  // the unit.
  ModuleRegistration reg;
  TvxScript* g = vxGlobalUnit();
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(vxGlobalUnit(), g);
  EXPECT_TRUE(g->RTTIAdded());
}
