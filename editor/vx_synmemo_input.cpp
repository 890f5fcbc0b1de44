// Input: Qt's key, text, mouse, wheel, focus and drop events become the model's
// key-down and character commands, caret placement and selection.
//
// The model expects what a key produces as two events, the key-down (a virtual
// key code with Shift, Ctrl and Alt) and the character (a control character for
// Ctrl+letter, 9 for Tab). Qt delivers one event with a key and a text, so each
// press is split here: first the key-down, then its characters.
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QItemSelectionModel>
#include <QScrollBar>
#include <QTreeView>

#include "editor/vx_synmemo.h"

namespace vx {

namespace {

TShiftState ShiftOf(Qt::KeyboardModifiers m) {
  return (m & Qt::ShiftModifier ? ssShift : 0) | (m & Qt::ControlModifier ? ssCtrl : 0) |
         (m & Qt::AltModifier ? ssAlt : 0);
}

// The digit under a shifted digit key: Ctrl+Shift+3 arrives as "#" on most
// layouts. X11 key codes 10..19 are the digit row; without them the US symbols
// are read.
int ShiftedDigit(const QKeyEvent* e) {
  const quint32 code = e->nativeScanCode();
  if (code >= 10 && code <= 19) return code == 19 ? '0' : static_cast<int>('1' + code - 10);
  static const char kSymbols[] = ")!@#$%^&*(";
  for (int d = 0; d < 10; ++d)
    if (e->key() == kSymbols[d]) return '0' + d;
  return 0;
}

int VirtualKey(const QKeyEvent* e) {
  const int key = e->key();
  switch (key) {
    case Qt::Key_Backspace: return vkBack;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return vkTab;
    case Qt::Key_Return:
    case Qt::Key_Enter: return vkReturn;
    case Qt::Key_PageUp: return vkPrior;
    case Qt::Key_PageDown: return vkNext;
    case Qt::Key_End: return vkEnd;
    case Qt::Key_Home: return vkHome;
    case Qt::Key_Left: return vkLeft;
    case Qt::Key_Up: return vkUp;
    case Qt::Key_Right: return vkRight;
    case Qt::Key_Down: return vkDown;
    case Qt::Key_Insert: return vkInsert;
    case Qt::Key_Delete: return vkDelete;
    case Qt::Key_F3: return vkF3;
    default: break;
  }
  if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9)) return key;
  if (e->modifiers() & Qt::ControlModifier) return ShiftedDigit(e);
  return 0;
}

// The characters a press produces. Ctrl+letter gives its control character,
// Tab gives 9; Alt alone (menu access) and Ctrl alone give no text; Ctrl+Alt
// is AltGr on some systems and types what it produces.
std::u32string CharsOf(const QKeyEvent* e) {
  const bool ctrl = e->modifiers() & Qt::ControlModifier;
  const bool alt = e->modifiers() & Qt::AltModifier;
  const int key = e->key();
  // X11 gives the Delete key the text "\x7f"; the key itself deletes, so it
  // must not also type that character.
  if (key == Qt::Key_Delete) return {};
  if (ctrl && !alt) {
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return std::u32string(1, static_cast<char32_t>(key - Qt::Key_A + 1));
    return {};
  }
  if (key == Qt::Key_Tab || key == Qt::Key_Backtab) return U"\t";
  if (alt && !ctrl) return {};
  std::u32string r;
  for (char32_t c : e->text().toUcs4())
    if (c >= 32) r += c;
  return r;
}

}  // namespace

bool TvxSyntaxMemo::ClaimsKey(const QKeyEvent* e) const {
  const Qt::KeyboardModifiers m = e->modifiers();
  if (FHostKeys.contains(QKeySequence(e->keyCombination()))) return false;
  const bool ctrl = m & Qt::ControlModifier, alt = m & Qt::AltModifier;
  if (alt || (m & Qt::MetaModifier)) return ctrl && alt && !CharsOf(e).empty();  // AltGr types
  const int vk = VirtualKey(e);
  if (!ctrl) return vk != 0 || !CharsOf(e).empty();
  switch (vk) {
    case vkBack: case vkTab: case vkPrior: case vkNext: case vkEnd: case vkHome: case vkLeft: case vkUp:
    case vkRight: case vkDown: case vkInsert: case vkDelete: case vkF3:
    case 'A': case 'C': case 'F': case 'I': case 'U': case 'V': case 'X': case 'Y': case 'Z': return true;
    default: return vk >= '0' && vk <= '9';
  }
}

// The keys the editor acts on are its own even when the window has shortcuts
// on them; the rest go to the window's shortcuts first.
bool TvxSyntaxMemo::event(QEvent* e) {
  if (e->type() == QEvent::ShortcutOverride && ClaimsKey(static_cast<QKeyEvent*>(e))) {
    e->accept();
    return true;
  }
  return QAbstractScrollArea::event(e);
}

bool TvxSyntaxMemo::focusNextPrevChild(bool) { return false; }

