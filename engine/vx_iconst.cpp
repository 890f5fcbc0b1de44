// Completion of the one-argument engine messages (see vx_iconst.h).
#include "engine/vx_iconst.h"

namespace vx {

// Scans Fmt once from left to right and never rescans appended text.
String vxFormatMessage(std::u16string_view Fmt, std::u16string_view Arg) {
  String r;
  r.reserve(Fmt.size() + Arg.size());
  bool argUsed = false;
  std::size_t i = 0;
  while (i < Fmt.size()) {
    std::size_t pct = Fmt.find(u'%', i);
    // A percent sign in last place has no following character to read, so it is copied with the
    // tail.
    if (pct == std::u16string_view::npos || pct + 1 >= Fmt.size()) {
      r.append(Fmt.substr(i));
      break;
    }
    r.append(Fmt.substr(i, pct - i));
    char16_t next = Fmt[pct + 1];
    if (next == u'%') {
      r.append(u'%');
    } else if (next == u's' && !argUsed) {
      r.append(Arg);
      argUsed = true;
    } else {
      // Unknown pairs and any later "%s" stay as written.
      r.append(Fmt.substr(pct, 2));
    }
    // Skipping both characters makes "%%s" yield a literal "%s".
    i = pct + 2;
  }
  return r;
}

}  // namespace vx
