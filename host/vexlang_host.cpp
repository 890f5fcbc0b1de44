// vexlang-host: the desktop script host. One window with the script editor,
// preloaded with the demonstration script (or FILE), and the command that runs
// it.
//
//   vexlang-host [--shot PNG] [FILE]
//
// --shot renders the window into PNG once it is shown and quits, which is how
// screenshots are made without a window manager.
#include <QApplication>
#include <QTimer>

#include "host/vx_mainform.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Vexlang"));
  QApplication::setOrganizationName(QStringLiteral("Vexlang"));
  vx::vxInstallTranslator(QLocale::system());
  QString shot, file;
  const QStringList args = app.arguments();
  for (int i = 1; i < args.size(); ++i) {
    if (args[i] == QLatin1String("--shot") && i + 1 < args.size()) {
      shot = args[++i];
    } else if (file.isEmpty() && !args[i].startsWith(QLatin1Char('-'))) {
      file = args[i];
    } else {
      qWarning("usage: vexlang-host [--shot PNG] [FILE]");
      return 64;
    }
  }

  vx::TForm1 Form1;
  if (!file.isEmpty() && !Form1.OpenFile(file)) return 1;
  Form1.show();
  if (!shot.isEmpty()) {
    QTimer::singleShot(400, &Form1, [&] { app.exit(Form1.grab().save(shot) ? 0 : 1); });
  }
  return app.exec();
}
