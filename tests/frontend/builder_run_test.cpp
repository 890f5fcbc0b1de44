// Scripts compiled through TvxScript and run: statements, routines, arrays,
// strings, sets, with, exceptions.
#include "tests/frontend/builder_fixture.h"

namespace vxtest {
namespace {

class BuilderRun : public ScriptTest {};

TEST_F(BuilderRun, VariablesAssignmentIfAndLoop) {
  Run(R"(var i, total: Integer; s: String;
begin
  total := 0;
  for i := 1 to 10 do
    if i mod 2 = 0 then total := total + i else s := s + 'x';
  while total > 20 do total := total - 7;
end.)");
  EXPECT_EQ(Text(u"total"), "16");
  EXPECT_EQ(Text(u"s"), "xxxxx");
  EXPECT_EQ(Text(u"i"), "10");
}

}  // namespace
}  // namespace vxtest
