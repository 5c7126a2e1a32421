// The core's only way to talk to the screen.
//
// The window layer implements Screen; the tests use ScriptedScreen
// (testing/core_test.h); programs without a window use the headless
// screen installed by default. Later parts of the workbench add operations.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace arbora {

struct Node;
struct TreeWindow;  // one tree window; defined with the window state

// A point of a tree window's drawing, in canvas pixels.
struct Point {
  int x = 0;
  int y = 0;
};

// The command frames of a tree window that the core opens. What they show
// comes from the window's record (views.h): the tag editor's text and title,
// a selector's title and rows, the search keys, the tree sizes, the syntax
// editor's text, the syntactic tag editor's text and title, the predicate
// requestor's predicate. The LaTeX requestor keeps the file name typed last.
enum class FrameKind {
  TAG_EDITOR,
  CATEGORY_SELECTOR,
  LEXICAL_SELECTOR,
  SIZE_CONTROLLER,
  SEARCH_BOX,
  SYNTAX_EDITOR,
  SYN_TAG_EDITOR,
  LATEX_REQUESTOR,
  PRED_REQUESTOR,
  BATCH_BOX,
  FILE_REQUESTOR,
  RESULTS_REQUESTOR
};

// A notice: a short message with buttons, shown in a tree window (or in the
// main frame when `window` is null), pointing at `node` when one is given, or
// else at the drawing point `at` (where the pointer was).
struct Notice {
  TreeWindow* window = nullptr;
  const Node* node = nullptr;
  std::string text;
  std::vector<std::string> buttons{"Ok"};
  bool beep = true;
  std::optional<Point> at;
  // Characters that, typed in the notice, choose a button: (character,
  // index). An index one past the last button closes the notice with that
  // index (a trigger that is no button: Control-C in a batch evaluation's
  // notice).
  std::vector<std::pair<char, int>> keys;
  // A notice of the main frame placed 10 pixels right of and below the query
  // field (the Prolog link's notices).
  bool at_query_field = false;
  // Shown over this command frame of the window (the syntax editor's own
  // notice) instead of over the tree window.
  std::optional<FrameKind> over;
};

// The pop-up menus of a tree window.
enum class WindowMenu { SEMANTIC_TAG, SUBTREES, PREFERENCES };

// Where a frame opens: where the window's last menu was opened, or at a
// button (the panel's "Search" or "Batch", or "Where?" of one of the two
// selectors).
enum class FramePlace {
  AT_MENU,
  AT_SEARCH_BUTTON,
  AT_CATEGORY_WHERE,
  AT_LEXICAL_WHERE,
  AT_BATCH_BUTTON
};

// The visible part of a tree window's drawing: its start and size, and the
// size of the whole drawing area.
struct View {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  int drawing_width = 0;
  int drawing_height = 0;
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

  // Opens a menu of the window where the pointer is; the node it serves is in
  // the window's record (tag_menu_node, subtree_menu_node).
  virtual void open_menu(TreeWindow* /*window*/, WindowMenu /*menu*/) {}
  // Fills a command frame from the window's record and shows it.
  virtual void show_frame(TreeWindow* /*window*/, FrameKind /*frame*/, FramePlace /*place*/) {}
  virtual void hide_frame(TreeWindow* /*window*/, FrameKind /*frame*/) {}
  // Whether a command frame of the window is shown, and bringing it to the
  // front as it is (its contents untouched).
  virtual bool frame_shown(TreeWindow* /*window*/, FrameKind /*frame*/) { return false; }
  virtual void raise_frame(TreeWindow* /*window*/, FrameKind /*frame*/) {}
  // Finds the font of the window's font name at its font scale and makes it
  // the window's font; a name that cannot be found prints "\nCannot use font:
  // %s!\n" on standard error and gives the frame's own font.
  virtual void use_font(TreeWindow* /*window*/) {}
  // The visible part of the window's drawing, and scrolling it.
  virtual View view(TreeWindow* /*window*/) { return {}; }
  virtual void set_view(TreeWindow* /*window*/, int /*x*/, int /*y*/) {}
  // Scrolls so that the drawing point is in view (the middle of the view
  // when it was outside), then repaints.
  virtual void make_visible(TreeWindow* window, int /*x*/, int /*y*/) { repaint(window); }

  // Marks the main frame and every frame it owns busy (or not busy).
  virtual void frames_busy(TreeWindow* /*window*/, bool /*busy*/) {}
  // A long piece of work (`task`) has done `done` of `total` steps.
  virtual void progress(const std::string& /*task*/, int /*done*/, int /*total*/) {}

  // Batch runs (batch.h). A run of the window's batch box starts or ends:
  // every frame of the workbench but the batch box is busy (a tree canvas
  // still takes Control-C), the batch box's items are inactive and its
  // "Abort" active, and the window's canvas is cleared until its tree is
  // shown again; at the end all of that is undone.
  virtual void batch_running(TreeWindow* /*window*/, bool /*running*/) {}
  // The batch box's widgets show window->batch (values, limits, the count,
  // which items are active).
  virtual void update_batch_box(TreeWindow* /*window*/) {}
  // The "Tree #" slider shows the window's current tree; nothing is drawn.
  virtual void show_tree_number(TreeWindow* /*window*/) {}
  // Calls batch_step(window) until it returns false. A screen with an event
  // loop calls it once per turn of the loop, after the events waiting (the
  // batch box's "Abort", Control-C) have been handled; this one calls it in
  // a plain loop.
  virtual void continue_batch(TreeWindow* window);

  // The Prolog link (pipe.h): shows the query field with its label, active or
  // not, and empties its value when asked.
  virtual void show_query(const std::string& /*label*/, bool /*active*/, bool /*clear_value*/) {}
  // Calls link_input(fd) (pipe.h) whenever the descriptor is readable, from
  // the event loop, until unwatched. Watching a descriptor twice is watching
  // it once.
  virtual void watch_input(int /*fd*/) {}
  virtual void unwatch_input(int /*fd*/) {}
};

// Without a window: notices are written to standard error and answered with
// their first button; output goes to standard output; progress goes to
// standard error when that is a terminal; repaints do nothing.
class HeadlessScreen : public Screen {
 public:
  int ask(const Notice& notice) override;
  void repaint(TreeWindow*) override {}
  void show_foot(TreeWindow*, const std::string&) override {}
  void append_output(const std::string& text) override;
  void progress(const std::string& task, int done, int total) override;
};

// The answer that Escape and the window's close box give to a notice: the
// one that stops or changes nothing. That is the first of "Cancel", "No,
// cancel that", "No", "Ok" and "Go back" that the notice has ("Replace?" and
// "Copy this annotation?" are cancelled, "Search again?" answered "No",
// "Found" "Ok"); a notice with none of them ("Terminal" / "Non-terminal")
// gets its first button, its default.
int escape_answer(const std::vector<std::string>& buttons);

// Notice and footer texts as shown on the screen. The system's texts mark an
// indented continuation line with an escape character (code 27) between line
// breaks, followed by blanks and tabs; on the screen the escape character,
// the empty line it stands on and the indentation go, a tab is a blank and
// other control characters are dropped. In a notice a line break before the
// mark stays; a footer is one line: every line break becomes a blank, and a
// run of blanks one blank.
std::string notice_display_text(const std::string& text);
std::string footer_display_text(const std::string& text);

// The screen in use (the headless one until another is installed).
Screen& screen();

// Installs `s` (null restores the headless screen); returns the previous one.
Screen* set_screen(Screen* s);

}  // namespace arbora
