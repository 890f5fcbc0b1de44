// The window's runs on the offscreen platform: Stop ends runaway scripts and
// the next run works; deep recursion works; closing asks and stops; errors are
// shown in place at the position the command-line runner prints; the debugger
// stops at breakpoints, steps, evaluates watches and shows the call stack.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

#include "editor/vx_synmemo.h"
#include "host/vx_debugger.h"
#include "host/vx_mainform.h"

using namespace vx;

namespace {

class TRecordingSurface : public TvxHostSurface {
public:
  QStringList Events;
  bool Answer = true;  // what Confirm answers
  int Questions = 0;
  std::function<void(const QString&)> OnBox;  // called after a message box is recorded
  void ShowMessageBox(const String& Text) override {
    Events << QStringLiteral("box:") + ToQString(Text);
    if (OnBox) OnBox(ToQString(Text));
  }
  void ShowErrorBox(const String& Text) override { Events << QStringLiteral("error:") + ToQString(Text); }
  bool Confirm(const String&) override {
    ++Questions;
    return Answer;
  }
  void SetScreenCursor(TvxCursor) override {}
  void ProcessMessages() override {}
};

void SetText(TForm1& form, const char* text) {
  form.vxSyntaxMemo1()->SetLines(QString::fromUtf8(text).split(QLatin1Char('\n')));
}

bool WaitIdle(TForm1& form) {
  QElapsedTimer t;
  t.start();
  while (form.RunController().IsActive() && t.elapsed() < 20000) QTest::qWait(5);
  return !form.RunController().IsActive();
}

// What «vexlang run» prints as the position of the error in text: "LINE:COL".
QString RunnerPosition(const QByteArray& text) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("s.pas"));
  QFile f(file);
  if (!f.open(QIODevice::WriteOnly)) return QStringLiteral("cannot write");
  f.write(text);
  f.close();
  QProcess p;
  p.start(QStringLiteral(VX_VEXLANG_PATH), {QStringLiteral("run"), file});
  p.waitForFinished(20000);
  const QString err = QString::fromUtf8(p.readAllStandardError());
  const QString prefix = file + QLatin1Char(':');
  if (!err.startsWith(prefix)) return QStringLiteral("no position: ") + err;
  const QString rest = err.mid(prefix.size());
  return rest.section(QLatin1Char(':'), 0, 1);
}

// The debugger's state as the window shows it: the active line, 1-based.
int PausedLine(TForm1& form) {
  if (form.RunController().State() != TvxRunState::Paused) return 0;
  return form.vxSyntaxMemo1()->GetActiveLine() + 1;
}

bool WaitPaused(TForm1& form) {
  QElapsedTimer t;
  t.start();
  while (form.RunController().State() != TvxRunState::Paused && form.RunController().IsActive() &&
         t.elapsed() < 20000)
    QTest::qWait(2);
  return form.RunController().State() == TvxRunState::Paused;
}

QStringList Column(QTreeWidget* view, int col) {
  QStringList out;
  for (int i = 0; i < view->topLevelItemCount(); ++i) out << view->topLevelItem(i)->text(col);
  return out;
}

}  // namespace

class RunControlTest : public QObject {
  Q_OBJECT

private slots:
  // Each runaway kind: the window keeps handling events during the run, Stop
  // (the button, Esc or Ctrl+F2) ends it, and the same window runs again.
  void StopEndsARunawayAndTheNextRunWorks_data() {
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<int>("how");  // 0 button, 1 Esc, 2 Ctrl+F2
    QTest::newRow("tight loop") << QByteArray("var x: Integer;\nbegin\n  while true do x := x + 1\nend.") << 0;
    QTest::newRow("empty loop") << QByteArray("begin\n  while true do ;\nend.") << 1;
    QTest::newRow("empty repeat") << QByteArray("begin\n  repeat until false\nend.") << 2;
    QTest::newRow("deep recursion") << QByteArray(
                                           "procedure R(n: Integer);\nbegin\n  if n > 0 then R(n - 1)\n"
                                           "  else while true do n := n + 1\nend;\nbegin\n  R(100000)\nend.")
                                    << 1;
    QTest::newRow("endless recursion with work after the call")
        << QByteArray("var k: Integer;\nprocedure R(n: Integer);\nbegin\n  k := k + 1;\n  if n < 50 then R(n + 1);\n"
                      "  if n < 50 then R(n + 1)\nend;\nbegin\n  R(0)\nend.")
        << 2;
  }
  void StopEndsARunawayAndTheNextRunWorks() {
    QFETCH(QByteArray, script);
    QFETCH(int, how);
    TRecordingSurface surface;
    TForm1 form(&surface);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    SetText(form, script.constData());
    QTest::mouseClick(form.SpeedButton1(), Qt::LeftButton);
    QTest::qWait(300);  // the GUI thread's event loop runs meanwhile
    QVERIFY(form.RunController().IsActive());
    QVERIFY(form.StopButton()->isEnabled());
    QVERIFY(!form.RunAction(TForm1::raRun)->isEnabled());
    QElapsedTimer t;
    t.start();
    if (how == 0) QTest::mouseClick(form.StopButton(), Qt::LeftButton);
    if (how == 1) QTest::keyClick(form.vxSyntaxMemo1(), Qt::Key_Escape);
    if (how == 2) QTest::keyClick(form.vxSyntaxMemo1(), Qt::Key_F2, Qt::ControlModifier);
    QVERIFY(WaitIdle(form));
    qInfo("%s: %lld ms from Stop to idle (reported by the controller: %lld ms)", QTest::currentDataTag(),
          static_cast<long long>(t.elapsed()), static_cast<long long>(form.RunController().LastStopLatency()));
    QCOMPARE(form.statusBar()->currentMessage(), QStringLiteral("Выполнение остановлено"));
    QVERIFY(surface.Events.isEmpty());  // a stop is no error
    QVERIFY(!form.StopButton()->isEnabled());

    SetText(form, "begin ShowMessage('again') end.");
    QTest::keyClick(form.vxSyntaxMemo1(), Qt::Key_F9);
    QVERIFY(WaitIdle(form));
    QCOMPARE(surface.Events, QStringList{QStringLiteral("box:again")});
  }

