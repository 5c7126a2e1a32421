// The window layer of the workbench (Qt 6 Widgets), module by module:
//   main_frame.h     the main frame "ARBORA" with its output window
//   tree_frame.h     a tree window: panel, canvas, command frames, menus
//   canvas.h         the canvas, fonts, colours and the painter
//   command_frame.h  command frames and sliders
//   notices.h        how notices are shown and where they open
//   qt_screen.h      the core's screen on the widgets
//   events.h         mouse buttons and keys turned into the core's codes
//   misc.h           busy marks and placing frames
// Handlers of one core module live in the source of the same name
// (button.cpp, menucall.cpp, batch.cpp, ...).
#pragma once

#include "qt/canvas.h"
#include "qt/command_frame.h"
#include "qt/events.h"
#include "qt/main_frame.h"
#include "qt/misc.h"
#include "qt/notices.h"
#include "qt/qt_screen.h"
#include "qt/tree_frame.h"
