// The editor control: construction, properties, font metrics, layout and the
// scroll bar, and the bridges the model uses to reach the clipboard, the search
// dialog and the screen.
#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QStyleHints>

#include "editor/vx_synmemo.h"
#include "editor/vx_synmemo_search.h"

namespace vx {

String ToVxString(const QString& s) {
  return String(std::u16string_view(reinterpret_cast<const char16_t*>(s.utf16()), s.size()));
}

QString ToQString(const String& s) { return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size())); }

// The system clipboard as plain text. The model's line breaks are CR LF; other
// programs here expect LF, and pasted text may bring either.
class TvxSyntaxMemo::TClipboard : public TvxSynClipboard {
public:
  String GetText() override { return ToVxString(QGuiApplication::clipboard()->text()); }
  void SetText(const String& text) override {
    QString s = ToQString(text);
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QGuiApplication::clipboard()->setText(s);
  }
};

class TvxSyntaxMemo::TSearchPrompt : public TvxSynSearchPrompt {
public:
  explicit TSearchPrompt(QWidget* owner) : FOwner(owner) {}
  bool Execute(String& text) override {
    TvxSynMemoSearch dialog(FOwner);
    SynMemoSearch = &dialog;
    const bool ok = dialog.exec() == QDialog::Accepted;
    SynMemoSearch = nullptr;
    text = ToVxString(dialog.Edit1->text());
    return ok;
  }

private:
  QWidget* FOwner;
};

TvxSyntaxMemo::TvxSyntaxMemo(QWidget* parent)
    : QAbstractScrollArea(parent),
      FClipboard(std::make_unique<TClipboard>()),
      FSearchPrompt(std::make_unique<TSearchPrompt>(this)) {
  FModel.SetView(this);
  FModel.SetClipboard(FClipboard.get());
  FModel.SetSearchPrompt(FSearchPrompt.get());
  FModel.OnChange = [this] { emit OnChange(); };
  FModel.SNotFound = ToVxString(tr("Text \"%1\" not found."));
  FModel.SSearchWrapped = ToVxString(tr("Search continued from the top."));

  const QPalette& pal = palette();
  const QColor navy(0, 0, 128);
  FCommentAttr.Color = navy;
  FCommentAttr.Font.setItalic(true);
  FKeywordAttr.Color = pal.color(QPalette::Text);
  FKeywordAttr.Font.setBold(true);
  FStringAttr.Color = navy;
  FTextAttr.Color = pal.color(QPalette::Text);
  FBlockColor = pal.color(QPalette::Highlight);
  FBlockFontColor = pal.color(QPalette::HighlightedText);

  FPopupMenu = new QMenu(this);
  connect(FPopupMenu->addAction(tr("Cut")), &QAction::triggered, this, [this] { FModel.CutToClipboard(); });
  connect(FPopupMenu->addAction(tr("Copy")), &QAction::triggered, this, [this] { FModel.CopyToClipboard(); });
  connect(FPopupMenu->addAction(tr("Paste")), &QAction::triggered, this, [this] { FModel.PasteFromClipboard(); });

  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_InputMethodEnabled);
  setAcceptDrops(true);
  viewport()->setAcceptDrops(true);
  viewport()->setCursor(Qt::IBeamCursor);
  viewport()->setBackgroundRole(QPalette::Base);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  verticalScrollBar()->setFocusPolicy(Qt::NoFocus);

  FCaretTimer.setParent(this);
  connect(&FCaretTimer, &QTimer::timeout, this, [this] {
    FCaretOn = !FCaretOn;
    viewport()->update(CaretRect());
  });

  setFont(QFont(QStringLiteral("Courier New"), 10));
  FontChanged();
  resize(200, 200);
  FModel.UpdateSyntax();
}

TvxSyntaxMemo::~TvxSyntaxMemo() { FModel.SetView(nullptr); }

QStringList TvxSyntaxMemo::Lines() {
  QStringList r;
  for (const String& line : FModel.GetLines()) r.append(ToQString(line));
  return r;
}

void TvxSyntaxMemo::SetLines(const QStringList& lines) {
  std::vector<String> v;
  v.reserve(lines.size());
  for (const QString& line : lines) v.push_back(ToVxString(line));
  FModel.SetLines(std::move(v));
}

QString TvxSyntaxMemo::PlainText() { return Lines().join(QLatin1Char('\n')); }

void TvxSyntaxMemo::SetAttr(TvxSynAttr& field, const TvxSynAttr& value) {
  field = value;
  FModel.UpdateSyntax();
}

void TvxSyntaxMemo::SetBlockColor(const QColor& c) {
  FBlockColor = c;
  viewport()->update();
}

void TvxSyntaxMemo::SetBlockFontColor(const QColor& c) {
  FBlockFontColor = c;
  viewport()->update();
}

void TvxSyntaxMemo::SetShowGutter(bool show) {
  FShowGutter = show;
  UpdateGutterWidth();
}

void TvxSyntaxMemo::SetShowLineNumbers(bool show) {
  FShowLineNumbers = show;
  UpdateGutterWidth();
}

// The marks take 20 pixels; line numbers add room for the digits of the last
// line (at least three), so the text does not move for every tenth line.
int TvxSyntaxMemo::LineNumberDigits() const {
  int digits = 1;
  for (int n = FModel.LineCount(); n >= 10; n /= 10) ++digits;
  return std::max(digits, 3);
}

