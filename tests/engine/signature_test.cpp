// Signature texts of host methods: kinds, parameter groups, defaults, malformed texts.
#include <gtest/gtest.h>

#include <memory>

#include "member_fixtures.h"
#include "rtl/vx_exception.h"

using namespace vx;
using namespace vxtest;

namespace {

// Each test gets a new fixture and so a new script with the basic types. A constant added in one
// test, such as Answer, is not visible in another.
struct Signatures : ::testing::Test {
  TvxScript s;
  void SetUp() override { AddBasicTypes(s); }
  // Takes ownership of the raw result, so tests need not delete it. Errors from the parser pass
  // straight through, which the tests of malformed texts rely on.
  std::unique_ptr<TvxCustomVariable> Parse(const String& text) {
    return std::unique_ptr<TvxCustomVariable>(ParseMethodSyntax(text, &s));
  }
};

struct ParamCase {
  const char16_t* name;
  TvxVarType typ;
  bool optional;
  bool byRef;
  // Null means that no default value is expected.
  Variant def;
};

// The count is checked first, because ASSERT returns from this helper and so keeps the loop from
// asking for parameters that do not exist. The calling test goes on with its next case. ASSERT
// also requires the helper to return void.
void ExpectParams(const TvxCustomVariable& m, std::initializer_list<ParamCase> params, const String& text) {
  ASSERT_EQ(m.Count(), static_cast<int>(params.size())) << text.toUtf8();
  int i = 0;
  for (const ParamCase& c : params) {
    TvxParamItem* p = m.Params(i++);
    EXPECT_EQ(p->Name(), c.name) << text.toUtf8();
    EXPECT_EQ(p->Typ(), c.typ) << text.toUtf8() << " " << p->Name().toUtf8();
    EXPECT_EQ(p->IsOptional(), c.optional) << text.toUtf8() << " " << p->Name().toUtf8();
    EXPECT_EQ(p->IsVarParam(), c.byRef) << text.toUtf8() << " " << p->Name().toUtf8();
    // The kind of value is compared on its own, so an integer 5 cannot pass for a floating 5.0.
    // The value is compared only when a default is expected.
    EXPECT_EQ(p->DefValue().VarType(), c.def.VarType()) << text.toUtf8() << " " << p->Name().toUtf8();
    if (!c.def.IsNull()) {
      EXPECT_TRUE(VarEquals(p->DefValue(), c.def)) << text.toUtf8() << " " << p->Name().toUtf8();
    }
  }
}

}  // namespace

// A procedure has type fvtClass and an empty type name. A class result such as TvxXMLItem is
// fvtClass too but keeps its name, so both columns are needed to tell them apart. Kind words match
// in any case, while method names keep their spelling.
TEST_F(Signatures, KindNameAndResultType) {
  struct Case {
    const char16_t* text;
    const char16_t* name;
    TvxVarType typ;
    const char16_t* typeName;
    bool macro;
  } cases[] = {
      {u"function IntToStr(i: Integer): String", u"IntToStr", fvtString, u"String", false},
      {u"FUNCTION Pi: Extended", u"Pi", fvtFloat, u"Extended", false},
      {u"procedure Randomize", u"Randomize", fvtClass, u"", false},
      {u"function Add(const S: string): Integer;", u"Add", fvtInt, u"Integer", false},
      {u"function Create: Constructor", u"Create", fvtConstructor, u"Constructor", false},
      {u"function Add: TvxXMLItem", u"Add", fvtClass, u"TvxXMLItem", false},
      // The macro prefix is written joined to the kind word.
      {u"macroprocedure Trace(s: String)", u"Trace", fvtClass, u"", true},
      {u"MacroFunction Source(s: String): String", u"Source", fvtString, u"String", true},
      // Any kind word other than "function" makes a procedure.
      {u"constructor Create", u"Create", fvtClass, u"", false},
  };
  for (const Case& c : cases) {
    auto m = Parse(c.text);
    EXPECT_EQ(m->Name(), c.name) << String(c.text).toUtf8();
    EXPECT_EQ(m->Typ(), c.typ) << String(c.text).toUtf8();
    EXPECT_EQ(m->TypeName(), c.typeName) << String(c.text).toUtf8();
    EXPECT_EQ(m->IsMacro(), c.macro) << String(c.text).toUtf8();
  }
}

