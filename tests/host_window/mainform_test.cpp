// The host window on the offscreen platform: its components, the run button
// through a recording surface (messages, cursor changes, compile and run-time
// errors), and the Qt surface's cursor handling and message boxes.
#include <QApplication>
#include <QFrame>
#include <QMessageBox>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include "editor/vx_synmemo.h"
#include "host/vx_mainform.h"

using namespace vx;

namespace {

// Message boxes and cursor changes, in the order they happened.
class TRecordingSurface : public TvxHostSurface {
public:
  QStringList Events;
  void ShowMessageBox(const String& Text) override { Events << QStringLiteral("box:") + ToQString(Text); }
  void ShowErrorBox(const String& Text) override { Events << QStringLiteral("error:") + ToQString(Text); }
  void SetScreenCursor(TvxCursor Cursor) override { Events << QStringLiteral("cursor:%1").arg(int(Cursor)); }
  void ProcessMessages() override {}
};

// Runs are on a thread of their own: the click starts one, and the window
// reports its end.
void RunScript(TForm1& form, const QString& text) {
  form.vxSyntaxMemo1()->SetLines(text.split(QLatin1Char('\n')));
  QTest::mouseClick(form.SpeedButton1(), Qt::LeftButton);
  QTRY_VERIFY(!form.RunController().IsActive());
}

}  // namespace

class MainFormTest : public QObject {
  Q_OBJECT

private slots:
  void ComponentsAndDefaultScript() {
    TRecordingSurface surface;
    TForm1 form(&surface);
    form.show();
    QCOMPARE(form.windowTitle(), QStringLiteral("Form1"));
    // The form's area below the menu bar and the toolbar keeps its size.
    QCOMPARE(form.centralWidget()->size(), QSize(903, 677));
    QCOMPARE(form.SpeedButton1()->text(), QStringLiteral("Выполнить скрипт"));
    QCOMPARE(form.SpeedButton1()->size(), QSize(199, 29));
    QVERIFY(form.SpeedButton1()->autoRaise());
    QVERIFY(form.SpeedButton1()->isVisible());
    QVERIFY(form.vxSyntaxMemo1()->isVisible());
    // The editor fills most of the window below the tool strip.
    QVERIFY(form.vxSyntaxMemo1()->height() > 677 - 33 - 60);
    const QStringList lines = form.vxSyntaxMemo1()->Lines();
    QCOMPARE(lines.size(), 43);
    QCOMPARE(lines[0], QStringLiteral("#language PascalScript"));
    QCOMPARE(lines[6], QStringLiteral("  МаскаФайлов = 'D:\\vx_test\\*.*'; //Эта папка должна существовать на момент "
                                      "выполнения скрипта"));
    QCOMPARE(lines[41], QStringLiteral("END."));
  }

  void RunButtonRunsTheEditorsText() {
    TRecordingSurface surface;
    TForm1 form(&surface);
    RunScript(form, QStringLiteral("begin\n  screen_cursor('crHourGlass');\n  ShowMessage('Привет ' + "
                                   "FloatToStr(Speed_of_light));\n  Экран_Курсор\nend."));
    QCOMPARE(surface.Events, (QStringList{QStringLiteral("cursor:-11"), QStringLiteral("box:Привет 299792458"),
                                          QStringLiteral("cursor:0")}));
    // Every press starts from a cleared script: the second run sees only its own text.
    surface.Events.clear();
    RunScript(form, QStringLiteral("var x: Integer;\nbegin x := 2; ShowMessage(x * 21) end."));
    QCOMPARE(surface.Events, QStringList{QStringLiteral("box:42")});
  }

  void DefaultScriptRunsToItsEnd() {
    TRecordingSurface surface;
    TForm1 form(&surface);
    QTest::mouseClick(form.SpeedButton1(), Qt::LeftButton);
    QTRY_VERIFY(!form.RunController().IsActive());
    // Its folder does not exist here, so the list is empty.
    QCOMPARE(surface.Events,
             (QStringList{QStringLiteral("cursor:-11"), QStringLiteral("cursor:0"),
                          QStringLiteral("box:Список файлов:\n"), QStringLiteral("box:Ускор_своб_паден= 9.8"),
                          QStringLiteral("box:Скорость света= 299792458"),
                          QStringLiteral("box:Speed of light= 299792458"), QStringLiteral("cursor:0")}));
  }

  void ErrorsEndInAMessageBox() {
    const struct {
      const char* Script;
      const char* Box;
    } cases[] = {
        {"begin\n  x := 1\nend.", "box:Ошибка компиляции скрипта: "},
        {"var a: Integer;\nbegin a := 0; a := 1 div a end.", "error:Ошибка выполнения скрипта: Division by zero"},
        {"begin RaiseException('broken') end.", "error:Ошибка выполнения скрипта: broken"},
    };
    for (const auto& c : cases) {
      TRecordingSurface surface;
      TForm1 form(&surface);
      RunScript(form, QString::fromUtf8(c.Script));
      QCOMPARE(surface.Events.size(), 1);
      QVERIFY2(surface.Events[0].startsWith(QString::fromUtf8(c.Box)), qPrintable(surface.Events[0]));
    }
  }

  void QtSurfaceSetsAndRestoresTheApplicationCursor() {
    QWidget owner;
    {
      TvxQtSurface surface(&owner);
      surface.SetScreenCursor(crHourGlass);
      QVERIFY(QApplication::overrideCursor());
      QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
      // A second shape replaces the first rather than stacking on it.
      surface.SetScreenCursor(crHandPoint);
      QCOMPARE(QApplication::overrideCursor()->shape(), Qt::PointingHandCursor);
      surface.SetScreenCursor(crDefault);
      QVERIFY(!QApplication::overrideCursor());
      surface.SetScreenCursor(crDefault);
      QVERIFY(!QApplication::overrideCursor());
      surface.SetScreenCursor(crNo);
    }
    // A surface that goes away takes its cursor with it.
    QVERIFY(!QApplication::overrideCursor());
  }

  // A box for a short text is still wide enough for its title beside a title
  // bar's icon and buttons (Qt's own allowance left the title out under openbox);
  // a question still answers No when closed.
  void QtSurfaceBoxesLeaveRoomForTheTitle() {
    QApplication::setApplicationName(QStringLiteral("Vexlang"));
    QWidget owner;
    TvxQtSurface surface(&owner);
    for (int kind = 0; kind < 3; ++kind) {
      QString title;
      int width = 0, titleWidth = 0;
      QTimer poll;
      QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) return;
        title = box->windowTitle();
        titleWidth = box->fontMetrics().horizontalAdvance(title);
        width = box->width();
        box->reject();
      });
      poll.start(5);
      bool answer = false;
      if (kind == 0) surface.ShowMessageBox(u"3");
      if (kind == 1) surface.ShowErrorBox(u"!");
      if (kind == 2) answer = surface.Confirm(u"?");
      poll.stop();
      QCOMPARE(title, QStringLiteral("Vexlang"));
      QVERIFY2(width >= titleWidth + 100, qPrintable(QStringLiteral("%1 < %2 + 100").arg(width).arg(titleWidth)));
      QVERIFY(!answer);
    }
  }
};

QTEST_MAIN(MainFormTest)
#include "mainform_test.moc"
