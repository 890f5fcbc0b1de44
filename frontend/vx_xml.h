// vx_xml: the engine's small XML dialect — element trees, documents, and the
// byte-level reader and writer behind them.
//
// Grammars and intermediate programs are kept as trees of TvxXMLItem. The
// dialect has elements, attributes and comments only: no text content, no
// CDATA, no entities beyond numeric character references. An element does not
// parse its attributes into a map; it keeps the raw attribute text of its tag
// (escaped, e.g. «text="abc" pos="1:2"») and GetProp/SetProp search that text.
//
// Trees can be arbitrarily deep when built in code: destroying, copying
// (Assign) and writing them never recurse. Reading refuses documents nested
// deeper than vxXMLMaxDepth, so everything downstream of the reader can rely on
// a bounded depth.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "rtl/vx_object.h"
#include "rtl/vx_streams.h"
#include "rtl/vx_string.h"

namespace vx {

class TvxXMLDocument;
class TvxXMLDocumentRoot;
class TvxXMLItem;

// Memory for the many elements a translation writes: fixed-size slots carved
// from 64 KB chunks, each slot naming its chunk. An element made in an arena
// is deleted like any other (delete, Clear, a parent's destruction); only its
// memory goes back to the arena instead of the heap. A chunk whose elements
// are all gone is given back to the heap at once (the builder frees each
// routine's elements once it is built, and the objects it builds take that
// memory); slots freed in a chunk that still holds elements are used again
// before a new chunk is taken (a failed grammar rule deletes what it wrote).
// The child lists of the elements a translation wraps are carved from the
// chunk being filled too, each naming its chunk as a slot does.
// The owner lets go with Abandon: the arena goes once no element of it is left,
// so an element that outlives its translation stays valid. An arena belongs to
// one thread, as the documents it serves do.
class TvxXMLArena {
public:
  static TvxXMLArena* Create() { return new TvxXMLArena(); }
  TvxXMLArena(const TvxXMLArena&) = delete;
  TvxXMLArena& operator=(const TvxXMLArena&) = delete;

  // A new empty element in this arena.
  TvxXMLItem* NewItem();
  void Abandon() noexcept;

private:
  friend class TvxXMLItem;
  friend class TvxXMLChildren;
  struct Chunk;
  TvxXMLArena() = default;
  ~TvxXMLArena() = default;
  void* Allocate();
  void Release(Chunk* C, void* Slot) noexcept;
  void Link(Chunk* C) noexcept;
  void Unlink(Chunk* C) noexcept;

  Chunk* FCurrent = nullptr;  // the chunk being filled
  Chunk* FPartial = nullptr;  // other chunks with free slots, doubly linked
  std::size_t FChunks = 0;    // chunks not yet given back
  bool FAbandoned = false;
};

// Owns an arena the way a unique_ptr would, abandoning it at the end.
class TvxXMLArenaRef {
public:
  TvxXMLArenaRef() = default;
  ~TvxXMLArenaRef() { Reset(); }
  TvxXMLArenaRef(const TvxXMLArenaRef&) = delete;
  TvxXMLArenaRef& operator=(const TvxXMLArenaRef&) = delete;
  TvxXMLArena* Get() {
    if (!FArena) FArena = TvxXMLArena::Create();
    return FArena;
  }
  void Reset() noexcept {
    if (FArena) FArena->Abandon();
    FArena = nullptr;
  }

private:
  TvxXMLArena* FArena = nullptr;
};

// The deepest element nesting the reader accepts (the root is level 1).
constexpr int vxXMLMaxDepth = 10000;

// The escaped form of an attribute value: line feed, carriage return, double
// quote, "<", ">" and "&" become decimal character references, so every text
// reads back as it was; everything else is kept.
String StrToXML(const String& s);
// The value of an escaped attribute text: "&#N;" (N decimal, 0..65535) becomes
// the character N and "&quot;" a double quote; any other "&" stays as it is
// (so values written before "&" was escaped still read as they were meant).
String XMLToStr(const String& s);

// An element's child list: the interface of a vector of element pointers in
// two words. Half the elements of an intermediate program have no children
// and a quarter one, so the first child is kept in the list itself (in place
// of the pointer to its memory); only a longer list takes memory of its own.
class TvxXMLChildren {
public:
  using value_type = TvxXMLItem*;
  using iterator = TvxXMLItem**;
  using const_iterator = TvxXMLItem* const*;
  using reverse_iterator = std::reverse_iterator<iterator>;
  using const_reverse_iterator = std::reverse_iterator<const_iterator>;

