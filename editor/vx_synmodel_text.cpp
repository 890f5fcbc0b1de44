// Text, caret and selection: the lines, the mapping between positions and the
// whole text, caret placement with its scrolling rule, and the one primitive
// that replaces the selection (or inserts at the caret) on which almost every
// edit rests.
//
// The whole text is the lines joined with CR LF; its index k counts from 1 and
// stored line lengths include trailing spaces. Replacements are done on the
// affected lines only, which is what rebuilding and re-splitting the whole text
// would give, at a cost that does not grow with the script.
#include <algorithm>

#include "editor/vx_synmodel.h"

namespace vx {

namespace {

int Linear(TvxPoint p) { return p.Y * TvxSynMemoModel::FMaxLength + p.X; }

String TrimRight(const String& s) {
  std::size_t n = s.size();
  while (n > 0 && s[n - 1] == u' ') --n;
  return n == s.size() ? s : s.substr(0, n);
}

}  // namespace

TvxSynMemoModel::TvxSynMemoModel() {
  Bookmarks.fill(-1);
  FSynStrings.Create(FText, FSyntaxType);
}

std::vector<String> TvxSynMemoModel::SplitLines(std::u16string_view text) {
  std::vector<String> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != u'\r' && text[i] != u'\n') continue;
    lines.emplace_back(text.substr(start, i - start));
    if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
    start = i + 1;
  }
  lines.emplace_back(text.substr(start));
  return lines;
}

std::vector<String> TvxSynMemoModel::GetLines() {
  for (String& line : FText) line = TrimRight(line);
  return FText;
}

// The external-change refresh. A host line that holds line breaks becomes
// several lines, so stored lines never contain CR or LF.
void TvxSynMemoModel::SetLines(std::vector<String> lines) {
  FText.clear();
  for (String& line : lines) {
    if (line.find(u'\r') == String::npos && line.find(u'\n') == String::npos) {
      FText.push_back(std::move(line));
    } else {
      for (String& piece : SplitLines(line.view())) FText.push_back(std::move(piece));
    }
  }
  if (FText.empty()) FText.emplace_back();
  UpdateSyntax();
  FUndo.clear();
  FRedo.clear();
  FTypingRun = false;
  SetPos(FPos.X, FPos.Y);
  ClearSel();
  FView->ShowCaretPos();
  FView->UpdateScrollBar();
}

String TvxSynMemoModel::Text() const {
  String r;
  std::size_t total = 0;
  for (const String& line : FText) total += line.size() + 2;
  r.reserve(total);
  for (std::size_t i = 0; i < FText.size(); ++i) {
    if (i > 0) r += std::u16string_view(u"\r\n");
    r += FText[i];
  }
  return r;
}

int TvxSynMemoModel::LineLength(int y) const {
  if (y < 1 || y > LineCount()) return 0;
  const String& s = FText[y - 1];
  std::size_t n = s.size();
  while (n > 0 && s[n - 1] == u' ') --n;
  return static_cast<int>(n);
}

String TvxSynMemoModel::LineAt(int y) const {
  if (y < 1 || y > LineCount()) return {};
  return TrimRight(FText[y - 1]);
}

// First non-blank column: 1 for a blank line (nothing above a space), else one
// past the leading spaces; a leading tab ends the count.
int TvxSynMemoModel::GetLineBegin(int y) const {
  if (y < 1 || y > LineCount()) return 1;
  const String& s = FText[y - 1];
  bool blank = true;
  for (char16_t c : s.view())
    if (c > 32) blank = false;
  if (blank) return 1;
  int n = 0;
  while (n < static_cast<int>(s.size()) && s[n] == u' ') ++n;
  return n + 1;
}

int TvxSynMemoModel::GetPlainTextPos(int x, int y) const {
  int k = x;
  for (int i = 0; i < std::min(y - 1, LineCount()); ++i) k += static_cast<int>(FText[i].size()) + 2;
  return k;
}

// The position of the character at index k. An index on a line's CR or LF gives
// the column just after that line's last character; one below 1 gives column 0
// of line 1, one past the end the end of the last line.
TvxPoint TvxSynMemoModel::GetPosPlainText(int k) const {
  if (k < 1) return {0, 1};
  for (int y = 1; y <= LineCount(); ++y) {
    const int len = static_cast<int>(FText[y - 1].size());
    if (k <= len) return {k, y};
    if (k <= len + 2 || y == LineCount()) return {len + 1, y};
    k -= len + 2;
  }
  return {1, 1};
}

// Caret placement. The view follows with at most one adjustment per call, the
// first that applies: right, left, down, up.
void TvxSynMemoModel::SetPos(int x, int y) {
  ClearMessage();
  FPos.X = std::clamp(x, 1, FMaxLength);
  FPos.Y = std::clamp(y, 1, LineCount());
  // The text may have lost lines since the view was scrolled.
  if (FOffset.Y >= LineCount()) FOffset.Y = LineCount() - 1;
  if (FWindowSize.X == 0 || FWindowSize.Y == 0) return;
  bool scrolled = true;
  if (FOffset.X + FWindowSize.X < FPos.X) {
    FOffset.X = FPos.X - FWindowSize.X;
  } else if (FPos.X <= FOffset.X) {
    FOffset.X = FPos.X - 1;
  } else if (FOffset.Y + FWindowSize.Y < FPos.Y) {
    FOffset.Y = FPos.Y - FWindowSize.Y;
  } else if (FPos.Y <= FOffset.Y) {
    FOffset.Y = FPos.Y - 1;
  } else {
    scrolled = false;
  }
  if (scrolled) FView->Invalidate();
  FView->ShowCaretPos();
  FView->UpdateScrollBar();
}

