// vx_ilbuild: what the builder's files share and nothing outside them needs.
//
// The builder is split by IL family (declarations, expressions and designators,
// statements); the pieces here are the one error funnel and the nesting guard
// (element names are compared with vxNameIs of vx_xml.h).
#pragma once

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
