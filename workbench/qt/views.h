// The window layer of the workbench (Qt 6 Widgets): the main frame "ARBORA"
// with its output window, the tree windows with their panels, canvases,
// command frames and menus, and the screen through which the core talks to
// them.
//
// Ownership: the main frame owns every tree frame (Qt children with their own
// top-level windows); a tree frame owns its TreeWindow record, its command
// frames and its menus. Destroying the main frame ("Quit") destroys them all.
// Widgets get their collaborators (the notice runner) through their
// constructors; only widgets show dialogs.
#pragma once

#include <QComboBox>
#include <QDialog>
#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QMainWindow>
#include <QPen>
#include <QPointer>
#include <QSlider>
#include <QString>
#include <QWidget>
#include <array>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/screen.h"
#include "core/views.h"

class QCheckBox;
class QHBoxLayout;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QSocketNotifier;
class QSpinBox;
class QVBoxLayout;

namespace arbora {

class MainFrame;
class TreeFrame;

// ---- Notices ----------------------------------------------------------------

// Shows a notice over `parent`, near the global point `at` when it is given
// (not null), and returns the index of the button chosen.
class NoticeRunner {
 public:
  virtual ~NoticeRunner() = default;
  virtual int run(QWidget* parent, const Notice& notice, const QPoint* at) = 0;
};

// The real notices: a message box with the notice's buttons in order; the
// first is the default; Escape chooses "Cancel" when there is one, else the
// default; the notice's keys choose their buttons.
class MessageBoxRunner : public NoticeRunner {
 public:
  int run(QWidget* parent, const Notice& notice, const QPoint* at) override;
};

// ---- Fonts ------------------------------------------------------------------

// Finds the font of a workbench font name ("lucidasans-bold", "times-italic",
// ...) at a font scale (0 small ... 3 large). A name without an installed
// match prints "\nCannot use font: NAME!\n" on standard error and gives
// `fallback`. Returns true when the name was found.
bool find_font(const std::string& name, int scale, const QFont& fallback, QFont& font);

// Pixel size of each font scale.
int font_pixel_size(int scale);

// String dimensions of a QFont, with the widths of labels cached (labels are
// measured at every layout).
class QtFont : public TreeFont {
 public:
  explicit QtFont(const QFont& font) : font_(font), metrics_(font) {}
  void set(const QFont& font);
  const QFont& font() const { return font_; }
  int string_width(std::string_view s) const override;
  int string_height(std::string_view s) const override;

 private:
  QFont font_;
  QFontMetrics metrics_;
  // Widths by text, looked up without copying the text (the layout asks for
  // every label of a tree at every repaint).
  struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  mutable std::unordered_map<std::string, int, TextHash, std::equal_to<>> widths_;
};

// Draws the core's tree drawing with a QPainter in the normal colours
// (foreground on background) or the inverse ones. Strings and lines wholly
// outside `visible` (drawing coordinates) are left out: a large tree's canvas
// is repainted a window at a time.
class QtPainter : public TreePainter {
 public:
  QtPainter(QPainter& painter, const QtFont& font, const QRect& visible, const QColor& foreground,
            const QColor& background, int line_thickness);
  void draw_string(int x, int y, std::string_view s, bool inverse) override;
  void draw_line(int x1, int y1, int x2, int y2) override;
  void fill_rect(int x, int y, int width, int height) override;

 private:
  QPainter& painter_;
  const QtFont& font_;
  QRect visible_;
  int ascent_, descent_;
  QColor foreground_, background_;
  QPen line_pen_;
};

// ---- Small widgets ----------------------------------------------------------

// A labelled slider that shows its value and its range.
class Slider : public QWidget {
  Q_OBJECT
 public:
  Slider(const QString& label, int minimum, int maximum, int value, int width, QWidget* parent);
  int value() const;
  void setValue(int v);  // without notifying
  void setRange(int minimum, int maximum);
  QSlider* slider() { return slider_; }

 signals:
  void valueChanged(int value);

