// vx_dispatch: the automation interface of our own.
//
// An automation object is reference-counted; a Variant of kind varDispatch holds
// one reference. Its members are reached late-bound: a member name is first
// turned into a member id (GetIDsOfNames), then the id is invoked with call
// flags, the arguments and an optional result (Invoke). The calling convention
// is the usual one for late binding:
//   - positional arguments are passed in reverse order (the last argument first);
//   - a property put passes the assigned value as one named argument whose id
//     is vxDispIdPropertyPut, standing first in the argument block;
//   - a call with the flags method | property-get may be answered either way.
// Failures come back as a status code (THResult); a member that raised an
// error of its own answers vxDispEException and fills the exception record.
//
// Hosts make automation objects creatable by a programmatic class name through
// the class registry below; CreateOleObject of the system library uses it.
#pragma once

#include <cstdint>
#include <functional>

#include "rtl/vx_string.h"

namespace vx {

class Variant;

using THResult = std::int32_t;
using TDispId = std::int32_t;

// Call flags (combined with "or").
inline constexpr std::uint16_t vxDispatchMethod = 1;
inline constexpr std::uint16_t vxDispatchPropertyGet = 2;
inline constexpr std::uint16_t vxDispatchPropertyPut = 4;
inline constexpr std::uint16_t vxDispatchPropertyPutRef = 8;

// Member ids with a fixed meaning.
inline constexpr TDispId vxDispIdUnknown = -1;
inline constexpr TDispId vxDispIdPropertyPut = -3;

// Status codes.
inline constexpr THResult vxSOk = 0;
inline constexpr THResult vxENotImpl = static_cast<THResult>(0x80004001u);
inline constexpr THResult vxEFail = static_cast<THResult>(0x80004005u);
inline constexpr THResult vxDispEUnknownInterface = static_cast<THResult>(0x80020001u);
inline constexpr THResult vxDispEMemberNotFound = static_cast<THResult>(0x80020003u);
inline constexpr THResult vxDispEParamNotFound = static_cast<THResult>(0x80020004u);
inline constexpr THResult vxDispETypeMismatch = static_cast<THResult>(0x80020005u);
inline constexpr THResult vxDispEUnknownName = static_cast<THResult>(0x80020006u);
inline constexpr THResult vxDispENoNamedArgs = static_cast<THResult>(0x80020007u);
inline constexpr THResult vxDispEException = static_cast<THResult>(0x80020009u);
inline constexpr THResult vxDispEBadParamCount = static_cast<THResult>(0x8002000Eu);

inline bool vxSucceeded(THResult r) noexcept { return r >= 0; }

// The arguments of one invocation. Args[0 .. ArgCount - 1] is the argument block
// (named arguments first, then the positional ones in reverse order);
// NamedArgIds[0 .. NamedArgCount - 1] are the ids of the named ones.
struct TDispParams {
  const Variant* Args = nullptr;
  const TDispId* NamedArgIds = nullptr;
  std::uint32_t ArgCount = 0;
  std::uint32_t NamedArgCount = 0;
};

// What a member that raised an error reports about it.
struct TExcepInfo {
  THResult Code = 0;
  String Source;
  String Description;
  String HelpFile;
};

class IDispatch {
public:
  virtual ~IDispatch() = default;
  void AddRef() noexcept { ++FRefCount; }
  void Release() noexcept {
    if (--FRefCount == 0) delete this;
  }
  std::int32_t RefCount() const noexcept { return FRefCount; }

  // The ids of Count names (the member name first) under a locale. An unknown
  // name gives vxDispIdUnknown in its slot and the status vxDispEUnknownName.
  // An object without members knows no names.
  virtual THResult GetIDsOfNames(const String* Names, std::uint32_t Count, std::int32_t LocaleId, TDispId* DispIds);
  // Invokes member DispId. Result may be nullptr (no result wanted), ExcepInfo
  // and ArgErr too. An object without members answers vxDispEMemberNotFound.
  virtual THResult Invoke(TDispId DispId, std::int32_t LocaleId, std::uint16_t Flags, const TDispParams& Params,
                          Variant* Result, TExcepInfo* ExcepInfo, std::uint32_t* ArgErr);

protected:
  IDispatch() = default;

private:
  std::int32_t FRefCount = 0;
};

// The locale the engine passes to name look-ups (the user's default).
std::int32_t vxThreadLocale() noexcept;
// The text of a status code, without a trailing full stop or line break.
String vxStatusMessage(THResult Code);

// --- Programmatic class names -----------------------------------------------------------

// Makes a new automation object; the caller takes over the one reference it
// returns with (AddRef already called).
using TOleObjectFactory = std::function<IDispatch*()>;

// Registers (or replaces) the factory of a programmatic class name; names
// compare ignoring ASCII case. An empty factory unregisters the name.
void vxRegisterOleClass(const String& ProgId, TOleObjectFactory Factory);
void vxUnregisterOleClass(const String& ProgId);
bool vxOleClassRegistered(const String& ProgId);
// A new object of a registered class, its one reference owned by the caller;
// an unknown name raises EOleError ("Invalid class string: NAME").
IDispatch* vxCreateOleObject(const String& ProgId);

}  // namespace vx
