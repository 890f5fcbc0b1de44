// The script editor widget in a Qt window with a run button.
//
// TvxSyntaxMemo is the engine's editor control: a Qt widget with PascalScript
// colouring, undo, bookmarks, clipboard and search. The window hands the
// editor's lines to a script object when the button is pressed and shows what
// the script says (ShowMessage) or why it failed in an output pane below.
//
//   editor_window             the window
//   editor_window --selftest  presses the button once and prints the output
//                             pane (runs on the offscreen platform)
#include <QApplication>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QToolBar>
#include <cstdio>

#include <vexlang/vexlang.h>
#include "editor/vx_synmemo.h"

using namespace vx;

namespace {

const char* const kScript = R"(var i: Integer;
    s: TStringList;
begin
  s := TStringList.Create;
  for i := 3 downto 1 do
    s.Add('line ' + IntToStr(i));
  s.Sort;
  ShowMessage(s.Text);
  s.Free;
  ShowMessage(IntToStr(10 div (i - 1)));
end.)";

String FromQt(const QString& s) { return String(std::u16string_view(reinterpret_cast<const char16_t*>(s.utf16()), s.size())); }
QString ToQt(const String& s) { return QString::fromUtf16(s.view().data(), static_cast<qsizetype>(s.size())); }

class TRunWindow : public QMainWindow {
public:
  TRunWindow() {
    auto* split = new QSplitter(Qt::Vertical, this);
    FEditor = new TvxSyntaxMemo(split);
    FEditor->SetLines(QString::fromUtf8(kScript).split(u'\n'));
    FOutput = new QPlainTextEdit(split);
    FOutput->setReadOnly(true);
    setCentralWidget(split);
    FRun = addToolBar(QStringLiteral("Script"))->addAction(QStringLiteral("Run"));
    connect(FRun, &QAction::triggered, this, [this] { RunScript(); });
    FScript.SetParent(vxGlobalUnit());
    // ShowMessage writes into the output pane instead of a message box.
    vxSetShowMessageHandler([this](const String& Text) { FOutput->appendPlainText(ToQt(Text)); });
    resize(640, 480);
  }

  QAction* RunAction() const { return FRun; }
  QString Output() const { return FOutput->toPlainText(); }

private:
  void RunScript() {
    FOutput->clear();
    FScript.Clear();
    FScript.Lines()->SetText(FromQt(FEditor->Lines().join(u'\n')));
    if (!FScript.Compile()) {
      FOutput->appendPlainText(QStringLiteral("Compile error at %1: %2").arg(ToQt(FScript.ErrorPos()), ToQt(FScript.ErrorMsg())));
      return;
    }
    try {
      FScript.Execute();
    } catch (const Exception& e) {
      FOutput->appendPlainText(QStringLiteral("Error at %1: %2").arg(ToQt(FScript.ErrorPos()), ToQt(e.Message())));
    }
  }

  TvxSyntaxMemo* FEditor;
  QPlainTextEdit* FOutput;
  QAction* FRun;
  TvxScript FScript;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  TRunWindow window;
  window.show();
  if (app.arguments().contains(QStringLiteral("--selftest"))) {
    window.RunAction()->trigger();
    std::printf("%s\n", window.Output().toUtf8().constData());
    return 0;
  }
  return app.exec();
}
