// vx_syncolour: how the script editor decides the colour of every character.
//
// The editor recolours the whole text after every edit, in one pass over the
// lines joined with CR LF: a token scanner that knows the comment, string and
// keyword rules of six source languages writes one attribute code per text
// character. Codes are the TCharAttr values; a control character (a tab, say)
// keeps its own code, so it belongs to none of the attributes. The codes are
// kept in one buffer aligned with the joined text, so a 10,000-line script costs
// one allocation, not one per line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "rtl/vx_string.h"

namespace vx {

enum TSyntaxType { stPascal = 0, stCpp = 1, stJs = 2, stVB = 3, stSQL = 4, stText = 5 };

enum TCharAttr { caNo = 0, caText = 1, caBlock = 2, caComment = 3, caKeyword = 4, caString = 5 };

// A set of TCharAttr values, bit n for value n.
using TCharAttrs = std::uint8_t;
constexpr TCharAttrs CharAttrBit(TCharAttr a) { return static_cast<TCharAttrs>(1u << a); }

// The set a stored code stands for: its own bit below 8, nothing from 8 on
// (codes 6 and 7 are control characters whose bits name no attribute).
constexpr TCharAttrs CharAttrSet(std::uint8_t code) {
  return code < 8 ? static_cast<TCharAttrs>(1u << code) : TCharAttrs(0);
}

// The comma-separated keyword list of a language, all lower case ("" for stText).
std::u16string_view SynKeywordList(TSyntaxType type);

// The attribute line of every text line.
class TvxSynAttrLines {
public:
  // Recolours `lines` as the text of `type` (CreateSynArray).
  void Create(const std::vector<String>& lines, TSyntaxType type);

  int Count() const { return static_cast<int>(FStart.size()); }
  // Code of column x (1-based) of line index i (0-based); caNo outside.
  std::uint8_t Code(int i, int x) const {
    if (i < 0 || i >= Count() || x < 1 || x > FLength[i]) return caNo;
    return FCodes[FStart[i] + x - 1];
  }
  // The attribute line of line index i as digits, "1113444" ('#' for codes
  // above 9); tests and dumps read it.
  std::string Line(int i) const;

private:
  std::u16string FJoined;            // the joined text, kept to reuse its memory
  std::vector<std::uint8_t> FCodes;  // aligned with the joined text
  std::vector<std::uint32_t> FStart;
  std::vector<std::int32_t> FLength;
};

}  // namespace vx
