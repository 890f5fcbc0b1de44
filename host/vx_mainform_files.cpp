// Script files: open, save, save as, the recent-files list, the window title
// «name.pas* — Form1» and the question before unsaved changes are lost.
//
// A file keeps the encoding and line ends it was read with (vx_hosttext); the
// status bar says which they are. The editor's stored lines are written, so
// trailing blanks of lines nobody edited stay as they were.
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QSaveFile>
#include <QSettings>
#include <QStatusBar>

#include "editor/vx_synmemo.h"
#include "host/vx_mainform.h"

namespace vx {

namespace {

// The list under this key is kept newest first; AddRecentFile writes it and UpdateRecentMenu
// rebuilds the submenu from it.
const QString kRecentKey = QStringLiteral("files/recent");
constexpr int kRecentMax = 8;

// A function rather than a constant, so tr() runs when a dialog opens and finds a translator
// installed by then.
QString FileFilter() { return TForm1::tr("Скрипты (*.pas *.vxs *.txt);;Все файлы (*)"); }

}  // namespace

QString TForm1::ScriptFolder() const {
  return FFileName.isEmpty() ? QString() : QFileInfo(FFileName).absolutePath();
}

void TForm1::ShowStatus(const QString& Text) { statusBar()->showMessage(Text, 8000); }

// Has to be called after each change of FFileName or of the modified flag. For a.pas it gives
// "a.pas — Form1", and "a.pas* — Form1" once edited; an untouched text without a file is plain
// "Form1".
void TForm1::UpdateTitle() {
  const bool modified = FMemo->Modified();
  if (FFileName.isEmpty() && !modified) {
    setWindowTitle(QStringLiteral("Form1"));
    return;
  }
  const QString name = FFileName.isEmpty() ? tr("Без имени") : QFileInfo(FFileName).fileName();
  setWindowTitle(name + (modified ? QStringLiteral("*") : QString()) + QStringLiteral(" — Form1"));
}

bool TForm1::OpenFile(const QString& Path) {
  QFile f(Path);
  if (!f.open(QIODevice::ReadOnly)) {
    // Both values go into one arg call, which fills %1 and %2 in a single pass, so a path that
    // itself contains "%2" is shown literally. Returning here leaves the editor, the file name and
    // the format as they were.
    QMessageBox::warning(this, tr("Открыть"), tr("Не удалось открыть файл %1:\n%2").arg(Path, f.errorString()));
    return false;
  }
  const QByteArray bytes = f.readAll();
  TvxTextFormat format;
  std::vector<String> lines = vxDecodeScriptFile(std::string_view(bytes.constData(), bytes.size()), format);
  FMemo->Model().SetLines(std::move(lines));
  FMemo->SetPos(1, 1);
  // Cleared after the text and the caret are set, so the title made below shows no asterisk
  // whatever those calls do to the flag.
  FMemo->SetModified(false);
  // Made absolute so that a later change of the working directory does not matter and the recent
  // list compares like with like.
  FFileName = QFileInfo(Path).absoluteFilePath();
  FFormat = format;
  AddRecentFile(FFileName);
  UpdateTitle();
  const QString enc = QString::fromStdString(vxEncodingName(format.Encoding));
  const QString brk = QString::fromStdString(vxLineBreakName(format.LineBreak));
  FEncodingLabel->setText(enc + QStringLiteral(", ") + brk);
  ShowStatus(tr("Открыт %1 (%2, %3)").arg(QDir::toNativeSeparators(FFileName), enc, brk));
  return true;
}

// Written through a temporary file that replaces the old one only when
// complete, so a full disk cannot leave half a script behind.
bool TForm1::SaveFile(const QString& Path) {
  // Works on a copy: FFormat changes only after the file is committed, so a failed save keeps the
  // old encoding, and the message about UTF-8 can still name the encoding it replaces.
  TvxTextFormat format = FFormat;
  std::string bytes;
  if (!vxEncodeScriptFile(FMemo->Model().StoredLines(), format, bytes)) {
    // A character the code page lacks would be lost: write UTF-8 instead, and say so.
    format.Encoding = TvxTextEncoding::Utf8;
    vxEncodeScriptFile(FMemo->Model().StoredLines(), format, bytes);
    QMessageBox::information(this, tr("Сохранить"),
                             tr("В тексте есть символы, которых нет в кодировке %1; файл сохранён в UTF-8.")
                                 .arg(QString::fromStdString(vxEncodingName(FFormat.Encoding))));
  }
  QSaveFile f(Path);
  // The order matters: commit() runs only if opening and writing worked. If either fails, the
  // QSaveFile is destroyed uncommitted, which drops the temporary file and leaves the old script
  // untouched.
  if (!f.open(QIODevice::WriteOnly) || f.write(bytes.data(), static_cast<qint64>(bytes.size())) < 0 ||
      !f.commit()) {
    QMessageBox::warning(this, tr("Сохранить"), tr("Не удалось сохранить файл %1:\n%2").arg(Path, f.errorString()));
    return false;
  }
  // From here on the save has succeeded. After a save under a new name, this is what makes the new
  // path the window's file, so the next plain save goes there.
  FFileName = QFileInfo(Path).absoluteFilePath();
  FFormat = format;
  FMemo->SetModified(false);
  AddRecentFile(FFileName);
  UpdateTitle();
  FEncodingLabel->setText(QString::fromStdString(vxEncodingName(format.Encoding)) + QStringLiteral(", ") +
                          QString::fromStdString(vxLineBreakName(format.LineBreak)));
  ShowStatus(tr("Сохранён %1").arg(QDir::toNativeSeparators(FFileName)));
  return true;
}

// The question about changes comes before the file dialog; a cancel there ends the command. An
// empty path from the dialog leaves the current text in place.
void TForm1::OpenCommand() {
  if (!MaybeSave()) return;
  const QString path = ChooseOpenFile ? ChooseOpenFile()
                                      : QFileDialog::getOpenFileName(this, tr("Открыть скрипт"), ScriptFolder(),
                                                                     FileFilter());
  if (!path.isEmpty()) OpenFile(path);
}

// Without a file it falls through to SaveAsCommand, whose false on a cancelled dialog reaches
// MaybeSave and stops whatever was about to replace the text.
bool TForm1::SaveCommand() {
  if (FFileName.isEmpty()) return SaveAsCommand();
  return SaveFile(FFileName);
}

bool TForm1::SaveAsCommand() {
  const QString suggested = FFileName.isEmpty() ? QStringLiteral("script.pas") : FFileName;
  const QString path = ChooseSaveFile ? ChooseSaveFile(suggested)
                                      : QFileDialog::getSaveFileName(this, tr("Сохранить скрипт как"), suggested,
                                                                     FileFilter());
  return !path.isEmpty() && SaveFile(path);
}

bool TForm1::MaybeSave() {
  if (!FMemo->Modified()) return true;
  const QString name = FFileName.isEmpty() ? tr("Без имени") : QFileInfo(FFileName).fileName();
  const QString text = tr("Сохранить изменения в «%1»?").arg(name);
  const int answer = AskSaveChanges
                         ? AskSaveChanges(text)
                         : QMessageBox::question(this, tr("Несохранённые изменения"), text,
                                                 QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
                                                 QMessageBox::Save);
  // A save that fails or is cancelled in its dialog counts as a cancel here, so the caller does
  // not go on and discard the text. Any answer other than Save or Discard gives false too.
  if (answer == QMessageBox::Save) return SaveCommand();
  return answer == QMessageBox::Discard;
}

QStringList TForm1::RecentFiles() const { return QSettings().value(kRecentKey).toStringList(); }

void TForm1::AddRecentFile(const QString& Path) {
  QStringList recent = RecentFiles();
  // Removing before prepending moves a known file to the front instead of listing it twice: with
  // a, b, c stored, opening c gives c, a, b. A ninth file pushes out the oldest. The comparison is
  // by exact text, so callers pass absolute paths.
  recent.removeAll(Path);
  recent.prepend(Path);
  while (recent.size() > kRecentMax) recent.removeLast();
  QSettings().setValue(kRecentKey, recent);
  UpdateRecentMenu();
}

void TForm1::UpdateRecentMenu() {
  // Lets AddRecentFile be called before CreateMenus has made the submenu; CreateMenus fills it at
  // its end.
  if (!FMenuRecent) return;
  FMenuRecent->clear();
  const QStringList recent = RecentFiles();
  for (int i = 0; i < recent.size(); ++i) {
    const QString path = recent[i];
    // The number is filled in first and the path last, so a percent sign in a path is not taken
    // for a place marker. The ampersand makes the digit the entry's access key, 1 for the newest.
    QAction* a = FMenuRecent->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(QDir::toNativeSeparators(path)));
    // The path is captured by value: the list it came from is local and the menu outlives it.
    connect(a, &QAction::triggered, this, [this, path] {
      if (MaybeSave()) OpenFile(path);
    });
  }
  FMenuRecent->setEnabled(!recent.isEmpty());
}

}  // namespace vx
