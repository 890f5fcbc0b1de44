// Undo snapshots, bookmarks, search and the change notification.
//
// Undo keeps whole snapshots: a record is the caret and the list of lines before
// an edit. Lines share their text buffers, so a snapshot of a 10,000-line script
// costs a vector of handles, not a copy of the text. At most 32 records are kept.
#include <unicode/uchar.h>

#include <algorithm>

#include "editor/vx_synmodel.h"
#include "rtl/vx_unicode.h"

namespace vx {

namespace {

// Message text with "%1" replaced by arg.
String WithArg(const String& message, const String& arg) {
  const std::size_t at = message.find(u"%1");
  if (at == String::npos) return message;
  return message.substr(0, at) + arg + message.substr(at + 2);
}

}  // namespace

// Every edit but the continuation of a typed run stores a snapshot; any edit
// ends what redo could take back.
void TvxSynMemoModel::AddUndo() {
  FRedo.clear();
  if (FSuppressUndo) return;
  FTypingRun = false;
  FUndo.push_back({FPos, FText});
  if (static_cast<int>(FUndo.size()) > UndoLimit) FUndo.pop_front();
}

void TvxSynMemoModel::Restore(TUndoRecord record) {
  FTypingRun = false;
  FText = std::move(record.Text);
  SetPos(record.Pos.X, record.Pos.Y);
  FView->UpdateScrollBar();
  UpdateSyntax();
  DoChange();
}

// Restores the last snapshot; it works in read-only mode too. The selection is
// left as it was.
void TvxSynMemoModel::Undo() {
  if (FUndo.empty()) return;
  TUndoRecord record = std::move(FUndo.back());
  FUndo.pop_back();
  FRedo.push_back({FPos, FText});
  Restore(std::move(record));
}

void TvxSynMemoModel::Redo() {
  if (FRedo.empty()) return;
  TUndoRecord record = std::move(FRedo.back());
  FRedo.pop_back();
  FUndo.push_back({FPos, FText});
  Restore(std::move(record));
}

void TvxSynMemoModel::DoChange() {
  FModified = true;
  if (FErrorLine >= 0) {
    FErrorLine = -1;
    FView->Invalidate();
  }
  if (OnChange) OnChange();
}

int TvxSynMemoModel::IsBookmark(int line) const {
  for (int n = 0; n < 10; ++n)
    if (Bookmarks[n] == line) return n;
  return -1;
}

void TvxSynMemoModel::AddBookmark(int line, int number) {
  if (number < 0 || number >= 10) return;
  Bookmarks[number] = line;
  FView->Invalidate();
}

void TvxSynMemoModel::DeleteBookmark(int number) {
  if (number < 0 || number >= 10) return;
  Bookmarks[number] = -1;
  FView->Invalidate();
}

void TvxSynMemoModel::GotoBookmark(int number) {
  if (number < 0 || number >= 10 || Bookmarks[number] < 0) return;
  SetPos(0, Bookmarks[number] + 1);
}

// Bookmarks on lines after `line` (1-based) move by `delta`: slots hold 0-based
// indexes, so a slot equal to `line` is the line just after it.
void TvxSynMemoModel::MoveBookmarks(int line, int delta) {
  if (delta == 0) return;
  for (int& slot : Bookmarks)
    if (slot >= line) slot += delta;
  // Breakpoints move the same way; those on the lines that went (the ones just
  // before `line` when lines were removed) go with them.
  std::vector<int> moved;
  for (int b : FBreakpoints) {
    if (b < line && delta < 0 && b >= line + delta) continue;
    moved.push_back(b >= line ? b + delta : b);
  }
  FBreakpoints = std::move(moved);
  FView->Invalidate();
}

void TvxSynMemoModel::SetBreakpoint(int line, bool on) {
  const auto at = std::lower_bound(FBreakpoints.begin(), FBreakpoints.end(), line);
  const bool has = at != FBreakpoints.end() && *at == line;
  if (on && !has) FBreakpoints.insert(at, line);
  if (!on && has) FBreakpoints.erase(at);
  FView->Invalidate();
}

bool TvxSynMemoModel::IsBreakpoint(int line) const {
  return std::binary_search(FBreakpoints.begin(), FBreakpoints.end(), line);
}

void TvxSynMemoModel::SetErrorLine(int line) {
  FErrorLine = line;
  FView->Invalidate();
}

// Searches the lines after the caret line, down to the last line, comparing
// with ASCII case folding only.
bool TvxSynMemoModel::Find(const String& text) {
  if (Options.SmartSearch) return SmartFind(text);
  if (LineCount() >= 2 && !text.empty()) {
    const String sought = UpperCase(text.view());
    for (int i = FPos.Y; i < LineCount(); ++i) {
      const std::size_t at = UpperCase(FText[i].view()).find(sought.view());
      if (at != String::npos) {
        SetPos(static_cast<int>(at) + 1, i + 1);
        return true;
      }
    }
  }
  ShowMessage(WithArg(SNotFound, text));
  return false;
}

namespace {

// Simple case folding keeps every character in its place (one UTF-16 unit for
// one), so a match's column in the folded line is its column in the line.
std::u16string Fold(std::u16string_view s) {
  std::u16string r(s);
  for (char16_t& c : r)
    if (c < 0xD800 || c >= 0xE000) c = static_cast<char16_t>(u_foldCase(c, U_FOLD_CASE_DEFAULT));
  return r;
}

}  // namespace

// From the caret (the end of the last match) to the end of the text, then from
// the top back to the caret. The match is selected with the caret after it.
bool TvxSynMemoModel::SmartFind(const String& text) {
  if (!text.empty()) {
    const std::u16string sought = Fold(text.view());
    const int n = LineCount();
    const int startY = FPos.Y;
    const auto search = [&](int y, std::size_t from, std::size_t limit) -> std::size_t {
      const std::u16string line = Fold(FText[y - 1].view());
      if (from > line.size()) return std::u16string::npos;
      const std::size_t at = line.find(sought, from);
      return at != std::u16string::npos && at + sought.size() <= limit ? at : std::u16string::npos;
    };
    for (int k = 0; k <= n; ++k) {
      const int y = (startY - 1 + k) % n + 1;
      const bool wrapped = k > 0 && y <= startY;
      std::size_t from = 0, limit = std::u16string::npos;
      if (k == 0) from = static_cast<std::size_t>(FPos.X - 1);
      if (k == n) limit = static_cast<std::size_t>(FPos.X - 1) + sought.size() - 1;  // back at the caret line
      const std::size_t at = search(y, from, limit);
      if (at == std::u16string::npos) continue;
      const int x = static_cast<int>(at) + 1;
      SetPos(x + static_cast<int>(sought.size()), y);
      SetSelection({x, y}, FPos);
      if (wrapped) ShowMessage(SSearchWrapped);
      return true;
    }
  }
  ShowMessage(WithArg(SNotFound, text));
  return false;
}

void TvxSynMemoModel::SearchDialog() {
  if (!FSearchPrompt) return;
  String text;
  const bool ok = FSearchPrompt->Execute(text);
  LastSearch = text;
  if (ok) Find(text);
}

}  // namespace vx
