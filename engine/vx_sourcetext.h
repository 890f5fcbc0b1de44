// vx_sourcetext: the text a program was translated from, as its expressions
// keep their own source texts.
//
// An expression's source text is what a macro routine receives for an
// argument. A program has as many expressions as it has lines, and almost none
// of their texts is ever read, so an expression keeps only where its text lies
// (a TvxSourceSpan: the shared text, the first character and the length) and
// the text is cut out where it is read. The shared text is the script's lines
// as they were translated (the strings themselves, shared, not a joined copy),
// or a text of its own where there were no lines to share.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "rtl/vx_string.h"

namespace vx {

class TStrings;

class TvxSourceText {
public:
  TvxSourceText(const TvxSourceText&) = delete;
  TvxSourceText& operator=(const TvxSourceText&) = delete;

  // A text of its own; Size characters of Text are the text (Text may go on).
  static TvxSourceText* OfText(const String& Text, int Size);
  // The lines joined by CR LF, each line ended by one (as TStrings::Text makes
  // the text of lines), without joining them.
  static TvxSourceText* OfLines(const TStrings& Lines);

  // The number of characters of the whole text.
  int Size() const noexcept { return FSize; }
  // Count characters from the 0-based character From (both within 0..Size).
  String Slice(int From, int Count) const;

  void Retain() const noexcept { FRefs.fetch_add(1, std::memory_order_relaxed); }
  void Release() const noexcept {
    if (FRefs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
  }

private:
  TvxSourceText() = default;
  ~TvxSourceText() = default;

  mutable std::atomic<int> FRefs{1};
  int FSize = 0;
  String FText;                 // the text, when it is not held as lines
  std::vector<String> FLines;   // the lines, when it is
  // Where each line starts in the joined text, worked out on the first Slice.
  mutable std::vector<int> FStarts;
  mutable std::once_flag FStartsMade;
};

// Where a text lies in a shared source text: nothing (the empty text), or
// Count characters from From.
class TvxSourceSpan {
public:
  TvxSourceSpan() noexcept = default;
  // A span of Text (retained).
  TvxSourceSpan(const TvxSourceText* Text, int From, int Count) noexcept : FText(Text), FFrom(From), FCount(Count) {
    if (FText) FText->Retain();
  }
  // The whole of a text of its own (nothing for the empty text).
  static TvxSourceSpan Of(const String& Text);
  // A span taking over a text made with one reference (TvxSourceText::OfText, OfLines).
  static TvxSourceSpan Adopt(const TvxSourceText* Text) noexcept {
    TvxSourceSpan r;
    r.FText = Text;
    r.FCount = Text ? Text->Size() : 0;
    return r;
  }

  TvxSourceSpan(const TvxSourceSpan& Other) noexcept : TvxSourceSpan(Other.FText, Other.FFrom, Other.FCount) {}
  TvxSourceSpan(TvxSourceSpan&& Other) noexcept
      : FText(std::exchange(Other.FText, nullptr)), FFrom(Other.FFrom), FCount(Other.FCount) {}
  TvxSourceSpan& operator=(TvxSourceSpan Other) noexcept {
    std::swap(FText, Other.FText);
    FFrom = Other.FFrom;
    FCount = Other.FCount;
    return *this;
  }
  ~TvxSourceSpan() {
    if (FText) FText->Release();
  }

  // The text the span covers.
  String Text() const { return FText && FCount > 0 ? FText->Slice(FFrom, FCount) : String(); }
  const TvxSourceText* Source() const noexcept { return FText; }

private:
  const TvxSourceText* FText = nullptr;
  std::int32_t FFrom = 0;
  std::int32_t FCount = 0;
};

}  // namespace vx
