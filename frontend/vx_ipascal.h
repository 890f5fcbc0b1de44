// vx_ipascal: the PascalScript grammar, the one dialect the engine carries.
//
// The grammar is data: an XML document (the engine's own XML dialect) with the
// lexer settings, the keyword list, the syntax-error texts, the type-alias table
// and the syntax rules, each rule annotated with the intermediate-program elements
// it produces. The translator (vx_iilparser) fetches it from the language registry
// (vx_languages) by the name "PascalScript" and interprets its rules over the source.
//
// The grammar is registered when the language registry is first touched, so every
// program that can look a language up has it; TvxPascal is the marker a host places
// to say so explicitly.
#pragma once

#include <string_view>

#include "frontend/vx_languages.h"
#include "rtl/vx_object.h"
#include "rtl/vx_string.h"

namespace vx {

// The registered name of the carried dialect.
inline constexpr const char16_t* vxPascalScriptName = u"PascalScript";

// The grammar document text, exactly as it is registered. A view of constant
// text, so any thread may read it.
std::u16string_view vxPascalGrammar();
// The same document as UTF-8 bytes (it is ASCII throughout), constant too.
std::string_view vxPascalGrammarBytes();

// The marker component: creating one makes sure the grammar is registered.
class TvxPascal : public TObject {
  VX_CLASS(TvxPascal, TObject)

public:
  TvxPascal();
};

}  // namespace vx
