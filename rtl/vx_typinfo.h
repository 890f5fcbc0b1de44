// vx_typinfo: run-time information about published properties, and the
// stand-ins that let a class name be used as a value.
//
// A class that publishes properties names a function in its class record
// (VX_CLASS_EX) that returns its TTypeInfo: the properties it declares itself,
// each with a kind, a type name and typed accessors. Look-ups walk the class
// chain, so a class publishes everything its ancestors publish; names compare
// with ASCII-only case folding, and a class may redeclare an ancestor's
// property. Script-visible classes take their published members from here, and
// component forms, event properties and the property helpers read and write
// through these accessors.
//
// An object is passed to the accessors as TObject*; the property was found on
// that object's class chain, so the accessor's cast to the declaring class is
// safe. A property without a setter is read-only: writing it raises EPropertyError.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "rtl/vx_exception.h"
#include "rtl/vx_object.h"
#include "rtl/vx_string.h"
#include "rtl/vx_sysconst.h"
#include "rtl/vx_variant.h"

namespace vx {

class EPropertyError : public Exception {
public:
  explicit EPropertyError(String message) : Exception(u"EPropertyError", std::move(message)) {}
};

// The kind of a published property.
enum TTypeKind : std::uint8_t {
  tkUnknown,
  tkInteger,
  tkChar,         // a narrow character
  tkEnumeration,  // Boolean is an enumeration named "Boolean"
  tkFloat,
  tkString,       // a short narrow text
  tkSet,
  tkClass,
  tkMethod,       // an event: a method pointer
  tkWChar,
  tkLString,      // a long narrow text
  tkWString,
  tkVariant,
  tkArray,
  tkRecord,
  tkInterface,
  tkInt64,
  tkDynArray,
  tkUString,
};

// A method pointer: the handler of an event, held without its type (a
// std::function of the event's own signature), and the object it is bound to.
// An empty Code is nil.
struct TMethod {
  std::any Code;
  TObject* Data = nullptr;

  bool Assigned() const noexcept { return Code.has_value(); }
};

// The event type of the common "something happened to Sender" events.
using TNotifyEvent = std::function<void(TObject* Sender)>;

// One published property. Which accessor pair is set depends on Kind:
//   GetOrd/SetOrd        tkInteger, tkChar, tkWChar, tkEnumeration, tkSet, tkInt64
//   GetObj/SetObj        tkClass
//   GetFloat/SetFloat    tkFloat
//   GetStr/SetStr        tkString, tkLString, tkWString, tkUString
//   GetVar/SetVar        tkVariant
//   GetMethod/SetMethod  tkMethod
struct TPropInfo {
  String Name;
  TTypeKind Kind = tkUnknown;
  // The enumeration's or set's type name, the property's class name; empty otherwise.
  String TypeName;
  const TClass* PropClass = nullptr;  // tkClass: the class of the objects it holds

  std::function<std::int64_t(TObject*)> GetOrd;
  std::function<void(TObject*, std::int64_t)> SetOrd;
  std::function<TObject*(TObject*)> GetObj;
  std::function<void(TObject*, TObject*)> SetObj;
  std::function<double(TObject*)> GetFloat;
  std::function<void(TObject*, double)> SetFloat;
  std::function<String(TObject*)> GetStr;
  std::function<void(TObject*, const String&)> SetStr;
  std::function<Variant(TObject*)> GetVar;
  std::function<void(TObject*, const Variant&)> SetVar;
  std::function<TMethod(TObject*)> GetMethod;
  std::function<void(TObject*, const TMethod&)> SetMethod;

