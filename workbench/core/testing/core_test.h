// Test support for the workbench core.
//
// ScriptedScreen answers notices from a queue of button texts and records
// everything shown. CoreTest is a fixture that starts every test from a clean
// state, with a scripted screen installed and fatal exits turned into
// FatalError exceptions (whose what() is the message).
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/misc.h"
#include "core/screen.h"
#include "core/state.h"
#include "core/views.h"

namespace arbora {

class ScriptedScreen : public Screen {
 public:
  struct Shown {
    Notice notice;
    std::string answer;  // text of the button chosen
  };

  // Button texts to choose, one per notice, in order. When the queue is empty
  // the first button is chosen. An answer of one character that is one of
  // the notice's keys is that key typed in the notice ("\x03": Control-C).
  // An answer that is neither fails the test.
  std::deque<std::string> answers;

  std::vector<Shown> notices;
  std::vector<TreeWindow*> repaints;
  std::vector<TreeWindow*> shown_trees;  // show_tree calls
  std::vector<std::pair<TreeWindow*, std::string>> footers;
  std::vector<std::pair<TreeWindow*, std::string>> renames;  // corpus_renamed calls
  std::string output;
  std::vector<std::pair<TreeWindow*, WindowMenu>> menus;  // open_menu calls
  struct FrameCall {
    TreeWindow* window;
    FrameKind frame;
    bool shown;        // show_frame (else hide_frame)
    FramePlace place;  // for show_frame
  };
  std::vector<FrameCall> frames;
  std::vector<std::pair<TreeWindow*, FrameKind>> raised;  // raise_frame calls
  std::vector<TreeWindow*> fonts;                         // use_font calls
  View view_area;                                         // what view() gives; set_view moves it
  std::vector<Point> made_visible;
  std::vector<bool> busy;  // frames_busy calls
  // The query field as the link last showed it, and how often its value was
  // emptied.
  std::string query_label = "query:  ?-";
  bool query_active = false;
  int query_cleared = 0;
  std::vector<int> watched;  // descriptors being watched
  // Batch runs: batch_running calls, show_tree_number calls (the tree each
  // showed), batch box updates.
  std::vector<bool> batch_runs;
  std::vector<int> tree_numbers;
  int box_updates = 0;
  // With manual_batch set, continue_batch only notes that a step is due and
  // the test takes the steps (step_batch), doing what it likes between them;
  // otherwise the steps run at once.
  bool manual_batch = false;
  bool batch_due = false;

  int ask(const Notice& notice) override;
  void repaint(TreeWindow* window) override { repaints.push_back(window); }
  void show_foot(TreeWindow* window, const std::string& text) override {
    footers.emplace_back(window, text);
  }
  void append_output(const std::string& text) override { output += text; }
  void show_tree(TreeWindow* window) override { shown_trees.push_back(window); }
  void corpus_renamed(TreeWindow* window, const std::string& name) override {
    renames.emplace_back(window, name);
  }
  void open_menu(TreeWindow* window, WindowMenu menu) override { menus.emplace_back(window, menu); }
  void show_frame(TreeWindow* window, FrameKind frame, FramePlace place) override {
    frames.push_back({window, frame, true, place});
  }
  void hide_frame(TreeWindow* window, FrameKind frame) override {
    frames.push_back({window, frame, false, FramePlace::AT_MENU});
  }
  // A frame is shown when the last show_frame or hide_frame call on it showed it.
  bool frame_shown(TreeWindow* window, FrameKind frame) override;
  void raise_frame(TreeWindow* window, FrameKind frame) override {
    raised.emplace_back(window, frame);
  }
  void use_font(TreeWindow* window) override { fonts.push_back(window); }
  View view(TreeWindow*) override { return view_area; }
  void set_view(TreeWindow*, int x, int y) override {
    view_area.x = x;
    view_area.y = y;
  }
  void make_visible(TreeWindow*, int x, int y) override { made_visible.push_back({x, y}); }
  void frames_busy(TreeWindow*, bool on) override { busy.push_back(on); }
  void show_query(const std::string& label, bool active, bool clear_value) override {
    query_label = label;
    query_active = active;
    query_cleared += clear_value;
  }
  void watch_input(int fd) override;
  void unwatch_input(int fd) override;
  void batch_running(TreeWindow*, bool running) override { batch_runs.push_back(running); }
  void update_batch_box(TreeWindow*) override { ++box_updates; }
  void show_tree_number(TreeWindow* window) override;
  void continue_batch(TreeWindow* window) override;
  // Takes the step that is due; false when none was.
  bool step_batch(TreeWindow* window);

  // The event loop of a test: calls link_input for the watched descriptors
  // that are readable until `done` holds or `seconds` have passed; returns
  // whether `done` held.
  bool serve_until(const std::function<bool()>& done, double seconds = 30);

