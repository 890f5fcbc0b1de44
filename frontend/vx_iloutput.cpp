// The translator's output list (see vx_iloutput.h).
#include "frontend/vx_iloutput.h"

#include "frontend/vx_xml.h"

namespace vx {

TvxILOutput::TvxILOutput() { FEntries.emplace_back(); }

TvxILOutput::~TvxILOutput() = default;

TvxILOutput::Mark TvxILOutput::Alloc(Kind K, const String& Name, const String& Attrs) {
  Mark m;
  if (FFree >= 0) {
    m = FFree;
    FFree = FEntries[m].Next;
  } else {
    m = static_cast<Mark>(FEntries.size());
    FEntries.emplace_back();
  }
  Entry& e = FEntries[m];
  e.K = K;
  e.Next = -1;
  e.UnitIndex = -1;
  e.Name = Name;
  e.Attrs = Attrs;
  return m;
}

void TvxILOutput::Link(Mark After, Mark E) noexcept {
  FEntries[E].Next = FEntries[After].Next;
  FEntries[After].Next = E;
  if (FTail == After) FTail = E;
}

TvxILOutput::Mark TvxILOutput::InsertUnit(Mark At, const String& UnitName, std::unique_ptr<TvxXMLItem> UnitProgram) {
  // The name goes in as the source wrote it (already in escaped form).
  Mark open = Alloc(Open, u"uses", u"unit=\"" + UnitName + u"\"");
  Link(At, open);
  Mark last = open;
  if (UnitProgram) {
    Mark unit = Alloc(Unit, u"program", String());
    FEntries[unit].UnitIndex = static_cast<std::int32_t>(FUnits.size());
    FUnits.push_back(std::move(UnitProgram));
    Link(last, unit);
    last = unit;
  }
  Mark close = Alloc(Close, u"uses", String());
  Link(last, close);
  return close;
}

void TvxILOutput::TruncateAfter(Mark At) {
  Mark first = FEntries[At].Next;
  if (first < 0) return;
  // The cut-off chain runs from first to the old tail: hand it to the free list.
  FEntries[FTail].Next = FFree;
  FFree = first;
  FEntries[At].Next = -1;
  FTail = At;
}

std::vector<TvxILOutput::Mark> TvxILOutput::LeavesAfter(Mark At) const {
  std::vector<Mark> r;
  for (Mark m = FEntries[At].Next; m >= 0; m = FEntries[m].Next)
    if (FEntries[m].K == Leaf) r.push_back(m);
  return r;
}

void TvxILOutput::Build(TvxXMLItem* Program) {
  std::vector<TvxXMLItem*> open{Program};
  for (Mark m = FEntries[0].Next; m >= 0; m = FEntries[m].Next) {
    Entry& e = FEntries[m];
    switch (e.K) {
      case Open:
      case Leaf: {
        TvxXMLItem* item = open.back()->Add();
        item->SetName(e.Name);
        item->SetText(e.Attrs);
        if (e.K == Open) open.push_back(item);
        break;
      }
      case Close:
        if (open.size() > 1) open.pop_back();
        break;
      case Unit:
        open.back()->AddItem(FUnits[e.UnitIndex].release());
        break;
      case Head:
        break;
    }
  }
}

std::vector<String> TvxILOutput::Lines() const {
  std::vector<String> r;
  for (Mark m = FEntries[0].Next; m >= 0; m = FEntries[m].Next) {
    const Entry& e = FEntries[m];
    String attrs = e.Attrs.empty() ? String() : u" " + e.Attrs;
    switch (e.K) {
      case Open: r.push_back(u"<" + e.Name + attrs + u">"); break;
      case Leaf: r.push_back(u"<" + e.Name + attrs + u"/>"); break;
      case Close: r.push_back(u"</" + e.Name + u">"); break;
      case Unit: r.push_back(u"<program>…</program>"); break;
      case Head: break;
    }
  }
  return r;
}

}  // namespace vx
