// The language registry: an ordered list of (name, grammar text) pairs.
//
// Lookups are linear: a program registers a handful of dialects at most. Every
// thread that compiles reads it, and a host may register a dialect at any time,
// so a reader-writer lock guards the list. Texts are stored as std::u16string and
// copied out into fresh Strings: a String's reference count is not atomic and
// must not be shared between threads.
#include "frontend/vx_languages.h"

#include <mutex>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/vx_iconst.h"
#include "frontend/vx_ipascal.h"
#include "rtl/vx_exception.h"
#include "rtl/vx_unicode.h"

namespace vx {

namespace {

struct TvxLanguage {
  std::u16string Name;
  std::u16string Grammar;    // the text a host registered
  std::string_view Carried;  // or the carried grammar's constant bytes (Grammar is then empty)
  std::uint64_t Serial;
};

struct Registry {
  std::shared_mutex Lock;
  std::vector<TvxLanguage> List;
  std::uint64_t NextSerial = 1;

  // With the lock held for writing.
  void Register(std::u16string_view Name, std::u16string_view Grammar, std::string_view Carried = {}) {
    TvxLanguage entry{std::u16string(Name), std::u16string(Grammar), Carried, 0};
    for (TvxLanguage& l : List)
      if (AnsiSameText(l.Name, Name)) {
        entry.Serial = NextSerial++;
        l = std::move(entry);
        return;
      }
    entry.Serial = NextSerial++;
    List.push_back(std::move(entry));
  }
  // With the lock held for reading.
  const TvxLanguage& Get(std::u16string_view Name) const {
    for (const TvxLanguage& l : List)
      if (AnsiSameText(l.Name, Name)) return l;
    throw Exception(vxFormatMessage(SLangNotFound, String(Name)));
  }
};

// Created on first use, with the carried grammar in it. Registering the grammar
// here, rather than from a static initialiser of its own unit, keeps it present
// however the front end is linked: a static library leaves out units nobody
// refers to, and their initialisers with them. Never destroyed, so a thread
// that compiles during program end still finds it. The carried grammar is not
// copied: its entry points at the constant text.
Registry& Languages() {
  static Registry* r = [] {
    auto* reg = new Registry;
    reg->Register(vxPascalScriptName, {}, vxPascalGrammarBytes());
    return reg;
  }();
  return *r;
}

}  // namespace

void vxRegisterLanguage(const String& Name, const String& Grammar) {
  Registry& r = Languages();
  std::unique_lock lock(r.Lock);
  r.Register(Name.view(), Grammar.view());
}

String vxGetLanguage(const String& Name) {
  Registry& r = Languages();
  std::shared_lock lock(r.Lock);
  const TvxLanguage& l = r.Get(Name.view());
  if (l.Carried.data()) return String(vxPascalGrammar());
  return String(l.Grammar);
}

TvxLanguageText vxGetLanguageText(const String& Name) {
  Registry& r = Languages();
  std::shared_lock lock(r.Lock);
  const TvxLanguage& l = r.Get(Name.view());
  TvxLanguageText t;
  t.Serial = l.Serial;
  if (l.Carried.data())
    t.Carried = l.Carried;
  else
    t.Storage = utf16ToUtf8(l.Grammar);
  return t;
}

std::uint64_t vxLanguageSerial(const String& Name) {
  Registry& r = Languages();
  std::shared_lock lock(r.Lock);
  return r.Get(Name.view()).Serial;
}

}  // namespace vx
