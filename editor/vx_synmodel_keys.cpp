// Key, character and mouse commands: the dispatch tables of key-down and
// character events, caret movement (lines, words, pages) and selection by Shift
// or by dragging.
//
// A key that produces a character arrives twice, as a key-down and then as its
// character, and each is handled on its own: Tab indents at the caret on
// key-down, while its character 9 indents a selection (which the key-down has
// already replaced, so it finds none); Ctrl+I produces only the character.
#include <algorithm>

#include "editor/vx_synmodel.h"

namespace vx {

bool TvxSynMemoModel::KeyDown(int key, TShiftState shift) {
  FTempPos = FPos;
  FSkipChar = false;
  const bool ctrl = shift & ssCtrl;
  const bool onlyCtrl = (shift & (ssShift | ssAlt | ssCtrl)) == ssCtrl;
  const bool ctrlShift = (shift & (ssShift | ssAlt | ssCtrl)) == (ssCtrl | ssShift);
  bool navigation = true;
  bool consumed = true;
  switch (key) {
    case vkBack: BackspaceCommand(); navigation = false; break;
    case vkTab: TabIndent(); navigation = false; break;
    case vkReturn:
      if ((shift & (ssShift | ssAlt | ssCtrl)) == 0) EnterCommand();
      navigation = false;
      break;
    case vkPrior: PageUp(); break;
    case vkNext: PageDown(); break;
    case vkEnd:
      if (ctrl)
        SetPos(LineLength(LineCount()) + 1, LineCount());
      else
        SetPos(LineLength(FPos.Y) + 1, FPos.Y);
      break;
    case vkHome:
      if (ctrl)
        SetPos(1, 1);
      else
        SetPos(1, FPos.Y);
      break;
    case vkLeft:
      if (ctrl)
        WordLeft();
      else
        SetPos(std::max(FPos.X - 1, 1), FPos.Y);
      break;
    case vkUp: SetPos(FPos.X, std::max(FPos.Y - 1, 1)); break;
    case vkRight:
      if (ctrl)
        WordRight();
      else
        SetPos(std::min(FPos.X + 1, FMaxLength), FPos.Y);
      break;
    case vkDown: SetPos(FPos.X, std::min(FPos.Y + 1, LineCount())); break;
    case vkInsert:
      if (ctrl)
        CopyToClipboard();
      else if (shift & ssShift)
        PasteFromClipboard();
      navigation = false;
      break;
    case vkDelete:
      if (shift & ssShift)
        CutToClipboard();
      else
        DeleteCommand();
      navigation = false;
      break;
    case vkF3: Find(LastSearch); navigation = false; break;
    default:
      navigation = false;
      consumed = false;
      if (ctrlShift && key == 'Z' && Options.RedoKey) {
        Redo();
        FSkipChar = true;  // not its character 26 as well, which would undo
        consumed = true;
      } else if (onlyCtrl && key == 'A') {
        SelectAll();
      } else if (onlyCtrl && key == 'F') {
        SearchDialog();
      } else if (onlyCtrl && key == 'Y') {
        DeleteLine();
      } else if (onlyCtrl && key >= '0' && key <= '9') {
        GotoBookmark(key - '0');
      } else if (ctrlShift && key >= '0' && key <= '9') {
        const int n = key - '0';
        const int held = IsBookmark(FPos.Y - 1);
        if (held < 0)
          AddBookmark(FPos.Y - 1, n);
        else if (held == n)
          DeleteBookmark(n);
      }
      break;
  }
  if (navigation) {
    if (shift & ssShift)
      AddSel();
    else
      ClearSel();
  }
  return consumed;
}

// Every character from the space up is typed, whatever its script, 127 (the
// character Ctrl+Backspace produces) included.
bool TvxSynMemoModel::KeyPress(char32_t ch) {
  if (FSkipChar) {
    FSkipChar = false;
    return true;
  }
  switch (ch) {
    case 3: CopyToClipboard(); return true;
    case 9:
    case 21:
      if (HasSelection()) ShiftSelected(ch == 9);
      return true;
    case 22: PasteFromClipboard(); return true;
    case 24: CutToClipboard(); return true;
    case 26: Undo(); return true;
    default: break;
  }
  if (ch < 32 || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) return false;
  // With grouped undo a typed character joins the step of the one before when
  // it follows it directly, unless a word starts after a non-word character.
  const bool word = ch > 126 || IsSynWordChar(static_cast<char16_t>(ch));
  FSuppressUndo = Options.GroupUndo && FTypingRun && !HasSelection() && !FReadOnly && FPos == FTypingEnd &&
                  !(word && !FLastTypedWord);
  if (ch < 0x10000) {
    SetSelText(String(1, static_cast<char16_t>(ch)));
  } else {
    const char32_t v = ch - 0x10000;
    const char16_t pair[2] = {static_cast<char16_t>(0xD800 + (v >> 10)), static_cast<char16_t>(0xDC00 + (v & 0x3FF))};
    SetSelText(String(std::u16string_view(pair, 2)));
  }
  FSuppressUndo = false;
  if (!FReadOnly) {
    FTypingRun = true;
    FTypingEnd = FPos;
    FLastTypedWord = word;
  }
  return true;
}

void TvxSynMemoModel::AddSel() {
  if (!HasSelection()) FSelStart = FTempPos;
  FSelEnd = FPos;
  FView->Invalidate();
}

// Word left works on the whole text: back over non-word characters (stopping at
// a line start), then back over word characters. At a line start that lands on
// the end of the previous line. From virtual space it starts at the line's end,
// so a last word of one letter is not passed over.
void TvxSynMemoModel::WordLeft() {
  const int y = FPos.Y;
  const int x = std::min(FPos.X, LineLength(y) + 1);
  const String& s = FText[y - 1];
  int i = x - 1;  // column of the character before the caret
  while (i >= 1 && !IsSynWordChar(s[i - 1])) --i;
  if (i < 1) {
    // Crossed the line break before this line: stop just after the previous
    // line's last character.
    if (y == 1)
      SetPos(1, 1);
    else
      SetPos(static_cast<int>(FText[y - 2].size()) + 1, y - 1);
    return;
  }
  while (i >= 1 && IsSynWordChar(s[i - 1])) --i;
  SetPos(i + 1, y);
}

// Word right: over word characters, then over non-word characters up to the
// line end. From beyond a line's end it starts on the next line's break, so it
// lands on that line's first word; on the last line it goes to the line end
// instead of jumping back to the line start.
void TvxSynMemoModel::WordRight() {
  int y = FPos.Y;
  int i = FPos.X;
  if (FPos.X > LineLength(y)) {
    if (y == LineCount()) {
      SetPos(LineLength(y) + 1, y);
      return;
    }
    ++y;
    i = 0;
  }
  const String& s = FText[y - 1];
  const int len = static_cast<int>(s.size());
  while (i >= 1 && i <= len && IsSynWordChar(s[i - 1])) ++i;
  if (i < 1) i = 1;  // the line break itself is a non-word character
  while (i <= len && !IsSynWordChar(s[i - 1])) ++i;
  SetPos(i, y);
}

// A page is the window's height less one line (at least one line, so a window
// of one or no rows still pages).
void TvxSynMemoModel::PageUp() {
  const int page = std::max(FWindowSize.Y - 1, 1);
  if (FOffset.Y > FWindowSize.Y) {
    FOffset.Y -= page;
    SetPos(FPos.X, FPos.Y - page);
  } else if (FOffset.Y <= 0) {
    SetPos(FPos.X, 1);
  } else {
    const int by = FOffset.Y;
    FOffset.Y = 0;
    SetPos(FPos.X, FPos.Y - by);
  }
  FView->Invalidate();
}

// Past the last page the last line becomes the top line of the view.
void TvxSynMemoModel::PageDown() {
  const int page = std::max(FWindowSize.Y - 1, 1);
  if (FOffset.Y + FWindowSize.Y < LineCount()) {
    FOffset.Y += page;
    SetPos(FPos.X, FPos.Y + page);
  } else {
    FOffset.Y = LineCount();
    SetPos(FPos.X, LineCount());
  }
  FView->Invalidate();
}

void TvxSynMemoModel::MouseDown(int x, int y) {
  FDown = true;
  SetPos(x, y);
  ClearSel();
}

// Dragging extends the selection from the press position.
void TvxSynMemoModel::MouseMove(int x, int y) {
  if (!FDown) return;
  if (x == FPos.X && y == FPos.Y) return;
  FTempPos = FPos;
  SetPos(x, y);
  AddSel();
}

// A double click selects the word under the caret. On a word character that is
// the word around it; elsewhere (a space, virtual space) word left finds the
// word before, and the selection runs over its word characters.
void TvxSynMemoModel::DoubleClick() {
  FDown = false;
  const String& s = FText[FPos.Y - 1];
  const int len = static_cast<int>(s.size());
  int from;
  if (FPos.X <= len && IsSynWordChar(s[FPos.X - 1])) {
    from = FPos.X;
    while (from > 1 && IsSynWordChar(s[from - 2])) --from;
    SetPos(from, FPos.Y);
  } else {
    WordLeft();
    from = FPos.X;
  }
  const TvxPoint anchor = FPos;
  const String& line = FText[FPos.Y - 1];
  int to = from;
  while (to <= static_cast<int>(line.size()) && IsSynWordChar(line[to - 1])) ++to;
  SetPos(to, FPos.Y);
  FSelStart = anchor;
  FSelEnd = FPos;
  FView->Invalidate();
}

void TvxSynMemoModel::DropText(int x, int y, const String& text) {
  SetPos(x, y);
  SetSelText(text);
}

}  // namespace vx
