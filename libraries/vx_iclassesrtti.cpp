// The classes library's registration: constants, enumerations, and the classes
// with their members, in the order scripts rely on (an ancestor before its
// descendants, so a descendant starts with the ancestor's default property).
// The callbacks behind the members are in vx_iclassesrtti_calls.cpp.
#include "libraries/vx_iclassesrtti.h"

#include <memory>
#include <span>

#include "engine/vx_classvar.h"
#include "frontend/vx_xml.h"
#include "rtl/vx_lists.h"
#include "rtl/vx_streams.h"

namespace vx {

namespace iclassesrtti {

namespace {

// How one member is registered.
enum class Kind {
  Method,       // Text: the signature
  Constructor,  // Text: the signature
  Prop,         // read-only property Text of type Type
  PropRW,       // read-write property
  Index,        // read-write indexed property, index type Index
  IndexRO,      // read-only indexed property
  Default,      // read-write default indexed property
  DefaultRO,    // read-only default indexed property
};

// One row of a class table; K decides which fields are read. Method and Constructor rows put a
// whole signature in Text and leave Type and Index null. Property rows put the bare name in Text
// and the value's type in Type, and the four indexed kinds also need Index, the type of the
// subscript.
struct Member {
  Kind K;
  const char16_t* Text;
  const char16_t* Type = nullptr;
  const char16_t* Index = nullptr;
  bool Files = false;  // reads or writes files: left out of the set without file access
};

// Ancestor is the name the parent class is registered under, empty for the root. Members only
// refers to one of the constant tables, so a row owns nothing and is cheap to build.
struct ClassDef {
  const TClass* Class;
  const char16_t* Ancestor;
  std::span<const Member> Members;
  bool Files = false;  // the whole class is file access
};

// Each table holds what its class adds or declares anew, not what it shares with its ancestor:
// TStringList below lists four members, while Add and Text stand in the TStrings table.
constexpr Member kObject[] = {
    {Kind::Constructor, u"constructor Create"},
    {Kind::Method, u"procedure Free"},
    {Kind::Method, u"function ClassName: String"},
};

constexpr Member kPersistent[] = {
    {Kind::Method, u"procedure Assign(Source: TPersistent)"},
};

// Items is DefaultRO, so a script can read an element through the subscript but not assign one;
// the TList table uses Default for the same name and allows both.
constexpr Member kCollection[] = {
    {Kind::Method, u"procedure Clear"},
    {Kind::Prop, u"Count", u"Integer"},
    {Kind::DefaultRO, u"Items", u"TCollectionItem", u"Integer"},
};

constexpr Member kList[] = {
    {Kind::Method, u"function Add(Item: TObject): Integer"},
    {Kind::Method, u"procedure Clear"},
    {Kind::Method, u"procedure Delete(Index: Integer)"},
    {Kind::Method, u"function IndexOf(Item: TObject): Integer"},
    {Kind::Method, u"procedure Insert(Index: Integer; Item: TObject)"},
    {Kind::Method, u"function Remove(Item: TObject): Integer"},
    {Kind::Prop, u"Count", u"Integer"},
    {Kind::Default, u"Items", u"TObject", u"Integer"},
};

// Only the two file methods carry the Files flag, so a script without file access can still load
// and save through a stream. The two nullptr values in those rows just fill Type and Index to
// reach the flag. Values takes a String as its subscript, where the other indexed rows here take
// an Integer.
constexpr Member kStrings[] = {
    {Kind::Constructor, u"constructor Create"},
    {Kind::Method, u"function Add(const S: string): Integer"},
    {Kind::Method, u"function AddObject(const S: string; AObject: TObject): Integer"},
    {Kind::Method, u"procedure Clear"},
    {Kind::Method, u"procedure Delete(Index: Integer)"},
    {Kind::Method, u"function IndexOf(const S: string): Integer"},
    {Kind::Method, u"function IndexOfName(const Name: string): Integer"},
    {Kind::Method, u"function IndexOfObject(AObject: TObject): Integer"},
    {Kind::Method, u"procedure Insert(Index: Integer; const S: string)"},
    {Kind::Method, u"procedure InsertObject(Index: Integer; const S: string; AObject: TObject)"},
    {Kind::Method, u"procedure LoadFromFile(const FileName: string)", nullptr, nullptr, true},
    {Kind::Method, u"procedure LoadFromStream(Stream: TStream)"},
    {Kind::Method, u"procedure SaveToFile(const FileName: string)", nullptr, nullptr, true},
    {Kind::Method, u"procedure Move(CurIndex, NewIndex: Integer)"},
    {Kind::Method, u"procedure SaveToStream(Stream: TStream)"},
    {Kind::PropRW, u"CommaText", u"string"},
    {Kind::Prop, u"Count", u"Integer"},
    {Kind::IndexRO, u"Names", u"string", u"Integer"},
    {Kind::Index, u"Objects", u"TObject", u"Integer"},
    {Kind::Index, u"Values", u"string", u"String"},
    {Kind::Default, u"Strings", u"string", u"Integer"},
    {Kind::PropRW, u"Text", u"string"},
};

// Duplicates names the type TDuplicates, which AddConstants registers before any class is added.
constexpr Member kStringList[] = {
    {Kind::Method, u"function Find(s: String; var Index: Integer): Boolean"},
    {Kind::Method, u"procedure Sort"},
    {Kind::PropRW, u"Duplicates", u"TDuplicates"},
    {Kind::PropRW, u"Sorted", u"Boolean"},
};

constexpr Member kStream[] = {
    {Kind::Method, u"function Read(var Buffer: string; Count: Longint): Longint"},
    {Kind::Method, u"function Write(Buffer: string; Count: Longint): Longint"},
    {Kind::Method, u"function Seek(Offset: Longint; Origin: Word): Longint"},
    {Kind::Method, u"function CopyFrom(Source: TStream; Count: Longint): Longint"},
    {Kind::PropRW, u"Position", u"Longint"},
    {Kind::Prop, u"Size", u"Longint"},
};

// No Files flag is needed on this row, because the class's own row in AddClasses is flagged and
// the whole table is skipped with it.
constexpr Member kFileStream[] = {
    {Kind::Constructor, u"constructor Create(Filename: String; Mode: Word)"},
};

constexpr Member kMemoryStream[] = {
    {Kind::Method, u"procedure Clear"},
    {Kind::Method, u"procedure LoadFromStream(Stream: TStream)"},
    {Kind::Method, u"procedure LoadFromFile(Filename: String)", nullptr, nullptr, true},
    {Kind::Method, u"procedure SaveToStream(Stream: TStream)"},
    {Kind::Method, u"procedure SaveToFile(Filename: String)", nullptr, nullptr, true},
};

constexpr Member kComponent[] = {
    {Kind::Constructor, u"constructor Create(AOwner: TComponent)"},
    {Kind::Prop, u"Owner", u"TComponent"},
};

// The row named Prop is an ordinary string property indexed by a string, not to be confused with
// Kind::Prop. Items cannot be assigned, so children come in through Add, AddItem or InsertItem.
constexpr Member kXMLItem[] = {
    {Kind::Constructor, u"constructor Create"},
    {Kind::Method, u"procedure AddItem(Item: TvxXMLItem)"},
    {Kind::Method, u"procedure Clear"},
    {Kind::Method, u"procedure InsertItem(Index: Integer; Item: TvxXMLItem)"},
    {Kind::Method, u"function Add: TvxXMLItem"},
    {Kind::Method, u"function Find(const Name: String): Integer"},
    {Kind::Method, u"function FindItem(const Name: String): TvxXMLItem"},
    {Kind::Method, u"function Root: TvxXMLItem"},
    {Kind::PropRW, u"Data", u"Integer"},
    {Kind::Prop, u"Count", u"Integer"},
    {Kind::DefaultRO, u"Items", u"TvxXMLItem", u"Integer"},
    {Kind::Index, u"Prop", u"String", u"String"},
    {Kind::PropRW, u"Name", u"String"},
    {Kind::Prop, u"Parent", u"TvxXMLItem"},
    {Kind::PropRW, u"Text", u"String"},
};

constexpr Member kXMLDocument[] = {
    {Kind::Constructor, u"constructor Create"},
    {Kind::Method, u"procedure SaveToStream(Stream: TStream)"},
    {Kind::Method, u"procedure LoadFromStream(Stream: TStream)"},
    {Kind::Method, u"procedure SaveToFile(const FileName: String)", nullptr, nullptr, true},
    {Kind::Method, u"procedure LoadFromFile(const FileName: String)", nullptr, nullptr, true},
    {Kind::Prop, u"Root", u"TvxXMLItem"},
};

}  // namespace

// FFileAccess is set before the body runs because AddClasses reads it to decide which rows to
// leave out.
TFunctions::TFunctions(TvxScript* AScript, bool AFileAccess) : TvxRTTIModule(AScript), FFileAccess(AFileAccess) {
  AddConstants();
  AddClasses();
}

void TFunctions::AddConstants() {
  // The script's name and the C++ constant need not match: soFromBeginning carries the value of
  // soBeginning. The file mode constants are registered with or without file access.
  static constexpr struct {
    const char16_t* Name;
    std::int32_t Value;
  } kConsts[] = {
      {u"fmCreate", fmCreate},
      {u"fmOpenRead", fmOpenRead},
      {u"fmOpenWrite", fmOpenWrite},
      {u"fmOpenReadWrite", fmOpenReadWrite},
      {u"fmShareExclusive", fmShareExclusive},
      {u"fmShareDenyWrite", fmShareDenyWrite},
      {u"fmShareDenyNone", fmShareDenyNone},
      {u"soFromBeginning", soBeginning},
      {u"soFromCurrent", soCurrent},
      {u"soFromEnd", soEnd},
  };
  for (const auto& c : kConsts) FScript->AddConst(c.Name, u"Integer", Variant(c.Value));
  FScript->AddEnum(u"TDuplicates", u"dupIgnore, dupAccept, dupError");
  FScript->AddEnum(u"TPrinterOrientation", u"poPortrait, poLandscape");
}

void TFunctions::AddClasses() {
  // One callback serves methods, constructors and indexed properties, and CallMethod tells them
  // apart by class and name. It captures this, as the two below do, so the module must live as
  // long as the script may call them.
  const TvxCallMethodNewEvent call = [this](TObject* Instance, const TClass* ClassType, const String& Name,
                                            TvxMethodHelper* Caller) {
    return CallMethod(Instance, ClassType, Name, Caller);
  };
  // The methods' helpers are made when a program first reaches them, all with this one callback.
  const auto lazyCall = std::make_shared<const TvxCallMethodNewEvent>(call);
  // Plain properties take a separate path through GetProp and SetProp, again told apart by class
  // and name.
  const TvxGetValueEvent get = [this](TObject* Instance, const TClass* ClassType, const String& Name) {
    return GetProp(Instance, ClassType, Name);
  };
  const TvxSetValueEvent set = [this](TObject* Instance, const TClass* ClassType, const String& Name,
                                      const Variant& Value) { SetProp(Instance, ClassType, Name, Value); };

  // A new class goes below the row its Ancestor names: TPersistent, then TStrings, then
  // TStringList. TCollectionItem has no members of its own, but TPersistent's table and
  // TCollection's Items rely on such names being registered.
  const ClassDef classes[] = {
      {TObject::StaticClass(), u"", kObject},
      {TPersistent::StaticClass(), u"TObject", kPersistent},
      {TCollectionItem::StaticClass(), u"TPersistent", {}},
      {TCollection::StaticClass(), u"TPersistent", kCollection},
      {TList::StaticClass(), u"TObject", kList},
      {TStrings::StaticClass(), u"TPersistent", kStrings},
      {TStringList::StaticClass(), u"TStrings", kStringList},
      {TStream::StaticClass(), u"TObject", kStream},
      {TFileStream::StaticClass(), u"TStream", kFileStream, true},
      {TMemoryStream::StaticClass(), u"TStream", kMemoryStream},
      {TComponent::StaticClass(), u"TPersistent", kComponent},
      {TvxXMLItem::StaticClass(), u"TObject", kXMLItem},
      {TvxXMLDocument::StaticClass(), u"TObject", kXMLDocument},
  };
  for (const ClassDef& def : classes) {
    // Skipping before AddClass means this module does not register even the class's name, rather
    // than leaving an empty class behind.
    if (def.Files && !FFileAccess) continue;
    // A class some scope in reach has already registered keeps its members.
    TvxClassVariable* cls = FScript->AddClass(def.Class, def.Ancestor);
    // Only this class's members are passed over; the loop goes on, so its descendants further down
    // still get their turn.
    if (!cls) continue;
    for (const Member& m : def.Members) {
      // Without file access TStrings, for example, gets 20 of its 22 rows.
      if (m.Files && !FFileAccess) continue;
      // There is no default case, so a new Kind needs a case here or its rows register nothing.
      switch (m.K) {
        case Kind::Method: cls->AddLibraryMethod(m.Text, lazyCall); break;
        case Kind::Constructor: cls->AddConstructor(m.Text, call); break;
        // Leaving out the setter is what makes the property read-only.
        case Kind::Prop: cls->AddProperty(m.Text, m.Type, get); break;
        case Kind::PropRW: cls->AddProperty(m.Text, m.Type, get, set); break;
        // The subscript's type goes before the value's, the reverse of their order in Member. Both
        // are plain text pointers, so a swap would still compile: for Objects the call passes
        // Integer, then TObject. The last argument is true for read-only.
        case Kind::Index: cls->AddIndexProperty(m.Text, m.Index, m.Type, call, false); break;
        case Kind::IndexRO: cls->AddIndexProperty(m.Text, m.Index, m.Type, call, true); break;
        case Kind::Default: cls->AddDefaultProperty(m.Text, m.Index, m.Type, call, false); break;
        case Kind::DefaultRO: cls->AddDefaultProperty(m.Text, m.Index, m.Type, call, true); break;
      }
    }
  }
}

}  // namespace iclassesrtti

TvxRTTIModule* vxCreateClassesFunctions(TvxScript* AScript) { return new iclassesrtti::TFunctions(AScript, true); }

// Registration below enters only the variant with files, so a host wanting this one has to create
// it itself.
TvxRTTIModule* vxCreateClassesFunctionsWithoutFiles(TvxScript* AScript) {
  return new iclassesrtti::TFunctions(AScript, false);
}

namespace {

// Loading the library appends its module class to the registry; unloading
// takes it out again.
struct Registration {
  Registration() { vxRegisterRTTIModule(&vxCreateClassesFunctions); }
  // Passes the same function address as the constructor did, which is how the entry is identified.
  ~Registration() { vxUnregisterRTTIModule(&vxCreateClassesFunctions); }
};

// Nothing reads this object; its construction at load and destruction at unload do the work, hence
// maybe_unused.
[[maybe_unused]] const Registration gRegistration;

}  // namespace

}  // namespace vx