void TvxSyntaxMemo::UpdateGutterWidth() {
  FNumberDigits = FShowLineNumbers ? LineNumberDigits() : 0;
  int width = 0;
  if (FShowGutter) {
    width = 20;
    if (FShowLineNumbers) width += FNumberDigits * QFontMetrics(FTextAttr.Font).horizontalAdvance(QLatin1Char('0')) + 6;
  }
  if (width == FGutterWidth) return;
  FGutterWidth = width;
  Layout();
  viewport()->update();
}

void TvxSyntaxMemo::SetHorizontalScrollBar(bool on) {
  FHorizontalBar = on;
  setHorizontalScrollBarPolicy(on ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  horizontalScrollBar()->setFocusPolicy(Qt::NoFocus);
  UpdateScrollBar();
}

void TvxSyntaxMemo::SetShowFooter(bool show) {
  FShowFooter = show;
  FFooterHeight = show ? 20 : 0;
  Layout();
  viewport()->update();
}

void TvxSyntaxMemo::changeEvent(QEvent* e) {
  QAbstractScrollArea::changeEvent(e);
  if (e->type() == QEvent::FontChange) FontChanged();
}

// The four kinds take the control font's family and size and keep their own
// colour and style. The cell is measured in bold, the widest style used.
void TvxSyntaxMemo::FontChanged() {
  const QFont base = font();
  for (TvxSynAttr* a : {&FCommentAttr, &FKeywordAttr, &FStringAttr, &FTextAttr}) {
    a->Font.setFamily(base.family());
    if (base.pointSizeF() > 0)
      a->Font.setPointSizeF(base.pointSizeF());
    else
      a->Font.setPixelSize(base.pixelSize());
  }
  QFont bold = base;
  bold.setBold(true);
  const QFontMetrics fm(bold);
  FCharHeight = fm.height();
  FCharWidth = fm.horizontalAdvance(QLatin1Char('W'));
  FAscent = fm.ascent();
  FIsMonoType = base.family().toUpper().contains(QLatin1String("COURIER NEW"));
  FGutterWidth = -1;  // the numbers' width follows the font
  UpdateGutterWidth();
  Layout();
  FModel.UpdateSyntax();
}

void TvxSyntaxMemo::resizeEvent(QResizeEvent* e) {
  QAbstractScrollArea::resizeEvent(e);
  Layout();
}

// Whole cells of the text area: the viewport less the gutter and the footer.
// The viewport already excludes the frame and a visible scroll bar.
void TvxSyntaxMemo::Layout() {
  if (FCharWidth == 0 || FCharHeight == 0) return;
  FModel.SetWindowSize((viewport()->width() - FGutterWidth) / FCharWidth,
                       (viewport()->height() - FFooterHeight) / FCharHeight);
}

// The bar's range lets the view scroll until one blank line shows below the
// text, as a page-sized bar over "line count" positions does.
void TvxSyntaxMemo::UpdateScrollBar() {
  FUpdating = true;
  QScrollBar* bar = verticalScrollBar();
  const int count = FModel.LineCount();
  const int rows = FModel.WindowSize().Y;
  bar->setSingleStep(1);
  bar->setPageStep(std::max(rows, 1));
  bar->setRange(0, rows < count ? count - rows + 1 : 0);
  bar->setValue(FModel.Offset().Y);
  if (FHorizontalBar) {
    // Wide enough for the longest line and the caret, with one free column.
    int widest = FModel.GetPos().X;
    for (int y = 1; y <= count; ++y) widest = std::max(widest, FModel.LineLength(y) + 1);
    const int cols = FModel.WindowSize().X;
    QScrollBar* h = horizontalScrollBar();
    h->setSingleStep(1);
    h->setPageStep(std::max(cols, 1));
    h->setRange(0, std::max(widest + 1 - cols, FModel.Offset().X));
    h->setValue(FModel.Offset().X);
  }
  FUpdating = false;
  if (FShowLineNumbers && LineNumberDigits() != FNumberDigits) UpdateGutterWidth();
}

void TvxSyntaxMemo::scrollContentsBy(int dx, int) {
  if (FUpdating) return;
  if (dx != 0 && FHorizontalBar)
    FModel.ScrollToColumn(horizontalScrollBar()->value());
  else
    FModel.ScrollTo(verticalScrollBar()->value());
}

void TvxSyntaxMemo::Invalidate() { viewport()->update(); }

void TvxSyntaxMemo::ShowCaretPos() {
  RestartCaretBlink();
  viewport()->update();
  if (hasFocus()) QGuiApplication::inputMethod()->update(Qt::ImCursorRectangle);
}

void TvxSyntaxMemo::RestartCaretBlink() {
  FCaretOn = hasFocus();
  const int flash = QGuiApplication::styleHints()->cursorFlashTime();
  if (hasFocus() && flash > 0)
    FCaretTimer.start(flash / 2);
  else
    FCaretTimer.stop();
}

QPoint TvxSyntaxMemo::CellOrigin(int x, int y) const {
  return {(x - FModel.Offset().X - 1) * FCharWidth + FGutterWidth, (y - FModel.Offset().Y - 1) * FCharHeight};
}

// Integer division truncates toward zero, so the gutter maps to the first
// visible column; the model clamps the rest.
TvxPoint TvxSyntaxMemo::CellAt(QPoint pixel) const {
  if (FCharWidth == 0 || FCharHeight == 0) return FModel.GetPos();
  return {(pixel.x() - FGutterWidth) / FCharWidth + FModel.Offset().X + 1,
          pixel.y() / FCharHeight + FModel.Offset().Y + 1};
}

QRect TvxSyntaxMemo::CaretRect() const {
  const TvxPoint pos = FModel.GetPos();
  return {CellOrigin(pos.X, pos.Y), QSize(2, FCharHeight)};
}

}  // namespace vx
