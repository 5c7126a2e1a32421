// The core's only way to talk to the screen.
//
// The window layer implements Screen; the tests use ScriptedScreen
// (testing/scripted_screen.h); programs without a window use the headless
// screen installed by default. Later parts of the workbench add operations.
#pragma once

#include <string>
#include <vector>

namespace arbora {

struct Node;
struct TreeWindow;  // one tree window; defined with the window state

// A notice: a short message with buttons, shown in a tree window (or in the
// main frame when `window` is null), pointing at `node` when one is given.
struct Notice {
  TreeWindow* window = nullptr;
  const Node* node = nullptr;
  std::string text;
  std::vector<std::string> buttons{"Ok"};
  bool beep = true;
};

class Screen {
 public:
  virtual ~Screen() = default;

  // Shows the notice and waits for the answer: the index of the chosen button.
  virtual int ask(const Notice& notice) = 0;
  // Lays out and draws the window's tree again.
  virtual void repaint(TreeWindow* window) = 0;
  // Sets the left footer of the window's frame.
  virtual void show_foot(TreeWindow* window, const std::string& text) = 0;
  // Appends text to the main frame's output window.
  virtual void append_output(const std::string& text) = 0;
  // Brings the window in line with its current tree: "Previous" inactive on
  // the first tree, "Next" on the last, the "Tree #" slider at the tree's
  // number, both scrollbars at their start; then repaints.
  virtual void show_tree(TreeWindow* window) { repaint(window); }
  // The corpus was saved under a new name (state.CORPUS): the main window's
  // button shows edit_button_label(name) (writetrees.h), and the window that
  // saved it takes the name as its title.
  virtual void corpus_renamed(TreeWindow* /*window*/, const std::string& /*name*/) {}
};

// Without a window: notices are written to standard error and answered with
// their first button; output goes to standard output; repaints do nothing.
class HeadlessScreen : public Screen {
 public:
  int ask(const Notice& notice) override;
  void repaint(TreeWindow*) override {}
  void show_foot(TreeWindow*, const std::string&) override {}
  void append_output(const std::string& text) override;
};

// The screen in use (the headless one until another is installed).
Screen& screen();

// Installs `s` (null restores the headless screen); returns the previous one.
Screen* set_screen(Screen* s);

}  // namespace arbora
