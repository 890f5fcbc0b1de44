// The window's menu bar and toolbar, and the editor commands they carry that
// the editor has no key of its own for (go to line, zoom).
//
// The editor takes its own keys first (see TvxSyntaxMemo); the shortcuts here
// are the ones it leaves to the window, and the menu entries for the editor's
// own keys (undo, copy, find) show those keys and run the same commands.
#include <QAction>
#include <QApplication>
#include <QInputDialog>
#include <QMenuBar>
#include <QMessageBox>
#include <QStyle>
#include <QToolBar>

#include "editor/vx_synmemo.h"
#include "host/vx_mainform.h"

namespace vx {

// The window is the action's parent, which is what lets Action() find it by Name; the menu merely
// lists it, so the same action can go on the toolbar as well. An empty Key, as for actAbout,
// leaves the action without a shortcut.
QAction* TForm1::AddAction(QMenu* Menu, const char* Name, const QString& Text, const QKeySequence& Key,
                           std::function<void()> Slot) {
  auto* a = new QAction(Text, this);
  a->setObjectName(QLatin1String(Name));
  if (!Key.isEmpty()) a->setShortcut(Key);
  // The wrapper takes no parameter, so the checked state that triggered carries is dropped and
  // Slot needs none.
  connect(a, &QAction::triggered, this, [Slot = std::move(Slot)] { Slot(); });
  Menu->addAction(a);
  return a;
}

// Gives nullptr when no action has that name, so a caller that may run before the menus exist has
// to check, as SetOutputVisible does.
QAction* TForm1::Action(const char* Name) const { return findChild<QAction*>(QLatin1String(Name)); }

// Needs the editor and the output panel to exist already: it takes the editor's model and asks
// OutputVisible(). It must itself run before CreateRunCommands, which fills FMenuRun and adds to
// FToolBar1.
void TForm1::CreateMenus() {
  QStyle* st = style();
  // Prefers the desktop theme's icon and falls back to the style's built-in one where the theme
  // has none.
  const auto icon = [st](const char* theme, QStyle::StandardPixmap fallback) {
    return QIcon::fromTheme(QLatin1String(theme), st->standardIcon(fallback));
  };

  FMenuFile = menuBar()->addMenu(tr("&Файл"));
  QAction* open = AddAction(FMenuFile, "actOpen", tr("&Открыть…"), QKeySequence::Open, [this] { OpenCommand(); });
  open->setIcon(icon("document-open", QStyle::SP_DialogOpenButton));
  FMenuRecent = FMenuFile->addMenu(tr("&Недавние файлы"));
  FMenuRecent->setObjectName(QStringLiteral("menuRecent"));
  QAction* save = AddAction(FMenuFile, "actSave", tr("&Сохранить"), QKeySequence::Save, [this] { SaveCommand(); });
  save->setIcon(icon("document-save", QStyle::SP_DialogSaveButton));
  AddAction(FMenuFile, "actSaveAs", tr("Сохранить &как…"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S),
            [this] { SaveAsCommand(); });
  FMenuFile->addSeparator();
  // Goes through close() rather than quitting directly, so closeEvent gets its say.
  AddAction(FMenuFile, "actExit", tr("В&ыход"), QKeySequence(Qt::ALT | Qt::Key_F4), [this] { close(); });

  FMenuEdit = menuBar()->addMenu(tr("&Правка"));
  // The lambdas below capture this reference, so they reach the editor's model itself, not a local
  // copy. The memo must keep the same model for as long as these actions can fire.
  TvxSynMemoModel& m = FMemo->Model();
  QAction* undo = AddAction(FMenuEdit, "actUndo", tr("&Отменить"), QKeySequence(Qt::CTRL | Qt::Key_Z), [&m] { m.Undo(); });
  undo->setIcon(icon("edit-undo", QStyle::SP_ArrowBack));
  QAction* redo =
      AddAction(FMenuEdit, "actRedo", tr("&Повторить"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), [&m] { m.Redo(); });
  redo->setIcon(icon("edit-redo", QStyle::SP_ArrowForward));
  FMenuEdit->addSeparator();
  AddAction(FMenuEdit, "actCut", tr("Вы&резать"), QKeySequence(Qt::CTRL | Qt::Key_X), [&m] { m.CutToClipboard(); });
  AddAction(FMenuEdit, "actCopy", tr("&Копировать"), QKeySequence(Qt::CTRL | Qt::Key_C), [&m] { m.CopyToClipboard(); });
  AddAction(FMenuEdit, "actPaste", tr("Вст&авить"), QKeySequence(Qt::CTRL | Qt::Key_V),
            [&m] { m.PasteFromClipboard(); });
  FMenuEdit->addSeparator();
  AddAction(FMenuEdit, "actSelectAll", tr("Выделить &всё"), QKeySequence(Qt::CTRL | Qt::Key_A), [&m] { m.SelectAll(); });

  FMenuSearch = menuBar()->addMenu(tr("П&оиск"));
  QAction* find =
      AddAction(FMenuSearch, "actFind", tr("&Найти…"), QKeySequence(Qt::CTRL | Qt::Key_F), [&m] { m.SearchDialog(); });
  find->setIcon(icon("edit-find", QStyle::SP_FileDialogContentsView));
  // LastSearch is read when the key is pressed, not when the menu is built, so it repeats the
  // latest search.
  AddAction(FMenuSearch, "actFindNext", tr("Найти &далее"), QKeySequence(Qt::Key_F3), [&m] { m.Find(m.LastSearch); });
  FMenuSearch->addSeparator();
  AddAction(FMenuSearch, "actGoToLine", tr("&Перейти к строке…"), QKeySequence(Qt::CTRL | Qt::Key_G), [this] {
    bool ok = false;
    // Starts at the caret's line and limits the number to 1 up to the line count. ok stays false
    // on a cancel, which a returned number alone could not show.
    const int line = QInputDialog::getInt(this, tr("Перейти к строке"), tr("Номер строки:"), FMemo->GetPos().Y, 1,
                                          FMemo->Model().LineCount(), 1, &ok);
    if (ok) GoToLine(line);
  });

  // Filled by the run commands.
  FMenuRun = menuBar()->addMenu(tr("&Запуск"));
  FMenuRun->setObjectName(QStringLiteral("menuRun"));

  FMenuView = menuBar()->addMenu(tr("&Вид"));
  // Qt flips a checkable action before it emits triggered, but the slot asks the panel for its
  // state instead of the check mark. SetOutputVisible then sets the mark to match; setChecked
  // emits toggled, not triggered, so this does not loop.
  QAction* output = AddAction(FMenuView, "actOutput", tr("Панель &вывода"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_O),
                              [this] { SetOutputVisible(!OutputVisible()); });
  output->setCheckable(true);
  output->setChecked(OutputVisible());
  FMenuView->addSeparator();
  // Ctrl+plus is Ctrl+= on keyboards where plus needs Shift.
  QAction* zoomIn = AddAction(FMenuView, "actZoomIn", tr("&Крупнее"), QKeySequence(Qt::CTRL | Qt::Key_Plus), [this] { ZoomBy(1); });
  // setShortcuts replaces the whole list, so the key AddAction set is repeated here.
  zoomIn->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
  AddAction(FMenuView, "actZoomOut", tr("&Мельче"), QKeySequence(Qt::CTRL | Qt::Key_Minus), [this] { ZoomBy(-1); });
  AddAction(FMenuView, "actZoomReset", tr("&Обычный размер"), QKeySequence(Qt::CTRL | Qt::Key_0), [this] { ZoomBy(0); });

  FMenuHelp = menuBar()->addMenu(tr("&Справка"));
  AddAction(FMenuHelp, "actAbout", tr("&О программе"), QKeySequence(), [this] {
    QMessageBox::about(this, tr("О программе"),
                       tr("Vexlang: встраиваемый интерпретатор скриптов на диалекте PascalScript и его окно."));
  });

  FToolBar1 = addToolBar(tr("Панель инструментов"));
  FToolBar1->setObjectName(QStringLiteral("ToolBar1"));
  FToolBar1->setMovable(false);
  // The toolbar shares the menu's action objects, so text, icon and enabled state stay the same in
  // both places.
  FToolBar1->addAction(open);
  FToolBar1->addAction(save);
  FToolBar1->addSeparator();
  FToolBar1->addAction(undo);
  FToolBar1->addAction(redo);
  FToolBar1->addSeparator();
  FToolBar1->addAction(find);

  UpdateRecentMenu();
}

// Line is not checked here; the menu's dialog limits it beforehand. Focus goes to the editor
// because the call may come from the debug panel, and typing should continue in the text.
void TForm1::GoToLine(int Line) {
  FMemo->Model().ClearSel();
  FMemo->SetPos(1, Line);
  FMemo->setFocus();
}

// The editor's size is in pixels (the window sets a pixel font); each step is
// one pixel, between 8 and 48.
void TForm1::ZoomBy(int Steps) {
  // FZoom is the offset from the base size of 15 and stays within -7 to 33, which is 8 to 48
  // pixels. At 33 another step up is clamped back to 33, so the next step down takes effect at
  // once.
  FZoom = Steps == 0 ? 0 : std::clamp(FZoom + Steps, 8 - 15, 48 - 15);
  QFont f = FMemo->font();
  // Computed from the base, not from the current font, so repeated steps cannot drift.
  f.setPixelSize(15 + FZoom);
  FMemo->setFont(f);
}

}  // namespace vx
