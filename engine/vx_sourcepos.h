// vx_sourcepos: a source position as the built program keeps it.
//
// A position's text is a line number, a colon and a column number, both
// without padding («12:5»). A program holds one per statement, expression,
// designator step and declared item, and almost all of them are only ever
// read when something goes wrong, so the two numbers are kept packed in one
// word and the text is made only where it is read (an error's position,
// SourcePos() of an item, the per-line hook). Any other text (a host's own,
// an IL position written some other way) is kept as that text, so that the
// text read back is always the text that was stored.
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>

#include "rtl/vx_string.h"

namespace vx {

class TvxSourcePos {
public:
  TvxSourcePos() noexcept = default;
  // The position the text names; empty for the empty text.
  TvxSourcePos(const String& Text);  // NOLINT(google-explicit-constructor): a text is a position
  // As the constructor, for a text not held as a String.
  static TvxSourcePos FromText(std::u16string_view Text);
  // The position line:column (a negative number is kept as its text).
  static TvxSourcePos Of(int Line, int Column) {
    TvxSourcePos r;
    r.FBits = (Line | Column) >= 0 ? Pack(Line, Column) : SignedText(Line, Column);
    return r;
  }

  TvxSourcePos(const TvxSourcePos& Other) : FBits(Other.IsText() ? CopyText(Other) : Other.FBits) {}
  TvxSourcePos(TvxSourcePos&& Other) noexcept : FBits(std::exchange(Other.FBits, 0)) {}
  TvxSourcePos& operator=(const TvxSourcePos& Other) {
    if (this != &Other) {
      TvxSourcePos copy(Other);
      std::swap(FBits, copy.FBits);
    }
    return *this;
  }
  TvxSourcePos& operator=(TvxSourcePos&& Other) noexcept {
    std::swap(FBits, Other.FBits);
    return *this;
  }
  ~TvxSourcePos() {
    if (IsText()) FreeText();
  }

  bool empty() const noexcept { return FBits == 0; }
  void clear() noexcept { *this = TvxSourcePos(); }
  // The text, exactly as it was given (made afresh from the numbers).
  String Text() const;
  // The two numbers, when the position is line:column; false for an empty
  // position and for one kept as some other text.
  bool LineColumn(int& Line, int& Column) const noexcept {
    if (!(FBits & 1)) return false;
    Line = static_cast<int>(FBits >> 32);
    Column = static_cast<int>((FBits >> 1) & 0x7fffffffu);
    return true;
  }

  // Equal when their texts are equal (a text of the form line:column is
  // always kept as its numbers, so the forms never mix).
  friend bool operator==(const TvxSourcePos& A, const TvxSourcePos& B) noexcept {
    if (A.FBits == B.FBits) return true;
    return A.IsText() && B.IsText() && *A.TextPtr() == *B.TextPtr();
  }

private:
  // 0: no position; odd: line in the upper half, column above the marker bit;
  // any other value: the address of an owned text.
  std::uint64_t FBits = 0;

  bool IsText() const noexcept { return FBits != 0 && !(FBits & 1); }
  const String* TextPtr() const noexcept { return reinterpret_cast<const String*>(static_cast<std::uintptr_t>(FBits)); }
  // The packed numbers of a text of the form line:column, or 0.
  static std::uint64_t Parse(std::u16string_view Text) noexcept;
  static std::uint64_t CopyText(const TvxSourcePos& Other);
  // An owned text line:column for numbers of which one is negative.
  static std::uint64_t SignedText(int Line, int Column);
  void FreeText() noexcept;
  static std::uint64_t Pack(int Line, int Column) noexcept {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(Line)) << 32) |
           (static_cast<std::uint64_t>(static_cast<std::uint32_t>(Column)) << 1) | 1u;
  }
};

}  // namespace vx
