// vx_variant: the engine's one value type.
//
// A Variant is a 16-byte tagged value: a 16-bit kind code (the codes scripts see
// through VarType) and an 8-byte payload. Every scalar kind lives inline, so
// numbers, booleans and dates never allocate. Texts hold a vx::String (one shared
// buffer pointer) and arrays a pointer to a shared, reference-counted TVarArray;
// both have value semantics: copying shares, the first write through a copy
// makes it unique, so `w := v; w[0] := 1` leaves v alone.
//
//   kind code    payload                    kind code    payload
//   varEmpty     -                          varDate      double (OLE Automation date)
//   varNull      -                          varOleStr    String (wide OLE text)
//   varSmallint  int64 (the int16 value)    varDispatch  IDispatch* (counted)
//   varInteger   int64 (the int32 value)    varBoolean   int64 (0 or 1)
//   varSingle    float                      varShortInt, varByte, varWord, varLongWord,
//   varDouble    double                     varInt64     int64 (the value)
//   varCurrency  int64 (value x 10000)      varUInt64    uint64
//   varUString   String (script text)       varString    String (narrow text; units < 256)
//   varArray | element kind   TVarArray* (counted; varArray|varVariant for script arrays)
//   varByRef | varVariant     Variant* (not owned; a by-reference argument)
//
// Object references are Integer values holding a checked handle (rtl/vx_object.h).
//
// Conversions and operations follow one rule set (the "value model"): see
// vx_variant_convert.cpp and vx_variant_ops.cpp. Errors are EVariantError
// subclasses (EVariantTypeCastError for a value that cannot convert: Null, a text
// that is not a number, an array; EVariantOverflowError for a result out of
// range; EVariantInvalidOpError for an operation on arrays or automation objects;
// EVariantBadIndexError, EVariantArrayError, EVariantArrayCreateError for
// arrays), EDivByZero for integer and EZeroDivide / EInvalidOp / EOverflow for
// real division by zero and overflow. The texts are in rtl/vx_sysconst.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <new>
#include <utility>
#include <vector>

#include "rtl/vx_runstep.h"
#include "rtl/vx_string.h"

namespace vx {

using TVarType = std::uint16_t;

enum : TVarType {
  varEmpty = 0,
  varNull = 1,
  varSmallint = 2,
  varInteger = 3,
  varSingle = 4,
  varDouble = 5,
  varCurrency = 6,
  varDate = 7,
  varOleStr = 8,
  varDispatch = 9,
  varError = 10,
  varBoolean = 11,
  varVariant = 12,
  varUnknown = 13,
  varShortInt = 16,
  varByte = 17,
  varWord = 18,
  varLongWord = 19,
  varInt64 = 20,
  varUInt64 = 21,
  varStrArg = 72,
  varString = 256,   // narrow text
  varAny = 257,
  varUString = 258,  // the text kind of script strings
  varTypeMask = 4095,
  varArray = 8192,
  varByRef = 16384,
};

class IDispatch;  // rtl/vx_dispatch.h
static_assert(sizeof(String) == sizeof(void*), "a Variant stores a String in its 8-byte payload");
class Variant;

// The bounds of one array dimension.
struct TVarArrayBound {
  std::int32_t LowBound = 0;
  std::int32_t HighBound = -1;
  std::int32_t Count() const noexcept { return HighBound - LowBound + 1; }
};

// Array storage is the one allocation whose size a script chooses outright, so
// it asks without throwing and raises std::bad_alloc itself: a refused request
// is then the ordinary "Out of memory" error even under allocators whose
// throwing operator new ends the process instead (AddressSanitizer with an
// allocation cap, as the fuzz build runs).
template <class T>
struct TVarArrayAllocator {
  using value_type = T;
  TVarArrayAllocator() noexcept = default;
  template <class U>
  TVarArrayAllocator(const TVarArrayAllocator<U>&) noexcept {}
  T* allocate(std::size_t n) {
    if (n > std::size_t(-1) / sizeof(T)) throw std::bad_alloc();
    vxBufferWork(n * sizeof(T));
    void* p = ::operator new(n * sizeof(T), std::nothrow);
    if (!p) throw std::bad_alloc();
    return static_cast<T*>(p);
  }
  void deallocate(T* p, std::size_t) noexcept { ::operator delete(p); }
  template <class U>
  bool operator==(const TVarArrayAllocator<U>&) const noexcept { return true; }
};

// The shared storage of an array value. Elements are stored row-major with the
// last index varying fastest.
class TVarArray {
public:
  static constexpr std::size_t MaxDims = 64;
  // A script cannot ask for more elements than this (16 bytes each): an
  // ordinary error instead of an exhausted machine.
  static constexpr std::int64_t MaxElements = std::int64_t{1} << 26;

