// vx_synmodel: the script editor's text model and commands, free of any toolkit.
//
// TvxSynMemoModel holds what the editor control shows: the lines, the caret, the
// selection, the scroll offset and the number of whole cells that fit, the
// attribute lines, undo snapshots, bookmarks and the message bar. Every editing
// command of the control lives here, keyed by virtual key codes and characters,
// so the whole editor can be driven and checked without a display. The widget
// (vx_synmemo) turns toolkit events into these calls and paints the state; it
// reaches back through three small interfaces: a view that repaints and moves
// the caret, a clipboard, and a prompt for the search text.
//
// Positions are (X, Y) with X the 1-based column and Y the 1-based line. A column
// may lie beyond the end of its line (virtual space), up to MaxLength. Line
// lengths used for caret placement and selections do not count trailing spaces;
// the stored line may keep them.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "editor/vx_syncolour.h"
#include "rtl/vx_string.h"

namespace vx {

struct TvxPoint {
  int X = 0;
  int Y = 0;
  friend bool operator==(const TvxPoint&, const TvxPoint&) = default;
};

// Held modifier keys of a key event.
using TShiftState = unsigned;
constexpr TShiftState ssShift = 1, ssAlt = 2, ssCtrl = 4;

// Virtual key codes of the keys the editor handles; letters and digits are their
// upper-case ASCII codes ('A', '7').
enum : int {
  vkBack = 8, vkTab = 9, vkReturn = 13, vkPrior = 33, vkNext = 34, vkEnd = 35, vkHome = 36,
  vkLeft = 37, vkUp = 38, vkRight = 39, vkDown = 40, vkInsert = 45, vkDelete = 46, vkF3 = 114
};

// What the model asks of whoever shows it. Every call may come at any time; the
// default does nothing, which is what a model under test wants.
class TvxSynView {
public:
  virtual ~TvxSynView() = default;
  virtual void Invalidate() {}       // repaint the whole control
  virtual void ShowCaretPos() {}     // the caret moved: place the caret, redraw the position display
  virtual void UpdateScrollBar() {}  // line count or offset changed
};

class TvxSynClipboard {
public:
  virtual ~TvxSynClipboard() = default;
  virtual String GetText() = 0;
  virtual void SetText(const String& text) = 0;
};

// The modal search dialog: returns true for OK; `text` receives what was entered
// either way.
class TvxSynSearchPrompt {
public:
  virtual ~TvxSynSearchPrompt() = default;
  virtual bool Execute(String& text) = 0;
};

// Behaviour a host may switch on over the editor's classic one; all off by
// default.
struct TvxSynOptions {
  // A run of typed characters is one undo step: a step ends where a word
  // character follows a non-word one, and at any other edit or caret jump.
  bool GroupUndo = false;
  // Ctrl+Shift+Z redoes (without it, it undoes like Ctrl+Z).
  bool RedoKey = false;
  // Search: case-blind for every script (not only ASCII), from the caret on
  // (so further matches on the same line are found), selecting the match, and
  // wrapping to the top with a note in the message bar.
  bool SmartSearch = false;
};

class TvxSynMemoModel {
public:
  static constexpr int FMaxLength = 1024;
  static constexpr int UndoLimit = 32;

  TvxSynMemoModel();

  void SetView(TvxSynView* view) { FView = view ? view : &FNoView; }
  void SetClipboard(TvxSynClipboard* clipboard) { FClipboard = clipboard; }
  void SetSearchPrompt(TvxSynSearchPrompt* prompt) { FSearchPrompt = prompt; }

  // --- text --------------------------------------------------------------
  int LineCount() const { return static_cast<int>(FText.size()); }
  const String& Line(int i) const { return FText[i]; }  // 0-based, as stored
  const std::vector<String>& StoredLines() const { return FText; }
  // The text with every line's trailing spaces removed (they are removed from
  // the stored lines too).
  std::vector<String> GetLines();
  // Replaces the text from outside: recolours, empties the undo records, clears
  // the selection and places the caret again. An empty list leaves one empty line.
  void SetLines(std::vector<String> lines);
  // The lines joined with CR LF.
  String Text() const;
  // Splits a text at CR LF, CR or LF.
  static std::vector<String> SplitLines(std::u16string_view text);

  int LineLength(int y) const;  // 1-based line, trailing spaces not counted; 0 outside
  String LineAt(int y) const;   // 1-based line without its trailing spaces
  int GetLineBegin(int y) const;

  // Whole-text index (1-based) of a position and back; see the .cpp.
  int GetPlainTextPos(int x, int y) const;
  TvxPoint GetPosPlainText(int k) const;

  // --- caret, selection and view ------------------------------------------
  void SetPos(int x, int y);
  TvxPoint GetPos() const { return FPos; }
  TvxPoint Offset() const { return FOffset; }
  TvxPoint WindowSize() const { return FWindowSize; }
  // Whole cells that fit in the text area (the widget's layout sets it).
  void SetWindowSize(int cols, int rows);
  // The scroll bar or the wheel moved the view to top line `top` (0-based).
  void ScrollTo(int top);
  // A horizontal scroll bar moved the view to show column left + 1 first.
  void ScrollToColumn(int left);

  bool HasSelection() const { return FSelStart.X != 0; }
  TvxPoint SelStart() const { return FSelStart; }
  TvxPoint SelEnd() const { return FSelEnd; }
  void SetSelection(TvxPoint anchor, TvxPoint end);
  void ClearSel();
  void SelectAll();
  String GetSelText() const;
  void SetSelText(const String& value);

