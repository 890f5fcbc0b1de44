// vx_synmemo: the script editor control of the host window.
//
// TvxSyntaxMemo is a custom-painted Qt widget over the toolkit-free model of
// vx_synmodel. It shows the script as a grid of fixed-width cells, coloured by
// kind (plain text, comments, keywords, strings, each with its own font), with a
// gutter on the left for bookmarks and the active-line mark and a footer for the
// caret position or a message. It turns Qt's key, character, mouse, wheel and
// drop events into the model's commands, and gives the model the clipboard and
// the search dialog (vx_synmemo_search).
//
// The cell grid comes from the bold control font: a cell is as high as the font
// and as wide as "W". Runs of equal attributes are drawn in one call when the
// font is Courier New (known to be monospaced); for any other font every
// character is drawn in its own cell so columns stay aligned.
#pragma once

#include <QAbstractScrollArea>
#include <QColor>
#include <QFont>
#include <QKeySequence>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <memory>

#include "editor/vx_synmodel.h"

class QKeyEvent;
class QMenu;
class QTreeView;
class QPainter;

namespace vx {

// How one kind of text is drawn: a font and its colour.
struct TvxSynAttr {
  QFont Font;
  QColor Color;
};

String ToVxString(const QString& s);
QString ToQString(const String& s);

class TvxSyntaxMemo : public QAbstractScrollArea, private TvxSynView {
  Q_OBJECT

public:
  explicit TvxSyntaxMemo(QWidget* parent = nullptr);
  ~TvxSyntaxMemo() override;

  // The model behind the control; commands may be run on it directly.
  TvxSynMemoModel& Model() { return FModel; }
  const TvxSynMemoModel& Model() const { return FModel; }

  // The text without trailing spaces; assigning it resets undo and selection.
  QStringList Lines();
  void SetLines(const QStringList& lines);
  // The text as one string, lines joined with "\n".
  QString PlainText();

  TSyntaxType SyntaxType() const { return FModel.SyntaxType(); }
  void SetSyntaxType(TSyntaxType type) { FModel.SetSyntaxType(type); }

  const TvxSynAttr& CommentAttr() const { return FCommentAttr; }
  const TvxSynAttr& KeywordAttr() const { return FKeywordAttr; }
  const TvxSynAttr& StringAttr() const { return FStringAttr; }
  const TvxSynAttr& TextAttr() const { return FTextAttr; }
  void SetCommentAttr(const TvxSynAttr& a) { SetAttr(FCommentAttr, a); }
  void SetKeywordAttr(const TvxSynAttr& a) { SetAttr(FKeywordAttr, a); }
  void SetStringAttr(const TvxSynAttr& a) { SetAttr(FStringAttr, a); }
  void SetTextAttr(const TvxSynAttr& a) { SetAttr(FTextAttr, a); }

  QColor BlockColor() const { return FBlockColor; }
  QColor BlockFontColor() const { return FBlockFontColor; }
  void SetBlockColor(const QColor& c);
  void SetBlockFontColor(const QColor& c);

  bool ShowGutter() const { return FShowGutter; }
  bool ShowFooter() const { return FShowFooter; }
  void SetShowGutter(bool show);
  void SetShowFooter(bool show);

  bool ReadOnly() const { return FModel.ReadOnly(); }
  void SetReadOnly(bool value) { FModel.SetReadOnly(value); }
  bool Modified() const { return FModel.Modified(); }
  void SetModified(bool value) { FModel.SetModified(value); }
  QString SelText() const { return ToQString(FModel.GetSelText()); }
  void SetSelText(const QString& text) { FModel.SetSelText(ToVxString(text)); }

  void SetPos(int x, int y) { FModel.SetPos(x, y); }
  TvxPoint GetPos() const { return FModel.GetPos(); }
  void ShowMessage(const QString& s) { FModel.ShowMessage(ToVxString(s)); }
  void UpdateView() { FModel.UpdateSyntax(); }
  void SetActiveLine(int line) { FModel.SetActiveLine(line); }
  int GetActiveLine() const { return FModel.GetActiveLine(); }

  void CopyToClipboard() { FModel.CopyToClipboard(); }
  void CutToClipboard() { FModel.CutToClipboard(); }
  void PasteFromClipboard() { FModel.PasteFromClipboard(); }
  void Undo() { FModel.Undo(); }
  bool Find(const QString& text) { return FModel.Find(ToVxString(text)); }
  int IsBookmark(int line) const { return FModel.IsBookmark(line); }
  void AddBookmark(int line, int number) { FModel.AddBookmark(line, number); }
  void DeleteBookmark(int number) { FModel.DeleteBookmark(number); }
  void GotoBookmark(int number) { FModel.GotoBookmark(number); }

  // A host menu shown on a right click instead of the built-in one (nullptr
  // restores it).
  void SetPopupMenu(QMenu* menu) { FHostMenu = menu; }
  QMenu* BuiltInPopupMenu() const { return FPopupMenu; }

