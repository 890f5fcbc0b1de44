// The window's run commands: running on the run thread, Stop, the errors shown
// in place, breakpoints and the debugger's pauses (see vx_runcontroller.h for
// the thread and vx_debugger.h for the views).
#include <QAction>
#include <QMenu>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

#include "editor/vx_synmemo.h"
#include "host/vx_debugger.h"
#include "host/vx_mainform.h"

namespace vx {

// Runs after CreateMenus and once the runner, the debug panel and both buttons exist, since it
// uses them without checks. The callbacks set first are plain functions, the rest are Qt signals;
// together they bring a run's messages and state changes to the methods below.
void TForm1::CreateRunCommands() {
  FRunner->OnShowMessage = [this](const String& Msg) { ReportScriptMessage(ToQString(Msg)); };
  FRunner->OnScreenCursor = [this](TvxCursor Cursor) { FSurface->SetScreenCursor(Cursor); };
  // Passing the window as context makes Qt call the lambda in the window's thread, where widgets
  // may be touched, and drops the connection when the window is destroyed.
  connect(FRunner, &TvxRunController::Started, this, [this] { RunStarted(); });
  connect(FRunner, &TvxRunController::Paused, this, [this](const TvxPauseInfo& i) { RunPaused(i); });
  connect(FRunner, &TvxRunController::Resumed, this, [this] { RunResumed(); });
  connect(FRunner, &TvxRunController::Finished, this, [this](const TvxRunResult& r) { RunFinished(r); });
  // Edits to the watches reach the runner at once, even during a run; StartRun hands them over
  // again.
  connect(FDebugPanel, &TvxDebugPanel::WatchesChanged, this, [this] { FRunner->SetWatches(FDebugPanel->Watches()); });
  connect(FDebugPanel, &TvxDebugPanel::GotoLine, this, [this](int line) { GoToLine(line); });

  // One row per run command. The rows may stand in any order, because the action is stored under
  // Which and not under its position, but each TRunAction before raCount needs one:
  // UpdateRunActions and the menus use the pointers unchecked.
  struct Def {
    TRunAction Which;
    const char* Name;
    QString Text;
    QList<QKeySequence> Keys;
    QStyle::StandardPixmap Icon;
    std::function<void()> Slot;
  };
  const Def defs[] = {
      {raRun, "actRun", tr("&Выполнить"), {QKeySequence(Qt::Key_F9)}, QStyle::SP_MediaPlay,
       [this] { SpeedButton1Click(); }},
      {raCompile, "actCompile", tr("Только &компилировать"), {QKeySequence(Qt::CTRL | Qt::Key_F9)},
       QStyle::SP_DialogApplyButton, [this] { CompileOnly(); }},
      {raStop, "actStop", tr("&Остановить"), {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_F2)},
       QStyle::SP_MediaStop, [this] { StopRun(); }},
      {raToggleBreakpoint, "actToggleBreakpoint", tr("&Точка останова"), {QKeySequence(Qt::Key_F5)},
       QStyle::SP_DialogNoButton, [this] { ToggleBreakpoint(FMemo->GetPos().Y); }},
      {raStepInto, "actStepInto", tr("Шаг с &заходом"), {QKeySequence(Qt::Key_F7)}, QStyle::SP_ArrowDown,
       [this] { FRunner->IsActive() ? FRunner->StepInto() : StartRun(true); }},
      {raStepOver, "actStepOver", tr("Шаг с о&бходом"), {QKeySequence(Qt::Key_F8)}, QStyle::SP_ArrowForward,
       [this] { FRunner->IsActive() ? FRunner->StepOver() : StartRun(true); }},
      {raStepOut, "actStepOut", tr("Выполнить до в&ыхода"), {QKeySequence(Qt::SHIFT | Qt::Key_F8)},
       QStyle::SP_ArrowUp, [this] { FRunner->StepOut(); }},
      // Continue shares F9 with Run: only one of the two is enabled at a time.
      {raContinue, "actContinue", tr("&Продолжить"), {QKeySequence(Qt::Key_F9)}, QStyle::SP_MediaSeekForward,
       [this] { FRunner->Continue(); }},
  };
  for (const Def& d : defs) {
    auto* a = new QAction(style()->standardIcon(d.Icon), d.Text, this);
    a->setObjectName(QLatin1String(d.Name));
    a->setShortcuts(d.Keys);
    // The connection keeps its own copy of the slot, so the table can go when this method returns.
    connect(a, &QAction::triggered, this, d.Slot);
    addAction(a);  // the keys work without opening the menu
    FRunActions[d.Which] = a;
  }
  for (TRunAction a : {raRun, raCompile, raStop}) FMenuRun->addAction(FRunActions[a]);
  FMenuRun->addSeparator();
  for (TRunAction a : {raToggleBreakpoint, raStepInto, raStepOver, raStepOut, raContinue})
    FMenuRun->addAction(FRunActions[a]);
  FToolBar1->addSeparator();
  for (TRunAction a : {raRun, raStop, raStepInto, raStepOver, raStepOut}) FToolBar1->addAction(FRunActions[a]);

