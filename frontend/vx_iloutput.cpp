// The translator's output (see vx_iloutput.h).
#include "frontend/vx_iloutput.h"

#include "frontend/vx_xml.h"

namespace vx {

TvxILOutput::~TvxILOutput() { TruncateAfter(0); }

std::unique_ptr<TvxXMLItem> TvxILOutput::NewItem() {
  ++FMade;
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

namespace {

bool IsRoutine(const String& Name) noexcept {
  return vxSameAsciiText(Name.view(), u"procedure") || vxSameAsciiText(Name.view(), u"function");
}

}  // namespace

void TvxILOutput::Wrap(Mark At, const String& Name, const Positions& Pos) {
  auto item = NewItem();
  item->SetName(Name);
  item->SetTextAndPositions(String(), Pos.Line, Pos.Column, Pos.Has1, Pos.Line1, Pos.Column1);
  TvxXMLItem* wrapped = item.get();
  Enclose(At, std::move(item));
  if (Packing() && IsRoutine(Name)) {
    if (!FTexts) FTexts = std::make_shared<TvxXMLTextPool>();
    for (TvxXMLItem* c : wrapped->Children())
      if (!vxNameIs(c, u"parameters")) c->PackChildren(FTexts);
  }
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
  item->FItems.assign(FItems.data() + At, FItems.data() + FItems.size());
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

namespace {

// Whether Item has more than Limit descendants.
bool Larger(const TvxXMLItem* Item, std::size_t Limit) {
  std::vector<const TvxXMLItem*> work{Item};
  std::size_t count = 0;
  while (!work.empty()) {
    const TvxXMLItem* x = work.back();
    work.pop_back();
    count += x->Children().size();
    if (count > Limit) return true;
    for (const TvxXMLItem* c : x->Children())
      if (!c->Children().empty()) work.push_back(c);
  }
  return false;
}

}  // namespace

// A statement of moderate size is packed whole; a larger one (a block, a
// branch holding many statements) keeps its own children as elements and
// packs each of them in turn, so that building one statement makes elements
// of little more than that statement.
void TvxILOutput::PackStatements(TvxXMLItem* List) {
  constexpr std::size_t kWhole = 256;
  std::vector<TvxXMLItem*> work{List};
  while (!work.empty()) {
    TvxXMLItem* x = work.back();
    work.pop_back();
    for (TvxXMLItem* c : x->Children()) {
      if (c->Children().empty() || IsRoutine(c->Name())) continue;
      if (Larger(c, kWhole))
        work.push_back(c);
      else
        c->PackChildren(FTexts);
    }
  }
}

void TvxILOutput::Build(TvxXMLItem* Program) {
  Program->ReserveChildren(Program->Count() + static_cast<int>(FItems.size()) + 1);
  for (TvxXMLItem* item : FItems) Program->AddItem(item);
  FItems.clear();
  // The main block is packed statement by statement: the builder's first pass
  // reads only the names of the block's elements and the routines that stand
  // among them, and the builder frees each statement once it is built.
  if (!Packing()) return;
  if (!FTexts) FTexts = std::make_shared<TvxXMLTextPool>();
  for (TvxXMLItem* item : Program->Children())
    if (vxNameIs(item, u"compoundstmt")) PackStatements(item);
}

}  // namespace vx
