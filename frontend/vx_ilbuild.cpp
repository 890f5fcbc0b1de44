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

bool vxSameAsciiText(std::u16string_view A, std::u16string_view B) noexcept {
  if (A.size() != B.size()) return false;
  for (std::size_t i = 0; i < A.size(); ++i) {
    char16_t a = A[i], b = B[i];
    if (a >= u'A' && a <= u'Z') a = static_cast<char16_t>(a + 32);
    if (b >= u'A' && b <= u'Z') b = static_cast<char16_t>(b + 32);
    if (a != b) return false;
  }
  return true;
}

const String& TvxILParser::PositionText(int Line, int Column) {
  if (FNumberPos.empty() || Line != FNumberLine || Column != FNumberColumn) {
    char16_t buf[24];
    char16_t* const end = buf + 24;
    char16_t* p = end;
    // Two digits a step.
    static constexpr char kPairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    auto put = [&](int v) {
      const bool negative = v < 0;
      auto u = negative ? 0u - static_cast<unsigned>(v) : static_cast<unsigned>(v);
      while (u >= 100) {
        const unsigned k = (u % 100) * 2;
        u /= 100;
        *--p = static_cast<char16_t>(kPairs[k + 1]);
        *--p = static_cast<char16_t>(kPairs[k]);
      }
      if (u >= 10) {
        *--p = static_cast<char16_t>(kPairs[u * 2 + 1]);
        *--p = static_cast<char16_t>(kPairs[u * 2]);
      } else {
        *--p = static_cast<char16_t>(u'0' + u);
      }
      if (negative) *--p = u'-';
    };
    put(Column);
    *--p = u':';
    put(Line);
    FNumberPos = String(std::u16string_view(p, static_cast<std::size_t>(end - p)));
    FNumberLine = Line;
    FNumberColumn = Column;
  }
  return FNumberPos;
}

String TvxILParser::PropPos(const TvxXMLItem* xi) {
  int line, column;
  if (xi->PositionOf(false, line, column)) return PositionText(line, column);
  return xi->GetProp(u"pos");
}

String TvxILParser::ItemPos(const TvxXMLItem* xi) {
  int line, column;
  if (xi->PositionOf(false, line, column)) return PositionText(line, column);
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
  int line, column;
  if (xi->PositionOf(false, line, column)) {
    FErrorPos = PositionText(line, column);
    return;
  }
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
