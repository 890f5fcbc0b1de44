// vx_compiler: the engine's one way to the compiler.
//
// The engine does not know how source text becomes a program: the front end,
// a layer above it, does. The front end registers an implementation of
// TvxCompiler here when it is linked into a program, and the script object
// reaches it only through vxCompiler(): to compile its lines, to export and
// import the intermediate program, to compile a late-bound path on first use
// and to read a host method's signature text. A program that links the engine
// without a front end still runs programs built by other means; compiling
// there raises SNoCompiler.
//
// The compiler reports a failed compile as a result (message, position, unit),
// which the script object stores as ErrorMsg, ErrorPos and ErrorUnit; it never
// writes the script object's error state itself.
#pragma once

#include "rtl/vx_string.h"

namespace vx {

class TvxScript;
class TvxDesignator;
class TvxCustomVariable;
class TStream;

// The intermediate form of a path kept for late binding. Only the compiler that
// made it knows what it holds; the designator owns it and hands it back.
class TvxLateBindingSource {
public:
  virtual ~TvxLateBindingSource() = default;
};

// The outcome of a compile. An empty message is success; a failure always
// carries a message (its position and unit may be empty).
struct TvxCompileResult {
  String ErrorMsg;
  String ErrorPos;
  String ErrorUnit;
  bool Ok() const noexcept { return ErrorMsg.empty(); }
};

class TvxCompiler {
public:
  virtual ~TvxCompiler() = default;
  // Translates Script's lines in its SyntaxType and builds the program into it.
  // Only an unknown language raises.
  virtual TvxCompileResult Compile(TvxScript* Script) const = 0;
  // Translates Script's lines and writes the intermediate program to Stream,
  // writing nothing on failure.
  virtual TvxCompileResult GetILCode(TvxScript* Script, TStream* Stream) const = 0;
  // Builds the intermediate program read from Stream into Script; an
  // unreadable document is a failed build.
  virtual TvxCompileResult SetILCode(TvxScript* Script, TStream* Stream) const = 0;
  // A new designator of Prog (the caller owns it) compiled from Source; raises
  // the build error when the path does not resolve.
  virtual TvxDesignator* CompileLateBinding(TvxScript* Prog, const TvxLateBindingSource& Source) const = 0;
  // Reads a host method's signature text into a new item (see ParseMethodSyntax).
  virtual TvxCustomVariable* ParseMethodSyntax(const String& Syntax, const TvxScript* Script) const = 0;
};

// Registers the compiler (not owned; it must outlive every use) and returns the
// previous one. Safe from any thread; a program sets it once, before scripts
// run, and tests may swap it.
const TvxCompiler* vxSetCompiler(const TvxCompiler* Compiler) noexcept;
// The registered compiler, or nullptr.
const TvxCompiler* vxGetCompiler() noexcept;
// The registered compiler; raises SNoCompiler when there is none.
const TvxCompiler& vxCompiler();

}  // namespace vx
