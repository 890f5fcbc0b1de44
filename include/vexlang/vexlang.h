// vexlang.h: everything a host program needs to embed the engine.
//
//   #include <vexlang/vexlang.h>
//
//   vx::TvxScript script;                         // one program and its scope
//   script.SetParent(vx::vxGlobalUnit());         // the libraries' vocabulary
//   script.Lines()->SetText(u"ShowMessage('hi')");
//   if (!script.Compile()) { /* ErrorMsg(), ErrorPos(), ErrorUnit() */ }
//   script.Execute();                             // run-time errors are vx::Exception
//
// What it brings: the value type and texts (Variant, String), errors
// (Exception), object handles, string lists and streams, components and
// published-property information, the automation interface and its registry
// of class names (rtl); the script object, its items and the host callback
// types, script-visible host classes and event adapters, script procedures,
// the recursion budget (engine); the library hooks a host sets (how
// ShowMessage shows its text). The translator, the builder and the statement
// and expression classes stay behind the script object and are not part of
// the host's interface.
#pragma once

#include "vexlang/vx_version.h"

#include "rtl/vx_classes.h"
#include "rtl/vx_components.h"
#include "rtl/vx_dispatch.h"
#include "rtl/vx_exception.h"
#include "rtl/vx_object.h"
#include "rtl/vx_streams.h"
#include "rtl/vx_string.h"
#include "rtl/vx_typinfo.h"
#include "rtl/vx_variant.h"

#include "engine/vx_classvar.h"
#include "engine/vx_helpers.h"
#include "engine/vx_items.h"
#include "engine/vx_procs.h"
#include "engine/vx_rundepth.h"
#include "engine/vx_script.h"

#include "libraries/vx_isysrtti_functions.h"
