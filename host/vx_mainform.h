// vx_mainform: the host's window.
//
// TForm1 shows the script editor, preloaded with the demonstration script, and
// the command button that runs the editor's text through the host's run
// command (vx_hostlogic). Around that core it is a desktop workbench: a menu
// bar (file, edit, search, run, view, help), a toolbar, script files with their
// encoding and line ends (vx_mainform_files.cpp), and an output panel below the
// editor that takes the scripts' messages and the error reports in place of
// message boxes when the user turns it on (vx_mainform_output.cpp).
//
// Runs go to a thread of their own (TvxRunController) so the window stays live
// and can stop them; the run commands, the errors shown in place and the
// debugger's views are in vx_mainform_run.cpp.
//
// The message box, the application cursor and the event pump the logic asks
// for are Qt's here (TvxQtSurface); a test may hand the form a surface of its
// own instead. Every message a run produces goes through ReportScriptMessage
// or ReportError, which choose between the box and the output panel.
#pragma once

#include <QMainWindow>
#include <QSet>
#include <QStringList>
#include <functional>
#include <memory>

#include "frontend/vx_ipascal.h"
#include "host/vx_hostlogic.h"
#include "host/vx_hosttext.h"
#include "host/vx_runcontroller.h"
#include "libraries/vx_iclassesrtti.h"
#include "libraries/vx_isysrtti_functions.h"

class QAction;
class QSplitter;
class QStatusBar;
class QFrame;
class QGroupBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QToolBar;
class QToolButton;
class QTranslator;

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

// The interface language: English unless the locale's language is Russian.
// The window's own texts are written in Russian and the editor's in English;
// the translator brings the other part into the chosen language (and, for
// Russian, Qt's own dialog texts). Returns the installed translator (owned by
// the application; deleting it uninstalls it), or nullptr when it could not be
// loaded.
QTranslator* vxInstallTranslator(const QLocale& Locale);

class TForm1 : public QMainWindow {
  Q_OBJECT

public:
  // Surface: where message boxes, cursor changes and event pumping go;
  // nullptr uses a TvxQtSurface over this window.
  explicit TForm1(TvxHostSurface* Surface = nullptr, QWidget* Parent = nullptr);
  ~TForm1() override;

  TvxSyntaxMemo* vxSyntaxMemo1() const noexcept { return FMemo; }
  QToolButton* SpeedButton1() const noexcept { return FSpeedButton1; }
  // The tool strip that holds the run button; run commands put their buttons
  // beside it here.
  QFrame* Panel3() const noexcept { return FPanel3; }
  QToolButton* StopButton() const noexcept { return FStopButton; }
  TvxRunController& RunController() noexcept { return *FRunner; }
  TvxDebugPanel* DebugPanel() const noexcept { return FDebugPanel; }
  TvxHostSurface& Surface() noexcept { return *FSurface; }

  // The menus, in menu-bar order, and the toolbar. «Запуск» is filled by the
  // run commands.
  QMenu* MenuFile() const noexcept { return FMenuFile; }
  QMenu* MenuEdit() const noexcept { return FMenuEdit; }
  QMenu* MenuSearch() const noexcept { return FMenuSearch; }
  QMenu* MenuRun() const noexcept { return FMenuRun; }
  QMenu* MenuView() const noexcept { return FMenuView; }
  QMenu* MenuHelp() const noexcept { return FMenuHelp; }
  QToolBar* ToolBar1() const noexcept { return FToolBar1; }
  // The window's actions by object name ("actOpen", "actSave", ...), for tests
  // and for placing them elsewhere.
  QAction* Action(const char* Name) const;

  // --- Running (vx_mainform_run.cpp) ---------------------------------------------
  // The run command: the editor's text is compiled and run on the run thread;
  // the window stays live meanwhile and reports the end. A compile error and a
  // run-time error are shown in place and reported with ReportError; the
  // scripts' ShowMessage goes to ReportScriptMessage. A press while a run is
  // paused in the debugger continues it.
  void SpeedButton1Click();
  // Compiles the text without running it; errors are shown in place.
  void CompileOnly();
  // Ends the run (a paused one too); the window is idle again right after.
  void StopRun();

  // The run commands of the menu «Запуск» and the toolbar: Run (F9; it
  // continues a paused run), Compile only (Ctrl+F9), Stop (Esc, Ctrl+F2),
  // Toggle breakpoint (F5), Step into (F7), Step over (F8), Step out
  // (Shift+F8), Continue. A step from the idle window starts the run paused at
  // its first statement.
  enum TRunAction { raRun, raCompile, raStop, raToggleBreakpoint, raStepInto, raStepOver, raStepOut, raContinue,
                    raCount };
  QAction* RunAction(TRunAction Which) const { return FRunActions[Which]; }

  // A breakpoint on Line (1-based) only where a statement is; elsewhere the
  // status bar says why. The text is compiled first when it changed.
  void ToggleBreakpoint(int Line);
  // The breakpoints' lines, 1-based.
  QSet<int> Breakpoints() const;

