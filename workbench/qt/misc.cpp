// Window helpers shared by the handlers: busy marks and placing frames where
// a menu was opened.
#include <QApplication>

#include "core/views.h"
#include "qt/views.h"

namespace arbora {

void all_frames_busy(TreeWindow* window, bool busy) {
  if (!window || !window->frame) return;
  MainFrame& main = window->frame->main_frame();
  std::vector<QWidget*> frames{&main};
  for (TreeFrame* frame : main.tree_frames()) {
    frames.push_back(frame);
    for (QObject* child : frame->children())
      if (auto* command = qobject_cast<CommandFrame*>(child)) frames.push_back(command);
  }
  for (QWidget* frame : frames) {
    frame->setEnabled(!busy);
    if (busy)
      frame->setCursor(Qt::BusyCursor);
    else
      frame->unsetCursor();
  }
}

void batch_frames_busy(TreeWindow* window, bool busy) {
  if (!window || !window->frame) return;
  MainFrame& main = window->frame->main_frame();
  auto mark = [busy](QWidget* w) {
    if (busy)
      w->setCursor(Qt::BusyCursor);
    else
      w->unsetCursor();
  };
  // The main frame's own items; disabling the frame would disable the tree
  // frames it owns.
  main.set_panel_active(!busy);
  mark(&main);
  for (TreeFrame* frame : main.tree_frames()) {
    // The panel goes; the canvas stays for Control-C (the core lets nothing
    // else through while a run is active).
    frame->set_panel_active(!busy);
    mark(frame);
    for (QObject* child : frame->children())
      if (auto* command = qobject_cast<CommandFrame*>(child))
        if (!window->frame->is_batch_box(command)) {
          command->setEnabled(!busy);
          mark(command);
        }
  }
}

void position_frame_from_menu(QWidget* frame, TreeWindow* window) {
  frame->move(window->frame->menu_point());
  frame->show();
  frame->raise();
}

}  // namespace arbora
