// The host window as a workbench, on the offscreen platform: its menus and
// toolbar, shortcuts that reach the window while the editor has the focus,
// script files (encodings, line ends, title, the question before changes are
// lost, recent files, units beside the file), the output panel, and the
// interface language. Settings go to a folder of the test's own.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QTranslator>
#include <QtTest>

#include "editor/vx_synmemo.h"
#include "editor/vx_synmemo_search.h"
#include "host/vx_mainform.h"

using namespace vx;

namespace {

// Drives the real host window through its commands, key events and replaceable question callbacks,
// then checks titles, files, settings and messages. A test builds a TForm1 over a recording
// surface, which turns message boxes into strings in Events, so a script's output can be compared
// without a dialog to close. The form is given a pointer to the surface, so the surface is
// declared first and outlives it. Windows within one test share what is remembered through
// QSettings, and the settings are emptied before each test. Scripts run on a thread of their own,
// so results are read only after RunToEnd has seen the run finish.
class TRecordingSurface : public TvxHostSurface {
public:
  // Boxes in the order shown, with a prefix for the kind: ShowMessage('a') in a script leaves
  // "box:a", an error box leaves "error:" and its text.
  QStringList Events;
  void ShowMessageBox(const String& Text) override { Events << QStringLiteral("box:") + ToQString(Text); }
  void ShowErrorBox(const String& Text) override { Events << QStringLiteral("error:") + ToQString(Text); }
  void SetScreenCursor(TvxCursor) override {}
  void ProcessMessages() override {}
};

// A file that cannot be opened reads as empty, so a comparison with non-empty bytes fails for it
// too. No text mode is asked for: CR LF must arrive as two bytes.
QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Write(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  // On failure QVERIFY marks the test failed and by default returns from this helper only; the
  // caller goes on.
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// The run command, until the window reports the run's end (runs have a thread
// of their own).
void RunToEnd(TForm1& form) {
  // The command only starts the run. QTRY_VERIFY then turns the event loop until the controller is
  // idle, or fails after its timeout.
  form.SpeedButton1Click();
  QTRY_VERIFY(!form.RunController().IsActive());
}

// Drops the mnemonic marks, so that "&File" and "File" compare equal wherever the translation puts
// the mark.
QStringList Titles(const QMenuBar* bar) {
  QStringList r;
  for (QAction* a : bar->actions()) r << a->text().remove(QLatin1Char('&'));
  return r;
}

}  // namespace

// Qt Test calls the private slots in order on one object: initTestCase once, init before each
// test. Both folders therefore live through the whole run.
class WorkbenchTest : public QObject {
  Q_OBJECT

  QTemporaryDir settings;
  // Shared by the tests, so each test uses file names of its own here.
  QTemporaryDir dir;

private slots:
  void initTestCase() {
    // QSettings() without arguments follows the default format, while setPath redirects one format
    // only; both calls are needed, and before the first QSettings object is made.
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
  }
  // The recent files and the output panel's state are kept in the settings; left over from one
  // test, they would change what the next one's window starts with.
  void init() { QSettings().clear(); }

  void MenusAndToolbar() {
    TRecordingSurface surface;
    TForm1 form(&surface);
    // No translator is installed here, so these are the texts the program has by itself.
    QCOMPARE(Titles(form.menuBar()), (QStringList{QStringLiteral("Файл"), QStringLiteral("Правка"),
                                                  QStringLiteral("Поиск"), QStringLiteral("Запуск"),
                                                  QStringLiteral("Вид"), QStringLiteral("Справка")}));
    QVERIFY(form.MenuRun()->actions().contains(form.Action("actRun")));  // the run commands fill it
    const struct {
      const char* Name;
      QKeySequence Key;
    } keys[] = {{"actOpen", QKeySequence(Qt::CTRL | Qt::Key_O)},     {"actSave", QKeySequence(Qt::CTRL | Qt::Key_S)},
                {"actGoToLine", QKeySequence(Qt::CTRL | Qt::Key_G)}, {"actFind", QKeySequence(Qt::CTRL | Qt::Key_F)},
                {"actFindNext", QKeySequence(Qt::Key_F3)},            {"actZoomIn", QKeySequence(Qt::CTRL | Qt::Key_Plus)},
                {"actZoomOut", QKeySequence(Qt::CTRL | Qt::Key_Minus)}, {"actZoomReset", QKeySequence(Qt::CTRL | Qt::Key_0)},
                {"actRedo", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}, {"actRun", QKeySequence(Qt::Key_F9)},
                {"actCompile", QKeySequence(Qt::CTRL | Qt::Key_F9)},   {"actStop", QKeySequence(Qt::Key_Escape)}};
    for (const auto& k : keys) {
      // The name is checked first, since the next line reads through the pointer.
      QAction* a = form.Action(k.Name);
      QVERIFY2(a, k.Name);
      QCOMPARE(a->shortcut(), k.Key);
    }
    for (QAction* a : form.ToolBar1()->actions())
      if (!a->isSeparator()) QVERIFY2(!a->icon().isNull(), qPrintable(a->objectName()));
  }