  TvxXMLChildren() noexcept = default;
  ~TvxXMLChildren() { FreeHeap(); }
  TvxXMLChildren(const TvxXMLChildren&) = delete;
  TvxXMLChildren& operator=(const TvxXMLChildren&) = delete;

  std::size_t size() const noexcept { return FSize; }
  std::size_t capacity() const noexcept { return FCapacity; }
  bool empty() const noexcept { return FSize == 0; }
  TvxXMLItem* operator[](std::size_t Index) const noexcept { return data()[Index]; }
  TvxXMLItem*& operator[](std::size_t Index) noexcept { return Items()[Index]; }
  TvxXMLItem* front() const noexcept { return data()[0]; }
  TvxXMLItem* back() const noexcept { return data()[FSize - 1]; }
  TvxXMLItem* const* data() const noexcept { return OnHeap() ? FWord.Data : &FWord.One; }
  iterator begin() noexcept { return Items(); }
  iterator end() noexcept { return Items() + FSize; }
  const_iterator begin() const noexcept { return data(); }
  const_iterator end() const noexcept { return data() + FSize; }
  reverse_iterator rbegin() noexcept { return reverse_iterator(end()); }
  reverse_iterator rend() noexcept { return reverse_iterator(begin()); }
  const_reverse_iterator rbegin() const noexcept { return const_reverse_iterator(end()); }
  const_reverse_iterator rend() const noexcept { return const_reverse_iterator(begin()); }

  // Room for at least Count children; a list that grows by a few at a time
  // still grows geometrically.
  void reserve(std::size_t Count) {
    if (Count > FCapacity) Grow(std::max<std::size_t>(Count, std::size_t{FCapacity} * 2));
  }
  void push_back(TvxXMLItem* Item) {
    if (FSize == FCapacity) Grow(std::size_t{FCapacity} * 2);
    Items()[FSize++] = Item;
  }
  void pop_back() noexcept { --FSize; }
  // Removes the element at Position, keeping the order of the others.
  void erase(iterator Position) noexcept {
    std::copy(Position + 1, end(), Position);
    --FSize;
  }
  // Replaces the list by the range First..Last (which must not lie in it),
  // in memory of exactly that size when the list needs memory of its own:
  // memory of Arena when it has room at hand, else of the heap.
  void assign(const_iterator First, const_iterator Last, TvxXMLArena* Arena = nullptr) {
    const auto count = static_cast<std::size_t>(Last - First);
    if (count > FCapacity) Replace(count, Arena);
    TvxXMLItem** to = Items();
    for (std::size_t i = 0; i < count; ++i) to[i] = First[i];
    FSize = static_cast<std::uint32_t>(count);
  }
  // Empties the list and gives its own memory back.
  void reset() noexcept {
    FreeHeap();
    FWord.One = nullptr;
    FSize = 0;
    FCapacity = kInline;
  }
  // Exchanges the contents of two lists.
  void swap(TvxXMLChildren& Other) noexcept;

private:
  static constexpr std::uint32_t kInline = 1;
  // The list's memory while the capacity is above kInline; the only child
  // (or nothing) otherwise.
  union Word {
    TvxXMLItem** Data;
    TvxXMLItem* One;
  } FWord{.One = nullptr};
  std::uint32_t FSize = 0;
  std::uint32_t FCapacity = kInline;

  bool OnHeap() const noexcept { return FCapacity > kInline; }
  TvxXMLItem** Items() noexcept { return OnHeap() ? FWord.Data : &FWord.One; }
  void FreeHeap() noexcept {
    if (OnHeap()) FreeList(FWord.Data);
  }
  void Grow(std::size_t Count);
  // Gives the list's memory back and takes memory for Count children.
  void Replace(std::size_t Count, TvxXMLArena* Arena);
  static TvxXMLItem** NewList(std::size_t Count, TvxXMLArena* Arena);
  static void FreeList(TvxXMLItem** List) noexcept;
};

// One element: a name, its raw attribute text, and owned children.
class TvxXMLItem : public TObject {
  VX_CLASS(TvxXMLItem, TObject)

public:
  TvxXMLItem() = default;
  // Destroys all descendants and leaves the parent's child list.
  ~TvxXMLItem() override;

  // Every element carries, just before it, the arena it was made in (null
  // for the heap), so that delete returns its memory to the right place.
  static void* operator new(std::size_t Size);
  static void operator delete(void* Block) noexcept;
  // True for an element made by TvxXMLArena::NewItem, false for one made with
  // new. Only for those two (every child in a tree is one of them), not for an
  // element that lives on the stack or inside another object.
  bool InArena() const noexcept;

