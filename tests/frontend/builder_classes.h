// Host classes the builder tests register: TObject with Free, a TCounter with
// a constructor, methods, properties, an indexed and a default property, and
// the component classes a form needs.
#pragma once

#include <map>

#include "rtl/vx_components.h"
#include "rtl/vx_typinfo.h"
#include "tests/frontend/builder_fixture.h"

namespace vxtest {

// A host class with a value, a list of cells behind an indexed and a default
// property, and a read-only name.
class TCounter : public TPersistent {
  VX_CLASS_EX(TCounter, TPersistent, &::vx::vxDefaultCreate<TCounter>, nullptr)

public:
  std::int32_t Value = 0;
  std::map<std::int32_t, std::int32_t> Cells;
};

// A control on a form, with a published caption.
class TLabel : public TComponent {
  VX_CLASS_EX(TLabel, TComponent, &::vx::vxDefaultCreate<TLabel>, &TLabel::PublishedProperties)

public:
  explicit TLabel(TComponent* AOwner = nullptr) : TComponent(AOwner) {}
  static const TTypeInfo* PublishedProperties() {
    static const TTypeInfo info =
        TTypeInfo(StaticClass()).Text(u"Caption", &TLabel::Caption, &TLabel::SetCaption);
    return &info;
  }
  const String& Caption() const { return FCaption; }
  void SetCaption(const String& v) { FCaption = v; }

private:
  String FCaption;
};

class TMainForm : public TForm {
  VX_CLASS_EX(TMainForm, TForm, &::vx::vxDefaultCreate<TMainForm>, nullptr)

public:
  explicit TMainForm(TComponent* AOwner = nullptr) : TForm(AOwner) {}
};

inline TCounter* AsCounter(TObject* o) { return dynamic_cast<TCounter*>(o); }

// Registers the classes in Script (TObject with Free first). Classes the
// global unit's libraries already show (TObject, TPersistent, TComponent) are
// not registered again: AddClass gives nullptr for a visible name.
inline void AddTestClasses(TvxScript& Script) {
  if (TvxClassVariable* object = Script.AddClass(TObject::StaticClass(), String()))
    object->AddMethod(u"procedure Free", [](TObject* inst, const TClass*, const String&, Variant&) {
      delete inst;
      return Variant();
    });
  Script.AddClass(TPersistent::StaticClass(), u"TObject");
  TvxClassVariable* counter = Script.AddClass(TCounter::StaticClass(), u"TPersistent");
  counter->AddConstructor(u"constructor Create", [](TObject* inst, const TClass*, const String&, Variant&) {
    return Variant(vxCreateInstance(vxInstanceClass(inst))->Handle());
  });
  counter->AddMethod(u"procedure Add(n: Integer = 1)", [](TObject* inst, const TClass*, const String&, Variant& p) {
    AsCounter(inst)->Value += p.GetElement({0}).AsInteger();
    return Variant();
  });
  // Doubles its var argument and returns the old value.
  counter->AddMethod(u"function Twice(var x: Integer): Integer",
                     [](TObject*, const TClass*, const String&, Variant& p) {
                       Variant old = p.GetElement({0});
                       p.SetElement({0}, Variant(old.AsInteger() * 2));
                       return old;
                     });
  counter->AddProperty(
      u"Value", u"Integer", [](TObject* inst, const TClass*, const String&) { return Variant(AsCounter(inst)->Value); },
      [](TObject* inst, const TClass*, const String&, const Variant& v) { AsCounter(inst)->Value = v.AsInteger(); });
  counter->AddProperty(u"Name", u"String",
                       [](TObject*, const TClass*, const String&) { return Variant(String(u"counter")); });
  auto cells = [](TObject* inst, const TClass*, const String& name, Variant& p) {
    auto& c = AsCounter(inst)->Cells;
    if (name.view().ends_with(u".SET")) {
      c[p.GetElement({0}).AsInteger()] = p.GetElement({1}).AsInteger();
      return Variant();
    }
    return Variant(c[p.GetElement({0}).AsInteger()]);
  };
  counter->AddIndexProperty(u"Items", u"Integer", u"Integer", TvxCallMethodEvent(cells));
  counter->AddDefaultProperty(u"Cells", u"Integer", u"Integer", TvxCallMethodEvent(cells));
  Script.AddClass(TComponent::StaticClass(), u"TPersistent");
  Script.AddClass(TForm::StaticClass(), u"TComponent");
  Script.AddClass(TLabel::StaticClass(), u"TComponent");
}

}  // namespace vxtest
