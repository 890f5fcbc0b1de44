// The debugger views: the watch list and the call stack.
#include "host/vx_debugger.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vx {

namespace {

// Builds a panel with two stacked views and keeps the watch list inside the tree widget itself:
// column 0 of a top-level row is the expression, so no second copy has to be kept in step. Edits
// pass through AddWatch and RemoveWatch, which emit WatchesChanged. Watches reads the rows back
// from top to bottom, and ShowWatchValues expects its results in that same order. ShowCallStack
// replaces the stack rows as a whole and stores a line number on each, which StackRowActivated
// later emits through GotoLine.
QTreeWidget* TwoColumnView(const QString& First, const QString& Second, QWidget* Parent) {
  auto* v = new QTreeWidget(Parent);
  v->setColumnCount(2);
  v->setHeaderLabels({First, Second});
  v->setRootIsDecorated(false);
  v->setUniformRowHeights(true);
  v->setAlternatingRowColors(true);
  v->header()->setStretchLastSection(true);
  v->header()->setSectionResizeMode(0, QHeaderView::Interactive);
  v->setColumnWidth(0, 150);
  return v;
}

// Adding Body and Extra to the layout makes box their parent, whatever parent they were created
// with. Extra may be null; Body alone has a stretch factor, so spare height goes to it.
QWidget* Titled(const QString& Title, QWidget* Body, QWidget* Extra, QWidget* Parent) {
  auto* box = new QWidget(Parent);
  auto* l = new QVBoxLayout(box);
  l->setContentsMargins(0, 0, 0, 0);
  l->setSpacing(2);
  auto* label = new QLabel(Title, box);
  QFont f = label->font();
  f.setBold(true);
  label->setFont(f);
  l->addWidget(label);
  if (Extra) l->addWidget(Extra);
  l->addWidget(Body, 1);
  return box;
}

// The row's own colour for a failed watch: the text of errors, not of values.
const QColor kWatchErrorColor(160, 0, 0);

}  // namespace

TvxDebugPanel::TvxDebugPanel(QWidget* Parent) : QWidget(Parent) {
  setObjectName(QStringLiteral("DebugPanel"));
  setMinimumWidth(300);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  auto* split = new QSplitter(Qt::Vertical, this);
  layout->addWidget(split);

  FWatchView = TwoColumnView(tr("Выражение"), tr("Значение"), this);
  FWatchView->setObjectName(QStringLiteral("WatchView"));
  auto* entry = new QWidget(this);
  auto* el = new QHBoxLayout(entry);
  el->setContentsMargins(0, 0, 0, 0);
  el->setSpacing(2);
  FWatchEdit = new QLineEdit(entry);
  FWatchEdit->setObjectName(QStringLiteral("WatchEdit"));
  FWatchEdit->setPlaceholderText(tr("Новое выражение…"));
  FAddButton = new QToolButton(entry);
  FAddButton->setIcon(style()->standardIcon(QStyle::SP_FileDialogNewFolder));
  FAddButton->setToolTip(tr("Добавить выражение"));
  FRemoveButton = new QToolButton(entry);
  FRemoveButton->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
  FRemoveButton->setToolTip(tr("Удалить выбранное выражение"));
  el->addWidget(FWatchEdit, 1);
  el->addWidget(FAddButton);
  el->addWidget(FRemoveButton);
  split->addWidget(Titled(tr("Наблюдение"), FWatchView, entry, split));

  FStackView = TwoColumnView(tr("Процедура"), tr("Позиция"), this);
  FStackView->setObjectName(QStringLiteral("CallStackView"));
  split->addWidget(Titled(tr("Стек вызовов"), FStackView, nullptr, split));

  connect(FWatchEdit, &QLineEdit::returnPressed, this, [this] { AddFromEdit(); });
  connect(FAddButton, &QToolButton::clicked, this, [this] { AddFromEdit(); });
  connect(FRemoveButton, &QToolButton::clicked, this, [this] {
    if (QTreeWidgetItem* it = FWatchView->currentItem()) RemoveWatch(FWatchView->indexOfTopLevelItem(it));
  });
  connect(FStackView, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* it) { StackRowActivated(it); });
}

