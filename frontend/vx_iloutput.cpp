// The translator's output (see vx_iloutput.h).
#include "frontend/vx_iloutput.h"

#include "frontend/vx_xml.h"

namespace vx {

TvxILOutput::~TvxILOutput() { TruncateAfter(0); }

std::unique_ptr<TvxXMLItem> TvxILOutput::NewItem() {
  return std::unique_ptr<TvxXMLItem>(FArena ? FArena->NewItem() : new TvxXMLItem());
}

void TvxILOutput::AppendLeaf(const String& Name, String Attrs) {
  auto item = NewItem();
  item->SetName(Name);
  item->SetText(std::move(Attrs));
  FItems.push_back(item.get());
  item.release();
}

void TvxILOutput::AppendValueLeaf(const String& Name, String Value, const Positions& At) {
  auto item = NewItem();
  item->SetName(Name);
  item->SetValueAndPosition(std::move(Value), At.Line, At.Column);
  FItems.push_back(item.get());
  item.release();
}

void TvxILOutput::Wrap(Mark At, const String& Name, const Positions& Pos) {
  auto item = NewItem();
  item->SetName(Name);
  item->SetTextAndPositions(String(), Pos.Line, Pos.Column, Pos.Has1, Pos.Line1, Pos.Column1);
  Enclose(At, std::move(item));
}

void TvxILOutput::Wrap(Mark At, const String& Name, String Attrs) {
  auto item = NewItem();
  item->SetName(Name);
  item->SetText(std::move(Attrs));
  Enclose(At, std::move(item));
}

void TvxILOutput::Enclose(Mark At, std::unique_ptr<TvxXMLItem> item) {
  // Room for the new element where the wrapped ones were, made before anything
  // moves; it grows the list geometrically (an exact reserve would copy the
  // whole list again at the next append).
  if (FItems.size() == FItems.capacity()) FItems.reserve(FItems.size() * 2 + 16);
  // The wrapped elements are the sequence's own, in no tree: they move into
  // the new element's list as they are.
  item->FItems.assign(FItems.data() + At, FItems.data() + FItems.size(), FArena);
  for (TvxXMLItem* c : item->FItems) c->FParent = item.get();
  FItems.resize(static_cast<std::size_t>(At));
  FItems.push_back(item.release());
}

void TvxILOutput::AppendUnit(const String& UnitName, std::unique_ptr<TvxXMLItem> UnitProgram) {
  // The name goes in as the source wrote it (already in escaped form).
  auto item = NewItem();
  item->SetName(u"uses");
  item->SetText(u"unit=\"" + UnitName + u"\"");
  if (UnitProgram) item->AddItem(UnitProgram.release());
  FItems.push_back(item.get());
  item.release();
}

void TvxILOutput::TruncateAfter(Mark At) {
  while (FItems.size() > static_cast<std::size_t>(At)) {
    delete FItems.back();
    FItems.pop_back();
  }
}

// Only AppendLeaf makes an element whose attribute text begins with its text
// attribute; wrapped nodes begin with pos and unit elements with unit, and
// either may be empty.
std::vector<String> TvxILOutput::LeafAttrsAfter(Mark At) const {
  std::vector<String> r;
  std::vector<const TvxXMLItem*> work(FItems.rbegin(), FItems.rend() - At);
  while (!work.empty()) {
    const TvxXMLItem* x = work.back();
    work.pop_back();
    if (x->Count() == 0 && x->Text().startsWith(u"text=\"")) r.push_back(x->Text());
    work.insert(work.end(), x->Children().rbegin(), x->Children().rend());
  }
  return r;
}

void TvxILOutput::Build(TvxXMLItem* Program) {
  Program->ReserveChildren(Program->Count() + static_cast<int>(FItems.size()) + 1);
  for (TvxXMLItem* item : FItems) Program->AddItem(item);
  FItems.clear();
}

}  // namespace vx
