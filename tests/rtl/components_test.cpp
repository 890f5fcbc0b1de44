// Components and their ownership, published-property information, object
// lists, collections and default construction.
#include <gtest/gtest.h>

#include "rtl/vx_components.h"
#include "rtl/vx_exception.h"
#include "rtl/vx_lists.h"
#include "rtl/vx_typinfo.h"

using namespace vx;

namespace {

// Counts its destructions.
class TCounted : public TComponent {
  // The short form of the macro passes neither a creation function nor property information,
  // unlike VX_CLASS_EX below.
  VX_CLASS(TCounted, TComponent)

public:
  // The counter is held by reference, so it has to outlive the component. The tests declare it
  // before the owner for that reason.
  TCounted(TComponent* owner, int& destroyed) : TComponent(owner), FDestroyed(destroyed) {}
  ~TCounted() override { ++FDestroyed; }

private:
  int& FDestroyed;
};

// A class with one property of each access style: Width can be read and written, Alpha has no
// setter and is read-only, and Link refers to another component without owning it.
class TBase : public TComponent {
  VX_CLASS_EX(TBase, TComponent, nullptr, &TBase::PublishedProperties)

public:
  static const TTypeInfo* PublishedProperties() {
    // Built on the first call and kept for the life of the program. Callers hold pointers to this
    // record and to the entries in it, so it must not be a temporary.
    static const TTypeInfo info = TTypeInfo(StaticClass())
                                      .Integer(u"Width", &TBase::Width, &TBase::SetWidth)
                                      .Float(u"Alpha", &TBase::Alpha, nullptr)
                                      .Object(u"Link", &TBase::Link, &TBase::SetLink);
    return &info;
  }
  std::int32_t Width() const { return FWidth; }
  void SetWidth(std::int32_t v) { FWidth = v; }
  double Alpha() const { return 0.5; }
  TComponent* Link() const { return FLink; }
  void SetLink(TComponent* v) { FLink = v; }

private:
  std::int32_t FWidth = 0;
  TComponent* FLink = nullptr;
};

// Redeclares Width as a text.
class TDerived : public TBase {
  VX_CLASS_EX(TDerived, TBase, nullptr, &TDerived::PublishedProperties)

public:
  static const TTypeInfo* PublishedProperties() {
    // The name differs from the base's Width in case and the kind differs too, so a look-up shows
    // which of the two declarations it found.
    static const TTypeInfo info = TTypeInfo(StaticClass()).Text(u"WIDTH", &TDerived::W, &TDerived::SetW);
    return &info;
  }
  const String& W() const { return FW; }
  void SetW(const String& v) { FW = v; }

private:
  String FW;
};

// Has no creation function and no published properties; it serves as the case that must be refused
// or come back empty.
class TPlain : public TObject {
  VX_CLASS(TPlain, TObject)
};

// The creation function is what lets a collection make items of this class by itself.
class TNote : public TCollectionItem {
  VX_CLASS_EX(TNote, TCollectionItem, &::vx::vxDefaultCreate<TNote>, nullptr)
};

}  // namespace

// --- Components --------------------------------------------------------------------------

TEST(Components, OwnerDestroysOwnedComponentsAndDestroyedOnesLeave) {
  int destroyed = 0;
  auto* owner = new TComponent;
  // Three counted objects come to exist: a and b under owner, and one more under b. Deleting a
  // brings the counter to 1; deleting owner destroys b, which takes its own child along, and gives
  // 3.
  auto* a = new TCounted(owner, destroyed);
  auto* b = new TCounted(owner, destroyed);
  new TCounted(b, destroyed);  // owned by b: goes with it
  EXPECT_EQ(owner->ComponentCount(), 2);
  EXPECT_EQ(a->Owner(), owner);
  delete a;
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(owner->ComponentCount(), 1);
  // With a gone the list closes up, so b moves from index 1 to index 0 and index 1 is out of
  // range.
  EXPECT_EQ(owner->Components(0), b);
  EXPECT_THROW(owner->Components(1), EListError);
  delete owner;
  EXPECT_EQ(destroyed, 3);
}

