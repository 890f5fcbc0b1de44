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

#include "frontend/vx_ipascal.h"
#include "host/vx_hostlogic.h"
#include "libraries/vx_iclassesrtti.h"
#include "libraries/vx_isysrtti_functions.h"

class QFrame;
class QGroupBox;
class QToolButton;

namespace vx {

class TvxSyntaxMemo;

// The surroundings of the host logic in a Qt application: a message box over
// the window, the application's override cursor, QCoreApplication's event pump.
class TvxQtSurface : public TvxHostSurface {
public:
  explicit TvxQtSurface(QWidget* Owner) : FOwner(Owner) {}
  ~TvxQtSurface() override;
  void ShowMessageBox(const String& Text) override;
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
  TvxHost& Host() noexcept { return *FHost; }

  // The run command: the editor's text through TvxHost::RunCommand. A
  // run-time error of the script ends up in a message box with its message.
  // While the form lives, the scripts' ShowMessage goes to the surface's
  // message box too.
  void SpeedButton1Click();

private:
  void FormCreate();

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
  TvxShowMessageHandler FPreviousShowMessage;
  bool FRunning = false;  // a run is in progress (the event pump may deliver another click)
};

}  // namespace vx