QStringList TvxDebugPanel::Watches() const {
  QStringList list;
  for (int i = 0; i < FWatchView->topLevelItemCount(); ++i) list << FWatchView->topLevelItem(i)->text(0);
  return list;
}

// Blank input adds no row and emits nothing. Duplicates are accepted and get a row each, and the
// value column stays empty until the next ShowWatchValues.
void TvxDebugPanel::AddWatch(const QString& Expression) {
  const QString e = Expression.trimmed();
  if (e.isEmpty()) return;
  auto* it = new QTreeWidgetItem(FWatchView, {e, QString()});
  it->setToolTip(0, e);
  emit WatchesChanged();
}

void TvxDebugPanel::RemoveWatch(int Index) {
  if (Index < 0 || Index >= FWatchView->topLevelItemCount()) return;
  // takeTopLevelItem only detaches the row and passes ownership to the caller, so the delete is
  // what frees it.
  delete FWatchView->takeTopLevelItem(Index);
  emit WatchesChanged();
}

void TvxDebugPanel::AddFromEdit() {
  AddWatch(FWatchEdit->text());
  FWatchEdit->clear();
}

void TvxDebugPanel::ShowWatchValues(const QList<TvxWatchValue>& Values) {
  for (int i = 0; i < FWatchView->topLevelItemCount(); ++i) {
    QTreeWidgetItem* it = FWatchView->topLevelItem(i);
    const TvxWatchValue* found = nullptr;
    // Position and text must both agree, so a value cannot land beside another expression. If
    // values arrive for a and b after row a was removed, row 0 is b but Values[0] is for a, and
    // the row shows the waiting text.
    if (i < Values.size() && Values[i].Expression == it->text(0)) found = &Values[i];
    if (!found) {
      it->setText(1, tr("(вычисляется при следующей остановке)"));
      it->setForeground(1, palette().color(QPalette::PlaceholderText));
      continue;
    }
    it->setText(1, found->Failed ? tr("Ошибка: %1").arg(found->Value) : found->Value);
    it->setToolTip(1, it->text(1));
    // The colour is set on success too, because the row may still be grey from MarkRunning or red
    // from an earlier failure.
    it->setForeground(1, found->Failed ? QBrush(kWatchErrorColor) : palette().brush(QPalette::Text));
  }
}

// Only the colour changes: the last values stay readable until ShowWatchValues replaces them.
void TvxDebugPanel::MarkRunning() {
  for (int i = 0; i < FWatchView->topLevelItemCount(); ++i)
    FWatchView->topLevelItem(i)->setForeground(1, palette().color(QPalette::PlaceholderText));
}

void TvxDebugPanel::ShowCallStack(const QList<QPair<QString, QString>>& Stack) {
  FStackView->clear();
  for (const auto& [name, pos] : Stack) {
    auto* it = new QTreeWidgetItem(FStackView, {name.isEmpty() ? tr("(основная программа)") : name, pos});
    // The part before the first colon is the line: "12:5" stores 12. Text that is not a number
    // stores 0, which StackRowActivated ignores.
    it->setData(1, Qt::UserRole, pos.section(QLatin1Char(':'), 0, 0).toInt());
  }
  if (FStackView->topLevelItemCount() > 0) FStackView->setCurrentItem(FStackView->topLevelItem(0));
}

void TvxDebugPanel::ClearCallStack() { FStackView->clear(); }

void TvxDebugPanel::StackRowActivated(QTreeWidgetItem* Item) {
  const int line = Item ? Item->data(1, Qt::UserRole).toInt() : 0;
  if (line > 0) emit GotoLine(line);
}

}  // namespace vx
