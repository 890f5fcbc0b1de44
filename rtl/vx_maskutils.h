// vx_maskutils: edit masks, the input pictures of masked edit fields.
//
// An edit mask has up to three fields separated by ";":
//   1. the mask: one position per data character or literal;
//   2. the save-literals field: "0" means a field's text holds only the
//      characters typed; anything else, or no such field, means it holds the
//      literals too (the text lines up with every position of the mask);
//   3. the blank character, shown at a data position that holds nothing:
//      the field's first character, "_" without one.
//
// The mask language:
//   L  a letter, required          l  a letter, optional
//   A  a letter or digit, required a  a letter or digit, optional
//   C  any character, required     c  any character, optional
//   0  a digit, required           9  a digit, optional
//   #  a digit or "+" / "-", optional
//   >  upper-case the characters that follow (until "<")
//   <  lower-case the characters that follow (until ">"); "<>" ends either
//   !  optional characters are leading blanks: a short text lines up with the
//      end of the mask instead of its start
//   \  the next mask character is a literal
//   :  the time separator, /  the date separator (of the format settings)
//   _  a literal space
// Any other character is a literal. A ";" written as "\;" is a literal too.
#pragma once

#include <string_view>

#include "rtl/vx_string.h"
#include "rtl/vx_sysutils.h"

namespace vx {

// Value laid into EditMask: literals are written as the mask gives them; each
// data position takes the next character of Value (with the mask's case
// applied) when it fits the position, else the blank character. With saved
// literals Value is read one character per mask position (the characters
// under literals are skipped), otherwise one per data position. Characters
// beyond the mask are dropped: at the end, or at the start under "!".
String FormatMaskText(std::u16string_view EditMask, std::u16string_view Value);
String FormatMaskText(std::u16string_view EditMask, std::u16string_view Value, const TFormatSettings& fs);

}  // namespace vx
