// vx_builtin_helpers: the helpers behind square-bracket indexing.
//
// «a[i]», «m[i, j]», «v[i]» and «s[i]» are designator steps whose item is one of
// these helpers: the walk gives it the previous step's item (ParentRef) and
// value (ParentValue) and the index values as its parameters, then reads or
// writes one element.
//
// TvxArrayHelper indexes arrays of one to three dimensions; the number of
// indices used is the array's own number of dimensions (indices beyond it are
// ignored). Writes go into the parent item's stored value in place. An index
// outside the bounds raises the value model's index error.
//
// TvxStringHelper reads and writes one character of a text; a position outside
// 1..length, or an empty text to write, raises ERangeError.
#pragma once

#include "engine/vx_helper_base.h"

namespace vx {

class TvxArrayHelper : public TvxCustomHelper {
  VX_CLASS(TvxArrayHelper, TvxCustomHelper)

public:
  // A helper for a declared array variable: no name, the element's kind and
  // type name; the builder adds one required integer parameter per dimension.
  using TvxCustomHelper::TvxCustomHelper;
  // The shared "__ArrayHelper" for values that hold an array at run time: kind
  // fvtVariant, three integer parameters of which only the first is required.
  static TvxArrayHelper* CreateShared();

  // The element at the indices; Null when the value is no array of 1 to 3 dimensions.
  Variant GetValue() override;
  // Replaces the element inside the parent item's stored value; nothing when
  // that is no array of 1 to 3 dimensions.
  void SetValue(const Variant& Value) override;
};

class TvxStringHelper : public TvxCustomHelper {
  VX_CLASS(TvxStringHelper, TvxCustomHelper)

public:
  // "__StringHelper": kind fvtChar, one required integer parameter (the 1-based position).
  TvxStringHelper();

  // The character at the position, as a one-character text.
  Variant GetValue() override;
  // Replaces the character at the position by the first character of Value's
  // text and writes the text back through the parent item.
  void SetValue(const Variant& Value) override;
};

}  // namespace vx
