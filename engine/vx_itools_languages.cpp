// The language registry: an ordered list of (name, grammar text) pairs.
//
// Lookups are linear: a program registers a handful of dialects at most.
#include <utility>
#include <vector>

#include "engine/vx_iconst.h"
#include "engine/vx_itools.h"
#include "frontend/vx_ipascal.h"
#include "rtl/vx_exception.h"
#include "rtl/vx_unicode.h"

namespace vx {

namespace {

struct TvxLanguage {
  String Name;
  String Grammar;
};

void Register(std::vector<TvxLanguage>& list, const String& Name, const String& Grammar) {
  for (TvxLanguage& l : list)
    if (AnsiSameText(l.Name, Name)) {
      l = {Name, Grammar};
      return;
    }
  list.push_back({Name, Grammar});
}

// Created on first use, with the carried grammar in it. Registering the grammar
// here, rather than from a static initialiser of its own unit, keeps it present
// however the engine is linked: a static library leaves out units nobody refers
// to, and their initialisers with them.
std::vector<TvxLanguage>& Languages() {
  static std::vector<TvxLanguage> list = [] {
    std::vector<TvxLanguage> l;
    Register(l, vxPascalScriptName, vxPascalGrammar());
    return l;
  }();
  return list;
}

}  // namespace

void vxRegisterLanguage(const String& Name, const String& Grammar) { Register(Languages(), Name, Grammar); }

String vxGetLanguage(const String& Name) {
  for (const TvxLanguage& l : Languages())
    if (AnsiSameText(l.Name, Name)) return l.Grammar;
  throw Exception(vxFormatMessage(SLangNotFound, Name));
}

}  // namespace vx
