// Mouse buttons and keys of the window layer turned into the core's codes
// (core/events.h). Pure functions of the event's data, so that the mapping
// is tested without a window.
#pragma once

#include <QPoint>
#include <QString>
#include <Qt>
#include <optional>

#include "core/events.h"

namespace arbora {

// A button pressed on a tree canvas at `at` (canvas pixels): the left,
// middle and right buttons, with Control held or not; other buttons give
// nothing.
std::optional<CanvasEvent> canvas_button(Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
                                         QPoint at);

// A key pressed on a tree canvas: the arrow keys (also those of the keypad)
// are the keys R8 (up), R14 (down), R10 (left) and R12 (right); "+" and Page
// Up are "+" and R9, "-" and Page Down "-" and R15; Control-C is character 3.
// Other keys give nothing.
std::optional<CanvasEvent> canvas_key(int key, Qt::KeyboardModifiers modifiers);

// The core's code of a key on an annotation selector: Return (also Enter),
// Escape, Up (R8) and Down (R14); a key that types one ASCII character is
// that character ("8", "2"); any other key a code of its own above them all.
int selector_key(int key, const QString& text);

}  // namespace arbora