TEST(Components, NamesAreIdentifiersUniqueWithinTheirOwner) {
  TComponent owner;
  // Both are made with new and not deleted here, since owner destroys them when it goes out of
  // scope.
  auto* a = new TComponent(&owner);
  auto* b = new TComponent(&owner);
  a->SetName(u"Button1");
  EXPECT_EQ(owner.FindComponent(u"BUTTON1"), a);
  EXPECT_EQ(owner.FindComponent(u"Button2"), nullptr);
  EXPECT_THROW(b->SetName(u"button1"), EComponentError);
  // The search for duplicates has to leave out the component being renamed, or this change of case
  // would clash with itself.
  a->SetName(u"button1");  // a component may change the case of its own name
  for (const char16_t* bad : {u"1abc", u"a b", u"a-b", u"."}) EXPECT_THROW(b->SetName(bad), EComponentError);
  b->SetName(u"Кнопка_2");
  // An empty name is accepted and is not subject to uniqueness: a and b both started without a
  // name under the same owner.
  b->SetName(u"");
  EXPECT_EQ(b->Name(), u"");
  // A component without an owner may take any valid name.
  TComponent lone;
  lone.SetName(u"button1");
  // Uniqueness is checked on insertion as well as in SetName, because lone took its name while it
  // had no owner to compare with.
  EXPECT_THROW(owner.InsertComponent(&lone), EComponentError);
  lone.SetName(u"Other");
  owner.InsertComponent(&lone);
  EXPECT_EQ(lone.Owner(), &owner);
  // Removal ends the ownership but does not destroy the component, which is a local variable and
  // is read again below.
  owner.RemoveComponent(&lone);
  EXPECT_EQ(lone.Owner(), nullptr);
}

TEST(Components, InsertMovesBetweenOwnersButNeverMakesACycle) {
  TComponent first, second;
  auto* c = new TComponent(&first);
  // A component has one owner at a time, so inserting it here also takes it out of first.
  second.InsertComponent(c);
  EXPECT_EQ(first.ComponentCount(), 0);
  EXPECT_EQ(c->Owner(), &second);
  auto* grandChild = new TComponent(c);
  // second owns c and c owns grandChild. If grandChild then owned second, the chain of owners
  // would close into a ring; the line below tries the shortest ring, a component owning itself.
  EXPECT_THROW(grandChild->InsertComponent(&second), EComponentError);
  EXPECT_THROW(c->InsertComponent(c), EComponentError);
}

// --- Published properties ----------------------------------------------------------------

TEST(TypInfo, LookUpWalksTheChainAndTheNearestDeclarationWins) {
  EXPECT_TRUE(HasTypeInfo(TDerived::StaticClass()));
  EXPECT_TRUE(HasTypeInfo(TForm::StaticClass()));
  EXPECT_FALSE(HasTypeInfo(TPlain::StaticClass()));
  EXPECT_EQ(GetPropInfo(TBase::StaticClass(), u"width")->Kind, tkInteger);
  // The nearest class wins, so Width is now a text although TBase still declares an integer. Tag
  // is declared by neither test class and is found further up the chain.
  EXPECT_EQ(GetPropInfo(TDerived::StaticClass(), u"Width")->Kind, tkUString);
  EXPECT_EQ(GetPropInfo(TDerived::StaticClass(), u"tag")->Kind, tkInteger);
  EXPECT_EQ(GetPropInfo(TDerived::StaticClass(), u"Missing"), nullptr);

  std::vector<String> names;
  for (const TPropInfo* p : GetPropList(TDerived::StaticClass())) names.push_back(p->Name);
  // The names come sorted, and the redeclared property appears once, in the spelling of the
  // derived class.
  std::vector<String> expect = {u"Alpha", u"Link", u"Name", u"Tag", u"WIDTH"};
  EXPECT_EQ(names, expect);
  EXPECT_TRUE(GetPropList(TPlain::StaticClass()).empty());
}