 private:
  QSlider* slider_;
  QLabel* shown_;
  QLabel* minimum_;
  QLabel* maximum_;
};

// A command frame: a small window owned by a tree frame, hidden until a
// handler shows it, whose items stand 18 pixels from the left, row after row.
class CommandFrame : public QDialog {
  Q_OBJECT
 public:
  CommandFrame(const QString& title, QWidget* owner);

  // Starts a new row; `close` puts it 5 pixels below the previous one.
  QHBoxLayout* row(bool close = false);
  QLabel* message(const QString& text, bool close = false, bool bold = false);
  QLineEdit* text_field(const QString& label, int shown, int stored, bool close = false);
  QPushButton* button(const QString& text, QHBoxLayout* in);
  Slider* slider(const QString& label, int minimum, int maximum, int value, int width,
                 bool close = false);
  QCheckBox* check_box(const QString& label, bool on, QHBoxLayout* in);
  QComboBox* choice(const QString& label, const QStringList& items, QHBoxLayout* in);
  QListWidget* list(int rows, int width);

 private:
  QVBoxLayout* rows_;
};

// ---- Tree windows -----------------------------------------------------------

// The drawing area of a tree window.
// Mouse buttons and keys go to the core's event handler (core/events.h).
class TreeCanvas : public QWidget {
  Q_OBJECT
 public:
  explicit TreeCanvas(TreeFrame& frame);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  TreeFrame& frame_;
};

class TreeFrame : public QMainWindow {
  Q_OBJECT
 public:
  TreeFrame(MainFrame& main, NoticeRunner& notices);
  ~TreeFrame() override;

  TreeWindow& window() { return window_; }
  MainFrame& main_frame() { return main_; }

  // Lays the current tree out, shows its checked flag, sets TREE_CHECKED,
  // sizes the drawing area and has the canvas drawn.
  void tree_GUI_repaint();
  // Panel and scrollbars in line with the current tree, then a repaint.
  void show_tree();
  // Draws the laid-out tree (the canvas's paint handler) where it meets
  // `visible`.
  void draw(QPainter& painter, const QRect& visible);
  // Scrolls so that the canvas point is in view and repaints.
  void make_visible(int x, int y);
  void set_foot(const QString& text);
  QString foot() const;
  // Sets the window's font from its font name and scale (with the fallback).
  void set_font_from_name();
  // Global position of a canvas point.
  QPoint canvas_point(int x, int y) const;
  // Shows a notice in this window.
  int notice(const Notice& n, const QPoint* at = nullptr);
  // The command frames the core opens (screen.h): filled from the window's
  // record, then shown at their place.
  QWidget* command_frame(FrameKind kind);
  void show_frame(FrameKind kind, FramePlace place);
  // The core's view of the canvas: the visible part and the drawing's size.
  View view() const;
  void set_view(int x, int y);

  // The panel; items absent for a corpus of one tree are null.
  QWidget* panel = nullptr;
  QPushButton* close_button = nullptr;
  QPushButton* save_button = nullptr;
  QPushButton* save_as_button = nullptr;
  QPushButton* next_button = nullptr;
  QPushButton* previous_button = nullptr;
  QPushButton* propose_button = nullptr;
  QPushButton* search_button = nullptr;
  QPushButton* batch_button = nullptr;
  Slider* tree_slider = nullptr;
  QCheckBox* check_box = nullptr;
  QScrollArea* scroll = nullptr;
  TreeCanvas* canvas = nullptr;

  // Command frames, in the order they are created.
  CommandFrame* tag_editor = nullptr;
  CommandFrame* syntax_editor = nullptr;
  CommandFrame* syn_tag_editor = nullptr;
  CommandFrame* file_requestor = nullptr;
  CommandFrame* pred_requestor = nullptr;
  CommandFrame* latex_requestor = nullptr;
  CommandFrame* category_selector = nullptr;
  CommandFrame* lexical_selector = nullptr;
  CommandFrame* size_controller = nullptr;
  CommandFrame* search_box = nullptr;
  CommandFrame* batch_box = nullptr;
  CommandFrame* results_requestor = nullptr;

