// The output panel and the routing of messages: with the panel off, a script's
// ShowMessage and every error report are message boxes; with it on, each is
// one time-stamped entry in the panel, so a script that shows a hundred
// messages or a list of hundreds of names needs no key presses and no box
// taller than the screen. The choice is remembered in the settings.
#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSettings>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

#include "editor/vx_synmemo.h"
#include "host/vx_mainform.h"

namespace vx {

namespace {
const QString kOutputKey = QStringLiteral("view/output");
}

void TForm1::CreateOutputPanel() {
  FOutputBox = new QWidget(FSplitter);
  FOutputBox->setObjectName(QStringLiteral("OutputBox"));
  auto* layout = new QVBoxLayout(FOutputBox);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(2);
  auto* bar = new QHBoxLayout;
  bar->addWidget(new QLabel(tr("Вывод"), FOutputBox));
  bar->addStretch(1);
  const auto button = [&](const char* name, const QString& text, void (TForm1::*slot)()) {
    auto* b = new QToolButton(FOutputBox);
    b->setObjectName(QLatin1String(name));
    b->setText(text);
    b->setAutoRaise(true);
    connect(b, &QToolButton::clicked, this, [this, slot] { (this->*slot)(); });
    bar->addWidget(b);
  };
  button("OutputCopy", tr("Копировать"), &TForm1::CopyOutput);
  button("OutputClear", tr("Очистить"), &TForm1::ClearOutput);
  layout->addLayout(bar);
  FOutput = new QPlainTextEdit(FOutputBox);
  FOutput->setObjectName(QStringLiteral("Output"));
  FOutput->setReadOnly(true);
  FOutput->setLineWrapMode(QPlainTextEdit::NoWrap);
  FOutput->setFont(QFont(QStringLiteral("Courier New"), 10));
  layout->addWidget(FOutput, 1);
  FSplitter->addWidget(FOutputBox);
  FSplitter->setStretchFactor(0, 3);
  FSplitter->setStretchFactor(1, 1);
  FOutputBox->setVisible(QSettings().value(kOutputKey, false).toBool());
}

bool TForm1::OutputVisible() const { return !FOutputBox->isHidden(); }

void TForm1::SetOutputVisible(bool Visible) {
  FOutputBox->setVisible(Visible);
  QSettings().setValue(kOutputKey, Visible);
  if (QAction* a = Action("actOutput")) a->setChecked(Visible);
}

void TForm1::ClearOutput() { FOutput->clear(); }

void TForm1::CopyOutput() {
  QString selected = FOutput->textCursor().selectedText();
  // A selection's line breaks come as paragraph separators.
  QGuiApplication::clipboard()->setText(selected.isEmpty() ? FOutput->toPlainText()
                                                           : selected.replace(QChar(0x2029), QLatin1Char('\n')));
}

// One entry: the time, then the text; further lines of the text are indented
// under its first, so entries stay apart.
void TForm1::AppendOutput(const QString& Text) {
  const QString stamp = QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
  QString entry = stamp + QLatin1Char(' ');
  const QStringList lines = Text.split(QLatin1Char('\n'));
  for (int i = 0; i < lines.size(); ++i) {
    if (i > 0) entry += QLatin1Char('\n') + QString(stamp.size() + 1, QLatin1Char(' '));
    entry += lines[i];
  }
  FOutput->appendPlainText(entry);
}

void TForm1::ReportScriptMessage(const QString& Text) {
  if (OutputVisible())
    AppendOutput(Text);
  else
    FSurface->ShowMessageBox(ToVxString(Text));
}

void TForm1::ReportError(const QString& Text, bool RunTime) {
  if (OutputVisible())
    AppendOutput(Text);
  else if (RunTime)
    FSurface->ShowErrorBox(ToVxString(Text));
  else
    FSurface->ShowMessageBox(ToVxString(Text));
}

}  // namespace vx
