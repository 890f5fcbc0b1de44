// Library methods registered from their table rows have their helpers made on
// first use: whichever way a program reaches one, it must be the helper that
// registering it at once (AddMethod) would have made.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/vx_classvar.h"
#include "rtl/vx_classes.h"
#include "rtl/vx_unicode.h"
#include "sys_fixture.h"

using namespace vx;
using namespace vxtest;

namespace {

// A derived class gets every row through AddMethod, at once: the reference.
class TEagerScript : public TvxScript {};

std::string Describe(TObject* Obj) {
  auto* m = dynamic_cast<TvxMethodHelper*>(Obj);
  if (!m) return Obj ? "other" : "null";
  std::string d = m->Name().toUtf8() + " " + std::to_string(m->Typ()) + " " + m->TypeName().toUtf8() + " [" +
                  m->Syntax().toUtf8() + "] " + m->Category().toUtf8() + " " + m->Description().toUtf8() +
                  " by " + std::to_string(m->AddedBy()) + (m->OnCallNew ? " call" : " no-call") +
                  (m->IsReadOnly() ? " ro" : " rw") + (m->IsMacro() ? " macro" : "") +
                  " call-name " + m->CallName().toUtf8() +
                  " of " + (m->ClassRef() ? m->ClassRef()->ClassName().toUtf8() : std::string("none")) + " (";
  for (int i = 0; i < m->Count(); ++i) {
    TvxParamItem* p = m->Params(i);
    d += p->Name().toUtf8() + ":" + std::to_string(p->Typ()) + ":" + p->TypeName().toUtf8() +
         (p->IsVarParam() ? ":var" : "") + (p->IsOptional() ? ":opt=" + p->DefValue().AsString().toUtf8() : "") + ";";
  }
  return d + ")";
}

// The registry as Items and ItemNames give it.
std::vector<std::string> Listing(TvxScript& s) {
  std::vector<std::string> out;
  for (int i = 0; i < s.Count(); ++i) out.push_back(s.ItemNames(i).toUtf8() + " = " + Describe(s.Items(i)));
  return out;
}

void Register(TvxScript& s) {
  s.SetAddedBy(vxAddedByLibrary);
  AddLibraryTypes(s);
  vxRegisterSysFunctions(&s, nullptr);
  s.SetAddedBy(vxAddedByNone);
}

const char16_t* const kNames[] = {u"IntToStr", u"DecodeDate", u"Inc",   u"Format", u"Copy",
                                  u"Pi",       u"StrToBool",  u"Delete", u"Random", u"VarArrayCreate"};

}  // namespace

// Looked up by name (from a scope below, then in the unit itself) or walked
// with Items: every path finds the same helper that an at-once registration
// makes, in the same place of the registry, and only one of it.
TEST(LibraryMethods, EveryPathFindsWhatAddMethodMakes) {
  TEagerScript eager;
  Register(eager);
  const std::vector<std::string> expected = Listing(eager);
  ASSERT_GE(expected.size(), 68u);

  for (const char* path : {"find from a child scope", "find here", "items"}) {
    SCOPED_TRACE(path);
    TvxScript lazy;
    Register(lazy);
    ASSERT_EQ(lazy.Count(), eager.Count());
    TvxScript child;
    child.SetParent(&lazy);
    if (std::string(path) != "items")
      for (const char16_t* name : kNames) {
        SCOPED_TRACE(String(name).toUtf8());
        TvxCustomVariable* first = std::string(path) == "find here" ? lazy.FindLocal(name) : child.Find(name);
        EXPECT_EQ(Describe(first), Describe(eager.FindLocal(name)));
        EXPECT_EQ(lazy.Find(AnsiUpperCase(std::u16string_view(name))), first);  // made once
      }
    // Clearing the program's items keeps the library's, made or not.
    lazy.Clear();
    EXPECT_EQ(Listing(lazy), expected);
  }
}