  // The texts of the notices shown, in order.
  std::vector<std::string> texts() const;
};

// Installs a hook under which error() and the other fatal exits throw
// FatalError instead of ending the process; restores the previous one.
class ThrowOnFatal {
 public:
  ThrowOnFatal();
  ~ThrowOnFatal();
  ThrowOnFatal(const ThrowOnFatal&) = delete;
  ThrowOnFatal& operator=(const ThrowOnFatal&) = delete;

 private:
  FatalHook previous_;
};

// A fresh folder for the files of one test, removed with everything in it at
// the end. With `enter` set it is also the current directory meanwhile (the
// grammar encoding writes there).
class ScratchDir {
 public:
  explicit ScratchDir(bool enter = false);
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::string& path() const { return path_; }
  // Writes `text` to the file `name` in the folder; returns its path.
  std::string file(const std::string& name, const std::string& text) const;
  // The path of `name` in the folder.
  std::string at(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
  std::string previous_;  // the directory to go back to, when entered
};

// The whole content of a file ("" when it cannot be read).
std::string slurp(const std::string& path);

// What `write` writes to a stream (a writer of the corpus or of the tables).
template <class F>
std::string written(F&& write) {
  char* data = nullptr;
  std::size_t size = 0;
  std::FILE* f = open_memstream(&data, &size);
  write(f);
  std::fclose(f);
  std::string out(data, size);
  std::free(data);
  return out;
}

// Stands in for the Prolog interpreter: two pipes installed as the link's
// own, as if an interpreter that has given its prompt ran. The test writes
// the interpreter's output a chunk at a time and reads the goals written to
// it. The pipes are closed at the end.
class ScriptedInterpreter {
 public:
  ScriptedInterpreter();
  ~ScriptedInterpreter();
  ScriptedInterpreter(const ScriptedInterpreter&) = delete;
  ScriptedInterpreter& operator=(const ScriptedInterpreter&) = delete;

  // The interpreter prints `chunk`, and the link reads it (read_it).
  void say(const std::string& chunk);
  // Everything written to the interpreter since the last call.
  std::string goals();
  // The interpreter's output ends, and the link reads that.
  void end_output();

 private:
  int goal_read_ = -1;     // the interpreter's standard input
  int output_write_ = -1;  // its standard output
};

// A tree as one line: "(S|s (NP DET/the N/man) VP/walks)"; a node with
// daughters in parentheses, a leaf as its label part alone.
std::string bracketed(const Node* node);

class CoreTest : public ::testing::Test {
 protected:
  CoreTest();
  ~CoreTest() override;

  // Reads a corpus given as text, as readcorpus reads a file.
  void read_text(const std::string& text);

  // The fatal message that running f raises, or "" when it raises none.
  template <class F>
  static std::string fatal_message(F&& f) {
    try {
      f();
    } catch (const FatalError& e) {
      return e.what();
    }
    return "";
  }

  // Fails the test with the first problems when the tables differ from a
  // recount of the corpus.
  static void expect_tables_exact(const std::string& when = "");

  ScriptedScreen screen_;

 private:
  ThrowOnFatal throw_on_fatal_;
  Screen* previous_screen_;
};

// A fixed-width font: every character 8 pixels wide, every string 10 high.
class FixedFont : public TreeFont {
 public:
  int string_width(std::string_view s) const override { return 8 * static_cast<int>(s.size()); }
  int string_height(std::string_view) const override { return 10; }
};

// A tree window in the core alone: the fixed font, default sizes, no pending
// copy and no Prolog link state. Its windows are open tree windows
// (tree_windows()) while the test runs. Every test ends with the statistics
// checked against a full recount of the corpus.
class TreeWindowTest : public CoreTest {
 protected:
  TreeWindowTest();
  ~TreeWindowTest() override;
  void TearDown() override;

  // Lays the window's tree out (as its repaint does).
  void lay_out(TreeWindow* window = nullptr);

  // Another window on the same corpus (owned by the fixture).
  TreeWindow* another_window();

  // The n-th node of tree `tree` in pre-order (0 is the root).
  static Node* nth(int tree, int n);
  // Where the labels of a laid-out node are drawn: its syntactic tag's
  // baseline, its semantic line's baseline, and its word's baseline.
  Point syntactic_point(const Node* node) const;
  Point semantic_point(const Node* node) const;
  Point word_point(const Node* node) const;

  // Mouse clicks and keys on the window's canvas.
  void click(int button, Point at, bool control = false, TreeWindow* window = nullptr);
  void key(int code, TreeWindow* window = nullptr);

  FixedFont font_;
  TreeWindow window_;
  std::vector<std::unique_ptr<TreeWindow>> others_;
};

}  // namespace arbora
