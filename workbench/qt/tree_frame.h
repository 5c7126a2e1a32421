// A tree window: its panel, its canvas with both scrollbars, its command
// frames and its three menus. The frame owns its TreeWindow record (the
// core's state of the window); the widgets keep it in step and hand every
// decision to the core.
//
// The widgets are the frame's own: other code reaches them through the
// operations below, tests by their object names (each widget is named as
// its member, without the trailing underscore; the items of an array get
// "_N", e.g. "size_sliders_0").
#pragma once

#include <QMainWindow>
#include <QPoint>
#include <QRect>
#include <array>
#include <functional>
#include <vector>

#include "core/screen.h"
#include "core/views.h"
#include "qt/canvas.h"
#include "qt/command_frame.h"
#include "qt/notices.h"

class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QSpinBox;

namespace arbora {

class MainFrame;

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
  // The panel shows the current tree's number; nothing is drawn.
  void show_tree_number();
  // Draws the laid-out tree (the canvas's paint handler) where it meets
  // `visible`.
  void draw(QPainter& painter, const QRect& visible);
  // Scrolls so that the canvas point is in view and repaints.
  void make_visible(int x, int y);
  // The footer, one line (footer_display_text, core/screen.h).
  void set_foot(const QString& text);
  QString foot() const;
  // Sets the window's font from its font name and scale (with the fallback).
  void set_font_from_name();
  // Sizes the window so that its canvas shows the current tree whole, within
  // the screen and no smaller than the frame's first size.
  void fit_to_tree();

  // Shows a notice in this window. A notice about a node keeps the node in
  // view and marked while it is up, and opens beside it.
  int notice(const Notice& n);
  // The node framed in the mark colour (null: none).
  const Node* marked() const { return marked_; }

  // The command frames the core opens (screen.h): filled from the window's
  // record, then shown at their place.
  QWidget* command_frame(FrameKind kind);
  void show_frame(FrameKind kind, FramePlace place);
  // Whether `frame` is this window's batch box.
  bool is_batch_box(const QWidget* frame) const;
  // The panel's items active or not (a batch run leaves the canvas).
  void set_panel_active(bool active);
  // Opens a menu where the pointer last went down on the canvas.
  void open_menu(WindowMenu menu);
  QPoint menu_point() const { return menu_point_; }
  void set_menu_point(QPoint global) { menu_point_ = global; }
  // The core's view of the canvas: the visible part and the drawing's size.
  View view() const;
  void set_view(int x, int y);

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
  // Names every widget after its member (see the header comment).
  void name_items();
  // Keys on a selector go to the core (selector_background); its list shows
  // the row the core selected. A new size of the canvas's view sizes the
  // drawing area at once.
  bool eventFilter(QObject* watched, QEvent* event) override;
  void show_selected_row(FrameKind selector);
  // The drawing area: the tree's size, or the view's where that is larger.
  void size_canvas();
  // The rectangle of the screen that a node's labels take (global).
  QRect node_rect(const Node* node) const;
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
  const Node* marked_ = nullptr;
  QPoint menu_point_;  // where the last menu was opened (global)

  // The panel; items absent for a corpus of one tree are null.
  QWidget* panel_ = nullptr;
  QPushButton* close_button_ = nullptr;
  QPushButton* save_button_ = nullptr;
  QPushButton* save_as_button_ = nullptr;
  QPushButton* next_button_ = nullptr;
  QPushButton* previous_button_ = nullptr;
  QPushButton* propose_button_ = nullptr;
  QPushButton* search_button_ = nullptr;
  QPushButton* batch_button_ = nullptr;
  Slider* tree_slider_ = nullptr;
  QCheckBox* check_box_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  TreeCanvas* canvas_ = nullptr;

