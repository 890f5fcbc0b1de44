// Painting, in this order: the gutter and footer backgrounds, the separator
// line, the visible text lines in runs of equal attributes (with the selection
// carried to the right edge, then the line's bookmark and active-line marks),
// the message bar or the position display, and the caret.
//
// Rectangles are given as (left, top, width, height) and are pixel-aligned;
// only the round active-line mark is antialiased.
#include <QGlyphRun>
#include <QPainter>
#include <QPaintEvent>
#include <QRawFont>

#include "editor/vx_synmemo.h"

namespace vx {

namespace {

const QColor kMaroon(128, 0, 0);
const QColor kGreen(0, 128, 0);
// Line backgrounds of the debugger's marks: a breakpoint's line is pale red,
// the line of an error a stronger red, the active line pale yellow.
const QColor kBreakpointBack(255, 226, 226);
const QColor kErrorBack(255, 196, 196);
const QColor kActiveBack(255, 246, 170);

QFont FooterFont(bool bold) {
  QFont f(QStringLiteral("Tahoma"), 8);
  f.setBold(bold);
  return f;
}

// Characters that the run path can draw in one call; control characters and
// surrogate pairs are drawn cell by cell.
bool IsPlainRun(std::u16string_view run) {
  for (char16_t c : run)
    if (c < 32 || (c >= 0xD800 && c < 0xE000)) return false;
  return true;
}

// A run drawn in one call as a glyph run whose glyphs sit exactly on their
// cells: a font's advance is fractional (7.8 pixels, say) while cells are whole
// pixels, so drawing the text with its own advances would drift off the grid.
// False when the font lacks a glyph (the caller then draws cell by cell, which
// lets the font matcher find a fallback).
bool DrawGlyphRun(QPainter& p, const QFont& font, const QString& text, int x, int baseline, int cell) {
  const QRawFont raw = QRawFont::fromFont(font);
  if (!raw.isValid()) return false;
  const QList<quint32> glyphs = raw.glyphIndexesForString(text);
  if (glyphs.size() != text.size()) return false;
  QList<QPointF> positions(glyphs.size());
  for (qsizetype k = 0; k < glyphs.size(); ++k) {
    if (glyphs[k] == 0) return false;
    positions[k] = QPointF(x + k * cell, baseline);
  }
  QGlyphRun run;
  run.setRawFont(raw);
  run.setGlyphIndexes(glyphs);
  run.setPositions(positions);
  run.setUnderline(font.underline());
  run.setStrikeOut(font.strikeOut());
  p.drawGlyphRun(QPointF(0, 0), run);
  return true;
}

}  // namespace

void TvxSyntaxMemo::paintEvent(QPaintEvent*) {
  QPainter p(viewport());
  const int W = viewport()->width();
  const int H = viewport()->height();
  const QColor face = palette().color(QPalette::Button);
  p.fillRect(QRect(0, 0, W, H), palette().color(QPalette::Base));

  p.fillRect(QRect(0, 0, FGutterWidth - 2, H - FFooterHeight), face);
  p.fillRect(QRect(0, H - FFooterHeight, W, FFooterHeight), face);
  p.setPen(palette().color(QPalette::Light));
  if (FShowGutter) p.drawLine(FGutterWidth - 4, 0, FGutterWidth - 4, H - FFooterHeight);
  if (FShowFooter) p.drawLine(FGutterWidth - 4, H - FFooterHeight + 1, W, H - FFooterHeight + 1);

  if (FCharHeight > 0) {
    // The text area ends above the footer; a partly visible last row is drawn.
    p.save();
    p.setClipRect(QRect(FGutterWidth, 0, W - FGutterWidth, H - FFooterHeight));
    TvxSynAttr current = FTextAttr;
    const int top = FModel.Offset().Y;
    const int rows = (H - FFooterHeight + FCharHeight - 1) / FCharHeight;
    for (int i = top; i < std::min(top + rows, FModel.LineCount()); ++i) PaintLine(p, i, current);
    p.restore();
    if (FShowGutter) {
      p.save();
      p.setClipRect(QRect(0, 0, FGutterWidth, H - FFooterHeight));
      for (int i = top; i < std::min(top + rows, FModel.LineCount()); ++i)
        PaintGutterMarks(p, i, (i - top) * FCharHeight);
      p.restore();
    }
  }
  PaintFooter(p);

  if (FCaretOn && hasFocus()) {
    const QRect caret = CaretRect();
    if (caret.left() >= FGutterWidth && caret.top() < H - FFooterHeight) {
      p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
      p.fillRect(caret, Qt::white);
    }
  }
}

// One text line: runs of equal attribute sets, each drawn with the font the set
// selects. A set with no font attribute (a tab's) keeps the previous font.
QColor TvxSyntaxMemo::LineBackground(int i) const {
  if (i == FModel.ErrorLine()) return kErrorBack;
  if (i == FModel.GetActiveLine() && FTintActiveLine) return kActiveBack;
  if (FModel.IsBreakpoint(i)) return kBreakpointBack;
  return palette().color(QPalette::Base);
}

void TvxSyntaxMemo::PaintLine(QPainter& p, int i, TvxSynAttr& current) const {
  const String& s = FModel.Line(i);
  const int len = static_cast<int>(s.size());
  const int y = (i - FModel.Offset().Y) * FCharHeight;
  FLineBack = LineBackground(i);
  if (FLineBack != palette().color(QPalette::Base))
    p.fillRect(QRect(FGutterWidth, y, viewport()->width() - FGutterWidth, FCharHeight), FLineBack);
  const int offX = FModel.Offset().X;
  const int visible = (viewport()->width() - FGutterWidth + FCharWidth - 1) / FCharWidth;
  const int last = std::min(len, offX + visible);
  int x = FGutterWidth;
  QColor background;
  int j1 = offX + 1;
  TCharAttrs a = FModel.GetCharAttr(j1, i + 1);
  for (int j = j1 + 1; j <= last; ++j) {
    const TCharAttrs b = FModel.GetCharAttr(j, i + 1);
    if (b == a) continue;
    ApplyAttrs(a, current, background);
    TextOut(p, x, y, s.view().substr(j1 - 1, j - j1), current, background);
    a = b;
    j1 = j;
  }
  if (j1 <= last) {
    ApplyAttrs(a, current, background);
    TextOut(p, x, y, s.view().substr(j1 - 1, last - j1 + 1), current, background);
  }

  // Selected cells past the line's end: the highlight runs to the right edge
  // when the line break is selected, else up to the selection's end column.
  if (FModel.HasSelection()) {
    const int from = std::max(len + 1, offX + 1);
    const int to = offX + visible;
    int first = -1, lastSel = -1;
    for (int j = from; j <= to; ++j) {
      if (!FModel.IsBlock(j, i + 1)) {
        if (first >= 0) break;
        continue;
      }
      if (first < 0) first = j;
      lastSel = j;
    }
    if (first >= 0) {
      const int left = (first - offX - 1) * FCharWidth + FGutterWidth;
      const int right = lastSel == to ? viewport()->width() : (lastSel - offX) * FCharWidth + FGutterWidth;
      p.fillRect(QRect(left, y, right - left, FCharHeight), FBlockColor);
    }
  }
}

// The drawing state a set selects: background, then the font of its kind, then
// the selection colours.
void TvxSyntaxMemo::ApplyAttrs(TCharAttrs set, TvxSynAttr& current, QColor& background) const {
  background = FLineBack;
  if (set & CharAttrBit(caText)) current = FTextAttr;
  if (set & CharAttrBit(caComment)) current = FCommentAttr;
  if (set & CharAttrBit(caKeyword)) current = FKeywordAttr;
  if (set & CharAttrBit(caString)) current = FStringAttr;
  if (set & CharAttrBit(caBlock)) {
    background = FBlockColor;
    current.Color = FBlockFontColor;
  }
}

// Fills the run's cells with the background and draws its characters; x moves
// past the run. Control characters show as empty cells.
void TvxSyntaxMemo::TextOut(QPainter& p, int& x, int y, std::u16string_view run, const TvxSynAttr& attr,
                            const QColor& background) const {
  const int n = static_cast<int>(run.size());
  p.fillRect(QRect(x, y, FCharWidth * n, FCharHeight), background);
  p.setFont(attr.Font);
  p.setPen(attr.Color);
  const int baseline = y + FAscent;
  if (!(FIsMonoType && IsPlainRun(run) &&
        DrawGlyphRun(p, attr.Font, QString::fromUtf16(run.data(), n), x, baseline, FCharWidth))) {
    for (int k = 0; k < n; ++k) {
      const char16_t c = run[k];
      if (c < 32) continue;
      // A surrogate pair is one character drawn in the first of its two cells.
      const bool pair = c >= 0xD800 && c < 0xDC00 && k + 1 < n && run[k + 1] >= 0xDC00 && run[k + 1] < 0xE000;
      if (c >= 0xD800 && c < 0xE000 && !pair) continue;
      p.drawText(x + k * FCharWidth, baseline, QString::fromUtf16(run.data() + k, pair ? 2 : 1));
      if (pair) ++k;
    }
  }
  x += FCharWidth * n;
}

// The bookmark square (green with a black edge and the slot's digit) and the
// red active-line mark of line i at row y.
void TvxSyntaxMemo::PaintGutterMarks(QPainter& p, int i, int y) const {
  if (FShowLineNumbers) {
    QFont f = FTextAttr.Font;
    f.setBold(false);
    f.setItalic(false);
    p.setFont(f);
    p.setPen(i == FModel.GetPos().Y - 1 ? palette().color(QPalette::WindowText) : QColor(128, 128, 128));
    p.drawText(QRect(20, y, FGutterWidth - 20 - 6, FCharHeight), Qt::AlignRight | Qt::AlignVCenter,
               QString::number(i + 1));
  }
  // A breakpoint: a red disc under the other marks; an error: a maroon square
  // with a white cross.
  if (FModel.IsBreakpoint(i)) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(96, 0, 0), 1));
    p.setBrush(QColor(204, 0, 0));
    p.drawEllipse(QRectF(1.5, y + 1.5, 12, 12));
    p.restore();
  }
  if (i == FModel.ErrorLine()) {
    p.fillRect(QRect(2, y + 2, 11, 11), kMaroon);
    p.setPen(QPen(Qt::white, 2));
    p.drawLine(4, y + 4, 10, y + 10);
    p.drawLine(10, y + 4, 4, y + 10);
  }
  const int n = FModel.IsBookmark(i);
  if (n < 0) {
    if (!FModel.IsBreakpoint(i) && i != FModel.ErrorLine())
      p.fillRect(QRect(2, y + 2, 11, 11), palette().color(QPalette::Button));
  } else {
    p.fillRect(QRect(3, y + 1, 10, 11), Qt::black);
    p.fillRect(QRect(2, y + 2, 10, 11), kGreen);
    QFont digit(QStringLiteral("Tahoma"), 7);
    digit.setBold(true);
    p.setFont(digit);
    p.setPen(Qt::white);
    p.drawText(QRect(2, y + 2, 10, 11), Qt::AlignCenter, QString::number(n));
  }
  if (i == FModel.GetActiveLine()) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(255, 0, 0));
    p.drawEllipse(QRectF(4.5, y + 4.5, 6, 6));
    p.restore();
  }
}

// The maroon message bar, or the caret's "line : column" on the footer.
void TvxSyntaxMemo::PaintFooter(QPainter& p) const {
  const int W = viewport()->width();
  const int H = viewport()->height();
  const String& message = FModel.Message();
  if (!message.empty()) {
    const QFont f = FooterFont(true);
    const QFontMetrics fm(f);
    const int h = fm.height();
    p.fillRect(QRect(0, H - h - 6, W, h + 6), kMaroon);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(6, H - h - 5 + fm.ascent(), ToQString(message));
    return;
  }
  if (!FShowFooter) return;
  const QFont f = FooterFont(false);
  const QFontMetrics fm(f);
  const TvxPoint pos = FModel.GetPos();
  p.setFont(f);
  p.setPen(Qt::black);
  p.drawText(FGutterWidth + 4, H - fm.height() - 5 + fm.ascent(),
             QStringLiteral("%1 : %2    ").arg(pos.Y).arg(pos.X));
}

}  // namespace vx
