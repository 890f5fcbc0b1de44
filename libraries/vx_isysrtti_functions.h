// vx_isysrtti_functions: the system library's 68 functions and procedures.
//
// The system library module registers, after its types, constants, helpers and
// variables, the standard functions every script sees: conversion, formatting,
// dates, strings, maths and a few services (message box, random numbers,
// automation objects). vxRegisterSysFunctions adds them to a script object in
// their fixed order, each from its one-line signature text, with its category
// and the dispatch routine that serves it.
//
// A script call reaches the function's TvxMethodHelper, which calls one of the
// seven dispatch routines with the function's upper-case name. A routine
// compares that name, case-sensitively, against its keys in table order and
// runs the first branch that matches; a name it does not know gives Empty.
// Arguments are read with GetVParam (0-based, in declaration order) and var
// arguments written back with SetVParam. Failed conversions raise the value
// model's or the format routines' errors straight out of the routine; they
// reach the script as run-time errors.
//
// Files: the signature table and registration (vx_isysrtti_table.cpp),
// then one file per category: _conv, _format, _dates, _strings, _maths, _other.
#pragma once

#include <functional>

#include "engine/vx_helpers.h"
#include "engine/vx_script.h"
#include "rtl/vx_string.h"
#include "rtl/vx_variant.h"

namespace vx {

// Registers the 68 functions into Script, in order. Module is the library
// module on whose behalf they are registered (it may be nullptr); the
// dispatch routines keep no state of a module.
void vxRegisterSysFunctions(TvxScript* Script, TvxRTTIModule* Module);

// How ShowMessage shows its text, for the whole process: the script object at
// work, or one of its parents, may have its own (TvxScript::OnShowMessage),
// which serves first. The default writes the text and one line feed to
// standard output (UTF-8) and flushes it; a window host sets a message box.
// Setting an empty handler restores the default. Returns the handler that was
// set before.
using TvxShowMessageHandler = std::function<void(const String& Msg)>;
TvxShowMessageHandler vxSetShowMessageHandler(TvxShowMessageHandler Handler);
// Shows Msg through the handler in effect.
void vxShowMessage(const String& Msg);

// The routines of the system library unit, named after the script functions
// they implement.
namespace isysrtti {

// The dispatch routines, in the helper-style callback form (Instance and
// ClassType are not used).
//   1: IntToStr FloatToStr DateToStr TimeToStr DateTimeToStr BoolToStr
//   2: StrToInt StrToInt64 StrToFloat StrToDate StrToTime StrToDateTime StrToBool
//   3: Format FormatFloat FormatDateTime FormatMaskText
//   4: EncodeDate DecodeDate EncodeTime DecodeTime Date Time Now DayOfWeek
//      IsLeapYear DaysInMonth
//   5: Length Copy Pos Delete DeleteStr Insert Uppercase Lowercase Trim NameCase
//      CompareText Chr Ord SetLength
//   6: Round Trunc Int Frac Sqrt Abs Sin Cos ArcTan Tan Exp Ln Pi
//   7: VarToStr Inc Dec RaiseException ShowMessage Randomize Random ValidInt
//      ValidFloat ValidDate ExtractFilePath CreateOleObject VarArrayCreate VarType
Variant CallMethod1(TObject* Instance, const TClass* ClassType, const String& MethodName, TvxMethodHelper* Caller);
Variant CallMethod2(TObject* Instance, const TClass* ClassType, const String& MethodName, TvxMethodHelper* Caller);
Variant CallMethod3(TObject* Instance, const TClass* ClassType, const String& MethodName, TvxMethodHelper* Caller);
Variant CallMethod4(TObject* Instance, const TClass* ClassType, const String& MethodName, TvxMethodHelper* Caller);
Variant CallMethod5(TObject* Instance, const TClass* ClassType, const String& MethodName, TvxMethodHelper* Caller);
Variant CallMethod6(TObject* Instance, const TClass* ClassType, const String& MethodName, TvxMethodHelper* Caller);
Variant CallMethod7(TObject* Instance, const TClass* ClassType, const String& MethodName, TvxMethodHelper* Caller);

// Format: the elements of the one-dimensional array Args become the argument
// list of the printf-like formatter; the list is released on every path.
String FormatV(const String& Fmt, const Variant& Args);
// VarArrayCreate: Bounds holds pairs of low and high bounds, one pair per
// dimension (an even count of at most 128); Typ is the element kind. Raises
// EVariantArrayCreateError for an odd or too large count or a kind arrays
// cannot hold, EVariantArrayError when Bounds is no array.
Variant VArrayCreate(const Variant& Bounds, const Variant& Typ);
// The locale-aware lower case of s with the first character and every
// character that follows a space in upper case.
String NameCase(const String& s);
// True when the text of the argument parses as a 32-bit integer, a real, a
// date; false when the parse fails. A value of the date kind is first written
// as DateToStr writes it. An argument that has no text at all still raises.
bool ValidInt(const Variant& cInt);
bool ValidFloat(const Variant& cFlt);
bool ValidDate(const Variant& cDate);
// The days of month nMonth of year nYear; a month outside 1..12 raises
// ERangeError.
int DaysInMonth(int nYear, int nMonth);
// The text up to and including the last "\", ":" or "/"; empty without any.
String ExtractFilePath(const String& FileName);

}  // namespace isysrtti

}  // namespace vx
