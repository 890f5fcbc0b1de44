// Variant: construction, reference counting of the payloads, and arrays.
//
// Copies share: a text payload shares its String buffer, an array payload its
// TVarArray (refs counts the Variants that hold it), an automation payload its
// object. Writing into a shared array copies its storage first (one level: the
// elements of the copy share with the original's). Releasing a nest of arrays
// walks it with a work list, not by recursion, so a script that wraps an array
// in an array a million times cannot exhaust the stack when it lets go.
#include "rtl/vx_variant.h"

#include <algorithm>

#include "rtl/vx_dispatch.h"
#include "rtl/vx_exception.h"
#include "rtl/vx_sysconst.h"
#include "rtl/vx_sysutils.h"

namespace vx {

namespace {

// Gate for the constructor of TVarArray. Kinds such as varEmpty, varNull and varUnknown, and codes
// carrying the array or by-reference bit, fall to the default and are refused.
bool allowedElementType(TVarType t) {
  switch (t) {
    case varSmallint: case varInteger: case varSingle: case varDouble: case varCurrency: case varDate:
    case varOleStr: case varDispatch: case varError: case varBoolean: case varVariant: case varShortInt:
    case varByte: case varWord: case varLongWord: case varInt64: case varUInt64: case varString:
    case varUString:
      return true;
    default:
      return false;
  }
}

// The value a new element of a typed array starts with.
Variant zeroOf(TVarType t) {
  // Texts and the two kinds that start as Empty are built directly; the remaining kinds convert
  // Integer 0. A varDispatch element therefore starts as Empty, not as a null automation pointer.
  switch (t) {
    case varVariant: case varDispatch: return Variant();
    case varOleStr: return Variant::FromOleStr(String());
    case varString: return Variant::FromAnsiString(String());
    case varUString: return Variant(String());
    default: return Variant(0).AsType(t);
  }
}

std::int64_t elementCount(const std::vector<TVarArrayBound>& bounds) {
  std::int64_t n = 1;
  for (const TVarArrayBound& b : bounds) {
    // Widened to 64 bits because the span of two 32-bit bounds may not fit in 32. Bounds 0..-1
    // give 0, a legal empty dimension; 0..-2 give -1 and are refused.
    std::int64_t count = std::int64_t{b.HighBound} - b.LowBound + 1;
    if (count < 0) throw EVariantArrayCreateError(SVarArrayCreate);
    n *= count;
    // Checked after each factor, so the product cannot overflow: n is at most 2^26 before a
    // multiplication and count at most 2^32.
    if (n > TVarArray::MaxElements) throw EVariantArrayCreateError(SVarArrayTooLarge);
  }
  return n;
}

}  // namespace

TVarArray::TVarArray(std::vector<TVarArrayBound> bounds, TVarType elementType)
    : ElementType(elementType), Bounds(std::move(bounds)) {
  // The kind is checked before zeroOf runs below, so zeroOf sees only kinds an array may hold.
  if (Bounds.empty() || Bounds.size() > MaxDims || !allowedElementType(elementType))
    throw EVariantArrayCreateError(SVarArrayCreate);
  Items.assign(static_cast<std::size_t>(elementCount(Bounds)), zeroOf(elementType));
}

std::size_t TVarArray::IndexOf(const std::int32_t* indices, std::size_t count) const {
  // A partial index list is refused too: there must be exactly one index per dimension.
  if (count != Bounds.size()) throw EVariantBadIndexError(SVarBadIndex);
  std::size_t index = 0;
  for (std::size_t k = 0; k < count; ++k) {
    const TVarArrayBound& b = Bounds[k];
    if (indices[k] < b.LowBound || indices[k] > b.HighBound) throw EVariantBadIndexError(SVarBadIndex);
    // Horner's scheme over the dimensions. With bounds [0..2] and [1..4], indices {2, 3} give 0 *
    // 3 + 2 = 2, then 2 * 4 + (3 - 1) = 10.
    index = index * static_cast<std::size_t>(b.Count()) + static_cast<std::size_t>(indices[k] - b.LowBound);
  }
  return index;
}

// --- Construction ---

Variant Variant::FromByte(std::uint8_t v) noexcept { return Tagged(varByte, v); }
Variant Variant::FromShortInt(std::int8_t v) noexcept { return Tagged(varShortInt, v); }
Variant Variant::FromSmallint(std::int16_t v) noexcept { return Tagged(varSmallint, v); }
Variant Variant::FromWord(std::uint16_t v) noexcept { return Tagged(varWord, v); }
Variant Variant::FromLongWord(std::uint32_t v) noexcept { return Tagged(varLongWord, v); }
Variant Variant::FromCurrencyScaled(std::int64_t v) noexcept { return Tagged(varCurrency, v); }

// Written through the u64 member rather than Tagged, which takes a signed 64-bit value.
Variant Variant::FromUInt64(std::uint64_t v) noexcept {
  Variant r;
  r.FType = varUInt64;
  r.FPayload.u64 = v;
  return r;
}

Variant Variant::FromSingle(float v) noexcept {
  Variant r;
  r.FType = varSingle;
  r.FPayload.f = v;
  return r;
}

Variant Variant::FromDate(double v) noexcept {
  Variant r(v);
  // Date and Double share the double payload, so changing the kind code is enough.
  r.FType = varDate;
  return r;
}

Variant Variant::FromCurrency(double v) {
  std::int64_t scaled;
  if (!TryFloatToCurr(v, scaled))
    throw EVariantOverflowError(FmtMsg(SVarOverflowError, {VarTypeAsText(varDouble), VarTypeAsText(varCurrency)}));
  // The payload is the scaled integer: 1.5 is stored as 15000.
  return FromCurrencyScaled(scaled);
}

Variant Variant::FromOleStr(const String& s) {
  Variant r(s);
  // The three text kinds hold the same String payload, so retagging keeps its reference valid and
  // releaseRefs destroys it the same way.
  r.FType = varOleStr;
  return r;
}

Variant Variant::FromAnsiString(const String& s) {
  String narrow = s;
  // Works per 16-bit unit: 0xE9 stays, 0x416 becomes '?', and a surrogate pair becomes two '?'.
  // This keeps the varString rule that units stay below 256.
  for (std::size_t i = 0; i < narrow.size(); ++i)
    if (narrow[i] > 0xFF) narrow.set(i, u'?');
  Variant r(std::move(narrow));
  r.FType = varString;
  return r;
}

Variant Variant::FromDispatch(IDispatch* d) {
  Variant r;
  r.FType = varDispatch;
  r.FPayload.disp = d;
  // This reference is balanced by the Release in releaseRefs. A null pointer is accepted and stays
  // uncounted.
  if (d) d->AddRef();
  return r;
}

Variant Variant::ByRef(Variant* target) noexcept {
  Variant r;
  // IsCountedKind is false for this code, so copies and destruction leave the target alone. The
  // target must outlive every copy of the reference.
  r.FType = varByRef | varVariant;
  r.FPayload.ref = target;
  return r;
}

Variant Variant::CreateArray(std::initializer_list<TVarArrayBound> bounds, TVarType elementType) {
  return CreateArray(std::vector<TVarArrayBound>(bounds), elementType);
}

Variant Variant::CreateArray(const std::vector<TVarArrayBound>& bounds, TVarType elementType) {
  // The storage is born with refs = 1, and that one reference belongs to r.
  auto* a = new TVarArray(bounds, elementType);
  Variant r;
  r.FType = static_cast<TVarType>(varArray | elementType);
  r.FPayload.arr = a;
  return r;
}

Variant Variant::ArrayOf(std::initializer_list<Variant> items) {
  // An empty list gives bounds 0..-1, an array with one dimension and no elements.
  Variant r = CreateArray({{0, static_cast<std::int32_t>(items.size()) - 1}});
  std::copy(items.begin(), items.end(), r.FPayload.arr->Items.begin());
  return r;
}

// --- Reference counting ---

void Variant::addRefs() noexcept {
  switch (FType) {
    case varUString:
    case varString:
    case varOleStr: {
      // The payload is a bitwise copy of a String: a String copied into scratch
      // space, and never destroyed, adds the one reference this copy owns.
      alignas(String) unsigned char scratch[sizeof(String)];
      ::new (scratch) String(RawString());
      return;
    }
    case varDispatch:
      if (FPayload.disp) FPayload.disp->AddRef();
      return;
    default:
      // Callers test IsCountedKind first, so only array kinds reach the default here and in
      // releaseRefs.
      ++FPayload.arr->refs;
      return;
  }
}

void Variant::releaseRefs() noexcept {
  switch (FType) {
    case varUString:
    case varString:
    case varOleStr:
      std::launder(reinterpret_cast<String*>(FPayload.str))->~String();
      return;
    case varDispatch:
      if (FPayload.disp) FPayload.disp->Release();
      return;
    default:
      break;
  }
  TVarArray* a = FPayload.arr;
  if (--a->refs > 0) return;
  std::vector<TVarArray*> pending{a};
  while (!pending.empty()) {
    TVarArray* cur = pending.back();
    pending.pop_back();
    for (Variant& item : cur->Items) {
      if (!item.IsArray()) continue;
      TVarArray* child = item.FPayload.arr;
      item.FType = varEmpty;  // detached here, so deleting cur does not recurse
      // A child still held elsewhere only loses a reference. One that sits twice in cur with refs
      // = 2 is decremented twice and queued once, at zero.
      if (--child->refs == 0) pending.push_back(child);
    }
    // Destroys the remaining elements, which releases their texts and automation objects.
    delete cur;
  }
}

// --- Kind predicates ---

bool Variant::IsOrdinal() const noexcept {
  switch (FType) {
    case varSmallint: case varInteger: case varShortInt: case varByte: case varWord: case varLongWord:
    case varInt64: case varUInt64:
      return true;
    default:
      return false;
  }
}

bool Variant::IsFloat() const noexcept {
  // Currency counts as a float kind here although its payload is a scaled integer.
  return FType == varSingle || FType == varDouble || FType == varCurrency || FType == varDate;
}

// --- Arrays ---

namespace {

[[noreturn]] void notArray() { throw EVariantArrayError(SVarNotArray); }

const TVarArrayBound& boundOf(const TVarArray* a, int dim) {
  if (!a) notArray();
  if (dim < 1 || static_cast<std::size_t>(dim) > a->Bounds.size()) throw EVariantBadIndexError(SVarBadIndex);
  return a->Bounds[static_cast<std::size_t>(dim - 1)];
}

}  // namespace

int Variant::DimCount() const noexcept {
  const TVarArray* a = ArrayData();
  return a ? static_cast<int>(a->Bounds.size()) : 0;
}

std::int32_t Variant::LowBound(int dim) const { return boundOf(ArrayData(), dim).LowBound; }
std::int32_t Variant::HighBound(int dim) const { return boundOf(ArrayData(), dim).HighBound; }

Variant Variant::GetElement(std::initializer_list<std::int32_t> indices) const {
  return GetElement(indices.begin(), indices.size());
}

Variant Variant::GetElement(const std::int32_t* indices, std::size_t count) const {
  const TVarArray* a = ArrayData();
  if (!a) notArray();
  // Returns a copy; a text or nested array in it shares its storage with the element.
  return a->Items[a->IndexOf(indices, count)];
}

TVarArray* Variant::MutableArray() {
  // Unsharing must replace the pointer in the target itself, otherwise a write through a
  // by-reference argument would be lost to the caller.
  Variant& self = IsByRef() ? *FPayload.ref : *this;
  if (!self.IsArray()) notArray();
  TVarArray* a = self.FPayload.arr;
  if (a->refs > 1) {
    auto* copy = new TVarArray(*a);
    // The copy constructor duplicated the old count as well, but only self holds the new storage.
    copy->refs = 1;
    --a->refs;
    self.FPayload.arr = a = copy;
  }
  return a;
}

Variant& Variant::ElementRef(const std::int32_t* indices, std::size_t count) {
  TVarArray* a = MutableArray();
  return a->Items[a->IndexOf(indices, count)];
}

void Variant::SetElement(std::initializer_list<std::int32_t> indices, const Variant& value) {
  SetElement(indices.begin(), indices.size(), value);
}

void Variant::SetElement(const std::int32_t* indices, std::size_t count, const Variant& value) {
  // Converted (or copied) first: the value may be this array or one of its
  // elements, and the copy keeps it shared so that the write below unshares.
  const TVarArray* a = ArrayData();
  if (!a) notArray();
  // Deref stores the target's value, not the reference, which could outlive its target.
  Variant v = a->ElementType == varVariant ? Variant(value.Deref()) : value.AsType(a->ElementType);
  ElementRef(indices, count) = std::move(v);
}

void Variant::RedimHigh(std::int32_t newHigh) {
  TVarArray* a = MutableArray();
  TVarArrayBound& last = a->Bounds.back();
  std::int64_t newCount = std::int64_t{newHigh} - last.LowBound + 1;
  if (newCount < 0) throw EVariantArrayCreateError(SVarArrayCreate);
  std::int64_t oldCount = last.Count();
  // An unchanged length ends here, though MutableArray has already made the storage unique.
  if (newCount == oldCount) return;
  std::vector<TVarArrayBound> bounds = a->Bounds;
  bounds.back().HighBound = newHigh;
  // The limit check and the allocation below come before any change to the elements or bounds, so
  // if either throws, the array keeps its old contents.
  std::int64_t total = elementCount(bounds);
  decltype(a->Items) items(static_cast<std::size_t>(total), zeroOf(a->ElementType));
  // Rows are the runs along the last dimension. If oldCount is 0, newCount is not, because equal
  // counts returned above, so the division is valid; keep is then 0 and nothing moves.
  std::int64_t rows = oldCount ? static_cast<std::int64_t>(a->Items.size()) / oldCount : total / newCount;
  std::int64_t keep = std::min(oldCount, newCount);
  // Each row is moved separately because its stride changes. Growing 2 x 3 to 2 x 5 moves element
  // (1, 2) from 1 * 3 + 2 = 5 to 1 * 5 + 2 = 7.
  for (std::int64_t r = 0; r < rows; ++r)
    for (std::int64_t k = 0; k < keep; ++k)
      items[static_cast<std::size_t>(r * newCount + k)] = std::move(a->Items[static_cast<std::size_t>(r * oldCount + k)]);
  a->Items = std::move(items);
  a->Bounds = std::move(bounds);
}

}  // namespace vx
