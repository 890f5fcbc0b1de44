// vx_exception: the one family of errors.
//
// Every error the engine, its libraries or a host callback raises is an Exception
// (or a subclass) carrying a class name and a message. A script's try ... except
// catches exactly these and exposes ClassName and Message to the script; compile
// errors are caught by the script object. Subclasses exist so C++ code can tell
// kinds apart; scripts see only the class name.
#pragma once

#include <exception>
#include <string>

#include "rtl/vx_string.h"

namespace vx {

class Exception : public std::exception {
public:
  explicit Exception(String message) : Exception(u"Exception", std::move(message)) {}
  Exception(String className, String message)
      : FClassName(std::move(className)), FMessage(std::move(message)), FWhat(FMessage.toUtf8()) {}

  const String& ClassName() const noexcept { return FClassName; }
  const String& Message() const noexcept { return FMessage; }
  const char* what() const noexcept override { return FWhat.c_str(); }

private:
  String FClassName;
  String FMessage;
  std::string FWhat;
};

#define VX_WIDEN(x) u##x
#define VX_DECLARE_ERROR(Name, Base)                                            \
  class Name : public Base {                                                    \
  public:                                                                       \
    explicit Name(String message) : Base(VX_WIDEN(#Name), std::move(message)) {}      \
                                                                                \
  protected:                                                                    \
    Name(String className, String message) : Base(std::move(className), std::move(message)) {} \
  };

VX_DECLARE_ERROR(EConvertError, Exception)     // a value that cannot become the kind asked for
VX_DECLARE_ERROR(EVariantError, Exception)     // the value type's errors
VX_DECLARE_ERROR(EVariantTypeCastError, EVariantError)    // a value that cannot become the kind asked for
VX_DECLARE_ERROR(EVariantInvalidOpError, EVariantError)   // an operation the kinds of its operands do not support
VX_DECLARE_ERROR(EVariantOverflowError, EVariantError)    // a conversion whose result does not fit
VX_DECLARE_ERROR(EVariantBadIndexError, EVariantError)    // an array index outside its bounds
VX_DECLARE_ERROR(EVariantArrayError, EVariantError)       // an array operation on something that is not an array
VX_DECLARE_ERROR(EVariantArrayCreateError, EVariantError) // array bounds, size or element kind not allowed
VX_DECLARE_ERROR(EMathError, Exception)
VX_DECLARE_ERROR(EDivByZero, Exception)        // integer division by zero
VX_DECLARE_ERROR(EZeroDivide, EMathError)      // floating-point division by zero
VX_DECLARE_ERROR(EOverflow, EMathError)
VX_DECLARE_ERROR(EInvalidOp, EMathError)
VX_DECLARE_ERROR(ERangeError, Exception)       // an index or value outside its range
VX_DECLARE_ERROR(EListError, Exception)        // a list index outside its bounds
VX_DECLARE_ERROR(EStringListError, Exception)
VX_DECLARE_ERROR(EInvalidPointer, Exception)   // a stale or forged object reference
VX_DECLARE_ERROR(EInvalidCast, Exception)      // an object of a class the operation does not take
VX_DECLARE_ERROR(EStackOverflow, Exception)    // recursion or nesting past the depth limit
VX_DECLARE_ERROR(EInOutError, Exception)       // file and stream errors
VX_DECLARE_ERROR(EFOpenError, EInOutError)
VX_DECLARE_ERROR(EFCreateError, EInOutError)
VX_DECLARE_ERROR(EReadError, EInOutError)
VX_DECLARE_ERROR(EWriteError, EInOutError)
VX_DECLARE_ERROR(EOleError, Exception)
// Ends a run from inside: the host asked it to stop or a budget ran out. A
// script's try ... except lets it pass, so a script cannot outlive its budget.
VX_DECLARE_ERROR(EAbort, Exception)

#undef VX_DECLARE_ERROR
#undef VX_WIDEN

}  // namespace vx
