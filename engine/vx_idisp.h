// vx_idisp: the automation helper.
//
// A path step whose previous value is an automation object (a Variant of kind
// varDispatch, rtl/vx_dispatch.h) is served by a TvxOLEHelper made for the
// member name: reading it invokes the member as a method (or, when the value is
// used, as a method or property get), assigning it invokes a property put (a
// put by reference when the value is itself an automation object). The
// arguments written in the step are the helper's parameters, one Variant each.
//
// The helper holds the object only during the walk that uses it: it is an
// auto-reference helper, and the walk's ClearInternalReferences releases it.
#pragma once

#include <cstdint>

#include "engine/vx_helper_base.h"

namespace vx {

class IDispatch;

class TvxOLEHelper : public TvxCustomHelper {
  VX_CLASS(TvxOLEHelper, TvxCustomHelper)

public:
  // At most this many arguments, the assigned value of a put included.
  static constexpr int MaxArgs = 64;

  // A helper for member AName: kind fvtVariant; the builder adds one fvtVariant
  // parameter per argument.
  explicit TvxOLEHelper(const String& AName) : TvxCustomHelper(AName, fvtVariant, String()) {}

  Variant GetValue() override;
  void SetValue(const Variant& Value) override;
  bool IsAutoReference() const override { return true; }
  // Releases the automation object.
  void ClearInternalReferences() override { FParentValue = Variant::Null(); }

  // Invokes the member on the parent object with Args[0 .. ArgCount - 1] (in
  // parameter order) and the call flags. A failure raises EOleError with
  // "OLE error XXXXXXXX: Name: status text" and the object's exception report;
  // more than MaxArgs arguments raise EOleError before anything is called.
  Variant DispatchInvoke(const Variant* Args, int ArgCount, std::uint16_t Flags);
};

// The automation object a value holds: the value model's conversion, which
// raises for a value of another kind; a nil object raises an invalid-operation
// error.
IDispatch* vxVarToDispatch(const Variant& Value);

}  // namespace vx
