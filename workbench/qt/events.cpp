// Mouse buttons and keys of a tree canvas, handed to the core's event handler
// (core/events.h), and the file requestor's action of "Save as".
//
// Buttons: left, middle and right. Keys: the arrow keys, "+" and Page Up, "-"
// and Page Down are the core's keys R8, R14, R10, R12, R9 and R15 (scrolling
// and scale); Control-C is character 3.
#include "core/events.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

#include "core/writetrees.h"
#include "qt/views.h"

namespace arbora {

void TreeCanvas::mousePressEvent(QMouseEvent* event) {
  CanvasEvent e;
  e.type = CanvasEvent::BUTTON;
  switch (event->button()) {
    case Qt::LeftButton:
      e.button = LEFT_BUTTON;
      break;
    case Qt::MiddleButton:
      e.button = MIDDLE_BUTTON;
      break;
    case Qt::RightButton:
      e.button = RIGHT_BUTTON;
      break;
    default:
      QWidget::mousePressEvent(event);
      return;
  }
  const QPoint p = event->position().toPoint();
  e.at = {p.x(), p.y()};
  e.control = event->modifiers() & Qt::ControlModifier;
  frame_.menu_point = event->globalPosition().toPoint();  // where a menu opens
  events(&frame_.window(), e);
}

void TreeCanvas::keyPressEvent(QKeyEvent* event) {
  CanvasEvent e;
  e.type = CanvasEvent::KEY;
  switch (event->key()) {
    case Qt::Key_Left:
      e.key = KEY_R10_LEFT;
      break;
    case Qt::Key_Right:
      e.key = KEY_R12_RIGHT;
      break;
    case Qt::Key_Up:
      e.key = KEY_R8_UP;
      break;
    case Qt::Key_Down:
      e.key = KEY_R14_DOWN;
      break;
    case Qt::Key_Plus:
      e.key = '+';
      break;
    case Qt::Key_PageUp:
      e.key = KEY_R9_PAGE_UP;
      break;
    case Qt::Key_Minus:
      e.key = '-';
      break;
    case Qt::Key_PageDown:
      e.key = KEY_R15_PAGE_DOWN;
      break;
    case Qt::Key_C:
      if (event->modifiers() & Qt::ControlModifier) {
        e.key = KEY_CONTROL_C;
        break;
      }
      [[fallthrough]];
    default:
      QWidget::keyPressEvent(event);
      return;
  }
  events(&frame_.window(), e);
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