  // A long library call: Stop comes while a string list of 500,000 lines is
  // being sorted (the run goes on into the sort once the box is shown).
  void StopEndsALongLibraryCall() {
    TRecordingSurface surface;
    TForm1 form(&surface);
    QElapsedTimer t;
    surface.OnBox = [&](const QString& text) {
      if (text == QLatin1String("sorting")) QTimer::singleShot(5, &form, [&] {
          t.start();
          form.StopRun();
        });
    };
    SetText(form,
            "var L: TStringList; i: Integer;\nbegin\n  L := TStringList.Create;\n"
            "  for i := 1 to 500000 do L.Add('Строка ' + IntToStr((i mod 65536) * 7919 + i));\n"
            "  ShowMessage('sorting');\n  L.Sort;\n  ShowMessage('sorted')\nend.");
    form.SpeedButton1Click();
    QVERIFY(WaitIdle(form));
    qInfo("long library call: %lld ms from Stop to idle (reported by the controller: %lld ms)",
          static_cast<long long>(t.elapsed()), static_cast<long long>(form.RunController().LastStopLatency()));
    QCOMPARE(surface.Events, QStringList{QStringLiteral("box:sorting")});
    QCOMPARE(form.statusBar()->currentMessage(), QStringLiteral("Выполнение остановлено"));
  }

  // The run thread's stack holds a recursion of 100,000 levels.
  void DeepRecursionRunsToItsEnd() {
    TRecordingSurface surface;
    TForm1 form(&surface);
    SetText(form,
            "function F(k: Integer): Integer;\nbegin\n  if k = 0 then Result := 0 else Result := F(k - 1) + 1\nend;\n"
            "begin\n  ShowMessage(F(100000))\nend.");
    form.SpeedButton1Click();
    QVERIFY(WaitIdle(form));
    QCOMPARE(surface.Events, QStringList{QStringLiteral("box:100000")});
  }

  // Closing during a run asks first; no keeps the run, yes stops it and closes.
  void ClosingAsksAndStops() {
    TRecordingSurface surface;
    TForm1 form(&surface);
    form.show();
    SetText(form, "var x: Integer;\nbegin\n  while true do x := x + 1\nend.");
    form.SpeedButton1Click();
    surface.Answer = false;
    QVERIFY(!form.close());
    QCOMPARE(surface.Questions, 1);
    QVERIFY(form.RunController().IsActive());
    surface.Answer = true;
    QVERIFY(form.close());
    QCOMPARE(surface.Questions, 2);
    QVERIFY(!form.RunController().IsActive());
    // An idle window closes without a question.
    TForm1 idle(&surface);
    idle.show();
    QVERIFY(idle.close());
    QCOMPARE(surface.Questions, 2);
  }

