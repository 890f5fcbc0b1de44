// The run controller: the run thread's body, the per-line hook with the
// debugger, and the GUI side that starts, stops and steers a run (see
// vx_runcontroller.h for why runs have a thread of their own).
#include "host/vx_runcontroller.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <memory>

#include "editor/vx_synmemo.h"
#include "engine/vx_rundepth.h"
#include "libraries/vx_isysrtti_functions.h"
#include "rtl/vx_exception.h"

namespace vx {

namespace {

// The line and column of a position text "LINE:COL" (0 where absent).
void LineCol(const String& Pos, int& Line, int& Col) {
  Line = Col = 0;
  const std::u16string_view v = Pos.view();
  size_t i = 0;
  for (; i < v.size() && v[i] >= u'0' && v[i] <= u'9'; ++i) Line = Line * 10 + (v[i] - u'0');
  if (i < v.size() && v[i] == u':')
    for (++i; i < v.size() && v[i] >= u'0' && v[i] <= u'9'; ++i) Col = Col * 10 + (v[i] - u'0');
}

}  // namespace

// --- The run thread ----------------------------------------------------------------------

class TvxRunController::TThread : public QThread {
public:
  TThread(TvxRunController* Owner, QString Text, TvxRunMode Mode, QString UnitFolder)
      : FOwner(Owner), FText(std::move(Text)), FMode(Mode), FUnitFolder(std::move(UnitFolder)) {
    setStackSize(kStackSize);
  }

protected:
  void run() override { FOwner->RunBody(FText, FMode, FUnitFolder); }

private:
  TvxRunController* FOwner;
  QString FText;
  TvxRunMode FMode;
  QString FUnitFolder;
};

// The run's surroundings: message boxes and cursor changes are carried to the
// GUI thread; there are no events to pump on the run thread.
class TvxRunController::TSurface : public TvxHostSurface {
public:
  explicit TSurface(TvxRunController* Owner) : FOwner(Owner) {}
  void ShowMessageBox(const String& Text) override {
    FOwner->CallOnGui([o = FOwner, Text] {
      if (o->OnShowMessage) o->OnShowMessage(Text);
    });
  }
  void SetScreenCursor(TvxCursor Cursor) override {
    FOwner->CallOnGui([o = FOwner, Cursor] {
      if (o->OnScreenCursor) o->OnScreenCursor(Cursor);
    });
  }
  void ProcessMessages() override {}

private:
  TvxRunController* FOwner;
};

void TvxRunController::RunBody(const QString& Text, TvxRunMode Mode, const QString& UnitFolder) {
  // The recursion limit follows this thread's stack, whatever the default
  // derivation assumes for threads: half of it is counted in units.
  vxSetRunDepthLimit(static_cast<int>(std::min<std::size_t>(
      std::size_t{kStackSize} / 2 / static_cast<std::size_t>(vxBytesPerDepthUnit), vxMaxRunDepthLimit)));
  TvxRunResult result;
  result.Mode = Mode;
  result.Text = Text;
  {
    TSurface surface(this);
    TvxHost host(surface);
    TvxScript& script = host.Script();
    {
      std::lock_guard<std::mutex> lock(FMutex);
      FScript = &script;
    }
    // ShowMessage of this run goes through the run's surface.
    TvxShowMessageHandler previous =
        vxSetShowMessageHandler([&surface](const String& Msg) { surface.ShowMessageBox(Msg); });
    bool compiled = false;
    host.SetUnitFolder(ToVxString(UnitFolder));
    try {
      host.Prepare(ToVxString(Text));
      compiled = script.Compile();
      if (!compiled) {
        result.Outcome = TvxRunOutcome::CompileError;
        result.Message = ToQString(script.ErrorMsg());
        result.Pos = ToQString(script.ErrorPos());
        result.Unit = ToQString(script.ErrorUnit());
      }
    } catch (const Exception& e) {  // an unknown language
      result.Outcome = TvxRunOutcome::CompileError;
      result.Message = ToQString(e.Message());
    }
    if (compiled) {
      const int lines = script.Lines()->Count();
      for (int i = 1; i <= lines; ++i)
        if (script.IsExecutableLine(i, String())) result.ExecutableLines.insert(i);
    }
    if (compiled && Mode == TvxRunMode::Run) {
      script.OnRunLine = [this, &script](TvxScript*, const String& UnitName, const String& SourcePos) {
        RunLineHook(script, UnitName, SourcePos);
      };
      try {
        script.Execute();
      } catch (const Exception& e) {
        result.Outcome = TvxRunOutcome::RuntimeError;
        result.Message = ToQString(e.Message());
        result.Pos = ToQString(script.ErrorPos());
      } catch (const std::bad_alloc&) {
        result.Outcome = TvxRunOutcome::RuntimeError;
        result.Message = QStringLiteral("Out of memory");
        result.Pos = ToQString(script.ErrorPos());
      } catch (const std::exception& e) {
        result.Outcome = TvxRunOutcome::RuntimeError;
        result.Message = QString::fromUtf8(e.what());
        result.Pos = ToQString(script.ErrorPos());
      }
      script.OnRunLine = nullptr;
    }
    // A stop ends the run as stopped, also when the script stumbled over its
    // own termination (an error raised while it was being ended).
    if (FStopRequested.load() && result.Outcome != TvxRunOutcome::CompileError)
      result.Outcome = TvxRunOutcome::Stopped;
    vxSetShowMessageHandler(std::move(previous));
    std::lock_guard<std::mutex> lock(FMutex);
    FScript = nullptr;
  }
  QMetaObject::invokeMethod(this, [this, result] { ReportFinished(result); }, Qt::QueuedConnection);
}

// The hot path: one relaxed load per statement unless a stop or the debugger
// needs a closer look.
void TvxRunController::RunLineHook(TvxScript& Main, const String& UnitName, const String& SourcePos) {
  if (FStopRequested.load(std::memory_order_relaxed)) {
    Main.Terminate();
    return;
  }
  if (!FArmed.load(std::memory_order_relaxed)) return;
  if (!UnitName.empty()) return;  // only the main text's lines can be shown
  DebugLine(Main, SourcePos);
}

// A statement "arrives at a line" when its line or call depth differs from the
// previous statement's, or when it is not further right on the same line (a
// loop on one line arrives again with every round). Breakpoints and steps stop
// only at arrivals, so a line of several statements is one step.
void TvxRunController::DebugLine(TvxScript& Main, const String& SourcePos) {
  TWhere here;
  LineCol(SourcePos, here.Line, here.Col);
  here.Depth = Main.CallDepth();
  const bool arrival = here.Line != FPrev.Line || here.Depth != FPrev.Depth || here.Col <= FPrev.Col;
  FPrev = here;
  if (!arrival) return;
  bool stop = false;
  {
    std::lock_guard<std::mutex> lock(FMutex);
    switch (FStep) {
      case TStep::Into: stop = true; break;
      case TStep::Over: stop = here.Depth <= FPausedAt.Depth; break;
      case TStep::Out: stop = here.Depth < FPausedAt.Depth; break;
      case TStep::None: break;
    }
    if (!stop) stop = FBreakpoints.contains(here.Line);
  }
  if (stop) PauseAt(Main, here.Line, SourcePos);
}

void TvxRunController::PauseAt(TvxScript& Main, int Line, const String& SourcePos) {
  FPausedAt = FPrev;
  TvxPauseInfo info;
  info.Line = Line;
  info.Pos = ToQString(SourcePos);
  for (const TvxCallStackEntry& e : Main.CallStack()) info.CallStack.append({ToQString(e.ProcName), ToQString(e.SourcePos)});
  if (!info.CallStack.isEmpty()) info.CallStack[0].second = info.Pos;
  for (;;) {
    info.Watches = EvaluateWatches(Main);
    info.Generation = FResumesTaken;
    QMetaObject::invokeMethod(this, [this, info] { ReportPaused(info); }, Qt::QueuedConnection);
    std::unique_lock<std::mutex> lock(FMutex);
    FWake.wait(lock, [this] { return FCommand != TCommand::None || FStopRequested.load(); });
    const TCommand command = FCommand;
    FCommand = TCommand::None;
    if (FStopRequested.load()) {
      lock.unlock();
      Main.Terminate();
      return;
    }
    if (command == TCommand::Resume) break;
    // TCommand::Evaluate: the watches changed; evaluate them again and stay.
  }
  ++FResumesTaken;
  QMetaObject::invokeMethod(this, [this] { ReportResumed(); }, Qt::QueuedConnection);
}

// Each watch in the running procedure's scope; an error stays in its row.
QList<TvxWatchValue> TvxRunController::EvaluateWatches(TvxScript& Main) {
  QStringList expressions;
  {
    std::lock_guard<std::mutex> lock(FMutex);
    expressions = FWatches;
  }
  QList<TvxWatchValue> values;
  for (const QString& e : expressions) {
    TvxWatchValue w;
    w.Expression = e;
    try {
      const Variant v = Main.Evaluate(ToVxString(e));
      w.Failed = Main.EvaluteRiseError();
      w.Value = ToQString(w.Failed ? v.AsString() : vxValueText(v));
    } catch (const Exception& x) {
      w.Failed = true;
      w.Value = ToQString(x.Message());
    } catch (const std::exception& x) {
      w.Failed = true;
      w.Value = QString::fromUtf8(x.what());
    }
    values.append(w);
  }
  return values;
}

void TvxRunController::CallOnGui(std::function<void()> F) {
  // Done is shared with the queued call: a call still pending when a stopped
  // run has ended finds it alive and changes nothing of a later run.
  auto done = std::make_shared<bool>(false);
  QMetaObject::invokeMethod(
      this,
      [this, done, F = std::move(F)] {
        F();
        {
          std::lock_guard<std::mutex> lock(FMutex);
          *done = true;
        }
        FWake.notify_all();
      },
      Qt::QueuedConnection);
  std::unique_lock<std::mutex> lock(FMutex);
  FWake.wait(lock, [&] { return *done || FStopRequested.load(); });
}

void TvxRunController::UpdateArmed() { FArmed.store(!FBreakpoints.isEmpty() || FStep != TStep::None); }

// --- The GUI side ------------------------------------------------------------------------

TvxRunController::TvxRunController(QObject* Parent) : QObject(Parent) {}

TvxRunController::~TvxRunController() {
  if (FThread) {
    Stop();
    FThread->wait();
    delete FThread;
  }
}

bool TvxRunController::Start(const QString& Text, TvxRunMode Mode, const QString& UnitFolder, bool PauseFirst) {
  if (FState != TvxRunState::Idle) return false;
  if (FThread) {  // the previous run has reported its end; its thread is about to finish
    FThread->wait();
    delete FThread;
    FThread = nullptr;
  }
  {
    std::lock_guard<std::mutex> lock(FMutex);
    FStopRequested.store(false);
    FStep = PauseFirst ? TStep::Into : TStep::None;
    FCommand = TCommand::None;
    UpdateArmed();
  }
  FPrev = FPausedAt = TWhere{};
  FResumesGiven = FResumesTaken = 0;
  FState = TvxRunState::Running;
  FThread = new TThread(this, Text, Mode, UnitFolder);
  FThread->start();
  emit Started();
  return true;
}

void TvxRunController::Stop() {
  if (FState == TvxRunState::Idle || FStopRequested.load()) return;
  FStopClock.start();
  {
    // The script object's own stop request reaches the run also inside a
    // long library call (a big sort), where no line hook comes.
    std::lock_guard<std::mutex> lock(FMutex);
    FStopRequested.store(true);
    if (FScript) FScript->RequestStop();
  }
  FWake.notify_all();
}

bool TvxRunController::WaitIdle(int Ms) {
  QElapsedTimer t;
  t.start();
  while (FState != TvxRunState::Idle && t.elapsed() < Ms) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    if (FState != TvxRunState::Idle) QThread::msleep(1);
  }
  return FState == TvxRunState::Idle;
}

