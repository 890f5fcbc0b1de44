// The system library's function table and its registration.
//
// One row per function, in the order scripts and tools see them listed:
// conversion, formatting, dates, strings, maths, other. Each row is the
// function's signature text (parsed by the method-signature reader, so the
// parameter kinds come from the types the library registered before), its
// category and the dispatch routine that serves it. A function's helper is
// made when a program first names it. VarToStr is a conversion
// function served by the routine of the other services.
#include "libraries/vx_isysrtti_functions.h"

#include <iterator>
#include <string_view>

namespace vx {

using namespace isysrtti;

namespace {

// clang-format off
const TvxLibraryMethod SysFunctions[] = {
    {u"function IntToStr(i: Integer): String", u"ctConv", &CallMethod1},
    {u"function FloatToStr(e: Extended): String", u"ctConv", &CallMethod1},
    {u"function DateToStr(e: Extended): String", u"ctConv", &CallMethod1},
    {u"function TimeToStr(e: Extended): String", u"ctConv", &CallMethod1},
    {u"function DateTimeToStr(e: Extended): String", u"ctConv", &CallMethod1},
    {u"function BoolToStr(B: Boolean): string;", u"ctConv", &CallMethod1},
    {u"function VarToStr(v: Variant): String", u"ctConv", &CallMethod7},
    {u"function StrToInt(s: String): Integer", u"ctConv", &CallMethod2},
    {u"function StrToInt64(s: String): Int64", u"ctConv", &CallMethod2},
    {u"function StrToFloat(s: String): Extended", u"ctConv", &CallMethod2},
    {u"function StrToDate(s: String): Extended", u"ctConv", &CallMethod2},
    {u"function StrToTime(s: String): Extended", u"ctConv", &CallMethod2},
    {u"function StrToDateTime(s: String): Extended", u"ctConv", &CallMethod2},
    {u"function StrToBool(const S: string): Boolean;", u"ctConv", &CallMethod2},
    {u"function Format(Fmt: String; Args: array): String", u"ctFormat", &CallMethod3},
    {u"function FormatFloat(Fmt: String; Value: Extended): String", u"ctFormat", &CallMethod3},
    {u"function FormatDateTime(Fmt: String; DateTime: TDateTime): String", u"ctFormat", &CallMethod3},
    {u"function FormatMaskText(EditMask: string; Value: string): string", u"ctFormat", &CallMethod3},
    {u"function EncodeDate(Year, Month, Day: Word): TDateTime", u"ctDate", &CallMethod4},
    {u"procedure DecodeDate(Date: TDateTime; var Year, Month, Day: Word)", u"ctDate", &CallMethod4},
    {u"function EncodeTime(Hour, Min, Sec, MSec: Word): TDateTime", u"ctDate", &CallMethod4},
    {u"procedure DecodeTime(Time: TDateTime; var Hour, Min, Sec, MSec: Word)", u"ctDate", &CallMethod4},
    {u"function Date: TDateTime", u"ctDate", &CallMethod4},
    {u"function Time: TDateTime", u"ctDate", &CallMethod4},
    {u"function Now: TDateTime", u"ctDate", &CallMethod4},
    {u"function DayOfWeek(aDate: TDateTime): Integer", u"ctDate", &CallMethod4},
    {u"function IsLeapYear(Year: Word): Boolean", u"ctDate", &CallMethod4},
    {u"function DaysInMonth(nYear, nMonth: Integer): Integer", u"ctDate", &CallMethod4},
    {u"function Length(s: Variant): Integer", u"ctString", &CallMethod5},
    {u"function Copy(s: String; from, count: Integer): String", u"ctString", &CallMethod5},
    {u"function Pos(substr, s: String): Integer", u"ctString", &CallMethod5},
    {u"procedure Delete(var s: String; from, count: Integer)", u"ctString", &CallMethod5},
    {u"procedure DeleteStr(var s: String; from, count: Integer)", u"ctString", &CallMethod5},
    {u"procedure Insert(s: String; var s2: String; pos: Integer)", u"ctString", &CallMethod5},
    {u"function Uppercase(s: String): String", u"ctString", &CallMethod5},
    {u"function Lowercase(s: String): String", u"ctString", &CallMethod5},
    {u"function Trim(s: String): String", u"ctString", &CallMethod5},
    {u"function NameCase(s: String): String", u"ctString", &CallMethod5},
    {u"function CompareText(s, s1: String): Integer", u"ctString", &CallMethod5},
    {u"function Chr(i: Integer): Char", u"ctString", &CallMethod5},
    {u"function Ord(ch: Char): Integer", u"ctString", &CallMethod5},
    {u"procedure SetLength(var S: Variant; L: Integer)", u"ctString", &CallMethod5},
    {u"function Round(e: Extended): Integer", u"ctMath", &CallMethod6},
    {u"function Trunc(e: Extended): Integer", u"ctMath", &CallMethod6},
    {u"function Int(e: Extended): Integer", u"ctMath", &CallMethod6},
    {u"function Frac(X: Extended): Extended", u"ctMath", &CallMethod6},
    {u"function Sqrt(e: Extended): Extended", u"ctMath", &CallMethod6},
    {u"function Abs(e: Extended): Extended", u"ctMath", &CallMethod6},
    {u"function Sin(e: Extended): Extended", u"ctMath", &CallMethod6},
    {u"function Cos(e: Extended): Extended", u"ctMath", &CallMethod6},
    {u"function ArcTan(X: Extended): Extended", u"ctMath", &CallMethod6},
    {u"function Tan(X: Extended): Extended", u"ctMath", &CallMethod6},
    {u"function Exp(X: Extended): Extended", u"ctMath", &CallMethod6},
    {u"function Ln(X: Extended): Extended", u"ctMath", &CallMethod6},
    {u"function Pi: Extended", u"ctMath", &CallMethod6},
    {u"procedure Inc(var i: Integer; incr: Integer = 1)", u"ctOther", &CallMethod7},
    {u"procedure Dec(var i: Integer; decr: Integer = 1)", u"ctOther", &CallMethod7},
    {u"procedure RaiseException(Param: String)", u"ctOther", &CallMethod7},
    {u"procedure ShowMessage(Msg: Variant)", u"ctOther", &CallMethod7},
    {u"procedure Randomize", u"ctOther", &CallMethod7},
    {u"function Random: Extended", u"ctOther", &CallMethod7},
    {u"function ValidInt(cInt: String): Boolean", u"ctOther", &CallMethod7},
    {u"function ValidFloat(cFlt: String): Boolean", u"ctOther", &CallMethod7},
    {u"function ValidDate(cDate: String): Boolean", u"ctOther", &CallMethod7},
    {u"function ExtractFilePath(const FileName: string): string;", u"ctOther", &CallMethod7},
    {u"function CreateOleObject(ClassName: String): Variant", u"ctOther", &CallMethod7},
    {u"function VarArrayCreate(Bounds: Array; Typ: Integer): Variant", u"ctOther", &CallMethod7},
    {u"function VarType(V: Variant): Integer", u"ctOther", &CallMethod7},
};
// clang-format on

static_assert(std::size(SysFunctions) == 68);

}  // namespace

// Hands the signature table to Script row by row; nothing is dispatched here. Script is
// dereferenced unchecked, so it must not be null, while Module may be, since it goes unused. A row
// works only if the routine it names has the function's upper-case name among its keys: DeleteStr
// goes to CallMethod5, which finds DELETESTR at index 4 and runs the branch it shares with DELETE.
// A row whose name has no key there still registers, but its calls fall to the default branch and
// give Empty. A new function therefore needs a row, a key, a case at that key's index and a new
// count in the static_assert.
void vxRegisterSysFunctions(TvxScript* Script, TvxRTTIModule* Module) {
  (void)Module;
  // Table order fixes only the order of registration, not which branch runs: the Date row has
  // index 22 here, yet its key has index 4 in CallMethod4, and the last row, VarType at index 67,
  // is case 13 of CallMethod7. Rows can thus move without touching a switch, whereas moving a key
  // means renumbering the cases. Each row is passed from a constant array with static storage, so
  // its address and the literals it points to last as long as the program, and one table serves
  // each script object registered.
  for (const TvxLibraryMethod& row : SysFunctions) Script->AddLibraryMethod(row);
}

}  // namespace vx