  // --- colouring -----------------------------------------------------------
  TSyntaxType SyntaxType() const { return FSyntaxType; }
  void SetSyntaxType(TSyntaxType type);
  const TvxSynAttrLines& SynStrings() const { return FSynStrings; }
  TCharAttrs GetCharAttr(int x, int y) const;
  bool IsBlock(int x, int y) const;
  void UpdateSyntax();  // recolour, then repaint

  // --- commands -------------------------------------------------------------
  // A key-down event; returns whether it was consumed.
  bool KeyDown(int key, TShiftState shift);
  // A character event (a control character for Ctrl+letter); returns whether it
  // was consumed. Characters outside the BMP are typed as their surrogate pair.
  bool KeyPress(char32_t ch);

  void MouseDown(int x, int y);  // cell of the press; the button is held
  void MouseMove(int x, int y);
  void MouseUp() { FDown = false; }
  bool MouseIsDown() const { return FDown; }
  void DoubleClick();
  void DropText(int x, int y, const String& text);

  void CopyToClipboard();
  void CutToClipboard();
  void PasteFromClipboard();
  void Undo();
  // Takes back the last undo (nothing when there is none or the text was
  // edited since).
  void Redo();
  int UndoCount() const { return static_cast<int>(FUndo.size()); }
  int RedoCount() const { return static_cast<int>(FRedo.size()); }
  bool Find(const String& text);
  void SearchDialog();  // Ctrl+F

  int IsBookmark(int line) const;
  void AddBookmark(int line, int number);
  void DeleteBookmark(int number);
  void GotoBookmark(int number);
  int Bookmark(int number) const { return number >= 0 && number < 10 ? Bookmarks[number] : -1; }

  void ShowMessage(const String& s);
  const String& Message() const { return FMessage; }
  void SetActiveLine(int line);  // 0-based, -1 for none
  int GetActiveLine() const { return FActiveLine; }

  bool Modified() const { return FModified; }
  void SetModified(bool value) { FModified = value; }
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool value) { FReadOnly = value; }
  std::function<void()> OnChange;
  String LastSearch;
  TvxSynOptions Options;
  // The search's messages: "%1" stands for the sought text.
  String SNotFound = u"Text \"%1\" not found.";
  String SSearchWrapped = u"Search continued from the top.";

  // Breakpoint marks of the gutter, by 0-based line; they move with the lines
  // as bookmarks do.
  void SetBreakpoint(int line, bool on);
  bool IsBreakpoint(int line) const;
  const std::vector<int>& Breakpoints() const { return FBreakpoints; }  // ascending
  // The line of the last error, marked in the gutter (0-based, -1 for none);
  // an edit of the text takes the mark away.
  void SetErrorLine(int line);
  int ErrorLine() const { return FErrorLine; }

private:
  struct TUndoRecord {
    TvxPoint Pos;
    std::vector<String> Text;  // lines share their buffers with the text
  };

  // The selection's ends in linear order, lines clamped to the text.
  void OrderedSel(TvxPoint& p1, TvxPoint& p2) const;
  // navigation
  void WordLeft();
  void WordRight();
  void PageUp();
  void PageDown();
  void AddSel();
  // editing
  void ReplaceRange(TvxPoint p1, TvxPoint p2, const String& value);
  void EnterCommand();
  void TabIndent();
  void BackspaceCommand();
  void UnIndent();
  void DeleteCommand();
  void DeleteLine();
  void ShiftSelected(bool indent);
  void MoveBookmarks(int line, int delta);
  void AddUndo();
  void Restore(TUndoRecord record);
  bool SmartFind(const String& text);
  void DoChange();
  void ClearMessage();

  std::vector<String> FText{String()};
  TvxSynAttrLines FSynStrings;
  TSyntaxType FSyntaxType = stPascal;
  TvxPoint FPos{1, 1};
  TvxPoint FSelStart{0, 0};
  TvxPoint FSelEnd{0, 0};
  TvxPoint FTempPos{1, 1};
  TvxPoint FOffset{0, 0};
  TvxPoint FWindowSize{0, 0};
  String FMessage;
  bool FModified = false;
  bool FReadOnly = false;
  bool FDown = false;
  std::deque<TUndoRecord> FUndo;
  std::deque<TUndoRecord> FRedo;
  // Typing that continues one undo step (GroupUndo): the caret after the last
  // typed character, and whether that was a word character.
  bool FTypingRun = false;
  bool FLastTypedWord = false;
  bool FSuppressUndo = false;
  bool FSkipChar = false;  // the key-down consumed the whole press; drop its character
  TvxPoint FTypingEnd{0, 0};
  std::vector<int> FBreakpoints;
  int FErrorLine = -1;
  std::array<int, 10> Bookmarks;
  int FActiveLine = -1;

  TvxSynView FNoView;
  TvxSynView* FView = &FNoView;
  TvxSynClipboard* FClipboard = nullptr;
  TvxSynSearchPrompt* FSearchPrompt = nullptr;
};

// Word characters for word movement and double clicks: ASCII letters and digits,
// "_" and every character above 126.
inline bool IsSynWordChar(char16_t c) {
  return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_' ||
         c > 126;
}

}  // namespace vx
