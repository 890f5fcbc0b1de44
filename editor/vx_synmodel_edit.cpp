// Editing commands: Enter with automatic indentation, Tab indentation, Backspace
// with un-indent, Delete with line joining, deleting a line, indenting and
// un-indenting the selected lines, and the clipboard.
//
// Indentation follows the text above the caret: Enter keeps the indentation of
// the line it splits, Tab moves to the next word of the nearest line above that
// is long enough, and Backspace in the indentation goes back to the indentation
// of the nearest line above that starts further left.
#include <algorithm>

#include "editor/vx_synmodel.h"

namespace vx {

namespace {

bool IsBlank(std::u16string_view s) {
  return std::all_of(s.begin(), s.end(), [](char16_t c) { return c <= 32; });
}

}  // namespace

// Splits the caret line at the caret and indents the new line like the part
// that stayed (or to the caret column when that part is blank). A selection is
// removed first, as typing would. The undo record of the indentation holds the
// text as it was after the split.
void TvxSynMemoModel::EnterCommand() {
  if (FReadOnly) return;
  if (HasSelection()) SetSelText(String());
  // With grouped undo the split is undone too, in one step with its indentation.
  const bool whole = Options.GroupUndo;
  if (whole) AddUndo();
  const int y = FPos.Y;
  const String line = LineAt(y);
  const std::size_t cut = std::min<std::size_t>(FPos.X - 1, line.size());
  const String first = line.substr(0, cut);
  FText[y - 1] = first;
  FText.insert(FText.begin() + y, line.substr(cut));
  const int indent = IsBlank(first.view()) ? FPos.X : GetLineBegin(y);
  MoveBookmarks(y, 1);
  SetPos(1, y + 1);
  FSuppressUndo = whole;
  SetSelText(String(indent - 1, u' '));
  FSuppressUndo = false;
}

void TvxSynMemoModel::TabIndent() {
  int target = FPos.X;
  for (int y = FPos.Y - 1; y >= 1; --y) {
    const int len = LineLength(y);
    if (len < FPos.X) continue;
    const String& s = FText[y - 1];
    int i = FPos.X;
    if (s[i - 1] == u' ') {
      while (i <= len && s[i - 1] == u' ') ++i;
    } else {
      while (i <= len && s[i - 1] != u' ') ++i;
      while (i <= len && s[i - 1] == u' ') ++i;
    }
    target = i;
    break;
  }
  SetSelText(String(target - FPos.X, u' '));
}

void TvxSynMemoModel::BackspaceCommand() {
  if (FReadOnly) return;
  ClearMessage();
  if (HasSelection()) {
    SetSelText(String());
    return;
  }
  const int y = FPos.Y;
  if (FPos.X > 1) {
    if (FPos.X == GetLineBegin(y) || IsBlank(FText[y - 1].view())) {
      UnIndent();
      return;
    }
    AddUndo();
    String& s = FText[y - 1];
    if (FPos.X - 1 <= static_cast<int>(s.size())) s.erase(FPos.X - 2, 1);
    SetPos(FPos.X - 1, y);
    UpdateSyntax();
    DoChange();
  } else if (y > 1) {
    AddUndo();
    MoveBookmarks(y, -1);
    const String prev = LineAt(y - 1);
    FText[y - 2] = prev + FText[y - 1];
    FText.erase(FText.begin() + (y - 1));
    SetPos(static_cast<int>(prev.size()) + 1, y - 1);
    FView->UpdateScrollBar();
    UpdateSyntax();
    DoChange();
  }
}

// Back to the indentation of the nearest non-blank line above that starts left
// of the caret; without one, one column back (never rightwards).
void TvxSynMemoModel::UnIndent() {
  int target = FPos.X - 1;
  for (int y = FPos.Y - 1; y >= 1; --y) {
    if (IsBlank(FText[y - 1].view())) continue;
    const int begin = GetLineBegin(y);
    if (begin < FPos.X) {
      target = begin;
      break;
    }
  }
  FSelStart = {target, FPos.Y};
  FSelEnd = FPos;
  SetSelText(String());
}

void TvxSynMemoModel::DeleteCommand() {
  if (FReadOnly) return;
  ClearMessage();
  if (HasSelection()) {
    SetSelText(String());
    return;
  }
  AddUndo();
  const int y = FPos.Y;
  if (FPos.X <= LineLength(y)) {
    FText[y - 1].erase(FPos.X - 1, 1);
  } else if (y < LineCount()) {
    // The next line moves up to start at the caret column.
    String joined = LineAt(y);
    joined.resize(FPos.X - 1, u' ');
    joined += LineAt(y + 1);
    FText[y - 1] = joined;
    FText.erase(FText.begin() + y);
    MoveBookmarks(y, -1);
    SetPos(FPos.X, FPos.Y);  // the view may have shown the removed last line at its top
  }
  FView->UpdateScrollBar();
  UpdateSyntax();
  DoChange();
}

// Ctrl+Y. It changes the text like every other edit, so it respects ReadOnly and
// reports the change.
void TvxSynMemoModel::DeleteLine() {
  if (FReadOnly) return;
  AddUndo();
  const int y = FPos.Y;
  if (y < LineCount()) {
    FText.erase(FText.begin() + (y - 1));
    MoveBookmarks(y, -1);
    SetPos(FPos.X, y);
  } else {
    FText[y - 1] = String();
    SetPos(1, y);
  }
  FView->UpdateScrollBar();
  UpdateSyntax();
  DoChange();
}

// Ctrl+I and Ctrl+U: the lines from the upper end's line to the lower end's
// line, without the lower end's line when the selection ends at its column 1.
void TvxSynMemoModel::ShiftSelected(bool indent) {
  if (FReadOnly) return;
  AddUndo();
  TvxPoint p1, p2;
  OrderedSel(p1, p2);
  const int first = p1.Y;
  const int last = p2.X <= 1 ? p2.Y - 1 : p2.Y;
  if (indent) {
    for (int y = first; y <= last; ++y) FText[y - 1] = u"  " + FText[y - 1];
  } else {
    int amount = 2;
    for (int y = first; y <= last; ++y)
      if (!IsBlank(FText[y - 1].view())) amount = std::min(amount, GetLineBegin(y) - 1);
    for (int y = first; y <= last && amount > 0; ++y)
      if (!IsBlank(FText[y - 1].view())) FText[y - 1].erase(0, amount);
  }
  UpdateSyntax();
  DoChange();
}

void TvxSynMemoModel::CopyToClipboard() {
  if (HasSelection() && FClipboard) FClipboard->SetText(GetSelText());
}

void TvxSynMemoModel::CutToClipboard() {
  if (FReadOnly || !FClipboard) return;
  if (HasSelection()) {
    FClipboard->SetText(GetSelText());
    SetSelText(String());
  }
  FView->Invalidate();
}

// An empty clipboard still records an undo step and reports a change.
void TvxSynMemoModel::PasteFromClipboard() {
  if (FReadOnly) return;
  SetSelText(FClipboard ? FClipboard->GetText() : String());
}

}  // namespace vx
