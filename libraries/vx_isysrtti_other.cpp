// The system library's other services: Inc and Dec, exceptions, the message
// box, random numbers, the validity tests, file paths, automation objects and
// Variant arrays; and VarToStr, a conversion served here.
//
// Inc and Dec add and subtract with the engine's own + and -, so they work on
// every kind those operators accept and overflow into reals as they do.
// ShowMessage goes to the handler of the script object at work (or one of its
// parents), else to the process's handler the host may set. Random and
// Randomize use the generator of the script object at work (or one of its
// parents), else one of the thread's own; until Randomize seeds a generator
// from the clock, it starts from a fixed seed, so runs repeat.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "libraries/vx_isysrtti_dispatch.h"
#include "libraries/vx_isysrtti_functions.h"
#include "rtl/vx_dispatch.h"
#include "rtl/vx_exception.h"
#include "rtl/vx_sysconst.h"
#include "rtl/vx_sysutils.h"

namespace vx {

namespace {

void WriteToStdout(const String& Msg) {
  std::string text = Msg.toUtf8();
  text += '\n';
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

// The process's handler, behind a lock: any thread may show a message while
// the host replaces the handler.
std::mutex gMessageLock;
TvxShowMessageHandler& MessageHandler() {
  static TvxShowMessageHandler handler = WriteToStdout;
  return handler;
}

}  // namespace

TvxShowMessageHandler vxSetShowMessageHandler(TvxShowMessageHandler Handler) {
  std::lock_guard lock(gMessageLock);
  TvxShowMessageHandler previous = std::move(MessageHandler());
  MessageHandler() = Handler ? std::move(Handler) : TvxShowMessageHandler(WriteToStdout);
  return previous;
}

void vxShowMessage(const String& Msg) {
  // Copies: a handler may replace itself while it runs.
  if (const TvxShowMessageEvent* own = vxFindShowMessageHandler()) {
    TvxShowMessageEvent handler = *own;
    handler(Msg);
    return;
  }
  TvxShowMessageHandler handler;
  {
    std::lock_guard lock(gMessageLock);
    handler = MessageHandler();
  }
  handler(Msg);
}

namespace isysrtti {

bool ValidInt(const Variant& cInt) {
  String s = cInt.AsString();
  std::int32_t v;
  return TryStrToInt(s.view(), v);
}

bool ValidFloat(const Variant& cFlt) {
  String s = cFlt.AsString();
  double v;
  return TryStrToFloat(s.view(), v);
}

bool ValidDate(const Variant& cDate) {
  // A date is written as DateToStr writes it, so it always reads back.
  String s = cDate.VarType() == varDate ? DateToStr(cDate.RawDouble()) : cDate.AsString();
  double v;
  return TryStrToDate(s.view(), v);
}

// "/" separates folders on this platform too, so it counts beside "\" and ":".
String ExtractFilePath(const String& FileName) {
  String::size_type i = FileName.view().find_last_of(u"\\:/");
  return i == String::npos ? String() : FileName.substr(0, i + 1);
}

Variant VArrayCreate(const Variant& Bounds, const Variant& Typ) {
  if (!Bounds.IsArray()) throw EVariantArrayError(String(SVarNotArray));
  const std::int32_t n = Bounds.HighBound(1) + 1;
  std::vector<std::int32_t> values;
  values.reserve(static_cast<std::size_t>(n > 0 ? n : 0));
  for (std::int32_t i = 0; i < n; ++i) values.push_back(Bounds.GetElement({i}).AsInteger());
  const TVarType kind = static_cast<TVarType>(Typ.AsInteger());
  if (values.size() % 2 != 0 || values.size() > 2 * TVarArray::MaxDims)
    throw EVariantArrayCreateError(String(SVarArrayCreate));
  std::vector<TVarArrayBound> bounds;
  for (std::size_t i = 0; i < values.size(); i += 2) bounds.push_back({values[i], values[i + 1]});
  // The array checks the rest: no dimensions, a high bound below low - 1, a
  // size beyond its limit, an element kind it cannot hold.
  return Variant::CreateArray(bounds, kind);
}

namespace {

// Inc and Dec: argument 0 op argument 1, written back into argument 0.
void Step(TvxMethodHelper* Caller, TVarOp Op) {
  Variant v = Arg(Caller, 0);
  VarOp(v, Arg(Caller, 1), Op);
  Caller->SetVParam(0, v);
}

}  // namespace

Variant CallMethod7(TObject*, const TClass*, const String& MethodName, TvxMethodHelper* Caller) {
  static constexpr std::u16string_view Keys[] = {
      u"VARTOSTR",  u"INC",      u"DEC",        u"RAISEEXCEPTION",  u"SHOWMESSAGE",     u"RANDOMIZE",      u"RANDOM",
      u"VALIDINT",  u"VALIDFLOAT", u"VALIDDATE", u"EXTRACTFILEPATH", u"CREATEOLEOBJECT", u"VARARRAYCREATE", u"VARTYPE"};
  switch (KeyIndex(MethodName, Keys, Caller)) {
    case 0: {
      Variant v = Arg(Caller, 0);
      return Variant(v.IsNull() ? String() : v.AsString());
    }
    case 1: Step(Caller, TVarOp::Add); return Variant();
    case 2: Step(Caller, TVarOp::Subtract); return Variant();
    case 3: throw Exception(u"Exception", Arg(Caller, 0).AsString());
    case 4: vxShowMessage(Arg(Caller, 0).AsString()); return Variant();
    case 5: vxRandomGenerator().Randomize(); return Variant();
    // The top 53 bits of the next number: a multiple of 2^-53 in [0, 1).
    case 6: return Variant(vxRandomGenerator().Next());
    case 7: return Variant(ValidInt(Arg(Caller, 0)));
    case 8: return Variant(ValidFloat(Arg(Caller, 0)));
    case 9: return Variant(ValidDate(Arg(Caller, 0)));
    case 10: return Variant(ExtractFilePath(Arg(Caller, 0).AsString()));
    case 11: {
      IDispatch* object = vxCreateOleObject(Arg(Caller, 0).AsString());
      Variant result = Variant::FromDispatch(object);
      object->Release();  // the Variant holds its own reference now
      return result;
    }
    case 12: return VArrayCreate(Arg(Caller, 0), Arg(Caller, 1));
    case 13: return Variant::FromWord(Arg(Caller, 0).VarType());
    default: return Variant();
  }
}

}  // namespace isysrtti

}  // namespace vx
