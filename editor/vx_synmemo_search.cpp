// The search dialog: fixed layout in pixels, centred on the screen.
#include "editor/vx_synmemo_search.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace vx {

// Every child is created with the dialog as parent, so Qt deletes them with it and the public
// pointers stay valid only as long as the dialog lives.
TvxSynMemoSearch::TvxSynMemoSearch(QWidget* parent) : QDialog(parent) {
  setWindowTitle(tr("Search"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setModal(true);
  setFont(QFont(QStringLiteral("Tahoma"), 8));
  setFixedSize(243, 50);

  Label1 = new QLabel(tr("Text to find"), this);
  Label1->setGeometry(6, 7, 69, 13);
  Edit1 = new QLineEdit(this);
  Edit1->setGeometry(80, 4, 156, 21);
  Search = new QPushButton(tr("Search"), this);
  Search->setGeometry(111, 31, 58, 17);
  Button1 = new QPushButton(tr("Cancel"), this);
  Button1->setGeometry(175, 31, 61, 17);
  Label1->setBuddy(Edit1);

  // The two calls chain into one order: Search, then Button1, then Edit1.
  setTabOrder(Search, Button1);
  setTabOrder(Button1, Edit1);
  connect(Search, &QPushButton::clicked, this, &QDialog::accept);
  connect(Button1, &QPushButton::clicked, this, &QDialog::reject);
  for (QWidget* w : {static_cast<QWidget*>(this), static_cast<QWidget*>(Edit1), static_cast<QWidget*>(Search),
                     static_cast<QWidget*>(Button1)})
    w->installEventFilter(this);
  Edit1->setFocus();
}

// Returning true stops the key before the focused button handles it, so Enter on Button1 accepts
// rather than rejects. Other keys, Escape included, go on to QDialog.
bool TvxSynMemoSearch::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(e)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      accept();
      return true;
    }
  }
  return QDialog::eventFilter(watched, e);
}

void TvxSynMemoSearch::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (const QScreen* screen = this->screen()) {
    const QRect area = screen->availableGeometry();
    // Half the frame is taken off the centre: a 1920x1040 area at the origin has centre (959,
    // 519), so a 249x79 frame lands at (835, 480).
    move(area.center() - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
  }
  // Repeated on each show, since a reused dialog may have kept focus on a button.
  Edit1->setFocus();
}

}  // namespace vx
