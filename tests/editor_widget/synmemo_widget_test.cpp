// The editor widget on the offscreen platform: Qt key, mouse and wheel events
// reach the model, painting puts every kind of text in its font and colour at
// its cells, the gutter and footer follow their settings, and the popup menu,
// the search dialog and tree-view drops work.
//
// Pixel checks read the viewport's own rendering. "Ink" is any pixel that is
// not the background; navy ink is bluish (blue well above red), black ink is
// grey; italics lean, so the ink of an "l" sits further right at its top.
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTreeView>
#include <QtTest>
#include <memory>

#include "editor/vx_synmemo.h"
#include "editor/vx_synmemo_search.h"

using namespace vx;

namespace {

// The measure of one text area: the pixel tests compare counts, lean and extent instead of exact
// pixels. With no ink at all the counts and means stay 0 and Box stays null.
struct TInk {
  int Total = 0, Navy = 0, Grey = 0;
  double TopX = 0, BottomX = 0;  // mean x of the ink in the top and bottom thirds
  QRect Box;
};

// Scans every pixel of r, so r has to lie inside the image. With a 15-row area starting at 0 the
// top band is rows 0 to 4 and the bottom band rows 9 to 14; the rows between count towards the
// totals but not towards the lean.
TInk InkIn(const QImage& img, const QRect& r, QColor background) {
  TInk ink;
  int top = 0, bottom = 0;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) {
      const QColor c = img.pixelColor(x, y);
      // The three channel differences are summed, so the faint fringe of a smoothed glyph is not
      // taken for ink. On white, (236, 236, 236) gives 57 and is skipped, while (235, 235, 235)
      // gives 60 and counts.
      if (std::abs(c.red() - background.red()) + std::abs(c.green() - background.green()) +
              std::abs(c.blue() - background.blue()) < 60)
        continue;
      ++ink.Total;
      // A null rectangle joined with another yields the other one, so the first ink pixel sets the
      // box and the following ones grow it.
      ink.Box |= QRect(x, y, 1, 1);
      // Navy and Grey leave a gap between them: a blue-red difference from 15 to 30 is counted in
      // Total alone, as is a pale grey with red at 200 or more. A half-blended navy on white,
      // about (127, 127, 191), still differs by 64 and counts as navy.
      if (c.blue() - c.red() > 30) ++ink.Navy;
      if (std::abs(c.blue() - c.red()) < 15 && c.red() < 200) ++ink.Grey;
      if (y < r.top() + r.height() / 3) {
        ink.TopX += x;
        ++top;
      } else if (y >= r.bottom() - r.height() / 3) {
        ink.BottomX += x;
        ++bottom;
      }
    }
  // Without these guards an empty band would turn its mean into NaN, and each comparison with it
  // would fail.
  if (top) ink.TopX /= top;
  if (bottom) ink.BottomX /= bottom;
  return ink;
}

// Compares channel by channel, unlike the summed difference in InkIn. With the default tolerance
// (8, 120, 8) still matches (0, 128, 0), but (0, 137, 0) does not.
bool Near(QColor a, QColor b, int tolerance = 8) {
  return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
         std::abs(a.blue() - b.blue()) <= tolerance;
}

}  // namespace

// Qt Test runs the private slots as tests and calls init and cleanup around each, so no text,
// setting or caret position passes from one test to the next.
class SynMemoWidgetTest : public QObject {
  Q_OBJECT

private:
  std::unique_ptr<TvxSyntaxMemo> memo;

