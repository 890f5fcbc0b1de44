// What the library registers: the 68 functions in their order and categories,
// parsed from their signatures, and the dispatch by upper-case name.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "rtl/vx_unicode.h"
#include "sys_fixture.h"

using namespace vx;
using namespace vxtest;

namespace {

// Records each AddMethod call, then registers as usual.
class TRecordingScript : public TvxScript {
public:
  struct Call {
    String Syntax;
    String Category;
  };
  std::vector<Call> Calls;
  // Every registration by kind and name ("method", "const", "variable").
  std::vector<std::pair<std::string, String>> Log;

  void AddConst(const String& Name, const String& Typ, const Variant& Value) override {
    Log.emplace_back("const", Name);
    TvxScript::AddConst(Name, Typ, Value);
  }
  void AddVariable(const String& Name, const String& Typ, const Variant& Value) override {
    Log.emplace_back("variable", Name);
    TvxScript::AddVariable(Name, Typ, Value);
  }

  TvxMethodHelper* AddMethod(const String& Syntax, TvxCallMethodNewEvent CallEvent, const String& Category,
                             const String& Description) override {
    Calls.push_back({Syntax, Category});
    TvxMethodHelper* m = TvxScript::AddMethod(Syntax, std::move(CallEvent), Category, Description);
    Log.emplace_back("method", m->Name());
    return m;
  }
};

}  // namespace

TEST(SysRegistration, SixtyEightFunctionsInOrderWithTheirCategories) {
  TRecordingScript s;
  AddLibraryTypes(s);
  vxRegisterSysFunctions(&s, nullptr);
  ASSERT_EQ(s.Calls.size(), 68u);

  const char16_t* names[] = {
      u"IntToStr", u"FloatToStr", u"DateToStr", u"TimeToStr", u"DateTimeToStr", u"BoolToStr", u"VarToStr",
      u"StrToInt", u"StrToInt64", u"StrToFloat", u"StrToDate", u"StrToTime", u"StrToDateTime", u"StrToBool",
      u"Format", u"FormatFloat", u"FormatDateTime", u"FormatMaskText",
      u"EncodeDate", u"DecodeDate", u"EncodeTime", u"DecodeTime", u"Date", u"Time", u"Now", u"DayOfWeek",
      u"IsLeapYear", u"DaysInMonth",
      u"Length", u"Copy", u"Pos", u"Delete", u"DeleteStr", u"Insert", u"Uppercase", u"Lowercase", u"Trim",
      u"NameCase", u"CompareText", u"Chr", u"Ord", u"SetLength",
      u"Round", u"Trunc", u"Int", u"Frac", u"Sqrt", u"Abs", u"Sin", u"Cos", u"ArcTan", u"Tan", u"Exp", u"Ln", u"Pi",
      u"Inc", u"Dec", u"RaiseException", u"ShowMessage", u"Randomize", u"Random", u"ValidInt", u"ValidFloat",
      u"ValidDate", u"ExtractFilePath", u"CreateOleObject", u"VarArrayCreate", u"VarType"};
  struct Block {
    const char16_t* category;
    size_t count;
  } blocks[] = {{u"ctConv", 14}, {u"ctFormat", 4}, {u"ctDate", 10}, {u"ctString", 14}, {u"ctMath", 13}, {u"ctOther", 13}};
  size_t i = 0;
  for (const Block& b : blocks)
    for (size_t k = 0; k < b.count; ++k, ++i) {
      SCOPED_TRACE(s.Calls[i].Syntax.toUtf8());
      EXPECT_EQ(s.Calls[i].Category, b.category);
      auto* m = dynamic_cast<TvxMethodHelper*>(s.FindLocal(names[i]));
      ASSERT_NE(m, nullptr);
      EXPECT_EQ(m->Name(), names[i]);
      EXPECT_EQ(m->Syntax(), s.Calls[i].Syntax);
      EXPECT_EQ(m->Category(), b.category);
      EXPECT_EQ(m->Description(), names[i]);
      EXPECT_TRUE(m->OnCallNew);
    }
  // The three signatures written with a closing semicolon.
  std::vector<String> withSemicolon;
  for (const auto& c : s.Calls)
    if (c.Syntax.endsWith(u";")) withSemicolon.push_back(c.Syntax);
  EXPECT_EQ(withSemicolon, (std::vector<String>{u"function BoolToStr(B: Boolean): string;",
                                                u"function StrToBool(const S: string): Boolean;",
                                                u"function ExtractFilePath(const FileName: string): string;"}));
}

