// vx_synmemo_search: the editor's small modal search dialog.
//
// One line of text to find, "Search" (OK) and "Cancel". The dialog sees key
// presses before its controls: Enter anywhere closes it with OK, Escape cancels.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace vx {

class TvxSynMemoSearch : public QDialog {
  Q_OBJECT

public:
  explicit TvxSynMemoSearch(QWidget* parent = nullptr);

  QLabel* Label1;
  QLineEdit* Edit1;
  QPushButton* Search;
  QPushButton* Button1;

protected:
  bool eventFilter(QObject* watched, QEvent* e) override;
  void showEvent(QShowEvent* e) override;
};

// The dialog while it is shown, else nullptr.
inline TvxSynMemoSearch* SynMemoSearch = nullptr;

}  // namespace vx
