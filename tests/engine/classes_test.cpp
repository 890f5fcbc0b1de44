// Script-visible classes: member look-up, registration builders, the class item
// as a value, component forms.
#include <gtest/gtest.h>

#include "member_fixtures.h"
#include "rtl/vx_exception.h"
#include "rtl/vx_lists.h"
#include "rtl/vx_unicode.h"

using namespace vx;
using namespace vxtest;

namespace {

class TThing : public TPersistent {
  VX_CLASS_EX(TThing, TPersistent, &::vx::vxDefaultCreate<TThing>, nullptr)
};

// Registered without a creator, so building one from its class fails.
// ConstructorConsumesTheStandIn uses it for the failing path.
class TNeedsArgs : public TObject {
  VX_CLASS(TNeedsArgs, TObject)
};

// A handler for members that are only registered and looked up, where the call's result plays no
// part.
Variant Nothing(TObject*, const TClass*, const String&, Variant&) { return Variant(); }

// Each test gets a fresh script with the chain TObject, TPersistent, TThing. The links are given
// as ancestor names, and the basic types are added before the classes.
struct Classes : ::testing::Test {
  TvxScript s;
  TvxClassVariable* object = nullptr;
  TvxClassVariable* persistent = nullptr;
  TvxClassVariable* thing = nullptr;
  void SetUp() override {
    AddBasicTypes(s);
    object = s.AddClass(TObject::StaticClass(), String());
    persistent = s.AddClass(TPersistent::StaticClass(), u"TObject");
    thing = s.AddClass(TThing::StaticClass(), u"TPersistent");
  }
};

}  // namespace

TEST_F(Classes, LookUpWalksAncestorsFoldsAsciiOnlyAndTakesTheFirst) {
  TvxMethodHelper* free = object->AddMethod(u"procedure Free", Nothing);
  TvxMethodHelper* first = thing->AddMethod(u"procedure Add", Nothing);
  thing->AddMethod(u"procedure ADD", Nothing);
  TvxMethodHelper* cyr = thing->AddMethod(u"procedure привет", Nothing);
  persistent->AddMethod(u"procedure Add(x: Integer)", Nothing);
  struct Case {
    const char16_t* name;
    TvxCustomHelper* found;
  } cases[] = {
      {u"FREE", free},      // two ancestor steps up
      {u"add", first},      // the first of a name wins, also over an ancestor's
      {u"привет", cyr},
      {u"ПРИВЕТ", nullptr},  // letters outside A-Z fold to nothing
      {u"Missing", nullptr},
  };
  // The second "ADD" is accepted at registration but cannot be reached by name, because the
  // look-up stops at the first match in the class before it goes on to the ancestor.
  for (const Case& c : cases) EXPECT_EQ(thing->Find(c.name), c.found) << String(c.name).toUtf8();
  EXPECT_EQ(s.FindClass(u"tthing"), thing);
}

TEST_F(Classes, ComponentMembersOnlyWhenAsked) {
  TForm form;
  // The form owns this gadget and deletes it, so the test does not.
  auto* c = new TGadget(&form);
  c->SetName(u"Gizmo");
  TvxComponentHelper* member = persistent->AddComponent(c);
  ASSERT_NE(member, nullptr);
  EXPECT_EQ(member->TypeName(), u"TGadget");
  // Without the flag a component member is passed over, as if the name were unknown. With it the
  // look-up also climbs from TThing to TPersistent.
  EXPECT_EQ(thing->Find(u"gizmo"), nullptr);
  EXPECT_EQ(thing->Find(u"gizmo", true), member);
  // The same name again: the existing member, pointed at the new component.
  TGadget twin;
  twin.SetName(u"Gizmo");
  EXPECT_EQ(persistent->AddComponent(&twin), member);
  // The member keeps its component as a handle, so pointing it at the twin replaces that value and
  // leaves the member count alone.
  EXPECT_EQ(member->ParentValue().AsInteger(), twin.Handle());
  // A name that belongs to another kind of member adds nothing.
  persistent->AddMethod(u"procedure Taken", Nothing);
  TGadget clash;
  clash.SetName(u"Taken");
  int before = persistent->MembersCount();
  EXPECT_EQ(persistent->AddComponent(&clash), nullptr);
  EXPECT_EQ(persistent->MembersCount(), before);
}

TEST_F(Classes, AncestorCycleEndsTheLookUp) {
  TvxScript loop;
  // Two classes registered as each other's ancestor.
  class TA : public TObject {
    VX_CLASS(TA, TObject)
  };
  class TB : public TObject {
    VX_CLASS(TB, TObject)
  };
  // TB is not registered yet at this point: the ancestor is kept as a name. A look-up that
  // followed the names without noticing the circle would never return.
  TvxClassVariable* a = loop.AddClass(TA::StaticClass(), u"TB");
  loop.AddClass(TB::StaticClass(), u"TA");
  EXPECT_EQ(a->Find(u"Anything"), nullptr);
}

