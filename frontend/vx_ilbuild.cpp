// The builder's entry: ParseILScript turns the first build error into the
// builder's result, which the script object stores.
//
// The builder walks the IL (the translator's document, or one a host handed in)
// in two passes per program or routine body: routine headings first, then
// declarations and statements in order. It never reports an error by a return
// value: each check raises through vxBuildFail, and the position reported is the
// one the builder stored last, with ErrorPos, before the check failed.
#include <memory>

#include "engine/vx_designator.h"
#include "engine/vx_script.h"
#include "frontend/vx_iilparser.h"
#include "frontend/vx_ilbuild.h"
#include "rtl/vx_exception.h"

namespace vx {

[[noreturn]] void vxBuildFail(std::u16string_view Message) { throw Exception(String(Message)); }

[[noreturn]] void vxBuildFailName(std::u16string_view Message, const String& Name) {
  String m(Message);
  m.append(u"'");
  m.append(Name.view());
  m.append(u"'");
  throw Exception(std::move(m));
}

bool vxNameIs(const TvxXMLItem* xi, std::u16string_view Name) noexcept {
  std::u16string_view n = xi->Name().view();
  if (n.size() != Name.size()) return false;
  for (std::size_t i = 0; i < n.size(); ++i) {
    char16_t a = n[i], b = Name[i];
    if (a >= u'A' && a <= u'Z') a = static_cast<char16_t>(a + 32);
    if (b >= u'A' && b <= u'Z') b = static_cast<char16_t>(b + 32);
    if (a != b) return false;
  }
  return true;
}

String TvxILParser::PropPos(const TvxXMLItem* xi) { return xi->GetProp(u"pos"); }

String TvxILParser::ItemPos(const TvxXMLItem* xi) {
  // Mostly the element ErrorPos located last: its text is shared, not made again.
  std::u16string_view raw;
  if (xi->PropView(u"pos", raw) && raw.find(u'&') == std::u16string_view::npos && FErrorPos.view() == raw)
    return FErrorPos;
  return PropPos(xi);
}

// Called for nearly every element built, often for one whose position the last
// call stored already (an element and the routine that builds it both locate
// it): an unchanged position keeps its text.
void TvxILParser::ErrorPos(const TvxXMLItem* xi) {
  std::u16string_view raw;
  if (!xi->PropView(u"pos", raw)) {
    FErrorPos.clear();
    return;
  }
  if (raw.find(u'&') != std::u16string_view::npos) {
    FErrorPos = XMLToStr(String(raw));
    return;
  }
  if (FErrorPos.view() != raw) FErrorPos = String(raw);
}

void TvxILParser::ParseILScript() {
  FWithList->Clear();
  FResult = TvxCompileResult();
  FUnitName.clear();
  FUsesList->Clear();
  FErrorPos.clear();
  FBuildDepth = 0;
  FTypesOf.clear();
  FReleaseBuilt = true;
  struct Restore {
    bool& Flag;
    ~Restore() { Flag = false; }
  } restore{FReleaseBuilt};
  try {
    DoProgram(FILScript->Root(), FProgram);
  } catch (const Exception& e) {
    // A message is what makes a compile fail: an error without one still must.
    FResult.ErrorMsg = e.Message().empty() ? e.ClassName() : e.Message();
    FResult.ErrorPos = FErrorPos;
    FResult.ErrorUnit = FUnitName;
  }
}

}  // namespace vx
