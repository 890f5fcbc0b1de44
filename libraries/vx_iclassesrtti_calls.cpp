// The classes library's callbacks: one branch per registered class, chosen by
// the class that registered the member (so a TStringList calling Add arrives
// with TStrings), then the upper-case member name.
//
// Every object that reaches a branch, the instance included, is checked: the
// handle must be live and the object of the class the operation takes. A
// script that declares a variable of one class and stores another object in it
// therefore gets an error, never a call on the wrong object.
#include <algorithm>
#include <memory>
#include <string>

#include "engine/vx_helpers.h"
#include "engine/vx_iconst.h"
#include "engine/vx_items.h"
#include "frontend/vx_xml.h"
#include "libraries/vx_iclassesrtti.h"
#include "rtl/vx_exception.h"
#include "rtl/vx_lists.h"
#include "rtl/vx_streams.h"
#include "rtl/vx_sysconst.h"
#include "rtl/vx_typinfo.h"

namespace vx::iclassesrtti {

namespace {

// Instance as the class T the branch works on.
template <class T>
T* Self(TObject* Instance) {
  // Nil is tested ahead of the cast because dynamic_cast turns a null pointer into null, so a nil
  // instance would otherwise be reported as one of the wrong class. A derived object passes: a
  // TStringList satisfies Self<TStrings>.
  if (!Instance) throw EInvalidPointer(SNilObject);
  T* obj = dynamic_cast<T*>(Instance);
  if (!obj) throw EInvalidCast(SInvalidCast);
  return obj;
}

// Object argument i as a T; nil is let through only where the operation takes it.
template <class T>
T* ObjArg(TvxMethodHelper* Caller, int i, bool NilAllowed = false) {
  // The value is resolved to an object once, then judged in two steps: nil raises EInvalidPointer
  // or yields nullptr as NilAllowed says, and an object of another class raises EInvalidCast even
  // where nil is allowed.
  TObject* obj = vxValueToObject(Caller->GetVParam(i));
  if (!obj) {
    if (NilAllowed) return nullptr;
    throw EInvalidPointer(SNilObject);
  }
  T* t = dynamic_cast<T*>(obj);
  if (!t) throw EInvalidCast(SInvalidCast);
  return t;
}

// Argument numbers start at 0 and leave out the instance, which travels separately. In an indexed
// property's ".SET" the index comes first and the new value last, so Strings.Set takes the index
// from 0 and the text from 1.
std::int32_t IntArg(TvxMethodHelper* Caller, int i) { return Caller->GetVParam(i).AsInteger(); }
std::int64_t Int64Arg(TvxMethodHelper* Caller, int i) { return Caller->GetVParam(i).AsInt64(); }
String StrArg(TvxMethodHelper* Caller, int i) { return Caller->GetVParam(i).AsString(); }

Variant Ref(TObject* Obj) { return Variant(vxObjectToHandle(Obj)); }

// The base construction of the class the script named, which must be a T. The
// new object is the script's until it frees it.
template <class T>
std::unique_ptr<T> Construct(TObject* Instance) {
  // The class comes from what the script named, not from T. Create called on TStringList reaches
  // the TStrings branch with T = TStrings and still builds a TStringList.
  const TClass* cls = vxInstanceClass(Instance);
  if (!cls) throw EInvalidPointer(SNilObject);
  std::unique_ptr<TObject> obj(vxCreateInstance(cls));
  // The new object is still held by obj here, so a class that is not a T is destroyed again when
  // the exception leaves.
  if (!dynamic_cast<T*>(obj.get())) throw EInvalidCast(SInvalidCast);
  // The static_cast relies on the dynamic_cast above having succeeded. Ownership moves from one
  // unique_ptr to the other with nothing in between that can throw.
  return std::unique_ptr<T>(static_cast<T*>(obj.release()));
}

// Gives the new object its handle before ownership passes to the script, so a
// failure there cannot leak it.
template <class T>
Variant Created(std::unique_ptr<T> Obj) {
  Variant r = Ref(Obj.get());
  Obj.release();
  return r;
}

// Objects the engine itself owns and destroys: freeing one from a script
// would leave the engine with a dangling object.
bool OwnedByEngine(TObject* Obj) {
  return dynamic_cast<TvxCustomVariable*>(Obj) || dynamic_cast<TvxScript*>(Obj) ||
         dynamic_cast<TvxRTTIModule*>(Obj) || dynamic_cast<TvxCustomEvent*>(Obj);
}

using Name = std::u16string_view;

// This branch does without Self because its operations treat the instance differently: Create gets
// an unconstructed one, Free accepts nil and ClassName rejects it.
Variant ObjectCall(TObject* Instance, Name n) {
  if (n == u"CREATE") return Created(Construct<TObject>(Instance));
  if (n == u"FREE") {
    // Freeing nil does nothing, as scripts expect of Free.
    if (!Instance) return Variant(0);
    // The ownership test has to come before the delete. A refused object stays untouched, and the
    // error text carries its class name.
    if (OwnedByEngine(Instance)) throw EInvalidPointer(FmtMsg(SCannotFreeObject, {Instance->ClassName().view()}));
    delete Instance;
  } else if (n == u"CLASSNAME") {
    if (!Instance) throw EInvalidPointer(SNilObject);
    // The name is that of the instance's own class, not of TObject, although TObject is the class
    // that registered the member.
    return Variant(vxInstanceClass(Instance)->ClassName());
  }
  return Variant(0);
}

Variant CollectionCall(TObject* Instance, Name n, TvxMethodHelper* c) {
  // The instance is checked before the name is looked at, so a nil instance raises an error even
  // for a name this branch does not handle.
  auto* coll = Self<TCollection>(Instance);
  if (n == u"CLEAR") coll->Clear();
  else if (n == u"ITEMS.GET") return Ref(coll->Items(IntArg(c, 0)));
  return Variant(0);
}

Variant ListCall(TObject* Instance, Name n, TvxMethodHelper* c) {
  auto* list = Self<TList>(Instance);
  // Nil is a legal list element, so Add, Insert and Items.Set store it, and IndexOf and Remove can
  // look for it. An object of any class fits, since T is TObject.
  if (n == u"ADD") return Variant(list->Add(ObjArg<TObject>(c, 0, true)));
  if (n == u"CLEAR") list->Clear();
  else if (n == u"DELETE") list->Delete(IntArg(c, 0));
  else if (n == u"INDEXOF") return Variant(list->IndexOf(ObjArg<TObject>(c, 0, true)));
  else if (n == u"INSERT") list->Insert(IntArg(c, 0), ObjArg<TObject>(c, 1, true));
  else if (n == u"REMOVE") return Variant(list->Remove(ObjArg<TObject>(c, 0, true)));
  else if (n == u"ITEMS.GET") return Ref(list->Get(IntArg(c, 0)));
  else if (n == u"ITEMS.SET") list->Put(IntArg(c, 0), ObjArg<TObject>(c, 1, true));
  // Operations without a result, such as Clear or Delete, end here and hand back the Integer 0,
  // the same value an unknown name gives.
  return Variant(0);
}

Variant StringsCall(TObject* Instance, Name n, TvxMethodHelper* c) {
  // Create must be handled before Self, because the instance is not constructed yet and a
  // dynamic_cast needs a live object.
  if (n == u"CREATE") return Created(Construct<TStrings>(Instance));
  auto* sl = Self<TStrings>(Instance);
  // Lines are addressed by index, except in Values, which takes a name as its key for both reading
  // and writing. The object attached to a line may be nil, but a stream to load from or save to
  // may not: nil there raises EInvalidPointer before the list is touched.
  if (n == u"ADD") return Variant(sl->Add(StrArg(c, 0)));
  if (n == u"ADDOBJECT") return Variant(sl->AddObject(StrArg(c, 0), ObjArg<TObject>(c, 1, true)));
  if (n == u"CLEAR") sl->Clear();
  else if (n == u"DELETE") sl->Delete(IntArg(c, 0));
  else if (n == u"INDEXOF") return Variant(sl->IndexOf(StrArg(c, 0)));
  else if (n == u"INDEXOFNAME") return Variant(sl->IndexOfName(StrArg(c, 0)));
  else if (n == u"INDEXOFOBJECT") return Variant(sl->IndexOfObject(ObjArg<TObject>(c, 0, true)));
  else if (n == u"INSERT") sl->Insert(IntArg(c, 0), StrArg(c, 1));
  else if (n == u"INSERTOBJECT") sl->InsertObject(IntArg(c, 0), StrArg(c, 1), ObjArg<TObject>(c, 2, true));
  else if (n == u"LOADFROMFILE") sl->LoadFromFile(StrArg(c, 0));
  else if (n == u"LOADFROMSTREAM") sl->LoadFromStream(ObjArg<TStream>(c, 0));
  else if (n == u"MOVE") sl->Move(IntArg(c, 0), IntArg(c, 1));
  else if (n == u"SAVETOFILE") sl->SaveToFile(StrArg(c, 0));
  else if (n == u"SAVETOSTREAM") sl->SaveToStream(ObjArg<TStream>(c, 0));
  else if (n == u"NAMES.GET") return Variant(sl->Names(IntArg(c, 0)));
  else if (n == u"OBJECTS.GET") return Ref(sl->Objects(IntArg(c, 0)));
  else if (n == u"OBJECTS.SET") sl->PutObject(IntArg(c, 0), ObjArg<TObject>(c, 1, true));
  else if (n == u"VALUES.GET") return Variant(sl->Values(StrArg(c, 0)));
  else if (n == u"VALUES.SET") sl->SetValues(StrArg(c, 0), StrArg(c, 1));
  else if (n == u"STRINGS.GET") return Variant(sl->Get(IntArg(c, 0)));
  else if (n == u"STRINGS.SET") sl->Put(IntArg(c, 0), StrArg(c, 1));
  return Variant(0);
}

Variant StringListCall(TObject* Instance, Name n, TvxMethodHelper* c) {
  auto* sl = Self<TStringList>(Instance);
  if (n == u"FIND") {
    int index = 0;
    // Find delivers two results: the function value says whether the text is there, and the
    // position goes back through the second argument.
    bool found = sl->Find(StrArg(c, 0), index);
    // The position is written back whether or not the text was found, so the script's variable is
    // overwritten in both cases.
    c->SetVParam(1, Variant(index));
    return Variant(found);
  }
  if (n == u"SORT") sl->Sort();
  return Variant(0);
}

// One byte per character: a stream's bytes as codes 0-255, a text's
// characters by their low 8 bits.
Variant StreamRead(TStream* s, TvxMethodHelper* c) {
  // Argument 0 is the variable that receives the text and argument 1 the number of bytes wanted.
  // The count is widened to 64 bits so that it compares with the stream's size and position
  // without loss.
  std::int64_t count = IntArg(c, 1);
  // No buffer larger than what is left to read.
  std::int64_t left = std::max<std::int64_t>(s->Size() - s->Position(), 0);
  // With size 10 and position 4, a count of 100 is cut to 6 and a count of -1 becomes 0. A
  // position beyond the end, such as 12, makes the remainder 0 instead of -2, which keeps the
  // clamp's bounds in order.
  std::string bytes(static_cast<size_t>(std::clamp<std::int64_t>(count, 0, left)), '\0');
  // An empty buffer skips the call to Read. The text below is sized by what Read reports, so a
  // short read leaves no padding characters at its end.
  std::int64_t got = bytes.empty() ? 0 : s->Read(bytes.data(), static_cast<std::int64_t>(bytes.size()));
  std::u16string text(static_cast<size_t>(got), u'\0');
  // The cast to unsigned char prevents sign extension: where char is signed, the byte 0xE9 would
  // otherwise become the character 0xFFE9 instead of 0x00E9.
  for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<unsigned char>(bytes[i]);
  // The variable is set even when nothing was read, so at the end of the stream the script sees an
  // empty text and not its old contents.
  c->SetVParam(0, Variant(String(std::move(text))));
  return Variant(static_cast<std::int32_t>(got));
}

// Writes at most the characters the text has.
Variant StreamWrite(TStream* s, TvxMethodHelper* c) {
  String text = StrArg(c, 0);
  // For the text "abc" a count of 10 is cut to 3 and a count of -5 becomes 0, so the loop below
  // never indexes past the text.
  std::int64_t count = std::clamp<std::int64_t>(IntArg(c, 1), 0, static_cast<std::int64_t>(text.size()));
  std::string bytes(static_cast<size_t>(count), '\0');
  // Codes 0 to 255 come back unchanged through StreamRead. A larger one loses its high byte:
  // 0x20AC is written as 0xAC.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(text.view()[i] & 0xFF);
  std::int64_t written = bytes.empty() ? 0 : s->Write(bytes.data(), count);
  return Variant(static_cast<std::int32_t>(written));
}

Variant StreamCall(TObject* Instance, Name n, TvxMethodHelper* c) {
  auto* s = Self<TStream>(Instance);
  if (n == u"READ") return StreamRead(s, c);
  if (n == u"WRITE") return StreamWrite(s, c);
  // The offset is taken as 64 bits, so a seek is not limited to the range of a script Integer.
  if (n == u"SEEK") return Variant(s->Seek(Int64Arg(c, 0), static_cast<TSeekOrigin>(IntArg(c, 1))));
  if (n == u"COPYFROM") return Variant(s->CopyFrom(ObjArg<TStream>(c, 0), Int64Arg(c, 1)));
  return Variant(0);
}

// No instance is passed in, because the only operation is Create and it builds a TFileStream
// directly instead of asking for the class the script named. A mode of 0x12345 arrives as 0x2345.
Variant FileStreamCall(Name n, TvxMethodHelper* c) {
  // Mode is a Word: the low 16 bits count.
  if (n == u"CREATE")
    return Created(std::make_unique<TFileStream>(StrArg(c, 0), static_cast<std::uint16_t>(IntArg(c, 1))));
  return Variant(0);
}

Variant MemoryStreamCall(TObject* Instance, Name n, TvxMethodHelper* c) {
  auto* ms = Self<TMemoryStream>(Instance);
  if (n == u"CLEAR") ms->Clear();
  else if (n == u"LOADFROMSTREAM") ms->LoadFromStream(ObjArg<TStream>(c, 0));
  else if (n == u"LOADFROMFILE") ms->LoadFromFile(StrArg(c, 0));
  else if (n == u"SAVETOSTREAM") ms->SaveToStream(ObjArg<TStream>(c, 0));
  else if (n == u"SAVETOFILE") ms->SaveToFile(StrArg(c, 0));
  return Variant(0);
}

Variant ComponentCall(TObject* Instance, Name n, TvxMethodHelper* c) {
  if (n != u"CREATE") return Variant(0);
  // The owner is checked before anything is built, so a wrong argument fails without a component
  // having been created. Nil means a component without an owner.
  TComponent* owner = ObjArg<TComponent>(c, 0, true);
  std::unique_ptr<TComponent> comp = Construct<TComponent>(Instance);
  // Construct takes no owner, so the link is made afterwards. The component is still held by comp
  // at this point and is destroyed if the insertion throws.
  if (owner) owner->InsertComponent(comp.get());
  return Created(std::move(comp));
}

Variant XMLItemCall(TObject* Instance, Name n, TvxMethodHelper* c) {
  // Create comes before Self since there is no finished element to check yet. It builds a plain
  // TvxXMLItem and does not consult the instance.
  if (n == u"CREATE") return Created(std::make_unique<TvxXMLItem>());
  auto* item = Self<TvxXMLItem>(Instance);
  // Elements passed in must exist, so nil is refused for AddItem and InsertItem. Find returns a
  // plain value, while FindItem, Add, Root and Items return an object and therefore go through
  // Ref.
  if (n == u"ADDITEM") item->AddItem(ObjArg<TvxXMLItem>(c, 0));
  else if (n == u"CLEAR") item->Clear();
  else if (n == u"INSERTITEM") item->InsertItem(IntArg(c, 0), ObjArg<TvxXMLItem>(c, 1));
  else if (n == u"ADD") return Ref(item->Add());
  else if (n == u"FIND") return Variant(item->Find(StrArg(c, 0)));
  else if (n == u"FINDITEM") return Ref(item->FindItem(StrArg(c, 0)));
  else if (n == u"PROP.GET") return Variant(item->GetProp(StrArg(c, 0).view()));
  else if (n == u"PROP.SET") item->SetProp(StrArg(c, 0).view(), StrArg(c, 1));
  else if (n == u"ROOT") return Ref(item->Root());
  else if (n == u"ITEMS.GET") return Ref(item->Items(IntArg(c, 0)));
  return Variant(0);
}

Variant XMLDocumentCall(TObject* Instance, Name n, TvxMethodHelper* c) {
  if (n == u"CREATE") return Created(std::make_unique<TvxXMLDocument>());
  auto* doc = Self<TvxXMLDocument>(Instance);
  if (n == u"SAVETOSTREAM") doc->SaveToStream(ObjArg<TStream>(c, 0));
  else if (n == u"LOADFROMSTREAM") doc->LoadFromStream(ObjArg<TStream>(c, 0));
  else if (n == u"SAVETOFILE") doc->SaveToFile(StrArg(c, 0));
  else if (n == u"LOADFROMFILE") doc->LoadFromFile(StrArg(c, 0));
  return Variant(0);
}

// The element's free tag is an Integer kept in its data slot.
std::int32_t XMLData(const TvxXMLItem* Item) {
  // The pointer is never followed, only turned back into a number. It is narrowed to 32 bits,
  // which recovers exactly what SetProp stored: -1 is widened to a pointer of all one bits and
  // reads back as -1.
  return static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(Item->Data()));
}

}  // namespace

