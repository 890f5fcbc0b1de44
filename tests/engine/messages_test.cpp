// Completion of the one-argument engine messages.
#include <gtest/gtest.h>

#include "engine/vx_iconst.h"

using namespace vx;

TEST(EngineMessages, FormatCompletesOneArgument) {
  struct Case {
    std::u16string_view fmt, arg, expected;
  } cases[] = {
      {SLangNotFound, u"BasicScript", u"Language 'BasicScript' not found"},
      {SClassError, u"TList", u"Class TList does not have a default property"},
      {SComponentAssignError, u"Caption", u"Can not assign value to component field Caption"},
      {SComponentError, u"Кнопка1", u"Component with name Кнопка1 not found"},
      // the argument is inserted verbatim, never expanded again
      {SLangNotFound, u"%s%%", u"Language '%s%%' not found"},
      {SLangNotFound, u"", u"Language '' not found"},
      // only the first %s takes the argument; %% is a percent sign
      {u"%s and %s", u"x", u"x and %s"},
      {u"100%% %s", u"sure", u"100% sure"},
      // texts without a placeholder come back unchanged, a lone % included
      {SIncompatibleTypes, u"x", u"Incompatible types"},
      {u"50%", u"x", u"50%"},
      {u"%d %s", u"x", u"%d x"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(vxFormatMessage(c.fmt, c.arg), c.expected) << String(c.fmt).toUtf8() << " / " << String(c.arg).toUtf8();
}
