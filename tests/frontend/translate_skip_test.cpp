// Passing over grammar elements that cannot start at the next character: the
// translator records the error such an element's walk would leave instead of
// walking it. The analysis behind it is checked on known rules, and whole
// translations (IL, error message, position and unit) are compared with the
// skipping on and off, over the script tests' sources, broken at many places.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/vx_iinterpreter.h"
#include "engine/vx_itools.h"
#include "frontend/vx_iilparser.h"
#include "frontend/vx_ilgrammar.h"
#include "frontend/vx_languages.h"
#include "frontend/vx_xml.h"
#include "il_fixture.h"
#include "rtl/vx_exception.h"
#include "rtl/vx_streams.h"

using namespace vxtest;

namespace {

// The PascalScript grammar's rules, read as the translator reads them.
struct PascalRules {
  TvxXMLDocument Doc;
  std::unique_ptr<TvxGrammar> Rules;
  PascalRules() {
    TStringStream stream(vxGetLanguage(u"PascalScript"));
    Doc.LoadFromStream(&stream);
    Rules = std::make_unique<TvxGrammar>(Doc.Root());
  }
};

std::string Chars(const TvxFirstChars& f) {
  std::string r;
  for (char16_t c = 33; c < 127; ++c)
    if (f.Has(c)) r += static_cast<char>(c);
  return r;
}

TEST(SkipByFirstChar, RulesKnowTheirFirstCharactersAndHowTheyFail) {
  PascalRules g;
  TvxTokenStarts starts;
  for (char16_t c = u'A'; c <= u'Z'; ++c) {
    starts.IdentStart.Add(c);
    starts.IdentStart.Add(static_cast<char16_t>(c + 32));
  }
  starts.IdentStart.Add(u'_');
  starts.HexPrefix = u'$';
  starts.Quote = u'\'';
  const std::vector<TvxFirstChars> first = g.Rules->FirstChars(starts);
  // What the translator tests: the same sets, but every character for an
  // element it must walk whatever comes next.
  const std::vector<TvxFirstChars> skip = g.Rules->SkipChars(starts);
  std::string every;
  for (char16_t c = 33; c < 127; ++c) every += static_cast<char>(c);
  struct Case {
    const char16_t* Rule;
    const char* First;  // the printable first characters
    bool Quiet;
    const char* Error;  // the message of the error the failing walk leaves ("" none)
  };
  const Case cases[] = {
      {u"mulop", "*/AADDMMSSaaddmmss", true, ""},
      {u"relop", "<=>IIii", true, ""},
      {u"compoundstmt", "BBbb", true, ""},
      // A rule with a node takes back what its failed walk wrote.
      {u"assignstmt", "@ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz", true, ""},
      // Its operators are written only after their tokens matched.
      {u"factor", "#$'(0123456789<@ABCDEFGHIJKLMNOPQRSTUVWXYZ[_abcdefghijklmnopqrstuvwxyz", true, ""},
      // An optional switch matches nothing where nothing fits.
      {u"statement", nullptr, false, ""},
      // The block's error comes from its compound statement's reference.
      {u"block", nullptr, true, "'BEGIN' expected"},
      // The uses clause includes units whether it matched or not.
      {u"usesclause", "Uu", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(String(c.Rule).toUtf8());
    const TvxGrammarElement* e = g.Rules->FindRule(c.Rule);
    ASSERT_NE(e, nullptr);
    std::string got = Chars(first[static_cast<std::size_t>(e->Index)]);
    std::sort(got.begin(), got.end());
    if (c.First) {
      std::string want = c.First;
      std::sort(want.begin(), want.end());
      want.erase(std::unique(want.begin(), want.end()), want.end());
      EXPECT_EQ(got, want);
    }
    EXPECT_EQ(e->Quiet, c.Quiet);
    std::string tested = Chars(skip[static_cast<std::size_t>(e->Index)]);
    std::sort(tested.begin(), tested.end());
    EXPECT_EQ(tested, e->Quiet || e->QuietEmpty ? got : every);
    EXPECT_EQ(e->FailError ? e->FailError->ErrMsg.toUtf8() : std::string(), c.Error);
  }
}

// Everything a translation answers.
struct Outcome {
  bool Ok = false;
  std::string Msg, Pos, Unit, IL, Raised;
  bool operator==(const Outcome&) const = default;
};

Outcome TranslateWith(const String& Source, const String& Dir, bool Skip) {
  TvxScript script;
  script.IncludePath()->Add(Dir);
  TvxILParser p(&script);
  p.SetSkipByFirstChar(Skip);
  p.SelectLanguage(script.SyntaxType());
  Outcome o;
  try {
    o.Ok = p.MakeILScript(Source);
  } catch (const Exception& e) {
    o.Raised = e.Message().toUtf8();
  }
  o.Msg = u8(p.Result().ErrorMsg);
  o.Pos = u8(p.Result().ErrorPos);
  o.Unit = u8(p.Result().ErrorUnit);
  if (o.Ok) {
    TMemoryStream m;
    p.ILScript()->SaveToStream(&m);
    o.IL = m.Bytes();
  }
  return o;
}

// A source, and versions of it cut short and with one character taken out at
// evenly spaced places: most of those fail, each somewhere else.
std::vector<String> Variants(const String& Source) {
  std::vector<String> r{Source};
  const std::size_t n = Source.size();
  constexpr std::size_t kPlaces = 8;
  for (std::size_t k = 1; k <= kPlaces && n > 0; ++k) {
    const std::size_t at = n * k / (kPlaces + 1);
    r.push_back(Source.substr(0, at));
    r.push_back(Source.substr(0, at) + Source.substr(at + 1));
  }
  return r;
}

void ExpectAlike(const String& Source, const String& Dir, const std::string& Name, int& Failures) {
  const Outcome walked = TranslateWith(Source, Dir, false);
  const Outcome skipped = TranslateWith(Source, Dir, true);
  EXPECT_EQ(skipped, walked) << Name << ":\n"
                             << Source.toUtf8() << "\nwalked: " << walked.Msg << " at " << walked.Pos
                             << "\nskipped: " << skipped.Msg << " at " << skipped.Pos;
  if (!walked.Ok) ++Failures;
}

TEST(SkipByFirstChar, TranslatesAsTheFullWalkDoes) {
  const char* const sources[] = {
      "",
      "begin",
      "begin x := ",
      "begin x := 1 +",
      "begin if then end.",
      "begin if a then else b end.",
      "begin x := (((((1 end.",
      "var a: array[1..] of Integer; begin end.",
      "begin case x of 1: ; 2 else end end.",
      "begin x := <some text> end.",
      "begin x := <unclosed end.",
      "begin f(1,, 2); a[1 := 2 end.",
      "begin x := -; y := not end.",
      "begin { a comment } (* another *) x := 1 // line\n; end.",
      "begin \xc3\xa4 := 1; x := \xd0\xb6 end.",
      "begin x := 1 end",
      "procedure P(; begin end; begin end.",
      "function F(a: Integer): ; begin end; begin end.",
      "const c = ; begin end.",
      "begin try x := 1 finally end; try except end end.",
      "uses 'missing_unit.pas'; begin end.",
      "#language PascalScript\r\nbegin x := 1 end.",
      "begin while do ; repeat until ; for i := 1 to do ; end.",
      "begin x := $; y := #; z := 'open end.",
  };
  int failures = 0;
  for (const char* s : sources) ExpectAlike(Crlf(s), String(), s, failures);

  int files = 0;
  const std::filesystem::path root(VX_SCRIPT_TESTS_DIR);
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    if (entry.path().extension() != ".pas") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const String source = Crlf(text.str());
    const String dir = String::fromUtf8(entry.path().parent_path().string());
    for (const String& v : Variants(source)) ExpectAlike(v, dir, entry.path().filename().string(), failures);
    ++files;
  }
  // The comparison covers many sources and many failing ones.
  EXPECT_GT(files, 40);
  EXPECT_GT(failures, 300);
}

TEST(SkipByFirstChar, StopsAtTheSameNestingLimit) {
  // Nesting just short of and just past the interpreter's depth limit: a
  // skipped walk must not let through what the full walk refuses, nor refuse
  // what it lets through. The limit is found by halving with the full walk.
  struct Nest {
    const char *Prefix, *Open, *Middle, *Close, *Suffix;
  };
  const Nest nests[] = {
      {"begin x := ", "(", "1", ")", " end."},
      {"begin ", "begin ", "", "end ", "end."},
      {"begin ", "if a then ", "b", "", " end."},
      {"begin x := ", "not ", "a", "", " end."},
      {"begin x := ", "a[", "1", "]", " end."},
      {"begin x := ", "-(", "", "", ""},
  };
  for (const Nest& c : nests) {
    auto source = [&](int n) {
      std::string s = c.Prefix;
      for (int i = 0; i < n; ++i) s += c.Open;
      s += c.Middle;
      for (int i = 0; i < n; ++i) s += c.Close;
      return Crlf(s + c.Suffix);
    };
    int lo = 1, hi = 2000;  // lo translates (or fails otherwise), hi is too deep
    ASSERT_EQ(TranslateWith(source(hi), String(), false).Msg, "Nesting too deep") << c.Open;
    while (hi - lo > 1) {
      const int mid = (lo + hi) / 2;
      (TranslateWith(source(mid), String(), false).Msg == "Nesting too deep" ? hi : lo) = mid;
    }
    for (int n : {lo - 1, lo, hi, hi + 1}) {
      const Outcome walked = TranslateWith(source(n), String(), false);
      const Outcome skipped = TranslateWith(source(n), String(), true);
      EXPECT_EQ(skipped, walked) << c.Open << " x " << n << ": " << walked.Msg << " at " << walked.Pos << " / "
                                 << skipped.Msg << " at " << skipped.Pos;
    }
  }
}

}  // namespace