Variant TFunctions::CallMethod(TObject* Instance, const TClass* ClassType, const String& MethodName,
                               TvxMethodHelper* Caller) {
  // The name is a view into MethodName, so it is valid only during this call; the branches compare
  // it and do not keep it.
  const Name n = MethodName.view();
  // Classes are compared by identity, not by inheritance. A new class registered with members
  // therefore needs its own line here, or its calls fall through to the final 0.
  if (ClassType == TObject::StaticClass()) return ObjectCall(Instance, n);
  if (ClassType == TPersistent::StaticClass()) {
    // A nil source is let through, which leaves it to the object's own Assign to decide what that
    // means.
    if (n == u"ASSIGN") Self<TPersistent>(Instance)->Assign(ObjArg<TPersistent>(Caller, 0, true));
    return Variant(0);
  }
  if (ClassType == TCollection::StaticClass()) return CollectionCall(Instance, n, Caller);
  if (ClassType == TList::StaticClass()) return ListCall(Instance, n, Caller);
  if (ClassType == TStrings::StaticClass()) return StringsCall(Instance, n, Caller);
  if (ClassType == TStringList::StaticClass()) return StringListCall(Instance, n, Caller);
  if (ClassType == TStream::StaticClass()) return StreamCall(Instance, n, Caller);
  if (ClassType == TFileStream::StaticClass()) return FileStreamCall(n, Caller);
  if (ClassType == TMemoryStream::StaticClass()) return MemoryStreamCall(Instance, n, Caller);
  if (ClassType == TComponent::StaticClass()) return ComponentCall(Instance, n, Caller);
  if (ClassType == TvxXMLItem::StaticClass()) return XMLItemCall(Instance, n, Caller);
  if (ClassType == TvxXMLDocument::StaticClass()) return XMLDocumentCall(Instance, n, Caller);
  return Variant(0);
}