  // A new empty child appended last.
  TvxXMLItem* Add();
  // Appends Item as the last child, taking it out of its previous parent's
  // list. Adding an item to itself or to one of its own descendants raises an
  // Exception (the tree would own itself); a nil item raises EInvalidPointer.
  void AddItem(TvxXMLItem* Item);
  // As AddItem, then moves Item to position Index. An Index outside the
  // resulting child range raises EListError before anything changes.
  void InsertItem(int Index, TvxXMLItem* Item);
  // Index of the first child named Name ignoring case (locale-aware), or -1.
  int Find(std::u16string_view Name) const;
  // That child; when there is none, a new empty child of that name is appended.
  TvxXMLItem* FindItem(std::u16string_view Name);
  int IndexOf(const TvxXMLItem* Item) const;
  // The topmost ancestor (this item when it has no parent).
  TvxXMLItem* Root();
  // Destroys all children; name, attribute text and data stay.
  void Clear();
  // Destroys the child at Index and puts in its place a copy made on the heap
  // of its name, attribute text and data, without children: for a reader
  // done with an element made in an arena, which would keep the arena's chunk
  // from going. An index outside 0..Count-1 raises EListError.
  void ReplaceByShell(int Index);
  // Clears this item, then copies Item's name, attribute text, data and a deep
  // copy of its descendants (nothing more when Item is nil). Item may be this
  // item or one of its descendants.
  void Assign(const TvxXMLItem* Item);

  // Attribute access on the raw attribute text. The name is matched ignoring
  // case at the start of the text or after a blank, followed directly by '="'.
  // Case is folded code point by code point: ASCII letters as ASCII (in every
  // locale), other characters by their locale-aware upper case, so "ß" matches
  // "ss" and "Ключ" matches "КЛЮЧ". GetProp gives the unescaped value, or ""
  // when the attribute is absent or has no closing quote.
  String GetProp(std::u16string_view Index) const;
  // The attribute's value as it stands in the attribute text (still escaped),
  // without making a String; false when GetProp would give "" for a missing
  // attribute or closing quote. The view lives as long as the attribute text.
  bool PropView(std::u16string_view Index, std::u16string_view& Raw) const;
  // Replaces the attribute in place (keeping attribute order) or appends it.
  void SetProp(std::u16string_view Index, const String& Value);
  bool PropExists(std::u16string_view Index) const;

  int Count() const noexcept { return static_cast<int>(FItems.size()); }
  // The child at Index; an index outside 0..Count-1 raises EListError.
  TvxXMLItem* Items(int Index) const;
  // Unchecked child access for hot loops over 0..Count-1.
  TvxXMLItem* operator[](std::size_t Index) const noexcept { return FItems[Index]; }
  const TvxXMLChildren& Children() const noexcept { return FItems; }
  // Room for Count children, for a caller that knows how many it will add.
  void ReserveChildren(int Count) {
    FItems.reserve(static_cast<std::size_t>(std::max(Count, 0)));
  }

