// The automation interface's defaults, status texts and the class registry.
#include "rtl/vx_dispatch.h"

#include <cstdio>
#include <map>
#include <mutex>

#include "rtl/vx_exception.h"
#include "rtl/vx_sysconst.h"
#include "rtl/vx_unicode.h"
#include "rtl/vx_variant.h"

namespace vx {

THResult IDispatch::GetIDsOfNames(const String*, std::uint32_t Count, std::int32_t, TDispId* DispIds) {
  for (std::uint32_t i = 0; i < Count; ++i) DispIds[i] = vxDispIdUnknown;
  return vxDispEUnknownName;
}

THResult IDispatch::Invoke(TDispId, std::int32_t, std::uint16_t, const TDispParams&, Variant*, TExcepInfo*,
                           std::uint32_t*) {
  return vxDispEMemberNotFound;
}

std::int32_t vxThreadLocale() noexcept {
  return 0x0400;  // the user's default locale
}

String vxStatusMessage(THResult Code) {
  switch (Code) {
    case vxSOk: return u"The operation completed successfully";
    case vxENotImpl: return u"Not implemented";
    case vxEFail: return u"Unspecified error";
    case vxDispEUnknownInterface: return u"Unknown interface";
    case vxDispEMemberNotFound: return u"Member not found";
    case vxDispEParamNotFound: return u"Parameter not found";
    case vxDispETypeMismatch: return u"Type mismatch";
    case vxDispEUnknownName: return u"Unknown name";
    case vxDispENoNamedArgs: return u"Does not support named arguments";
    case vxDispEException: return u"Exception occurred";
    case vxDispEBadParamCount: return u"Invalid number of parameters";
    default: break;
  }
  char buf[32];
  std::snprintf(buf, sizeof buf, "Error %08X", static_cast<unsigned>(Code));
  return String::fromAscii(buf);
}

namespace {

// Keyed by the ASCII upper case of the name. Hosts fill it, usually at start-up,
// and every thread's scripts create objects from it, so a lock guards it. The
// keys are Strings made for the map and never handed out.
std::mutex gRegistryLock;
std::map<String, TOleObjectFactory>& registry() {
  static std::map<String, TOleObjectFactory> r;
  return r;
}

}  // namespace

void vxRegisterOleClass(const String& ProgId, TOleObjectFactory Factory) {
  if (!Factory) {
    vxUnregisterOleClass(ProgId);
    return;
  }
  String key = UpperCase(ProgId.view());
  std::lock_guard lock(gRegistryLock);
  registry()[std::move(key)] = std::move(Factory);
}

void vxUnregisterOleClass(const String& ProgId) {
  String key = UpperCase(ProgId.view());
  std::lock_guard lock(gRegistryLock);
  registry().erase(key);
}

bool vxOleClassRegistered(const String& ProgId) {
  String key = UpperCase(ProgId.view());
  std::lock_guard lock(gRegistryLock);
  return registry().count(key) != 0;
}

IDispatch* vxCreateOleObject(const String& ProgId) {
  TOleObjectFactory factory;
  {
    String key = UpperCase(ProgId.view());
    std::lock_guard lock(gRegistryLock);
    auto it = registry().find(key);
    if (it != registry().end()) factory = it->second;
  }
  if (!factory) throw EOleError(FmtMsg(SInvalidClassString, {ProgId}));
  IDispatch* obj = factory();
  if (!obj) throw EOleError(FmtMsg(SInvalidClassString, {ProgId}));
  return obj;
}

}  // namespace vx