  // Command frames, in the order they are created.
  CommandFrame* tag_editor_ = nullptr;
  CommandFrame* syntax_editor_ = nullptr;
  CommandFrame* syn_tag_editor_ = nullptr;
  CommandFrame* file_requestor_ = nullptr;
  CommandFrame* pred_requestor_ = nullptr;
  CommandFrame* latex_requestor_ = nullptr;
  CommandFrame* category_selector_ = nullptr;
  CommandFrame* lexical_selector_ = nullptr;
  CommandFrame* size_controller_ = nullptr;
  CommandFrame* search_box_ = nullptr;
  CommandFrame* batch_box_ = nullptr;
  CommandFrame* results_requestor_ = nullptr;

  // The file requestor's items and the action its "Ok" runs.
  QLineEdit* file_name_ = nullptr;
  QComboBox* write_in_ = nullptr;
  QPushButton* file_ok_ = nullptr;
  std::function<void()> file_action_;

  // The tag editor's field and "Ok".
  QLineEdit* tag_field_ = nullptr;
  QPushButton* tag_ok_ = nullptr;

  // The syntax editor's text and buttons, the syntactic tag editor's field
  // and "Ok", the LaTeX requestor's field and "Ok".
  QPlainTextEdit* syntax_text_ = nullptr;
  QPushButton* syntax_ok_ = nullptr;
  QPushButton* syntax_help_ = nullptr;
  QPushButton* syntax_cancel_ = nullptr;
  QLineEdit* syn_tag_field_ = nullptr;
  QPushButton* syn_tag_ok_ = nullptr;
  QLineEdit* latex_field_ = nullptr;
  QPushButton* latex_ok_ = nullptr;

  // The predicate requestor's field and "Ok".
  QLineEdit* pred_field_ = nullptr;
  QPushButton* pred_ok_ = nullptr;

  // The two annotation selectors: lists, "Ok" and "Where?".
  QListWidget* category_list_ = nullptr;
  QListWidget* lexical_list_ = nullptr;
  QPushButton* category_ok_ = nullptr;
  QPushButton* category_where_ = nullptr;
  QPushButton* lexical_ok_ = nullptr;
  QPushButton* lexical_where_ = nullptr;

  // "Search & Replace": the keys, "Replace ", "with:", the three boxes and
  // the buttons "Search", "Replace", "Replace all".
  QLineEdit* search_syntactic_ = nullptr;
  QLineEdit* search_lexical_ = nullptr;
  QLineEdit* search_semantic_ = nullptr;
  QComboBox* search_replace_ = nullptr;
  QLineEdit* search_with_ = nullptr;
  QCheckBox* search_complete_ = nullptr;
  QCheckBox* search_prompt_ = nullptr;
  QCheckBox* search_start_here_ = nullptr;
  std::array<QPushButton*, 3> search_actions_{};

  // "Tree Size Controls": vertical gap, sister distance, label distance,
  // line thickness + 1.
  std::array<Slider*, 4> size_sliders_{};
  QPushButton* apply_button_ = nullptr;
  QPushButton* reset_button_ = nullptr;

  // The batch box ("Batch processing"): its record is window().batch, kept
  // in step with these items; the action buttons in their order; and the
  // results requestor's field and "Ok".
  QComboBox* batch_tree_type_ = nullptr;
  QComboBox* batch_selection_type_ = nullptr;
  Slider* batch_from_ = nullptr;
  Slider* batch_to_ = nullptr;
  QLabel* batch_amount_ = nullptr;
  QLabel* batch_random_label_ = nullptr;
  Slider* batch_random_ = nullptr;
  QLabel* batch_seed_label_ = nullptr;
  QSpinBox* batch_seed_ = nullptr;
  std::vector<QPushButton*> batch_actions_;
  QPushButton* write_selection_button_ = nullptr;
  QPushButton* proposetest_button_ = nullptr;
  QPushButton* batch_abort_ = nullptr;
  QPushButton* batch_cancel_ = nullptr;
  QLineEdit* results_name_ = nullptr;
  QPushButton* results_ok_ = nullptr;

  QMenu* tag_menu_ = nullptr;
  QMenu* subtree_menu_ = nullptr;
  QMenu* preferences_menu_ = nullptr;
};

}  // namespace arbora
