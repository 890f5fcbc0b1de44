// vx_languages: the language registry, grammar texts by dialect name.
//
// The translator looks a grammar up by the script object's SyntaxType (or a
// «#language» directive). The carried PascalScript grammar is registered when
// the registry is first touched; hosts may register dialects of their own,
// best before scripts run. Entries are never removed.
//
// The registry is shared by every thread and guarded by a lock; it keeps its
// texts as plain UTF-16 strings and hands out copies, so no thread ever shares
// a reference-counted String with another.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "rtl/vx_string.h"

namespace vx {

// Registers Grammar under Name: an entry of that name (ignoring case) is
// replaced, otherwise one is appended.
void vxRegisterLanguage(const String& Name, const String& Grammar);
// The grammar text registered under Name (ignoring case). An unknown name raises
// Exception "Language 'NAME' not found".
String vxGetLanguage(const String& Name);
// A number that changes whenever the text registered under Name changes (the
// translator's grammar cache compares it); raises as vxGetLanguage.
std::uint64_t vxLanguageSerial(const String& Name);

// The grammar registered under Name as UTF-8 bytes, with the serial of that
// registration, both read at once. The carried grammar's bytes are constant
// and not copied; any other text is converted into Storage.
struct TvxLanguageText {
  std::uint64_t Serial = 0;
  std::string Storage;
  std::string_view Carried;
  std::string_view Bytes() const noexcept { return Carried.data() ? Carried : std::string_view(Storage); }
};
// Raises as vxGetLanguage.
TvxLanguageText vxGetLanguageText(const String& Name);

}  // namespace vx
