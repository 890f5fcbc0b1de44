// vx_iilparser: from source text to the intermediate program, and from there to
// executable objects.
//
// TvxILParser works in two phases. Translation (this file's first half,
// vx_iltranslate.cpp) selects a grammar from the language registry, configures
// the lexer from it and interprets the grammar's rules over the source: a
// backtracking walk that writes the intermediate program (IL) as XML elements,
// translating the units a uses clause names along the way. Building (the second
// half, written separately) walks the IL and creates items, expressions and
// statements inside the script object.
//
// The script object drives it: Compile selects the language, calls MakeILScript
// and, on success, builds; GetILCode stops after MakeILScript and saves the IL.
// A translator lives for one such call.
#pragma once

#include <memory>
#include <string_view>

#include "frontend/vx_iparser.h"
#include "frontend/vx_xml.h"
#include "rtl/vx_classes.h"
#include "rtl/vx_streams.h"
#include "rtl/vx_string.h"

namespace vx {

class TvxScript;
class TvxGrammar;

// How deep the grammar interpreter may nest (elements within elements, counted
// across the units being included). PascalScript spends about a dozen levels on
// each bracket or statement nesting level of the source, so this allows some 400
// nested brackets or blocks in well under a megabyte of stack. Past the limit
// the translation fails with SNestingTooDeep at the position reached.
constexpr int vxMaxTranslateDepth = 5000;
inline constexpr std::u16string_view SNestingTooDeep = u"Nesting too deep";

class TvxILParser {
public:
  // AProgram is the script object compiled for (not owned); translation reads
  // its unit events, include path and ExtendedCharset and sets its error fields.
  explicit TvxILParser(TvxScript* AProgram);
  ~TvxILParser();
  TvxILParser(const TvxILParser&) = delete;
  TvxILParser& operator=(const TvxILParser&) = delete;

  // ---- Translation --------------------------------------------------------

  // Resets the lexer's language settings and configures it, and the
  // translator, from the grammar registered under LangName: keywords first,
  // then the parser settings in document order. Case sensitivity once switched
  // on, the second line-comment opener and a "no declarations needed" setting
  // survive a second selection whose grammar does not set them. An unknown name
  // raises "Language 'NAME' not found".
  void SelectLanguage(const String& LangName);

  // Translates Text (the whole source, lines separated by CR LF) into ILScript.
  // A first line «#language NAME» switches the grammar first. On failure the
  // script object's FErrorMsg and FErrorPos describe the first syntax error
  // (and FErrorUnit the unit it lies in); on success both are empty. A grammar
  // rule naming an undefined rule raises "Invalid language definition"; a unit
  // file that cannot be opened raises its file error.
  bool MakeILScript(const String& Text);

  TvxXMLDocument* ILScript() const noexcept { return FILScript.get(); }
  TvxParser* Parser() const noexcept { return FParser.get(); }
  TvxScript* Program() const noexcept { return FProgram; }
  const String& LangName() const noexcept { return FLangName; }
  bool NeedDeclareVars() const noexcept { return FNeedDeclareVars; }
  // The selected grammar's top element (null before SelectLanguage).
  TvxXMLItem* GrammarRoot() const noexcept { return FRoot; }
  // Name of the unit being translated or built; empty for the main program.
  const String& UnitName() const noexcept { return FUnitName; }
  void SetUnitName(const String& Value) { FUnitName = Value; }
  // Units already included (translation) or already built (building).
  TStringList* UsesList() const noexcept { return FUsesList.get(); }

  // ---- Building -----------------------------------------------------------
  // ParseILScript, PropPos, ErrorPos and the builder's steps are declared here
  // by the builder (vx_ilbuild*.cpp).

  // ---- State --------------------------------------------------------------
  // Shared by both phases; the builder reads and writes these directly.
  String FErrorPos;                          // position of the IL node the builder last located
  std::unique_ptr<TvxXMLDocument> FGrammar;  // the selected grammar, parsed
  std::unique_ptr<TvxXMLDocument> FILScript;
  String FLangName;
  bool FNeedDeclareVars = true;
  std::unique_ptr<TvxParser> FParser;
  TvxScript* FProgram;                       // not owned
  TvxXMLItem* FProgRoot = nullptr;           // building: the program element being built
  TvxXMLItem* FRoot = nullptr;               // top element of FGrammar
  String FUnitName;
  std::unique_ptr<TStringList> FUsesList;
  std::unique_ptr<TStringList> FWithList;

private:
  friend class TvxTranslation;
  std::unique_ptr<TvxGrammar> FRules;  // FGrammar made ready for interpretation
  int FDepthBase = 0;                  // interpreter depth of the including translation
};

// The IL export of a script object (the body of its GetILCode): selects the
// script's SyntaxType, translates its lines and, on success, writes the IL
// document to Stream without indentation. Returns whether the translation
// succeeded; the script object's error fields are set as by a compile, and its
// FErrorPos is emptied on success.
bool vxGetILCode(TvxScript* Script, TStream* Stream);

}  // namespace vx
