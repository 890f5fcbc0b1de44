// The host window: its components, the Qt surface, the interface language,
// and the run commands with the debugger and the errors shown in place. Menus,
// files and the output panel have files of their own.
#include "host/vx_mainform.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLibraryInfo>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QTranslator>
#include <QVBoxLayout>

#include "editor/vx_synmemo.h"
#include "host/vx_debugger.h"

// A static library's resources are registered by hand.
static void InitTranslationResources() {
#ifdef VX_HAVE_TRANSLATIONS
  Q_INIT_RESOURCE(vexlang_i18n);
#endif
}

namespace vx {

namespace {

Qt::CursorShape ShapeOf(TvxCursor Cursor) {
  switch (Cursor) {
    case crHourGlass:
    case crSQLWait: return Qt::WaitCursor;
    case crAppStart: return Qt::BusyCursor;
    case crHandPoint: return Qt::PointingHandCursor;
    case crNo: return Qt::ForbiddenCursor;
    case crArrow:
    case crDefault: break;
  }
  return Qt::ArrowCursor;
}

QFrame* LoweredPanel(QWidget* Parent) {
  auto* f = new QFrame(Parent);
  f->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  f->setLineWidth(1);
  return f;
}

QFont PixelFont(const char* Family, int Pixels) {
  QFont f(QString::fromLatin1(Family));
  f.setPixelSize(Pixels);
  return f;
}

}  // namespace

// --- The Qt surface ----------------------------------------------------------------------

TvxQtSurface::~TvxQtSurface() {
  if (FOverridden) QApplication::restoreOverrideCursor();
}

void TvxQtSurface::ShowMessageBox(const String& Text) {
  QMessageBox::information(FOwner, QApplication::applicationName(), ToQString(Text));
}

void TvxQtSurface::ShowErrorBox(const String& Text) {
  QMessageBox::critical(FOwner, QApplication::applicationName(), ToQString(Text));
}

bool TvxQtSurface::Confirm(const String& Text) {
  return QMessageBox::question(FOwner, QApplication::applicationName(), ToQString(Text),
                               QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

// The default cursor is the application's own: ours is taken off the stack.
// Any other shape replaces the one we set before rather than stacking on it.
void TvxQtSurface::SetScreenCursor(TvxCursor Cursor) {
  if (Cursor == crDefault) {
    if (FOverridden) QApplication::restoreOverrideCursor();
    FOverridden = false;
    return;
  }
  const QCursor c(ShapeOf(Cursor));
  if (FOverridden)
    QApplication::changeOverrideCursor(c);
  else
    QApplication::setOverrideCursor(c);
  FOverridden = true;
}

void TvxQtSurface::ProcessMessages() { QCoreApplication::processEvents(); }

// --- The interface language ----------------------------------------------------------------

// The translations are built into the program as resources (":/i18n/...").
QTranslator* vxInstallTranslator(const QLocale& Locale) {
  InitTranslationResources();
  const QString name =
      Locale.language() == QLocale::Russian ? QStringLiteral("vexlang_ru") : QStringLiteral("vexlang_en");
  auto* t = new QTranslator(QCoreApplication::instance());
  if (!t->load(name, QStringLiteral(":/i18n"))) {
    delete t;
    return nullptr;
  }
  QCoreApplication::installTranslator(t);
  // Qt's own texts (the buttons of message boxes, the file dialogs) in
  // Russian too; the translator goes with ours.
  if (Locale.language() == QLocale::Russian) {
    auto* qt = new QTranslator(t);
    if (qt->load(QLocale(QLocale::Russian), QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
      QCoreApplication::installTranslator(qt);
  }
  return t;
}

// --- The window --------------------------------------------------------------------------

TForm1::TForm1(TvxHostSurface* Surface, QWidget* Parent) : QMainWindow(Parent) {
  if (!Surface) {
    FOwnSurface = std::make_unique<TvxQtSurface>(this);
    Surface = FOwnSurface.get();
  }
  FSurface = Surface;
  FRunner = new TvxRunController(this);
  FRunner->OnShowMessage = [this](const String& Msg) { ReportScriptMessage(ToQString(Msg)); };
  FRunner->OnScreenCursor = [this](TvxCursor Cursor) { FSurface->SetScreenCursor(Cursor); };
  connect(FRunner, &TvxRunController::Started, this, [this] { RunStarted(); });
  connect(FRunner, &TvxRunController::Paused, this, [this](const TvxPauseInfo& i) { RunPaused(i); });
  connect(FRunner, &TvxRunController::Resumed, this, [this] { RunResumed(); });
  connect(FRunner, &TvxRunController::Finished, this, [this](const TvxRunResult& r) { RunFinished(r); });

  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("Form1"));
  setFont(PixelFont("Tahoma", 16));

  auto* central = new QWidget(this);
  setCentralWidget(central);
  auto* formLayout = new QVBoxLayout(central);
  formLayout->setContentsMargins(0, 0, 0, 0);
  formLayout->setSpacing(0);

  FPanel1 = new QFrame(central);
  FPanel1->setFixedHeight(41);
  FPanel1->hide();
  formLayout->addWidget(FPanel1);

  FPanel2 = LoweredPanel(central);
  formLayout->addWidget(FPanel2, 1);
  auto* panel2Layout = new QVBoxLayout(FPanel2);
  panel2Layout->setContentsMargins(1, 1, 1, 1);
  panel2Layout->setSpacing(0);

  FPanel3 = LoweredPanel(FPanel2);
  FPanel3->setFixedHeight(33);
  panel2Layout->addWidget(FPanel3);
  FSpeedButton1 = new QToolButton(FPanel3);
  FSpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
  FSpeedButton1->setAutoRaise(true);  // flat
  FSpeedButton1->setText(tr("Выполнить скрипт"));
  FSpeedButton1->setGeometry(2, 2, 199, 29);
  connect(FSpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
  // Stop sits beside the run command and is live only while a run is.
  FStopButton = new QToolButton(FPanel3);
  FStopButton->setObjectName(QStringLiteral("StopButton"));
  FStopButton->setAutoRaise(true);
  FStopButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  FStopButton->setIcon(style()->standardIcon(QStyle::SP_MediaStop));
  FStopButton->setText(tr("Остановить"));
  FStopButton->setToolTip(tr("Остановить скрипт (Esc, Ctrl+F2)"));
  FStopButton->setGeometry(203, 2, 140, 29);
  FStopButton->setEnabled(false);
  connect(FStopButton, &QToolButton::clicked, this, [this] { StopRun(); });

  // The script group and, below it, the output panel (hidden until turned on).
  FSplitter = new QSplitter(Qt::Vertical, FPanel2);
  FSplitter->setChildrenCollapsible(false);
  panel2Layout->addWidget(FSplitter, 1);
  FGroupBox1 = new QGroupBox(tr("Скрипт: "), FSplitter);
  FSplitter->addWidget(FGroupBox1);
  auto* groupLayout = new QVBoxLayout(FGroupBox1);
  groupLayout->setContentsMargins(2, 2, 2, 2);

  // The editor and, beside it, the debugger's views (shown once used).
  FEditorSplit = new QSplitter(Qt::Horizontal, FGroupBox1);
  FEditorSplit->setChildrenCollapsible(false);
  groupLayout->addWidget(FEditorSplit);
  FPanel_vxSyntMemo = LoweredPanel(FEditorSplit);
  FEditorSplit->addWidget(FPanel_vxSyntMemo);
  FDebugPanel = new TvxDebugPanel(FEditorSplit);
  FEditorSplit->addWidget(FDebugPanel);
  FEditorSplit->setStretchFactor(0, 3);
  FEditorSplit->setStretchFactor(1, 1);
  FDebugPanel->hide();
  connect(FDebugPanel, &TvxDebugPanel::WatchesChanged, this, [this] { FRunner->SetWatches(FDebugPanel->Watches()); });
  connect(FDebugPanel, &TvxDebugPanel::GotoLine, this, [this](int line) { FMemo->SetPos(1, line); });

  FMemo = new TvxSyntaxMemo(FPanel_vxSyntMemo);
  const QFont courier = PixelFont("Courier New", 15);
  QFont italic = courier;
  italic.setItalic(true);
  QFont bold = courier;
  bold.setBold(true);
  const QColor windowText = palette().color(QPalette::WindowText);
  FMemo->setFont(courier);
  FMemo->setCursor(Qt::IBeamCursor);
  FMemo->SetCommentAttr({italic, QColor(0, 128, 128)});  // teal
  FMemo->SetKeywordAttr({bold, windowText});
  FMemo->SetStringAttr({courier, QColor(0, 0, 255)});
  FMemo->SetTextAttr({courier, windowText});
  FMemo->SetBlockColor(palette().color(QPalette::Highlight));
  FMemo->SetBlockFontColor(palette().color(QPalette::HighlightedText));
  FMemo->SetSyntaxType(stPascal);
  FMemo->SetShowGutter(true);
  FMemo->SetShowFooter(true);
  FMemo->SetReadOnly(false);
  // The workbench's editing: grouped undo with redo, a search that knows every
  // script's case and wraps, three lines per wheel notch, line numbers and a
  // horizontal scroll bar. Ctrl+0 is the window's zoom reset.
  TvxSynOptions options;
  options.GroupUndo = options.RedoKey = options.SmartSearch = true;
  FMemo->Model().Options = options;
  FMemo->KWheel = 3;
  FMemo->SetShowLineNumbers(true);
  FMemo->SetHorizontalScrollBar(true);
  FMemo->SetHostKeys({QKeySequence(Qt::CTRL | Qt::Key_0)});
  QStringList lines;
  for (const String& line : vxDefaultScriptLines()) lines.append(ToQString(line));
  FMemo->SetLines(lines);
  FMemo->SetHighlightActiveLine(true);
  connect(FMemo, &TvxSyntaxMemo::OnChange, this, [this] {
    if (FMemo->ErrorLine() != 0) FMemo->SetErrorLine(0);
    UpdateTitle();
  });
  FormCreate();
  CreateOutputPanel();

  CreateRunActions();
  CreateMenus();
  FillRunMenu(FMenuRun);
  FToolBar1->addSeparator();
  FToolBar1->addAction(FRunActions[raRun]);
  FToolBar1->addAction(FRunActions[raStop]);
  UpdateRunActions();
  FEncodingLabel = new QLabel(this);
  statusBar()->addPermanentWidget(FEncodingLabel);
  UpdateTitle();
  // The form's own area keeps its size; the menu bar, the toolbar and the
  // status bar come on top of it.
  resize(903, 677 + menuBar()->sizeHint().height() + FToolBar1->sizeHint().height() +
                   statusBar()->sizeHint().height());

  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect r = frameGeometry();
    r.moveCenter(screen->availableGeometry().center());
    move(r.topLeft());
  }
}

// The run goes first: its thread must not outlive the window it reports to.
TForm1::~TForm1() {
  delete FRunner;
  FRunner = nullptr;
}

// The editor gets its panel as parent and fills it.
void TForm1::FormCreate() {
  auto* layout = new QVBoxLayout(FPanel_vxSyntMemo);
  layout->setContentsMargins(1, 1, 1, 1);
  layout->addWidget(FMemo);
}

QStatusBar* TForm1::StatusBar() const { return statusBar(); }

void TForm1::ShowStatus(const QString& Text) { statusBar()->showMessage(Text); }

// --- Run commands ------------------------------------------------------------------------

void TForm1::CreateRunActions() {
  struct Def {
    TRunAction Which;
    QString Text;
    QList<QKeySequence> Keys;
    QStyle::StandardPixmap Icon;
    std::function<void()> Slot;
  };
  const Def defs[] = {
      {raRun, tr("Выполнить"), {QKeySequence(Qt::Key_F9)}, QStyle::SP_MediaPlay, [this] { SpeedButton1Click(); }},
      {raCompile, tr("Только компилировать"), {QKeySequence(Qt::CTRL | Qt::Key_F9)}, QStyle::SP_DialogApplyButton,
       [this] { CompileOnly(); }},
      {raStop, tr("Остановить"), {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_F2)},
       QStyle::SP_MediaStop, [this] { StopRun(); }},
      {raToggleBreakpoint, tr("Точка останова"), {QKeySequence(Qt::Key_F5)}, QStyle::SP_DialogNoButton,
       [this] { ToggleBreakpoint(FMemo->GetPos().Y); }},
      {raStepInto, tr("Шаг с заходом"), {QKeySequence(Qt::Key_F7)}, QStyle::SP_ArrowDown,
       [this] { FRunner->IsActive() ? FRunner->StepInto() : StartRun(true); }},
      {raStepOver, tr("Шаг с обходом"), {QKeySequence(Qt::Key_F8)}, QStyle::SP_ArrowForward,
       [this] { FRunner->IsActive() ? FRunner->StepOver() : StartRun(true); }},
      {raStepOut, tr("Выполнить до выхода"), {QKeySequence(Qt::SHIFT | Qt::Key_F8)}, QStyle::SP_ArrowUp,
       [this] { FRunner->StepOut(); }},
      // Continue shares F9 with Run: only one of the two is enabled at a time.
      {raContinue, tr("Продолжить"), {QKeySequence(Qt::Key_F9)}, QStyle::SP_MediaSeekForward,
       [this] { FRunner->Continue(); }},
  };
  for (const Def& d : defs) {
    auto* a = new QAction(style()->standardIcon(d.Icon), d.Text, this);
    a->setShortcuts(d.Keys);
    a->setShortcutContext(Qt::WindowShortcut);
    connect(a, &QAction::triggered, this, d.Slot);
    addAction(a);
    FRunActions[d.Which] = a;
  }
}

void TForm1::FillRunMenu(QMenu* Menu) const {
  const TRunAction order[] = {raRun, raCompile, raStop};
  for (TRunAction a : order) Menu->addAction(FRunActions[a]);
  Menu->addSeparator();
  const TRunAction debug[] = {raToggleBreakpoint, raStepInto, raStepOver, raStepOut, raContinue};
  for (TRunAction a : debug) Menu->addAction(FRunActions[a]);
}

void TForm1::UpdateRunActions() {
  const TvxRunState state = FRunner->State();
  const bool idle = state == TvxRunState::Idle;
  const bool paused = state == TvxRunState::Paused;
  FRunActions[raRun]->setEnabled(idle);
  FRunActions[raCompile]->setEnabled(idle);
  FRunActions[raStop]->setEnabled(!idle);
  FRunActions[raContinue]->setEnabled(paused);
  // A step from the idle window starts the run and stops at its first line.
  FRunActions[raStepInto]->setEnabled(idle || paused);
  FRunActions[raStepOver]->setEnabled(idle || paused);
  FRunActions[raStepOut]->setEnabled(paused);
  FSpeedButton1->setEnabled(idle || paused);
  FStopButton->setEnabled(!idle);
}

void TForm1::SpeedButton1Click() {
  if (FRunner->State() == TvxRunState::Paused) {
    FRunner->Continue();
    return;
  }
  StartRun(false);
}

void TForm1::StartRun(bool PauseFirst) {
  FRunner->SetUnitFolder(ScriptFolder());
  FRunner->SetBreakpoints(FMemo->Breakpoints());
  FRunner->SetWatches(FDebugPanel->Watches());
  FRunner->Start(FMemo->Lines().join(QLatin1Char('\n')), TvxRunMode::Run, PauseFirst);
}

void TForm1::CompileOnly() {
  FRunner->SetUnitFolder(ScriptFolder());
  FRunner->Start(FMemo->Lines().join(QLatin1Char('\n')), TvxRunMode::CompileOnly);
}

void TForm1::StopRun() {
  if (!FRunner->IsActive()) return;
  FRunner->Stop();
  ShowStatus(tr("Остановка…"));
}

void TForm1::RunStarted() {
  FWasReadOnly = FMemo->ReadOnly();
  FMemo->SetReadOnly(true);  // the text being run stays the text shown
  FMemo->SetErrorLine(0);
  ShowStatus(tr("Выполняется…"));
  UpdateRunActions();
}

// The stopped line is the active line, with the caret on it so it stays in view.
void TForm1::RunPaused(const TvxPauseInfo& Info) {
  FDebugPanel->show();
  FMemo->SetActiveLine(Info.Line - 1);
  const int col = Info.Pos.section(QLatin1Char(':'), 1, 1).toInt();
  FMemo->SetPos(col > 0 ? col : 1, Info.Line);
  FDebugPanel->ShowWatchValues(Info.Watches);
  FDebugPanel->ShowCallStack(Info.CallStack);
  const QString where = Info.CallStack.isEmpty() || Info.CallStack[0].first.isEmpty()
                            ? tr("основная программа")
                            : Info.CallStack[0].first;
  ShowStatus(tr("Пауза: строка %1 (%2)").arg(Info.Line).arg(where));
  UpdateRunActions();
}

void TForm1::RunResumed() {
  FMemo->SetActiveLine(-1);
  FDebugPanel->MarkRunning();
  ShowStatus(tr("Выполняется…"));
  UpdateRunActions();
}

void TForm1::RunFinished(const TvxRunResult& Result) {
  FMemo->SetReadOnly(FWasReadOnly);
  FMemo->SetActiveLine(-1);
  FDebugPanel->ClearCallStack();
  FDebugPanel->MarkRunning();
  const bool compiled = Result.Outcome != TvxRunOutcome::CompileError;
  FCompiledText = Result.Text;
  FCompiledOk = compiled;
  FExecutableLines = Result.ExecutableLines;
  UpdateRunActions();
  switch (Result.Outcome) {
    case TvxRunOutcome::Finished:
      ShowStatus(Result.Mode == TvxRunMode::CompileOnly ? tr("Компиляция прошла успешно") : tr("Выполнено"));
      break;
    case TvxRunOutcome::Stopped:
      // The script's own clean-up did not run: the cursor it set goes too.
      FSurface->SetScreenCursor(crDefault);
      ShowStatus(tr("Выполнение остановлено"));
      break;
    case TvxRunOutcome::CompileError:
    case TvxRunOutcome::RuntimeError:
      if (FPendingBreakpoint == 0) ShowErrorInPlace(Result);
      break;
  }
  if (FPendingBreakpoint != 0) {
    const int line = FPendingBreakpoint;
    FPendingBreakpoint = 0;
    ApplyBreakpointToggle(line);
  }
}

// The caret goes to the error, the line is marked and the editor's message bar
// names it; the box keeps its first line and gives the position in a second.
void TForm1::ShowErrorInPlace(const TvxRunResult& Result) {
  const bool runtime = Result.Outcome == TvxRunOutcome::RuntimeError;
  const int line = Result.Pos.section(QLatin1Char(':'), 0, 0).toInt();
  const int col = Result.Pos.section(QLatin1Char(':'), 1, 1).toInt();
  QString where;
  if (line > 0 && Result.Unit.isEmpty())
    where = tr("Строка %1, столбец %2").arg(line).arg(col);
  else if (line > 0)
    where = tr("Модуль %1, строка %2, столбец %3").arg(Result.Unit).arg(line).arg(col);
  else if (!Result.Unit.isEmpty())
    where = tr("Модуль %1").arg(Result.Unit);

  const QString first = runtime ? tr("Ошибка выполнения скрипта: %1").arg(Result.Message)
                                : tr("Ошибка компиляции скрипта: ") + Result.Message;
  if (line > 0 && Result.Unit.isEmpty()) {
    FMemo->SetPos(col > 0 ? col : 1, line);  // placing the caret clears the bar: the bar comes after
    FMemo->SetErrorLine(line);
    FMemo->ShowMessage(runtime ? tr("Ошибка выполнения (%1:%2): %3").arg(line).arg(col).arg(Result.Message)
                               : tr("Ошибка компиляции (%1:%2): %3").arg(line).arg(col).arg(Result.Message));
  }
  ShowStatus(runtime ? tr("Ошибка выполнения") : tr("Ошибка компиляции"));
  ReportError(where.isEmpty() ? first : first + QLatin1Char('\n') + where);
}

// --- Breakpoints -------------------------------------------------------------------------

void TForm1::ToggleBreakpoint(int Line) {
  if (Line < 1) return;
  if (FMemo->IsBreakpoint(Line)) {
    ApplyBreakpointToggle(Line);
    return;
  }
  const QString text = FMemo->Lines().join(QLatin1Char('\n'));
  if (text == FCompiledText || FRunner->IsActive()) {
    ApplyBreakpointToggle(Line);
    return;
  }
  // Which lines carry a statement is known once the current text is compiled.
  FPendingBreakpoint = Line;
  ShowStatus(tr("Компиляция…"));
  FRunner->Start(text, TvxRunMode::CompileOnly);
}

void TForm1::ApplyBreakpointToggle(int Line) {
  if (FMemo->IsBreakpoint(Line)) {
    FMemo->SetBreakpoint(Line, false);
    ShowStatus(tr("Точка останова снята: строка %1").arg(Line));
  } else if (!FCompiledOk) {
    ShowStatus(tr("Точку останова можно поставить, когда скрипт компилируется без ошибок"));
    return;
  } else if (!FExecutableLines.contains(Line)) {
    ShowStatus(tr("В строке %1 нет оператора: точка останова не поставлена").arg(Line));
    return;
  } else {
    FMemo->SetBreakpoint(Line, true);
    ShowStatus(tr("Точка останова: строка %1").arg(Line));
  }
  FRunner->SetBreakpoints(FMemo->Breakpoints());
}

// --- Closing -----------------------------------------------------------------------------

// A run in progress is stopped first, when the user agrees; then unsaved
// changes are asked about, and the window stays when the user cancels.
void TForm1::closeEvent(QCloseEvent* e) {
  if (FRunner->IsActive()) {
    if (!FSurface->Confirm(ToVxString(tr("Скрипт ещё выполняется. Остановить его и закрыть окно?")))) {
      e->ignore();
      return;
    }
    FRunner->Stop();
    FRunner->WaitIdle(5000);
  }
  if (!MaybeSave()) {
    e->ignore();
    return;
  }
  QMainWindow::closeEvent(e);
}

}  // namespace vx
