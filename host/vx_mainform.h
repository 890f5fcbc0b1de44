// vx_mainform: the host's window.
//
// TForm1 shows the script editor, preloaded with the demonstration script, and
// one command button that runs the editor's text through the host's run
// command (vx_hostlogic). The message box, the application cursor and the
// event pump the logic asks for are Qt's here (TvxQtSurface); a test may hand
// the form a surface of its own instead.
#pragma once

#include <QWidget>
#include <memory>

#include "host/vx_runcontroller.h"

#include "frontend/vx_ipascal.h"
#include "host/vx_hostlogic.h"
#include "libraries/vx_iclassesrtti.h"
#include "libraries/vx_isysrtti_functions.h"

class QAction;
class QFrame;
class QGroupBox;
class QLabel;
class QMenu;
class QSplitter;
class QStatusBar;
class QToolButton;

namespace vx {

class TvxSyntaxMemo;
class TvxDebugPanel;

// The surroundings of the host logic in a Qt application: a message box over
// the window, the application's override cursor, QCoreApplication's event pump.
class TvxQtSurface : public TvxHostSurface {
public:
  explicit TvxQtSurface(QWidget* Owner) : FOwner(Owner) {}
  ~TvxQtSurface() override;
  void ShowMessageBox(const String& Text) override;
  void ShowErrorBox(const String& Text) override;
  bool Confirm(const String& Text) override;
  void SetScreenCursor(TvxCursor Cursor) override;
  void ProcessMessages() override;

private:
  QWidget* FOwner;
  bool FOverridden = false;  // an override cursor of ours is on the application's stack
};

class TForm1 : public QWidget {
  Q_OBJECT

public:
  // Surface: where message boxes, cursor changes and event pumping go;
  // nullptr uses a TvxQtSurface over this window.
  explicit TForm1(TvxHostSurface* Surface = nullptr, QWidget* Parent = nullptr);
  ~TForm1() override;

  TvxSyntaxMemo* vxSyntaxMemo1() const noexcept { return FMemo; }
  QToolButton* SpeedButton1() const noexcept { return FSpeedButton1; }
  QToolButton* StopButton() const noexcept { return FStopButton; }
  TvxRunController& RunController() noexcept { return *FRunner; }
  TvxDebugPanel* DebugPanel() const noexcept { return FDebugPanel; }
  QStatusBar* StatusBar() const noexcept { return FStatusBar; }

  // The run command: the editor's text is compiled and run on the run thread
  // (TvxRunController); the window stays live meanwhile. A press while a run
  // is paused in the debugger continues it.
  void SpeedButton1Click();
  // Compiles the text without running it; errors are shown in place.
  void CompileOnly();
  // Ends the run (a paused one too); the window is idle again right after.
  void StopRun();

  // The run commands, for the menu «Запуск» and the tool strip: Run (F9; it
  // continues a paused run), Compile only (Ctrl+F9), Stop (Esc, Ctrl+F2),
  // Toggle breakpoint (F5), Step into (F7), Step over (F8), Step out
  // (Shift+F8), Continue. They are the window's actions, so their keys work
  // without a menu.
  enum TRunAction { raRun, raCompile, raStop, raToggleBreakpoint, raStepInto, raStepOver, raStepOut, raContinue,
                    raCount };
  QAction* RunAction(TRunAction Which) const { return FRunActions[Which]; }
  void FillRunMenu(QMenu* Menu) const;

  // F5 on the caret's line: a breakpoint only where a statement is; elsewhere
  // the status bar says why.
  void ToggleBreakpoint(int Line);

  // The one way script messages and error reports reach the user: a box today.
  void ReportScriptMessage(const QString& Text);
  void ReportError(const QString& Text);

protected:
  void closeEvent(QCloseEvent* e) override;

private:
  void FormCreate();
  void StartRun(bool PauseFirst);
  void CreateRunActions();
  void UpdateRunActions();
  void ShowStatus(const QString& Text);
  void RunStarted();
  void RunPaused(const TvxPauseInfo& Info);
  void RunResumed();
  void RunFinished(const TvxRunResult& Result);
  void ShowErrorInPlace(const TvxRunResult& Result);
  void ApplyBreakpointToggle(int Line);

  // The markers whose presence declares the PascalScript grammar and the
  // classes library in use.
  TvxPascal FvxPascal1;
  TvxClassesRTTI FvxClassesRTTI1;
  std::unique_ptr<TvxQtSurface> FOwnSurface;
  TvxHostSurface* FSurface;
  TvxRunController* FRunner = nullptr;
  QFrame* FPanel1 = nullptr;
  QFrame* FPanel2 = nullptr;
  QFrame* FPanel3 = nullptr;
  QToolButton* FSpeedButton1 = nullptr;
  QToolButton* FStopButton = nullptr;
  QGroupBox* FGroupBox1 = nullptr;
  QSplitter* FEditorSplit = nullptr;
  QFrame* FPanel_vxSyntMemo = nullptr;
  TvxSyntaxMemo* FMemo = nullptr;
  TvxDebugPanel* FDebugPanel = nullptr;
  QStatusBar* FStatusBar = nullptr;
  QAction* FRunActions[raCount] = {};
  bool FWasReadOnly = false;
  // The statement lines of the text last compiled, for F5.
  QString FCompiledText;
  QSet<int> FExecutableLines;
  bool FCompiledOk = false;
  int FPendingBreakpoint = 0;  // F5 waiting for a compile of the current text
};

}  // namespace vx
