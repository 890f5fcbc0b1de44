// Edit masks: a text laid into a mask (FormatMaskText).
#include <gtest/gtest.h>

#include "rtl/vx_maskutils.h"

using namespace vx;

TEST(MaskText, TextsLaidIntoMasks) {
  TFormatSettings fs = DefaultFormatSettings();
  fs.DateSeparator = u'-';
  fs.TimeSeparator = u'.';
  struct Case {
    const char16_t* mask;
    const char16_t* value;
    const char16_t* result;
  } cases[] = {
      // Without saved literals the text holds only the data characters.
      {u"000-0000;0;_", u"5551234", u"555-1234"},
      {u"000-0000;0;_", u"55", u"55_-____"},
      {u"000-0000;0;*", u"", u"***-****"},
      // With saved literals it lines up with every position of the mask.
      {u"000-0000;1;_", u"555-1234", u"555-1234"},
      {u"000-0000;1;_", u"5551234", u"555-234_"},
      {u"000-0000", u"555x1234", u"555-1234"},
      {u"000-0000;;_", u"555x1234", u"555-1234"},
      // The blank character: the third field's first character.
      {u"00-00;0; ", u"1", u"1 -  "},
      {u"00-00;0;", u"1", u"1_-__"},
      // A character that does not fit its position, or a blank, is shown blank.
      {u"000;0;_", u"a1b", u"_1_"},
      {u"000;0;_", u"1 3", u"1_3"},
      {u"000;0;#", u"1#3", u"1#3"},
      {u"LLL;0;_", u"a1Ж", u"a_Ж"},
      {u"AAA;0;_", u"a1-", u"a1_"},
      {u"aaa;0;_", u"Z9.", u"Z9_"},
      {u"CcC;0;_", u"-.+", u"-.+"},
      {u"999;0;_", u"12", u"12_"},
      {u"###;0;_", u"+1-", u"+1-"},
      // Case: > upper, < lower, <> neither.
      {u">LL<ll;0;_", u"abCD", u"ABcd"},
      {u">L<>L;0;_", u"ab", u"Ab"},
      {u">LLL;0;_", u"жёя", u"ЖЁЯ"},
      // "!" lines a short text up with the end, and cuts a long one at the start.
      {u"!999;0;_", u"7", u"__7"},
      {u"!00-00;0;_", u"123", u"_1-23"},
      {u"!00;0;_", u"1234", u"34"},
      {u"00;0;_", u"1234", u"12"},
      // Literals: escaped mask characters, the separators of the settings, "_".
      {u"\\0\\\\00;0;_", u"12", u"0\\12"},
      {u"00\\;00;0;_", u"1234", u"12;34"},
      {u"00:00;0;_", u"1234", u"12.34"},
      {u"00/00/0000;0;_", u"01022024", u"01-02-2024"},
      {u"00_00;0;*", u"1234", u"12 34"},
      {u"(000);0;_", u"12", u"(12_)"},
      {u"", u"abc", u""},
      {u"00\\", u"12", u"12"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(String(c.mask).toUtf8() + " <- " + String(c.value).toUtf8());
    EXPECT_EQ(FormatMaskText(c.mask, c.value, fs), c.result);
  }
}

// The overload without settings reads the process-wide record.
TEST(MaskText, UsesTheProcessSettings) {
  TFormatSettings fs = DefaultFormatSettings();
  fs.DateSeparator = u'.';
  TFormatSettingsScope pin(fs);
  EXPECT_EQ(FormatMaskText(u"00/00;0;_", u"1231"), u"12.31");
}
