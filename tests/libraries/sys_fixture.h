// A script object that sees the system library's functions, and calls made the
// way a script makes them: the method item is found through the scope chain,
// its parameters are given the argument values (optional ones their defaults,
// as the builder fills them in), and its value is read.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>

#include "engine/vx_iinterpreter.h"
#include "libraries/vx_isysrtti_functions.h"
#include "rtl/vx_exception.h"
#include "rtl/vx_sysutils.h"

namespace vxtest {

using namespace vx;

// The type names and constants the library registers before its functions,
// so the signatures get their parameter kinds.
inline void AddLibraryTypes(TvxScript& s) {
  for (const char16_t* name : {u"Byte", u"Word", u"Integer", u"Longint", u"Cardinal", u"TColor", u"TAlphaColor"})
    s.AddType(name, fvtInt);
  s.AddType(u"Int64", fvtInt64);
  s.AddType(u"Boolean", fvtBool);
  for (const char16_t* name : {u"Real", u"Single", u"Double", u"Extended", u"Currency", u"TDate", u"TTime",
                               u"TDateTime"})
    s.AddType(name, fvtFloat);
  s.AddType(u"Char", fvtChar);
  s.AddType(u"String", fvtString);
  s.AddType(u"Variant", fvtVariant);
  s.AddType(u"Pointer", fvtVariant);
  s.AddType(u"Array", fvtArray);
  s.AddType(u"Constructor", fvtConstructor);
  s.AddConst(u"True", u"Boolean", Variant(true));
  s.AddConst(u"False", u"Boolean", Variant(false));
  s.AddConst(u"nil", u"Variant", Variant(0));
  s.AddConst(u"Null", u"Variant", Variant::Null());
}

// A value for a trace: its text, or its kind when it has none.
inline String Show(const Variant& v) {
  try {
    return v.AsString();
  } catch (const Exception&) {
    return VarTypeAsText(v.VarType());
  }
}

class SysLib : public ::testing::Test {
protected:
  TFormatSettingsScope pin{DefaultFormatSettings()};
  TvxScript lib;
  TvxScript script;
  TvxMethodHelper* last = nullptr;

  SysLib() {
    AddLibraryTypes(lib);
    vxRegisterSysFunctions(&lib, nullptr);
    script.SetParent(&lib);
  }

  TvxMethodHelper* Method(const String& name) {
    auto* m = dynamic_cast<TvxMethodHelper*>(script.Find(name));
    if (!m) throw Exception(u"no library function " + name);
    return m;
  }

  Variant Call(const String& name, std::initializer_list<Variant> args = {}) {
    last = Method(name);
    int i = 0;
    for (const Variant& a : args) last->Params(i++)->SetValue(a);
    for (; i < last->Count(); ++i) last->Params(i)->SetValue(last->Params(i)->DefValue());
    return last->GetValue();
  }

  // Calls of one function each, and the value (kind included) each must give.
  struct Expect {
    const char16_t* function;
    std::initializer_list<Variant> args;
    Variant result;
  };
  void Check(std::initializer_list<Expect> rows) {
    for (const Expect& row : rows) {
      Variant r = Call(row.function, row.args);
      String trace = String(row.function) + u"(" + (row.args.size() ? Show(*row.args.begin()) : String()) + u")";
      EXPECT_EQ(r.VarType(), row.result.VarType()) << trace.toUtf8();
      EXPECT_TRUE(VarEquals(r, row.result)) << trace.toUtf8() << " gave " << Show(r).toUtf8();
    }
  }

  // What the last call left in parameter i (a var argument's new value).
  Variant Out(int i) { return last->Params(i)->GetValue(); }

  // The class name of the error the call raises; empty when it raises none.
  String Raises(const String& name, std::initializer_list<Variant> args = {}) {
    try {
      Call(name, args);
    } catch (const Exception& e) {
      return e.ClassName();
    }
    return String();
  }
};

inline Variant Array(std::initializer_list<Variant> items) { return Variant::ArrayOf(items); }

}  // namespace vxtest
