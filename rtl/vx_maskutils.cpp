// Edit masks: splitting a mask into its fields and positions, and laying a
// text into it (FormatMaskText).
#include "rtl/vx_maskutils.h"

#include <vector>

#include "rtl/vx_unicode.h"

namespace vx {

namespace {

enum class TCase : std::uint8_t { Keep, Upper, Lower };

// One position of the mask: a literal, or a data position of a character class.
struct TMaskSlot {
  bool Data;
  char16_t Ch;  // the literal, or the class letter ("L", "a", "0", ...)
  TCase Case;
};

struct TMask {
  std::vector<TMaskSlot> Slots;
  bool SaveLiterals = true;
  char16_t Blank = u'_';
  bool Reverse = false;
};

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

bool IsDataChar(char16_t c) {
  switch (c) {
    case u'L': case u'l': case u'A': case u'a': case u'C': case u'c': case u'0': case u'9': case u'#':
      return true;
    default:
      return false;
  }
}

bool Fits(char16_t cls, char16_t c) {
  switch (cls) {
    case u'L': case u'l': return IsLetterChar(c);
    case u'A': case u'a': return IsLetterChar(c) || IsDigit(c);
    case u'0': case u'9': return IsDigit(c);
    case u'#': return IsDigit(c) || c == u'+' || c == u'-';
    default: return true;  // C, c
  }
}

char16_t ApplyCase(char16_t c, TCase mode) {
  if (mode == TCase::Keep) return c;
  std::u16string_view one(&c, 1);
  String r = mode == TCase::Upper ? AnsiUpperCase(one) : AnsiLowerCase(one);
  // A character whose other case takes two units keeps its own.
  return r.size() == 1 ? r[0] : c;
}

TMask ParseMask(std::u16string_view m, const TFormatSettings& fs) {
  TMask mask;
  TCase mode = TCase::Keep;
  std::size_t i = 0;
  for (; i < m.size() && m[i] != u';'; ++i) {
    char16_t c = m[i];
    switch (c) {
      case u'!': mask.Reverse = true; break;
      case u'>':
      case u'<':
        if (i + 1 < m.size() && m[i + 1] == (c == u'>' ? u'<' : u'>')) {
          mode = TCase::Keep;
          ++i;
        } else {
          mode = c == u'>' ? TCase::Upper : TCase::Lower;
        }
        break;
      case u'\\':
        // A backslash at the very end has nothing to make literal.
        if (i + 1 < m.size()) mask.Slots.push_back({false, m[++i], mode});
        break;
      case u':': mask.Slots.push_back({false, fs.TimeSeparator, mode}); break;
      case u'/': mask.Slots.push_back({false, fs.DateSeparator, mode}); break;
      case u'_': mask.Slots.push_back({false, u' ', mode}); break;
      default: mask.Slots.push_back({IsDataChar(c), c, mode}); break;
    }
  }
  if (i >= m.size()) return mask;
  std::u16string_view rest = m.substr(i + 1);
  std::size_t sep = rest.find(u';');
  std::u16string_view save = rest.substr(0, sep);
  if (!save.empty() && save[0] == u'0') mask.SaveLiterals = false;
  if (sep != std::u16string_view::npos && sep + 1 < rest.size()) mask.Blank = rest[sep + 1];
  return mask;
}

}  // namespace

String FormatMaskText(std::u16string_view EditMask, std::u16string_view Value) {
  return FormatMaskText(EditMask, Value, FormatSettings());
}

String FormatMaskText(std::u16string_view EditMask, std::u16string_view Value, const TFormatSettings& fs) {
  TMask mask = ParseMask(EditMask, fs);
  // How many characters of Value the mask reads, and where the first one
  // stands: a short text is padded at the end, or at the start under "!", and
  // a long one cut on the same side.
  std::size_t wanted = 0;
  for (const TMaskSlot& s : mask.Slots)
    if (s.Data || mask.SaveLiterals) ++wanted;
  // offset < 0: that many positions are read as nothing before Value starts.
  std::ptrdiff_t offset = mask.Reverse ? static_cast<std::ptrdiff_t>(Value.size()) - static_cast<std::ptrdiff_t>(wanted) : 0;
  auto next = [&]() -> int {
    std::ptrdiff_t at = offset++;
    return at >= 0 && at < static_cast<std::ptrdiff_t>(Value.size()) ? Value[static_cast<std::size_t>(at)] : -1;
  };
  String r;
  r.reserve(mask.Slots.size());
  for (const TMaskSlot& s : mask.Slots) {
    if (!s.Data) {
      if (mask.SaveLiterals) next();
      r.append(s.Ch);
      continue;
    }
    int c = next();
    bool blank = c < 0 || c == u' ' || c == mask.Blank || !Fits(s.Ch, static_cast<char16_t>(c));
    r.append(blank ? mask.Blank : ApplyCase(static_cast<char16_t>(c), s.Case));
  }
  return r;
}

}  // namespace vx
