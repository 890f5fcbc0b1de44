// TStrings and TStringList.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "rtl/vx_classes.h"
#include "rtl/vx_streams.h"
#include "rtl/vx_exception.h"
#include "rtl/vx_runstep.h"
#include "rtl/vx_sysconst.h"
#include "rtl/vx_unicode.h"

namespace vx {

// Implements text lists in two layers. TStrings builds searching, name and value access, text
// formats and file transfer on virtual calls such as Count, Get, Insert and Delete, and
// TStringList supplies these over a vector that can be kept sorted. Loading passes from file to
// stream to vxDecodeText to SetText, and saving sends Text to a stream as UTF-8. TStringList's
// mutators end in Changed, which is silent while FUpdateCount is above zero, so BeginUpdate and
// EndUpdate must be paired.
void TPersistent::Assign(TPersistent* Source) {
  String from = Source ? Source->ClassName() : String(u"nil");
  throw EConvertError(FmtMsg(SAssignError, {from, ClassName()}));
}

// --- TStrings ----------------------------------------------------------------------------

[[noreturn]] void TStrings::IndexError(int Index) {
  throw EStringListError(FmtMsg(SListIndexError, {String::fromAscii(std::to_string(Index))}));
}

// Searching, Find and Sort all compare through here, so a sorted list is searched by the same rule
// that ordered it.
int TStrings::CompareStrings(const String& a, const String& b) const {
  return FCaseSensitive ? CompareStr(a.view(), b.view()) : AnsiCompareText(a.view(), b.view());
}

void TStrings::Put(int Index, const String& S) {
  // The object is fetched first because Delete drops the entry that refers to it.
  TObject* obj = GetObject(Index);
  Delete(Index);
  InsertObject(Index, S, obj);
}

// A list that stores no objects reads as nil and ignores PutObject, so AddObject and InsertObject
// still work on it.
TObject* TStrings::GetObject(int) const { return nullptr; }
void TStrings::PutObject(int, TObject*) {}

int TStrings::Add(const String& S) {
  int n = Count();
  Insert(n, S);
  return n;
}

int TStrings::AddObject(const String& S, TObject* AObject) {
  // The index must come from Add: a sorted list chooses the place itself, and for an ignored
  // duplicate it returns the existing entry, which then receives the object.
  int i = Add(S);
  PutObject(i, AObject);
  return i;
}

void TStrings::InsertObject(int Index, const String& S, TObject* AObject) {
  Insert(Index, S);
  PutObject(Index, AObject);
}

void TStrings::AddStrings(const TStrings& Other) {
  BeginUpdate();
  for (int i = 0; i < Other.Count(); ++i) AddObject(Other.Get(i), Other.GetObject(i));
  EndUpdate();
}

// Both indexes are checked before anything changes, so a bad target cannot
// lose the string on its way.
void TStrings::Move(int CurIndex, int NewIndex) {
  if (CurIndex == NewIndex) return;
  if (NewIndex < 0 || NewIndex >= Count()) IndexError(NewIndex);
  String s = Get(CurIndex);
  TObject* obj = GetObject(CurIndex);
  BeginUpdate();
  Delete(CurIndex);
  // NewIndex counts positions after the removal: moving 0 to 2 in A, B, C leaves B, C and then
  // gives B, C, A.
  InsertObject(NewIndex, s, obj);
  EndUpdate();
}

void TStrings::Exchange(int Index1, int Index2) {
  // Both strings and both objects are read before the first Put, which would otherwise overwrite a
  // value still needed.
  String s1 = Get(Index1), s2 = Get(Index2);
  TObject *o1 = GetObject(Index1), *o2 = GetObject(Index2);
  BeginUpdate();
  Put(Index1, s2);
  PutObject(Index1, o2);
  Put(Index2, s1);
  PutObject(Index2, o1);
  EndUpdate();
}

// Walking a long list is a long library operation: every entry looked at is a
// work step of the run, which may end it (see vx_runstep.h). Operations that
// change the list do their stepping before they change it.
int TStrings::IndexOf(const String& S) const {
  for (int i = 0; i < Count(); ++i) {
    vxWorkStep();
    if (CompareStrings(Get(i), S) == 0) return i;
  }
  return -1;
}

int TStrings::IndexOfName(const String& Name) const {
  for (int i = 0; i < Count(); ++i) {
    vxWorkStep();
    String s = Get(i);
    auto eq = s.find(u'=');
    // Only the first "=" divides a line, so "A=B=C" has the name A and the value "B=C"; a line
    // without one never matches.
    if (eq != String::npos && CompareStrings(s.substr(0, eq), Name) == 0) return i;
  }
  return -1;
}

int TStrings::IndexOfObject(TObject* AObject) const {
  for (int i = 0; i < Count(); ++i) {
    vxWorkStep();
    if (GetObject(i) == AObject) return i;
  }
  return -1;
}

String TStrings::Names(int Index) const {
  String s = Get(Index);
  auto eq = s.find(u'=');
  return eq == String::npos ? String() : s.substr(0, eq);
}

String TStrings::ValueFromIndex(int Index) const {
  String s = Get(Index);
  auto eq = s.find(u'=');
  return eq == String::npos ? String() : s.substr(eq + 1);
}

String TStrings::Values(const String& Name) const {
  int i = IndexOfName(Name);
  return i < 0 ? String() : ValueFromIndex(i);
}

void TStrings::SetValues(const String& Name, const String& Value) {
  int i = IndexOfName(Name);
  // An empty value removes the line, or does nothing if the name is absent.
  if (Value.empty()) {
    if (i >= 0) Delete(i);
  } else if (i < 0) {
    Add(Name + u"=" + Value);
  } else {
    Put(i, Name + u"=" + Value);
  }
}

// The lines are measured first, so the text is made in one allocation.
String TStrings::Text() const {
  std::size_t size = 0;
  for (int i = 0; i < Count(); ++i) {
    vxWorkStep();
    // The 2 is for CR LF: "ab" and "c" need 4 + 3 = 7 characters.
    size += Get(i).size() + 2;
  }
  String r;
  r.reserve(size);
  for (int i = 0; i < Count(); ++i) {
    r.append(Get(i).view());
    r.append(u"\r\n");
  }
  return r;
}

namespace {

// Where the line from From ends: at its carriage return or line feed, or at
// the end of V. Four characters are tested at a time for one below 14 (every
// line end is): a line of text mostly has none.
std::size_t LineEnd(std::u16string_view V, std::size_t From) {
  constexpr std::uint64_t kOnes = 0x0001000100010001u, kHighs = 0x8000800080008000u;
  const char16_t* p = V.data();
  const std::size_t n = V.size();
  std::size_t i = From;
  for (;;) {
    for (; i + 4 <= n; i += 4) {
      std::uint64_t w;
      std::memcpy(&w, p + i, sizeof w);
      if (((w - kOnes * 14) & ~w & kHighs) != 0) break;
    }
    const std::size_t stop = std::min(n, i + 4);
    for (; i < stop; ++i)
      if (p[i] == u'\r' || p[i] == u'\n') return i;
    if (i >= n) return n;
  }
}

// Calls Line with each line of V (split on CR LF, LF or CR), a work step each.
template <class LineFn>
void ForEachLine(std::u16string_view V, LineFn Line) {
  std::size_t start = 0;
  while (start < V.size()) {
    vxWorkStep();
    std::size_t i = LineEnd(V, start);
    Line(V.substr(start, i - start));
    if (i < V.size() && V[i] == u'\r') ++i;
    if (i < V.size() && V[i] == u'\n') ++i;
    start = i;
  }
}

}  // namespace

void TStrings::SetText(const String& Value) {
  std::vector<String> lines;
  ForEachLine(Value.view(), [&](std::u16string_view L) { lines.emplace_back(L); });
  BeginUpdate();
  Clear();
  for (String& line : lines) Add(std::move(line));
  EndUpdate();
}

String TStrings::CommaText() const {
  String r;
  for (int i = 0; i < Count(); ++i) {
    vxWorkStep();
    String s = Get(i);
    if (i) r.append(u',');
    // An item needs quotes if it holds a separator or a quote: the items a b and c"d become "a
    // b","c""d".
    bool quote = s.empty() ? false : std::any_of(s.view().begin(), s.view().end(), [](char16_t c) {
      return c <= u' ' || c == u',' || c == u'"';
    });
    if (!quote) {
      r.append(s.view());
      continue;
    }
    r.append(u'"');
    for (char16_t c : s.view()) {
      if (c == u'"') r.append(u'"');
      r.append(c);
    }
    r.append(u'"');
  }
  return r;
}

// Commas and blanks separate items; double quotes group, a doubled quote inside
// quotes stands for one.
void TStrings::SetCommaText(const String& Value) {
  std::vector<String> items;
  std::u16string_view v = Value.view();
  size_t i = 0;
  auto skipSeparators = [&] {
    while (i < v.size() && v[i] >= 1 && v[i] <= u' ') ++i;
  };
  skipSeparators();
  // For example, the text a, "b c" d, gives four items: a, b c, d and an empty one for the
  // trailing comma.
  while (i < v.size()) {
    vxWorkStep();
    String item;
    if (v[i] == u'"') {
      ++i;
      // A quoted item without a closing quote runs to the end of the text.
      while (i < v.size()) {
        if (v[i] == u'"') {
          if (i + 1 < v.size() && v[i + 1] == u'"') { item.append(u'"'); i += 2; continue; }
          ++i;
          break;
        }
        item.append(v[i++]);
      }
    } else {
      // A comma met here at once yields an empty item, so a,,b gives three items.
      size_t start = i;
      while (i < v.size() && v[i] > u' ' && v[i] != u',') ++i;
      item = String(v.substr(start, i - start));
    }
    items.push_back(std::move(item));
    skipSeparators();
    if (i < v.size() && v[i] == u',') {
      ++i;
      skipSeparators();
      if (i >= v.size()) items.emplace_back();  // a trailing comma ends with an empty item
    }
  }
  BeginUpdate();
  Clear();
  for (String& item : items) Add(std::move(item));
  EndUpdate();
}

void TStrings::Assign(TPersistent* Source) {
  if (auto* src = dynamic_cast<TStrings*>(Source)) {
    // Without this check, Clear would empty the source before it is copied.
    if (src == this) return;
    BeginUpdate();
    Clear();
    AddStrings(*src);
    EndUpdate();
    return;
  }
  TPersistent::Assign(Source);
}

void TStrings::EndUpdate() {
  // Only the outermost call notifies, and the count drops first because TStringList::Changed tests
  // it for zero.
  if (--FUpdateCount == 0) Changed();
}

String vxDecodeText(std::string_view b) {
  // The casts matter where char is signed: a plain char could not equal 0xFF.
  if (b.size() >= 2 && static_cast<unsigned char>(b[0]) == 0xFF && static_cast<unsigned char>(b[1]) == 0xFE) {
    // Each pair of bytes is one unit, low byte first, so 41 00 gives "A". An odd last byte is
    // dropped: 7 bytes leave 5 after the mark, giving 2 units.
    std::u16string u((b.size() - 2) / 2, u'\0');
    for (size_t k = 0; k < u.size(); ++k)
      u[k] = static_cast<char16_t>(static_cast<unsigned char>(b[2 + 2 * k]) |
                                   (static_cast<unsigned char>(b[3 + 2 * k]) << 8));
    return String(u);
  }
  if (b.starts_with("\xEF\xBB\xBF")) b.remove_prefix(3);
  return String::fromUtf8(b);
}

// A folder or anything else that cannot be read as a file is a file that cannot be opened.
void TStrings::LoadFromFile(const String& FileName) {
  std::unique_ptr<TFileStream> in;
  try {
    in = std::make_unique<TFileStream>(FileName, fmOpenRead | fmShareDenyWrite);
  } catch (const EInOutError&) {
    throw EFOpenError(FmtMsg(SFOpenError, {FileName}));
  }
  // Reading stays outside the try, so a failure while reading is not reported as a failure to
  // open.
  LoadFromStream(in.get());
}

// Writes unbuffered, so a full disk is reported here and not lost on closing.
void TStrings::SaveToFile(const String& FileName) const {
  std::unique_ptr<TFileStream> out;
  try {
    out = std::make_unique<TFileStream>(FileName, fmCreate);
  } catch (const EInOutError&) {
    throw EFCreateError(FmtMsg(SFCreateError, {FileName}));
  }
  SaveToStream(out.get());
}

void TStrings::LoadFromStream(TStream* Stream) {
  if (!Stream) throw EInvalidPointer(String(SInvalidPointer));
  std::int64_t rest = Stream->Size() - Stream->Position();
  // A position beyond the end makes rest negative, which is treated as nothing to read. The buffer
  // is then cut to the count Read returns.
  std::string bytes(static_cast<size_t>(std::max<std::int64_t>(rest, 0)), '\0');
  bytes.resize(static_cast<size_t>(Stream->Read(bytes.data(), static_cast<std::int64_t>(bytes.size()))));
  SetText(vxDecodeText(bytes));
}

void TStrings::SaveToStream(TStream* Stream) const {
  if (!Stream) throw EInvalidPointer(String(SInvalidPointer));
  // No byte-order mark is written; vxDecodeText takes unmarked bytes as UTF-8.
  std::string bytes = Text().toUtf8();
  Stream->WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
}

// --- TStringList -------------------------------------------------------------------------

TStringList::~TStringList() {
  // Cleared before owned objects are destroyed, so nothing their destructors do to this list can
  // reach the handler.
  OnChange = nullptr;
  if (FOwnsObjects)
    for (auto& it : FList) delete Live(it);
}

TObject* TStringList::Live(const Item& It) noexcept {
  if (!It.Obj) return nullptr;
  // The stored pointer is only compared, never dereferenced. It counts as live only while its
  // handle still leads to that same object.
  return vxTryHandleToObject(It.Handle) == It.Obj ? It.Obj : nullptr;
}

void TStringList::CheckIndex(int Index, int Limit) const {
  if (Index < 0 || Index >= Limit) IndexError(Index);
}

String TStringList::Get(int Index) const {
  CheckIndex(Index, Count());
  return FList[static_cast<size_t>(Index)].S;
}

void TStringList::Put(int Index, const String& S) {
  if (FSorted) throw EStringListError(String(SSortedListError));
  CheckIndex(Index, Count());
  FList[static_cast<size_t>(Index)].S = S;
  Changed();
}

TObject* TStringList::GetObject(int Index) const {
  CheckIndex(Index, Count());
  return Live(FList[static_cast<size_t>(Index)]);
}

void TStringList::PutObject(int Index, TObject* AObject) {
  CheckIndex(Index, Count());
  Item& it = FList[static_cast<size_t>(Index)];
  it.Obj = AObject;
  // Pointer and handle must be set together, since Live needs both to agree. Sorted lists allow
  // this call because order depends on the strings alone.
  it.Handle = vxObjectToHandle(AObject);
  Changed();
}

void TStringList::Insert(int Index, const String& S) {
  if (FSorted) throw EStringListError(String(SSortedListError));
  // The limit is one above Count, so an index equal to Count appends.
  CheckIndex(Index, Count() + 1);
  FList.insert(FList.begin() + Index, Item{S, nullptr});
  Changed();
}

int TStringList::Add(const String& S) {
  if (!FSorted) {
    FList.push_back(Item{S, nullptr});
    Changed();
    return Count() - 1;
  }
  int index;
  // Duplicates matters only in a sorted list. With dupAccept the new entry goes before its equals:
  // adding b to a, b, b, c returns 1.
  if (Find(S, index)) {
    if (FDuplicates == dupIgnore) return index;
    if (FDuplicates == dupError) throw EStringListError(String(SDuplicateString));
  }
  FList.insert(FList.begin() + index, Item{S, nullptr});
  Changed();
  return index;
}

void TStringList::Delete(int Index) {
  CheckIndex(Index, Count());
  TObject* obj = Live(FList[static_cast<size_t>(Index)]);
  // The entry leaves the list before its owned object is destroyed, so a destructor that looks at
  // the list no longer finds it.
  FList.erase(FList.begin() + Index);
  if (FOwnsObjects) delete obj;
  Changed();
}

void TStringList::Clear() {
  if (FList.empty()) return;
  std::vector<Item> old;
  // Swapping the entries out first means destructors of owned objects see an empty list.
  old.swap(FList);
  if (FOwnsObjects)
    for (auto& it : old) delete Live(it);
  Changed();
}

int TStringList::IndexOf(const String& S) const {
  if (!FSorted) return TStrings::IndexOf(S);
  int index;
  return Find(S, index) ? index : -1;
}

void TStringList::Move(int CurIndex, int NewIndex) {
  if (FSorted) throw EStringListError(String(SSortedListError));
  CheckIndex(CurIndex, Count());
  CheckIndex(NewIndex, Count());
  if (CurIndex == NewIndex) return;
  auto at = [this](int i) { return FList.begin() + i; };
  // Rotating moves whole items, so an owned object survives; the inherited route through Delete
  // would destroy it. Moving 0 to 2 in A, B, C, D gives B, C, A, D.
  if (CurIndex < NewIndex)
    std::rotate(at(CurIndex), at(CurIndex + 1), at(NewIndex + 1));
  else
    std::rotate(at(NewIndex), at(CurIndex), at(CurIndex + 1));
  Changed();
}

// An unsorted list takes the lines straight into a list of its own, which
// replaces the old one only once every line is cut, so that a run stopped
// halfway leaves the list as it was. A sorted one adds them one by one.
void TStringList::SetText(const String& Value) {
  BeginUpdate();
  if (FSorted) {
    TStrings::SetText(Value);
  } else {
    std::vector<Item> lines;
    ForEachLine(Value.view(), [&](std::u16string_view L) { lines.push_back(Item{String(L), nullptr}); });
    Clear();
    FList.swap(lines);
  }
  // A whole text is rarely added to line by line afterwards: the room the
  // list grew into beyond its lines (up to as much again) is given back.
  if (FList.capacity() - FList.size() > FList.size() / 8) FList.shrink_to_fit();
  EndUpdate();
}

// The lines are measured first, then copied into a text of that size.
String TStringList::Text() const {
  std::size_t size = 0;
  for (const Item& it : FList) {
    vxWorkStep();
    size += it.S.size() + 2;
  }
  String r;
  if (size == 0) return r;
  r.resize(size);
  char16_t* p = r.mutableData();
  for (const Item& it : FList) {
    std::memcpy(p, it.S.data(), it.S.size() * sizeof(char16_t));
    p += it.S.size();
    *p++ = u'\r';
    *p++ = u'\n';
  }
  return r;
}

void TStringList::SetCaseSensitive(bool Value) {
  if (Value == FCaseSensitive) return;
  // Set before sorting because the comparisons read it; a sorted list must be reordered or Find's
  // binary search would miss entries.
  FCaseSensitive = Value;
  if (FSorted) Sort();
}

// Lands on the first of equal entries.
bool TStringList::Find(const String& S, int& Index) const {
  int lo = 0, hi = Count() - 1;
  bool found = false;
  while (lo <= hi) {
    int mid = (lo + hi) / 2;
    int c = CompareStrings(FList[static_cast<size_t>(mid)].S, S);
    if (c < 0) {
      lo = mid + 1;
    } else {
      // The search goes on to the left after a match. For b in a, b, b, c, mid is 1 (equal), then
      // 0 (less), so lo ends at 1.
      hi = mid - 1;
      if (c == 0) found = true;
    }
  }
  Index = lo;
  return found;
}

// Sorting a long list is a long library operation: every comparison is a
// work step of the run, which may end it. The order is worked out on indices
// first, so a sort that is stopped leaves the list as it was.
void TStringList::Sort() {
  std::vector<std::size_t> order(FList.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [this](std::size_t a, std::size_t b) {
    vxWorkStep();
    return CompareStrings(FList[a].S, FList[b].S) < 0;
  });
  std::vector<Item> sorted;
  sorted.reserve(FList.size());
  // Strings move only after all comparisons are done, and each takes its object and handle along.
  // The stable sort keeps equal entries in their earlier order.
  for (std::size_t i : order) sorted.push_back(std::move(FList[i]));
  FList = std::move(sorted);
  Changed();
}

void TStringList::SetSorted(bool Value) {
  if (Value == FSorted) return;
  // The flag is set only after Sort returns, so a sort that is stopped leaves the list marked
  // unsorted. Switching it off keeps the current order.
  if (Value) Sort();
  FSorted = Value;
}

void TStringList::Changed() {
  if (FUpdateCount == 0 && OnChange) OnChange(this);
}

}  // namespace vx