  // Stop sits beside the run command and is live only while a run is.
  FStopButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  FStopButton->setIcon(style()->standardIcon(QStyle::SP_MediaStop));
  FStopButton->setText(tr("Остановить"));
  FStopButton->setToolTip(tr("Остановить скрипт (Esc, Ctrl+F2)"));
  connect(FStopButton, &QToolButton::clicked, this, [this] { StopRun(); });
  // Sets the enabled states for the first time, so it must come after the table is worked off;
  // before that the entries of FRunActions are null.
  UpdateRunActions();
}

// Derives everything from the runner's state, so it is called after each change. Idle allows run,
// compile and the two steps that can start a run; running allows just Stop; paused allows
// Continue, the three steps and Stop. F5 is not touched here and stays enabled. Run and Continue
// must never be enabled together: Qt treats F9 on two enabled actions as ambiguous and triggers
// neither.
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
  // Stays enabled during a pause because SpeedButton1Click then continues the run.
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

// Breakpoints and watches are handed over before Start, so they are in force from the first
// statement. PauseFirst is true when a step key starts the run from the idle window.
void TForm1::StartRun(bool PauseFirst) {
  FRunner->SetBreakpoints(Breakpoints());
  FRunner->SetWatches(FDebugPanel->Watches());
  // The lines are joined with a plain line feed whatever the file uses. ToggleBreakpoint joins
  // them the same way, which lets its text comparison with the last compiled text match.
  FRunner->Start(FMemo->Lines().join(QLatin1Char('\n')), TvxRunMode::Run, ScriptFolder(), PauseFirst);
}

void TForm1::CompileOnly() {
  FRunner->Start(FMemo->Lines().join(QLatin1Char('\n')), TvxRunMode::CompileOnly, ScriptFolder());
}

void TForm1::StopRun() {
  // With no run active there is nothing to stop, and the status text is left alone.
  if (!FRunner->IsActive()) return;
  FRunner->Stop();
  ShowStatus(tr("Остановка…"));
}

void TForm1::RunStarted() {
  // Saved before the next line overwrites it; RunFinished puts it back. In the other order the
  // editor would stay read-only after the run.
  FWasReadOnly = FMemo->ReadOnly();
  FMemo->SetReadOnly(true);  // the text being run stays the text shown
  FMemo->SetErrorLine(-1);
  ShowStatus(tr("Выполняется…"));
  UpdateRunActions();
}

// The stopped line is the active line, with the caret on it so it stays in view.
void TForm1::RunPaused(const TvxPauseInfo& Info) {
  FDebugPanel->show();
  FMemo->SetActiveLine(Info.Line - 1);
  // Pos is text of the form line:column, so "12:5" gives 5. A missing column converts to 0 and the
  // caret goes to column 1.
  const int col = Info.Pos.section(QLatin1Char(':'), 1, 1).toInt();
  FMemo->SetPos(col > 0 ? col : 1, Info.Line);
  FDebugPanel->ShowWatchValues(Info.Watches);
  FDebugPanel->ShowCallStack(Info.CallStack);
  // Entry 0 is taken as the place of the pause; an empty stack or an empty name there is shown as
  // the main program.
  const QString where = Info.CallStack.isEmpty() || Info.CallStack[0].first.isEmpty()
                            ? tr("основная программа")
                            : Info.CallStack[0].first;
  ShowStatus(tr("Пауза: строка %1 (%2)").arg(Info.Line).arg(where));
  UpdateRunActions();
}