  // Compile and run-time errors: the caret goes where «vexlang run» says, the
  // line is marked, the message bar names it and the box gives it in a second
  // line.
  void ErrorsAreShownInPlace_data() {
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<QString>("first");
    QTest::newRow("missing semicolon") << QByteArray("var a: Integer;\nbegin\n  a := 1\n  a := 2\nend.")
                                       << QStringLiteral("box:Ошибка компиляции скрипта: ");
    QTest::newRow("undeclared") << QByteArray("begin\n  ShowMessage(1);\n    nope := 2;\nend.")
                                << QStringLiteral("box:Ошибка компиляции скрипта: Undeclared identifier: 'nope'");
    QTest::newRow("division by zero") << QByteArray("var a: Integer;\nbegin\n  a := 0;\n\n  a := 10 div a\nend.")
                                      << QStringLiteral("error:Ошибка выполнения скрипта: Division by zero");
    QTest::newRow("list index in a procedure")
        << QByteArray("var L: TStringList;\nprocedure P;\nbegin\n  ShowMessage(L[5])\nend;\nbegin\n  L := "
                      "TStringList.Create;\n  try\n    P\n  finally\n    L.Free\n  end\nend.")
        << QStringLiteral("error:Ошибка выполнения скрипта: List index out of bounds (5)");
  }
  void ErrorsAreShownInPlace() {
    QFETCH(QByteArray, script);
    QFETCH(QString, first);
    const QString pos = RunnerPosition(script);
    const int line = pos.section(QLatin1Char(':'), 0, 0).toInt();
    const int col = pos.section(QLatin1Char(':'), 1, 1).toInt();
    QVERIFY2(line > 0 && col > 0, qPrintable(pos));

    TRecordingSurface surface;
    TForm1 form(&surface);
    form.show();
    SetText(form, script.constData());
    form.vxSyntaxMemo1()->SetPos(1, 1);
    form.SpeedButton1Click();
    QVERIFY(WaitIdle(form));
    QCOMPARE(form.vxSyntaxMemo1()->GetPos().Y, line);
    QCOMPARE(form.vxSyntaxMemo1()->GetPos().X, col);
    QCOMPARE(form.vxSyntaxMemo1()->ErrorLine(), line - 1);
    const QString bar = ToQString(form.vxSyntaxMemo1()->Model().Message());
    QVERIFY2(bar.contains(QStringLiteral("%1:%2").arg(line).arg(col)), qPrintable(bar));
    QCOMPARE(surface.Events.size(), 1);
    const QStringList box = surface.Events[0].split(QLatin1Char('\n'));
    QCOMPARE(box.size(), 2);
    // Compile errors keep the information box, run-time errors have the error icon.
    QVERIFY2(box[0].startsWith(first), qPrintable(box[0]));
    QCOMPARE(box[1], QStringLiteral("Строка %1, столбец %2").arg(line).arg(col));
    // The mark goes with the next edit.
    QTest::keyClick(form.vxSyntaxMemo1(), Qt::Key_X);
    QCOMPARE(form.vxSyntaxMemo1()->ErrorLine(), -1);
  }

  // F5 sets breakpoints only on lines with a statement.
  void BreakpointsOnlyOnStatements() {
    TRecordingSurface surface;
    TForm1 form(&surface);
    SetText(form, "var x: Integer;\nbegin\n  x := 1;\n\n  x := 2\nend.");
    form.vxSyntaxMemo1()->SetPos(1, 3);
    form.RunAction(TForm1::raToggleBreakpoint)->trigger();  // compiles the text first
    QVERIFY(WaitIdle(form));
    QCOMPARE(form.Breakpoints(), QSet<int>{3});
    form.ToggleBreakpoint(4);
    QCOMPARE(form.Breakpoints(), QSet<int>{3});
    QVERIFY2(form.statusBar()->currentMessage().contains(QStringLiteral("нет оператора")),
             qPrintable(form.statusBar()->currentMessage()));
    form.ToggleBreakpoint(3);
    QVERIFY(form.Breakpoints().isEmpty());
    QVERIFY(surface.Events.isEmpty());
  }