  // Raises EVariantArrayCreateError for no or more than MaxDims dimensions, a
  // high bound below low bound - 1, more than MaxElements elements, or an
  // element kind arrays cannot hold.
  TVarArray(std::vector<TVarArrayBound> bounds, TVarType elementType);
  std::int32_t refs = 1;
  TVarType ElementType;  // varVariant for script arrays
  std::vector<TVarArrayBound> Bounds;
  std::vector<Variant, TVarArrayAllocator<Variant>> Items;

  // Linear index of an element; raises EVariantBadIndexError outside the bounds.
  std::size_t IndexOf(const std::int32_t* indices, std::size_t count) const;
};

class Variant {
public:
  // Construction. Integers of 32 bits and less become varInteger, 64-bit ones
  // varInt64; texts become varUString.
  Variant() noexcept : FType(varEmpty) { FPayload.i64 = 0; }
  Variant(std::int32_t v) noexcept : FType(varInteger) { FPayload.i64 = v; }
  Variant(std::int64_t v) noexcept : FType(varInt64) { FPayload.i64 = v; }
  Variant(double v) noexcept : FType(varDouble) { FPayload.d = v; }
  Variant(bool v) noexcept : FType(varBoolean) { FPayload.i64 = v ? 1 : 0; }
  Variant(const String& s) noexcept : FType(varUString) { new (FPayload.str) String(s); }
  Variant(String&& s) noexcept : FType(varUString) { new (FPayload.str) String(std::move(s)); }
  Variant(const char16_t* s) : Variant(String(s)) {}
  Variant(std::u16string_view s) : Variant(String(s)) {}

  static Variant Null() noexcept { Variant v; v.FType = varNull; return v; }
  static Variant FromByte(std::uint8_t v) noexcept;
  static Variant FromShortInt(std::int8_t v) noexcept;
  static Variant FromSmallint(std::int16_t v) noexcept;
  static Variant FromWord(std::uint16_t v) noexcept;
  static Variant FromLongWord(std::uint32_t v) noexcept;
  static Variant FromUInt64(std::uint64_t v) noexcept;
  static Variant FromSingle(float v) noexcept;
  static Variant FromDate(double v) noexcept;
  static Variant FromCurrency(double v);                  // rounds to 4 decimals
  static Variant FromCurrencyScaled(std::int64_t v) noexcept;  // v = value x 10000
  static Variant FromOleStr(const String& s);
  static Variant FromAnsiString(const String& s);         // narrow text
  static Variant FromDispatch(IDispatch* d);              // takes a reference
  static Variant ByRef(Variant* target) noexcept;         // varByRef | varVariant
  // A new array with the given bounds per dimension; elements are Empty (or the
  // zero of elementType for typed arrays). Its kind code is varArray | elementType.
  static Variant CreateArray(std::initializer_list<TVarArrayBound> bounds, TVarType elementType = varVariant);
  static Variant CreateArray(const std::vector<TVarArrayBound>& bounds, TVarType elementType = varVariant);
  // A one-dimensional array [0..n-1] of the given values.
  static Variant ArrayOf(std::initializer_list<Variant> items);

