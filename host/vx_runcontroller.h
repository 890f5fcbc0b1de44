// vx_runcontroller: runs the window's scripts on a thread of their own.
//
// Why a thread and not an event loop pumped from the per-line hook: the window
// must repaint, scroll and accept Stop during the whole run, also while one
// statement takes long (a library call such as sorting a big list reaches no
// line hook until it returns), and a recursion of 100,000 levels must work,
// which needs far more C++ stack than the GUI thread has (its 8 MB end such a
// recursion at about 4,400 levels with "Stack overflow"). A pumped loop would
// also let every window event re-enter the interpreter in the middle of a
// statement. The thread gets a stack of its own size instead, and the GUI
// thread never waits for it except while the window closes.
//
// The engine is single-threaded and its objects are not shared: everything of
// a run — the host and its script object, compiling, executing, evaluating
// watches, destroying — happens on the run thread. What the script asks of the
// window (ShowMessage, the screen cursor) is carried over to the GUI thread,
// and the run thread waits for it unless a stop comes first. The GUI thread
// tells the run thread what to do only through the controller's own state
// (stop request, debugger commands, breakpoints, watches), under its mutex.
//
// Stopping: Stop passes the request to the script object's thread-safe
// RequestStop, which ends the run at its next statement or loop test or
// inside a long library operation; the per-line hook also sees the request and
// calls Terminate on the run thread (a stop that came while compiling, before
// the run cleared the object's request). A run paused in the debugger or
// waiting for a message box is woken for it. The run ends as "stopped" and the
// next run starts from a fresh script object.
//
// The debugger lives in the same hook: breakpoints (lines of the main text),
// step into, over and out by the depth of the call stack, and at every pause
// the watch expressions are evaluated in the running procedure's scope and the
// call stack is read, both on the run thread, before the pause is reported.
#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QThread>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

#include "host/vx_hostlogic.h"

namespace vx {

enum class TvxRunMode { Run, CompileOnly };
enum class TvxRunState { Idle, Running, Paused };
enum class TvxRunOutcome { Finished, CompileError, RuntimeError, Stopped };

// How a run ended.
struct TvxRunResult {
  TvxRunOutcome Outcome = TvxRunOutcome::Finished;
  TvxRunMode Mode = TvxRunMode::Run;
  QString Text;     // the text that was compiled
  QString Message;  // the compile error's or the run-time error's message
  QString Pos;      // "LINE:COL" of the error (the main program's statement for a run-time error), or empty
  QString Unit;     // the used unit a compile error lies in; empty for the text itself
  // The lines of the text that carry a statement (known when it compiled).
  QSet<int> ExecutableLines;
};

// One watch expression's value at a pause.
struct TvxWatchValue {
  QString Expression;
  QString Value;  // the value's text, or the error's message
  bool Failed = false;
};

// Where a run is paused and what it sees there.
struct TvxPauseInfo {
  int Line = 0;  // 1-based line of the main text
  QString Pos;   // "LINE:COL" of the statement about to run
  // Innermost first: procedure name (empty for the main program) and position.
  QList<QPair<QString, QString>> CallStack;
  QList<TvxWatchValue> Watches;
  int Generation = 0;  // the number of resume commands the run had taken
};

class TvxRunController : public QObject {
  Q_OBJECT

public:
  // Stack of the run thread: room for a recursion of 100,000 levels and more.
  static constexpr unsigned kStackSize = 1024u << 20;

  explicit TvxRunController(QObject* Parent = nullptr);
  // Stops a run that is still going and waits for its thread.
  ~TvxRunController() override;

  // What the run's ShowMessage and Screen_Cursor do, called on the GUI thread.
  std::function<void(const String&)> OnShowMessage;
  std::function<void(TvxCursor)> OnScreenCursor;

  TvxRunState State() const noexcept { return FState; }
  bool IsActive() const noexcept { return FState != TvxRunState::Idle; }

  // Starts compiling (and, for Run, executing) Text on a new run thread; false
  // while another run is active. Used units are looked for in UnitFolder first
  // (the script file's folder; empty: none). With PauseFirst the run pauses at
  // its first statement of the main text.
  bool Start(const QString& Text, TvxRunMode Mode, const QString& UnitFolder = QString(), bool PauseFirst = false);
  // Asks the active run to stop; returns at once. Finished follows.
  void Stop();
  // Runs the GUI thread's events until the run has ended or Ms passed; true when idle.
  bool WaitIdle(int Ms);
  // Milliseconds from the last Stop to the run's end being reported (-1: none yet).
  qint64 LastStopLatency() const noexcept { return FStopLatency; }

  // --- Debugger ---------------------------------------------------------------------------
  // Lines of the main text where a run pauses; may change during a run.
  void SetBreakpoints(const QSet<int>& Lines);
  // Expressions evaluated at every pause; a change while paused evaluates them
  // again at once (Paused is reported again).
  void SetWatches(const QStringList& Expressions);
  // Commands for a paused run (ignored otherwise).
  void Continue();
  void StepInto();
  void StepOver();
  void StepOut();

signals:
  void Started();
  void Paused(const vx::TvxPauseInfo& Info);
  void Resumed();
  void Finished(const vx::TvxRunResult& Result);

private:
  enum class TStep { None, Into, Over, Out };
  enum class TCommand { None, Resume, Evaluate };
  class TThread;
  class TSurface;

  // --- Run thread side ------------------------------------------------------------------
  void RunBody(const QString& Text, TvxRunMode Mode, const QString& UnitFolder);
  void RunLineHook(TvxScript& Main, const String& UnitName, const String& SourcePos);
  void DebugLine(TvxScript& Main, const String& SourcePos);
  void PauseAt(TvxScript& Main, int Line, const String& SourcePos);
  QList<TvxWatchValue> EvaluateWatches(TvxScript& Main);
  // Runs F on the GUI thread and waits until it returned or a stop was asked for.
  void CallOnGui(std::function<void()> F);
  void UpdateArmed();  // under FMutex

  // --- GUI thread side ------------------------------------------------------------------
  void Resume(TStep Step);
  void ReportPaused(const TvxPauseInfo& Info);
  void ReportResumed();
  void ReportFinished(const TvxRunResult& Result);

  TThread* FThread = nullptr;
  TvxRunState FState = TvxRunState::Idle;  // as the GUI thread knows it
  QElapsedTimer FStopClock;
  qint64 FStopLatency = -1;

  // Shared with the run thread.
  std::mutex FMutex;
  std::condition_variable FWake;
  std::atomic<bool> FStopRequested{false};
  std::atomic<bool> FArmed{false};  // breakpoints set or a step pending: the hook looks closer
  TvxScript* FScript = nullptr;  // the run's script object while it lives (for RequestStop only)
  QSet<int> FBreakpoints;
  QStringList FWatches;
  TStep FStep = TStep::None;
  TCommand FCommand = TCommand::None;
  int FResumesGiven = 0;  // GUI thread: resume commands given in this run
  int FResumesTaken = 0;  // run thread: resume commands taken in this run

  // Run thread only: where the previous hook call of the main text was, and
  // where the run paused last (the reference of the step commands).
  struct TWhere {
    int Line = 0;
    int Col = 0;
    int Depth = 0;
  };
  TWhere FPrev, FPausedAt;
};

}  // namespace vx
