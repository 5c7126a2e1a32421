/*
 * Translates Qt's mouse buttons and keys into the core's codes, holding no state between calls.
 * The two canvas functions fill a fresh CanvasEvent and return an empty optional for input their
 * switch does not list. selector_key has no such empty result: it tries the named keys, then the
 * typed text, then an offset key code.
 */
#include "qt/events.h"

namespace arbora {

std::optional<CanvasEvent> canvas_button(Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
                                         QPoint at) {
  CanvasEvent e;
  e.type = CanvasEvent::BUTTON;
  switch (button) {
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
      return std::nullopt;
  }
  e.at = {at.x(), at.y()};
  e.control = modifiers.testFlag(Qt::ControlModifier);
  return e;
}

std::optional<CanvasEvent> canvas_key(int key, Qt::KeyboardModifiers modifiers) {
  CanvasEvent e;
  e.type = CanvasEvent::KEY;
  switch (key) {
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
      // Only the Control bit is tested, so Control-Shift-C counts too, while a plain C gives no
      // event.
      if (!modifiers.testFlag(Qt::ControlModifier)) return std::nullopt;
      e.key = KEY_CONTROL_C;
      break;
    default:
      return std::nullopt;
  }
  return e;
}

int selector_key(int key, const QString& text) {
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return KEY_RETURN;
    case Qt::Key_Escape:
      return KEY_ESCAPE;
    case Qt::Key_Up:
      return KEY_R8_UP;
    case Qt::Key_Down:
      return KEY_R14_DOWN;
    default:
      break;
  }
  if (text.size() == 1 && text[0].unicode() < 128) return text[0].unicode();
  // The offset lifts the code above the ASCII range: key 0x41 without text gives 0x2041. Adding
  // one constant keeps different keys apart.
  return 0x2000 + key;
}

}  // namespace arbora