// In the library module, the functions come after the exception variables
// and before the Variant kind codes, the first methods any module registers.
TEST(SysRegistration, TheModuleRegistersThemBetweenVariablesAndKindCodes) {
  TRecordingScript s;
  s.AddRTTI();
  ASSERT_GE(s.Calls.size(), 68u);
  auto at = [&s](const char* kind, const char16_t* name) {
    for (size_t i = 0; i < s.Log.size(); ++i)
      if (s.Log[i].first == kind && s.Log[i].second == name) return static_cast<int>(i);
    return -1;
  };
  const int exceptionMessage = at("variable", u"ExceptionMessage");
  const int intToStr = at("method", u"IntToStr");
  const int varType = at("method", u"VarType");
  const int varEmpty = at("const", u"varEmpty");
  ASSERT_GE(exceptionMessage, 0);
  EXPECT_EQ(intToStr, exceptionMessage + 1);
  EXPECT_EQ(varType, intToStr + 67);
  EXPECT_EQ(varEmpty, varType + 1);
  // Their parameter kinds come from the types registered before them.
  auto* copy = dynamic_cast<TvxMethodHelper*>(s.FindLocal(u"Copy"));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Params(0)->Typ(), fvtString);
  EXPECT_EQ(copy->Params(1)->Typ(), fvtInt);
  EXPECT_EQ(copy->Typ(), fvtString);
}

// The parameter lists the routines index into: shared types count as separate
// parameters, var groups are by reference, Inc and Dec default their step to 1.
TEST_F(SysLib, SignaturesGiveTheParametersTheRoutinesRead) {
  struct Case {
    const char16_t* name;
    int kind;            // the result kind; -1 for a procedure
    const char* params;  // one letter per parameter: v var, o optional, r required
  } cases[] = {
      {u"DecodeDate", -1, "rvvv"}, {u"DecodeTime", -1, "rvvvv"}, {u"EncodeDate", fvtFloat, "rrr"},
      {u"Delete", -1, "vrr"},      {u"Insert", -1, "rvr"},       {u"SetLength", -1, "vr"},
      {u"Inc", -1, "vo"},          {u"Dec", -1, "vo"},           {u"Pi", fvtFloat, ""},
      {u"Int", fvtInt, "r"},               {u"StrToInt64", fvtInt64, "r"},       {u"Format", fvtString, "rr"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(String(c.name).toUtf8());
    TvxMethodHelper* m = Method(c.name);
    std::string shape;
    for (int i = 0; i < m->Count(); ++i) {
      TvxParamItem* p = m->Params(i);
      shape += p->IsVarParam() ? 'v' : p->IsOptional() ? 'o' : 'r';
    }
    EXPECT_EQ(shape, c.params);
    if (c.kind >= 0) {
      EXPECT_EQ(m->Typ(), c.kind);
    }
  }
  EXPECT_EQ(Method(u"Inc")->Params(1)->DefValue().AsInteger(), 1);
  EXPECT_EQ(Method(u"Dec")->Params(1)->DefValue().AsInteger(), 1);
}

// A routine compares the upper-case name exactly: another case, or a name it
// does not serve, leaves the result Empty and calls nothing.
TEST_F(SysLib, RoutinesAnswerOnlyTheirOwnUpperCaseKeys) {
  using Routine = Variant (*)(TObject*, const TClass*, const String&, TvxMethodHelper*);
  struct Case {
    Routine routine;
    const char16_t* own;      // a key the routine serves (called on IntToStr's helper)
    const char16_t* foreign;  // a key of another routine
  } cases[] = {
      {&isysrtti::CallMethod1, u"INTTOSTR", u"STRTOINT"}, {&isysrtti::CallMethod2, u"STRTOINT", u"INTTOSTR"},
      {&isysrtti::CallMethod3, u"FORMAT", u"VARTOSTR"},   {&isysrtti::CallMethod4, u"NOW", u"LENGTH"},
      {&isysrtti::CallMethod5, u"LENGTH", u"ROUND"},      {&isysrtti::CallMethod6, u"ROUND", u"PI2"},
      {&isysrtti::CallMethod7, u"VARTOSTR", u"INTTOSTR"},
  };
  TvxMethodHelper* m = Method(u"IntToStr");
  m->Params(0)->SetValue(Variant(7));
  for (const Case& c : cases) {
    SCOPED_TRACE(String(c.own).toUtf8());
    EXPECT_TRUE(c.routine(nullptr, nullptr, c.foreign, m).IsEmpty());
    EXPECT_TRUE(c.routine(nullptr, nullptr, AnsiLowerCase(c.own), m).IsEmpty());
    EXPECT_TRUE(c.routine(nullptr, nullptr, String(), m).IsEmpty());
  }
  // The routines answer their own keys; a procedure's branch gives Empty too,
  // so functions are what this checks.
  EXPECT_EQ(isysrtti::CallMethod1(nullptr, nullptr, u"INTTOSTR", m).AsString(), u"7");
  EXPECT_EQ(isysrtti::CallMethod5(nullptr, nullptr, u"LENGTH", m).AsInteger(), 1);
  EXPECT_EQ(isysrtti::CallMethod7(nullptr, nullptr, u"VARTOSTR", m).AsString(), u"7");
}
