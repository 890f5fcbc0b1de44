// Undo snapshots, bookmarks, search and the change notification.
//
// Undo keeps whole snapshots: a record is the caret and the list of lines before
// an edit. Lines share their text buffers, so a snapshot of a 10,000-line script
// costs a vector of handles, not a copy of the text. At most 32 records are kept.
#include "editor/vx_synmodel.h"
#include "rtl/vx_unicode.h"

namespace vx {

void TvxSynMemoModel::AddUndo() {
  FUndo.push_back({FPos, FText});
  if (static_cast<int>(FUndo.size()) > UndoLimit) FUndo.pop_front();
}

// Restores the last snapshot; it works in read-only mode too. The selection is
// left as it was.
void TvxSynMemoModel::Undo() {
  if (FUndo.empty()) return;
  TUndoRecord record = std::move(FUndo.back());
  FUndo.pop_back();
  FText = std::move(record.Text);
  SetPos(record.Pos.X, record.Pos.Y);
  FView->UpdateScrollBar();
  UpdateSyntax();
  DoChange();
}

void TvxSynMemoModel::DoChange() {
  FModified = true;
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
  FView->Invalidate();
}

// Searches the lines after the caret line, down to the last line, comparing
// with ASCII case folding only.
bool TvxSynMemoModel::Find(const String& text) {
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
  ShowMessage(u"Text \"" + text + std::u16string_view(u"\" not found."));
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
