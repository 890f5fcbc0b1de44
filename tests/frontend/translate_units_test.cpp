// Units named in a uses clause: where they land in the IL, each one once per
// program, mutual use, errors inside units, and unit files along the include path.
#include <gtest/gtest.h>

#include <filesystem>
#include <cctype>
#include <fstream>
#include <map>
#include <string>

#include "il_fixture.h"
#include "rtl/vx_exception.h"

using namespace vxtest;

namespace {

// Searching goes on one character after each hit, so overlapping matches count too. Callers pass
// the opening tag with its trailing blank, which keeps closing tags out of the count.
int Count(const std::string& s, const std::string& what) {
  int n = 0;
  for (size_t p = s.find(what); p != std::string::npos; p = s.find(what, p + 1)) ++n;
  return n;
}

// The cast matters: tolower is undefined for negative values, which a plain char can hold.
std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// A script object whose units come from a table (names ignore case, as unit
// names do); it counts the requests by the name asked for.
class Units : public ::testing::Test {
protected:
  void SetUp() override {
    Script.OnGetUnit = [this](TvxScript*, const String& name, String& text) {
      // Counted under the spelling of the request, before the lookup, so a.pas and A.PAS would be
      // separate entries.
      ++Requests[u8(name)];
      // Only the requested name is lowered, so the keys of Sources must be written in lower case.
      auto it = Sources.find(Lower(u8(name)));
      // An unknown name yields empty text, which the translation accepts as an empty unit and not
      // as an error.
      text = it == Sources.end() ? String() : Crlf(it->second);
    };
  }
  TvxScript Script;
  std::map<std::string, std::string> Sources;
  std::map<std::string, int> Requests;
};

TEST_F(Units, IncludedInReverseOrderWhereTheClauseStands) {
  Sources = {{"a.pas", "var x: Integer; begin end."}, {"b.pas", "const c = 1; begin end."}};
  // Positions inside a unit count in that unit's own text: x of a.pas is at 1:5 there, while the
  // main begin is at 1:24, behind the clause.
  Translation t = Translate("uses 'a.pas', 'b.pas'; begin end.", &Script);
  ASSERT_TRUE(t.Ok) << t.Pos << " " << t.Msg;
  EXPECT_EQ(t.IL, R"IL(<program>
  <uses unit="b.pas">
    <program>
      <const pos="1:7">
        <ident text="c" pos="1:8"/>
        <expr pos="1:11" pos1="1:12">
          <number text="1" pos="1:12"/>
        </expr>
      </const>
      <compoundstmt pos="1:14"/>
      <types/>
    </program>
  </uses>
  <uses unit="a.pas">
    <program>
      <var pos="1:5">
        <ident text="x" pos="1:6"/>
        <type text="Integer" pos="1:15"/>
      </var>
      <compoundstmt pos="1:17"/>
      <types/>
    </program>
  </uses>
  <compoundstmt pos="1:24"/>
  <types/>
</program>
)IL");
}

TEST_F(Units, EachUnitOncePerProgramAndMutualUseDoesNotRecurse) {
  Sources = {{"a.pas", "uses 'b.pas'; begin end."},
             {"b.pas", "uses 'a.pas', 'c.pas'; begin end."},
             {"c.pas", "uses 'B.PAS'; begin end."}};
  // A.PAS is taken first and asks for b.pas, which takes its own last name, c.pas. There B.PAS is
  // already known, and so is a.pas back in b. The main program then finds c.pas and a.pas done,
  // which leaves three elements.
  Translation t = Translate("uses 'a.pas', 'c.pas', 'A.PAS'; begin end.", &Script);
  ASSERT_TRUE(t.Ok) << t.Pos << " " << t.Msg;
  // The last name comes first: A.PAS, then inside it b, inside b c.
  EXPECT_EQ(Count(t.IL, "<uses "), 3) << t.IL;
  EXPECT_LT(t.IL.find("unit=\"A.PAS\""), t.IL.find("unit=\"b.pas\""));
  EXPECT_LT(t.IL.find("unit=\"b.pas\""), t.IL.find("unit=\"c.pas\""));
  // A repeated name does not even reach the hook: the keys show the first spelling used, and each
  // count is 1.
  EXPECT_EQ(Requests, (std::map<std::string, int>{{"A.PAS", 1}, {"b.pas", 1}, {"c.pas", 1}}));
  EXPECT_EQ(Count(t.IL, "<file"), 0);
}

TEST_F(Units, AnEmptyUnitIsAnEmptyUsesElement) {
  Translation t = Translate("uses 'e.pas'; begin end.", &Script);
  ASSERT_TRUE(t.Ok) << t.Pos << " " << t.Msg;
  EXPECT_NE(t.IL.find("<uses unit=\"e.pas\"/>"), std::string::npos) << t.IL;
}

TEST_F(Units, AnErrorInAUnitNamesTheInnermostUnit) {
  Sources = {{"a.pas", "uses 'bad.pas'; begin end."}, {"bad.pas", "begin\n  x := ;\nend."}};
  Translation t = Translate("uses 'a.pas';\nbegin end.", &Script);
  EXPECT_FALSE(t.Ok);
  EXPECT_EQ(t.Msg, "Expression expected");
  // Line and column are those of bad.pas, where the semicolon is the eighth character of the
  // second line.
  EXPECT_EQ(t.Pos, "2:8");
  EXPECT_EQ(t.Unit, "bad.pas");

  // The next translation of a correct main program forgets the unit.
  Sources["bad.pas"] = "begin end.";
  Script.OnGetUnit = nullptr;
  // The same script object is used again, so a unit name left over from the failure would show in
  // t.Unit.
  t = Translate("begin end.", &Script);
  EXPECT_TRUE(t.Ok);
  EXPECT_EQ(t.Unit, "");
}

TEST_F(Units, ChainsOfUnits) {
  for (int i = 0; i < 20; ++i) Sources["u" + std::to_string(i)] = "uses 'u" + std::to_string(i + 1) + "'; begin end.";
  Sources["u20"] = "begin end.";
  Translation t = Translate("uses 'u0'; begin end.", &Script);
  ASSERT_TRUE(t.Ok) << t.Pos << " " << t.Msg;
  // u0 to u20 make 21. Each unit adds two levels, its uses and its program element, so u0 stands
  // at depth 1 and u20 at 1 + 2 * 20 = 41, which gives the 82 blanks searched for below.
  EXPECT_EQ(Count(t.IL, "<uses "), 21);
  // Each unit inside the one that uses it.
  EXPECT_NE(t.IL.find(std::string(2 * 41, ' ') + "<uses unit=\"u20\">"), std::string::npos);

  // Thousands deep it ends in an ordinary error inside some unit.
  for (int i = 20; i < 3000; ++i)
    Sources["u" + std::to_string(i)] = "uses 'u" + std::to_string(i + 1) + "'; begin end.";
  t = Translate("uses 'u0'; begin end.", &Script);
  EXPECT_FALSE(t.Ok);
  EXPECT_EQ(t.Msg, "Nesting too deep");
  // Tests only that the name starts with u, so the exact depth of the limit is left open.
  EXPECT_EQ(t.Unit.rfind("u", 0), 0u) << t.Unit;
}

// Unit files along the include path, in a scratch directory of the test's own.
class UnitFiles : public ::testing::Test {
protected:
  void SetUp() override {
    Dir = std::filesystem::temp_directory_path() /
          ("vx_units_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(Dir / "first");
    std::filesystem::create_directories(Dir / "second");
  }
  void TearDown() override { std::filesystem::remove_all(Dir); }
  // The temporary stream is closed at the end of the statement, so the text is on disk before a
  // translation reads it.
  void Write(const std::filesystem::path& file, const std::string& text) { std::ofstream(file) << text; }
  String Path(const char* sub) { return String::fromUtf8((Dir / sub).string()); }

  std::filesystem::path Dir;
  TvxScript Script;
};

TEST_F(UnitFiles, FoundInTheFirstDirectoryThatHasThem) {
  Write(Dir / "second" / "u.pas", "var y: Integer;\nbegin end.\n");
  Script.IncludePath()->Clear();
  Script.IncludePath()->Add(Path("first"));
  // One directory is given without a closing slash and one with it; both forms must work.
  Script.IncludePath()->Add(Path("second") + u"/");
  Translation t = Translate("uses 'u.pas'; begin end.", &Script);
  ASSERT_TRUE(t.Ok) << t.Pos << " " << t.Msg;
  EXPECT_NE(t.IL.find("<ident text=\"y\" pos=\"1:6\"/>"), std::string::npos) << t.IL;

  Write(Dir / "first" / "u.pas", "var z: Integer;\nbegin end.\n");
  // Same script, same unit name: finding z instead of y shows that the path is searched anew for
  // each translation.
  t = Translate("uses 'u.pas'; begin end.", &Script);
  ASSERT_TRUE(t.Ok) << t.Pos << " " << t.Msg;
  EXPECT_NE(t.IL.find("<ident text=\"z\" pos=\"1:6\"/>"), std::string::npos) << t.IL;
}

TEST_F(UnitFiles, AMissingFileRaisesItsFileError) {
  Script.IncludePath()->Clear();
  Script.IncludePath()->Add(Path("first"));
  try {
    // A missing file leaves Translate as an exception, not as a Translation with Ok false.
    Translate("uses 'none.pas'; begin end.", &Script);
    ADD_FAILURE() << "no error";
  } catch (const EFOpenError& e) {
    EXPECT_NE(u8(e.Message()).find("none.pas"), std::string::npos) << u8(e.Message());
  }
}

}  // namespace