// Names separated by commas share the type and the var mark of their group, up to the next ";". A
// default goes to the last name only: in "a, b: Integer = 5", b is optional and a is not. A const
// mark does not make a parameter by-reference.
TEST_F(Signatures, ParameterGroups) {
  const Variant null = Variant::Null();
  struct Case {
    const char16_t* text;
    // The list does not own its elements. They live as long as the table only because it is a
    // braced local aggregate; copying the cases into a container that outlives it, or giving Case
    // a constructor, would leave the lists dangling.
    std::initializer_list<ParamCase> params;
  } cases[] = {
      {u"function F(a, b: Integer = 5): Integer",
       {{u"a", fvtInt, false, false, null}, {u"b", fvtInt, true, false, Variant(5)}}},
      {u"procedure DecodeDate(Date: TDateTime; var Year, Month, Day: Word)",
       {{u"Date", fvtClass, false, false, null},
        {u"Year", fvtInt, false, true, null},
        {u"Month", fvtInt, false, true, null},
        {u"Day", fvtInt, false, true, null}}},
      {u"procedure P(const s: String; VAR n: Integer)",
       {{u"s", fvtString, false, false, null}, {u"n", fvtInt, false, true, null}}},
      // The host's composed signatures.
      {u"procedure Screen_Cursor(sCursor:string='crDefault');", {{u"sCursor", fvtString, true, false, Variant(u"crDefault")}}},
      {u"function Files_List_Get(List: TStrings; FullNameMask: string='*.*'; YesFileNamesOnly: boolean=true):integer;",
       {{u"List", fvtClass, false, false, null},
        {u"FullNameMask", fvtString, true, false, Variant(u"*.*")},
        {u"YesFileNamesOnly", fvtBool, true, false, Variant(true)}}},
      // Parameters without a type are dropped; "()" is an empty list.
      {u"procedure P()", {}},
      {u"procedure P(a)", {}},
      {u"procedure P(a: Integer; b)", {{u"a", fvtInt, false, false, null}}},
      // Comments and line ends are skipped like in a script.
      {u"procedure P(a: Integer { first }; // note\n b: String (* last *))",
       {{u"a", fvtInt, false, false, null}, {u"b", fvtString, false, false, null}}},
  };
  for (const Case& c : cases) {
    auto m = Parse(c.text);
    ExpectParams(*m, c.params, c.text);
  }
  // Only a counts, since b has a default.
  EXPECT_EQ(Parse(u"function F(a, b: Integer = 5): Integer")->GetNumberOfRequiredParams(), 1);
}

// A default is turned into a value while the signature is parsed. "$" marks hexadecimal, so -$10
// is -16. 3000000000 is above 2147483647 and needs 64 bits. #65 is the character A, which joins
// the quoted b to give "Ab".
TEST_F(Signatures, DefaultValues) {
  // Registered before parsing, so that a default can refer to it by name, in either case.
  s.AddConst(u"Answer", u"Integer", Variant(42));
  struct Case {
    const char16_t* def;
    Variant expect;
  } cases[] = {
      {u"7", Variant(7)},
      {u"$FF", Variant(255)},
      {u"-5", Variant(-5)},
      {u"-$10", Variant(-16)},
      {u"1.5", Variant(1.5)},
      {u"3000000000", Variant(std::int64_t{3000000000})},
      {u"'it''s'", Variant(u"it's")},
      {u"#65'b'", Variant(u"Ab")},
      {u"Answer", Variant(42)},
      {u"answer", Variant(42)},
      {u"False", Variant(false)},
      {u"NoSuchName", Variant::Null()},
  };
  for (const Case& c : cases) {
    // The parameter is declared Variant so that the default keeps the type of its own literal,
    // which is what the table compares.
    String text = u"procedure P(x: Variant = " + String(c.def) + u")";
    auto m = Parse(text);
    ASSERT_EQ(m->Count(), 1) << text.toUtf8();
    const Variant& got = m->Params(0)->DefValue();
    EXPECT_EQ(got.VarType(), c.expect.VarType()) << text.toUtf8();
    if (!c.expect.IsNull()) {
      EXPECT_TRUE(VarEquals(got, c.expect)) << text.toUtf8();
    }
    // Holds for NoSuchName as well, whose default is Null: it is the "=" that makes a parameter
    // optional, not the value found.
    EXPECT_TRUE(m->Params(0)->IsOptional());
  }
}

// The name is kept as written for display, and the upper-case form must fold letters beyond ASCII
// too.
TEST_F(Signatures, CyrillicNamesKeepTheirUpperCase) {
  auto m = Parse(u"procedure Экран_Курсор(курсор: String)");
  EXPECT_EQ(m->Name(), u"Экран_Курсор");
  EXPECT_EQ(m->UppercaseName(), u"ЭКРАН_КУРСОР");
  ASSERT_EQ(m->Count(), 1);
  EXPECT_EQ(m->Params(0)->Name(), u"курсор");
}

// Several of these texts end before the closing parenthesis, so a parser that merely reads on
// until it meets one would never stop. Each has to end in EConvertError.
TEST_F(Signatures, MalformedTextsRaiseInsteadOfLooping) {
  const char16_t* texts[] = {
      u"procedure P(a: Integer",         // ends inside the list
      u"procedure P(a: Integer;",        //
      u"procedure P(a",                  //
      u"procedure P(a,",                 //
      u"procedure P(a: Integer = ",      // nothing after "="
      u"procedure P(a: Integer = )",     //
      u"procedure P(a: String = 'open)",  // unterminated text
      u"procedure P(a: Integer = - 5)",  // the sign must touch the number
      u"procedure P(a: Integer = 5 6)",  // two values
      u"procedure P(1a: Integer)",       // a digit where a name belongs
      u"procedure P(a: Integer x)",      // a word after the type
      u"procedure P(a; b: Integer)",     // ";" among the names
      u"procedure",                      // no name
      u"",                               //
  };
  // Anything after the closing parenthesis is ignored.
  EXPECT_EQ(Parse(u"procedure P(a: Integer) whatever ; ?")->Count(), 1);
  for (const char16_t* text : texts) {
    // Built outside the macro so that the same string can also label a failure.
    String t(text);
    EXPECT_THROW(Parse(t), EConvertError) << t.toUtf8();
  }
}

TEST_F(Signatures, ErrorNamesTheSignature) {
  // Caught by hand because the message itself is checked, which EXPECT_THROW cannot do. FAIL
  // covers the case where nothing is thrown.
  try {
    Parse(u"function F(a: Integer");
    FAIL() << "no error";
  } catch (const EConvertError& e) {
    // The message quotes the whole signature as it was passed in, not just the part where parsing
    // stopped.
    EXPECT_EQ(e.Message(), u"Invalid method declaration: 'function F(a: Integer'");
  }
}
