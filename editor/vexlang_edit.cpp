// vexlang-edit: the script editor alone in a window, with a Pascal text, so it
// can be tried and looked at without the host application.
//
//   vexlang-edit [FILE] [--shot PNG]
//
// FILE (UTF-8, any line ends) replaces the sample text. --shot renders the window into PNG
// after it is shown and quits, which is how screenshots are made without a
// window manager.
#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QStatusBar>
#include <QTimer>

#include "editor/vx_synmemo.h"

namespace {

const char* const kSample = R"(program Demo;
{ A sample script: every kind of text the editor colours. }
uses Classes;

const
  Greeting = 'Hello, it''s me';
  Limit = 10;

var
  I, Total: Integer;
  Names: TStringList;

(* Sums the squares of 1..N *)
function SumOfSquares(N: Integer): Integer;
var
  K: Integer;
begin
  Result := 0;
  for K := 1 to N do
    Result := Result + K * K;   // running total
end;

begin
  Names := TStringList.Create;
  try
    for I := 1 to Limit do
      Names.Add('Item ' + IntToStr(I));
    Total := SumOfSquares(Limit);
    if Total mod 2 = 0 then
      ShowMessage(Greeting + ': ' + IntToStr(Total))
    else
      ShowMessage('Привет, мир: нечётно');
  finally
    Names.Free;
  end;
end.
)";

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QString file, shot;
  const QStringList args = app.arguments();
  for (int i = 1; i < args.size(); ++i) {
    if (args[i] == QLatin1String("--shot") && i + 1 < args.size())
      shot = args[++i];
    else
      file = args[i];
  }

  QString text = QString::fromUtf8(kSample);
  if (!file.isEmpty()) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
      qWarning("vexlang-edit: cannot open %s", qPrintable(file));
      return 1;
    }
    text = QString::fromUtf8(f.readAll());
  }

  QMainWindow window;
  window.setWindowTitle(QStringLiteral("vexlang-edit"));
  auto* memo = new vx::TvxSyntaxMemo(&window);
  window.setCentralWidget(memo);
  // CR LF, CR and LF each end one line.
  memo->Model().SetLines(vx::TvxSynMemoModel::SplitLines(vx::ToVxString(text).view()));
  memo->AddBookmark(13, 1);
  memo->AddBookmark(23, 2);
  memo->SetActiveLine(19);
  memo->SetPos(5, 20);
  memo->Model().SetSelection({3, 27}, {25, 28});
  window.resize(720, 560);
  window.show();
  memo->setFocus();

  if (!shot.isEmpty()) {
    QTimer::singleShot(300, &window, [&] {
      window.activateWindow();
      memo->setFocus();
      QTimer::singleShot(200, &window, [&] {
        const bool ok = window.grab().save(shot);
        app.exit(ok ? 0 : 1);
      });
    });
  }
  return app.exec();
}