// A helper made late still reads the types its row would have read when it
// was registered, although entries of those names came or went in between.
TEST(LibraryMethods, LateHelpersReadTheTypesOfTheirRegistration) {
  TEagerScript eager;
  TvxScript lazy;
  for (TvxScript* s : {static_cast<TvxScript*>(&eager), &lazy}) {
    Register(*s);
    // A newer "Word" hides the library's; "Integer" goes.
    s->Add(u"Word", new TvxTypeVariable(u"Word", fvtString, String()));
    TvxCustomVariable* integer = s->FindLocal(u"Integer");
    ASSERT_NE(integer, nullptr);
    s->Remove(integer);
    delete integer;
  }
  for (const char16_t* name : {u"DecodeDate", u"IntToStr", u"Copy", u"DaysInMonth"}) {
    SCOPED_TRACE(String(name).toUtf8());
    EXPECT_EQ(Describe(lazy.FindLocal(name)), Describe(eager.FindLocal(name)));
  }
  EXPECT_EQ(lazy.FindLocal(u"DecodeDate")->Count(), 4);
  EXPECT_EQ(static_cast<TvxMethodHelper*>(lazy.FindLocal(u"DecodeDate"))->Params(1)->Typ(), fvtInt);
}

// Removing the library's entries (ClearRTTI, RemoveItems) takes pending ones
// along without making them; what stays is still found.
TEST(LibraryMethods, RemovalTakesPendingEntriesAlong) {
  TvxScript lazy;
  Register(lazy);
  lazy.Add(u"Mine", new TvxVariable(u"Mine", fvtInt, u"Integer"));
  ASSERT_NE(lazy.FindLocal(u"Abs"), nullptr);
  lazy.RemoveItems(vxAddedByLibrary);
  EXPECT_EQ(lazy.Count(), 1);
  EXPECT_EQ(lazy.FindLocal(u"Abs"), nullptr);
  EXPECT_EQ(lazy.FindLocal(u"Sqrt"), nullptr);
  EXPECT_NE(lazy.FindLocal(u"Mine"), nullptr);
}

// A class's library methods made late: found by name (on the class, or on a
// descendant through it), walked with Members, or made together when an
// entry their signatures read changes, they are what AddMethod makes.
TEST(LibraryMethods, ClassMembersMadeLateAreTheMembersAddMethodMakes) {
  const char16_t* const rows[] = {u"function Add(const S: string): Integer", u"procedure Clear",
                                  u"function IndexOf(s: String): Integer",
                                  u"procedure Exchange(Index1, Index2: Integer)",
                                  u"procedure Insert(Index: Integer; S: String)"};
  auto call = std::make_shared<const TvxCallMethodNewEvent>(
      [](TObject*, const TClass*, const String&, TvxMethodHelper*) { return Variant(7); });
  for (const char* path : {"find", "find from a descendant", "members", "a type changes"}) {
    SCOPED_TRACE(path);
    TvxScript eager, lazy;
    TvxClassVariable* classes[2];
    for (int k = 0; k < 2; ++k) {
      TvxScript& s = k == 0 ? eager : lazy;
      AddLibraryTypes(s);
      classes[k] = s.AddClass(TStrings::StaticClass(), String());
      ASSERT_NE(classes[k], nullptr);
      for (const char16_t* row : rows)
        if (k == 0)
          classes[k]->AddMethod(String(row), *call);
        else
          classes[k]->AddLibraryMethod(row, call);
    }
    TvxClassVariable* e = classes[0];
    TvxClassVariable* l = classes[1];
    ASSERT_EQ(l->MembersCount(), e->MembersCount());
    const std::string p = path;
    if (p == "find" || p == "find from a descendant") {
      TvxClassVariable* from = l;
      if (p == "find from a descendant") from = lazy.AddClass(TStringList::StaticClass(), u"TStrings");
      ASSERT_NE(from, nullptr);
      for (const char16_t* name : {u"indexof", u"CLEAR", u"Insert", u"Nothing"}) {
        SCOPED_TRACE(String(name).toUtf8());
        TvxCustomHelper* found = from->Find(name);
        EXPECT_EQ(Describe(found), Describe(e->Find(name)));
        EXPECT_EQ(from->Find(name), found);  // made once
      }
    } else if (p == "a type changes") {
      // A newer "Integer" of another kind: members made afterwards still read the old one.
      lazy.Add(u"Integer", new TvxTypeVariable(u"Integer", fvtString, String()));
      eager.Add(u"Integer", new TvxTypeVariable(u"Integer", fvtString, String()));
      EXPECT_EQ(static_cast<TvxMethodHelper*>(l->Find(u"IndexOf"))->Typ(), fvtInt);
    }
    for (int i = 0; i < e->MembersCount(); ++i) EXPECT_EQ(Describe(l->Members(i)), Describe(e->Members(i))) << i;
  }
}
