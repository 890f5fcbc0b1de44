// The system library's formatting functions: the printf-like Format over a
// script array, number and date pictures, and edit masks.
#include "engine/vx_itools.h"
#include "libraries/vx_isysrtti_dispatch.h"
#include "libraries/vx_isysrtti_functions.h"
#include "rtl/vx_maskutils.h"
#include "rtl/vx_sysutils.h"

namespace vx::isysrtti {

String FormatV(const String& Fmt, const Variant& Args) {
  // Only the elements the format reads are converted: Format('%s', A) of a
  // large array costs one element, not a copy of the array.
  return Format(Fmt.view(), TvxArrayVarRecSource(Args), FormatSettings());
}

Variant CallMethod3(TObject*, const TClass*, const String& MethodName, TvxMethodHelper* Caller) {
  static constexpr std::u16string_view Keys[] = {u"FORMAT", u"FORMATFLOAT", u"FORMATDATETIME", u"FORMATMASKTEXT"};
  switch (KeyIndex(MethodName, Keys, Caller)) {
    case 0: return Variant(FormatV(Arg(Caller, 0).AsString(), Arg(Caller, 1)));
    case 1: {
      // The value goes through the multiplication by 1.0 of the value model, as
      // the maths functions' arguments do: a numeric text is accepted.
      Variant x = Arg(Caller, 1);
      VarOp(x, Variant(1.0), TVarOp::Multiply);
      return Variant(FormatFloat(Arg(Caller, 0).AsString(), x.AsDouble()));
    }
    case 2: return Variant(FormatDateTime(Arg(Caller, 0).AsString(), Arg(Caller, 1).AsDouble()));
    case 3: return Variant(FormatMaskText(Arg(Caller, 0).AsString(), Arg(Caller, 1).AsString()));
    default: return Variant();
  }
}

}  // namespace vx::isysrtti
