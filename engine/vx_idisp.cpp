// The automation helper: argument blocks, call flags, the composed error message.
#include "engine/vx_idisp.h"

#include <array>
#include <cstdio>

#include "engine/vx_iconst.h"
#include "rtl/vx_dispatch.h"
#include "rtl/vx_exception.h"
#include "rtl/vx_sysconst.h"

namespace vx {

IDispatch* vxVarToDispatch(const Variant& Value) {
  const Variant& v = Value.Deref();
  IDispatch* d = v.VarType() == varDispatch ? v.RawDispatch() : v.AsType(varDispatch).RawDispatch();
  if (!d) throw EVariantInvalidOpError(String(SVarInvalidOp));
  return d;
}

namespace {

String HexStatus(THResult Code) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%08X", static_cast<unsigned>(Code));
  return String::fromAscii(buf);
}

}  // namespace

Variant TvxOLEHelper::DispatchInvoke(const Variant* Args, int ArgCount, std::uint16_t Flags) {
  if (ArgCount > MaxArgs) throw EOleError(String(STooManyOleArgs));
  // A reference of our own: the call may re-enter the script and reuse this helper.
  const Variant object = FParentValue;
  IDispatch* disp = vxVarToDispatch(object);

  // An unknown name is not checked here: it fails the invocation below.
  TDispId id = vxDispIdUnknown;
  disp->GetIDsOfNames(&Name(), 1, vxThreadLocale(), &id);

  // Arguments go into the block last first.
  std::array<Variant, MaxArgs> block;
  for (int i = 0; i < ArgCount; ++i) block[static_cast<size_t>(i)] = Args[ArgCount - 1 - i];
  TDispParams params;
  params.Args = block.data();
  params.ArgCount = static_cast<std::uint32_t>(ArgCount);
  // A put names its value (block position 0) as the property-put argument.
  const TDispId putId = vxDispIdPropertyPut;
  const bool put = (Flags & (vxDispatchPropertyPut | vxDispatchPropertyPutRef)) != 0;
  if (put) {
    params.NamedArgIds = &putId;
    params.NamedArgCount = 1;
  }
  // A value that is used may come from a property as well as from a method.
  Variant result;
  Variant* resultPtr = nullptr;
  if (FNeedResult && !put) {
    resultPtr = &result;
    if (Flags == vxDispatchMethod) Flags = vxDispatchMethod | vxDispatchPropertyGet;
  }

  TExcepInfo excep;
  THResult status = disp->Invoke(id, 0, Flags, params, resultPtr, &excep, nullptr);
  if (vxSucceeded(status)) return result;

  String msg = String(SOleError) + HexStatus(status) + u": " + Name() + u": " + vxStatusMessage(status);
  if (!excep.Source.empty()) msg += String(SOleErrorSource) + excep.Source;
  if (!excep.Description.empty()) msg += String(SOleErrorDescription) + excep.Description;
  if (!excep.HelpFile.empty()) msg += String(SOleErrorHelpFile) + excep.HelpFile;
  throw EOleError(msg);
}

Variant TvxOLEHelper::GetValue() {
  const int n = Count();
  if (n > MaxArgs) throw EOleError(String(STooManyOleArgs));
  std::array<Variant, MaxArgs> args;
  for (int i = 0; i < n; ++i) args[static_cast<size_t>(i)] = Params(i)->PValue();
  return DispatchInvoke(args.data(), n, vxDispatchMethod);
}

void TvxOLEHelper::SetValue(const Variant& Value) {
  const int n = Count();
  if (n + 1 > MaxArgs) throw EOleError(String(STooManyOleArgs));
  std::array<Variant, MaxArgs> args;
  for (int i = 0; i < n; ++i) args[static_cast<size_t>(i)] = Params(i)->PValue();
  args[static_cast<size_t>(n)] = Value;
  const bool byRef = Value.Deref().VarType() == varDispatch;
  DispatchInvoke(args.data(), n + 1, byRef ? vxDispatchPropertyPutRef : vxDispatchPropertyPut);
}

}  // namespace vx
