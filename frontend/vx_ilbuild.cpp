// The builder's entry: ParseILScript turns the first build error into the script
// object's error fields, and the late-binding compiler lets a designator that
// could not be resolved at compile time be built on its first use.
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

namespace {

// A deferred path is built on its first use by a translator of its own: no
// language is selected (so names must be declared), no with statement is
// active, and the designator's scope is running, so members resolve from the
// values the preceding steps hold now.
TvxDesignator* CompileLateBinding(TvxScript* Prog, const TvxXMLItem* Source) {
  TvxILParser builder(Prog);
  return builder.DoDesignator(const_cast<TvxXMLItem*>(Source), Prog, emNone);
}

// Installed with the builder: every late-bound designator was made by it.
const bool gLateBindingInstalled = (vxSetLateBindingCompiler(&CompileLateBinding), true);

}  // namespace

String TvxILParser::PropPos(const TvxXMLItem* xi) { return xi->GetProp(u"pos"); }

void TvxILParser::ErrorPos(const TvxXMLItem* xi) { FErrorPos = PropPos(xi); }

void TvxILParser::ParseILScript() {
  if (!gLateBindingInstalled || !vxGetLateBindingCompiler()) vxSetLateBindingCompiler(&CompileLateBinding);
  FWithList->Clear();
  FProgram->FErrorUnit.clear();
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
    FProgram->FErrorPos.clear();
  } catch (const Exception& e) {
    // A message is what makes a compile fail: an error without one still must.
    FProgram->FErrorMsg = e.Message().empty() ? e.ClassName() : e.Message();
    FProgram->FErrorPos = FErrorPos;
    FProgram->FErrorUnit = FUnitName;
  }
}

}  // namespace vx
