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
// The script object drives it through the compiler it registered (vx_ilcompiler):
// Compile selects the language, calls MakeILScript and, on success, builds;
// GetILCode stops after MakeILScript and saves the IL. A translator lives for one
// such call. Neither phase touches the script object's error state: the first
// error is the translator's Result, which the script object stores.
#pragma once

#include <memory>
#include <string_view>
#include <unordered_map>

#include "engine/vx_compiler.h"
#include "engine/vx_iconst.h"
#include "engine/vx_sourcepos.h"
#include "engine/vx_sourcetext.h"
#include "frontend/vx_iparser.h"
#include "frontend/vx_xml.h"
#include "rtl/vx_classes.h"
#include "rtl/vx_streams.h"
#include "rtl/vx_string.h"

namespace vx {

class TvxScript;
class TvxGrammar;
class TvxCustomVariable;
class TvxClassVariable;
class TvxProcVariable;
class TvxStatement;
class TvxExpression;
class TvxSetExpression;
class TvxDesignator;
struct TvxLoadedGrammar;

// How deep the grammar interpreter may nest (elements within elements, counted
// across the units being included). PascalScript spends about a dozen levels on
// each bracket or statement nesting level of the source, so this allows some 400
// nested brackets or blocks in well under a megabyte of stack. Past the limit
// the translation fails with SNestingTooDeep at the position reached.
constexpr int vxMaxTranslateDepth = 5000;

// How deep the builder may nest: statements within statements, expressions
// within expressions and argument lists within designators, each counting one
// level. Source text cannot get near it (the translator stops first); IL handed
// in by a host can, and is refused with SNestingTooDeep instead of building
// (and later running and destroying) trees deeper than the engine's recursion
// can take.
constexpr int vxMaxBuildDepth = 1000;

// What the builder appends to a designator after its path: nothing, a call of
// the class's constructor Create (the IL's «new»), or a call of Free («delete»).
enum TvxEmitOp { emNone, emCreate, emFree };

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
  // A first line «#language NAME» switches the grammar first. On failure Result
  // describes the first syntax error (message, position and the unit it lies
  // in); on success Result is empty. A grammar
  // rule naming an undefined rule raises "Invalid language definition"; a unit
  // file that cannot be opened raises its file error.
  bool MakeILScript(const String& Text);
  // Says that the text of the last translation is Lines' text (Lines joined by
  // CR LF): the expressions built next keep their source texts in the lines,
  // and the translator lets its own copy of the text go. Nothing changes when
  // Lines' text is not as long as the translated one.
  void KeepSourceAsLines(const TStrings& Lines);

  // Whether translation passes over elements none of whose tokens can start at
  // the next character, recording the error their walk would leave (on by
  // default). Off, every element is walked; both ways translate alike.
  void SetSkipByFirstChar(bool Value) noexcept { FSkipByFirstChar = Value; }
  // The outcome of the last MakeILScript or ParseILScript.
  const TvxCompileResult& Result() const noexcept { return FResult; }

  TvxXMLDocument* ILScript() const noexcept { return FILScript.get(); }
  TvxParser* Parser() const noexcept { return FParser.get(); }
  TvxScript* Program() const noexcept { return FProgram; }
  const String& LangName() const noexcept { return FLangName; }
  bool NeedDeclareVars() const noexcept { return FNeedDeclareVars; }
  // The selected grammar's top element (null before SelectLanguage).
  const TvxXMLItem* GrammarRoot() const noexcept { return FRoot; }
  // Name of the unit being translated or built; empty for the main program.
  const String& UnitName() const noexcept { return FUnitName; }
  void SetUnitName(const String& Value) { FUnitName = Value; }
  // Units already included (translation) or already built (building).
  TStringList* UsesList() const noexcept { return FUsesList.get(); }

  // ---- Building (vx_ilbuild*.cpp) -----------------------------------------
  // The builder walks ILScript and creates items, expressions, designators and
  // statements in the script object. Every check raises a general Exception
  // through one funnel (Fail) at the position last stored by ErrorPos.

  // Builds ILScript into the script object. A build error becomes Result: its
  // message, the last position stored and the unit being built; nothing is
  // raised but errors that are not Exceptions.
  // The build consumes the IL: a routine's element, and each statement of
  // the main block, is emptied once it is built.
  void ParseILScript();
  // The attribute pos of an IL element.
  TvxSourcePos PropPos(const TvxXMLItem* xi);
  // Stores xi's position: a build error raised next is reported there.
  void ErrorPos(const TvxXMLItem* xi);

