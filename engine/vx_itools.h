// vx_itools: the engine's free-standing rules about kinds and literal texts.
//
// How a type name becomes a kind, which kinds may meet in an assignment or a
// binary operation, how a literal's text becomes a value, how an array of values
// becomes a formatting routine's argument list, and how a position text becomes
// a point; and the reading of host methods' signature texts.
#pragma once

#include "engine/vx_items.h"
#include "rtl/vx_types.h"
#include "rtl/vx_varrec.h"

namespace vx {

class TvxScript;

// The kind of the item TypeName finds along Script's scope chain; fvtClass when
// nothing is found (any item counts: types, classes, variables, constants).
TvxVarType StrToVarType(const String& TypeName, const TvxScript* Script);
// Both names are registered classes and Class2's host class is Class1's or descends from it.
bool ClassesCompatible(const String& Class1, const String& Class2, const TvxScript* Script);
// Typ1 is the target of an assignment or the left operand; Typ2 the value or right operand.
bool TypesCompatible(const TvxTypeRec& Typ1, const TvxTypeRec& Typ2, const TvxScript* Script);
// TypesCompatible, except that a float value may not go into an fvtInt target.
bool AssignCompatible(const TvxCustomVariable* Var1, const TvxCustomVariable* Var2, const TvxScript* Script);

// The format arguments held by the one-dimensional array v (taken as starting
// at 0), each converted when a format reads it.
class TvxArrayVarRecSource final : public TVarRecSource {
 public:
  explicit TvxArrayVarRecSource(const Variant& v);  // EVariantArrayError when v is no array
  std::size_t Count() const override { return FCount; }
  TVarRec At(std::size_t Index) const override;

 private:
  const Variant& FArray;
  std::int32_t FLow = 0;
  std::size_t FCount = 0;
};

// Builds the argument list from the one-dimensional array v (taken as starting at 0).
void VariantToVarRec(const Variant& v, TVarRecList& list);
void ClearVarRec(TVarRecList& list);

// The value of a literal as the lexer delivers it: '' quoted text, a decimal or
// $-hexadecimal integer (Int64 above 2147483647), else a real. Empty gives Null.
Variant ParserStringToVariant(const String& s);

// "LINE:COL" to (X = column, Y = line); empty gives (0, 0).
TPoint vxPosToPoint(const String& ErrorPos);

// Parses a host method's signature text ("function Name(a, b: Integer = 5; var
// s: String): Boolean"): the result is a new item with the method's name, kind
// and result type name, the macro flag, and the parameters in its own list. The
// caller takes the parameters over and destroys the shell. Default values that
// name an item take its value from Script (which may be nullptr). A text that
// ends inside the parameter list or holds a character that belongs there to
// neither a word nor the punctuation raises EConvertError (SInvalidSignature).
// The reader is the compiler's (it shares the script lexer); without a compiler
// this raises SNoCompiler.
TvxCustomVariable* ParseMethodSyntax(const String& Syntax, const TvxScript* Script);

}  // namespace vx
