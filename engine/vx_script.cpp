// The script object: its registry, registration operations and program state.
#include "engine/vx_script.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <typeinfo>

#include "engine/vx_classvar.h"
#include "engine/vx_itools.h"
#include "engine/vx_statements.h"
#include "rtl/vx_exception.h"
#include "rtl/vx_sysconst.h"
#include "rtl/vx_unicode.h"

namespace vx {

TvxScript::TvxScript()
    : FLines(std::make_unique<TStringList>()),
      FMacros(std::make_unique<TStringList>()),
      FIncludePath(std::make_unique<TStringList>()),
      FStatement(new TvxStatement(this, String(), String())) {
  FIncludePath->Add(String());  // the current directory
}

TvxScript::~TvxScript() {
  // Nothing reads a pending entry from here on: none is made.
  for (Entry& e : FItems) e.Pending = nullptr;
  FPendingCount = 0;
  Clear();
  ClearRTTI();
  // What Clear keeps (library items of a script that was given them without
  // AddRTTI) goes now, from the back.
  while (!FItems.empty()) DestroyEntry(FItems.size() - 1);
  delete FStatement;
}

// --- Registry ----------------------------------------------------------------------------

size_t TvxScript::LowerBound(std::u16string_view Key) const {
  auto it = std::lower_bound(FItems.begin(), FItems.end(), Key,
                             [](const Entry& e, std::u16string_view k) { return e.Key.view() < k; });
  return static_cast<size_t>(it - FItems.begin());
}

void TvxScript::Add(const String& Name, TObject* Item, bool AOwned) {
  auto* item = vxAs<TvxCustomVariable>(Item);
  if (item) item->SetAddedBy(FAddedBy);
  String key = AnsiUpperCase(Name.view());
  if (TouchesPending(key.view())) MakeAllPending();
  size_t at = LowerBound(key.view());
  if (!FIndex.empty()) IndexKey(key, item, false);
  FItems.insert(FItems.begin() + static_cast<std::ptrdiff_t>(at), Entry{std::move(key), Name, Item, AOwned, item});
  ++FRegistryChanges;
}

TObject* TvxScript::Items(int Index) const {
  if (Index < 0 || Index >= Count())
    throw EListError(FmtMsg(SListIndexError, {String::fromAscii(std::to_string(Index))}));
  Entry& e = FItems[static_cast<size_t>(Index)];
  if (e.Pending) MakePending(e);
  return e.Obj;
}

const String& TvxScript::ItemNames(int Index) const {
  if (Index < 0 || Index >= Count())
    throw EListError(FmtMsg(SListIndexError, {String::fromAscii(std::to_string(Index))}));
  return FItems[static_cast<size_t>(Index)].Name;
}

void TvxScript::Remove(TObject* Item) {
  auto it = std::find_if(FItems.begin(), FItems.end(), [Item](const Entry& e) { return e.Obj == Item; });
  if (it == FItems.end()) throw EListError(FmtMsg(SListIndexError, {u"-1"}));
  if (TouchesPending(it->Key.view())) MakeAllPending();  // entries stay in place
  FItems.erase(it);
  DropIndex();
  ++FRegistryChanges;
}

void TvxScript::DestroyEntry(size_t Index) {
  if (!FItems[Index].Pending && TouchesPending(FItems[Index].Key.view())) MakeAllPending();
  Entry e = std::move(FItems[Index]);
  FItems.erase(FItems.begin() + static_cast<std::ptrdiff_t>(Index));
  DropIndex();
  ++FRegistryChanges;
  if (e.Pending) --FPendingCount;
  if (e.Owned) delete e.Obj;
}

// One pass takes the chosen entries out (the others keep their order), then
// their objects go in registry order, or in reverse: erasing entry by entry
// would move the rest of a large scope once per entry.
template <class Pred>
void TvxScript::DestroyEntries(Pred Chosen, bool Backwards) {
  // A pending entry that stays must still read the types it would have read.
  if (FPendingCount > 0) {
    bool touched = false, stays = false;
    for (const Entry& e : FItems) {
      const bool chosen = Chosen(e);
      if (e.Pending)
        stays = stays || !chosen;
      else
        touched = touched || (chosen && TouchesPending(e.Key.view()));
    }
    if (touched && stays) MakeAllPending();
  }
  std::vector<Entry> gone;
  auto keep = FItems.begin();
  for (auto it = FItems.begin(); it != FItems.end(); ++it) {
    if (Chosen(*it))
      gone.push_back(std::move(*it));
    else
      *keep++ = std::move(*it);
  }
  FItems.erase(keep, FItems.end());
  DropIndex();
  ++FRegistryChanges;
  if (Backwards) std::reverse(gone.begin(), gone.end());
  for (Entry& e : gone) {
    if (e.Pending) --FPendingCount;
    if (e.Owned) delete e.Obj;
  }
}

bool TvxScript::IsLibraryEntry(const Entry& E) const {
  if (E.Pending) return E.PendingBy == vxAddedByLibrary;
  if (vxAs<TvxRTTIModule>(E.Obj)) return true;
  auto* item = vxAs<TvxCustomVariable>(E.Obj);
  return item && item->AddedBy() == vxAddedByLibrary;
}

void TvxScript::Clear() {
  DestroyEntries([this](const Entry& e) { return !IsLibraryEntry(e); }, false);
  FStatement->Clear();
  FLastSourcePos = nullptr;
  FUnitLines.clear();
  FLastLines = nullptr;
  FErrorPos = String();
  FErrorMsg = String();
  FErrorUnit = String();
}

void TvxScript::ClearItems(TvxAddedBy Owner) {
  RemoveItems(Owner);
  FStatement->Clear();
  FLastSourcePos = nullptr;
  FUnitLines.clear();
  FLastLines = nullptr;
}

void TvxScript::RemoveItems(TvxAddedBy Owner) {
  DestroyEntries(
      [Owner](const Entry& e) {
        if (e.Pending) return e.PendingBy == Owner;
        auto* item = vxAs<TvxCustomVariable>(e.Obj);
        return item && item->AddedBy() == Owner;
      },
      true);
}

// Only the first entry of the name counts: a module object there hides later items.
TvxCustomVariable* TvxScript::FindKeySorted(std::u16string_view Key) const {
  size_t at;
  if (FItems.size() <= 16) {
    // A small scope (a routine's): the first equal key in order, found by a
    // walk that mostly compares lengths, is the one the search would find.
    for (at = 0; at < FItems.size(); ++at) {
      const std::u16string_view k = FItems[at].Key.view();
      if (k.size() == Key.size() && (Key.empty() || k[0] == Key[0]) && k == Key) break;
    }
    if (at == FItems.size()) return nullptr;
  } else {
    at = LowerBound(Key);
    if (at == FItems.size() || FItems[at].Key.view() != Key) return nullptr;
  }
  Entry& e = FItems[at];
  if (e.Pending) [[unlikely]]
    MakePending(e);
  return e.Var;
}

namespace {

std::uint32_t KeyHash(std::u16string_view Key) noexcept {
  std::uint32_t h = 2166136261u;
  for (char16_t c : Key) h = (h ^ c) * 16777619u;
  return h;
}

}  // namespace

// A key whose first entry is pending (or has been made since the index saw
// it) is answered by the search, which makes the entry and may itself look
// keys up here: the index is searched afresh to keep the answer.
TvxCustomVariable* TvxScript::FindKey(std::u16string_view Key) const {
  if (FIndex.empty()) {
    if (FItems.size() < FIndexFrom) return FindKeySorted(Key);
    BuildIndex();
  }
  const std::uint32_t h = KeyHash(Key);
  const IndexSlot& slot = SlotOf(Key, h);
  if (slot.State != 2) return slot.Var;  // a free slot's Var is nullptr: no entry has the key
  TvxCustomVariable* found = FindKeySorted(Key);
  if (!FIndex.empty()) {
    IndexSlot& again = SlotOf(Key, h);
    if (again.State == 2) {
      again.Var = found;
      again.State = 1;
    }
  }
  return found;
}

// The key's slot, or the free slot where it would go.
TvxScript::IndexSlot& TvxScript::SlotOf(std::u16string_view Key, std::uint32_t Hash) const {
  const std::size_t mask = FIndex.size() - 1;
  std::size_t i = Hash & mask;
  while (FIndex[i].State != 0 && !(FIndex[i].Hash == Hash && FIndex[i].Key.view() == Key)) i = (i + 1) & mask;
  return FIndex[i];
}

// Key's entry is now the first of its key (an addition): its item is the
// answer, or (Search) the search must find it.
void TvxScript::IndexKey(const String& Key, TvxCustomVariable* Var, bool Search) const {
  if ((FIndexUsed + 1) * 2 > FIndex.size()) {
    std::vector<IndexSlot> old(FIndex.size() * 2);
    old.swap(FIndex);
    const std::size_t mask = FIndex.size() - 1;
    for (IndexSlot& s : old) {
      if (s.State == 0) continue;
      std::size_t i = s.Hash & mask;
      while (FIndex[i].State != 0) i = (i + 1) & mask;
      FIndex[i] = std::move(s);
    }
  }
  const std::uint32_t h = KeyHash(Key.view());
  IndexSlot& slot = SlotOf(Key.view(), h);
  if (slot.State == 0) {
    slot.Key = Key;
    slot.Hash = h;
    ++FIndexUsed;
  }
  slot.Var = Search ? nullptr : Var;
  slot.State = Search ? 2 : 1;
}

// Entries of one key stand together, the first one first.
void TvxScript::BuildIndex() const {
  std::size_t size = 256;
  while (size < FItems.size() * 4) size *= 2;
  FIndex.assign(size, IndexSlot{});
  FIndexUsed = 0;
  for (std::size_t i = 0; i < FItems.size(); ++i) {
    const Entry& e = FItems[i];
    if (i > 0 && FItems[i - 1].Key.view() == e.Key.view()) continue;
    IndexKey(e.Key, e.Var, e.Pending != nullptr);
  }
}

void TvxScript::DropIndex() noexcept {
  FIndex.clear();
  FIndexUsed = 0;
}

namespace {

// The registry key of a name, its locale-aware upper case. Look-ups run for
// every name a program uses, so a short ASCII name is upper-cased into Buffer
// wherever ASCII letters upper-case as ASCII (every locale but Turkish and
// Azeri); anything else is upper-cased into Made.
constexpr std::size_t kShortKey = 64;
std::u16string_view LookUpKey(std::u16string_view Name, char16_t (&Buffer)[kShortKey], String& Made) {
  if (Name.size() <= kShortKey) {
    // One pass upper-cases into Buffer and notes whether anything was beyond ASCII.
    char16_t seen = 0;
    for (std::size_t i = 0; i < Name.size(); ++i) {
      const char16_t c = Name[i];
      seen |= c;
      Buffer[i] = c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c;
    }
    if (seen < 128) {
      const char* locale = vxCaseLocale();
      if ((locale[0] != 't' || locale[1] != 'r') && (locale[0] != 'a' || locale[1] != 'z')) return {Buffer, Name.size()};
    }
  }
  Made = AnsiUpperCase(Name);
  return Made.view();
}

}  // namespace

// --- Library methods made on first use ----------------------------------------------------

namespace {

bool IsWordStart(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_'; }
bool IsWordChar(char16_t c) { return IsWordStart(c) || (c >= u'0' && c <= u'9'); }
// Whether Word is Lower (lower-case ASCII) in any case.
bool SameAscii(std::u16string_view Word, std::u16string_view Lower) {
  if (Word.size() != Lower.size()) return false;
  for (std::size_t i = 0; i < Word.size(); ++i)
    if ((Word[i] >= u'A' && Word[i] <= u'Z' ? Word[i] + 32 : Word[i]) != Lower[i]) return false;
  return true;
}

// What reading a plain signature «function|procedure NAME[(params)][: Type]»
// takes from the registry, found without reading it: the method's name and
// the words its reading looks up (every word after a ':'). False for a text
// the scan cannot vouch for: anything beyond ASCII, comments or quotes (which
// could hide a ':'), a macro, or a default value that is a word (its value
// would be read from the registry when the signature is read).
}  // namespace

bool vxScanLibrarySignature(std::u16string_view S, std::u16string_view& Name,
                            std::vector<std::u16string_view>& Types) {
  for (std::size_t i = 0; i < S.size(); ++i) {
    const char16_t c = S[i];
    if (c >= 128 || c == u'{' || c == u'}' || c == u'\'' || c == u'"' || c == u'/' || c == u'#' ||
        (c == u'(' && i + 1 < S.size() && S[i + 1] == u'*'))
      return false;
  }
  std::size_t p = 0;
  auto blanks = [&] {
    while (p < S.size() && S[p] == u' ') ++p;
  };
  auto word = [&]() -> std::u16string_view {
    blanks();
    const std::size_t start = p;
    if (p < S.size() && IsWordStart(S[p]))
      while (p < S.size() && IsWordChar(S[p])) ++p;
    return S.substr(start, p - start);
  };
  const std::u16string_view kind = word();
  if (!SameAscii(kind, u"function") && !SameAscii(kind, u"procedure")) return false;
  Name = word();
  if (Name.empty()) return false;
  for (; p < S.size(); ++p) {
    if (S[p] == u':') {
      ++p;
      const std::u16string_view type = word();
      if (type.empty()) return false;
      Types.push_back(type);
      --p;
    } else if (S[p] == u'=') {
      ++p;
      blanks();
      if (p < S.size() && IsWordStart(S[p])) return false;
      --p;
    }
  }
  return true;
}

void TvxScript::AddLibraryMethod(const TvxLibraryMethod& Row) {
  std::u16string_view name;
  std::vector<std::u16string_view> types;
  String key;
  // A class derived from this one may watch registrations through AddMethod: it gets them all.
  bool lazy = typeid(*this) == typeid(TvxScript) && vxScanLibrarySignature(Row.Syntax, name, types);
  if (lazy) {
    key = AnsiUpperCase(name);
    if (TouchesPending(key.view())) MakeAllPending();
    lazy = DeferLibrary(types, key.view());
  }
  if (!lazy) {
    AddMethod(String(Row.Syntax), TvxCallMethodNewEvent(Row.Routine), String(Row.Category));
    return;
  }
  const size_t at = LowerBound(key.view());
  if (!FIndex.empty()) IndexKey(key, nullptr, true);
  FItems.insert(FItems.begin() + static_cast<std::ptrdiff_t>(at),
                Entry{std::move(key), String(name), nullptr, true, nullptr, &Row, FAddedBy});
  ++FRegistryChanges;
}

bool TvxScript::DeferLibrary(const std::vector<std::u16string_view>& Types, std::u16string_view OwnKey) {
  // While a method is pending, each word of FPendingWords names an entry here
  // that has not changed since (a change makes them all): no need to look again.
  if (FPendingCount == 0) FPendingWords.clear();
  std::vector<String> fresh;
  for (std::u16string_view t : Types) {
    char16_t buffer[kShortKey];
    String made;
    const std::u16string_view typeKey = LookUpKey(t, buffer, made);
    if (typeKey == OwnKey) return false;
    if (TouchesWord(typeKey)) continue;
    if (!FindKey(typeKey)) return false;
    fresh.emplace_back(typeKey);
  }
  for (String& k : fresh) {
    auto at = std::lower_bound(FPendingWords.begin(), FPendingWords.end(), k.view(),
                               [](const String& a, std::u16string_view b) { return a.view() < b; });
    if (at == FPendingWords.end() || at->view() != k.view()) FPendingWords.insert(at, std::move(k));
  }
  ++FPendingCount;
  return true;
}

// What RegisterMethod makes, where the entry already stands.
void TvxScript::MakePending(Entry& E) const {
  const TvxLibraryMethod& row = *E.Pending;
  auto m = std::make_unique<TvxMethodHelper>(String(row.Syntax), this);
  m->OnCallNew = row.Routine;
  m->SetCategory(String(row.Category));
  m->SetDescription(m->Name());
  m->SetAddedBy(E.PendingBy);
  E.Pending = nullptr;
  PendingMade();
  E.Obj = m.get();
  E.Var = m.release();
}

void TvxScript::MakeAllPending() const {
  for (size_t i = 0; FPendingCount > 0 && i < FItems.size(); ++i) {
    Entry& e = FItems[i];
    if (e.Pending)
      MakePending(e);
    else if (auto* cls = vxAs<TvxClassVariable>(e.Var); cls && cls->Program() == this)
      cls->MakePendingMembers();
  }
}

bool TvxScript::TouchesPending(std::u16string_view Key) const { return FPendingCount > 0 && TouchesWord(Key); }

bool TvxScript::TouchesWord(std::u16string_view Key) const {
  auto at = std::lower_bound(FPendingWords.begin(), FPendingWords.end(), Key,
                             [](const String& a, std::u16string_view b) { return a.view() < b; });
  return at != FPendingWords.end() && at->view() == Key;
}


TvxCustomVariable* TvxScript::FindLocal(const String& Name) const {
  char16_t buffer[kShortKey];
  String made;
  return FindKey(LookUpKey(Name.view(), buffer, made));
}

TvxCustomVariable* TvxScript::Find(const String& Name) const {
  char16_t buffer[kShortKey];
  String made;
  const std::u16string_view key = LookUpKey(Name.view(), buffer, made);
  for (const TvxScript* s = this; s; s = s->FParent)
    if (TvxCustomVariable* item = s->FindKey(key)) return item;
  return nullptr;
}

TvxClassVariable* TvxScript::FindClass(const String& Name) const {
  return vxAs<TvxClassVariable>(Find(Name));
}

// --- Registration ------------------------------------------------------------------------

void TvxScript::AddType(const String& TypeName, TvxVarType ParentType) {
  if (Find(TypeName)) return;
  Add(TypeName, new TvxTypeVariable(TypeName, ParentType, String()));
}

void TvxScript::AddConst(const String& Name, const String& Typ, const Variant& Value) {
  if (Find(Name)) return;
  auto item = std::make_unique<TvxVariable>(Name, StrToVarType(Typ, this), Typ);
  item->SetValue(Value);
  item->SetIsReadOnly(true);
  Add(Name, item.release());
}

void TvxScript::AddVariable(const String& Name, const String& Typ, const Variant& Value) {
  if (Find(Name)) return;
  auto item = std::make_unique<TvxVariable>(Name, StrToVarType(Typ, this), Typ);
  item->SetValue(Value);
  item->OnGetVarValue = OnGetVarValue;
  item->OnSetVarValue = OnSetVarValue;
  Add(Name, item.release());
}

namespace {

// The names of a comma-separated list, blanks around them dropped.
std::vector<String> SplitNames(const String& Names) {
  std::vector<String> out;
  std::u16string_view v = Names.view();
  size_t start = 0;
  while (start <= v.size()) {
    size_t comma = v.find(u',', start);
    if (comma == std::u16string_view::npos) comma = v.size();
    std::u16string_view name = v.substr(start, comma - start);
    while (!name.empty() && name.front() <= u' ') name.remove_prefix(1);
    while (!name.empty() && name.back() <= u' ') name.remove_suffix(1);
    if (!name.empty()) out.emplace_back(name);
    start = comma + 1;
  }
  return out;
}

}  // namespace

void TvxScript::AddEnum(const String& Typ, const String& Names) {
  Add(Typ, new TvxVariable(Typ, fvtEnum, Typ));
  std::int32_t value = 0;
  for (const String& name : SplitNames(Names)) {
    auto* item = new TvxVariable(name, fvtEnum, Typ);
    item->SetValue(Variant(value++));
    item->SetIsReadOnly(true);
    Add(name, item);
  }
}

void TvxScript::AddEnumSet(const String& Typ, const String& Names) {
  Add(Typ, new TvxVariable(Typ, fvtEnum, Typ));
  std::uint32_t bit = 1;
  for (const String& name : SplitNames(Names)) {
    auto* item = new TvxVariable(name, fvtEnum, Typ);
    item->SetValue(Variant(static_cast<std::int32_t>(bit)));
    item->SetIsReadOnly(true);
    Add(name, item);
    bit <<= 1;
  }
}

void TvxScript::AddObject(const String& Name, TObject* Obj) {
  String className = Obj ? Obj->ClassName() : String(u"TObject");
  AddVariable(Name, className, Variant(vxObjectToHandle(Obj)));
}

namespace {
std::vector<TvxRTTIModuleClass> RegisteredModules();
}  // namespace

void TvxScript::AddRTTI() {
  if (FRTTIAdded) return;
  AddRTTI(RegisteredModules());
}

void TvxScript::AddRTTI(const std::vector<TvxRTTIModuleClass>& Modules) {
  if (FRTTIAdded) return;
  TvxAddedBy saved = FAddedBy;
  FAddedBy = vxAddedByLibrary;
  try {
    for (TvxRTTIModuleClass create : Modules) Add(String(), create(this));
  } catch (...) {
    FAddedBy = saved;
    throw;
  }
  FAddedBy = vxAddedByNone;
  FRTTIAdded = true;
}

void TvxScript::ClearRTTI() {
  if (!FRTTIAdded) return;
  DestroyEntries([this](const Entry& e) { return IsLibraryEntry(e); }, false);
  FRTTIAdded = false;
}

// --- Program state -----------------------------------------------------------------------

Variant TvxScript::GetVariables(const String& Name) const {
  TvxCustomVariable* item = Find(Name);
  return item ? item->GetValue() : Variant::Null();
}

void TvxScript::SetVariables(const String& Name, const Variant& Value) {
  if (TvxCustomVariable* item = Find(Name))
    item->SetValue(Value);
  else
    AddVariable(Name, u"Variant", Value);
}

String TvxScript::ProgName() const { return FProgRunning ? FProgRunning->ProgName() : FProgName; }

void TvxScript::SetProgName(const String& Value) {
  if (FProgRunning)
    FProgRunning->FProgName = Value;
  else
    FProgName = Value;
}

void TvxScript::RunLine(const String& UnitName, const String& SourcePos) {
  for (TvxScript* s = this; s; s = s->FParent) {
    if (s->OnRunLine) {
      s->OnRunLine(this, UnitName, SourcePos);
      return;
    }
  }
}

namespace {

// The line of a position text «L:C» as the number a caller asks about, or false
// when the line part is not a number written the way a line number is written
// (no sign but a minus, no leading zero, within int): no line asked for matches it.
bool LineOfPos(std::u16string_view Pos, int& Line) {
  std::u16string_view t = Pos.substr(0, Pos.find(u':'));
  const bool negative = !t.empty() && t[0] == u'-';
  if (negative) t.remove_prefix(1);
  if (t.empty() || t.size() > 10 || (t[0] == u'0' && (t.size() > 1 || negative))) return false;
  std::int64_t v = 0;
  for (char16_t c : t) {
    if (c < u'0' || c > u'9') return false;
    v = v * 10 + (c - u'0');
  }
  if (negative) v = -v;
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
  Line = static_cast<int>(v);
  return true;
}

}  // namespace

void TvxScript::AddCodeLine(const String& UnitName, const TvxSourcePos& APos) {
  int line, column;
  if (!APos.LineColumn(line, column) && !LineOfPos(APos.Text().view(), line)) return;
  // Statements arrive unit by unit: the last unit's set serves most of them.
  if (!FLastLines || FLastLinesUnit != UnitName) {
    FLastLines = &FUnitLines[AnsiUpperCase(UnitName.view())];
    FLastLinesUnit = UnitName;
  }
  std::vector<int>& lines = *FLastLines;
  if (lines.empty() || line > lines.back()) {
    lines.push_back(line);
    return;
  }
  auto at = std::lower_bound(lines.begin(), lines.end(), line);
  if (*at != line) lines.insert(at, line);
}

bool TvxScript::IsExecutableLine(int LineN, const String& UnitName) const {
  auto it = FUnitLines.find(AnsiUpperCase(UnitName.view()));
  return it != FUnitLines.end() && std::binary_search(it->second.begin(), it->second.end(), LineN);
}

// --- Library modules and the global unit -------------------------------------------------

namespace {

// The module registry: process-wide, guarded by a lock, destroyed at program
// end (after the main thread's global unit) and not re-created afterwards.
struct ModuleRegistry {
  std::mutex lock;
  std::vector<TvxRTTIModuleClass>* modules = nullptr;
  bool destroyed = false;
};

ModuleRegistry& registry() {
  static ModuleRegistry* r = new ModuleRegistry;  // never destroyed: threads may still ask
  return *r;
}

void FinalizeModules() {
  ModuleRegistry& r = registry();
  std::lock_guard lock(r.lock);
  delete r.modules;
  r.modules = nullptr;
  r.destroyed = true;
}

// With the registry's lock held.
std::vector<TvxRTTIModuleClass>* ModulesLocked(ModuleRegistry& r) {
  if (!r.modules && !r.destroyed) {
    r.modules = new std::vector<TvxRTTIModuleClass>();
    std::atexit(FinalizeModules);
  }
  return r.modules;
}

// A copy, so modules are instantiated without holding the lock.
std::vector<TvxRTTIModuleClass> RegisteredModules() {
  ModuleRegistry& r = registry();
  std::lock_guard lock(r.lock);
  auto* modules = ModulesLocked(r);
  return modules ? *modules : std::vector<TvxRTTIModuleClass>();
}

// The thread's global unit. The main thread's goes when the program ends,
// before static objects and the module registry (thread-local objects are
// destroyed first); any other thread's when the thread ends.
struct ThreadUnit {
  TvxScript* unit = nullptr;
  bool destroyed = false;
  ~ThreadUnit() {
    delete unit;
    unit = nullptr;
    destroyed = true;
  }
};

thread_local ThreadUnit tUnit;

}  // namespace

std::vector<TvxRTTIModuleClass>* vxRTTIModules() {
  ModuleRegistry& r = registry();
  std::lock_guard lock(r.lock);
  return ModulesLocked(r);
}

void vxRegisterRTTIModule(TvxRTTIModuleClass AClass, bool AFirst) {
  ModuleRegistry& r = registry();
  std::lock_guard lock(r.lock);
  auto* modules = ModulesLocked(r);
  if (!modules) return;
  if (AFirst)
    modules->insert(modules->begin(), AClass);
  else
    modules->push_back(AClass);
}

void vxUnregisterRTTIModule(TvxRTTIModuleClass AClass) {
  ModuleRegistry& r = registry();
  std::lock_guard lock(r.lock);
  auto* modules = ModulesLocked(r);
  if (!modules) return;
  modules->erase(std::remove(modules->begin(), modules->end(), AClass), modules->end());
}

TvxScript* vxGlobalUnit() {
  ThreadUnit& t = tUnit;
  if (t.unit || t.destroyed) return t.unit;
  // Stored before the modules come in: a module that asks for the global unit
  // while registering gets this one.
  t.unit = new TvxScript();
  t.unit->AddRTTI();
  return t.unit;
}

}  // namespace vx
