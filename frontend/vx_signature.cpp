// The signature texts of host methods: "function Name(params): Type".
//
// A signature is read with a fresh lexer in its default settings, so comments,
// quoted defaults and hexadecimal numbers follow the script's own rules. Every
// loop below reads a token or fails: a text that ends inside the parameter list,
// or holds something there that is neither a word nor the expected punctuation,
// raises an ordinary error instead of being half accepted.
#include <memory>
#include <vector>

#include "engine/vx_iconst.h"
#include "engine/vx_itools.h"
#include "frontend/vx_ilcompiler.h"
#include "engine/vx_script.h"
#include "frontend/vx_iparser.h"
#include "rtl/vx_exception.h"
#include "rtl/vx_unicode.h"

namespace vx {

namespace {

[[noreturn]] void SignatureError(const String& Syntax) {
  throw EConvertError(String(SInvalidSignature) + u"'" + Syntax + u"'");
}

// An empty type name (a procedure's result) stands for no type: fvtClass,
// whatever an anonymous item of the scope might be.
TvxVarType KindOf(const String& TypeName, const TvxScript* Script) {
  return TypeName.empty() ? fvtClass : StrToVarType(TypeName, Script);
}

bool StartsNumber(char16_t c) { return (c >= u'0' && c <= u'9') || c == u'$'; }

// default -> number | string | "-" number | word
Variant ReadDefault(TvxParser& p, const TvxScript* Script, const String& Syntax) {
  String num = p.GetNumber();
  if (!num.empty()) return ParserStringToVariant(num);
  String str = p.GetString();
  if (!str.empty()) return ParserStringToVariant(str);
  const int at = p.Position();
  if (p.GetChar() == u"-") {
    // The number must follow the sign directly.
    if (StartsNumber(p.Text()[static_cast<size_t>(p.Position() - 1)])) {
      Variant v = ParserStringToVariant(p.GetNumber());
      VarNeg(v);
      return v;
    }
    SignatureError(Syntax);
  }
  p.SetPosition(at);
  String word = p.Ident();
  if (word.empty()) SignatureError(Syntax);
  TvxCustomVariable* item = Script ? Script->Find(word) : nullptr;
  return item ? item->GetValue() : Variant::Null();
}

// params -> "(" [group {";" group}] ")"
// group  -> {"var" | "const" | name | ","} ":" type ["=" default]
// A group closed by ")" before its ":" is dropped.
void ReadParams(TvxParser& p, TvxCustomVariable& Method, const TvxScript* Script, const String& Syntax) {
  for (;;) {
    bool byRef = false;
    std::vector<String> names;
    for (;;) {
      String word = p.Ident();
      if (!word.empty()) {
        if (SameText(word.view(), u"var"))
          byRef = true;
        else if (!SameText(word.view(), u"const"))
          names.push_back(word);
        continue;
      }
      String c = p.GetChar();
      if (c == u",") continue;
      if (c == u")") return;
      if (c == u":") break;
      SignatureError(Syntax);
    }
    String typeName = p.Ident();
    TvxVarType typ = KindOf(typeName, Script);
    p.SkipSpaces();
    bool hasDefault = false;
    Variant def = Variant::Null();
    const int at = p.Position();
    if (p.GetChar() == u"=") {
      p.SkipSpaces();
      def = ReadDefault(p, Script, Syntax);
      hasDefault = true;
    } else {
      p.SetPosition(at);
    }
    for (size_t i = 0; i < names.size(); ++i) {
      bool last = i + 1 == names.size();
      auto* param = new TvxParamItem(names[i], typ, typeName, hasDefault && last, byRef);
      Method.Add(param);
      if (hasDefault && last) param->SetDefValue(def);
    }
    p.SkipSpaces();
    String c = p.GetChar();
    if (c == u";") continue;
    if (c == u")") return;
    SignatureError(Syntax);
  }
}

}  // namespace

TvxCustomVariable* vxReadMethodSignature(const String& Syntax, const TvxScript* Script) {
  TvxParser p;
  if (Script && Script->ExtendedCharset()) {
    TvxCharSet set = p.IdentifierCharset();
    set.Include(128, 255);
    p.SetIdentifierCharset(set);
  }
  p.SetText(Syntax);

  // The kind word, with the macro prefix written joined to it.
  String kind = p.Ident();
  bool isMacro = LowerCase(kind.view()).startsWith(u"macro");
  if (isMacro) kind = kind.substr(5);
  bool isFunction = SameText(kind.view(), u"function");

  String name = p.Ident();
  if (name.empty()) SignatureError(Syntax);
  const int afterName = p.Position();

  // A function's result type is the word after the last colon of the text.
  String resultType;
  if (isFunction) {
    auto colon = Syntax.rfind(u':');
    if (colon != String::npos) {
      p.SetPosition(static_cast<int>(colon) + 2);
      resultType = p.Ident();
    }
    p.SetPosition(afterName);
  }

  auto method = std::make_unique<TvxCustomVariable>(name, KindOf(resultType, Script), resultType);
  method->SetIsMacro(isMacro);
  p.SkipSpaces();
  if (p.GetChar() == u"(") ReadParams(p, *method, Script, Syntax);
  return method.release();
}

}  // namespace vx