  bool IsWritable() const noexcept {
    return SetOrd || SetObj || SetFloat || SetStr || SetVar || SetMethod;
  }
};

namespace typinfo_detail {

template <class M>
struct MemberFn;
template <class C, class R>
struct MemberFn<R (C::*)() const> {
  using Class = C;
  using Result = R;
};
template <class C, class R>
struct MemberFn<R (C::*)() const noexcept> : MemberFn<R (C::*)() const> {};
template <class C, class A>
struct MemberFn<void (C::*)(A)> {
  using Class = C;
  using Arg = std::remove_cvref_t<A>;
};
template <class C, class A>
struct MemberFn<void (C::*)(A) noexcept> : MemberFn<void (C::*)(A)> {};

// A handler stored in an event field together with the object it is bound to,
// so that reading the property gives the same method pointer back.
template <class F>
struct BoundHandler {
  F Fn;
  TObject* Data;
  template <class... A>
  decltype(auto) operator()(A&&... Args) const {
    return Fn(std::forward<A>(Args)...);
  }
};

}  // namespace typinfo_detail

// The published properties one class declares, in declaration order. Built
// once, in the function the class record names:
//
//   const TTypeInfo* TComponent::PublishedProperties() {
//     thread_local const TTypeInfo info = TTypeInfo(StaticClass())  // Strings: one per thread
//         .Text(u"Name", &TComponent::Name, &TComponent::SetName)
//         .Integer(u"Tag", &TComponent::Tag, &TComponent::SetTag);
//     return &info;
//   }
//
// Getters are const member functions; setters take one argument; pass nullptr
// for a read-only property.
class TTypeInfo {
public:
  explicit TTypeInfo(const TClass* AClass) : FClass(AClass) {}

  const TClass* ClassRef() const noexcept { return FClass; }
  const std::vector<TPropInfo>& Props() const noexcept { return FProps; }

  // Adds a property whose accessors the caller fills in.
  TTypeInfo& Add(TPropInfo Info) {
    FProps.push_back(std::move(Info));
    return *this;
  }

  template <class G, class S>
  TTypeInfo& Integer(const String& Name, G Getter, S Setter) { return Ordinal(tkInteger, Name, String(), Getter, Setter); }
  template <class G, class S>
  TTypeInfo& Int64(const String& Name, G Getter, S Setter) { return Ordinal(tkInt64, Name, String(), Getter, Setter); }
  // A Boolean: the enumeration named "Boolean".
  template <class G, class S>
  TTypeInfo& Boolean(const String& Name, G Getter, S Setter) { return Ordinal(tkEnumeration, Name, u"Boolean", Getter, Setter); }
  template <class G, class S>
  TTypeInfo& Enumeration(const String& Name, const String& TypeName, G Getter, S Setter) {
    return Ordinal(tkEnumeration, Name, TypeName, Getter, Setter);
  }
  // A set held as a bit mask (bit n: the enumeration's n-th name).
  template <class G, class S>
  TTypeInfo& SetOf(const String& Name, const String& TypeName, G Getter, S Setter) {
    return Ordinal(tkSet, Name, TypeName, Getter, Setter);
  }
  template <class G, class S>
  TTypeInfo& Char(const String& Name, G Getter, S Setter) { return Ordinal(tkWChar, Name, String(), Getter, Setter); }
  template <class G, class S>
  TTypeInfo& AnsiChar(const String& Name, G Getter, S Setter) { return Ordinal(tkChar, Name, String(), Getter, Setter); }

  template <class G, class S>
  TTypeInfo& Float(const String& Name, G Getter, S Setter) {
    using C = typename typinfo_detail::MemberFn<G>::Class;
    TPropInfo p = Make(Name, tkFloat);
    p.GetFloat = [Getter](TObject* o) { return static_cast<double>((static_cast<C*>(o)->*Getter)()); };
    if constexpr (!std::is_null_pointer_v<S>) {
      using SC = typename typinfo_detail::MemberFn<S>::Class;
      using A = typename typinfo_detail::MemberFn<S>::Arg;
      p.SetFloat = [Setter](TObject* o, double v) { (static_cast<SC*>(o)->*Setter)(static_cast<A>(v)); };
    }
    return Add(std::move(p));
  }

