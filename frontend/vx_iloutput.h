// vx_iloutput: the elements the grammar interpreter writes.
//
// Translation writes the intermediate program as a sequence of finished XML
// elements. Three things happen to it besides appending a leaf: a node wraps
// what an element produced by moving everything appended since the element's
// mark into a new element, a failing node rule deletes everything after its
// mark, and a uses clause replaces its file leaves by the units they name.
//
// Every change keeps the sequence a list of whole elements, so it is kept as
// the top-level elements only, and a mark is their number when the element
// began. A mark never names a place that is deleted or moved while its element
// is still running: later elements only touch what comes after it. Wrapping
// moves the wrapped elements' pointers once, into a child list allocated at its
// final size, and the tree that results is the program itself: nothing is
// copied when the translation succeeds.
//
// Internal to the front end.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "rtl/vx_string.h"

namespace vx {

class TvxXMLItem;
class TvxXMLArena;

class TvxILOutput {
public:
  using Mark = std::int32_t;

  TvxILOutput() = default;
  // Elements are made in Arena (not owned) from now on; null: on the heap.
  void SetArena(TvxXMLArena* Arena) noexcept { FArena = Arena; }
  // Destroys what was not built into a program.
  ~TvxILOutput();
  TvxILOutput(const TvxILOutput&) = delete;
  TvxILOutput& operator=(const TvxILOutput&) = delete;

  // The current end of the sequence: what an element remembers when it begins.
  Mark Tail() const noexcept { return static_cast<Mark>(FItems.size()); }
  bool Empty() const noexcept { return FItems.empty(); }

  // Attrs is the escaped attribute text, e.g. «text="a" pos="1:6"».
  void AppendLeaf(const String& Name, String Attrs);
  // Encloses everything appended since At was the tail in a new element.
  void Wrap(Mark At, const String& Name, String Attrs);

  // An element's pos, and pos1 when Has1, as numbers: the element's text is
  // made from them when something reads it (TvxXMLItem::SetTextAndPositions).
  struct Positions {
    int Line = 0, Column = 0;
    bool Has1 = false;
    int Line1 = 0, Column1 = 0;
  };
  // A leaf with the attributes text, of the value Value, and pos.
  void AppendValueLeaf(const String& Name, String Value, const Positions& At);
  // As Wrap, for a node with no attributes but its positions.
  void Wrap(Mark At, const String& Name, const Positions& Pos);
  // Appends «<uses unit="NAME">» holding the unit's program (nothing for an
  // empty or failed unit).
  void AppendUnit(const String& UnitName, std::unique_ptr<TvxXMLItem> UnitProgram);
  // Deletes everything after At.
  void TruncateAfter(Mark At);

  // The attribute texts of the leaves after At, at any depth, in order (a uses
  // clause's file leaves).
  std::vector<String> LeafAttrsAfter(Mark At) const;

  // Moves the elements into Program as its children, so this is done once.
  void Build(TvxXMLItem* Program);

private:
  std::vector<TvxXMLItem*> FItems;  // the top-level elements, owned
  TvxXMLArena* FArena = nullptr;

  std::unique_ptr<TvxXMLItem> NewItem();
  // Moves everything after At into Item, which takes their place.
  void Enclose(Mark At, std::unique_ptr<TvxXMLItem> Item);
};

}  // namespace vx