  // True for the kinds whose payload holds a counted reference: the texts, the
  // automation object and (unless by reference) arrays. Every other payload is
  // plain bits. A String payload is relocated bitwise on moves (it is a single
  // pointer).
  static constexpr bool IsCountedKind(TVarType t) noexcept {
    return t < 32 ? ((0x300u >> t) & 1u) != 0
                  : (t == varUString || t == varString || (t & (varArray | varByRef)) == varArray);
  }
  static constexpr bool IsPlainSmallKind(TVarType t) noexcept { return t < 32 && !IsCountedKind(t); }
  // Script text is the common counted kind: its reference is taken and dropped
  // inline, the others out of line.
  Variant(const Variant& o) noexcept : FType(o.FType), FPayload(o.FPayload) {
    // The numbers below varOleStr are the values copied most: one test.
    if (FType < varOleStr) return;
    if (FType == varUString) {
      // A String copied into scratch space, and never destroyed, adds the one
      // reference this bitwise copy of the payload owns.
      alignas(String) unsigned char scratch[sizeof(String)];
      ::new (scratch) String(RawString());
    } else if (IsCountedKind(FType)) {
      addRefs();
    }
  }
  Variant(Variant&& o) noexcept : FType(o.FType), FPayload(o.FPayload) { o.FType = varEmpty; }
  ~Variant() { dropPayload(); }
  // Two values of plain kinds (every kind below 32 but the counted two) are
  // copied bitwise: nothing is referenced or released.
  Variant& operator=(const Variant& o) noexcept {
    if (IsPlainSmallKind(FType) && IsPlainSmallKind(o.FType)) {
      FType = o.FType;
      FPayload = o.FPayload;
      return *this;
    }
    if (this != &o) {
      Variant t(o);
      *this = std::move(t);
    }
    return *this;
  }
  // o is emptied before the old payload goes: o may live inside the array
  // this value releases.
  Variant& operator=(Variant&& o) noexcept {
    if (this != &o) {
      TVarType type = o.FType;
      Payload payload = o.FPayload;
      o.FType = varEmpty;
      dropPayload();
      FType = type;
      FPayload = payload;
    }
    return *this;
  }

  // Exchanges two values; a payload moves as it is (nothing in it points at
  // the value that holds it).
  void Swap(Variant& o) noexcept {
    std::swap(FType, o.FType);
    std::swap(FPayload, o.FPayload);
  }

  // The kind code, as VarType returns it (arrays include varArray).
  TVarType VarType() const noexcept { return FType; }
  bool IsEmpty() const noexcept { return FType == varEmpty; }
  bool IsNull() const noexcept { return FType == varNull; }
  bool IsArray() const noexcept { return (FType & varArray) != 0; }
  bool IsByRef() const noexcept { return (FType & varByRef) != 0; }
  // varUString, varOleStr or varString.
  bool IsString() const noexcept { return FType == varUString || FType == varOleStr || FType == varString; }
  bool IsOrdinal() const noexcept;   // the integer kinds (not Boolean)
  bool IsFloat() const noexcept;     // Single, Double, Currency, Date
  bool IsNumeric() const noexcept { return IsOrdinal() || IsFloat(); }
  void Clear() noexcept { *this = Variant(); }

  // Conversions by the value model's rules. Each raises on failure (see the top
  // of this file). The fast paths for the matching kind are inline.
  std::int32_t AsInteger() const { return FType == varInteger ? RawInteger() : toInteger(); }
  std::int64_t AsInt64() const { return FType == varInt64 ? FPayload.i64 : toInt64(); }
  double AsDouble() const { return FType == varDouble ? FPayload.d : toDouble(); }
  bool AsBoolean() const { return FType == varBoolean ? FPayload.i64 != 0 : toBoolean(); }
  String AsString() const { return FType == varUString ? RawString() : toString(); }
  std::int64_t AsCurrencyScaled() const;  // value x 10000
  double AsDate() const;                  // as an OLE Automation date
  std::uint64_t AsUInt64() const;
  // The value converted to the given kind code (VarAsType); raises on failure.
  Variant AsType(TVarType type) const;

