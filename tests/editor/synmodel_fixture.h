// A model with a window, a clipboard and a search prompt, and short ways to write
// texts and check them.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/vx_synmodel.h"

namespace vx::test {

struct TFakeClipboard : TvxSynClipboard {
  String Text;
  String GetText() override { return Text; }
  void SetText(const String& text) override { Text = text; }
};

struct TFakePrompt : TvxSynSearchPrompt {
  String Answer;
  bool Ok = true;
  int Shown = 0;
  bool Execute(String& text) override {
    ++Shown;
    text = Answer;
    return Ok;
  }
};

// Lines written as one UTF-8 text with "|" between lines.
inline std::vector<String> L(const std::string& text) {
  std::vector<String> lines;
  std::size_t start = 0;
  while (true) {
    std::size_t bar = text.find('|', start);
    lines.push_back(String::fromUtf8(text.substr(start, bar == std::string::npos ? std::string::npos : bar - start)));
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  return lines;
}

inline std::string Join(const std::vector<String>& lines) {
  std::string r;
  for (std::size_t i = 0; i < lines.size(); ++i) r += (i ? "|" : "") + lines[i].toUtf8();
  return r;
}

inline std::string Str(const String& s) { return s.toUtf8(); }

class SynModel : public ::testing::Test {
protected:
  SynModel() {
    memo.SetClipboard(&clipboard);
    memo.SetSearchPrompt(&prompt);
    memo.SetWindowSize(80, 25);
    memo.OnChange = [this] { ++changes; };
  }
  // Text, caret; the text change itself is not counted.
  void Load(const std::string& text, int x = 1, int y = 1) {
    memo.SetLines(L(text));
    memo.SetPos(x, y);
    changes = 0;
    memo.SetModified(false);
  }
  // The text as the host reads it (trailing spaces removed).
  std::string Text() { return Join(memo.GetLines()); }
  // The stored text, trailing spaces kept.
  std::string Stored() { return Join(memo.StoredLines()); }
  // Types the characters of a UTF-8 text, one character event per code point.
  void Type(const std::string& s) {
    const String t = String::fromUtf8(s);
    for (std::size_t i = 0; i < t.size(); ++i) {
      char32_t c = t[i];
      if (c >= 0xD800 && c < 0xDC00 && i + 1 < t.size()) c = 0x10000 + ((c - 0xD800) << 10) + (t[++i] - 0xDC00);
      memo.KeyPress(c);
    }
  }
  void Key(int key, TShiftState shift = 0) { memo.KeyDown(key, shift); }
  void Select(TvxPoint anchor, TvxPoint end) {
    memo.SetPos(end.X, end.Y);
    memo.SetSelection(anchor, end);
  }

  TvxSynMemoModel memo;
  TFakeClipboard clipboard;
  TFakePrompt prompt;
  int changes = 0;
};

}  // namespace vx::test

namespace vx {
inline void PrintTo(const TvxPoint& p, std::ostream* os) { *os << "(" << p.X << ", " << p.Y << ")"; }
}  // namespace vx