  void* Data() const noexcept { return HoldsPos1() ? nullptr : FExtra.Data; }
  void SetData(void* Value) {
    if (HoldsPos1()) {
      if (!Value) return;  // it reads null already
      MakeText();
    }
    FExtra.Data = Value;
  }
  const String& Name() const noexcept { return FName; }
  void SetName(String Value) noexcept { FName = std::move(Value); }
  TvxXMLItem* Parent() const noexcept { return FParent; }
  // Leaves the old parent's child list and records the new parent without
  // adding this item to the new parent's list. The new parent does not own the
  // item: the caller adds it to a list (AddItem) or resets the parent before
  // that parent is destroyed.
  void SetParent(TvxXMLItem* Value);
  // The attribute text (made here first for an element whose positions were
  // given as numbers).
  const String& Text() const {
    if (FPosAt == kNumbers) MakeText();
    return FText;
  }
  void SetText(String Value) noexcept {
    FText = std::move(Value);
    ForgetPos1();
    FPosAt = FPos1At = 0;
  }
  // As SetText, for a writer that knows where in Value the values of the
  // first pos and pos1 attributes start (npos: it has none), the ones a
  // search by name would find: attribute look-ups of those two names then
  // take them from there without a search.
  void SetText(String Value, std::size_t PosAt, std::size_t Pos1At) noexcept {
    FText = std::move(Value);
    ForgetPos1();
    FPosAt = PosAt < kNoPos ? static_cast<std::uint16_t>(PosAt + 1) : 0;
    FPos1At = Pos1At < kNoPos ? static_cast<std::uint16_t>(Pos1At + 1) : 0;
  }
  // As SetText, for a writer that gives the positions as numbers: the text is
  // Value, a blank unless Value is empty, pos="Line:Column" and, when Has1,
  // pos1="Line1:Column1". It is put together only when something reads it;
  // PositionOf reads the numbers as they are, and look-ups of other names
  // search Value. (pos1 shares its room with the data: an element that has
  // data puts pos1 into its text at once.)
  void SetTextAndPositions(String Value, int Line, int Column, bool Has1 = false, int Line1 = 0,
                           int Column1 = 0) {
    void* const data = Data();
    FText = std::move(Value);
    FPosAt = kNumbers;
    FPos1At = Has1 ? kHas1 : 0;
    FLine = Line;
    FColumn = Column;
    if (!Has1) {
      FExtra.Data = data;
      return;
    }
    FExtra.Pos1 = {Line1, Column1};
    if (data) {
      MakeText();
      FExtra.Data = data;
    }
  }
  // As SetTextAndPositions, for an element with the attributes text, of the
  // value Value, and pos: a look-up of text gives Value itself.
  void SetValueAndPosition(String Value, int Line, int Column) {
    SetTextAndPositions(std::move(Value), Line, Column);
    FPos1At = kValue;
  }
  // The numbers of pos (Second: pos1) when they were given as numbers and the
  // text has not been made since; false otherwise (the attribute tells then).
  bool PositionOf(bool Second, int& Line, int& Column) const noexcept {
    if (FPosAt != kNumbers || (Second && !(FPos1At & kHas1))) return false;
    Line = Second ? FExtra.Pos1.Line : FLine;
    Column = Second ? FExtra.Pos1.Column : FColumn;
    return true;
  }

private:
  friend class TvxXMLDocument;
  friend class TvxXMLReader;
  friend class TvxXMLWriter;
  friend class TvxILOutput;

  static constexpr std::size_t kNoPos = 0xFFFE;
  static constexpr std::uint16_t kNumbers = 0xFFFF;
  // While FPosAt is kNumbers, FPos1At says whether pos1 is given (kHas1) and
  // whether FText holds the value of a text attribute instead of attribute
  // text (kValue).
  static constexpr std::uint16_t kHas1 = 1, kValue = 2;
  bool HoldsValue() const noexcept { return FPosAt == kNumbers && (FPos1At & kValue); }
  bool HoldsPos1() const noexcept { return FPosAt == kNumbers && (FPos1At & kHas1); }
  // Where the values of pos and pos1 start in FText, plus one; 0: not known,
  // a look-up searches; kNumbers: given as numbers, not yet in the text. Any
  // change of the text forgets them.
  mutable std::uint16_t FPosAt = 0;
  mutable std::uint16_t FPos1At = 0;
  // The numbers of pos while FPosAt is kNumbers.
  std::int32_t FLine = 0, FColumn = 0;
  // The data, or the numbers of pos1 while they are given (HoldsPos1): an
  // element of a translation's output has no data, and a wrapped
  // expression's pos1 takes that room. Data reads null meanwhile.
  union Extra {
    void* Data;
    struct {
      std::int32_t Line, Column;
    } Pos1;
  };
  mutable Extra FExtra{.Data = nullptr};
  TvxXMLChildren FItems;
  String FName;
  TvxXMLItem* FParent = nullptr;
  mutable String FText;

  void Detach() noexcept;
  // Puts the positions given as numbers into the text.
  void MakeText() const;
  // Before the text changes: pos1's numbers give their room back to the data.
  void ForgetPos1() noexcept {
    if (HoldsPos1()) FExtra.Data = nullptr;
  }
  // Copies what Item's text is made of, and its data.
  void CopyTextAndDataOf(const TvxXMLItem& Item);
  // Where the attribute's name starts and where its opening quote ends in
  // FText, or false when absent.
  bool LocateProp(std::u16string_view Name, std::size_t& NameStart, std::size_t& ValueStart) const;
};

// A whole document: its root element and the options for writing it.
class TvxXMLDocument : public TObject {
  VX_CLASS(TvxXMLDocument, TObject)

public:
  TvxXMLDocument();
  ~TvxXMLDocument() override;

