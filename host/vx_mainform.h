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
// The message box, the application cursor and the event pump the logic asks
// for are Qt's here (TvxQtSurface); a test may hand the form a surface of its
// own instead. Every message a run produces goes through ReportScriptMessage
// or ReportError, which choose between the box and the output panel.
#pragma once

#include <QMainWindow>
#include <QStringList>
#include <functional>
#include <memory>

#include "frontend/vx_ipascal.h"
#include "host/vx_hostlogic.h"
#include "host/vx_hosttext.h"
#include "libraries/vx_iclassesrtti.h"
#include "libraries/vx_isysrtti_functions.h"

class QAction;
class QSplitter;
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

// The surroundings of the host logic in a Qt application: a message box over
// the window, the application's override cursor, QCoreApplication's event pump.
class TvxQtSurface : public TvxHostSurface {
public:
  explicit TvxQtSurface(QWidget* Owner) : FOwner(Owner) {}
  ~TvxQtSurface() override;
  void ShowMessageBox(const String& Text) override;
  void ShowErrorBox(const String& Text) override;
  void SetScreenCursor(TvxCursor Cursor) override;
  void ProcessMessages() override;

private:
  QWidget* FOwner;
  bool FOverridden = false;  // an override cursor of ours is on the application's stack
};

// The interface language: English unless the locale's language is Russian.
// The window's own texts are written in Russian and the editor's in English;
// the translator brings the other part into the chosen language. Returns the
// installed translator (owned by the application), or nullptr when none is
// needed or none could be loaded.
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
  TvxHost& Host() noexcept { return *FHost; }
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

  // The run command: the editor's text through the host's run command. A
  // compile error and a run-time error of the script are reported with
  // ReportError; while the form lives, the scripts' ShowMessage goes to
  // ReportScriptMessage.
  void SpeedButton1Click();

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
  void AppendOutput(const QString& Text);
  QAction* AddAction(QMenu* Menu, const char* Name, const QString& Text, const QKeySequence& Key,
                     std::function<void()> Slot);

  // The markers whose presence declares the PascalScript grammar and the
  // classes library in use.
  TvxPascal FvxPascal1;
  TvxClassesRTTI FvxClassesRTTI1;
  std::unique_ptr<TvxQtSurface> FOwnSurface;
  TvxHostSurface* FSurface;
  std::unique_ptr<TvxHost> FHost;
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
  TvxShowMessageHandler FPreviousShowMessage;
  bool FRunning = false;  // a run is in progress (the event pump may deliver another click)
};

}  // namespace vx