TEST_F(Classes, IndexAndDefaultPropertiesAndConstructors) {
  s.AddClass(TCollectionItem::StaticClass(), u"TPersistent");
  String called;
  // Notes the name each handler call arrives with, so the test can see what the script side
  // passes.
  auto record = [&](TObject*, const TClass*, const String& name, Variant&) {
    called = name;
    return Variant(0);
  };
  TvxMethodHelper* items = thing->AddIndexProperty(u"Items", u"Integer", u"TCollectionItem", record, true);
  EXPECT_TRUE(items->IsReadOnly());
  EXPECT_TRUE(items->IndexMethod());
  EXPECT_EQ(items->Typ(), fvtClass);
  EXPECT_EQ(items->TypeName(), u"TCollectionItem");
  ASSERT_EQ(items->Count(), 1);
  EXPECT_EQ(items->Params(0)->Name(), u"p0");
  EXPECT_EQ(items->Params(0)->Typ(), fvtInt);
  EXPECT_EQ(items->Syntax(), u"function Items(p0: Integer): TCollectionItem");
  items->Params(0)->SetValue(Variant(0));
  items->GetValue();
  // The handler receives the property name in capitals with ".GET" added.
  EXPECT_EQ(called, u"ITEMS.GET");

  // An empty index list gives a property without parameters.
  TvxMethodHelper* none = thing->AddIndexProperty(u"Count", u"", u"Integer", record);
  EXPECT_EQ(none->Count(), 0);

  EXPECT_EQ(thing->DefProperty(), nullptr);
  TvxMethodHelper* def1 = thing->AddDefaultProperty(u"Strings", u"Integer", u"String", record);
  EXPECT_EQ(thing->DefProperty(), def1);
  TvxMethodHelper* def2 = thing->AddDefaultProperty(u"Values", u"String", u"String", record);
  // The latest default property replaces the earlier one.
  EXPECT_EQ(thing->DefProperty(), def2);
  EXPECT_EQ(def2->Params(0)->Typ(), fvtString);

  // A class registered later starts with its ancestor's default property.
  class TSubThing : public TThing {
    VX_CLASS(TSubThing, TThing)
  };
  TvxClassVariable* sub = s.AddClass(TSubThing::StaticClass(), u"TThing");
  EXPECT_EQ(sub->DefProperty(), def2);
  // Registering the same class twice yields null instead of a second item.
  EXPECT_EQ(s.AddClass(TSubThing::StaticClass(), u"TThing"), nullptr);

  TvxMethodHelper* ctor = thing->AddConstructor(u"constructor Create(AOwner: TComponent)", record);
  EXPECT_EQ(ctor->Name(), u"Create");
  EXPECT_EQ(ctor->Typ(), fvtConstructor);
  EXPECT_EQ(ctor->Count(), 1);
  EXPECT_EQ(ctor->ClassRef(), TThing::StaticClass());
}

TEST_F(Classes, ClassValueIsATypeCastOrAFreshStandIn) {
  // With one argument: the argument, and the parameter is cleared again.
  thing->Params(0)->SetValue(Variant(42));
  EXPECT_EQ(thing->GetValue().AsInteger(), 42);
  // The clearing decides what comes next: with the parameter null again, the following GetValue
  // calls make new instances instead of returning 42.
  EXPECT_TRUE(thing->Params(0)->GetValue().IsNull());

  Variant a = thing->GetValue();
  Variant b = thing->GetValue();
  EXPECT_NE(a.AsInteger(), b.AsInteger());
  TObject* stand = vxHandleToObject(a.AsInteger());
  ASSERT_NE(stand, nullptr);
  EXPECT_EQ(vxInstanceClass(stand), TThing::StaticClass());
  // Both instances count as pending until something consumes or frees them. Deleting the first
  // brings the count to 1, so the class notices objects that vanish.
  EXPECT_EQ(thing->PendingInstances(), 2);
  // A script may free a stand-in itself; the class does not free it again.
  delete stand;
  EXPECT_EQ(thing->PendingInstances(), 1);
}

TEST_F(Classes, ConstructorConsumesTheStandIn) {
  // The constructor builds the class the script named and returns the new object.
  std::vector<TObject*> made;
  TvxMethodHelper* create = object->AddConstructor(
      u"constructor Create", [&](TObject* inst, const TClass* cls, const String& name, Variant&) {
        EXPECT_EQ(cls, TObject::StaticClass());
        EXPECT_EQ(name, u"CREATE");
        TObject* obj = vxCreateInstance(vxInstanceClass(inst));
        made.push_back(obj);
        return Variant(obj->Handle());
      });
  auto construct = [&](TvxClassVariable* cls) {
    Variant stand = cls->GetValue();
    create->SetParentRef(cls);
    create->SetParentValue(stand);
    Variant r = create->GetValue();
    EXPECT_EQ(vxTryHandleToObject(stand.AsInteger()), nullptr) << "stand-in kept";
    return r;
  };
  Variant r = construct(thing);
  TObject* obj = vxHandleToObject(r.AsInteger());
  EXPECT_EQ(obj->ClassType(), TThing::StaticClass());
  EXPECT_EQ(thing->PendingInstances(), 0);

  // A class without default construction: the constructor fails, the stand-in goes.
  TvxClassVariable* args = s.AddClass(TNeedsArgs::StaticClass(), u"TObject");
  EXPECT_THROW(construct(args), EConvertError);
  EXPECT_EQ(args->PendingInstances(), 0);
  for (TObject* o : made) delete o;
}

