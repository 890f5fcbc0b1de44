// vx_hostfiles: the host's file listing, a glob over one folder.
//
// A mask is a folder and a pattern. Both "/" and "\" end the folder part, so a
// mask written for Windows ("D:\dir\*.*") splits the same way; a "\" in the
// folder is read as "/" when the folder is opened. The folder part is kept as
// written in the full names the listing returns.
#include <algorithm>
#include <filesystem>
#include <system_error>

#include "host/vx_hostlogic.h"

namespace vx {

namespace fs = std::filesystem;

bool vxMatchesMask(std::u16string_view Name, std::u16string_view Pattern) {
  // Iterative glob with one backtrack point: the last "*" seen and the name
  // position it currently swallows up to. Linear in practice, never recursive.
  size_t n = 0, p = 0;
  size_t starP = std::u16string_view::npos, starN = 0;
  while (n < Name.size()) {
    if (p < Pattern.size() && (Pattern[p] == u'?' || Pattern[p] == Name[n])) {
      ++n;
      ++p;
    } else if (p < Pattern.size() && Pattern[p] == u'*') {
      starP = p++;
      starN = n;
    } else if (starP != std::u16string_view::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < Pattern.size() && Pattern[p] == u'*') ++p;
  return p == Pattern.size();
}

int Files_ToStrings(TStrings* List, const String& FullNameMask, bool YesFileNamesOnly, TvxHostSurface* Surface) {
  if (!List) return 0;
  List->Clear();
  const String mask = vxTrim(FullNameMask);
  if (mask.empty()) return 0;

  const std::u16string_view v = mask.view();
  const size_t sep = v.find_last_of(u"/\\");
  if (sep == std::u16string_view::npos) return 0;  // no folder part: nothing to list
  const String folder = vxTrim(String(v.substr(0, sep + 1)));
  String pattern = vxTrim(String(v.substr(sep + 1)));
  if (pattern.empty()) pattern = u"*.*";
  // "*.*" names every entry, with or without an extension.
  if (pattern == u"*.*") pattern = u"*";
  if (folder.empty()) return 0;

  std::string osFolder = folder.toUtf8();
  std::replace(osFolder.begin(), osFolder.end(), '\\', '/');
  const fs::path dir(osFolder);
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return 0;

  // readdir's order is arbitrary on most Linux file systems; ascending names
  // give the same listing on every machine.
  std::vector<String> names;
  for (fs::directory_iterator it(dir, fs::directory_options::skip_permission_denied, ec), end; !ec && it != end;
       it.increment(ec)) {
    const String name = String::fromUtf8(it->path().filename().native());
    if (!vxMatchesMask(name.view(), pattern.view())) continue;
    std::error_code sec;
    const fs::file_status st = fs::status(it->path(), sec);  // follows links: a link to a file is a file
    if (sec || !fs::exists(st) || fs::is_directory(st)) continue;
    names.push_back(name);
  }
  std::sort(names.begin(), names.end(), [](const String& a, const String& b) { return a.view() < b.view(); });
  for (const String& name : names) {
    List->Add(YesFileNamesOnly ? name : folder + name);
    if (Surface) Surface->ProcessMessages();
  }
  return List->Count();
}

}  // namespace vx