void TvxSynMemoModel::SetWindowSize(int cols, int rows) {
  FWindowSize = {std::max(cols, 0), std::max(rows, 0)};
  FView->UpdateScrollBar();
}

void TvxSynMemoModel::ScrollTo(int top) {
  FOffset.Y = std::clamp(top, 0, LineCount() - 1);
  FView->ShowCaretPos();
  FView->Invalidate();
}

void TvxSynMemoModel::ScrollToColumn(int left) {
  FOffset.X = std::clamp(left, 0, FMaxLength - 1);
  FView->ShowCaretPos();
  FView->Invalidate();
}

void TvxSynMemoModel::ClearMessage() {
  if (FMessage.empty()) return;
  FMessage.clear();
  FView->Invalidate();
}

void TvxSynMemoModel::ShowMessage(const String& s) {
  FMessage = s;
  FView->Invalidate();
}

void TvxSynMemoModel::SetActiveLine(int line) {
  FActiveLine = line;
  FView->Invalidate();
}

void TvxSynMemoModel::SetSelection(TvxPoint anchor, TvxPoint end) {
  FSelStart = anchor;
  FSelEnd = end;
  FView->Invalidate();
}

void TvxSynMemoModel::ClearSel() {
  if (!HasSelection()) return;
  FSelStart = {0, 0};
  FView->Invalidate();
}

void TvxSynMemoModel::SelectAll() {
  SetPos(1, 1);
  FSelStart = FPos;
  SetPos(LineLength(LineCount()) + 1, LineCount());
  FSelEnd = FPos;
  FView->Invalidate();
}

// A selection may outlive the lines it was made on (undo keeps it), so its lines
// are clamped before use.
void TvxSynMemoModel::OrderedSel(TvxPoint& p1, TvxPoint& p2) const {
  p1 = FSelStart;
  p2 = FSelEnd;
  if (Linear(p2) < Linear(p1)) std::swap(p1, p2);
  p1.Y = std::clamp(p1.Y, 1, LineCount());
  p2.Y = std::clamp(p2.Y, 1, LineCount());
  p1.X = std::max(p1.X, 1);
}

// The selected text: from the smaller end up to the column before the larger
// one. A start beyond its line's end begins at the next line; an end beyond its
// line's end stops at that end.
String TvxSynMemoModel::GetSelText() const {
  if (!HasSelection()) return {};
  TvxPoint p1, p2;
  OrderedSel(p1, p2);
  p2.X -= 1;
  if (p1.X > LineLength(p1.Y)) p1 = {1, p1.Y + 1};
  p2.X = std::min(p2.X, LineLength(p2.Y));
  if (p1.Y > p2.Y || (p1.Y == p2.Y && p2.X < p1.X)) return {};
  if (p1.Y == p2.Y) return FText[p1.Y - 1].substr(p1.X - 1, p2.X - p1.X + 1);
  String r = FText[p1.Y - 1].substr(p1.X - 1);
  for (int y = p1.Y + 1; y < p2.Y; ++y) r += u"\r\n" + FText[y - 1];
  r += std::u16string_view(u"\r\n");
  r += FText[p2.Y - 1].substr(0, p2.X);
  return r;
}

void TvxSynMemoModel::SetSelText(const String& value) {
  if (FReadOnly) return;
  AddUndo();
  TvxPoint p1, p2;
  if (HasSelection()) {
    OrderedSel(p1, p2);
  } else {
    p1 = p2 = FPos;
  }
  p2.X -= 1;
  ReplaceRange(p1, p2, value);
}

// Replaces the characters from p1 through p2 (inclusive; p2.X = 0 stands for the
// line break before line p2.Y, p2 before p1 removes nothing) with `value`, puts
// the caret after the inserted text and clears the selection.
void TvxSynMemoModel::ReplaceRange(TvxPoint p1, TvxPoint p2, const String& value) {
  String& first = FText[p1.Y - 1];
  // A start in virtual space gets the spaces that make its column exist.
  if (p1.X > LineLength(p1.Y) && static_cast<int>(first.size()) < p1.X - 1) first.resize(p1.X - 1, u' ');
  p2.X = std::min(p2.X, LineLength(p2.Y));

  const bool removes = p2.Y > p1.Y || p2.X >= p1.X;
  const int lastY = removes ? p2.Y : p1.Y;
  const String suffix = removes ? FText[p2.Y - 1].substr(p2.X) : first.substr(p1.X - 1);
  std::vector<String> lines = SplitLines((first.substr(0, p1.X - 1) + value).view());
  const TvxPoint p3{static_cast<int>(lines.back().size()) + 1, p1.Y + static_cast<int>(lines.size()) - 1};
  lines.back() += suffix;

  const int delta = static_cast<int>(lines.size()) - (lastY - p1.Y + 1);
  FText.erase(FText.begin() + (p1.Y - 1), FText.begin() + lastY);
  FText.insert(FText.begin() + (p1.Y - 1), std::make_move_iterator(lines.begin()),
               std::make_move_iterator(lines.end()));

  // Lines after the last replaced one move with the change of the line count.
  MoveBookmarks(lastY, delta);
  SetPos(p3.X, p3.Y);
  FSelStart.X = 0;
  DoChange();
  UpdateSyntax();
}

}  // namespace vx