  // Grabbing renders the viewport at once, so no test has to wait for a paint event. Image
  // coordinates are viewport coordinates, the same ones CellOrigin returns.
  QImage Shot() { return memo->viewport()->grab().toImage(); }
  QColor Base() { return memo->palette().color(QPalette::Base); }
  QRect Cells(int x, int y, int n) { return {memo->CellOrigin(x, y), QSize(n * memo->CharWidth(), memo->CharHeight())}; }
  QPoint CellCentre(int x, int y) { return Cells(x, y, 1).center(); }
  // Setting the caret after the lines gives every test the same starting point, whatever was
  // loaded before.
  void Load(const QStringList& lines) {
    memo->SetLines(lines);
    memo->SetPos(1, 1);
  }

private slots:
  // The fixed size matters: tests that scroll need more lines than fit into it, and the pixel
  // probes need room to the right of short texts.
  void init() {
    memo = std::make_unique<TvxSyntaxMemo>();
    memo->resize(420, 300);
    memo->show();
    QVERIFY(QTest::qWaitForWindowExposed(memo.get()));
  }
  void cleanup() { memo.reset(); }

  // The steps build on each other: each one starts from the text and caret the step before left
  // behind, so none can be moved or dropped alone.
  void keysAndCharactersReachTheModel() {
    QSignalSpy changed(memo.get(), &TvxSyntaxMemo::OnChange);
    QTest::keyClicks(memo.get(), QStringLiteral("ab"));
    QCOMPARE(memo->Lines(), QStringList{"ab"});
    // One change signal for each typed character.
    QCOMPARE(changed.count(), 2);
    QTest::keyClick(memo.get(), Qt::Key_Left, Qt::ShiftModifier);
    QCOMPARE(memo->SelText(), QStringLiteral("b"));
    QTest::keyClick(memo.get(), Qt::Key_Delete);
    QCOMPARE(memo->Lines(), QStringList{"a"});
    // The caret stands behind the last character, so there is nothing to delete; the text could
    // only change if the event's character 0x7f were inserted.
    QKeyEvent x11Delete(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier, QString(QChar(0x7f)));  // as X11 sends it
    QApplication::sendEvent(memo.get(), &x11Delete);
    QCOMPARE(memo->Lines(), QStringList{"a"});
    for (QChar c : QString::fromUtf8("ёЖ")) {  // typed past code 1103; Qt Test sends Latin-1 only
      // The key code is 0, so the character can come only from the event's text.
      QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
      QApplication::sendEvent(memo.get(), &key);
    }
    QCOMPARE(memo->Lines(), QStringList{QString::fromUtf8("aёЖ")});
    // Each typed character is its own undo step: only the Ж goes.
    QTest::keyClick(memo.get(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(memo->Lines(), QStringList{QString::fromUtf8("aё")});
    QTest::keyClick(memo.get(), Qt::Key_X, Qt::AltModifier);  // menu access, not text
    QTest::keyClick(memo.get(), Qt::Key_Backspace, Qt::ControlModifier);  // no DEL character
    // The text was "aё" before these two keys, so exactly the ё went. An x inserted by Alt+X would
    // have been removed in its place.
    QCOMPARE(memo->Lines(), QStringList{"a"});

    // Composed text arrives as a commit string without any key press, a separate way into the
    // model.
    QInputMethodEvent composed;
    composed.setCommitString(QString::fromUtf8("щ"));
    QApplication::sendEvent(memo.get(), &composed);
    QCOMPARE(memo->Lines(), QStringList{QString::fromUtf8("aщ")});

    Load({"begin  x := 1;", ""});
    memo->SetPos(1, 2);
    QTest::keyClick(memo.get(), Qt::Key_Tab);  // Tab stays in the editor
    // On the empty line Tab goes to the next word start of the line above: "begin" and two spaces
    // fill columns 1 to 7, so x is at 8. From there the next word start is ":=" at 10, which
    // leaves nine spaces before the caret.
    QCOMPARE(memo->GetPos(), (TvxPoint{8, 2}));
    QTest::keyClick(memo.get(), Qt::Key_Backtab, Qt::ShiftModifier);  // Shift+Tab indents too
    QCOMPARE(memo->GetPos(), (TvxPoint{10, 2}));
    QCOMPARE(memo->Model().Line(1), String(u"         "));
    QTest::keyClick(memo.get(), Qt::Key_Return);
    // Return keeps column 10 for the caret, although neither line shows its blanks in Lines(): the
    // caret may stand beyond the end of a line.
    QCOMPARE(memo->Lines(), (QStringList{"begin  x := 1;", "", ""}));
    QCOMPARE(memo->GetPos(), (TvxPoint{10, 3}));

    QTest::keyClick(memo.get(), Qt::Key_3, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(memo->Model().Bookmark(3), 2);
    // Moves the caret away first, so that the jump back can be seen. The jump lands in column 1,
    // not in column 10 where the bookmark was set.
    QTest::keyClick(memo.get(), Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(memo.get(), Qt::Key_3, Qt::ControlModifier);
    QCOMPARE(memo->GetPos(), (TvxPoint{1, 3}));

    QTest::keyClick(memo.get(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(memo.get(), Qt::Key_I, Qt::ControlModifier);  // character 9: indent the selection
    QCOMPARE(memo->Model().Line(0), String(u"  begin  x := 1;"));
    // Takes back the two spaces that the indent put before the line.
    QTest::keyClick(memo.get(), Qt::Key_U, Qt::ControlModifier);
    QCOMPARE(memo->Model().Line(0), String(u"begin  x := 1;"));
  }

  // Mouse events go to the viewport, where the text is painted, while the key tests send theirs to
  // the memo itself.
  void mouseReachesTheModel() {
    Load({"alpha beta", "gamma"});
    QWidget* vp = memo->viewport();
    QTest::mouseClick(vp, Qt::LeftButton, {}, CellCentre(3, 1));
    QCOMPARE(memo->GetPos(), (TvxPoint{3, 1}));
    QTest::mouseClick(vp, Qt::LeftButton, {}, QPoint(5, CellCentre(1, 2).y()));  // the gutter: column 1
    QCOMPARE(memo->GetPos(), (TvxPoint{1, 2}));

    QTest::mousePress(vp, Qt::LeftButton, {}, CellCentre(2, 1));
    QTest::mouseMove(vp, CellCentre(3, 1));
    QTest::mouseMove(vp, CellCentre(4, 2));
    QTest::mouseRelease(vp, Qt::LeftButton, {}, CellCentre(4, 2));
    QCOMPARE(memo->SelText(), QStringLiteral("lpha beta\r\ngam"));
    QTest::mouseMove(vp, CellCentre(1, 1));  // released: no more selecting
    QCOMPARE(memo->GetPos(), (TvxPoint{4, 2}));

    QTest::mouseClick(vp, Qt::LeftButton, {}, CellCentre(7, 1));  // Qt sends the first click's press
    QTest::mouseDClick(vp, Qt::LeftButton, {}, CellCentre(7, 1));
    // Column 7 is the b of "beta", since "alpha" and the space take columns 1 to 6. The double
    // click selects the whole word.
    QCOMPARE(memo->SelText(), QStringLiteral("beta"));
  }

  void wheelAndScrollBarMoveTheView() {
    QStringList lines;
    for (int i = 1; i <= 100; ++i) lines << QStringLiteral("line %1").arg(i);
    Load(lines);
    QScrollBar* bar = memo->verticalScrollBar();
    // The bar appears only once the event loop has run, hence the retrying check.
    QTRY_VERIFY(bar->isVisible());
    QPoint at = CellCentre(2, 2);
    // One wheel notch is 120 units, so -240 is two notches down, and by default each moves the
    // view by one line. The caret keeps its place.
    QWheelEvent down(at, memo->viewport()->mapToGlobal(at), {}, {0, -240}, Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    QApplication::sendEvent(memo->viewport(), &down);
    QCOMPARE(memo->Model().Offset().Y, 2);
    QCOMPARE(memo->GetPos(), (TvxPoint{1, 1}));
    // With KWheel at 3 a single notch up covers the two lines scrolled before, and the view stops
    // at the first line instead of going past it.
    memo->KWheel = 3;
    QWheelEvent up(at, memo->viewport()->mapToGlobal(at), {}, {0, 120}, Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
    QApplication::sendEvent(memo->viewport(), &up);
    QCOMPARE(memo->Model().Offset().Y, 0);
    bar->setValue(40);
    QCOMPARE(memo->Model().Offset().Y, 40);
    QCOMPARE(memo->GetPos(), (TvxPoint{1, 1}));
    QImage img = Shot();
    QVERIFY(InkIn(img, Cells(1, 41, 7), Base()).Total > 0);  // "line 41" is now the top line

    Load({"short"});
    QTRY_VERIFY(!bar->isVisible());
  }

  void paintsRunsInTheirFontsAndColours() {
    Load({"begin beginx", "'lll' lll", "{lll} lll"});
    const QImage img = Shot();
    const QColor bg = Base();
    const TInk keyword = InkIn(img, Cells(1, 1, 5), bg);
    // Columns 7 to 11 hold the same five letters as the keyword, but as the start of "beginx", an
    // ordinary name. Equal letters make the amount of ink a fair measure of weight.
    const TInk plain = InkIn(img, Cells(7, 1, 5), bg);
    QVERIFY(keyword.Grey > 0 && keyword.Navy == 0);
    QVERIFY(plain.Grey > 0 && plain.Navy == 0);
    // Bold has to give over a tenth more ink: 200 pixels of plain text ask for more than 220.
    QVERIFY2(keyword.Total > plain.Total * 11 / 10, "keywords are bold");
    QCOMPARE(InkIn(img, Cells(6, 1, 1), bg).Total, 0);  // the space between stays empty
    QVERIFY(Cells(1, 1, 5).contains(keyword.Box));

    // Columns 2 to 4 are the three letters between the quotes, 7 to 9 the same letters outside
    // them. The comment line below is laid out alike.
    const TInk string = InkIn(img, Cells(2, 2, 3), bg);
    const TInk stringText = InkIn(img, Cells(7, 2, 3), bg);
    QVERIFY(string.Navy > 0 && string.Grey == 0);
    QVERIFY(stringText.Grey > 0 && stringText.Navy == 0);
    // Upright letters have their top and bottom ink at nearly the same mean x; the italic check
    // further down asks for a lean of more than 0.7 pixels.
    QVERIFY(std::abs(string.TopX - string.BottomX) < 0.5);

    const TInk comment = InkIn(img, Cells(2, 3, 3), bg);
    const TInk commentText = InkIn(img, Cells(7, 3, 3), bg);
    QVERIFY(comment.Navy > 0 && comment.Grey == 0);
    QVERIFY2(comment.TopX - comment.BottomX > 0.7, "comments are italic");
    QVERIFY(std::abs(commentText.TopX - commentText.BottomX) < 0.5);

    // With the plain text type the same line loses its string colour, quotes included.
    memo->SetSyntaxType(stText);
    const TInk asText = InkIn(Shot(), Cells(1, 2, 5), bg);
    QVERIFY(asText.Grey > 0 && asText.Navy == 0);
  }

  // A fractional advance must not drift off the grid, and a proportional font
  // still puts every character in its own cell.
  void charactersStayInTheirCells() {
    for (const char* family : {"Courier New", "Tahoma"}) {
      memo->setFont(QFont(QString::fromLatin1(family), 10));
      memo->SetSyntaxType(stText);
      // Each W has blank cells beside it, so ink that leaves its cell shows up there. The second
      // line mixes narrow and wide letters, which would slide out of place if painted with their
      // own widths.
      Load({QString(QStringLiteral("W ")).repeated(20), QStringLiteral("iWiWiWiWiW")});
      const QImage img = Shot();
      // Drift adds up along the line: an error of 0.1 pixel per column would be 1.8 pixels by
      // column 19. The scan looks three pixels beyond the cell, the check allows one.
      for (int x : {1, 9, 19}) {
        const TInk ink = InkIn(img, Cells(x, 1, 1).adjusted(-3, 0, 3, 0), Base());
        QVERIFY2(ink.Total > 0 && Cells(x, 1, 1).adjusted(-1, 0, 1, 0).contains(ink.Box), family);
      }
      for (int x = 1; x <= 10; ++x) QVERIFY2(InkIn(img, Cells(x, 2, 1), Base()).Total > 0, family);
    }
  }

  void gutterAndFooterFollowTheirSettings() {
    Load({"begin", "x"});
    memo->AddBookmark(0, 4);
    memo->SetActiveLine(1);
    const QColor face = memo->palette().color(QPalette::Button);
    const int h = memo->viewport()->height();
    // Kept from the view with gutter and footer, to prove below that hiding them gives the text
    // more rows and columns.
    const int rows = memo->Model().WindowSize().Y;
    const int cols = memo->Model().WindowSize().X;
    QImage img = Shot();
    QCOMPARE(memo->CellOrigin(1, 1).x(), 20);
    // The fourth row lies below the two lines of text and carries no mark, so it shows the bare
    // gutter.
    QVERIFY(Near(img.pixelColor(5, 3 * memo->CharHeight()), face));
    QVERIFY(Near(img.pixelColor(2, 7), QColor(0, 128, 0)));                            // bookmark square
    QVERIFY(Near(img.pixelColor(12, 1), Qt::black));                                    // and its edge
    QVERIFY(Near(img.pixelColor(7, memo->CharHeight() + 7), QColor(255, 0, 0), 30));   // active line
    const QRect position(24, h - 18, 60, 14);
    QVERIFY(InkIn(img, position, face).Grey > 0);  // "1 : 1"

    // Afterwards the text starts at x 0 and the old place of the position display is plain
    // background. The marks go with the gutter.
    memo->SetShowGutter(false);
    memo->SetShowFooter(false);
    img = Shot();
    QCOMPARE(memo->CellOrigin(1, 1).x(), 0);
    QVERIFY(InkIn(img, Cells(1, 1, 5), Base()).Grey > 0);
    QVERIFY(!Near(img.pixelColor(2, 7), QColor(0, 128, 0)));
    QVERIFY(!Near(img.pixelColor(7, memo->CharHeight() + 7), QColor(255, 0, 0), 30));
    QCOMPARE(InkIn(img, position, Base()).Total, 0);
    QVERIFY(memo->Model().WindowSize().Y > rows);
    QVERIFY(memo->Model().WindowSize().X > cols);

    // A failed search puts a maroon bar at the bottom. Showing the footer and setting the caret
    // again leaves no trace of it.
    QVERIFY(!memo->Find(QStringLiteral("zzz")));  // the message bar shows without a footer too
    img = Shot();
    QVERIFY(Near(img.pixelColor(memo->viewport()->width() / 2, h - 2), QColor(128, 0, 0)));
    memo->SetShowFooter(true);
    memo->SetPos(1, 1);
    QVERIFY(!Near(Shot().pixelColor(memo->viewport()->width() / 2, h - 2), QColor(128, 0, 0)));
  }

  void selectionIsHighlightedToTheRightEdge() {
    Load({"abc", "defgh", "ij"});
    memo->Model().SetSelection({2, 1}, {3, 2});
    const QImage img = Shot();
    const QColor highlight = memo->BlockColor();
    const int w = memo->viewport()->width();
    const int row1 = Cells(1, 1, 1).top(), row2 = Cells(1, 2, 1).top();  // above the glyphs
    QVERIFY(!Near(img.pixelColor(Cells(1, 1, 1).left() + 1, row1), highlight));
    QVERIFY(Near(img.pixelColor(Cells(2, 1, 1).left() + 1, row1), highlight));
    QVERIFY(Near(img.pixelColor(w - 25, row1), highlight));  // the selected line break runs to the edge
    QVERIFY(Near(img.pixelColor(Cells(2, 2, 1).left() + 1, row2), highlight));
    QVERIFY(!Near(img.pixelColor(Cells(3, 2, 1).left() + 1, row2), highlight));
    QVERIFY(!Near(img.pixelColor(w - 25, row2), highlight));
  }

  void caretIsDrawnInItsCell() {
    Load({"abc"});
    memo->activateWindow();
    memo->setFocus();
    QVERIFY(QTest::qWaitForWindowActive(memo.get()));
    QTRY_VERIFY(memo->hasFocus());
    memo->SetPos(10, 1);  // virtual space: the cell is empty
    const QImage img = Shot();
    const QRect cell = Cells(10, 1, 1);
    // The probes fit a narrow bar at the left edge that reaches down to the bottom row: black at
    // the edge and one pixel further, background again three pixels inside and two pixels outside
    // the cell.
    QVERIFY(Near(img.pixelColor(cell.left(), cell.center().y()), Qt::black));
    QVERIFY(Near(img.pixelColor(cell.left() + 1, cell.bottom()), Qt::black));
    QVERIFY(Near(img.pixelColor(cell.left() + 3, cell.center().y()), Base()));
    QVERIFY(Near(img.pixelColor(cell.left() - 2, cell.center().y()), Base()));
  }

  void popupMenuRunsTheClipboardCommands() {
    Load({"one two"});
    memo->Model().SetSelection({1, 1}, {4, 1});
    QTest::mouseClick(memo->viewport(), Qt::RightButton, {}, CellCentre(2, 1));
    QMenu* menu = memo->BuiltInPopupMenu();
    QTRY_VERIFY(menu->isVisible());
    QStringList texts;
    for (QAction* a : menu->actions()) texts << a->text();
    // The checks below pick the actions by position, so their order is settled first: 0 cuts, 1
    // copies, 2 pastes.
    QCOMPARE(texts, (QStringList{"Cut", "Copy", "Paste"}));
    menu->actions()[1]->trigger();
    menu->close();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("one"));
    memo->Model().SetSelection({1, 1}, {5, 1});
    menu->actions()[0]->trigger();
    QCOMPARE(memo->Lines(), QStringList{"two"});
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("one "));
    memo->SetPos(4, 1);
    menu->actions()[2]->trigger();
    // The clipboard holds "one " with its space, yet the line reads "twoone": a blank at the end
    // of a line does not show in Lines().
    QCOMPARE(memo->Lines(), QStringList{"twoone"});

    // A menu set by the host takes the place of the built-in one, which must then stay closed.
    QMenu host;
    host.addAction(QStringLiteral("Host"));
    memo->SetPopupMenu(&host);
    QTest::mouseClick(memo->viewport(), Qt::RightButton, {}, CellCentre(2, 1));
    QTRY_VERIFY(host.isVisible());
    QVERIFY(!menu->isVisible());
    host.close();
  }

  void searchDialog() {
    Load({"a", "begin", "END"});
    bool checked = false;
    // Ctrl+F returns only when the dialog has closed, so the checks are queued beforehand and run
    // inside the dialog's own event loop. A failed check leaves just the lambda; the flag tells
    // the test whether it reached its end.
    QTimer::singleShot(0, this, [&] {
      TvxSynMemoSearch* d = SynMemoSearch;
      QVERIFY(d && d->isVisible());
      QCOMPARE(d->windowTitle(), QStringLiteral("Search"));
      QCOMPARE(d->size(), QSize(243, 50));
      QCOMPARE(d->Label1->text(), QStringLiteral("Text to find"));
      QCOMPARE(d->Label1->geometry(), QRect(6, 7, 69, 13));
      QCOMPARE(d->Edit1->geometry(), QRect(80, 4, 156, 21));
      QCOMPARE(d->Search->text(), QStringLiteral("Search"));
      QCOMPARE(d->Search->geometry(), QRect(111, 31, 58, 17));
      QCOMPARE(d->Button1->text(), QStringLiteral("Cancel"));
      QCOMPARE(d->Button1->geometry(), QRect(175, 31, 61, 17));
      QVERIFY(d->Edit1->text().isEmpty());
      QTest::keyClicks(d->Edit1, QStringLiteral("end"));
      QTest::keyClick(d->Button1, Qt::Key_Return);  // Enter closes with OK wherever it is pressed
      checked = true;
    });
    QTest::keyClick(memo.get(), Qt::Key_F, Qt::ControlModifier);
    QVERIFY(checked);
    // The global pointer is set only while the dialog is open.
    QVERIFY(!SynMemoSearch);
    // The typed "end" finds "END", so the search ignores case; the caret goes to the start of the
    // match, and LastSearch keeps the text as typed.
    QCOMPARE(memo->GetPos(), (TvxPoint{1, 3}));
    QCOMPARE(memo->Model().LastSearch, String(u"end"));

    memo->SetPos(1, 1);
    QTimer::singleShot(0, this, [&] {
      QVERIFY(SynMemoSearch->Edit1->text().isEmpty());  // empty each time
      QTest::keyClicks(SynMemoSearch->Edit1, QStringLiteral("begin"));
      QTest::keyClick(SynMemoSearch->Edit1, Qt::Key_Escape);
    });
    QTest::keyClick(memo.get(), Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(memo->GetPos(), (TvxPoint{1, 1}));  // cancelled: no search
    QTest::keyClick(memo.get(), Qt::Key_F3);
    QCOMPARE(memo->GetPos(), (TvxPoint{1, 2}));  // but the text is remembered
  }

  void dropsFromATreeView() {
    Load({"ab"});
    QStandardItemModel items;
    items.appendRow(new QStandardItem(QStringLiteral("Alpha")));
    items.appendRow(new QStandardItem(QStringLiteral("Beta")));
    QTreeView tree;
    tree.setModel(&items);
    // A tree without a current item has nothing to give, and a null tree is refused in the same
    // way.
    QVERIFY(!memo->DropFromTree(&tree, CellCentre(2, 1)));
    QVERIFY(!memo->DropFromTree(nullptr, CellCentre(2, 1)));
    tree.setCurrentIndex(items.index(1, 0));
    QVERIFY(memo->DropFromTree(&tree, CellCentre(2, 1)));
    // The current item's text goes in before the cell it was dropped on: column 2 of "ab" lies
    // between a and b.
    QCOMPARE(memo->Lines(), QStringList{"aBetab"});

    QMimeData mime;
    mime.setText(QStringLiteral("x"));
    QDragEnterEvent enter(CellCentre(1, 1), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(memo->viewport(), &enter);
    QVERIFY(!enter.isAccepted());  // not from a tree view
  }

  // Line numbers widen the gutter with the line count and are drawn in it;
  // the text starts after them.
  void lineNumbersInTheGutter() {
    Load({"a", "b"});
    QCOMPARE(memo->GutterWidth(), 20);
    memo->SetShowLineNumbers(true);
    const int three = memo->GutterWidth();
    // The second term comes to one character width, so even two lines of text widen the gutter by
    // more than that.
    QVERIFY(three > 20 + 2 * memo->CharWidth() / 2);
    QCOMPARE(memo->CellOrigin(1, 1).x(), three);
    QStringList many;
    for (int i = 0; i < 1200; ++i) many << QStringLiteral("x");
    Load(many);
    QVERIFY(memo->GutterWidth() > three);  // four digits
    const QImage img = Shot();
    // Starts to the right of the 20 pixels for the marks and stops short of the gutter's edge, so
    // neither marks nor text can count as a number.
    const QRect numbers(20, 0, memo->GutterWidth() - 26, memo->CharHeight());
    QVERIFY(InkIn(img, numbers, memo->palette().color(QPalette::Button)).Total > 0);
    memo->SetShowGutter(false);
    // Hiding the gutter takes the numbers with it, although they are still switched on.
    QCOMPARE(memo->GutterWidth(), 0);
  }

  // Off by default; when on, the bar spans the widest line and moves the view.
  void horizontalScrollBar() {
    Load({QString(300, QLatin1Char('x')), "y"});
    QVERIFY(!memo->horizontalScrollBar()->isVisible());
    memo->SetHorizontalScrollBar(true);
    QTRY_VERIFY(memo->horizontalScrollBar()->isVisible());
    QScrollBar* bar = memo->horizontalScrollBar();
    // The scroll range is the widest line of 300 plus two columns, less what is visible: a view of
    // 50 columns would give 252.
    QCOMPARE(bar->maximum(), 302 - memo->Model().WindowSize().X);
    bar->setValue(100);
    QCOMPARE(memo->Model().Offset().X, 100);
    QCOMPARE(memo->GetPos(), (TvxPoint{1, 1}));  // the caret stays
    QTest::keyClick(memo.get(), Qt::Key_End);
    // The link works in both directions: End moves the view to the caret, and the bar follows.
    QCOMPARE(bar->value(), memo->Model().Offset().X);
  }

  // The keys the editor acts on are its own; the rest reach the window's
  // shortcuts, and keys a host keeps for itself do too.
  void keysLeftToTheWindow() {
    // Qt offers a key to the focused widget as a ShortcutOverride before it tries the shortcuts.
    // Calling ClaimsKey with such an event tests the decision without a window that owns
    // shortcuts.
    const auto claims = [&](int key, Qt::KeyboardModifiers m, const QString& text = QString()) {
      QKeyEvent e(QEvent::ShortcutOverride, key, m, text);
      return memo->ClaimsKey(&e);
    };
    QVERIFY(claims(Qt::Key_A, Qt::NoModifier, QStringLiteral("a")));
    QVERIFY(claims(Qt::Key_Z, Qt::ControlModifier));
    QVERIFY(claims(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier));
    QVERIFY(claims(Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier));
    QVERIFY(claims(Qt::Key_0, Qt::ControlModifier));
    QVERIFY(!claims(Qt::Key_O, Qt::ControlModifier));
    QVERIFY(!claims(Qt::Key_S, Qt::ControlModifier));
    QVERIFY(!claims(Qt::Key_Return, Qt::ControlModifier));
    QVERIFY(!claims(Qt::Key_F9, Qt::NoModifier));
    QVERIFY(!claims(Qt::Key_Escape, Qt::NoModifier));
    QVERIFY(!claims(Qt::Key_F, Qt::AltModifier));
    // Only the listed key goes back to the window: Ctrl+0 was claimed a moment ago, and Ctrl+1
    // still is.
    memo->SetHostKeys({QKeySequence(Qt::CTRL | Qt::Key_0)});
    QVERIFY(!claims(Qt::Key_0, Qt::ControlModifier));
    QVERIFY(claims(Qt::Key_1, Qt::ControlModifier));
  }

  // A breakpoint's disc and an error's square sit in the gutter on tinted lines.
  void breakpointAndErrorMarks() {
    Load({"begin", "  x := 1;", "  y := 2;", "end."});
    memo->SetBreakpoint(1, true);  // 0-based lines, as SetActiveLine
    memo->SetErrorLine(2);
    QVERIFY(memo->IsBreakpoint(1));
    QCOMPARE(memo->ErrorLine(), 2);
    const QImage img = Shot();
    const int h = memo->CharHeight();
    QVERIFY(img.pixelColor(7, h + 7).red() > 150 && img.pixelColor(7, h + 7).green() < 60);  // red disc
    QVERIFY(Near(img.pixelColor(11, 2 * h + 7), QColor(128, 0, 0)));                         // maroon square
    // Column 20 is past the end of these lines, so any colour there is the tint of the row and not
    // ink. The two marked lines must differ from each other, and the unmarked last line keeps the
    // background.
    const QPoint pastText = Cells(20, 2, 1).center();
    QVERIFY(img.pixelColor(pastText) != Base());
    QVERIFY(img.pixelColor(Cells(20, 3, 1).center()) != img.pixelColor(pastText));
    QCOMPARE(img.pixelColor(Cells(20, 4, 1).center()), Base());
    // An edit takes the error mark away; the breakpoint moves with its line.
    memo->SetPos(1, 1);
    // Return at the very start pushes every line down by one, so the breakpoint goes from 1 to 2.
    // An ErrorLine of -1 means no error is marked.
    QTest::keyClick(memo.get(), Qt::Key_Return);
    QCOMPARE(memo->ErrorLine(), -1);
    QVERIFY(!memo->IsBreakpoint(1));
    QVERIFY(memo->IsBreakpoint(2));
  }
};

QTEST_MAIN(SynMemoWidgetTest)
#include "synmemo_widget_test.moc"