  // The file requestor's items and the action its "Ok" runs.
  QLineEdit* file_name = nullptr;
  QComboBox* write_in = nullptr;
  QPushButton* file_ok = nullptr;
  std::function<void()> file_action;

  // The tag editor's field and "Ok".
  QLineEdit* tag_field = nullptr;
  QPushButton* tag_ok = nullptr;

  // The syntax editor's text and buttons, the syntactic tag editor's field
  // and "Ok", the LaTeX requestor's field and "Ok".
  QPlainTextEdit* syntax_text = nullptr;
  QPushButton* syntax_ok = nullptr;
  QPushButton* syntax_help = nullptr;
  QPushButton* syntax_cancel = nullptr;
  QLineEdit* syn_tag_field = nullptr;
  QPushButton* syn_tag_ok = nullptr;
  QLineEdit* latex_field = nullptr;
  QPushButton* latex_ok = nullptr;

  // The predicate requestor's field and "Ok".
  QLineEdit* pred_field = nullptr;
  QPushButton* pred_ok = nullptr;

  // The two annotation selectors: lists, "Ok" and "Where?".
  QListWidget* category_list = nullptr;
  QListWidget* lexical_list = nullptr;
  QPushButton* category_ok = nullptr;
  QPushButton* category_where = nullptr;
  QPushButton* lexical_ok = nullptr;
  QPushButton* lexical_where = nullptr;

  // "Search & Replace": the keys, "Replace ", "with:", the three boxes and
  // the buttons "Search", "Replace", "Replace all".
  QLineEdit* search_syntactic = nullptr;
  QLineEdit* search_lexical = nullptr;
  QLineEdit* search_semantic = nullptr;
  QComboBox* search_replace = nullptr;
  QLineEdit* search_with = nullptr;
  QCheckBox* search_complete = nullptr;
  QCheckBox* search_prompt = nullptr;
  QCheckBox* search_start_here = nullptr;
  std::array<QPushButton*, 3> search_actions{};

  // "Tree Size Controls": vertical gap, sister distance, label distance,
  // line thickness + 1.
  std::array<Slider*, 4> size_sliders{};
  QPushButton* apply_button = nullptr;
  QPushButton* reset_button = nullptr;

  // The batch box ("Batch processing"): its record is window().batch, kept
  // in step with these items; the action buttons in their order; and the
  // results requestor's field and "Ok".
  QComboBox* batch_tree_type = nullptr;
  QComboBox* batch_selection_type = nullptr;
  Slider* batch_from = nullptr;
  Slider* batch_to = nullptr;
  QLabel* batch_amount = nullptr;
  QLabel* batch_random_label = nullptr;
  Slider* batch_random = nullptr;
  QLabel* batch_seed_label = nullptr;
  QSpinBox* batch_seed = nullptr;
  std::vector<QPushButton*> batch_actions;
  QPushButton* write_selection_button = nullptr;
  QPushButton* proposetest_button = nullptr;
  QPushButton* batch_abort = nullptr;
  QPushButton* batch_cancel = nullptr;
  QLineEdit* results_name = nullptr;
  QPushButton* results_ok = nullptr;

  QMenu* tag_menu = nullptr;
  QMenu* subtree_menu = nullptr;
  QMenu* preferences_menu = nullptr;
  QPoint menu_point;  // where the last menu was opened (global)

