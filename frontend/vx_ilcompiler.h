// vx_ilcompiler: the front end as the engine's compiler.
//
// Linking the front end registers TvxILCompiler with the engine (vx_compiler)
// during static initialisation: the script object's Compile, GetILCode,
// SetILCode, late binding and host-method signatures then go through it. The
// build adds a linker reference to vxFrontEndAnchor for every program that
// links the front end, so the registering unit is never left out of a static
// link.
#pragma once

#include "engine/vx_compiler.h"

namespace vx {

class TvxILCompiler final : public TvxCompiler {
public:
  TvxCompileResult Compile(TvxScript* Script) const override;
  TvxCompileResult GetILCode(TvxScript* Script, TStream* Stream) const override;
  TvxCompileResult SetILCode(TvxScript* Script, TStream* Stream) const override;
  TvxDesignator* CompileLateBinding(TvxScript* Prog, const TvxLateBindingSource& Source) const override;
  TvxCustomVariable* ParseMethodSyntax(const String& Syntax, const TvxScript* Script) const override;
};

// The front end's compiler, the one registered.
const TvxCompiler& vxILCompiler();

// Reads a host method's signature text (see ParseMethodSyntax in vx_itools).
TvxCustomVariable* vxReadMethodSignature(const String& Syntax, const TvxScript* Script);

}  // namespace vx

// Defined beside the registration; the build makes every program that links
// the front end refer to it.
extern "C" const int vxFrontEndAnchor;
