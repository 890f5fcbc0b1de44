// The front end's side of the engine's compiler interface: each call runs a
// translator of its own, created for the call and destroyed right after it, and
// hands the translator's result back for the script object to store.
#include "frontend/vx_ilcompiler.h"

#include "engine/vx_designator.h"
#include "engine/vx_script.h"
#include "frontend/vx_iilparser.h"
#include "frontend/vx_ilbuild.h"
#include "rtl/vx_exception.h"
#include "rtl/vx_streams.h"

namespace vx {

TvxCompileResult TvxILCompiler::Compile(TvxScript* Script) const {
  TvxILParser translator(Script);
  translator.SelectLanguage(Script->SyntaxType());
  if (translator.MakeILScript(Script->Lines()->Text())) {
    // The lines stay as they are while the program is built: its expressions
    // keep their source texts in them, not in a copy of the whole text.
    translator.KeepSourceAsLines(*Script->Lines());
    translator.ParseILScript();
  }
  return translator.Result();
}

TvxCompileResult TvxILCompiler::GetILCode(TvxScript* Script, TStream* Stream) const {
  TvxILParser translator(Script);
  translator.SelectLanguage(Script->SyntaxType());
  if (translator.MakeILScript(Script->Lines()->Text())) translator.ILScript()->SaveToStream(Stream);
  return translator.Result();
}

TvxCompileResult TvxILCompiler::SetILCode(TvxScript* Script, TStream* Stream) const {
  TvxILParser translator(Script);
  translator.SelectLanguage(Script->SyntaxType());
  try {
    translator.ILScript()->LoadFromStream(Stream);
  } catch (const Exception& e) {
    // An unreadable document fails like a program that does not build.
    return {e.Message().empty() ? e.ClassName() : e.Message(), String(), String()};
  }
  translator.ParseILScript();
  return translator.Result();
}

// A deferred path is built on its first use by a translator of its own: no
// language is selected (so names must be declared), no with statement is
// active, and the designator's scope is running, so members resolve from the
// values the preceding steps hold now.
TvxDesignator* TvxILCompiler::CompileLateBinding(TvxScript* Prog, const TvxLateBindingSource& Source) const {
  const auto& path = dynamic_cast<const TvxILLateSource&>(Source);
  TvxILParser builder(Prog);
  return builder.DoDesignator(const_cast<TvxXMLItem*>(&path.Item), Prog, emNone);
}

TvxCustomVariable* TvxILCompiler::ParseMethodSyntax(const String& Syntax, const TvxScript* Script) const {
  return vxReadMethodSignature(Syntax, Script);
}

// Never destroyed: a thread may still compile while the program ends.
const TvxCompiler& vxILCompiler() {
  static const TvxILCompiler* compiler = new TvxILCompiler;
  return *compiler;
}

}  // namespace vx

// The compiler is registered while the program starts, before any script object
// can compile; the registration pointer is constant-initialised, so the order of
// static initialisers does not matter.
extern "C" const int vxFrontEndAnchor = (vx::vxSetCompiler(&vx::vxILCompiler()), 1);