 public slots:
  // The panel's buttons and items.
  void quit();
  void save();
  void save_as();
  void next();
  void previous();
  void current_proc(int value);
  void checked(bool value);
  // The file requestor's "Ok" and Return: runs the installed action.
  void which_save_as();
  // "Apply" and "Reset" of "Tree Size Controls".
  void set_sizes();
  void reset_sizes();
  // The "Preferences" menu.
  void styles(const QString& name);
  void sizes(const QString& entry);
  void controls();
  void show_punc(bool show);
  // The tag editor's "Ok" and Return.
  void set_tag();
  // "edit syntax" and "Export to LaTeX" of the "Subtrees" menu.
  void edit_syntax();
  void show_latex_requestor();
  // The syntax editor's "Ok", "Help" and "Cancel" (also its window closing),
  // the syntactic tag editor's "Ok" and Return, the LaTeX requestor's "Ok"
  // and Return.
  void read_editor();
  void edit_help();
  void cancel_editor();
  void syn_tag();
  void make_latexfile();
  // The batch box: its items shown from window().batch; a run of it starting
  // or ending; "Write selection to file" and "Propose and evaluate results"
  // opening their requestors at their buttons, and those requestors' "Ok".
  void update_batch_box();
  void batch_running(bool running);
  void write_selection();
  void save_selection_action();
  void proposetest_all();
  void propose_results_action();

 private:
  void create_tree_panel();
  void create_canvas();
  void create_command_frames();
  void create_tag_editor();
  void create_syntax_editors();
  void create_file_requestor();
  void create_pred_requestor();
  void create_latexfile_requestor();
  void create_tag_selector(bool lexical);
  // Keys on a selector go to the core (selector_background); its list shows
  // the row the core selected.
  bool eventFilter(QObject* watched, QEvent* event) override;
  void show_selected_row(FrameKind selector);
  void create_size_controller();
  void create_search_box();
  void create_batch_box();
  void create_results_requestor();
  // The items of the batch box and the requestors it opens are inactive
  // while a run is active, but "Abort".
  void batch_items_active(bool active);
  void tag_menu_build();
  void subtree_menu_build();
  void preferences_build();
  // "Cancel" of a command frame hides it.
  QPushButton* cancel_button(CommandFrame* frame, QHBoxLayout* row);
  void save_to_name_action();

  MainFrame& main_;
  NoticeRunner& notices_;
  TreeWindow window_;
  QtFont font_;
  QLabel* footer_ = nullptr;
  bool blank_ = false;  // the canvas is cleared while a batch run has not shown its tree
};

// ---- The main frame ---------------------------------------------------------

// The core's screen: notices, repaints, footers and output go to the widgets.
class QtScreen : public Screen {
 public:
  explicit QtScreen(MainFrame& main) : main_(main) {}
  int ask(const Notice& notice) override;
  void repaint(TreeWindow* window) override;
  void show_foot(TreeWindow* window, const std::string& text) override;
  void append_output(const std::string& text) override;
  void show_tree(TreeWindow* window) override;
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

class MainFrame : public QMainWindow {
  Q_OBJECT
 public:
  // Builds the main frame for the corpus in `state` and installs its screen.
  explicit MainFrame(NoticeRunner& notices);
  ~MainFrame() override;

  NoticeRunner& notices() { return notices_; }
  // The open tree frames, oldest first.
  std::vector<TreeFrame*> tree_frames() const;
  // Colours of the output window, which the tree canvases draw with.
  QColor foreground() const;
  QColor background() const;
  // Sets the label of the "Edit" button from the corpus name.
  void set_edit_label(const std::string& corpus);
  void set_foot(const QString& text);

  QPushButton* quit_button = nullptr;
  QLabel* query_label = nullptr;  // "query:  ?-", or "pending..." while a goal is answered
  QLineEdit* query_field = nullptr;
  QPushButton* edit_button = nullptr;
  QPlainTextEdit* output = nullptr;

 signals:
  // "Quit" went through: the workbench ends.
  void workbench_ended();

 public slots:
  // "Quit": ends the workbench, after asking when there are unsaved edits.
  void qt();
  // "Edit": opens one more tree window on the first tree; returns it (null
  // for a corpus without trees, which gets a notice instead).
  TreeFrame* clone();

 protected:
  // Closing the main window from the window manager is "Quit", with its guard.
  void closeEvent(QCloseEvent* event) override;

 private:
  NoticeRunner& notices_;
  QtScreen screen_;
  Screen* previous_screen_;
  QLabel* footer_ = nullptr;
};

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