  // The editor keeps the keys it acts on and leaves the others to the window.
  void ShortcutsReachTheWindowFromTheEditor() {
    TRecordingSurface surface;
    TForm1 form(&surface);
    form.show();
    // Shortcuts are delivered only in the active window, so the keys must wait for the activation.
    QVERIFY(QTest::qWaitForWindowActive(&form));
    TvxSyntaxMemo* memo = form.vxSyntaxMemo1();
    // Replaces the script a new window starts with by a single empty line, so that the typed text
    // below is all there is.
    memo->SetLines({QString()});
    memo->setFocus();
    const int size = memo->font().pixelSize();
    // The action's main shortcut is Ctrl+Plus, but the unshifted key gives Ctrl+=, which must zoom
    // too. Each press adds one pixel: two presses make size + 2, and Ctrl+Minus then leaves size +
    // 1.
    QTest::keyClick(memo, Qt::Key_Equal, Qt::ControlModifier);
    QTest::keyClick(memo, Qt::Key_Equal, Qt::ControlModifier);
    QCOMPARE(memo->font().pixelSize(), size + 2);
    QTest::keyClick(memo, Qt::Key_Minus, Qt::ControlModifier);
    QCOMPARE(memo->font().pixelSize(), size + 1);
    QTest::keyClick(memo, Qt::Key_0, Qt::ControlModifier);
    QCOMPARE(memo->font().pixelSize(), size);
    // Typing, undo and redo stay the editor's: a typed word is one step.
    QTest::keyClicks(memo, QStringLiteral("var x"));
    // Undo takes back "x" alone and leaves "var " with its space; the redo below restores "var x".
    QTest::keyClick(memo, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(memo->Model().StoredLines()[0].toUtf8(), std::string("var "));
    QTest::keyClick(memo, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(memo->Lines(), QStringList{QStringLiteral("var x")});
    // The wheel moves three lines a notch.
    QStringList many;
    for (int i = 0; i < 200; ++i) many << QStringLiteral("line %1").arg(i);
    memo->SetLines(many);
    // An angle of -120 is one notch towards the user. From the top of 200 lines the offset goes
    // from 0 to 3. sendEvent delivers at once, so the offset can be read straight after.
    QWheelEvent wheel(QPointF(50, 50), memo->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(memo->viewport(), &wheel);
    QCOMPARE(memo->Model().Offset().Y, 3);
  }

  void FilesKeepTheirBytesThroughOpenAndSave() {
    const struct {
      const char* Name;
      // The UTF-16 bytes contain zeros, so that case gives its length: the mark and five
      // characters of two bytes each make 12. In the last case CF would need a continuation byte
      // after it and F0 is none, so the bytes are not UTF-8.
      QByteArray Bytes;
      const char* Encoding;
      // The piece after the last line end counts as a line: "crlf.pas" has three line ends and so
      // 4 lines, while "cp1251.pas" has one, with text after it, and so 2.
      int Lines;
    } cases[] = {
        {"crlf.pas", QByteArray("begin\r\n  x := 1;  \r\nend.\r\n"), "UTF-8, CRLF", 4},
        {"bom.pas", QByteArray("\xEF\xBB\xBF// ё\nbegin end.\n"), "UTF-8 with BOM, LF", 3},
        {"utf16.pas", QByteArray("\xFF\xFE/\0/\0\x16\x04\r\0\n\0", 12), "UTF-16 LE, CRLF", 2},
        {"cp1251.pas", QByteArray("// \xCF\xF0\xE8\xE2\xE5\xF2\r\nbegin end."), "windows-1251, CRLF", 2},
    };
    for (const auto& c : cases) {
      TRecordingSurface surface;
      TForm1 form(&surface);
      const QString path = dir.filePath(QLatin1String(c.Name));
      Write(path, c.Bytes);
      QVERIFY(form.OpenFile(path));
      QCOMPARE(form.vxSyntaxMemo1()->Model().LineCount(), c.Lines);
      QCOMPARE(form.windowTitle(), QLatin1String(c.Name) + QStringLiteral(" — Form1"));
      bool shown = false;
      // Looks through all labels of the status bar, so the test does not depend on which one shows
      // the encoding.
      for (QLabel* l : form.statusBar()->findChildren<QLabel*>()) shown |= l->text() == QLatin1String(c.Encoding);
      QVERIFY2(shown, c.Encoding);
      // Saving under another name makes the comparison one of bytes just written; the original
      // would match even if nothing were saved.
      const QString copy = dir.filePath(QStringLiteral("copy-") + QLatin1String(c.Name));
      QVERIFY(form.SaveFile(copy));
      // Equal to the byte: trailing spaces, the byte order mark and a missing last line end must
      // all survive.
      QCOMPARE(ReadAll(copy), c.Bytes);
      QCOMPARE(form.FileName(), QFileInfo(copy).absoluteFilePath());
    }
  }

  void EditsMarkTheTitleAndAreSavedInTheFilesEncoding() {
    TRecordingSurface surface;
    TForm1 form(&surface);
    QCOMPARE(form.windowTitle(), QStringLiteral("Form1"));
    const QString path = dir.filePath(QStringLiteral("edit.pas"));
    Write(path, QByteArray("\xC0\r\n"));  // «А» in the code page
    QVERIFY(form.OpenFile(path));
    TvxSyntaxMemo* memo = form.vxSyntaxMemo1();
    memo->SetPos(2, 1);
    memo->Model().KeyPress(U'Я');
    QCOMPARE(form.windowTitle(), QStringLiteral("edit.pas* — Form1"));
    QVERIFY(form.SaveCommand());
    QCOMPARE(form.windowTitle(), QStringLiteral("edit.pas — Form1"));
    QCOMPARE(ReadAll(path), QByteArray("\xC0\xDF\r\n"));
    // A character the code page lacks: the file is written in UTF-8 instead of
    // losing it (the window says so in a box, which this test closes).
    memo->Model().KeyPress(U'✓');
    // Must be queued before the save: the modal box holds SaveCommand in an event loop of its own,
    // and the timer fires inside that loop.
    QTimer::singleShot(0, [] {
      if (QWidget* box = QApplication::activeModalWidget()) box->close();
    });
    QVERIFY(form.SaveCommand());
    // Only the encoding changes: the line end stays CR LF and no byte order mark is added.
    QCOMPARE(ReadAll(path), QByteArray("АЯ✓\r\n"));
    QCOMPARE(form.FileFormat().Encoding, TvxTextEncoding::Utf8);
  }

  void UnsavedChangesAreAskedAbout() {
    TRecordingSurface surface;
    TForm1 form(&surface);
    form.show();
    QStringList asked;
    int answer = QMessageBox::Cancel;
    // The callback takes the place of the message box. It captures by reference, so setting answer
    // later changes the next reply.
    form.AskSaveChanges = [&](const QString& text) {
      asked << text;
      return answer;
    };
    QVERIFY(form.close());  // nothing changed: no question
    QVERIFY(asked.isEmpty());
    form.show();
    form.vxSyntaxMemo1()->Model().KeyPress(U'x');
    QVERIFY(!form.close());  // cancelled: the window stays
    QCOMPARE(asked.size(), 1);
    QVERIFY(form.isVisible());
    // Save without a file name asks for one; a cancelled choice keeps the window.
    answer = QMessageBox::Save;
    QString suggested;
    // An empty name stands for a cancelled file dialog. The answer was Save, but with nowhere to
    // save to the window must stay open.
    form.ChooseSaveFile = [&](const QString& s) {
      suggested = s;
      return QString();
    };
    QVERIFY(!form.close());
    QCOMPARE(suggested, QStringLiteral("script.pas"));
    const QString path = dir.filePath(QStringLiteral("asked.pas"));
    form.ChooseSaveFile = [&](const QString&) { return path; };
    QVERIFY(form.close());
    // The "x" was typed at the start of the script a new window holds, so it stands before that
    // script's first line.
    QVERIFY(ReadAll(path).startsWith("x#language PascalScript\n"));
    // Open asks first, too; Discard goes on without saving.
    form.vxSyntaxMemo1()->Model().KeyPress(U'y');
    answer = QMessageBox::Discard;
    form.ChooseOpenFile = [&] { return path; };
    form.OpenCommand();
    // Four questions: the cancelled close, the save without a name, the save to asked.pas, and
    // this open. The first close, with nothing changed, asked none.
    QCOMPARE(asked.size(), 4);
    // The text comes from the disk again: the discarded "y" is gone, the saved "x" is still there.
    QCOMPARE(form.vxSyntaxMemo1()->Lines()[0], QStringLiteral("x#language PascalScript"));
    QVERIFY(!form.vxSyntaxMemo1()->Modified());
  }

  void RecentFilesAreRememberedNewestFirst() {
    // Opening r1 a second time moves it to the front instead of listing it twice, so three
    // openings leave two entries, r1 before r2.
    for (const char* name : {"r1.pas", "r2.pas", "r1.pas"}) {
      const QString path = dir.filePath(QLatin1String(name));
      Write(path, "begin end.");
      TRecordingSurface surface;
      // A new window for each file, so the list can grow only through the settings.
      TForm1 form(&surface);
      QVERIFY(form.OpenFile(path));
    }
    TRecordingSurface surface;
    TForm1 form(&surface);
    QCOMPARE(form.RecentFiles(), (QStringList{QFileInfo(dir.filePath(QStringLiteral("r1.pas"))).absoluteFilePath(),
                                              QFileInfo(dir.filePath(QStringLiteral("r2.pas"))).absoluteFilePath()}));
    auto* recent = form.findChild<QMenu*>(QStringLiteral("menuRecent"));
    QCOMPARE(recent->actions().size(), 2);
    recent->actions()[1]->trigger();
    QCOMPARE(QFileInfo(form.FileName()).fileName(), QStringLiteral("r2.pas"));
  }

  // A unit named in a uses clause is found beside the script's file, whatever
  // the current directory.
  void UnitsAreFoundBesideTheFile() {
    // A folder apart from the current directory, so that helper.pas can be found only by way of
    // the opened file's place.
    QTemporaryDir scripts;
    Write(scripts.filePath(QStringLiteral("helper.pas")), "function Twice(x: Integer): Integer;\nbegin\n  Result := 2 * x\nend;\n\nbegin\nend.\n");
    Write(scripts.filePath(QStringLiteral("main.pas")), "uses 'helper.pas';\nbegin\n  ShowMessage(Twice(21))\nend.\n");
    TRecordingSurface surface;
    TForm1 form(&surface);
    QVERIFY(form.OpenFile(scripts.filePath(QStringLiteral("main.pas"))));
    RunToEnd(form);
    // Comparing the whole list also rules out a compile error's box beside the 42.
    QCOMPARE(surface.Events, QStringList{QStringLiteral("box:42")});
  }

  void OutputPanelTakesMessagesWhenOn() {
    TRecordingSurface surface;
    {
      // This window is destroyed at the end of the block, before the second one is built, which
      // must then find the panel's state in the settings.
      TForm1 form(&surface);
      QVERIFY(!form.OutputVisible());  // off by default: boxes as before
      form.vxSyntaxMemo1()->SetLines({QStringLiteral("begin ShowMessage('a') end.")});
      RunToEnd(form);
      QCOMPARE(surface.Events, QStringList{QStringLiteral("box:a")});
      form.Action("actOutput")->trigger();
      QVERIFY(form.OutputVisible());
    }
    surface.Events.clear();
    TForm1 form(&surface);
    QVERIFY(form.OutputVisible());  // remembered
    QVERIFY(form.Action("actOutput")->isChecked());
    // The script gives 100 one-line messages, one message of two lines, and then a division by
    // zero on its third line.
    form.vxSyntaxMemo1()->SetLines({QStringLiteral("var i: Integer;"),
                                    QStringLiteral("begin for i := 1 to 100 do ShowMessage('line ' + IntToStr(i)); "),
                                    QStringLiteral("ShowMessage('two' + #10 + 'lines'); i := i div 0 end.")});
    RunToEnd(form);
    form.ReportError(QStringLiteral("Ошибка компиляции скрипта: x"), false);
    QVERIFY(surface.Events.isEmpty());
    const QStringList lines = form.OutputPanel()->toPlainText().split(QLatin1Char('\n'));
    // 100 messages, 2 lines for the split one, 2 for the run-time error and 1 for the compile
    // error make 105.
    QCOMPARE(lines.size(), 105);
    const QRegularExpression stamped(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d line 1$"));
    QVERIFY2(stamped.match(lines[0]).hasMatch(), qPrintable(lines[0]));
    QVERIFY(lines[99].endsWith(QStringLiteral(" line 100")));
    QVERIFY(lines[100].endsWith(QStringLiteral(" two")));
    // The indent is as wide as the time and its space: eight characters and one.
    QCOMPARE(lines[101], QStringLiteral("         lines"));  // under the first line's text
    // A run-time error's report gives its position in a second line.
    QVERIFY2(lines[102].endsWith(QStringLiteral(" Ошибка выполнения скрипта: Division by zero")), qPrintable(lines[102]));
    QVERIFY2(lines[103].trimmed().startsWith(QStringLiteral("Строка 3, столбец ")), qPrintable(lines[103]));
    QVERIFY(lines[104].endsWith(QStringLiteral(" Ошибка компиляции скрипта: x")));
    form.CopyOutput();
    QCOMPARE(QGuiApplication::clipboard()->text(), form.OutputPanel()->toPlainText());
    form.findChild<QToolButton*>(QStringLiteral("OutputClear"))->click();
    QVERIFY(form.OutputPanel()->toPlainText().isEmpty());
    // Turned off again, errors are boxes again: a run-time error with its icon.
    form.SetOutputVisible(false);
    // The second argument tells a run-time error, which goes to the error box when the panel is
    // off.
    form.ReportError(QStringLiteral("Division by zero"), true);
    QCOMPARE(surface.Events, QStringList{QStringLiteral("error:Division by zero")});
  }

  // English everywhere unless the locale is Russian; Russian everywhere when it is.
  void OneInterfaceLanguage() {
    {
      // Installed before the window is built, so that the texts set during its construction are
      // already translated.
      QTranslator* t = vxInstallTranslator(QLocale(QLocale::English, QLocale::UnitedStates));
      QVERIFY(t);
      TRecordingSurface surface;
      TForm1 form(&surface);
      QCOMPARE(form.SpeedButton1()->text(), QStringLiteral("Run script"));
      QCOMPARE(Titles(form.menuBar()), (QStringList{QStringLiteral("File"), QStringLiteral("Edit"),
                                                    QStringLiteral("Search"), QStringLiteral("Run"),
                                                    QStringLiteral("View"), QStringLiteral("Help")}));
      QCOMPARE(form.vxSyntaxMemo1()->BuiltInPopupMenu()->actions()[0]->text(), QStringLiteral("Cut"));
      // The name x is not declared, so the run stops at compiling; only the start of the message
      // is compared, as the rest is the compiler's own detail.
      form.vxSyntaxMemo1()->SetLines({QStringLiteral("begin x end.")});
      RunToEnd(form);
      QCOMPARE(surface.Events.size(), 1);
      QVERIFY2(surface.Events[0].startsWith(QStringLiteral("box:Script compile error: ")), qPrintable(surface.Events[0]));
      // Removed before the next block, so that no English text can answer for a Russian one.
      QCoreApplication::removeTranslator(t);
      delete t;
    }
    {
      QTranslator* t = vxInstallTranslator(QLocale(QLocale::Russian, QLocale::Russia));
      QVERIFY(t);
      TRecordingSurface surface;
      TForm1 form(&surface);
      QCOMPARE(form.SpeedButton1()->text(), QStringLiteral("Выполнить скрипт"));
      QCOMPARE(form.vxSyntaxMemo1()->BuiltInPopupMenu()->actions()[0]->text(), QStringLiteral("Вырезать"));
      TvxSynMemoSearch search;
      QCOMPARE(search.windowTitle(), QStringLiteral("Поиск"));
      QCOMPARE(search.Button1->text(), QStringLiteral("Отмена"));
      form.vxSyntaxMemo1()->Model().Options.SmartSearch = false;
      form.vxSyntaxMemo1()->Find(QStringLiteral("нет такого"));
      // The sought text is put into the translated message between the Russian quotation marks.
      QCOMPARE(ToQString(form.vxSyntaxMemo1()->Model().Message()), QStringLiteral("Текст «нет такого» не найден."));
      // The buttons of the question about unsaved changes, from Qt's own texts.
      QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Отмена"));
      QCoreApplication::removeTranslator(t);
      delete t;
    }
  }
};

QTEST_MAIN(WorkbenchTest)
#include "workbench_test.moc"