TEST(TypInfo, TypedAccessChecksKindsSettersAndClasses) {
  TBase b;
  TComponent other;
  TPlain plain;
  const TPropInfo* width = GetPropInfo(&b, u"Width");
  const TPropInfo* alpha = GetPropInfo(&b, u"Alpha");
  const TPropInfo* link = GetPropInfo(&b, u"Link");
  SetOrdProp(&b, width, 12);
  EXPECT_EQ(b.Width(), 12);
  EXPECT_EQ(GetFloatProp(&b, alpha), 0.5);
  EXPECT_THROW(SetFloatProp(&b, alpha, 1.0), EPropertyError);  // no setter
  EXPECT_THROW(GetStrProp(&b, width), EPropertyError);          // wrong kind
  EXPECT_FALSE(alpha->IsWritable());

  // Object properties travel as handles and accept only fitting classes.
  SetOrdProp(&b, link, other.Handle());
  EXPECT_EQ(b.Link(), &other);
  EXPECT_EQ(GetOrdProp(&b, link), other.Handle());
  EXPECT_EQ(link->TypeName, u"TComponent");
  // Two different refusals: a live object of an unfitting class is a property error, while on the
  // next line a number that belongs to no live object fails as a pointer before any class can be
  // compared.
  EXPECT_THROW(SetObjectProp(&b, link, &plain), EPropertyError);
  EXPECT_THROW(SetOrdProp(&b, link, 0x7FFFFF), EInvalidPointer);
  // Handle 0 stands for nil and clears the reference.
  SetOrdProp(&b, link, 0);
  EXPECT_EQ(b.Link(), nullptr);
}

TEST(TypInfo, EventPropertiesKeepTheBoundObject) {
  // The struct has no class record of its own, so its property information is built on the record
  // of TComponent and the entry is taken from Info() directly instead of by a look-up through the
  // object's class.
  struct TButton : TComponent {
    static const TTypeInfo* Info() {
      static const TTypeInfo info = TTypeInfo(TComponent::StaticClass()).Event(u"OnClick", u"TNotifyEvent", &TButton::OnClick);
      return &info;
    }
    TNotifyEvent OnClick;
  } button;
  const TPropInfo* onClick = &TButton::Info()->Props()[0];
  EXPECT_FALSE(GetMethodProp(&button, onClick).Assigned());
  int clicks = 0;
  TObject owner;
  TMethod m;
  // Code must hold exactly the event's own function type. The number 42 stored in it further down
  // is refused with a property error.
  m.Code = TNotifyEvent([&](TObject*) { ++clicks; });
  m.Data = &owner;
  SetMethodProp(&button, onClick, m);
  button.OnClick(&button);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(GetMethodProp(&button, onClick).Data, &owner);
  TMethod wrong;
  wrong.Code = 42;
  EXPECT_THROW(SetMethodProp(&button, onClick, wrong), EPropertyError);
  // An empty method is accepted and unassigns the event.
  SetMethodProp(&button, onClick, TMethod());
  EXPECT_FALSE(button.OnClick);
}

// --- Default construction and stand-ins --------------------------------------------------