  // Text kinds: tkUString (the default), tkWString, tkLString or tkString.
  template <class G, class S>
  TTypeInfo& Text(const String& Name, G Getter, S Setter, TTypeKind Kind = tkUString) {
    using C = typename typinfo_detail::MemberFn<G>::Class;
    TPropInfo p = Make(Name, Kind);
    p.GetStr = [Getter](TObject* o) { return String((static_cast<C*>(o)->*Getter)()); };
    if constexpr (!std::is_null_pointer_v<S>) {
      using SC = typename typinfo_detail::MemberFn<S>::Class;
      p.SetStr = [Setter](TObject* o, const String& v) { (static_cast<SC*>(o)->*Setter)(v); };
    }
    return Add(std::move(p));
  }

  template <class G, class S>
  TTypeInfo& VariantProp(const String& Name, G Getter, S Setter) {
    using C = typename typinfo_detail::MemberFn<G>::Class;
    TPropInfo p = Make(Name, tkVariant);
    p.GetVar = [Getter](TObject* o) { return Variant((static_cast<C*>(o)->*Getter)()); };
    if constexpr (!std::is_null_pointer_v<S>) {
      using SC = typename typinfo_detail::MemberFn<S>::Class;
      p.SetVar = [Setter](TObject* o, const Variant& v) { (static_cast<SC*>(o)->*Setter)(v); };
    }
    return Add(std::move(p));
  }

  // An object property; the getter returns a pointer to the property's class
  // (or a class derived from TObject), which becomes the type name.
  template <class G, class S>
  TTypeInfo& Object(const String& Name, G Getter, S Setter) {
    using C = typename typinfo_detail::MemberFn<G>::Class;
    using R = std::remove_pointer_t<typename typinfo_detail::MemberFn<G>::Result>;
    TPropInfo p = Make(Name, tkClass, R::StaticClass()->ClassName(), R::StaticClass());
    p.GetObj = [Getter](TObject* o) -> TObject* { return (static_cast<C*>(o)->*Getter)(); };
    if constexpr (!std::is_null_pointer_v<S>) {
      using SC = typename typinfo_detail::MemberFn<S>::Class;
      p.SetObj = [Setter](TObject* o, TObject* v) { (static_cast<SC*>(o)->*Setter)(static_cast<R*>(v)); };
    }
    return Add(std::move(p));
  }

  // An event held in a public data member of a std::function type F; TypeName
  // names the event type (for example "TNotifyEvent").
  template <class C, class F>
  TTypeInfo& Event(const String& Name, const String& TypeName, F C::*Field) {
    TPropInfo p = Make(Name, tkMethod, TypeName);
    using Bound = typinfo_detail::BoundHandler<F>;
    p.GetMethod = [Field](TObject* o) {
      TMethod m;
      const F& f = static_cast<C*>(o)->*Field;
      if (const Bound* b = f.template target<Bound>()) {
        m.Code = b->Fn;
        m.Data = b->Data;
      } else if (f) {
        m.Code = f;
      }
      return m;
    };
    p.SetMethod = [Field, Name](TObject* o, const TMethod& m) {
      F& f = static_cast<C*>(o)->*Field;
      if (!m.Assigned()) {
        f = nullptr;
        return;
      }
      const F* handler = std::any_cast<F>(&m.Code);
      if (!handler) throw EPropertyError(FmtMsg(SInvalidEventHandler, {Name}));
      if (m.Data)
        f = Bound{*handler, m.Data};
      else
        f = *handler;
    };
    return Add(std::move(p));
  }

private:
  static TPropInfo Make(const String& Name, TTypeKind Kind, const String& TypeName = String(),
                        const TClass* PropClass = nullptr) {
    TPropInfo p;
    p.Name = Name;
    p.Kind = Kind;
    p.TypeName = TypeName;
    p.PropClass = PropClass;
    return p;
  }

