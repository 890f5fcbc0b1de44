// The script object's registration of host methods, classes and component forms.
#include <type_traits>

#include "engine/vx_classvar.h"
#include "engine/vx_script.h"
#include "rtl/vx_components.h"

namespace vx {

namespace {

// Both AddMethod overloads end here. The type of CallEvent decides at compile time which of the
// helper's two handlers is set; the other is left alone.
template <class Event>
TvxMethodHelper* RegisterMethod(TvxScript& Script, const String& Syntax, Event CallEvent, const String& Category,
                                const String& Description) {
  auto* m = new TvxMethodHelper(Syntax, &Script);
  if constexpr (std::is_same_v<Event, TvxCallMethodEvent>)
    m->OnCall = std::move(CallEvent);
  else
    m->OnCallNew = std::move(CallEvent);
  m->SetCategory(Category);
  m->SetDescription(Description.empty() ? m->Name() : Description);
  // The key is the name the helper reports after being built from Syntax, not the Syntax text
  // itself.
  Script.Add(m->Name(), m);
  return m;
}

}  // namespace

TvxMethodHelper* TvxScript::AddMethod(const String& Syntax, TvxCallMethodNewEvent CallEvent, const String& Category,
                                      const String& Description) {
  return RegisterMethod(*this, Syntax, std::move(CallEvent), Category, Description);
}

TvxMethodHelper* TvxScript::AddMethod(const String& Syntax, TvxCallMethodEvent CallEvent, const String& Category,
                                      const String& Description) {
  return RegisterMethod(*this, Syntax, std::move(CallEvent), Category, Description);
}

TvxClassVariable* TvxScript::AddClass(const TClass* AClass, const String& Ancestor) {
  // Any visible item of that name blocks the registration, class or not, so callers must expect
  // nullptr.
  if (!AClass || Find(AClass->ClassName())) return nullptr;
  auto* cls = new TvxClassVariable(AClass, Ancestor);
  cls->SetProgram(this);
  Add(cls->Name(), cls);
  // The default property is taken over once, here: an ancestor registered later does not pass its
  // own on.
  if (TvxClassVariable* ancestor = FindClass(Ancestor)) cls->SetDefProperty(ancestor->DefProperty());
  return cls;
}

// A class that is already registered is reused, so a second form of the same class adds its
// components to the same class variable.
void TvxScript::AddComponent(TComponent* Form) {
  if (!Form) return;
  TvxClassVariable* cls = FindClass(Form->ClassName());
  if (!cls) {
    const TClass* type = Form->ClassType();
    const char16_t* ancestor = type->InheritsFrom(TForm::StaticClass())         ? u"TForm"
                               : type->InheritsFrom(TDataModule::StaticClass()) ? u"TDataModule"
                               : type->InheritsFrom(TFrame::StaticClass())      ? u"TFrame"
                                                                                : nullptr;
    // With an unregistered class outside these three families, neither the components nor the
    // object is registered.
    if (!ancestor) return;
    cls = AddClass(type, ancestor);
    // The name may be visible as something other than a class.
    if (!cls) return;
  }
  for (int i = 0; i < Form->ComponentCount(); ++i) cls->AddComponent(Form->Components(i));
  // The object goes in under its instance name, while the class was looked up by class name.
  AddObject(Form->Name(), Form);
}

void TvxScript::AddForm(TComponent* Form) { AddComponent(Form); }

}  // namespace vx