  // Raw payload access: only valid for the matching kind. Every integer kind
  // but UInt64 keeps its value sign- or zero-extended in 64 bits, so RawInt64
  // serves them all; RawDouble serves Double and Date.
  std::int32_t RawInteger() const noexcept { return static_cast<std::int32_t>(FPayload.i64); }
  std::int64_t RawInt64() const noexcept { return FPayload.i64; }
  std::uint64_t RawUInt64() const noexcept { return FPayload.u64; }
  double RawDouble() const noexcept { return FPayload.d; }
  float RawSingle() const noexcept { return FPayload.f; }
  bool RawBoolean() const noexcept { return FPayload.i64 != 0; }
  const String& RawString() const noexcept { return *std::launder(reinterpret_cast<const String*>(FPayload.str)); }
  IDispatch* RawDispatch() const noexcept { return FPayload.disp; }
  Variant* RawRef() const noexcept { return FPayload.ref; }
  // Overwrite the payload of a value that already has the matching kind
  // (Integer, Double, Boolean): no kind change, nothing to release.
  void SetRawInteger(std::int32_t v) noexcept { FPayload.i64 = v; }
  void SetRawDouble(double v) noexcept { FPayload.d = v; }
  void SetRawBoolean(bool v) noexcept { FPayload.i64 = v ? 1 : 0; }
  // A value of a plain kind over one of a plain kind (both IsPlainSmallKind):
  // bit for bit, nothing referenced or released.
  void AssignPlain(const Variant& o) noexcept {
    FType = o.FType;
    FPayload = o.FPayload;
  }
  // Follows a by-reference value to its target (itself when not by reference).
  const Variant& Deref() const noexcept { return IsByRef() ? *FPayload.ref : *this; }

  // Arrays. Dimensions are numbered from 1 (as VarArrayHighBound numbers them).
  // A by-reference value works on its target. DimCount is 0 for a value that is
  // not an array; the others raise EVariantArrayError on such a value, and
  // EVariantBadIndexError for a dimension or index outside the bounds.
  int DimCount() const noexcept;
  std::int32_t LowBound(int dim = 1) const;
  std::int32_t HighBound(int dim = 1) const;
  Variant GetElement(std::initializer_list<std::int32_t> indices) const;
  Variant GetElement(const std::int32_t* indices, std::size_t count) const;
  // Stores a value into an element (converted to the element kind of a typed
  // array); makes the array unique first. Storing an array into one of its own
  // elements stores a snapshot of it.
  void SetElement(std::initializer_list<std::int32_t> indices, const Variant& value);
  void SetElement(const std::int32_t* indices, std::size_t count, const Variant& value);
  // Write access to an element for in-place edits; makes the array unique first.
  // The reference is valid until the array is next resized or copied into. Never
  // assign the array itself through it (that would make the array contain
  // itself): use SetElement for whole values.
  Variant& ElementRef(const std::int32_t* indices, std::size_t count);
  // The shared storage (read-only), or nullptr when this is not an array.
  const TVarArray* ArrayData() const noexcept {
    const Variant& v = Deref();
    return v.IsArray() ? v.FPayload.arr : nullptr;
  }
  // The storage of a value that holds an array itself (IsArray, not by reference).
  const TVarArray* RawArray() const noexcept { return FPayload.arr; }
  // Makes the array storage unique and returns it (for in-place edits).
  TVarArray* MutableArray();
  // Sets the high bound of the last dimension; elements that still fit keep
  // their values, new ones are the zero of the element kind (SetLength on a
  // Variant array).
  void RedimHigh(std::int32_t newHigh);

private:
  // An integer kind whose value is `bits` (sign- or zero-extended).
  static Variant Tagged(TVarType type, std::int64_t bits) noexcept {
    Variant v(bits);
    v.FType = type;
    return v;
  }
  void dropPayload() noexcept {
    if (FType < varOleStr) return;
    if (FType == varUString) std::launder(reinterpret_cast<String*>(FPayload.str))->~String();
    else if (IsCountedKind(FType)) releaseRefs();
  }
  void addRefs() noexcept;  // after a bitwise copy of the payload
  void releaseRefs() noexcept;
  std::int32_t toInteger() const;
  std::int64_t toInt64() const;
  double toDouble() const;
  bool toBoolean() const;
  String toString() const;

