// vx_iloutput: the lines the grammar interpreter writes.
//
// Translation writes the intermediate program as a list of XML lines: opening
// tags, closing tags, leaves, and whole translated units. Three things happen to
// the list besides appending: a node wraps what an element produced by putting
// an opening line in front of it (at the element's mark, the list's end when the
// element began), a failing node rule deletes everything after its mark, and a
// uses clause replaces its file leaves by the units they name.
//
// Wrapping inserts in front of everything a rule produced, and rules enclose
// each other to the depth of the source's nesting, so a plain array would move
// each line once per enclosing node. The list is therefore singly linked through
// a pool: a mark is the entry that was last when the element began, insertion
// after it costs O(1) whatever follows, and deletion cuts the tail off and
// recycles it. A mark never names an entry that is deleted or moved while its
// element is still running: later elements only touch what comes after it.
//
// Internal to the front end.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "rtl/vx_string.h"

namespace vx {

class TvxXMLItem;

class TvxILOutput {
public:
  using Mark = std::int32_t;

  TvxILOutput();
  ~TvxILOutput();
  TvxILOutput(const TvxILOutput&) = delete;
  TvxILOutput& operator=(const TvxILOutput&) = delete;

  // The current end of the list: what an element remembers when it begins.
  Mark Tail() const noexcept { return FTail; }
  bool Empty() const noexcept { return FEntries[0].Next < 0; }

  // Attrs is the escaped attribute text, e.g. «text="a" pos="1:6"».
  void AppendLeaf(const String& Name, const String& Attrs) { Link(FTail, Alloc(Leaf, Name, Attrs)); }
  void AppendClose(const String& Name) { Link(FTail, Alloc(Close, Name, String())); }
  // Puts an opening tag directly after At, i.e. in front of everything that
  // was appended since At was the tail.
  void InsertOpen(Mark At, const String& Name, const String& Attrs) { Link(At, Alloc(Open, Name, Attrs)); }
  // «<uses unit="NAME">», the unit's program (none for an empty or failed
  // unit), «</uses>», directly after At. Returns the last of the three.
  Mark InsertUnit(Mark At, const String& UnitName, std::unique_ptr<TvxXMLItem> UnitProgram);
  // Deletes everything after At.
  void TruncateAfter(Mark At);

  // The leaves after At, in order (a uses clause's file leaves).
  std::vector<Mark> LeavesAfter(Mark At) const;
  const String& Attrs(Mark Entry) const noexcept { return FEntries[Entry].Attrs; }

  // Builds the elements the lines describe as children of Program; the units'
  // programs move into the tree, so this is done once.
  void Build(TvxXMLItem* Program);
  // The lines as text, one per entry (a unit counts as one line), for tests and
  // diagnostics.
  std::vector<String> Lines() const;

private:
  enum Kind : unsigned char { Head, Open, Close, Leaf, Unit };
  struct Entry {
    Kind K = Head;
    Mark Next = -1;
    std::int32_t UnitIndex = -1;  // Unit: index into FUnits
    String Name;
    String Attrs;
  };

  Mark Alloc(Kind K, const String& Name, const String& Attrs);
  void Link(Mark After, Mark E) noexcept;

  std::deque<Entry> FEntries;   // entry 0 is the head of the list; grows without moving entries
  Mark FTail = 0;
  Mark FFree = -1;              // recycled entries, linked through Next
  std::vector<std::unique_ptr<TvxXMLItem>> FUnits;
};

}  // namespace vx