  // --- Messages: a box, or a line in the output panel when it is on ---------
  // A script's ShowMessage text.
  void ReportScriptMessage(const QString& Text);
  // An error report: Text is the whole text of the box (its lines may carry the
  // position). A run-time error gets the error icon.
  void ReportError(const QString& Text, bool RunTime);

  // --- Output panel ----------------------------------------------------------
  bool OutputVisible() const;
  void SetOutputVisible(bool Visible);  // remembered in the settings
  QPlainTextEdit* OutputPanel() const noexcept { return FOutput; }
  void ClearOutput();
  void CopyOutput();  // the whole panel (or its selection) to the clipboard

  // --- Files --------------------------------------------------------------------
  // The file shown in the editor; empty for the unsaved demonstration script.
  const QString& FileName() const noexcept { return FFileName; }
  // The encoding and line ends the file was read with; a save writes them back.
  const TvxTextFormat& FileFormat() const noexcept { return FFormat; }
  // The folder of the file, where used units are looked for first; empty
  // without a file.
  QString ScriptFolder() const;
  // Reads a script file into the editor; false (after a box) when it cannot be
  // read. Does not ask about unsaved changes: see OpenCommand.
  bool OpenFile(const QString& Path);
  // Writes the editor's text to Path in the file's encoding and line ends; on
  // success Path becomes the window's file.
  bool SaveFile(const QString& Path);
  // The menu commands, with their dialogs and the question about changes.
  void OpenCommand();
  bool SaveCommand();
  bool SaveAsCommand();
  // Asks whether to save unsaved changes: true when it is fine to go on (saved,
  // or the user chose to discard them), false when the user cancelled.
  bool MaybeSave();
  QStringList RecentFiles() const;

  // The dialogs the file commands use; tests replace them. Each returns what
  // the user chose (an empty path: cancelled).
  std::function<QString()> ChooseOpenFile;
  std::function<QString(const QString& Suggested)> ChooseSaveFile;
  // The question about unsaved changes: QMessageBox::Save, Discard or Cancel.
  std::function<int(const QString& Text)> AskSaveChanges;

  // --- Editor commands of the menus ------------------------------------------------
  void GoToLine(int Line);  // 1-based
  void ZoomBy(int Steps);   // font size in steps of one pixel; 0 resets it

protected:
  void closeEvent(QCloseEvent* e) override;

private:
  void FormCreate();
  void CreateMenus();
  void CreateOutputPanel();
  void UpdateTitle();
  void UpdateRecentMenu();
  void AddRecentFile(const QString& Path);
  void ShowStatus(const QString& Text);
  void CreateRunCommands();
  void UpdateRunActions();
  void StartRun(bool PauseFirst);
  void RunStarted();
  void RunPaused(const TvxPauseInfo& Info);
  void RunResumed();
  void RunFinished(const TvxRunResult& Result);
  void ShowErrorInPlace(const TvxRunResult& Result);
  void ApplyBreakpointToggle(int Line);
  void AppendOutput(const QString& Text);
  QAction* AddAction(QMenu* Menu, const char* Name, const QString& Text, const QKeySequence& Key,
                     std::function<void()> Slot);

  // The markers whose presence declares the PascalScript grammar and the
  // classes library in use.
  TvxPascal FvxPascal1;
  TvxClassesRTTI FvxClassesRTTI1;
  std::unique_ptr<TvxQtSurface> FOwnSurface;
  TvxHostSurface* FSurface;
  QFrame* FPanel1 = nullptr;
  QFrame* FPanel2 = nullptr;
  QFrame* FPanel3 = nullptr;
  QToolButton* FSpeedButton1 = nullptr;
  QGroupBox* FGroupBox1 = nullptr;
  QFrame* FPanel_vxSyntMemo = nullptr;
  TvxSyntaxMemo* FMemo = nullptr;
  QMenu* FMenuFile = nullptr;
  QMenu* FMenuRecent = nullptr;
  QMenu* FMenuEdit = nullptr;
  QMenu* FMenuSearch = nullptr;
  QMenu* FMenuRun = nullptr;
  QMenu* FMenuView = nullptr;
  QMenu* FMenuHelp = nullptr;
  QToolBar* FToolBar1 = nullptr;
  QSplitter* FSplitter = nullptr;
  QWidget* FOutputBox = nullptr;
  QPlainTextEdit* FOutput = nullptr;
  QLabel* FEncodingLabel = nullptr;
  QString FFileName;
  TvxTextFormat FFormat;
  int FZoom = 0;  // pixels added to the editor's font
  // The run: its controller, the stop button beside the run button, the
  // debugger's views beside the editor and the run commands.
  TvxRunController* FRunner = nullptr;
  QToolButton* FStopButton = nullptr;
  QSplitter* FEditorSplit = nullptr;
  TvxDebugPanel* FDebugPanel = nullptr;
  QAction* FRunActions[raCount] = {};
  bool FWasReadOnly = false;
  // The statement lines of the text last compiled, for F5.
  QString FCompiledText;
  QSet<int> FExecutableLines;
  bool FCompiledOk = false;
  int FPendingBreakpoint = 0;  // F5 waiting for a compile of the current text
};

}  // namespace vx