  TVarType FType;
  union Payload {
    std::int64_t i64;
    std::uint64_t u64;
    double d;
    float f;
    alignas(String) unsigned char str[sizeof(String)];  // a String constructed in place
    TVarArray* arr;
    IDispatch* disp;
    Variant* ref;
  } FPayload;
};

// --- The value model's operations -------------------------------------------------------

enum class TVarOp : std::uint8_t { Add, Subtract, Multiply, Divide, IntDivide, Modulus, Shl, Shr, And, Or, Xor };

// Left := Left op Right. The hot paths are inline: two Integers with + - * div
// mod, and Integers mixed with Doubles under + - * / when the result is finite
// and needs no error. Everything else (overflow, division by zero, the integer
// boundary cases, other kinds) goes to vx_variant_ops.cpp.
void VarOpSlow(Variant& left, const Variant& right, TVarOp op);
inline void VarOp(Variant& left, const Variant& right, TVarOp op) {
  const TVarType ta = left.VarType(), tb = right.VarType();
  if (ta == varInteger && tb == varInteger) {
    std::int32_t a = left.RawInteger(), b = right.RawInteger(), r;
    switch (op) {
      case TVarOp::Add: if (!__builtin_add_overflow(a, b, &r)) { left = Variant(r); return; } break;
      case TVarOp::Subtract: if (!__builtin_sub_overflow(a, b, &r)) { left = Variant(r); return; } break;
      case TVarOp::Multiply: if (!__builtin_mul_overflow(a, b, &r)) { left = Variant(r); return; } break;
      // A divisor of 0 raises and -1 has its own rules (INT32_MIN div -1 is a real).
      case TVarOp::IntDivide: if (b != 0 && b != -1) { left = Variant(a / b); return; } break;
      case TVarOp::Modulus: if (b != 0 && b != -1) { left = Variant(a % b); return; } break;
      case TVarOp::Divide:
        if (b != 0) { left = Variant(static_cast<double>(a) / static_cast<double>(b)); return; }
        break;
      default: break;
    }
  } else if ((ta == varDouble || ta == varInteger) && (tb == varDouble || tb == varInteger) &&
             op <= TVarOp::Divide) {
    const double x = ta == varDouble ? left.RawDouble() : left.RawInteger();
    const double y = tb == varDouble ? right.RawDouble() : right.RawInteger();
    double r;
    switch (op) {
      case TVarOp::Add: r = x + y; break;
      case TVarOp::Subtract: r = x - y; break;
      case TVarOp::Multiply: r = x * y; break;
      default: r = y != 0 ? x / y : __builtin_inf(); break;
    }
    // Not finite: an overflow to raise, or an infinite or NaN operand to carry on.
    if (__builtin_isfinite(r)) {
      left = Variant(r);
      return;
    }
  }
  VarOpSlow(left, right, op);
}
inline Variant VarOp(const Variant& left, const Variant& right, TVarOp op) {
  Variant r(left);
  VarOp(r, right, op);
  return r;
}

// Comparison in the class the pair of kinds selects. Null equals only Null and is
// smaller than every other value.
enum class TVarCompare : std::int8_t { Less = -1, Equal = 0, Greater = 1, NotEqual = 2 /* unordered, e.g. NaN */ };
TVarCompare VarCompareSlow(const Variant& a, const Variant& b);
inline TVarCompare VarCompare(const Variant& a, const Variant& b) {
  const TVarType ta = a.VarType(), tb = b.VarType();
  if (ta == varInteger && tb == varInteger) {
    std::int32_t x = a.RawInteger(), y = b.RawInteger();
    return x < y ? TVarCompare::Less : (x > y ? TVarCompare::Greater : TVarCompare::Equal);
  }
  if ((ta == varDouble || ta == varInteger) && (tb == varDouble || tb == varInteger)) {
    const double x = ta == varDouble ? a.RawDouble() : a.RawInteger();
    const double y = tb == varDouble ? b.RawDouble() : b.RawInteger();
    if (x < y) return TVarCompare::Less;
    if (x > y) return TVarCompare::Greater;
    return x == y ? TVarCompare::Equal : TVarCompare::NotEqual;  // NaN is unordered
  }
  return VarCompareSlow(a, b);
}
inline bool VarEquals(const Variant& a, const Variant& b) { return VarCompare(a, b) == TVarCompare::Equal; }

void VarNot(Variant& v);  // logical on Boolean, bitwise on integers, Null stays Null
void VarNeg(Variant& v);  // unary minus; Null stays Null

// The kind name used in conversion messages ("Integer", "UnicodeString", "Null", ...).
String VarTypeAsText(TVarType type);

}  // namespace vx
