// Limits of the translator: source nested thousands deep ends in an ordinary
// syntax error, never in a stack overflow of the process.
#include <gtest/gtest.h>

#include <string>

#include "il_fixture.h"

using namespace vxtest;

namespace {

std::string Repeat(const std::string& s, int n) {
  std::string r;
  r.reserve(s.size() * n);
  for (int i = 0; i < n; ++i) r += s;
  return r;
}

// Prefix + Open × n + Middle + Close × n + Suffix.
struct NestCase {
  const char* Name;
  const char* Prefix;
  const char* Open;
  const char* Middle;
  const char* Close;
  const char* Suffix;
};

const NestCase kNests[] = {
    {"brackets", "begin x := ", "(", "1", ")", " end."},
    {"compound statements", "begin ", "begin ", "", "end ", "end."},
    {"if chains", "begin ", "if a then ", "b", "", " end."},
    {"not", "begin x := ", "not ", "a", "", " end."},
    {"indexes", "begin x := ", "a[", "1", "]", " end."},
    {"unclosed brackets", "begin x := ", "(", "", "", ""},
};

TEST(TranslateLimits, DeepNestingIsAnOrdinaryError) {
  for (const NestCase& c : kNests) {
    SCOPED_TRACE(c.Name);
    auto source = [&](int n) {
      return c.Prefix + Repeat(c.Open, n) + c.Middle + Repeat(c.Close, n) + c.Suffix;
    };
    if (*c.Suffix) {
      Translation shallow = Translate(source(100));
      EXPECT_TRUE(shallow.Ok) << shallow.Pos << " " << shallow.Msg;
    }
    Translation deep = Translate(source(100000));
    EXPECT_FALSE(deep.Ok);
    EXPECT_EQ(deep.Msg, "Nesting too deep");
    EXPECT_EQ(deep.Pos.rfind("1:", 0), 0u) << deep.Pos;
  }
}

}  // namespace
