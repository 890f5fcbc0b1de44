// Compiling a script object: Compile, Run, the intermediate program's export and
// import (GetILCode, SetILCode), and Evaluate.
//
// Each goes through the registered compiler (vx_compiler), which reports a
// failure as a result; the result is stored here as ErrorMsg, ErrorPos and
// ErrorUnit. Compile errors never raise (an unknown language aside).
#include <memory>

#include "engine/vx_procs.h"
#include "engine/vx_runscope.h"
#include "engine/vx_script.h"
#include "engine/vx_compiler.h"
#include "rtl/vx_exception.h"
#include "rtl/vx_streams.h"
#include "rtl/vx_unicode.h"

namespace vx {

bool TvxScript::StoreCompileResult(const TvxCompileResult& Result) {
  FErrorMsg = Result.ErrorMsg;
  FErrorPos = Result.Ok() ? String() : Result.ErrorPos;
  FErrorUnit = Result.Ok() ? String() : Result.ErrorUnit;
  return Result.Ok();
}

// Compiling computes constant expressions, bounds and default values, which
// may call library functions: it is a run as far as budgets go, and a budget
// or stop request that ends it makes it fail with its message.
bool TvxScript::Compile() {
  TvxRunScope scope(this);
  FErrorMsg.clear();
  return StoreCompileResult(vxCompiler().Compile(this));
}

bool TvxScript::Run() {
  if (!Compile()) return false;
  Execute();
  return true;
}

bool TvxScript::GetILCode(TStream* Stream) {
  FErrorMsg.clear();
  return StoreCompileResult(vxCompiler().GetILCode(this, Stream));
}

bool TvxScript::SetILCode(TStream* Stream) {
  TvxRunScope scope(this);
  FErrorMsg.clear();
  return StoreCompileResult(vxCompiler().SetILCode(this, Stream));
}

namespace {

// The function an expression is wrapped in, by dialect.
String EvaluationText(const String& SyntaxType, const String& Expression) {
  const std::u16string_view t = SyntaxType.view();
  String text;
  if (AnsiSameText(t, u"PascalScript")) {
    text = u"function vxEvaluateFUNC: Variant; begin Result := ";
    text.append(Expression.view());
    text.append(u" end; begin end.");
  } else if (AnsiSameText(t, u"C++Script")) {
    text = u"Variant vxEvaluateFUNC() { return ";
    text.append(Expression.view());
    text.append(u"; } {}");
  } else if (AnsiSameText(t, u"BasicScript")) {
    text = u"function vxEvaluateFUNC\r\nreturn ";
    text.append(Expression.view());
    text.append(u"\r\nend function");
  } else if (AnsiSameText(t, u"JScript")) {
    text = u"function vxEvaluateFUNC() { return (";
    text.append(Expression.view());
    text.append(u"); }");
  }
  return text;
}

// Whether Script or a scope it sees through its parents holds the libraries.
bool SeesLibraries(const TvxScript* Script) {
  for (const TvxScript* s = Script; s; s = s->Parent())
    if (s->RTTIAdded()) return true;
  return false;
}

}  // namespace

// The expression becomes the body of a function in a temporary scope whose
// parent is the running procedure's scope (so its locals are visible), else
// this object. The libraries are added to the temporary scope only when the
// context cannot see them through its parents already.
Variant TvxScript::Evaluate(const String& Expression) {
  // The compile and the call are one run.
  return vxRunScoped(this, [&] { return EvaluateNow(Expression); });
}

Variant TvxScript::EvaluateNow(const String& Expression) {
  FEvaluteRiseError = false;
  TvxScript* context = FProgRunning ? FProgRunning : this;

  struct RestoreRunLine {
    TvxScript* self;
    TvxRunLineEvent saved;
    ~RestoreRunLine() { self->OnRunLine = std::move(saved); }
  } restore{this, std::move(OnRunLine)};
  OnRunLine = nullptr;

  auto temp = std::make_unique<TvxScript>();
  if (!SeesLibraries(context)) temp->AddRTTI();
  temp->SetParent(context);
  temp->OnGetVarValue = context->OnGetVarValue;
  temp->OnSetVarValue = context->OnSetVarValue;
  temp->SetSyntaxType(FSyntaxType);
  temp->Lines()->SetText(EvaluationText(FSyntaxType, Expression));
  if (!temp->Compile()) {
    FEvaluteRiseError = true;
    return Variant(temp->ErrorMsg());
  }
  TvxCustomVariable* func = temp->FindLocal(u"vxEvaluateFUNC");
  return func ? func->GetValue() : Variant::Null();
}

}  // namespace vx
