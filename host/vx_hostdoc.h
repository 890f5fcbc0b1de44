// vx_hostdoc: the library reference, written from what the libraries registered.
//
// The reference is read off a script object's registry (normally the global
// unit after every library module registered into it), so it lists exactly
// the types, constants, variables, enumerations, functions and classes a
// script can name, and cannot fall behind the registration tables. The text
// is Markdown; `vexlang doc` prints it and a test compares it with the copy
// kept under docs/.
#pragma once

#include "engine/vx_script.h"

namespace vx {

// The Markdown reference of everything Unit's own registry holds (not its
// parents'), in a fixed order that does not depend on the process locale.
String vxLibraryReference(const TvxScript& Unit);

}  // namespace vx
