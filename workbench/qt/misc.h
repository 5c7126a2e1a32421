// Window helpers shared by the handlers: busy marks, and placing and hiding
// command frames.
#pragma once

class QWidget;

namespace arbora {

struct TreeWindow;

// Marks the main frame and every frame it owns busy (or not busy).
void all_frames_busy(TreeWindow* window, bool busy);
// The same for a batch run of `window`'s batch box: the box stays usable
// (its "Abort"), and the tree canvases still take keys (Control-C).
void batch_frames_busy(TreeWindow* window, bool busy);
// Places a command frame where the window's last menu was opened and shows it.
void position_frame_from_menu(QWidget* frame, TreeWindow* window);
// Places a command frame at a button of the window and shows it.
void position_frame_from_button(QWidget* frame, QWidget* button);
// Hides a command frame.
void cancel(QWidget* frame);

}  // namespace arbora
