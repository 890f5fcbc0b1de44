// Element access for arrays and characters of texts.
//
// Both run for every indexed access a script makes. Reads take the element
// straight from the stored array; writes edit it in place. The helper's own
// copy of the parent value is dropped before a write, so that the edit does not
// find the array or text shared and copy it whole.
#include "engine/vx_builtin_helpers.h"

#include "engine/vx_iconst.h"
#include "rtl/vx_exception.h"

namespace vx {

namespace {

// Index argument k; a missing parameter reads as Null, which the conversion rejects.
std::int32_t IndexArg(const TvxCustomVariable& h, int k) {
  if (k < h.Count()) return h.Params(k)->PValue().AsInteger();
  return Variant::Null().AsInteger();
}

int CollectIndices(const TvxCustomVariable& h, const Variant& Array, std::int32_t (&Indices)[3]) {
  int d = Array.DimCount();
  if (d < 1 || d > 3) return 0;
  for (int k = 0; k < d; ++k) Indices[k] = IndexArg(h, k);
  return d;
}

}  // namespace

// --- TvxArrayHelper ----------------------------------------------------------------------

TvxArrayHelper* TvxArrayHelper::CreateShared() {
  auto* h = new TvxArrayHelper(u"__ArrayHelper", fvtVariant, String());
  h->Add(new TvxParamItem(String(), fvtInt, u"Integer", false, false));
  h->Add(new TvxParamItem(String(), fvtInt, u"Integer", true, false));
  h->Add(new TvxParamItem(String(), fvtInt, u"Integer", true, false));
  return h;
}

// The parent item's stored array; a parent without one (a function result, a
// property) is read through the value of the previous step instead.
Variant TvxArrayHelper::GetValue() {
  const Variant& array = FParentRef && FParentRef->PValue().IsArray() ? FParentRef->PValue() : FParentValue;
  std::int32_t idx[3];
  int d = CollectIndices(*this, array, idx);
  if (d == 0) return Variant::Null();
  return array.GetElement(idx, static_cast<std::size_t>(d));
}

void TvxArrayHelper::SetValue(const Variant& Value) {
  if (!FParentRef) return;
  Variant& array = FParentRef->PValue();
  std::int32_t idx[3];
  int d = CollectIndices(*this, array, idx);
  if (d == 0) return;
  if (FParentValue.ArrayData() && FParentValue.ArrayData() == array.ArrayData()) FParentValue.Clear();
  array.SetElement(idx, static_cast<std::size_t>(d), Value);
}

// --- TvxStringHelper ---------------------------------------------------------------------

TvxStringHelper::TvxStringHelper() : TvxCustomHelper(u"__StringHelper", fvtChar, String()) {
  Add(new TvxParamItem(String(), fvtInt, u"Integer", false, false));
}

namespace {

// The 0-based offset of 1-based position Pos in a text of Length characters.
std::size_t CharOffset(std::int32_t Pos, std::size_t Length) {
  if (Pos < 1 || static_cast<std::size_t>(Pos) > Length) throw ERangeError(String(SRangeError));
  return static_cast<std::size_t>(Pos - 1);
}

}  // namespace

Variant TvxStringHelper::GetValue() {
  const Variant& parent = FParentValue;
  std::int32_t pos = Params(0)->PValue().AsInteger();
  if (parent.VarType() == varUString) {
    const String& s = parent.RawString();
    return Variant(vxCharText(s[CharOffset(pos, s.size())]));
  }
  String s = parent.AsString();
  return Variant(vxCharText(s[CharOffset(pos, s.size())]));
}

void TvxStringHelper::SetValue(const Variant& Value) {
  String ch = Value.AsString();
  if (ch.empty()) throw ERangeError(String(SRangeError));
  std::int32_t pos = Params(0)->PValue().AsInteger();
  if (!FParentRef) return;
  // A text variable without hooks is edited where it stands.
  auto* var = vxAs<TvxStringVariable>(FParentRef);
  if (var && !var->OnGetVarValue && !var->OnSetVarValue) {
    FParentValue.Clear();
    String& s = var->PStr();
    s.set(CharOffset(pos, s.size()), ch[0]);
    return;
  }
  String s = FParentValue.AsString();
  std::size_t at = CharOffset(pos, s.size());
  FParentValue.Clear();
  s.set(at, ch[0]);
  FParentRef->SetValue(Variant(std::move(s)));
}

}  // namespace vx
