// The system library's date functions, on OLE Automation dates: the integral
// part counts days since 30 December 1899, the fraction is the time of day.
//
// Dates and times come back as the date kind; the parts DecodeDate and
// DecodeTime write, and DayOfWeek's answer, are 16-bit unsigned values.
#include "libraries/vx_isysrtti_dispatch.h"
#include "libraries/vx_isysrtti_functions.h"
#include "rtl/vx_exception.h"
#include "rtl/vx_sysutils.h"
#include "engine/vx_iconst.h"

namespace vx::isysrtti {

namespace {

// The days of each month of a year that is not a leap year, January first.
constexpr int Days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

Variant Word(int v) { return Variant::FromWord(static_cast<std::uint16_t>(v)); }

}  // namespace

int DaysInMonth(int nYear, int nMonth) {
  // The table has no entry for another month: an ordinary error, not a read past it.
  if (nMonth < 1 || nMonth > 12) throw ERangeError(String(SRangeError));
  return Days[nMonth - 1] + (nMonth == 2 && IsLeapYear(nYear) ? 1 : 0);
}

Variant CallMethod4(TObject*, const TClass*, const String& MethodName, TvxMethodHelper* Caller) {
  static constexpr std::u16string_view Keys[] = {u"ENCODEDATE", u"DECODEDATE", u"ENCODETIME", u"DECODETIME",
                                                 u"DATE",       u"TIME",       u"NOW",        u"DAYOFWEEK",
                                                 u"ISLEAPYEAR", u"DAYSINMONTH"};
  switch (KeyIndex(MethodName, Keys, Caller)) {
    case 0:
      return Variant::FromDate(
          EncodeDate(Arg(Caller, 0).AsInteger(), Arg(Caller, 1).AsInteger(), Arg(Caller, 2).AsInteger()));
    case 1: {
      int y, m, d;
      DecodeDate(Arg(Caller, 0).AsDouble(), y, m, d);
      Caller->SetVParam(1, Word(y));
      Caller->SetVParam(2, Word(m));
      Caller->SetVParam(3, Word(d));
      return Variant();
    }
    case 2:
      return Variant::FromDate(EncodeTime(Arg(Caller, 0).AsInteger(), Arg(Caller, 1).AsInteger(),
                                          Arg(Caller, 2).AsInteger(), Arg(Caller, 3).AsInteger()));
    case 3: {
      int h, n, s, ms;
      DecodeTime(Arg(Caller, 0).AsDouble(), h, n, s, ms);
      Caller->SetVParam(1, Word(h));
      Caller->SetVParam(2, Word(n));
      Caller->SetVParam(3, Word(s));
      Caller->SetVParam(4, Word(ms));
      return Variant();
    }
    case 4: return Variant::FromDate(Date());
    case 5: return Variant::FromDate(Time());
    case 6: return Variant::FromDate(Now());
    case 7: return Word(DayOfWeek(Arg(Caller, 0).AsDouble()));
    // The year is a Word parameter: the integer is taken as 16-bit unsigned.
    case 8: return Variant(IsLeapYear(static_cast<std::uint16_t>(Arg(Caller, 0).AsInteger())));
    case 9: return Variant(DaysInMonth(Arg(Caller, 0).AsInteger(), Arg(Caller, 1).AsInteger()));
    default: return Variant();
  }
}

}  // namespace vx::isysrtti
