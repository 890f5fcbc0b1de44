// vx_isysrtti: the system library, the basic vocabulary of every script.
//
// TvxSysFunctions is the first library module of the engine: instantiated into
// the shared global unit, it registers the names of the built-in types, the
// constants True, False, nil and Null, the two built-in helpers behind «s[i]»
// and «v[i]», the variables through which try ... except reports the error it
// caught, the standard functions, and the Variant kind codes. The module class
// registers itself at program start, ahead of every other library.
#pragma once

#include "engine/vx_script.h"

namespace vx {

class TvxSysFunctions : public TvxRTTIModule {
  VX_CLASS(TvxSysFunctions, TvxRTTIModule)

public:
  // Registers the whole vocabulary into AScript, in a fixed order.
  explicit TvxSysFunctions(TvxScript* AScript);

  // The category each function is registered with.
  String FCatStr;
  String FCatDate;
  String FCatConv;
  String FCatFormat;
  String FCatMath;
  String FCatOther;

private:
  void AddTypes();
  void AddConstants();
  void AddHelpers();
  void AddExceptionVariables();
  // The standard functions: conversion, formatting, dates, strings, maths and
  // services (vx_isysrtti_functions.cpp).
  void AddFunctions();
  void AddVariantKinds();
};

// The module class as the registry holds it.
TvxRTTIModule* vxCreateSysFunctions(TvxScript* AScript);

}  // namespace vx