void TvxRunController::SetBreakpoints(const QSet<int>& Lines) {
  std::lock_guard<std::mutex> lock(FMutex);
  FBreakpoints = Lines;
  UpdateArmed();
}

void TvxRunController::SetWatches(const QStringList& Expressions) {
  {
    std::lock_guard<std::mutex> lock(FMutex);
    FWatches = Expressions;
    if (FState != TvxRunState::Paused) return;
    FCommand = TCommand::Evaluate;
  }
  FWake.notify_all();
}

void TvxRunController::Resume(TStep Step) {
  if (FState != TvxRunState::Paused) return;
  {
    std::lock_guard<std::mutex> lock(FMutex);
    FStep = Step;
    FCommand = TCommand::Resume;
    UpdateArmed();
  }
  ++FResumesGiven;
  FState = TvxRunState::Running;
  FWake.notify_all();
}

void TvxRunController::Continue() { Resume(TStep::None); }
void TvxRunController::StepInto() { Resume(TStep::Into); }
void TvxRunController::StepOver() { Resume(TStep::Over); }
void TvxRunController::StepOut() { Resume(TStep::Out); }

// A report made before the run took the latest resume command is out of date.
void TvxRunController::ReportPaused(const TvxPauseInfo& Info) {
  if (FState == TvxRunState::Idle || FStopRequested.load() || Info.Generation != FResumesGiven) return;
  FState = TvxRunState::Paused;
  emit Paused(Info);
}

void TvxRunController::ReportResumed() {
  if (FState == TvxRunState::Idle) return;
  emit Resumed();
}

void TvxRunController::ReportFinished(const TvxRunResult& Result) {
  FState = TvxRunState::Idle;
  if (FStopClock.isValid()) {
    FStopLatency = FStopClock.elapsed();
    FStopClock.invalidate();
  }
  emit Finished(Result);
}

}  // namespace vx
