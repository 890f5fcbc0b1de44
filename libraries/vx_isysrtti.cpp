// The system library's registration: everything but the standard functions,
// which vx_isysrtti_functions.cpp registers in their place in the order.
#include "libraries/vx_isysrtti.h"

#include "engine/vx_builtin_helpers.h"

namespace vx {

// Constructing the module does all the registration; no later call is needed. The category names
// are set in the initialiser list, so they are ready before AddFunctions runs.
TvxSysFunctions::TvxSysFunctions(TvxScript* AScript)
    : TvxRTTIModule(AScript),
      FCatStr(u"ctString"),
      FCatDate(u"ctDate"),
      FCatConv(u"ctConv"),
      FCatFormat(u"ctFormat"),
      FCatMath(u"ctMath"),
      FCatOther(u"ctOther") {
  // The types go in before the constants and variables that name them, such as Boolean, Variant,
  // String and Integer.
  AddTypes();
  AddConstants();
  AddHelpers();
  AddExceptionVariables();
  AddFunctions();
  AddVariantKinds();
}

void TvxSysFunctions::AddTypes() {
  // Several names share one kind: Byte, Word and Cardinal are all registered as fvtInt, and
  // Currency and TDateTime both as fvtFloat, so the kind alone does not tell them apart.
  static constexpr struct {
    const char16_t* Name;
    TvxVarType Kind;
  } kTypes[] = {
      {u"Byte", fvtInt},       {u"Word", fvtInt},        {u"Integer", fvtInt},     {u"Int64", fvtInt64},
      {u"Longint", fvtInt},    {u"Cardinal", fvtInt},    {u"TColor", fvtInt},      {u"TAlphaColor", fvtInt},
      {u"Boolean", fvtBool},   {u"Real", fvtFloat},      {u"Single", fvtFloat},    {u"Double", fvtFloat},
      {u"Extended", fvtFloat}, {u"Currency", fvtFloat},  {u"TDate", fvtFloat},     {u"TTime", fvtFloat},
      {u"TDateTime", fvtFloat}, {u"Char", fvtChar},      {u"String", fvtString},   {u"Variant", fvtVariant},
      {u"Pointer", fvtVariant}, {u"Array", fvtArray},    {u"Constructor", fvtConstructor},
  };
  for (const auto& t : kTypes) FScript->AddType(t.Name, t.Kind);
}

void TvxSysFunctions::AddConstants() {
  FScript->AddConst(u"True", u"Boolean", Variant(true));
  FScript->AddConst(u"False", u"Boolean", Variant(false));
  // The constant nil is the Integer 0 in a Variant and so differs from Null, which holds the
  // separate null value.
  FScript->AddConst(u"nil", u"Variant", Variant(std::int32_t{0}));
  FScript->AddConst(u"Null", u"Variant", Variant::Null());
}

void TvxSysFunctions::AddHelpers() {
  // The string helper is a new object made for this script, while the array helper is obtained
  // through CreateShared.
  FScript->Add(u"__StringHelper", new TvxStringHelper());
  FScript->Add(u"__ArrayHelper", TvxArrayHelper::CreateShared());
}

// Written by try ... except with the class name and message of what it caught.
void TvxSysFunctions::AddExceptionVariables() {
  // Both variables start as empty strings, so a script that reads them before any error was caught
  // gets an empty text.
  FScript->AddVariable(u"ExceptionClassName", u"String", Variant(String()));
  FScript->AddVariable(u"ExceptionMessage", u"String", Variant(String()));
}

void TvxSysFunctions::AddVariantKinds() {
  // The codes 8192 and 16384 are single bits above the mask 4095, so they can be combined with a
  // basic kind: 8192 + 3 = 8195, and 8195 and 4095 combined bitwise give 3 again, varInteger.
  static constexpr struct {
    const char16_t* Name;
    std::int32_t Code;
  } kKinds[] = {
      {u"varEmpty", 0},      {u"varNull", 1},      {u"varSmallint", 2},  {u"varInteger", 3},
      {u"varSingle", 4},     {u"varDouble", 5},    {u"varCurrency", 6},  {u"varDate", 7},
      {u"varOleStr", 8},     {u"varDispatch", 9},  {u"varError", 10},    {u"varBoolean", 11},
      {u"varVariant", 12},   {u"varUnknown", 13},  {u"varShortInt", 16}, {u"varByte", 17},
      {u"varWord", 18},      {u"varLongWord", 19}, {u"varInt64", 20},    {u"varStrArg", 72},
      {u"varString", 256},   {u"varAny", 257},     {u"varTypeMask", 4095}, {u"varArray", 8192},
      {u"varByRef", 16384},
  };
  for (const auto& k : kKinds) FScript->AddConst(k.Name, u"Integer", Variant(k.Code));
}

// Each call makes a new module, and its names are already in AScript when the pointer is returned.
TvxRTTIModule* vxCreateSysFunctions(TvxScript* AScript) { return new TvxSysFunctions(AScript); }

namespace {

// The system library is the first module of every program that links it.
[[maybe_unused]] const bool gRegistered = (vxRegisterRTTIModule(&vxCreateSysFunctions, true), true);

}  // namespace

}  // namespace vx
