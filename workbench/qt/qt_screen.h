// The core's screen (core/screen.h) on the widgets: notices, repaints,
// footers, output, command frames, menus, views, batch runs and the Prolog
// link's descriptors go to the main frame and the tree frames.
#pragma once

#include <map>
#include <string>

#include "core/screen.h"

class QSocketNotifier;

namespace arbora {

class MainFrame;

class QtScreen : public Screen {
 public:
  explicit QtScreen(MainFrame& main) : main_(main) {}
  int ask(const Notice& notice) override;
  // Repaints the window, and every other window that shows the same tree
  // (an edit changes what they show too).
  void repaint(TreeWindow* window) override;
  void show_foot(TreeWindow* window, const std::string& text) override;
  void append_output(const std::string& text) override;
  void show_tree(TreeWindow* window) override;
  // Every tree window takes the new name as its title: each "Save" writes to
  // it.
  void corpus_renamed(TreeWindow* window, const std::string& name) override;
  void open_menu(TreeWindow* window, WindowMenu menu) override;
  void show_frame(TreeWindow* window, FrameKind frame, FramePlace place) override;
  void hide_frame(TreeWindow* window, FrameKind frame) override;
  bool frame_shown(TreeWindow* window, FrameKind frame) override;
  void raise_frame(TreeWindow* window, FrameKind frame) override;
  void use_font(TreeWindow* window) override;
  View view(TreeWindow* window) override;
  void set_view(TreeWindow* window, int x, int y) override;
  void make_visible(TreeWindow* window, int x, int y) override;
  void frames_busy(TreeWindow* window, bool busy) override;
  // Batch runs (qt/batch.cpp).
  void batch_running(TreeWindow* window, bool running) override;
  void update_batch_box(TreeWindow* window) override;
  void show_tree_number(TreeWindow* window) override;
  void continue_batch(TreeWindow* window) override;
  // The Prolog link (qt/pipe.cpp).
  void show_query(const std::string& label, bool active, bool clear_value) override;
  void watch_input(int fd) override;
  void unwatch_input(int fd) override;

 private:
  // Hands a readable descriptor to the link. No other descriptor of the link
  // is served meanwhile, also not from the event loop of a notice it shows.
  void serve(int fd);

  MainFrame& main_;
  std::map<int, QSocketNotifier*> notifiers_;  // children of the main frame
  bool serving_ = false;
};

}  // namespace arbora
