// vx_components: components with owners and names, and the form stand-ins.
//
// A component may have an owner; the owner keeps its owned components in the
// order they were inserted and destroys them (the last first) when it is
// destroyed. A component that is destroyed first leaves its owner's list. Names
// are identifiers, unique among the components of one owner (compared with ASCII
// case folding); the empty name is always allowed. FindComponent looks among the
// owned components only, not deeper.
//
// TForm, TDataModule and TFrame are the containers a host hands to the script
// object (AddComponent, AddForm): the script object tells them apart by class
// and shows their owned components to scripts as members.
#pragma once

#include <vector>

#include "rtl/vx_classes.h"
#include "rtl/vx_exception.h"
#include "rtl/vx_typinfo.h"

namespace vx {

class EComponentError : public Exception {
public:
  explicit EComponentError(String message) : Exception(u"EComponentError", std::move(message)) {}
};

class TComponent : public TPersistent {
  VX_CLASS_EX(TComponent, TPersistent, &::vx::vxDefaultCreate<TComponent>, &TComponent::PublishedProperties)

public:
  explicit TComponent(TComponent* AOwner = nullptr);
  ~TComponent() override;

  // Published: Name, Tag.
  static const TTypeInfo* PublishedProperties();

  TComponent* Owner() const noexcept { return FOwner; }
  const String& Name() const noexcept { return FName; }
  // Raises EComponentError for a name that is not an identifier or that
  // another component of the same owner already has.
  void SetName(const String& Value);
  std::int32_t Tag() const noexcept { return FTag; }
  void SetTag(std::int32_t Value) noexcept { FTag = Value; }

  int ComponentCount() const noexcept { return static_cast<int>(FComponents.size()); }
  // Raises EListError outside 0..ComponentCount() - 1.
  TComponent* Components(int Index) const;
  // The owned component named AName (ASCII case folding), or nullptr.
  TComponent* FindComponent(const String& AName) const;
  // Takes AComponent over from its current owner (if any) and appends it.
  // Raises EComponentError when its name is taken here, or when AComponent is
  // this component or one of its owners.
  void InsertComponent(TComponent* AComponent);
  // Releases AComponent without destroying it.
  void RemoveComponent(TComponent* AComponent);
  // Destroys the owned components, the last first.
  void DestroyComponents();

private:
  TComponent* FOwner = nullptr;
  String FName;
  std::int32_t FTag = 0;
  std::vector<TComponent*> FComponents;
};

class TForm : public TComponent {
  VX_CLASS_EX(TForm, TComponent, &::vx::vxDefaultCreate<TForm>, &TForm::PublishedProperties)

public:
  explicit TForm(TComponent* AOwner = nullptr) : TComponent(AOwner) {}

  // Published: Caption.
  static const TTypeInfo* PublishedProperties();

  const String& Caption() const noexcept { return FCaption; }
  void SetCaption(const String& Value) { FCaption = Value; }

private:
  String FCaption;
};

class TDataModule : public TComponent {
  VX_CLASS_EX(TDataModule, TComponent, &::vx::vxDefaultCreate<TDataModule>, nullptr)

public:
  explicit TDataModule(TComponent* AOwner = nullptr) : TComponent(AOwner) {}
};

class TFrame : public TComponent {
  VX_CLASS_EX(TFrame, TComponent, &::vx::vxDefaultCreate<TFrame>, nullptr)

public:
  explicit TFrame(TComponent* AOwner = nullptr) : TComponent(AOwner) {}
};

// True for an identifier: a letter, "_" or a character above 127 first, then
// those and digits.
bool IsValidIdent(std::u16string_view s) noexcept;

}  // namespace vx