TEST(Construction, ClassesWithAndWithoutDefaultConstruction) {
  struct Case {
    const TClass* cls;
    bool creatable;
  } cases[] = {{TObject::StaticClass(), true},     {TPersistent::StaticClass(), true},
               {TStringList::StaticClass(), true}, {TComponent::StaticClass(), true},
               {TForm::StaticClass(), true},       {TList::StaticClass(), true},
               {TCollection::StaticClass(), true}, {TStrings::StaticClass(), false},
               {TPlain::StaticClass(), false},     {nullptr, false}};
  for (const Case& c : cases) {
    if (c.creatable) {
      // The new instance belongs to the caller, hence the owning pointer.
      std::unique_ptr<TObject> obj(vxCreateInstance(c.cls));
      EXPECT_EQ(obj->ClassType(), c.cls);
    } else {
      EXPECT_THROW(vxCreateInstance(c.cls), EConvertError);
    }
  }
  // An object that stands for a class without being an instance of it: vxInstanceClass reports the
  // class it was given, while a real object reports its own class.
  TNewInstance stand(TStringList::StaticClass());
  TComponent real;
  EXPECT_EQ(vxInstanceClass(&stand), TStringList::StaticClass());
  EXPECT_EQ(vxInstanceClass(&real), TComponent::StaticClass());
  EXPECT_EQ(vxInstanceClass(nullptr), nullptr);
}

// --- Lists and collections ---------------------------------------------------------------

TEST(List, IndicesRemovalAndFreedObjects) {
  TList list;
  TPlain a, c;
  auto* b = new TPlain;
  EXPECT_EQ(list.Add(&a), 0);
  EXPECT_EQ(list.Add(b), 1);
  EXPECT_EQ(list.Add(nullptr), 2);
  // The list is now c, a, b, nil, which puts b at index 2. Remove returns the index the item had,
  // or -1 when it is not in the list.
  list.Insert(0, &c);
  EXPECT_EQ(list.IndexOf(b), 2);
  EXPECT_EQ(list.Remove(&c), 0);
  EXPECT_EQ(list.Remove(&c), -1);
  // A freed object reads as nil and is not matched any more.
  delete b;
  EXPECT_EQ(list.Count(), 3);
  EXPECT_EQ(list.Get(1), nullptr);
  // The slot of the freed object at index 1 counts as nil too, so it is found before the nil that
  // was added, which sits at index 2.
  EXPECT_EQ(list.IndexOf(nullptr), 1);
  list.Put(1, &c);
  EXPECT_EQ(list.Items(1), &c);
  for (int bad : {-1, 3}) {
    EXPECT_THROW(list.Get(bad), EListError);
    EXPECT_THROW(list.Delete(bad), EListError);
  }
  // With three items, index 3 is still valid for Insert and appends; 4 would leave a gap.
  EXPECT_THROW(list.Insert(4, &a), EListError);
  list.Insert(3, &a);
  list.Move(3, 0);
  EXPECT_EQ(list.Get(0), &a);
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
}

TEST(Collection, OwnsItemsOfItsItemClass) {
  TCollection notes(TNote::StaticClass());
  TCollectionItem* first = notes.Add();
  EXPECT_EQ(first->ClassType(), TNote::StaticClass());
  // Inserting at the front shifts the earlier item from index 0 to 1, so an item's index can
  // change while its ID tells it from the others.
  TCollectionItem* front = notes.Insert(0);
  EXPECT_EQ(first->Index(), 1);
  EXPECT_EQ(front->Collection(), &notes);
  EXPECT_NE(first->ID(), front->ID());
  delete front;  // an item destroyed leaves its collection
  EXPECT_EQ(notes.Count(), 1);
  EXPECT_EQ(notes.Items(0), first);
  TCollection other;
  // Setting the collection moves the item: it leaves notes and becomes item 0 of other.
  first->SetCollection(&other);
  EXPECT_EQ(notes.Count(), 0);
  EXPECT_EQ(other.Items(0), first);
  EXPECT_THROW(other.Items(1), EListError);
  other.Add();
  other.Delete(0);
  EXPECT_EQ(other.Count(), 1);
  other.Clear();
  EXPECT_EQ(other.Count(), 0);
  // The item class is checked on construction. A class outside the TCollectionItem branch is
  // refused, and so is the direct ancestor of TCollectionItem.
  EXPECT_THROW(TCollection(TPlain::StaticClass()), EConvertError);
  EXPECT_THROW(TCollection(TCollectionItem::StaticClass()->Parent), EConvertError);
}
