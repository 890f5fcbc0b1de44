// The system library's conversion functions: numbers, dates and Booleans to
// text and back, in the format settings of the process (rtl/vx_sysutils.h).
//
// Texts come back as script text (varUString), parsed dates as the date kind,
// StrToInt64 as Int64. A text that does not parse raises EConvertError; a value
// that has no text, number or Boolean at all raises the value model's error.
#include "libraries/vx_isysrtti_dispatch.h"
#include "libraries/vx_isysrtti_functions.h"
#include "rtl/vx_sysutils.h"

namespace vx::isysrtti {

Variant CallMethod1(TObject*, const TClass*, const String& MethodName, TvxMethodHelper* Caller) {
  static constexpr std::u16string_view Keys[] = {u"INTTOSTR", u"FLOATTOSTR", u"DATETOSTR",
                                                 u"TIMETOSTR", u"DATETIMETOSTR", u"BOOLTOSTR"};
  switch (KeyIndex(MethodName, Keys, Caller)) {
    // Through 64 bits, so an Int64 beyond the 32-bit range keeps all its digits.
    case 0: {
      const std::int64_t v = Arg(Caller, 0).AsInt64();
      if (v >= 0 && v < 100)
        return Variant(SharedText<100>(static_cast<std::size_t>(v), [v] { return IntToStr(v); }));
      return Variant(IntToStr(v));
    }
    case 1: return Variant(FloatToStr(Arg(Caller, 0).AsDouble()));
    case 2: return Variant(DateToStr(Arg(Caller, 0).AsDouble()));
    case 3: return Variant(TimeToStr(Arg(Caller, 0).AsDouble()));
    case 4: return Variant(DateTimeToStr(Arg(Caller, 0).AsDouble()));
    // The numeric texts of the Booleans, as the value model counts them.
    case 5: return Variant(String(Arg(Caller, 0).AsBoolean() ? u"-1" : u"0"));
    default: return Variant();
  }
}

Variant CallMethod2(TObject*, const TClass*, const String& MethodName, TvxMethodHelper* Caller) {
  static constexpr std::u16string_view Keys[] = {u"STRTOINT",  u"STRTOINT64",    u"STRTOFLOAT", u"STRTODATE",
                                                 u"STRTOTIME", u"STRTODATETIME", u"STRTOBOOL"};
  switch (KeyIndex(MethodName, Keys, Caller)) {
    case 0: return Variant(StrToInt(Arg(Caller, 0).AsString()));
    case 1: return Variant(StrToInt64(Arg(Caller, 0).AsString()));
    case 2: return Variant(StrToFloat(Arg(Caller, 0).AsString()));
    case 3: return Variant::FromDate(StrToDate(Arg(Caller, 0).AsString()));
    case 4: return Variant::FromDate(StrToTime(Arg(Caller, 0).AsString()));
    case 5: return Variant::FromDate(StrToDateTime(Arg(Caller, 0).AsString()));
    // The value model decides: "True"/"False" in any case, or a number.
    case 6: return Variant(Arg(Caller, 0).AsBoolean());
    default: return Variant();
  }
}

}  // namespace vx::isysrtti
