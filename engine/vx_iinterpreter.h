// vx_iinterpreter: the public face of the script object model.
//
// A host includes this header to register types, constants, variables, classes
// and methods with a TvxScript, give it source lines, compile and run them.
#pragma once

#include "engine/vx_builtin_helpers.h"
#include "engine/vx_classvar.h"
#include "engine/vx_designator.h"
#include "engine/vx_helper_base.h"
#include "engine/vx_helpers.h"
#include "engine/vx_idisp.h"
#include "engine/vx_iexpression.h"
#include "engine/vx_items.h"
#include "engine/vx_itools.h"
#include "engine/vx_procs.h"
#include "engine/vx_rundepth.h"
#include "engine/vx_script.h"
#include "engine/vx_statements.h"
