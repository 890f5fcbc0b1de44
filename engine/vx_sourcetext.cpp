#include "engine/vx_sourcetext.h"

#include <algorithm>

#include "rtl/vx_classes.h"

namespace vx {

TvxSourceText* TvxSourceText::OfText(const String& Text, int Size) {
  auto* t = new TvxSourceText();
  t->FText = Text;
  t->FSize = std::clamp(Size, 0, static_cast<int>(std::min<std::size_t>(Text.size(), INT32_MAX)));
  return t;
}

TvxSourceText* TvxSourceText::OfLines(const TStrings& Lines) {
  auto* t = new TvxSourceText();
  try {
    const int n = Lines.Count();
    t->FLines.reserve(static_cast<std::size_t>(n));
    std::int64_t size = 0;
    for (int i = 0; i < n; ++i) {
      t->FLines.push_back(Lines.Strings(i));
      size += static_cast<std::int64_t>(t->FLines.back().size()) + 2;
    }
    // A text past what positions can name is kept whole instead, so that no
    // line start overflows.
    if (size > INT32_MAX) {
      t->FLines.clear();
      t->FText = Lines.Text();
      size = INT32_MAX;
    }
    t->FSize = static_cast<int>(size);
  } catch (...) {
    delete t;
    throw;
  }
  return t;
}

String TvxSourceText::Slice(int From, int Count) const {
  From = std::clamp(From, 0, FSize);
  Count = std::clamp(Count, 0, FSize - From);
  if (Count == 0) return String();
  if (FLines.empty()) return String(FText.view().substr(static_cast<std::size_t>(From), static_cast<std::size_t>(Count)));
  std::call_once(FStartsMade, [this] {
    FStarts.reserve(FLines.size());
    int at = 0;
    for (const String& line : FLines) {
      FStarts.push_back(at);
      at += static_cast<int>(line.size()) + 2;
    }
  });
  // The line holding From, then line by line (each with its CR LF) until Count is cut.
  auto line = static_cast<std::size_t>(std::upper_bound(FStarts.begin(), FStarts.end(), From) - FStarts.begin() - 1);
  auto offset = static_cast<std::size_t>(From - FStarts[line]);
  auto left = static_cast<std::size_t>(Count);
  String r;
  r.reserve(left);
  static constexpr std::u16string_view kLineEnd = u"\r\n";
  for (; left > 0 && line < FLines.size(); ++line, offset = 0) {
    const std::u16string_view text = FLines[line].view();
    if (offset < text.size()) {
      const std::size_t n = std::min(left, text.size() - offset);
      r.append(text.substr(offset, n));
      left -= n;
      offset = text.size();
    }
    const std::size_t end = std::min(left, kLineEnd.size() - (offset - text.size()));
    r.append(kLineEnd.substr(offset - text.size(), end));
    left -= end;
  }
  return r;
}

TvxSourceSpan TvxSourceSpan::Of(const String& Text) {
  if (Text.empty()) return {};
  return Adopt(TvxSourceText::OfText(Text, static_cast<int>(std::min<std::size_t>(Text.size(), INT32_MAX))));
}

}  // namespace vx
