// The system library's standard functions: conversion, formatting, dates,
// strings, maths and services, each registered with AddMethod from its
// signature text, in that order, between the exception variables and the
// Variant kind codes (the table: vx_isysrtti_table.cpp).
#include "libraries/vx_isysrtti.h"
#include "libraries/vx_isysrtti_functions.h"

namespace vx {

void TvxSysFunctions::AddFunctions() { vxRegisterSysFunctions(FScript, this); }

}  // namespace vx
