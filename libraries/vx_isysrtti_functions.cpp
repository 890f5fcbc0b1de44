// The system library's standard functions: conversion, formatting, dates,
// strings, maths and services, each registered with AddMethod from its
// signature text, in that order, between the exception variables and the
// Variant kind codes.
//
// They are not registered yet: this is the place they go.
#include "libraries/vx_isysrtti.h"

namespace vx {

void TvxSysFunctions::AddFunctions() {}

}  // namespace vx