  // Lines per mouse-wheel step.
  int KWheel = 1;

  // --- What a host may switch on (all off by default) -----------------------
  // Line numbers in the gutter, right of the marks.
  bool ShowLineNumbers() const { return FShowLineNumbers; }
  void SetShowLineNumbers(bool show);
  // A horizontal scroll bar for lines wider than the window.
  bool HorizontalScrollBar() const { return FHorizontalBar; }
  void SetHorizontalScrollBar(bool on);
  // Keys the window keeps for its own shortcuts although the editor would act
  // on them (Ctrl+0, say, for the window's zoom instead of bookmark 0).
  void SetHostKeys(const QList<QKeySequence>& keys) { FHostKeys = keys; }
  // Whether the editor takes a key for itself before the window's shortcuts:
  // what it types or acts on, and nothing else, so the window's shortcuts
  // (Ctrl+O, F9, Ctrl+Enter, ...) work while it has the focus.
  bool ClaimsKey(const QKeyEvent* e) const;

  // Gutter marks of a debugger, by 0-based line like SetActiveLine: a
  // breakpoint, and the line of the last error (-1 for none; an edit takes it
  // away). See the model.
  void SetBreakpoint(int line, bool on) { FModel.SetBreakpoint(line, on); }
  bool IsBreakpoint(int line) const { return FModel.IsBreakpoint(line); }
  void SetErrorLine(int line) { FModel.SetErrorLine(line); }
  int ErrorLine() const { return FModel.ErrorLine(); }
  void Redo() { FModel.Redo(); }
  // The active line's text on a pale yellow background, besides its gutter mark.
  void SetTintActiveLine(bool on) {
    FTintActiveLine = on;
    viewport()->update();
  }

  // Cell geometry in viewport pixels, for hosts and tests.
  int CharWidth() const { return FCharWidth; }
  int CharHeight() const { return FCharHeight; }
  int GutterWidth() const { return FGutterWidth; }
  int FooterHeight() const { return FFooterHeight; }
  // Top-left pixel of the cell at column x, line y (1-based) in the current view.
  QPoint CellOrigin(int x, int y) const;
  // The cell under a viewport pixel, unclamped.
  TvxPoint CellAt(QPoint pixel) const;
  // Inserts the text of the tree view's selected node at the cell under a
  // viewport pixel, as a drop from that tree does; false when nothing is selected.
  bool DropFromTree(const QTreeView* tree, QPoint pixel);

signals:
  // After every change of the text.
  void OnChange();

protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void changeEvent(QEvent* e) override;
  bool event(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void inputMethodEvent(QInputMethodEvent* e) override;
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  bool focusNextPrevChild(bool next) override;
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dragMoveEvent(QDragMoveEvent* e) override;
  void dropEvent(QDropEvent* e) override;
  void scrollContentsBy(int dx, int dy) override;

private:
  class TClipboard;
  class TSearchPrompt;

  // TvxSynView
  void Invalidate() override;
  void ShowCaretPos() override;
  void UpdateScrollBar() override;

  void SetAttr(TvxSynAttr& field, const TvxSynAttr& value);
  void FontChanged();
  void Layout();
  void UpdateGutterWidth();
  QRect CaretRect() const;
  void RestartCaretBlink();

  // painting (vx_synmemo_paint.cpp)
  void PaintLine(QPainter& p, int i, TvxSynAttr& current) const;
  void ApplyAttrs(TCharAttrs set, TvxSynAttr& current, QColor& background) const;
  void TextOut(QPainter& p, int& x, int y, std::u16string_view run, const TvxSynAttr& attr,
               const QColor& background) const;
  void PaintGutterMarks(QPainter& p, int i, int y) const;
  QColor LineBackground(int i) const;
  int LineNumberDigits() const;
  void PaintFooter(QPainter& p) const;

  TvxSynMemoModel FModel;
  std::unique_ptr<TClipboard> FClipboard;
  std::unique_ptr<TSearchPrompt> FSearchPrompt;
  TvxSynAttr FCommentAttr, FKeywordAttr, FStringAttr, FTextAttr;
  QColor FBlockColor, FBlockFontColor;
  int FCharWidth = 0;
  int FCharHeight = 0;
  int FAscent = 0;
  int FGutterWidth = 20;
  int FFooterHeight = 20;
  bool FShowGutter = true;
  bool FShowFooter = true;
  bool FShowLineNumbers = false;
  bool FHorizontalBar = false;
  bool FTintActiveLine = false;
  int FNumberDigits = 0;  // digits the gutter has room for
  QList<QKeySequence> FHostKeys;
  mutable QColor FLineBack;  // background of the line being painted
  bool FIsMonoType = false;
  bool FUpdating = false;
  QMenu* FPopupMenu = nullptr;
  QMenu* FHostMenu = nullptr;
  QTimer FCaretTimer;
  bool FCaretOn = false;
  int FWheelRest = 0;
  int FWheelRestX = 0;
};

}  // namespace vx
