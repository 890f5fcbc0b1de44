// Components: ownership, names, the form stand-ins.
#include "rtl/vx_components.h"

#include <algorithm>
#include <string>

#include "rtl/vx_sysconst.h"
#include "rtl/vx_unicode.h"

namespace vx {

bool IsValidIdent(std::u16string_view s) noexcept {
  if (s.empty()) return false;
  auto letter = [](char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_' || c > 127; };
  if (!letter(s[0])) return false;
  return std::all_of(s.begin() + 1, s.end(), [&](char16_t c) { return letter(c) || (c >= u'0' && c <= u'9'); });
}

TComponent::TComponent(TComponent* AOwner) {
  if (AOwner) AOwner->InsertComponent(this);
}

TComponent::~TComponent() {
  DestroyComponents();
  if (FOwner) FOwner->RemoveComponent(this);
}

const TTypeInfo* TComponent::PublishedProperties() {
  // Per thread: the record holds Strings, whose counts are not atomic.
  thread_local const TTypeInfo info = TTypeInfo(StaticClass())
                                    .Text(u"Name", &TComponent::Name, &TComponent::SetName)
                                    .Integer(u"Tag", &TComponent::Tag, &TComponent::SetTag);
  return &info;
}

void TComponent::SetName(const String& Value) {
  if (Value == FName) return;
  if (!Value.empty() && !IsValidIdent(Value.view())) throw EComponentError(FmtMsg(SInvalidName, {Value}));
  if (FOwner && !Value.empty()) {
    TComponent* other = FOwner->FindComponent(Value);
    if (other && other != this) throw EComponentError(FmtMsg(SDuplicateName, {Value}));
  }
  FName = Value;
}

TComponent* TComponent::Components(int Index) const {
  if (Index < 0 || Index >= ComponentCount())
    throw EListError(FmtMsg(SListIndexError, {String::fromAscii(std::to_string(Index))}));
  return FComponents[static_cast<size_t>(Index)];
}

TComponent* TComponent::FindComponent(const String& AName) const {
  if (AName.empty()) return nullptr;
  for (TComponent* c : FComponents)
    if (SameText(c->FName.view(), AName.view())) return c;
  return nullptr;
}

void TComponent::InsertComponent(TComponent* AComponent) {
  if (!AComponent || AComponent->FOwner == this) return;
  // Ownership is a tree: a component may not come to own itself through its owners.
  for (TComponent* o = this; o; o = o->FOwner)
    if (o == AComponent) throw EComponentError(SComponentOwnerCycle);
  if (!AComponent->FName.empty() && FindComponent(AComponent->FName))
    throw EComponentError(FmtMsg(SDuplicateName, {AComponent->FName}));
  if (AComponent->FOwner) AComponent->FOwner->RemoveComponent(AComponent);
  FComponents.push_back(AComponent);
  AComponent->FOwner = this;
}

void TComponent::RemoveComponent(TComponent* AComponent) {
  auto it = std::find(FComponents.begin(), FComponents.end(), AComponent);
  if (it == FComponents.end()) return;
  FComponents.erase(it);
  AComponent->FOwner = nullptr;
}

void TComponent::DestroyComponents() {
  // Each destruction takes the component out of the list (its destructor calls
  // RemoveComponent), and may destroy others that it owns in turn.
  while (!FComponents.empty()) {
    TComponent* c = FComponents.back();
    FComponents.pop_back();
    c->FOwner = nullptr;
    delete c;
  }
}

const TTypeInfo* TForm::PublishedProperties() {
  // Per thread: the record holds Strings, whose counts are not atomic.
  thread_local const TTypeInfo info = TTypeInfo(StaticClass()).Text(u"Caption", &TForm::Caption, &TForm::SetCaption);
  return &info;
}

}  // namespace vx