  template <class G, class S>
  TTypeInfo& Ordinal(TTypeKind Kind, const String& Name, const String& TypeName, G Getter, S Setter) {
    using C = typename typinfo_detail::MemberFn<G>::Class;
    TPropInfo p = Make(Name, Kind, TypeName);
    p.GetOrd = [Getter](TObject* o) { return static_cast<std::int64_t>((static_cast<C*>(o)->*Getter)()); };
    if constexpr (!std::is_null_pointer_v<S>) {
      using SC = typename typinfo_detail::MemberFn<S>::Class;
      using A = typename typinfo_detail::MemberFn<S>::Arg;
      p.SetOrd = [Setter](TObject* o, std::int64_t v) { (static_cast<SC*>(o)->*Setter)(static_cast<A>(v)); };
    }
    return Add(std::move(p));
  }

  const TClass* FClass;
  std::vector<TPropInfo> FProps;
};

// --- Look-up ----------------------------------------------------------------------------

// True when the class or one of its ancestors publishes properties.
bool HasTypeInfo(const TClass* AClass) noexcept;
// The property Name (ASCII case folding) of the class chain, the nearest
// declaration first; nullptr when none.
const TPropInfo* GetPropInfo(const TClass* AClass, std::u16string_view Name);
const TPropInfo* GetPropInfo(const TObject* Instance, std::u16string_view Name);
// Every published property of the class chain, one per name (the nearest
// declaration), sorted by name.
std::vector<const TPropInfo*> GetPropList(const TClass* AClass);

// --- Typed access -----------------------------------------------------------------------
// Each raises EPropertyError for a property of another kind or, on writes, a
// property without setter. Instance must be of the class the property was found on.

// The ordinal of an integer, character, enumeration, set or 64-bit property;
// for an object property the object's handle (0 for nil).
std::int64_t GetOrdProp(TObject* Instance, const TPropInfo* Prop);
// For an object property Value is a handle; an invalid one raises
// EInvalidPointer, an object of an unfitting class EPropertyError.
void SetOrdProp(TObject* Instance, const TPropInfo* Prop, std::int64_t Value);
TObject* GetObjectProp(TObject* Instance, const TPropInfo* Prop);
void SetObjectProp(TObject* Instance, const TPropInfo* Prop, TObject* Value);
double GetFloatProp(TObject* Instance, const TPropInfo* Prop);
void SetFloatProp(TObject* Instance, const TPropInfo* Prop, double Value);
String GetStrProp(TObject* Instance, const TPropInfo* Prop);
void SetStrProp(TObject* Instance, const TPropInfo* Prop, const String& Value);
Variant GetVariantProp(TObject* Instance, const TPropInfo* Prop);
void SetVariantProp(TObject* Instance, const TPropInfo* Prop, const Variant& Value);
TMethod GetMethodProp(TObject* Instance, const TPropInfo* Prop);
void SetMethodProp(TObject* Instance, const TPropInfo* Prop, const TMethod& Value);

// --- Class values -----------------------------------------------------------------------

// What a class name yields as a value: a new, not yet constructed instance of
// the class. A constructor called on it creates the real object (by the class's
// own construction, vxCreateInstance) and returns that; the stand-in itself
// only carries the class.
class TNewInstance : public TObject {
  VX_CLASS(TNewInstance, TObject)

public:
  explicit TNewInstance(const TClass* AClass) noexcept : FInstanceClass(AClass) {}
  const TClass* InstanceClass() const noexcept { return FInstanceClass; }

private:
  const TClass* FInstanceClass;
};

// The class a constructor should instantiate for Instance: the stand-in's class,
// else Instance's own class; nullptr for nullptr.
const TClass* vxInstanceClass(const TObject* Instance) noexcept;
// Base construction of AClass; raises EConvertError naming the class when it
// has no default construction (an abstract class, or one that needs arguments).
TObject* vxCreateInstance(const TClass* AClass);

}  // namespace vx
