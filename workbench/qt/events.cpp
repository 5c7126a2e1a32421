// Mouse and key events of a tree canvas, and the file requestor's action of
// "Save as".
//
// Keys: the arrow keys scroll the canvas by 16 pixels; "+" and Page Up show
// the next tree, "-" and Page Down the previous one (the keypad keys R9 and
// R15 of the original keyboard). The right button on the canvas opens the
// "Preferences" menu; the node menus come with the node editing.
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include "core/state.h"
#include "core/writetrees.h"
#include "qt/views.h"

namespace arbora {

namespace {

// Moves a scrollbar 16 pixels, within its range.
void adjust_view(QScrollBar* bar, int step) {
  bar->setValue(std::clamp(bar->value() + step, bar->minimum(), bar->maximum()));
}

}  // namespace

void TreeCanvas::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) {
    frame_.menu_point = event->globalPosition().toPoint();
    frame_.preferences_menu->popup(frame_.menu_point);
  }
}

void TreeCanvas::keyPressEvent(QKeyEvent* event) {
  QScrollBar* h = frame_.scroll->horizontalScrollBar();
  QScrollBar* v = frame_.scroll->verticalScrollBar();
  switch (event->key()) {
    case Qt::Key_Left:
      adjust_view(h, -16);
      break;
    case Qt::Key_Right:
      adjust_view(h, 16);
      break;
    case Qt::Key_Up:
      adjust_view(v, -16);
      break;
    case Qt::Key_Down:
      adjust_view(v, 16);
      break;
    case Qt::Key_Plus:
    case Qt::Key_PageUp:
      if (frame_.next_button) frame_.next();
      break;
    case Qt::Key_Minus:
    case Qt::Key_PageDown:
      if (frame_.previous_button) frame_.previous();
      break;
    default:
      QWidget::keyPressEvent(event);
  }
}

// "Save as": writes the corpus under the typed name in the chosen format;
// "No" at the overwrite question brings the requestor back with the name.
void TreeFrame::save_to_name_action() {
  const std::string name = file_name->text().toStdString();
  const std::string format = write_in->currentText().toStdString();
  file_requestor->hide();
  if (save_to_name(&window_, name, format) == SaveOutcome::REQUESTOR_AGAIN)
    position_frame_from_button(file_requestor, save_as_button);
}

}  // namespace arbora