  // Declarations and scopes (vx_ilbuild_decl.cpp).
  void DoProgram(TvxXMLItem* xi, TvxScript* Prog);
  void DoUses(TvxXMLItem* xi, TvxScript* Prog);
  void DoVar(TvxXMLItem* xi, TvxScript* Prog, TvxStatement* Statement);
  void DoConst(TvxXMLItem* xi, TvxScript* Prog);
  // Pass 1 (headings): DoProc1/DoFunc1 declare a procedure's or function's item
  // and parameters in Prog before any body is built, so calls may come first.
  void DoProc1(TvxXMLItem* xi, TvxScript* Prog);
  void DoFunc1(TvxXMLItem* xi, TvxScript* Prog);
  // Pass 2 (bodies): DoProc2/DoFunc2 build the routine's declarations and
  // statements into its local scope.
  void DoProc2(TvxXMLItem* xi, TvxScript* Prog);
  void DoFunc2(TvxXMLItem* xi, TvxScript* Prog);
  void DoParameters(TvxXMLItem* xi, TvxProcVariable* ProcItem);
  // The variable or parameter Name declared by the var element xi. Statement
  // receives the assignment of an initial value (nullptr for parameters, whose
  // initial value is evaluated at once). The caller adds the item to Prog.
  TvxCustomVariable* CreateVar(TvxXMLItem* xi, TvxScript* Prog, const String& Name, TvxStatement* Statement,
                               bool CreateParam, bool IsVarParam);
  // Raises "Identifier redeclared" when Prog itself already has an item Name.
  void CheckIdent(TvxScript* Prog, const String& Name);
  // The class item TypeName, or "Unknown type".
  TvxClassVariable* FindClass(const String& TypeName);
  // Raises "Incompatible types: 'T1', 'T2'" unless Var2 may be assigned to Var1.
  void CheckTypeCompatibility(TvxCustomVariable* Var1, TvxCustomVariable* Var2);
  // The item Name along Prog's scope chain; when none, "Undeclared identifier",
  // or, where the grammar needs no declarations, a new global Variant variable.
  TvxCustomVariable* FindVar(TvxScript* Prog, const String& Name);
  // The kind of a type name after the alias tables; Name becomes the name the
  // alias stands for. A class kind must name a registered class.
  TvxVarType FindType(String& Name);
  // The first child of Owner named «types» (its alias table), or nullptr.
  const TvxXMLItem* TypesOf(const TvxXMLItem* Owner);

  // Expressions and designators (vx_ilbuild_expr.cpp). Each returns a new
  // object the caller owns; on an error nothing is left behind.
  TvxExpression* DoExpression(TvxXMLItem* xi, TvxScript* Prog);
  TvxSetExpression* DoSet(TvxXMLItem* xi, TvxScript* Prog);
  TvxDesignator* DoDesignator(TvxXMLItem* xi, TvxScript* Prog, TvxEmitOp EmitOp = emNone);

  // Statements (vx_ilbuild_stmt.cpp): each builds xi and appends the result to
  // Statement, a statement list of the scope Prog.
  void DoStmt(TvxXMLItem* xi, TvxScript* Prog, TvxStatement* Statement);
  void DoCompoundStmt(TvxXMLItem* xi, TvxScript* Prog, TvxStatement* Statement);
  void DoAssign(TvxXMLItem* xi, TvxScript* Prog, TvxStatement* Statement);
  void DoCall(TvxXMLItem* xi, TvxScript* Prog, TvxStatement* Statement);
  void DoIf(TvxXMLItem* xi, TvxScript* Prog, TvxStatement* Statement);
  void DoCase(TvxXMLItem* xi, TvxScript* Prog, TvxStatement* Statement);
  void DoFor(TvxXMLItem* xi, TvxScript* Prog, TvxStatement* Statement);
  void DoVbFor(TvxXMLItem* xi, TvxScript* Prog, TvxStatement* Statement);
  void DoCppFor(TvxXMLItem* xi, TvxScript* Prog, TvxStatement* Statement);
  void DoWhile(TvxXMLItem* xi, TvxScript* Prog, TvxStatement* Statement);
  void DoRepeat(TvxXMLItem* xi, TvxScript* Prog, TvxStatement* Statement);
  void DoTry(TvxXMLItem* xi, TvxScript* Prog, TvxStatement* Statement);
  void DoBreak(TvxXMLItem* xi, TvxScript* Prog, TvxStatement* Statement);
  void DoContinue(TvxXMLItem* xi, TvxScript* Prog, TvxStatement* Statement);
  void DoExit(TvxXMLItem* xi, TvxScript* Prog, TvxStatement* Statement);
  void DoReturn(TvxXMLItem* xi, TvxScript* Prog, TvxStatement* Statement);
  void DoWith(TvxXMLItem* xi, TvxScript* Prog, TvxStatement* Statement);
  void DoDelete(TvxXMLItem* xi, TvxScript* Prog, TvxStatement* Statement);

  // ---- State --------------------------------------------------------------
  // Shared by both phases; the builder reads and writes these directly.
  TvxSourcePos FErrorPos;                    // position of the IL node the builder last located
  TvxXMLArenaRef FArena;                     // the memory of the elements translation writes
  std::unique_ptr<TvxXMLDocument> FILScript;
  String FLangName;
  bool FNeedDeclareVars = true;
  std::unique_ptr<TvxParser> FParser;
  // The text of the last translation as the built expressions keep their
  // source texts in it (nothing until the build or KeepSourceAsLines).
  TvxSourceSpan FSourceText;
  TvxScript* FProgram;                       // not owned
  TvxXMLItem* FProgRoot = nullptr;           // building: the program element being built
  const TvxXMLItem* FRoot = nullptr;         // top element of the selected grammar (shared, read-only)
  String FUnitName;
  std::unique_ptr<TStringList> FUsesList;
  std::unique_ptr<TStringList> FWithList;

  int FBuildDepth = 0;                       // builder nesting (vxMaxBuildDepth)
  // TypesOf's answers: the builder does not change the IL or the grammar.
  std::unordered_map<const TvxXMLItem*, const TvxXMLItem*> FTypesOf;
  bool FReleaseBuilt = false;                // ParseILScript: built routines' IL is freed

private:
  friend class TvxTranslation;
  TvxCompileResult FResult;
  std::shared_ptr<const TvxLoadedGrammar> FLanguage;  // the selected grammar, read and made ready
  int FDepthBase = 0;                  // interpreter depth of the including translation
  bool FSkipByFirstChar = true;
};

}  // namespace vx
