// vx_debugger: the window's debugger views.
//
// TvxDebugPanel sits beside the editor and shows what a paused run sees: the
// watch list (expressions the user enters, each with its value or its error)
// and the call stack (the running procedures, innermost first, each with the
// position executing in it). It holds no engine object: the run controller
// evaluates the watches on the run thread and hands the results over.
#pragma once

#include <QList>
#include <QPair>
#include <QStringList>
#include <QWidget>

#include "host/vx_runcontroller.h"

class QLineEdit;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace vx {

class TvxDebugPanel : public QWidget {
  Q_OBJECT

public:
  explicit TvxDebugPanel(QWidget* Parent = nullptr);

  QStringList Watches() const;
  void AddWatch(const QString& Expression);
  void RemoveWatch(int Index);
  // The values of a pause, row by row; a row whose expression is not among
  // them (added while running) shows that it waits for the next pause.
  void ShowWatchValues(const QList<TvxWatchValue>& Values);
  // Values are out of date while the run goes on.
  void MarkRunning();
  void ShowCallStack(const QList<QPair<QString, QString>>& Stack);
  void ClearCallStack();

  QTreeWidget* WatchView() const noexcept { return FWatchView; }
  QTreeWidget* CallStackView() const noexcept { return FStackView; }
  QLineEdit* WatchEdit() const noexcept { return FWatchEdit; }

signals:
  void WatchesChanged();
  // A call stack row was activated: show that line of the text.
  void GotoLine(int Line);

private:
  void AddFromEdit();
  void StackRowActivated(QTreeWidgetItem* Item);

  QTreeWidget* FWatchView;
  QLineEdit* FWatchEdit;
  QToolButton* FAddButton;
  QToolButton* FRemoveButton;
  QTreeWidget* FStackView;
};

}  // namespace vx