void TForm1::RunResumed() {
  // -1 means no line: the mark of the pause must not stay while the script moves on.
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
  // A run that was stopped or failed while running still counts as compiled; its text passed the
  // compiler.
  const bool compiled = Result.Outcome != TvxRunOutcome::CompileError;
  // The text, the verdict and the statement lines belong together and are replaced as a set,
  // before the pending breakpoint below is decided on them.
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
      // A compile that F5 started reports no error of its own: no box, no caret jump.
      // ApplyBreakpointToggle says in the status bar why the breakpoint was refused.
      if (FPendingBreakpoint == 0) ShowErrorInPlace(Result);
      break;
  }
  // Finishes what ToggleBreakpoint began. Lines count from 1, so 0 can mean that nothing is
  // pending; it is reset first so that a later run does not toggle the line again.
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
    FMemo->SetErrorLine(line - 1);
    // The message is the last arg, so percent signs in it are not taken for place markers.
    FMemo->ShowMessage(runtime ? tr("Ошибка выполнения (%1:%2): %3").arg(line).arg(col).arg(Result.Message)
                               : tr("Ошибка компиляции (%1:%2): %3").arg(line).arg(col).arg(Result.Message));
  }
  ShowStatus(runtime ? tr("Ошибка выполнения") : tr("Ошибка компиляции"));
  // Comes last so that the caret, the mark and the bar are already in place when a box opens.
  ReportError(where.isEmpty() ? first : first + QLatin1Char('\n') + where, runtime);
}

// --- Breakpoints -------------------------------------------------------------------------

void TForm1::ToggleBreakpoint(int Line) {
  if (Line < 1) return;
  // Removing needs no knowledge of the statements, so it skips the compile.
  if (FMemo->IsBreakpoint(Line - 1)) {
    ApplyBreakpointToggle(Line);
    return;
  }
  const QString text = FMemo->Lines().join(QLatin1Char('\n'));
  // The statement lines on hand are used if they belong to this very text, and also while a run is
  // active, when no compile is started.
  if (text == FCompiledText || FRunner->IsActive()) {
    ApplyBreakpointToggle(Line);
    return;
  }
  // Which lines carry a statement is known once the current text is compiled.
  FPendingBreakpoint = Line;
  ShowStatus(tr("Компиляция…"));
  // Only starts the compile; RunFinished completes the toggle. The pending line is therefore set
  // before this call.
  FRunner->Start(text, TvxRunMode::CompileOnly, ScriptFolder());
}

// The existing breakpoint is tested first, so it can be taken off even when the script no longer
// compiles. The two refusals return early, since the set has not changed and the runner need not
// hear of it.
void TForm1::ApplyBreakpointToggle(int Line) {
  if (FMemo->IsBreakpoint(Line - 1)) {
    FMemo->SetBreakpoint(Line - 1, false);
    ShowStatus(tr("Точка останова снята: строка %1").arg(Line));
  } else if (!FCompiledOk) {
    ShowStatus(tr("Точку останова можно поставить, когда скрипт компилируется без ошибок"));
    return;
  } else if (!FExecutableLines.contains(Line)) {
    ShowStatus(tr("В строке %1 нет оператора: точка останова не поставлена").arg(Line));
    return;
  } else {
    FMemo->SetBreakpoint(Line - 1, true);
    ShowStatus(tr("Точка останова: строка %1").arg(Line));
  }
  // Sends the whole set, not the difference, so the runner's copy matches the editor's marks
  // during a run as well.
  FRunner->SetBreakpoints(Breakpoints());
}

QSet<int> TForm1::Breakpoints() const {
  QSet<int> lines;
  // The model counts lines from 0, the runner and the messages from 1: marks 0 and 4 become 1 and
  // 5.
  for (int i : FMemo->Model().Breakpoints()) lines.insert(i + 1);
  return lines;
}

}  // namespace vx
