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

TvxSourcePos TvxILParser::PropPos(const TvxXMLItem* xi) {
  int line, column;
  if (xi->PositionOf(false, line, column)) return TvxSourcePos::Of(line, column);
  return TvxSourcePos(xi->GetProp(u"pos"));
}

// Called for nearly every element built, often for one whose position the last
// call stored already (an element and the routine that builds it both locate
// it).
void TvxILParser::ErrorPos(const TvxXMLItem* xi) {
  int line, column;
  if (xi->PositionOf(false, line, column)) {
    FErrorPos = TvxSourcePos::Of(line, column);
    return;
  }
  std::u16string_view raw;
  if (!xi->PropView(u"pos", raw)) {
    FErrorPos.clear();
    return;
  }
  if (raw.find(u'&') != std::u16string_view::npos) {
    FErrorPos = TvxSourcePos(XMLToStr(String(raw)));
    return;
  }
  FErrorPos = TvxSourcePos::FromText(raw);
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
  if (!FSourceText.Source() && FParser->Size() > 0)
    FSourceText = TvxSourceSpan::Adopt(TvxSourceText::OfText(FParser->Text(), FParser->Size()));
  struct Restore {
    bool& Flag;
    ~Restore() { Flag = false; }
  } restore{FReleaseBuilt};
  try {
    DoProgram(FILScript->Root(), FProgram);
  } catch (const Exception& e) {
    // A message is what makes a compile fail: an error without one still must.
    FResult.ErrorMsg = e.Message().empty() ? e.ClassName() : e.Message();
    FResult.ErrorPos = FErrorPos.Text();
    FResult.ErrorUnit = FUnitName;
  }
}

}  // namespace vx