void TvxSyntaxMemo::keyPressEvent(QKeyEvent* e) {
  const int vk = VirtualKey(e);
  const std::u32string chars = CharsOf(e);
  if (vk == 0 && chars.empty()) {
    QAbstractScrollArea::keyPressEvent(e);
    return;
  }
  if (vk != 0) FModel.KeyDown(vk, ShiftOf(e->modifiers()));
  for (char32_t c : chars) FModel.KeyPress(c);
  e->accept();
}

// Composed text (dead keys, input methods) is typed like keys.
void TvxSyntaxMemo::inputMethodEvent(QInputMethodEvent* e) {
  for (char32_t c : e->commitString().toUcs4()) FModel.KeyPress(c);
  e->accept();
}

QVariant TvxSyntaxMemo::inputMethodQuery(Qt::InputMethodQuery query) const {
  switch (query) {
    case Qt::ImEnabled: return true;
    case Qt::ImCursorRectangle: return CaretRect();
    case Qt::ImFont: return FTextAttr.Font;
    default: return QAbstractScrollArea::inputMethodQuery(query);
  }
}

void TvxSyntaxMemo::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::RightButton) {
    QMenu* menu = FHostMenu ? FHostMenu : FPopupMenu;
    menu->popup(e->globalPosition().toPoint());
    e->accept();
    return;
  }
  if (!hasFocus()) setFocus(Qt::MouseFocusReason);
  const TvxPoint cell = CellAt(e->position().toPoint());
  FModel.MouseDown(cell.X, cell.Y);
  e->accept();
}

void TvxSyntaxMemo::mouseMoveEvent(QMouseEvent* e) {
  if (!FModel.MouseIsDown()) return;
  const TvxPoint cell = CellAt(e->position().toPoint());
  FModel.MouseMove(cell.X, cell.Y);
}

void TvxSyntaxMemo::mouseReleaseEvent(QMouseEvent*) { FModel.MouseUp(); }

// Qt sends a double click in place of the second press; the first press has
// already placed the caret.
void TvxSyntaxMemo::mouseDoubleClickEvent(QMouseEvent* e) {
  if (e->button() == Qt::RightButton) return;
  FModel.DoubleClick();
}

// One wheel notch (120 units; finer devices add up) moves the bar by KWheel lines.
void TvxSyntaxMemo::wheelEvent(QWheelEvent* e) {
  FWheelRest += e->angleDelta().y();
  const int steps = FWheelRest / 120;
  FWheelRest -= steps * 120;
  if (steps != 0) {
    QScrollBar* bar = verticalScrollBar();
    bar->setValue(bar->value() - steps * bar->singleStep() * KWheel);
  }
  // A sideways wheel (or tilt) moves the horizontal bar when there is one.
  FWheelRestX += e->angleDelta().x();
  const int sideways = FWheelRestX / 120;
  FWheelRestX -= sideways * 120;
  if (sideways != 0 && FHorizontalBar) {
    QScrollBar* bar = horizontalScrollBar();
    bar->setValue(bar->value() - sideways * KWheel);
  }
  e->accept();
}

void TvxSyntaxMemo::focusInEvent(QFocusEvent* e) {
  QAbstractScrollArea::focusInEvent(e);
  RestartCaretBlink();
  viewport()->update();
}

void TvxSyntaxMemo::focusOutEvent(QFocusEvent* e) {
  QAbstractScrollArea::focusOutEvent(e);
  FCaretTimer.stop();
  FCaretOn = false;
  viewport()->update();
}

// Drops are taken from tree views only: the selected node's text is inserted at
// the cell under the drop point.
void TvxSyntaxMemo::dragEnterEvent(QDragEnterEvent* e) {
  if (qobject_cast<QTreeView*>(e->source()))
    e->acceptProposedAction();
  else
    e->ignore();
}

void TvxSyntaxMemo::dragMoveEvent(QDragMoveEvent* e) {
  if (qobject_cast<QTreeView*>(e->source()))
    e->acceptProposedAction();
  else
    e->ignore();
}

void TvxSyntaxMemo::dropEvent(QDropEvent* e) {
  if (DropFromTree(qobject_cast<QTreeView*>(e->source()), e->position().toPoint())) {
    e->acceptProposedAction();
    setFocus(Qt::OtherFocusReason);
  } else {
    e->ignore();
  }
}

// A tree without a selected node drops nothing.
bool TvxSyntaxMemo::DropFromTree(const QTreeView* tree, QPoint pixel) {
  const QModelIndex node = tree && tree->selectionModel() ? tree->selectionModel()->currentIndex() : QModelIndex();
  if (!node.isValid() || !tree->selectionModel()->isSelected(node)) return false;
  const TvxPoint cell = CellAt(pixel);
  FModel.DropText(cell.X, cell.Y, ToVxString(node.data(Qt::DisplayRole).toString()));
  return true;
}

}  // namespace vx
