// The host window: its components, the Qt surface and the interface language.
// Menus, files, the output panel and the run commands have files of their own.
#include "host/vx_mainform.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLibraryInfo>
#include <QMenuBar>
#include <QToolBar>
#include <QMessageBox>
#include <QScreen>
#include <QSpacerItem>
#include <QSplitter>
#include <QStatusBar>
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

namespace {

// What a window manager's title bar takes beside the title: the window's icon,
// its buttons and their margins (about 80 pixels under openbox's theme).
constexpr int vxTitleBarRoom = 120;

// A box as narrow as a short text («3») leaves its title bar no room for the
// title, which the window manager then cuts or leaves out: the box is made
// wide enough for the title beside the title bar's buttons.
QMessageBox::StandardButton ExecBox(QWidget* Owner, QMessageBox::Icon Icon, const String& Text,
                                    QMessageBox::StandardButtons Buttons, QMessageBox::StandardButton Default) {
  QMessageBox box(Icon, QApplication::applicationName(), ToQString(Text), Buttons, Owner);
  box.setDefaultButton(Default);
  if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
    const int width = box.fontMetrics().horizontalAdvance(box.windowTitle()) + vxTitleBarRoom;
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), grid->rowCount(), 0, 1,
                  grid->columnCount());
  }
  return static_cast<QMessageBox::StandardButton>(box.exec());
}

}  // namespace

void TvxQtSurface::ShowMessageBox(const String& Text) {
  ExecBox(FOwner, QMessageBox::Information, Text, QMessageBox::Ok, QMessageBox::Ok);
}

void TvxQtSurface::ShowErrorBox(const String& Text) {
  ExecBox(FOwner, QMessageBox::Critical, Text, QMessageBox::Ok, QMessageBox::Ok);
}

bool TvxQtSurface::Confirm(const String& Text) {
  return ExecBox(FOwner, QMessageBox::Question, Text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) ==
         QMessageBox::Yes;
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
  FStopButton = new QToolButton(FPanel3);
  FStopButton->setObjectName(QStringLiteral("StopButton"));
  FStopButton->setAutoRaise(true);
  FStopButton->setGeometry(203, 2, 150, 29);

  // The script group and, below it, the output panel (hidden until turned on).
  FSplitter = new QSplitter(Qt::Vertical, FPanel2);
  FSplitter->setChildrenCollapsible(false);
  panel2Layout->addWidget(FSplitter, 1);
  FGroupBox1 = new QGroupBox(tr("Скрипт: "), FSplitter);
  FSplitter->addWidget(FGroupBox1);
  auto* groupLayout = new QVBoxLayout(FGroupBox1);
  groupLayout->setContentsMargins(2, 2, 2, 2);

  // The editor and, beside it, the debugger's views (shown once a run pauses).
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
  FMemo->SetTintActiveLine(true);
  FMemo->SetHostKeys({QKeySequence(Qt::CTRL | Qt::Key_0)});
  QStringList lines;
  for (const String& line : vxDefaultScriptLines()) lines.append(ToQString(line));
  FMemo->SetLines(lines);
  FormCreate();
  CreateOutputPanel();
  CreateMenus();
  CreateRunCommands();
  FEncodingLabel = new QLabel(this);
  statusBar()->addPermanentWidget(FEncodingLabel);
  connect(FMemo, &TvxSyntaxMemo::OnChange, this, [this] { UpdateTitle(); });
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

// Unsaved changes are asked about first, then a run still going is stopped
// when the user agrees; the window stays when the user cancels either.
void TForm1::closeEvent(QCloseEvent* e) {
  if (!MaybeSave()) {
    e->ignore();
    return;
  }
  if (FRunner->IsActive()) {
    if (!FSurface->Confirm(ToVxString(tr("Скрипт ещё выполняется. Остановить его и закрыть окно?")))) {
      e->ignore();
      return;
    }
    FRunner->Stop();
    FRunner->WaitIdle(5000);
  }
  e->accept();
}

}  // namespace vx
