// vx_sysconst: the message texts of the platform layer's errors, in one place.
//
// Each "%s" is replaced, in order, by FmtMsg's arguments. Scripts see these texts
// as ExceptionMessage, so they keep the wording script authors expect.
#pragma once

#include <initializer_list>
#include <string_view>

#include "rtl/vx_string.h"

namespace vx {

// Fixed UTF-16 message texts and the small function that fills them in. A text without a
// placeholder goes to the exception as it is, as EncodeDate does with SDateEncodeError; one with
// "%s" goes through FmtMsg first, as StrToDate does with SInvalidDate. The number and order of the
// "%s" in a text form a contract with its callers. Neither the compiler nor FmtMsg checks it, so a
// changed text needs a look at each place that uses it.
inline constexpr char16_t SInvalidInteger[] = u"'%s' is not a valid integer value";
inline constexpr char16_t SInvalidFloat[] = u"'%s' is not a valid floating point value";
inline constexpr char16_t SInvalidDate[] = u"'%s' is not a valid date";
inline constexpr char16_t SInvalidTime[] = u"'%s' is not a valid time";
inline constexpr char16_t SInvalidDateTime[] = u"'%s' is not a valid date and time";
inline constexpr char16_t SInvalidFormat[] = u"Format '%s' invalid or incompatible with argument";
inline constexpr char16_t SArgumentMissing[] = u"No argument for format '%s'";
inline constexpr char16_t SDateEncodeError[] = u"Invalid argument to date encode";
inline constexpr char16_t STimeEncodeError[] = u"Invalid argument to time encode";
inline constexpr char16_t SDateOutOfRange[] = u"Date value out of range";
inline constexpr char16_t SOperationAborted[] = u"Operation aborted";

// The first argument is the type converted from, the second the target type. Swapped arguments
// would still give a readable message, but a false one.
inline constexpr char16_t SVarTypeCastError[] = u"Could not convert variant of type (%s) into type (%s)";
inline constexpr char16_t SVarOverflowError[] = u"Overflow while converting variant of type (%s) into type (%s)";
inline constexpr char16_t SVarInvalidOp[] = u"Invalid variant operation";
inline constexpr char16_t SVarBadIndex[] = u"Variant or safe array index out of bounds";
inline constexpr char16_t SVarNotArray[] = u"Variant is not an array";
inline constexpr char16_t SVarArrayCreate[] = u"Error creating variant or safe array";
inline constexpr char16_t SVarArrayTooLarge[] = u"Variant array is too large";

inline constexpr char16_t SDivByZero[] = u"Division by zero";
inline constexpr char16_t SZeroDivide[] = u"Floating point division by zero";
inline constexpr char16_t SInvalidOp[] = u"Invalid floating point operation";
inline constexpr char16_t SOverflow[] = u"Floating point overflow";

// Published properties, class values, components, lists and automation.
inline constexpr char16_t SUnknownProperty[] = u"Unknown property: %s";
inline constexpr char16_t SPropInvalidKind[] = u"Invalid property type for %s";
inline constexpr char16_t SPropReadOnly[] = u"Property %s is read-only";
inline constexpr char16_t SInvalidEventHandler[] = u"Invalid event handler type for property %s";
// Takes the class name first, then the property name.
inline constexpr char16_t SPropInvalidClass[] = u"An object of class %s cannot be stored in property %s";
inline constexpr char16_t SInvalidCast[] = u"Invalid class typecast";
inline constexpr char16_t SNilObject[] = u"Access to a nil object";
inline constexpr char16_t SCannotFreeObject[] = u"An object of class %s belongs to the engine and cannot be freed";
inline constexpr char16_t SCannotCreateInstance[] = u"Cannot create an instance of class %s";
// The index has to be turned into text first, since FmtMsg accepts string views only.
inline constexpr char16_t SListIndexError[] = u"List index out of bounds (%s)";
inline constexpr char16_t SDuplicateName[] = u"A component named %s already exists";
inline constexpr char16_t SInvalidName[] = u"'%s' is not a valid component name";
inline constexpr char16_t SComponentOwnerCycle[] = u"A component cannot own itself or its owner";
inline constexpr char16_t SInvalidItemClass[] = u"Class %s is not a collection item class";
inline constexpr char16_t SInvalidClassString[] = u"Invalid class string: %s";

// The pattern with each "%s" replaced by the next argument.
inline String FmtMsg(std::u16string_view pattern, std::initializer_list<std::u16string_view> args) {
  // The pattern is read once and appended text is not scanned again, so an argument that itself
  // contains "%s" comes out unchanged.
  String r;
  auto arg = args.begin();
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    // A placeholder counts only while arguments remain: with one argument, a second "%s" stays in
    // the result, and surplus arguments are ignored. The size test comes before pattern[i + 1] is
    // read, so a "%" at the very end is copied like an ordinary character.
    if (pattern[i] == u'%' && i + 1 < pattern.size() && pattern[i + 1] == u's' && arg != args.end()) {
      r.append(*arg++);
      // Moves onto the "s"; the loop's own step then passes it.
      ++i;
    } else {
      r.append(pattern[i]);
    }
  }
  return r;
}

}  // namespace vx