  bool AutoIndent() const noexcept { return FAutoIndent; }
  void SetAutoIndent(bool Value) noexcept { FAutoIndent = Value; }
  // The top element. Should it have been destroyed by someone else, a new
  // empty root takes its place.
  TvxXMLItem* Root();
  // Clears the root: its children go, its name and attribute text stay.
  void Clear();

  // Clears the root and reads a document from Stream's position; afterwards
  // the position is just after the last byte consumed. Malformed input raises
  // Exception "Invalid file format"; nesting deeper than vxXMLMaxDepth raises
  // EStackOverflow. The root keeps whatever was read before an error.
  void LoadFromStream(TStream* Stream);
  // Writes the header and the tree at Stream's position.
  void SaveToStream(TStream* Stream);
  void LoadFromFile(const String& FileName);
  void SaveToFile(const String& FileName);

private:
  friend class TvxXMLDocumentRoot;
  TvxXMLDocumentRoot* FRoot = nullptr;
  bool FAutoIndent = false;
};

// Reads tags from a stream through a 4096-byte buffer. Used by
// TvxXMLDocument::LoadFromStream; a caller may also scan tags one by one.
class TvxXMLReader {
public:
  static constexpr std::size_t BufferSize = 4096;

  explicit TvxXMLReader(TStream* Stream);
  TvxXMLReader(const TvxXMLReader&) = delete;
  TvxXMLReader& operator=(const TvxXMLReader&) = delete;

  // Reads the next tag into Name and Text (the raw attribute text), skipping
  // everything outside tags and comments. At the end of the stream both are
  // empty. The end inside a tag, or "<" inside a tag, raises "Invalid file
  // format".
  void ReadItem(String& Name, String& Text);
  // Reads the header and then the top element into Root.
  void ReadDocument(TvxXMLItem* Root);
  // Puts the stream's position just after the last byte consumed.
  void Finish();

  std::int64_t Position() const noexcept { return FPosition; }

private:
  TStream* FStream;
  std::uint8_t FBuffer[BufferSize];
  std::size_t FBufPos = 0;
  std::size_t FBufEnd = 0;
  std::int64_t FPosition;
  std::int64_t FSize;
  std::string FTag;
  // Names read before, so the repeated element names of a large document
  // share their text instead of allocating it per element.
  static constexpr std::size_t NameSlots = 256;
  std::array<String, NameSlots> FNames;

  bool Refill();
  // Scans the next tag; the views point into FTag until the next scan.
  void ScanTag(std::string_view& Name, std::string_view& Text);
  bool FTagRead = false;  // the last ScanTag read a whole tag (false: the stream ended)
  String MakeName(std::string_view Bytes);
};

// Writes a document to a stream, collecting output in a buffer that is
// flushed whenever it passes 4096 bytes after a line. Used by
// TvxXMLDocument::SaveToStream.
class TvxXMLWriter {
public:
  static constexpr std::size_t FlushSize = 4096;

  TvxXMLWriter(TStream* Stream, bool AutoIndent) : FStream(Stream), FAutoIndent(AutoIndent) {}

  void WriteHeader();
  void WriteRoot(const TvxXMLItem* Root);
  // Writes what is still buffered.
  void Flush();

private:
  TStream* FStream;
  bool FAutoIndent;
  std::string FBuffer;

  void EndLine();
  void WriteTag(const TvxXMLItem* Item, std::size_t Level);
  void WriteEndTag(const TvxXMLItem* Item, std::size_t Level);
};

// IL element and attribute names are matched without regard to case; the
// vocabulary is ASCII, so the comparison is too.
// Most tests fail on the length or match exactly (the translator writes names
// as the builder spells them), so those are decided inline.
bool vxSameAsciiText(std::u16string_view A, std::u16string_view B) noexcept;
// (The exact match compares bytes: with the name a literal of known length
// that is a few loads, where comparing characters one by one is a loop.)
inline bool vxNameIs(const TvxXMLItem* xi, std::u16string_view Name) noexcept {
  const std::u16string_view n = xi->Name().view();
  if (n.size() != Name.size()) return false;
  if (Name.empty()) return true;
  // First characters that differ in more than the case bit differ in any case.
  if (n[0] != Name[0]) return ((n[0] ^ Name[0]) & ~0x20) == 0 && vxSameAsciiText(n, Name);
  if (std::memcmp(n.data(), Name.data(), Name.size() * sizeof(char16_t)) == 0) return true;
  return vxSameAsciiText(n, Name);
}

}  // namespace vx