TEST_F(Classes, UnconsumedStandInsGoWithTheClass) {
  // Taken before the script exists, so that the count after the block shows whether its end
  // released everything.
  std::size_t before = vxLiveHandleCount();
  {
    TvxScript local;
    TvxClassVariable* cls = local.AddClass(TThing::StaticClass(), String());
    for (int i = 0; i < 200; ++i) {
      Variant v = cls->GetValue();
      if (i % 2) delete vxHandleToObject(v.AsInteger());  // freed by the script
    }
    EXPECT_EQ(cls->PendingInstances(), 100);
  }
  EXPECT_EQ(vxLiveHandleCount(), before);
}

TEST_F(Classes, PublishedPropertiesComeFirst) {
  TvxClassVariable* gadget = s.AddClass(TGadget::StaticClass(), u"TComponent");
  int published = gadget->MembersCount();
  EXPECT_EQ(published, 14);  // TGadget's twelve and TComponent's Name and Tag; the event is left out
  // The published members are sorted by name without regard to case; the strict comparison also
  // rules out duplicates.
  for (int i = 1; i < published; ++i)
    EXPECT_LT(CompareText(gadget->Members(i - 1)->Name().view(), gadget->Members(i)->Name().view()), 0);
  gadget->AddMethod(u"procedure Caption", Nothing);
  // A method of the same name comes later in the list, so the property is still the one found.
  EXPECT_TRUE(dynamic_cast<TvxPropertyHelper*>(gadget->Find(u"caption")));
  EXPECT_EQ(object->MembersCount(), 0);  // no published properties
}

// --- Forms -------------------------------------------------------------------------------

namespace {

class TMainForm : public TForm {
  VX_CLASS(TMainForm, TForm)
};
class TDataStore : public TDataModule {
  VX_CLASS(TDataStore, TDataModule)
};
class TPanelFrame : public TFrame {
  VX_CLASS(TPanelFrame, TFrame)
};
// Derives straight from TComponent, the one owner here that AddForm does not take as a form.
class TLooseOwner : public TComponent {
  VX_CLASS(TLooseOwner, TComponent)
};

}  // namespace

TEST(Forms, AddComponentRegistersTheClassItsComponentsAndTheObject) {
  struct Case {
    TComponent* form;
    const char16_t* ancestor;
  };
  TMainForm main;
  TDataStore store;
  TPanelFrame frame;
  TLooseOwner loose;
  // Each owner comes with the ancestor name expected for its class; null marks the one for which
  // the script must stay empty.
  Case cases[] = {{&main, u"TForm"}, {&store, u"TDataModule"}, {&frame, u"TFrame"}, {&loose, nullptr}};
  int n = 0;
  for (const Case& c : cases) {
    TvxScript s;
    c.form->SetName(u"Owner" + String::fromAscii(std::to_string(n++)));
    // Owned by the form, as the second gadget is, so both go when the form does.
    auto* b = new TGadget(c.form);
    b->SetName(u"Button1");
    auto* e = new TGadget(c.form);
    e->SetName(u"Edit1");
    s.AddForm(c.form);
    TvxClassVariable* cls = s.FindClass(c.form->ClassName());
    if (!c.ancestor) {
      EXPECT_EQ(cls, nullptr);
      EXPECT_EQ(s.Count(), 0);
      continue;
    }
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(cls->Ancestor(), c.ancestor);
    auto* button = dynamic_cast<TvxComponentHelper*>(cls->Find(u"Button1", true));
    ASSERT_NE(button, nullptr);
    EXPECT_NE(cls->Find(u"Edit1", true), nullptr);
    EXPECT_EQ(s.GetVariables(c.form->Name()).AsInteger(), c.form->Handle());
    EXPECT_EQ(s.Find(c.form->Name())->TypeName(), c.form->ClassName());
    // A component member is read through its owner, so the form's handle has to be set first; the
    // value is then the handle of the real Button1.
    button->SetParentValue(Variant(c.form->Handle()));
    EXPECT_EQ(button->GetValue().AsInteger(), b->Handle());
  }
}

TEST(Forms, AnAlreadyRegisteredClassOnlyGainsComponents) {
  TvxScript s;
  TvxClassVariable* cls = s.AddClass(TLooseOwner::StaticClass(), u"TComponent");
  TLooseOwner owner;
  owner.SetName(u"Host");
  (new TGadget(&owner))->SetName(u"Knob");
  // The class is already known, so its ancestor stays as registered. The owned Knob becomes a
  // member, and the owner itself a variable under its own name.
  s.AddComponent(&owner);
  EXPECT_EQ(cls->Ancestor(), u"TComponent");
  EXPECT_NE(cls->Find(u"Knob", true), nullptr);
  EXPECT_EQ(s.GetVariables(u"Host").AsInteger(), owner.Handle());
}
