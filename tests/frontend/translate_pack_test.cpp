// Packing each routine as soon as it is translated changes where the IL is
// kept, not what it is: a packed translation writes the same IL, and builds
// with the same outcome, as one that keeps every element.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/vx_iinterpreter.h"
#include "frontend/vx_iilparser.h"
#include "frontend/vx_xml.h"
#include "il_fixture.h"
#include "rtl/vx_exception.h"
#include "rtl/vx_streams.h"

using namespace vxtest;

namespace {

// Everything a translation and the build after it answer.
struct Outcome {
  bool Ok = false;
  std::string Msg, Pos, Unit, IL, Raised;
  std::string BuildMsg, BuildPos, BuildUnit;
  int Items = 0;
  bool operator==(const Outcome&) const = default;
};

Outcome TranslateWith(const String& Source, const String& Dir, bool Pack, bool Build) {
  TvxScript script;
  script.IncludePath()->Add(Dir);
  TvxILParser p(&script);
  p.SetPackRoutines(Pack);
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
  if (!o.Ok) return o;
  if (Build) {
    p.ParseILScript();
    o.BuildMsg = u8(p.Result().ErrorMsg);
    o.BuildPos = u8(p.Result().ErrorPos);
    o.BuildUnit = u8(p.Result().ErrorUnit);
    o.Items = script.Count();
  } else {
    // Writing makes every packed routine elements again.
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

struct Tally {
  int Sources = 0, Failed = 0, BuildFailed = 0;
};

void ExpectAlike(const String& Source, const String& Dir, const std::string& Name, Tally& T) {
  for (const bool build : {false, true}) {
    const Outcome kept = TranslateWith(Source, Dir, false, build);
    const Outcome packed = TranslateWith(Source, Dir, true, build);
    EXPECT_EQ(packed, kept) << Name << (build ? " (built)" : " (written)") << ":\n"
                            << Source.toUtf8() << "\nkept: " << kept.Msg << kept.BuildMsg << " at " << kept.Pos
                            << kept.BuildPos << "\npacked: " << packed.Msg << packed.BuildMsg << " at "
                            << packed.Pos << packed.BuildPos;
    if (!kept.Ok) ++T.Failed;
    if (build && !kept.BuildMsg.empty()) ++T.BuildFailed;
  }
  ++T.Sources;
}

}  // namespace

TEST(PackRoutines, TranslatesAndBuildsAsKeepingEveryElement) {
  const char* const sources[] = {
      // Routines calling each other before and after their declaration, nested
      // routines, routines among statements.
      "function A(x: Integer): Integer; begin Result := B(x) + 1 end;\n"
      "function B(x: Integer): Integer; begin if x > 0 then Result := A(x - 1) else Result := 0 end;\n"
      "begin ShowMessage(IntToStr(A(3))) end.",
      "procedure Outer(a: Integer; var b: String);\n"
      "var t: Integer;\n"
      "  procedure Inner(c: Integer = 2);\n"
      "  const k = 3;\n"
      "    function Deepest: Integer; begin Result := k end;\n"
      "  begin t := c * Deepest end;\n"
      "begin Inner(a); Inner; b := IntToStr(t) end;\n"
      "var s: String;\n"
      "begin Outer(4, s); ShowMessage(s) end.",
      "begin\n  procedure Among; begin end;\n  Among\nend.",
      // Build errors inside routine bodies and headings, first and later ones.
      "procedure P; begin x := 1 end; procedure Q; begin y := 2 end; begin end.",
      "procedure P; begin end; procedure P; begin end; begin end.",
      "function F(a: NoType): Integer; begin end; begin end.",
      "procedure P; var a: Integer; a: String; begin end; begin end.",
      "procedure P; begin P(1, 2, 3) end; begin end.",
      "function F: Integer; begin Result := 'text' end; begin end.",
      // Texts that need escaping, angle-bracket calls, empty bodies.
      "procedure P(s: String = '<\"&>'); begin s := s + '\r' + <a b> end; begin P end.",
      "procedure P; begin end; function F: Integer; begin end; begin end.",
  };
  Tally tally;
  for (const char* s : sources)
    for (const String& v : Variants(Crlf(s))) ExpectAlike(v, String(), s, tally);
  // A main block large enough to be packed statement by statement, inside
  // branches and blocks, with a routine among its statements and errors at
  // its start, in its middle and at its end.
  std::string big = "var t: Integer;\nbegin\n  if t = 0 then begin\n";
  for (int i = 0; i < 120; ++i) {
    big += "    t := t + " + std::to_string(i) + " * (t mod 3);\n";
    if (i == 60) big += "    procedure Among; begin t := 1 end;\n    begin Among; t := -t end;\n";
  }
  big += "  end else t := 2;\n  ShowMessage(IntToStr(t))\nend.";
  const std::string broken[] = {
      big,
      std::string(big).replace(big.find("t := t + 0"), 1, "u"),
      std::string(big).replace(big.find("t := t + 70"), 1, "u"),
      std::string(big).replace(big.find("IntToStr(t)"), 8, "NoSuchFn"),
  };
  for (const std::string& b : broken) ExpectAlike(Crlf(b), String(), "large main block", tally);

  int files = 0;
  const std::filesystem::path root(VX_SCRIPT_TESTS_DIR);
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    if (entry.path().extension() != ".pas") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const String source = Crlf(text.str());
    const String dir = String::fromUtf8(entry.path().parent_path().string());
    for (const String& v : Variants(source)) ExpectAlike(v, dir, entry.path().filename().string(), tally);
    ++files;
  }
  // The comparison covers many sources, many failing translations and builds.
  EXPECT_GT(files, 40);
  EXPECT_GT(tally.Failed, 300);
  EXPECT_GT(tally.BuildFailed, 50);
}

// A translation that packs leaves its routines packed until something looks
// at them; one that does not (the default), or that has not yet made as many
// elements as it was told to wait for, leaves elements.
TEST(PackRoutines, OnlyRoutinesArePackedAndOnlyWhenAsked) {
  const String source = Crlf(
      "var g: Integer;\n"
      "function F(a: Integer): Integer; var t: Integer; begin t := a; Result := t end;\n"
      "begin g := F(1) end.");
  // The function is complete after some 30 elements (with those of failed
  // rules): it is packed when the translation was told to wait for 10, not
  // when told to wait for 1000.
  struct Case {
    const char* Name;
    bool Pack;
    std::size_t After;
    bool Packed;
  };
  for (const Case& c : {Case{"kept", false, 0, false}, Case{"packed", true, 0, true},
                        Case{"packed after 10", true, 10, true}, Case{"not yet packed", true, 1000, false}}) {
    SCOPED_TRACE(c.Name);
    const bool pack = c.Packed;
    TvxScript script;
    TvxILParser p(&script);
    p.SetPackRoutines(c.Pack, c.After);
    p.SelectLanguage(script.SyntaxType());
    ASSERT_TRUE(p.MakeILScript(source));
    const TvxXMLItem* root = p.ILScript()->Root();
    const TvxXMLItem* f = root->Items(root->Find(u"function"));
    const TvxXMLItem* body = f->Items(f->Find(u"compoundstmt"));
    const TvxXMLItem* params = f->Items(f->Find(u"parameters"));
    const TvxXMLItem* var = f->Items(f->Find(u"var"));
    const TvxXMLItem* main = root->Items(root->Find(u"compoundstmt"));
    EXPECT_EQ(body->ChildrenPacked(), pack);
    EXPECT_EQ(var->ChildrenPacked(), pack);
    EXPECT_FALSE(params->ChildrenPacked());  // the builder's first pass reads these
    EXPECT_FALSE(main->ChildrenPacked());
    EXPECT_EQ(body->Count(), 2);
    EXPECT_FALSE(body->ChildrenPacked());
  }
}