Variant TFunctions::GetProp(TObject* Instance, const TClass* ClassType, const String& PropName) {
  const Name n = PropName.view();
  if (ClassType == TCollection::StaticClass()) {
    // Here the instance is checked only once the name matches, whereas the TStrings, TStringList,
    // TStream and TvxXMLItem branches check it first. A nil instance with an unknown name thus
    // reads as 0 here but raises an error there.
    if (n == u"COUNT") return Variant(Self<TCollection>(Instance)->Count());
  } else if (ClassType == TList::StaticClass()) {
    if (n == u"COUNT") return Variant(Self<TList>(Instance)->Count());
  } else if (ClassType == TStrings::StaticClass()) {
    auto* sl = Self<TStrings>(Instance);
    if (n == u"COMMATEXT") return Variant(sl->CommaText());
    if (n == u"COUNT") return Variant(sl->Count());
    if (n == u"TEXT") return Variant(sl->Text());
  } else if (ClassType == TStringList::StaticClass()) {
    auto* sl = Self<TStringList>(Instance);
    // The enumeration travels as its ordinal number, the form in which SetProp takes it back.
    if (n == u"DUPLICATES") return Variant(static_cast<std::int32_t>(sl->Duplicates()));
    if (n == u"SORTED") return Variant(sl->Sorted());
  } else if (ClassType == TStream::StaticClass()) {
    auto* s = Self<TStream>(Instance);
    if (n == u"POSITION") return Variant(s->Position());
    if (n == u"SIZE") return Variant(s->Size());
  } else if (ClassType == TComponent::StaticClass()) {
    if (n == u"OWNER") return Ref(Self<TComponent>(Instance)->Owner());
  } else if (ClassType == TvxXMLItem::StaticClass()) {
    auto* item = Self<TvxXMLItem>(Instance);
    if (n == u"DATA") return Variant(XMLData(item));
    if (n == u"COUNT") return Variant(item->Count());
    if (n == u"NAME") return Variant(item->Name());
    if (n == u"PARENT") return Ref(item->Parent());
    if (n == u"TEXT") return Variant(item->Text());
  } else if (ClassType == TvxXMLDocument::StaticClass()) {
    if (n == u"ROOT") return Ref(Self<TvxXMLDocument>(Instance)->Root());
  }
  return Variant(0);
}

