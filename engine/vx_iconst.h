// vx_iconst: the engine's message table.
//
// Every fixed message the engine raises lives here and nowhere else, so one grep
// finds any text a host may show. The texts are compile-time constants: they are
// valid before any script object exists and during static initialisation of any
// other unit, and need no clean-up at exit. Grammar-specific syntax messages
// ("Identifier expected" and the like) come from the language grammar instead.
//
// How the raising code completes a text:
//   - a "%s" is replaced by one argument through vxFormatMessage;
//   - the texts ending in ": " get a quote, the name and a quote appended;
//   - SIncompatibleTypes is raised as is, or followed by ": 'T1', 'T2'".
#pragma once

#include <string_view>

#include "rtl/vx_string.h"

namespace vx {

inline constexpr std::u16string_view SLangNotFound = u"Language '%s' not found";
inline constexpr std::u16string_view SInvalidLanguage = u"Invalid language definition";
inline constexpr std::u16string_view SIdRedeclared = u"Identifier redeclared: ";
inline constexpr std::u16string_view SUnknownType = u"Unknown type: ";
inline constexpr std::u16string_view SIncompatibleTypes = u"Incompatible types";
inline constexpr std::u16string_view SIdUndeclared = u"Undeclared identifier: ";
inline constexpr std::u16string_view SClassRequired = u"Class type required";
inline constexpr std::u16string_view SIndexRequired = u"Index required";
inline constexpr std::u16string_view SStringError = u"Strings doesn't have properties or methods";
inline constexpr std::u16string_view SClassError = u"Class %s does not have a default property";
inline constexpr std::u16string_view SArrayRequired = u"Array type required";
inline constexpr std::u16string_view SVarRequired = u"Variable required";
inline constexpr std::u16string_view SNotEnoughParams = u"Not enough actual parameters";
inline constexpr std::u16string_view STooManyParams = u"Too many actual parameters";
inline constexpr std::u16string_view SLeftCantAssigned = u"Left side cannot be assigned to";
inline constexpr std::u16string_view SForError = u"For loop variable must be numeric variable";
inline constexpr std::u16string_view SEventError = u"Event handler must be a procedure";
inline constexpr std::u16string_view SComponentError = u"Component with name %s not found";
inline constexpr std::u16string_view SComponentAssignError = u"Can not assign value to component field %s";

// Run-time errors of the execution engine.
inline constexpr std::u16string_view SStackOverflow = u"Stack overflow";
// A run ended by the budgets a host set, or by the host's stop request.
inline constexpr std::u16string_view SStepLimitExceeded = u"Step limit exceeded";
inline constexpr std::u16string_view STimeLimitExceeded = u"Time limit exceeded";
inline constexpr std::u16string_view SScriptStopped = u"Script stopped";
// Source or intermediate program nested deeper than the translator or builder allows.
inline constexpr std::u16string_view SNestingTooDeep = u"Nesting too deep";
inline constexpr std::u16string_view SRangeError = u"Range check error";
// Compiling (or late binding, or reading a signature) in a program that links no compiler.
inline constexpr std::u16string_view SNoCompiler = u"No compiler is available";
// Expression trees handed an operator text or bracket the builder never produces.
inline constexpr std::u16string_view SInvalidOperator = u"Invalid operator: ";
inline constexpr std::u16string_view SBracketMismatch = u"Unbalanced brackets in expression";
// Host methods, member helpers and automation calls.
inline constexpr std::u16string_view SInvalidSignature = u"Invalid method declaration: ";
inline constexpr std::u16string_view STooManyOleArgs = u"Too many arguments in an automation call (at most 64)";
inline constexpr std::u16string_view SOleError = u"OLE error ";
inline constexpr std::u16string_view SOleErrorSource = u"\r\nSource        ::  ";
inline constexpr std::u16string_view SOleErrorDescription = u"\r\nDescription ::  ";
inline constexpr std::u16string_view SOleErrorHelpFile = u"\r\nHelp File     ::  ";

// Completes a message that takes one argument: the first "%s" becomes Arg and
// "%%" becomes "%". The argument is inserted as is (a "%s" inside it stays), and
// a text without "%s" comes back unchanged, so callers need not know which
// messages take an argument.
String vxFormatMessage(std::u16string_view Fmt, std::u16string_view Arg);

}  // namespace vx
