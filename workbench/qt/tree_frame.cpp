/*
 * Builds a tree window and keeps it in step with the core: a button panel, a scrolled canvas and
 * the command frames, all around one TreeWindow record, window_. Clicks and keys go from the
 * widgets to core functions that get &window_, and the core comes back through notice(),
 * show_frame(), set_foot() and the repaints. Node positions are stored in trees that several
 * windows share and belong to the window laid out last, so size_canvas(), fit_to_tree() and draw()
 * compare layout_owner() with their own window and lay the tree out again when it differs.
 */
#include "qt/tree_frame.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QVBoxLayout>

#include "core/batch.h"
#include "core/button.h"
#include "core/decndef.h"
#include "core/events.h"
#include "core/pipe.h"
#include "core/propose.h"
#include "core/showtrees.h"
#include "core/state.h"
#include "core/subtrees.h"
#include "core/syntax_editor.h"
#include "core/writetrees.h"
#include "qt/events.h"
#include "qt/main_frame.h"
#include "qt/misc.h"

namespace arbora {

namespace {

QString qs(const std::string& s) {
  return QString::fromStdString(s);
}

}  // namespace

// The record is tied to this frame and registered before a widget is built, because the size
// controller and the search box take their first values from window_. The font given here is a
// placeholder until create_canvas() calls set_font_from_name().
TreeFrame::TreeFrame(MainFrame& main, NoticeRunner& notices)
    : QMainWindow(&main, Qt::Window), main_(main), notices_(notices), font_(QFont()) {
  window_.frame = this;
  add_tree_window(&window_);
  init_batch_box(&window_);
  // Closing deletes the object, so code that runs an event loop must expect this window to be gone
  // afterwards, as notice() does.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(qs(state.CORPUS));
  resize(525, 500);
  footer_ = new QLabel(this);
  footer_->setTextFormat(Qt::PlainText);
  statusBar()->addWidget(footer_, 1);

  create_command_frames();
  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  create_tree_panel();
  create_canvas();
  layout->addWidget(panel_);
  layout->addWidget(scroll_, 1);
  setCentralWidget(central);
  // Last, since it names only the widgets that exist by now.
  name_items();
}

void TreeFrame::name_items() {
// NAME(tag_ok) gives tag_ok_ the object name "tag_ok", by which a widget can be looked up from
// outside. The null test is for items a window may lack, such as next_button_ when the corpus has
// a single tree.
#define NAME(item) \
  if (item##_) item##_->setObjectName(#item)
  NAME(panel);
  NAME(close_button);
  NAME(save_button);
  NAME(save_as_button);
  NAME(next_button);
  NAME(previous_button);
  NAME(propose_button);
  NAME(search_button);
  NAME(batch_button);
  NAME(tree_slider);
  NAME(check_box);
  NAME(scroll);
  NAME(canvas);
  NAME(tag_editor);
  NAME(syntax_editor);
  NAME(syn_tag_editor);
  NAME(file_requestor);
  NAME(pred_requestor);
  NAME(latex_requestor);
  NAME(category_selector);
  NAME(lexical_selector);
  NAME(size_controller);
  NAME(search_box);
  NAME(batch_box);
  NAME(results_requestor);
  NAME(file_name);
  NAME(write_in);
  NAME(file_ok);
  NAME(tag_field);
  NAME(tag_ok);
  NAME(syntax_text);
  NAME(syntax_ok);
  NAME(syntax_help);
  NAME(syntax_cancel);
  NAME(syn_tag_field);
  NAME(syn_tag_ok);
  NAME(latex_field);
  NAME(latex_ok);
  NAME(pred_field);
  NAME(pred_ok);
  NAME(category_list);
  NAME(lexical_list);
  NAME(category_ok);
  NAME(category_where);
  NAME(lexical_ok);
  NAME(lexical_where);
  NAME(search_syntactic);
  NAME(search_lexical);
  NAME(search_semantic);
  NAME(search_replace);
  NAME(search_with);
  NAME(search_complete);
  NAME(search_prompt);
  NAME(search_start_here);
  NAME(apply_button);
  NAME(reset_button);
  NAME(batch_tree_type);
  NAME(batch_selection_type);
  NAME(batch_from);
  NAME(batch_to);
  NAME(batch_amount);
  NAME(batch_random_label);
  NAME(batch_random);
  NAME(batch_seed_label);
  NAME(batch_seed);
  NAME(write_selection_button);
  NAME(proposetest_button);
  NAME(batch_abort);
  NAME(batch_cancel);
  NAME(results_name);
  NAME(results_ok);
  NAME(tag_menu);
  NAME(subtree_menu);
  NAME(preferences_menu);
#undef NAME
  // An item that has a name of its own keeps it.
  auto name_all = [](const auto& items, const char* name) {
    // Entries are named by their index, so the second batch action becomes "batch_actions_1". They
    // are used without a null test: the arrays must have been filled by create_command_frames()
    // before.
    for (std::size_t i = 0; i < items.size(); ++i)
      if (items[i]->objectName().isEmpty())
        items[i]->setObjectName(QString("%1_%2").arg(name).arg(i));
  };
  name_all(search_actions_, "search_actions");
  name_all(size_sliders_, "size_sliders");
  name_all(batch_actions_, "batch_actions");
}

TreeFrame::~TreeFrame() {
  // Nothing of the core may point at this window once it is gone.
  forget_layout_owner(&window_);
  cancel_copy_to(&window_);
  forget_link_window(&window_);
  release_editor(&window_);
  remove_tree_window(&window_);
}

QPushButton* TreeFrame::cancel_button(CommandFrame* frame, QHBoxLayout* row) {
  QPushButton* b = frame->button("Cancel", row);
  // The frame is the context of the connection, so the connection ends with the frame and the
  // captured pointer is not used after that.
  connect(b, &QPushButton::clicked, frame, [frame] { cancel(frame); });
  return b;
}

// Runs a notice and returns its answer. A node takes precedence over a point, and with neither the
// place stays at its default.
int TreeFrame::notice(const Notice& n) {
  NoticePlace place;
  if (n.node) {
    // The node stays in view and marked while the notice is up; the notice
    // opens beside it.
    make_visible(n.node->x, get_node_y(n.node, &window_));
    // The mark lasts as long as the notice: draw() frames this node until marked_ is cleared
    // below. node_rect() has to come after make_visible(), because scrolling moves the node on the
    // screen.
    marked_ = n.node;
    canvas_->update();
    place.beside = node_rect(n.node);
  } else if (n.at) {
    // The point is given in canvas coordinates, while the notice needs a place on the screen.
    place.corner = canvas_->mapToGlobal(QPoint(n.at->x, n.at->y));
  }
  // The notice may run its own event loop, in which this window can be closed and deleted. After
  // run() no member may be touched unless the pointer is still set, and the answer is therefore
  // kept in a local.
  QPointer<TreeFrame> alive(this);
  const int answer = notices_.run(this, n, place);
  if (alive) {
    marked_ = nullptr;
    canvas_->update();
  }
  return answer;
}

// Gives the screen rectangle of a node's labels with a margin of 6 on each side: a label box of 40
// by 20 at (100, 50) becomes 52 by 32 at (94, 44), before the move to screen coordinates. It reads
// stored node positions without checking the layout, so this window must be the one laid out last.
QRect TreeFrame::node_rect(const Node* node) const {
  const int h = font_.string_height("H");
  Box box = label_box(node, h, get_node_y(node, &window_), &window_);
  // The mark's frame around the labels, and a little room.
  QRect r(box.x, box.y, box.width, box.height);
  r.adjust(-6, -6, 6, 6);
  return QRect(canvas_->mapToGlobal(r.topLeft()), r.size());
}

void TreeFrame::create_tree_panel() {
  panel_ = new QWidget(this);
  auto* rows = new QVBoxLayout(panel_);
  rows->setContentsMargins(8, 4, 8, 4);
  auto* first = new QHBoxLayout;
  auto* second = new QHBoxLayout;
  rows->addLayout(first);
  rows->addLayout(second);
  // Decided once, when the window is built. With a single tree there is no Next, Previous, Search,
  // Batch or slider, and code that uses those pointers later has to test them.
  const bool many = state.amount > 1;
  auto add = [&](const char* text) {
    auto* b = new QPushButton(text, panel_);
    b->setAutoDefault(false);
    first->addWidget(b);
    return b;
  };
  close_button_ = add("Close");
  save_button_ = add("Save");
  save_as_button_ = add("Save as");
  if (many) {
    next_button_ = add("Next");
    previous_button_ = add("Previous");
    previous_button_->setEnabled(false);
  }
  propose_button_ = add("Propose");
  if (many) {
    search_button_ = add("Search");
    batch_button_ = add("Batch");
  }
  first->addStretch(1);
  if (many) {
    // The slider counts from 1 while window_.current counts from 0; show_tree_number() adds the
    // one.
    tree_slider_ = new Slider("Tree #", 1, state.amount, 1, 260, panel_);
    second->addWidget(tree_slider_);
  }
  auto* check_label = new QLabel("Check:", panel_);
  check_box_ = new QCheckBox(panel_);
  second->addWidget(check_label);
  second->addWidget(check_box_);
  second->addStretch(1);

  connect(close_button_, &QPushButton::clicked, this, &TreeFrame::quit);
  connect(save_button_, &QPushButton::clicked, this, &TreeFrame::save);
  connect(save_as_button_, &QPushButton::clicked, this, &TreeFrame::save_as);
  connect(propose_button_, &QPushButton::clicked, this, [this] { propose(&window_); });
  if (many) {
    connect(next_button_, &QPushButton::clicked, this, &TreeFrame::next);
    connect(previous_button_, &QPushButton::clicked, this, &TreeFrame::previous);
    connect(search_button_, &QPushButton::clicked, this, [this] { search_win(&window_); });
    connect(batch_button_, &QPushButton::clicked, this, [this] { pop_batch_box(&window_); });
    connect(tree_slider_, &Slider::valueChanged, this, &TreeFrame::current_proc);
  }
  // clicked, not toggled: tree_GUI_repaint() sets the box from the tree, and setChecked() does not
  // emit clicked, so a repaint is not taken for the user's own mark.
  connect(check_box_, &QCheckBox::clicked, this, &TreeFrame::checked);
}

void TreeFrame::create_canvas() {
  tag_menu_build();
  subtree_menu_build();
  preferences_build();
  scroll_ = new QScrollArea(this);
  // With both bars always on, a change of the canvas's size leaves the viewport's size alone. Bars
  // that come and go would resize the viewport, and its event filter would call size_canvas()
  // again.
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // The canvas gets its size from size_canvas(), not from the scroll area.
  scroll_->setWidgetResizable(false);
  canvas_ = new TreeCanvas(*this);
  QPalette p = canvas_->palette();
  p.setColor(QPalette::Window, main_.background());
  canvas_->setPalette(p);
  scroll_->setBackgroundRole(QPalette::Base);
  scroll_->setWidget(canvas_);
  // The drawing area follows the view's size at once (a larger window must
  // not leave a dead area, a smaller one no scrolling into empty space).
  scroll_->viewport()->installEventFilter(this);
  set_font_from_name();
}

// Finds the font for the record's name and scale and puts it into font_. The record points at that
// member, so the pointer stays good for the life of the window and a later font change is seen
// through it at once. It does no layout: the caller has to repaint to show the new font.
void TreeFrame::set_font_from_name() {
  QFont font;
  find_font(window_.font_name, window_.font_scale, this->font(), font);
  font_.set(font);
  window_.font = &font_;
}

// The frames are built up front, since show_frame() fills their fields without testing for null.
void TreeFrame::create_command_frames() {
  create_tag_editor();
  create_syntax_editors();
  create_file_requestor();
  create_pred_requestor();
  create_latexfile_requestor();
  create_tag_selector(false);
  create_tag_selector(true);
  create_size_controller();
  create_search_box();
  create_batch_box();
  create_results_requestor();
}

void TreeFrame::create_tag_editor() {
  tag_editor_ = new CommandFrame("", this);
  // A buffer of MAXSEM characters holds a tag of MAXSEM - 1.
  tag_field_ = tag_editor_->text_field("Semantic tag:", 36, MAXSEM - 1);
  QHBoxLayout* r = tag_editor_->row();
  tag_ok_ = tag_editor_->button("Ok", r);
  cancel_button(tag_editor_, r);
  r->addStretch(1);
  connect(tag_ok_, &QPushButton::clicked, this, &TreeFrame::set_tag);
  // Return in the field goes through the Ok button, so both take one path, and a disabled button
  // would stop both.
  connect(tag_field_, &QLineEdit::returnPressed, tag_ok_, &QPushButton::click);
}

void TreeFrame::create_file_requestor() {
  file_requestor_ = new CommandFrame("", this);
  file_name_ = file_requestor_->text_field("File name:", 30, 160);
  QHBoxLayout* r = file_requestor_->row();
  write_in_ = file_requestor_->choice(
      "Write in:", {"VERU-format", "DOP-format", "DOP-format2", "Info-format"}, r);
  r->addStretch(1);
  r = file_requestor_->row();
  file_ok_ = file_requestor_->button("Ok", r);
  cancel_button(file_requestor_, r);
  r->addStretch(1);
  connect(file_ok_, &QPushButton::clicked, this, &TreeFrame::which_save_as);
  connect(file_name_, &QLineEdit::returnPressed, this, &TreeFrame::which_save_as);
  // activated comes only from a choice by the user, also when the same entry is picked again. The
  // core is given the entry's text and not its index, so a changed label changes what auginfo()
  // receives.
  connect(write_in_, &QComboBox::activated, this,
          [this](int value) { auginfo(&window_, write_in_->itemText(value).toStdString()); });
}

void TreeFrame::create_pred_requestor() {
  pred_requestor_ = new CommandFrame("Evaluation predicate", this);
  pred_requestor_->message("Set predicate for this window");
  pred_field_ = pred_requestor_->text_field("       Predicate:", 12, 1024);
  pred_requestor_->message("Note: Just give the name,do not");
  pred_requestor_->message("indicate arity or supply arguments");
  QHBoxLayout* r = pred_requestor_->row();
  pred_ok_ = pred_requestor_->button("Ok", r);
  cancel_button(pred_requestor_, r);
  r->addStretch(1);
  connect(pred_ok_, &QPushButton::clicked, this,
          [this] { set_pred(&window_, pred_field_->text().toStdString()); });
  connect(pred_field_, &QLineEdit::returnPressed, pred_ok_, &QPushButton::click);
}

// Builds one of two frames that differ only in their texts and in the members they fill. The kind
// captured by the handlers tells the core which of the window's two selector records is meant.
void TreeFrame::create_tag_selector(bool lexical) {
  auto* frame = new CommandFrame("", this);
  if (lexical) {
    lexical_selector_ = frame;
    frame->message("         Existing annotations of this lexical");
    frame->message("         item, ordered by decreasing frequency:", true);
  } else {
    category_selector_ = frame;
    frame->message("         Existing annotations for this category,");
    frame->message("         ordered by decreasing frequency:", true);
  }
  QListWidget* list = frame->list(6, 300);
  QHBoxLayout* r = frame->row();
  QPushButton* ok = frame->button("Ok", r);
  ok->setDefault(true);
  QPushButton* where_button = frame->button("Where?", r);
  cancel_button(frame, r);
  r->addStretch(1);

  const FrameKind kind = lexical ? FrameKind::LEXICAL_SELECTOR : FrameKind::CATEGORY_SELECTOR;
  (lexical ? lexical_list_ : category_list_) = list;
  (lexical ? lexical_ok_ : category_ok_) = ok;
  (lexical ? lexical_where_ : category_where_) = where_button;
  connect(ok, &QPushButton::clicked, this, [this, kind] { select_tag(&window_, kind); });
  connect(where_button, &QPushButton::clicked, this, [this, kind] { where(&window_, kind); });
  // Keeps the core's record in step with the list: a click on the third row stores 2, an empty
  // selection stores -1.
  connect(list, &QListWidget::itemSelectionChanged, this, [this, kind, list] {
    QList<QListWidgetItem*> chosen = list->selectedItems();
    selector_of(&window_, kind).selected = chosen.empty() ? -1 : list->row(chosen.front());
  });
  // Both are watched, so that the keys work whether the frame or its list has the focus.
  frame->installEventFilter(this);
  list->installEventFilter(this);
}

// Serves two kinds of events: a resize of the viewport, which fits the canvas and then goes its
// usual way, and keys in the two tag selectors, which are handed to the core and swallowed, so
// that the list's own key handling does not move the selection as well.
bool TreeFrame::eventFilter(QObject* watched, QEvent* event) {
  // scroll_ is tested because the selectors install this filter before the scroll area has been
  // made.
  if (event->type() == QEvent::Resize && scroll_ && watched == scroll_->viewport()) {
    size_canvas();
    return QMainWindow::eventFilter(watched, event);
  }
  if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
    return QMainWindow::eventFilter(watched, event);
  FrameKind kind;
  if (watched == category_selector_ || watched == category_list_)
    kind = FrameKind::CATEGORY_SELECTOR;
  else if (watched == lexical_selector_ || watched == lexical_list_)
    kind = FrameKind::LEXICAL_SELECTOR;
  else
    return QMainWindow::eventFilter(watched, event);
  const auto* key_event = static_cast<QKeyEvent*>(event);
  const int key = selector_key(key_event->key(), key_event->text());
  // Return chooses on its press and is never remembered, so its release would
  // choose a second time (and lose the tag before the choice from the undo).
  if (event->type() == QEvent::KeyRelease && key == KEY_RETURN) return true;
  // The core works on its own selector record. The row is then read back from there, so the list
  // shows whatever selection the core has left.
  selector_background(&window_, kind, key);
  show_selected_row(kind);
  return true;
}

void TreeFrame::show_selected_row(FrameKind kind) {
  QListWidget* list = kind == FrameKind::LEXICAL_SELECTOR ? lexical_list_ : category_list_;
  const int row = selector_of(&window_, kind).selected;
  // Without the blocker, moving the selection here would emit itemSelectionChanged, whose handler
  // writes to the very record this row came from.
  QSignalBlocker quiet(list);
  // Covers -1 for no selection and a row beyond the end of the list, including row 0 of an empty
  // one.
  if (row < 0 || row >= list->count()) {
    list->clearSelection();
  } else {
    list->setCurrentRow(row);
    list->scrollToItem(list->item(row));
  }
}

void TreeFrame::create_size_controller() {
  size_controller_ = new CommandFrame("Tree Size Controls", this);
  size_controller_->message("   Set parameters for tree drawing that will");
  size_controller_->message("   be associated with the current font-size", true);
  struct Item {
    const char* text;
    int maximum;
  };
  // The order must be that of the values in SizeSliders, as entry i takes values[i]. The last
  // entry, for instance, is the line thickness, with a slider from 1 to 10.
  const Item items[4] = {{"Vertical distance between nodes:", 200},
                         {"Default distance between sister nodes:", 200},
                         {"Minimum distance between labels:", 100},
                         {"Line thickness:", 10}};
  SizeSliders values = arbora::size_sliders(&window_);
  for (std::size_t i = 0; i < 4; ++i) {
    size_controller_->message(items[i].text);
    size_sliders_[i] =
        size_controller_->slider("#", 1, items[i].maximum, values[i], 165, /*close=*/true);
  }
  QHBoxLayout* r = size_controller_->row();
  apply_button_ = size_controller_->button("Apply", r);
  reset_button_ = size_controller_->button("Reset", r);
  cancel_button(size_controller_, r);
  r->addStretch(1);
  connect(apply_button_, &QPushButton::clicked, this, &TreeFrame::set_sizes);
  connect(reset_button_, &QPushButton::clicked, this, &TreeFrame::reset_sizes);
}

void TreeFrame::create_search_box() {
  search_box_ = new CommandFrame("Search & Replace", this);
  search_box_->message("        Specify tags to use as search-keys");
  search_syntactic_ = search_box_->text_field("Syntactic: ", 10, 1024);
  search_lexical_ = search_box_->text_field("Lexical:    ", 25, 1024);
  search_semantic_ = search_box_->text_field("Semantic:", 25, 1024);
  QHBoxLayout* r = search_box_->row();
  search_replace_ = search_box_->choice("Replace ", {"semantics", "syntax"}, r);
  r->addStretch(1);
  search_with_ = search_box_->text_field("with:", 25, 1024, true);
  r = search_box_->row();
  // The check boxes start from the record here; the connections further down carry later changes
  // back into it.
  SearchFields& f = window_.search;
  search_complete_ = search_box_->check_box("Complete labels only", f.complete, r);
  search_prompt_ = search_box_->check_box("Prompt at replace", f.prompt, r);
  search_start_here_ = search_box_->check_box("Start here", f.start_here, r);
  r->addStretch(1);
  r = search_box_->row();
  const SearchAction actions[3] = {SEARCH, REPLACE, REPLACE_ALL};
  const char* texts[3] = {"Search", "Replace", "Replace all"};
  for (std::size_t i = 0; i < 3; ++i) {
    search_actions_[i] = search_box_->button(texts[i], r);
    // Copied into the handler, because the array is local and gone by the time a button is
    // clicked.
    const SearchAction a = actions[i];
    connect(search_actions_[i], &QPushButton::clicked, this,
            [this, a] { search_node(&window_, a); });
  }
  cancel_button(search_box_, r);
  r->addStretch(1);

  // The record follows the widgets, so that the core always reads what the
  // frame shows.
  auto text_of = [this](QLineEdit* field, std::string SearchFields::*member) {
    // The member pointer says which field of the record this widget feeds. textChanged also fires
    // for setText(), so a text put in by the program reaches the record just as a typed one does.
    connect(field, &QLineEdit::textChanged, this,
            [this, member](const QString& t) { window_.search.*member = t.toStdString(); });
  };
  text_of(search_syntactic_, &SearchFields::syntactic);
  text_of(search_lexical_, &SearchFields::lexical);
  text_of(search_semantic_, &SearchFields::semantic);
  text_of(search_with_, &SearchFields::with);
  // Stores the index of the choice: 0 for semantics, 1 for syntax.
  connect(search_replace_, &QComboBox::currentIndexChanged, this,
          [this](int i) { window_.search.replace = i; });
  auto flag_of = [this](QCheckBox* box, bool SearchFields::*member) {
    connect(box, &QCheckBox::toggled, this,
            [this, member](bool on) { window_.search.*member = on; });
  };
  flag_of(search_complete_, &SearchFields::complete);
  flag_of(search_prompt_, &SearchFields::prompt);
  flag_of(search_start_here_, &SearchFields::start_here);
}

// ---- Repaint ----------------------------------------------------------------

void TreeFrame::tree_GUI_repaint() {
  // With no trees there is no current tree to look up, and the canvas may not have been built yet.
  if (state.amount == 0 || !canvas_) return;
  // Ends the state in which draw() paints the bare ground.
  blank_ = false;
  CorpusTree& tree = current_tree(&window_);
  // The layout comes first, since size_canvas() measures the tree from it. At the end update()
  // only asks for a paint event; the drawing itself is done later by draw().
  tree_layout(&window_, tree);
  check_box_->setChecked(tree.checked);
  // A global copy for the core, which holds the mark of the tree handled last; draw() sets it
  // again for its own tree.
  state.TREE_CHECKED = tree.checked;
  size_canvas();
  canvas_->update();
}

// Gives the canvas the size that the tree and the view call for. It runs on each repaint and each
// resize of the viewport, and leaves the canvas alone when the size is right already.
void TreeFrame::size_canvas() {
  if (state.amount == 0 || !canvas_) return;
  // The tree's extent from its last layout in this window (a layout in
  // another window of the same tree gives the same extent only with the same
  // sizes, so lay it out again when another window was laid out since).
  CorpusTree& tree = current_tree(&window_);
  if (layout_owner() != &window_) tree_layout(&window_, tree);
  const QSize view = scroll_->viewport()->size();
  Extent e = drawing_size(tree, font_.string_height("H"), {view.width(), view.height()});
  if (canvas_->size() != QSize(e.width, e.height)) canvas_->resize(e.width, e.height);
}

// Resizes the window by the difference between the drawing and the view, which keeps the room
// taken by the panel, bars and footer. A window of 525 by 500 with a view of 500 by 400 and a
// drawing of 800 by 600 becomes 825 by 700.
void TreeFrame::fit_to_tree() {
  if (state.amount == 0) return;
  CorpusTree& tree = current_tree(&window_);
  if (layout_owner() != &window_) tree_layout(&window_, tree);
  const QSize view = scroll_->viewport()->size();
  Extent e = drawing_size(tree, font_.string_height("H"), {0, 0});
  QSize wanted = size() + QSize(e.width - view.width(), e.height - view.height());
  // The lower bound is applied before the screen's bound, so on a small screen the screen wins:
  // with 800 by 600 available, the window gets at most 784 by 552.
  wanted = wanted.expandedTo(QSize(525, 500));
  if (const QScreen* on = screen()) {
    // Room for the window manager's frame and a panel of the desktop.
    const QRect room = on->availableGeometry().adjusted(0, 0, -16, -48);
    wanted = wanted.boundedTo(room.size());
  }
  resize(wanted);
}

void TreeFrame::draw(QPainter& painter, const QRect& visible) {
  const TreeColours colours = tree_colours(main_.foreground(), main_.background());
  // The ground is filled before the early return, so an empty or blank window still loses its old
  // picture.
  painter.fillRect(visible, colours.ground);
  if (state.amount == 0 || blank_) return;
  CorpusTree& tree = current_tree(&window_);
  // Positions in the nodes belong to the window laid out last.
  if (layout_owner() != &window_) tree_layout(&window_, tree);
  state.TREE_CHECKED = tree.checked;
  painter.setFont(font_.font());
  const int h = font_.string_height("H");
  // Gets the visible part as well, the area that this paint event is about.
  QtPainter drawer(painter, font_, visible, colours, window_.line_thickness);
  arbora::repaint(tree.root, h, TOP_BASELINE, &window_, drawer);
  // Drawn after the tree, so that the mark lies on top. It runs 3 outside the label box, within
  // the margin of 6 that node_rect() leaves, so a notice placed beside that rectangle does not
  // have to cover it.
  if (marked_) {
    Box box = label_box(marked_, h, get_node_y(marked_, &window_), &window_);
    painter.setPen(QPen(colours.mark, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(box.x - 3, box.y - 3, box.width + 6, box.height + 6), 4, 4);
  }
}

// Shows the window's current tree from its top left corner. The bars go back first, because the
// repaint keeps the scroll position and a new tree would otherwise open at the offset of the one
// before.
void TreeFrame::show_tree() {
  show_tree_number();
  scroll_->horizontalScrollBar()->setValue(0);
  scroll_->verticalScrollBar()->setValue(0);
  tree_GUI_repaint();
}

void TreeFrame::make_visible(int x, int y) {
  show();
  raise();
  QScrollBar* hs = scroll_->horizontalScrollBar();
  QScrollBar* vs = scroll_->verticalScrollBar();
  QSize view = scroll_->viewport()->size();
  // A bar's value is the canvas coordinate at the edge of the view, so x and y can be compared
  // with it directly. The last argument tells the vertical direction from the horizontal one.
  hs->setValue(visible_start(x, hs->value(), view.width(), canvas_->width(), false));
  vs->setValue(visible_start(y, vs->value(), view.height(), canvas_->height(), true));
  tree_GUI_repaint();
}

void TreeFrame::show_tree_number() {
  // With five trees, current 0 turns Previous off and puts the slider at 1, and current 4 turns
  // Next off and puts it at 5. The three items are missing in a window made for a single tree.
  if (previous_button_) previous_button_->setEnabled(window_.current > 0);
  if (next_button_) next_button_->setEnabled(window_.current < state.amount - 1);
  if (tree_slider_) tree_slider_->setValue(window_.current + 1);
}

void TreeFrame::set_foot(const QString& text) {
  // The label holds the converted text, so foot() returns what is displayed, which may differ from
  // what was passed in.
  footer_->setText(QString::fromStdString(footer_display_text(text.toStdString())));
}

QString TreeFrame::foot() const {
  return footer_->text();
}

// ---- Command frames the core opens ---------------------------------------------

QWidget* TreeFrame::command_frame(FrameKind kind) {
  switch (kind) {
    case FrameKind::TAG_EDITOR:
      return tag_editor_;
    case FrameKind::CATEGORY_SELECTOR:
      return category_selector_;
    case FrameKind::LEXICAL_SELECTOR:
      return lexical_selector_;
    case FrameKind::SIZE_CONTROLLER:
      return size_controller_;
    case FrameKind::SEARCH_BOX:
      return search_box_;
    case FrameKind::SYNTAX_EDITOR:
      return syntax_editor_;
    case FrameKind::SYN_TAG_EDITOR:
      return syn_tag_editor_;
    case FrameKind::LATEX_REQUESTOR:
      return latex_requestor_;
    case FrameKind::PRED_REQUESTOR:
      return pred_requestor_;
    case FrameKind::BATCH_BOX:
      return batch_box_;
    case FrameKind::FILE_REQUESTOR:
      return file_requestor_;
    case FrameKind::RESULTS_REQUESTOR:
      return results_requestor_;
  }
  // Reached only by a value that no case names. As the switch has no default label, a compiler can
  // warn when a new FrameKind is left out.
  return nullptr;
}

// Works in two steps: the first switch copies the core's record for this kind into the widgets,
// the second places the frame. The core must therefore fill the record before it asks for the
// frame.
void TreeFrame::show_frame(FrameKind kind, FramePlace place) {
  switch (kind) {
    case FrameKind::TAG_EDITOR:
      tag_editor_->setWindowTitle(qs(window_.tag_editor.title));
      tag_field_->setText(qs(window_.tag_editor.text));
      tag_field_->setFocus();
      break;
    case FrameKind::CATEGORY_SELECTOR:
    case FrameKind::LEXICAL_SELECTOR: {
      const Selector& s = selector_of(&window_, kind);
      QListWidget* list = kind == FrameKind::LEXICAL_SELECTOR ? lexical_list_ : category_list_;
      QStringList rows;
      rows.reserve(static_cast<qsizetype>(s.rows.size()));
      for (const std::string& row : s.rows) rows.push_back(qs(row));
      {
        // Clearing a list with a selected row would report an empty selection, and the handler
        // would set the record's row to -1 before show_selected_row() reads it.
        QSignalBlocker quiet(list);
        list->clear();
        list->addItems(rows);
      }
      command_frame(kind)->setWindowTitle(qs(s.title));
      // Only once the rows are in, as the selected row is checked against the list's length.
      show_selected_row(kind);
      list->setFocus();
      break;
    }
    case FrameKind::SIZE_CONTROLLER: {
      SizeSliders values = arbora::size_sliders(&window_);
      // Read afresh at each opening, since the values go with the font size and may have changed
      // since the frame was built.
      for (std::size_t i = 0; i < values.size(); ++i) size_sliders_[i]->setValue(values[i]);
      break;
    }
    case FrameKind::SEARCH_BOX:
      // Only the three search keys are taken from the record. The replacement text, the choice and
      // the check boxes keep what the widgets last showed.
      search_syntactic_->setText(qs(window_.search.syntactic));
      search_lexical_->setText(qs(window_.search.lexical));
      search_semantic_->setText(qs(window_.search.semantic));
      break;
    case FrameKind::SYNTAX_EDITOR:
      syntax_text_->setFont(font_.font());
      syntax_text_->setPlainText(qs(window_.syntax_editor.text));
      syntax_text_->setFocus();
      break;
    case FrameKind::SYN_TAG_EDITOR:
      syn_tag_editor_->setWindowTitle(qs(window_.syn_tag_editor.title));
      syn_tag_field_->setText(qs(window_.syn_tag_editor.text));
      syn_tag_field_->setFocus();
      break;
    case FrameKind::LATEX_REQUESTOR:
      latex_field_->setFocus();
      break;
    case FrameKind::PRED_REQUESTOR:
      // A window without a predicate gets an empty field.
      pred_field_->setText(qs(window_.predicate.value_or("")));
      pred_field_->setFocus();
      break;
    case FrameKind::BATCH_BOX:
      update_batch_box();
      break;
    case FrameKind::FILE_REQUESTOR:
    case FrameKind::RESULTS_REQUESTOR:
      break;
  }
  QWidget* frame = command_frame(kind);
  switch (place) {
    case FramePlace::AT_MENU:
      position_frame_from_menu(frame, &window_);
      break;
    case FramePlace::AT_SEARCH_BUTTON:
      // A window made for a single tree has no Search button, so the frame is placed by the panel
      // instead. The batch button below is treated alike.
      position_frame_from_button(frame, search_button_ ? static_cast<QWidget*>(search_button_)
                                                      : static_cast<QWidget*>(panel_));
      break;
    case FramePlace::AT_CATEGORY_WHERE:
      position_frame_from_button(frame, category_where_);
      break;
    case FramePlace::AT_LEXICAL_WHERE:
      position_frame_from_button(frame, lexical_where_);
      break;
    case FramePlace::AT_BATCH_BUTTON:
      position_frame_from_button(
          frame, batch_button_ ? static_cast<QWidget*>(batch_button_) : static_cast<QWidget*>(panel_));
      break;
  }
}

bool TreeFrame::is_batch_box(const QWidget* frame) const {
  return frame == batch_box_;
}

void TreeFrame::set_panel_active(bool active) {
  // Qt disables child widgets together with their parent, so one call covers the buttons, the
  // slider and the check box. The canvas and the command frames are outside the panel and stay as
  // they are.
  panel_->setEnabled(active);
}

void TreeFrame::open_menu(WindowMenu menu) {
  // A value other than the first two opens the preferences menu.
  QMenu* m = menu == WindowMenu::SEMANTIC_TAG ? tag_menu_
             : menu == WindowMenu::SUBTREES   ? subtree_menu_
                                              : preferences_menu_;
  // menu_point_ must have been set before the core asks for a menu. popup() returns at once, so
  // the caller goes on while the menu is still open.
  m->popup(menu_point_);
}

// Reports, in canvas units, the scroll position, the size of the visible part and the size of the
// whole canvas, in the order of View's fields.
View TreeFrame::view() const {
  const QSize v = scroll_->viewport()->size();
  return {scroll_->horizontalScrollBar()->value(),
          scroll_->verticalScrollBar()->value(),
          v.width(),
          v.height(),
          canvas_->width(),
          canvas_->height()};
}

// A scroll bar keeps its value within its range, so a position past the end stops there: 400 on a
// bar that ends at 300 gives 300.
void TreeFrame::set_view(int x, int y) {
  scroll_->horizontalScrollBar()->setValue(x);
  scroll_->verticalScrollBar()->setValue(y);
}

}  // namespace arbora
