// Host classes and scopes shared by the member-helper tests.
#pragma once

#include <cstdint>

#include "engine/vx_iinterpreter.h"
#include "rtl/vx_components.h"
#include "rtl/vx_typinfo.h"

namespace vxtest {

using namespace vx;

// Provides the host side for member tests: a component with published properties, a basic set of
// type names and a substitute for a script procedure. The component's type information ties each
// property name to a getter and, where it is writable, a setter over a private field, so a test
// can write by name and check through the plain C++ getter. The type names must be in a scope
// before anything looks them up, because an unknown name resolves to a class.
enum class TShade : std::uint8_t { Light, Dark, Grey };

// A component publishing one property of every kind the property helper knows.
class TGadget : public TComponent {
  // The property table is passed as a function, not as a finished object, because building it
  // needs this class's own StaticClass().
  VX_CLASS_EX(TGadget, TComponent, &::vx::vxDefaultCreate<TGadget>, &TGadget::PublishedProperties)

public:
  explicit TGadget(TComponent* AOwner = nullptr) : TComponent(AOwner) {}

  static const TTypeInfo* PublishedProperties() {
    // Built once, on the first call, and kept for the rest of the run, so callers may hold the
    // returned pointer and must not free it.
    static const TTypeInfo info = TTypeInfo(StaticClass())
                                      .Integer(u"Count", &TGadget::Count, &TGadget::SetCount)
                                      .Boolean(u"Enabled", &TGadget::Enabled, &TGadget::SetEnabled)
                                      .Enumeration(u"Shade", u"TShade", &TGadget::Shade, &TGadget::SetShade)
                                      .SetOf(u"Flags", u"TFlags", &TGadget::Flags, &TGadget::SetFlags)
                                      .Char(u"Letter", &TGadget::Letter, &TGadget::SetLetter)
                                      .Float(u"Ratio", &TGadget::Ratio, &TGadget::SetRatio)
                                      .Text(u"Narrow", &TGadget::Narrow, &TGadget::SetNarrow, tkLString)
                                      .Text(u"Caption", &TGadget::Caption, &TGadget::SetCaption)
                                      .VariantProp(u"Data", &TGadget::Data, &TGadget::SetData)
                                      .Int64(u"Big", &TGadget::Big, &TGadget::SetBig)
                                      .Object(u"Buddy", &TGadget::Buddy, &TGadget::SetBuddy)
                                      .Integer(u"Serial", &TGadget::Serial, nullptr)
                                      .Event(u"OnPing", u"TNotifyEvent", &TGadget::OnPing);
    return &info;
  }

  std::int32_t Count() const { return FCount; }
  void SetCount(std::int32_t v) { FCount = v; }
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool v) { FEnabled = v; }
  TShade Shade() const { return FShade; }
  void SetShade(TShade v) { FShade = v; }
  // The set travels as one whole 32-bit value; no bit is checked against the declared elements.
  std::uint32_t Flags() const { return FFlags; }
  void SetFlags(std::uint32_t v) { FFlags = v; }
  char16_t Letter() const { return FLetter; }
  void SetLetter(char16_t v) { FLetter = v; }
  double Ratio() const { return FRatio; }
  void SetRatio(double v) { FRatio = v; }
  // Narrow is held in the same String type as Caption. Only the tkLString kind in the property
  // table sets the two apart.
  const String& Narrow() const { return FNarrow; }
  void SetNarrow(const String& v) { FNarrow = v; }
  const String& Caption() const { return FCaption; }
  void SetCaption(const String& v) { FCaption = v; }
  Variant Data() const { return FData; }
  void SetData(const Variant& v) { FData = v; }
  std::int64_t Big() const { return FBig; }
  void SetBig(std::int64_t v) { FBig = v; }
  TComponent* Buddy() const { return FBuddy; }
  // Stores the bare pointer without taking ownership, so the buddy has to live as long as anyone
  // reads it from here.
  void SetBuddy(TComponent* v) { FBuddy = v; }
  // There is no field behind this and the table gives it no setter, so 77 is what a test can
  // expect before and after an attempted write.
  std::int32_t Serial() const { return 77; }

  // A public field, since the table binds an event to the member itself instead of to a getter and
  // setter.
  TNotifyEvent OnPing;

private:
  std::int32_t FCount = 0;
  bool FEnabled = false;
  TShade FShade = TShade::Light;
  std::uint32_t FFlags = 0;
  char16_t FLetter = u'a';
  double FRatio = 0;
  String FNarrow;
  String FCaption;
  // Starts as Null and not as a default Variant, which would be empty; the two are told apart by
  // IsNull and IsEmpty.
  Variant FData = Variant::Null();
  std::int64_t FBig = 0;
  TComponent* FBuddy = nullptr;
};

// The type names the library registers, enough for signature kinds.
inline void AddBasicTypes(TvxScript& s) {
  s.AddType(u"Integer", fvtInt);
  // Shares fvtInt with Integer, so the two names differ only in spelling once resolved.
  s.AddType(u"Word", fvtInt);
  s.AddType(u"Boolean", fvtBool);
  s.AddType(u"Extended", fvtFloat);
  s.AddType(u"String", fvtString);
  s.AddType(u"Char", fvtChar);
  s.AddType(u"Variant", fvtVariant);
  s.AddType(u"Int64", fvtInt64);
  s.AddType(u"Constructor", fvtConstructor);
  // True and False are ordinary constants in the scope, so a script that uses them needs these
  // entries.
  s.AddConst(u"True", u"Boolean", Variant(true));
  s.AddConst(u"False", u"Boolean", Variant(false));
}

// Stands in for a script procedure: the event member recognises procedures by
// their class name.
class TFakeProc : public TvxCustomVariable {
public:
  explicit TFakeProc(const String& AName) : TvxCustomVariable(AName, fvtClass, String()) {}
  static const TClass* StaticClass() noexcept {
    // The name given here is what counts, not the C++ class name. Changing it would stop the event
    // member from taking this item for a procedure.
    static const TClass info{u"TvxProcVariable", TvxCustomVariable::StaticClass()};
    return &info;
  }
  // Virtual, so the borrowed class name is also seen through a TvxCustomVariable pointer.
  const TClass* ClassType() const noexcept override { return StaticClass(); }
};

}  // namespace vxtest