  // A small recursive script, line by line through breakpoints and each step
  // command, with watches and the call stack at the pauses.
  void DebuggerStepsThroughARecursion() {
    TRecordingSurface surface;
    TForm1 form(&surface);
    form.show();
    SetText(form,
            "var total: Integer;\n"                 // 1
            "function Fact(n: Integer): Integer;\n"  // 2
            "begin\n"                               // 3
            "  if n <= 1 then\n"                    // 4
            "    Result := 1\n"                     // 5
            "  else\n"                              // 6
            "    Result := n * Fact(n - 1);\n"      // 7
            "end;\n"                                // 8
            "begin\n"                               // 9
            "  total := 0;\n"                       // 10
            "  total := Fact(3);\n"                 // 11
            "  ShowMessage(total + 1);\n"           // 12
            "end.");                                // 13
    TvxDebugPanel* panel = form.DebugPanel();
    panel->AddWatch(QStringLiteral("n"));
    panel->AddWatch(QStringLiteral("total * 2"));
    panel->AddWatch(QStringLiteral("1 div (total - total)"));
    form.vxSyntaxMemo1()->SetPos(1, 11);
    form.RunAction(TForm1::raToggleBreakpoint)->trigger();
    QVERIFY(WaitIdle(form));
    QCOMPARE(form.Breakpoints(), QSet<int>{11});

    form.RunAction(TForm1::raRun)->trigger();
    QVERIFY(WaitPaused(form));
    QCOMPARE(PausedLine(form), 11);
    QVERIFY(panel->isVisible());
    QCOMPARE(form.vxSyntaxMemo1()->GetPos().Y, 11);  // the stopped line is in view with the caret
    QCOMPARE(Column(panel->CallStackView(), 1), QStringList{QStringLiteral("11:3")});
    QStringList values = Column(panel->WatchView(), 1);
    QCOMPARE(values.size(), 3);
    QVERIFY2(values[0].contains(QStringLiteral("Undeclared identifier: 'n'")), qPrintable(values[0]));
    QCOMPARE(values[1], QStringLiteral("0"));
    QVERIFY2(values[2].contains(QStringLiteral("Division by zero")), qPrintable(values[2]));

    const struct {
      TForm1::TRunAction Step;
      int Line;
      QStringList Stack;  // procedure column, innermost first
      QString N;          // the watch n
    } steps[] = {
        {TForm1::raStepInto, 4, {"Fact", "(основная программа)"}, "3"},
        {TForm1::raStepOver, 7, {"Fact", "(основная программа)"}, "3"},
        {TForm1::raStepInto, 4, {"Fact", "Fact", "(основная программа)"}, "2"},
        {TForm1::raStepInto, 7, {"Fact", "Fact", "(основная программа)"}, "2"},
        {TForm1::raStepInto, 4, {"Fact", "Fact", "Fact", "(основная программа)"}, "1"},
        {TForm1::raStepInto, 5, {"Fact", "Fact", "Fact", "(основная программа)"}, "1"},
        {TForm1::raStepOut, 12, {"(основная программа)"}, ""},
    };
    for (const auto& s : steps) {
      form.RunAction(s.Step)->trigger();
      QVERIFY(WaitPaused(form));
      QCOMPARE(PausedLine(form), s.Line);
      QCOMPARE(Column(panel->CallStackView(), 0), s.Stack);
      if (!s.N.isEmpty()) QCOMPARE(Column(panel->WatchView(), 1)[0], s.N);
    }
    // A watch added at a pause is evaluated at once.
    form.DebugPanel()->AddWatch(QStringLiteral("total"));
    QTRY_COMPARE(Column(panel->WatchView(), 1).value(3), QStringLiteral("6"));
    QCOMPARE(Column(panel->WatchView(), 1)[1], QStringLiteral("12"));

    form.RunAction(TForm1::raContinue)->trigger();
    QVERIFY(WaitIdle(form));
    QCOMPARE(surface.Events, QStringList{QStringLiteral("box:7")});  // the failing watch left the run alone
    QCOMPARE(form.vxSyntaxMemo1()->GetActiveLine(), -1);
  }

  // Step over a recursive call, a breakpoint inside the recursion, the callers'
  // positions in the call stack, and Stop from a pause.
  void DebuggerBreakpointInsideRecursion() {
    TRecordingSurface surface;
    TForm1 form(&surface);
    SetText(form,
            "var total: Integer;\nfunction Fact(n: Integer): Integer;\nbegin\n  if n <= 1 then\n    Result := 1\n"
            "  else\n    Result := n * Fact(n - 1);\nend;\nbegin\n  total := 0;\n  total := Fact(3);\n"
            "  ShowMessage(total + 1);\nend.");
    form.vxSyntaxMemo1()->SetPos(1, 10);
    form.RunAction(TForm1::raStepOver)->trigger();  // from the idle window: pause at the first statement
    QVERIFY(WaitPaused(form));
    QCOMPARE(PausedLine(form), 10);
    form.RunAction(TForm1::raStepOver)->trigger();
    QVERIFY(WaitPaused(form));
    QCOMPARE(PausedLine(form), 11);
    form.RunAction(TForm1::raStepOver)->trigger();
    QVERIFY(WaitPaused(form));
    QCOMPARE(PausedLine(form), 12);
    form.StopRun();
    QVERIFY(WaitIdle(form));
    QVERIFY(surface.Events.isEmpty());

    form.ToggleBreakpoint(5);
    QCOMPARE(form.Breakpoints(), QSet<int>{5});
    form.SpeedButton1Click();
    QVERIFY(WaitPaused(form));
    QCOMPARE(PausedLine(form), 5);
    QCOMPARE(Column(form.DebugPanel()->CallStackView(), 1),
             (QStringList{QStringLiteral("5:5"), QStringLiteral("7:5"), QStringLiteral("7:5"), QStringLiteral("11:3")}));
    form.SpeedButton1Click();  // continues
    QVERIFY(WaitIdle(form));
    QCOMPARE(surface.Events, QStringList{QStringLiteral("box:7")});
  }
};

QTEST_MAIN(RunControlTest)
#include "runcontrol_test.moc"