// Classes without a branch here have no writable property: a write to the Count of a TList, for
// example, is ignored without an error.
void TFunctions::SetProp(TObject* Instance, const TClass* ClassType, const String& PropName, const Variant& Value) {
  const Name n = PropName.view();
  if (ClassType == TStrings::StaticClass()) {
    auto* sl = Self<TStrings>(Instance);
    if (n == u"COMMATEXT") sl->SetCommaText(Value.AsString());
    else if (n == u"TEXT") sl->SetText(Value.AsString());
  } else if (ClassType == TStringList::StaticClass()) {
    auto* sl = Self<TStringList>(Instance);
    if (n == u"DUPLICATES") {
      std::int32_t mode = Value.AsInteger();
      // The range is tested before the cast, so no number outside the enumeration reaches the
      // list, and a refused value leaves the old setting in place.
      if (mode < dupIgnore || mode > dupError) throw ERangeError(String(SRangeError));
      sl->SetDuplicates(static_cast<TDuplicates>(mode));
    } else if (n == u"SORTED") {
      sl->SetSorted(Value.AsBoolean());
    }
  } else if (ClassType == TStream::StaticClass()) {
    // Position is the one stream property that can be written. A write to Size matches nothing and
    // has no effect.
    if (n == u"POSITION") Self<TStream>(Instance)->SetPosition(Value.AsInt64());
  } else if (ClassType == TvxXMLItem::StaticClass()) {
    auto* item = Self<TvxXMLItem>(Instance);
    // The Integer is widened to pointer size before the cast, with its sign kept, so that XMLData
    // can narrow it again without loss. The slot holds a number, not an address, and must not be
    // dereferenced.
    if (n == u"DATA") item->SetData(reinterpret_cast<void*>(static_cast<std::intptr_t>(Value.AsInteger())));
    else if (n == u"NAME") item->SetName(Value.AsString());
    else if (n == u"TEXT") item->SetText(Value.AsString());
  }
}

}  // namespace vx::iclassesrtti
