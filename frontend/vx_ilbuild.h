// vx_ilbuild: what the builder's files share and nothing outside them needs.
//
// The builder is split by IL family (declarations, expressions and designators,
// statements); the pieces here are the one error funnel, the nesting guard and
// the case-blind comparison of element names.
#pragma once

#include <cstring>
#include <string_view>

#include "frontend/vx_iilparser.h"
#include "frontend/vx_xml.h"
#include "rtl/vx_exception.h"
#include "rtl/vx_string.h"

namespace vx {

// Every build error leaves through here: a general Exception with Message,
// reported by ParseILScript at the position last stored with ErrorPos.
[[noreturn]] void vxBuildFail(std::u16string_view Message);
// Message followed by the quoted name: «Undeclared identifier: 'x'».
[[noreturn]] void vxBuildFailName(std::u16string_view Message, const String& Name);

// IL element and attribute names are matched without regard to case; the
// vocabulary is ASCII, so the comparison is too.
// Most tests fail on the length or match exactly (the translator writes names
// as the builder spells them), so those are decided inline.
bool vxSameAsciiText(std::u16string_view A, std::u16string_view B) noexcept;
// (The exact match compares bytes: with the name a literal of known length
// that is a few loads, where comparing characters one by one is a loop.)
inline bool vxNameIs(const TvxXMLItem* xi, std::u16string_view Name) noexcept {
  const std::u16string_view n = xi->Name().view();
  if (n.size() != Name.size()) return false;
  if (Name.empty()) return true;
  // First characters that differ in more than the case bit differ in any case.
  if (n[0] != Name[0]) return ((n[0] ^ Name[0]) & ~0x20) == 0 && vxSameAsciiText(n, Name);
  if (std::memcmp(n.data(), Name.data(), Name.size() * sizeof(char16_t)) == 0) return true;
  return vxSameAsciiText(n, Name);
}

// A finalised designator of the kind variable, string element or array
// element moved into the class that short-cuts it (D is freed then); any other
// comes back as it is.
TvxDesignator* vxSpecialiseDesignator(TvxDesignator* D);

// A path kept for late binding: a copy of its IL element, built on first use
// by the compiler (vx_ilcompiler).
class TvxILLateSource final : public TvxLateBindingSource {
public:
  explicit TvxILLateSource(const TvxXMLItem* xi) { Item.Assign(xi); }
  TvxXMLItem Item;
};

// One level of builder nesting for as long as it lives.
class TvxBuildDepth {
public:
  explicit TvxBuildDepth(TvxILParser& P) : FDepth(P.FBuildDepth) {
    if (++FDepth > vxMaxBuildDepth) {
      --FDepth;
      throw EStackOverflow(String(SNestingTooDeep));
    }
  }
  ~TvxBuildDepth() { --FDepth; }
  TvxBuildDepth(const TvxBuildDepth&) = delete;
  TvxBuildDepth& operator=(const TvxBuildDepth&) = delete;

private:
  int& FDepth;
};

}  // namespace vx
