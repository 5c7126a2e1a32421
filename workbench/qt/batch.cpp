// The batch box ("Batch processing") of a tree window and the requestors it
// opens. Its items keep window().batch (core/views.h) in step and call the
// core's notify procedures and actions (core/batch.h), which decide
// everything; a loop-driven run takes one tree per turn of the event loop
// (a zero timer), so that "Abort" and Control-C are seen between trees.
#include "core/batch.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <climits>

#include "core/state.h"
#include "qt/views.h"

namespace arbora {

void TreeFrame::create_batch_box() {
  batch_box_ = new CommandFrame("Batch processing", this);
  // With an empty corpus the sliders still need a valid range, so 1..0 becomes 1..1. The amount
  // shown below stays the true one.
  const int n = std::max(state.amount, 1);
  QHBoxLayout* r = batch_box_->row();
  batch_tree_type_ = batch_box_->choice(
      "Type of trees:", {"Only checked trees", "Only unchecked trees", "Both"}, r);
  batch_selection_type_ =
      batch_box_->choice("Type of selection:", {"All trees", "Random selection"}, r);
  r->addStretch(1);
  batch_box_->message("Range of trees:", false, true);
  batch_from_ = batch_box_->slider("From:", 1, n, 1, 130, true);
  batch_to_ = batch_box_->slider("To:    ", 1, n, n, 130, true);
  r = batch_box_->row();
  QLabel* amount = new QLabel("Amount of trees in range:", batch_box_);
  QFont bold = amount->font();
  bold.setBold(true);
  amount->setFont(bold);
  batch_amount_ = new QLabel(QString::number(state.amount), batch_box_);
  batch_amount_->setFont(bold);
  r->addWidget(amount);
  r->addWidget(batch_amount_);
  r->addStretch(1);
  batch_random_label_ = batch_box_->message("Size of random selection:", false, true);
  batch_random_ = batch_box_->slider("#", 0, state.amount, 0, 130, true);
  r = batch_box_->row(true);
  batch_seed_label_ = new QLabel("Seed:", batch_box_);
  batch_seed_ = new QSpinBox(batch_box_);
  batch_seed_->setRange(0, INT_MAX);
  batch_seed_->setValue(1);
  batch_seed_->setFixedWidth(batch_seed_->fontMetrics().horizontalAdvance("0000") + 40);
  r->addWidget(batch_seed_label_);
  r->addWidget(batch_seed_);
  r->addStretch(1);
  batch_box_->message("Actions:", false, true);

  // One button of the box. A null run marks an action that must first ask for a file name; its
  // button is connected separately below.
  struct Action {
    const char* text;
    void (*run)(TreeWindow*);
  };
  // The order matters twice: it is the order on the screen, and the entries at index 6 and 8 are
  // picked out by position after the loop. Inserting a line above them means changing those
  // numbers.
  const Action actions[] = {
      {"Filter all nodes through prolog", filter_all},
      {"Filter root-nodes through prolog", filter_root},
      {"Let prolog evaluate all nodes", evaluate_all},
      {"Let prolog evaluate root-nodes", evaluate_root},
      {"Expand all nodes", expand_all},
      {"Propose an annotation", propose_all},
      {"Propose and evaluate results", nullptr},
      {"Undo all edits on tree", undo_edits_all},
      {"Write selection to file", nullptr},
      {"Check tree", check_all},
      {"Uncheck tree", uncheck_all},
  };
  for (const Action& a : actions) {
    // "Uncheck tree" shares the row of "Check tree".
    if (std::string_view(a.text) != "Uncheck tree") r = batch_box_->row(true);
    // For "Uncheck tree" r is still the row made for "Check tree" one turn earlier, so the two
    // entries must stay neighbours.
    QPushButton* b = batch_box_->button(a.text, r);
    if (std::string_view(a.text) == "Write selection to file" ||
        std::string_view(a.text) == "Uncheck tree")
      r->addStretch(1);
    batch_actions_.push_back(b);
    // The function pointer is copied into the lambda, because the table is a local array that is
    // gone by the time a button is clicked.
    if (a.run) connect(b, &QPushButton::clicked, this, [this, run = a.run] { run(&window_); });
  }
  proposetest_button_ = batch_actions_[6];
  write_selection_button_ = batch_actions_[8];
  connect(proposetest_button_, &QPushButton::clicked, this, &TreeFrame::proposetest_all);
  connect(write_selection_button_, &QPushButton::clicked, this, &TreeFrame::write_selection);
  r = batch_box_->row();
  // Abort stays out of batch_actions_, since it is enabled just when those buttons are not.
  batch_abort_ = batch_box_->button("Abort", r);
  batch_cancel_ = cancel_button(batch_box_, r);
  r->addStretch(1);
  connect(batch_abort_, &QPushButton::clicked, this, [this] { abort_filter(&window_); });

  // The notify procedures; the record follows the other items as they change.
  connect(batch_tree_type_, &QComboBox::activated, this, [this](int v) { tree_types(&window_, v); });
  connect(batch_selection_type_, &QComboBox::activated, this,
          [this](int v) { selection_type(&window_, v); });
  connect(batch_from_, &Slider::valueChanged, this, [this](int v) { from_slide(&window_, v); });
  connect(batch_to_, &Slider::valueChanged, this, [this](int v) { to_slide(&window_, v); });
  connect(batch_random_, &Slider::valueChanged, this,
          [this](int v) { window_.batch.random_size = v; });
  connect(batch_seed_, &QSpinBox::valueChanged, this, [this](int v) { window_.batch.seed = v; });
  // Comes last, so that the box shows the record's values in place of the starting values given to
  // the widgets above.
  update_batch_box();
}

void TreeFrame::create_results_requestor() {
  results_requestor_ = new CommandFrame("Save evaluation results in:", this);
  results_name_ = results_requestor_->text_field("File name:", 30, 160);
  QHBoxLayout* r = results_requestor_->row();
  results_ok_ = results_requestor_->button("Ok", r);
  cancel_button(results_requestor_, r);
  r->addStretch(1);
  connect(results_ok_, &QPushButton::clicked, this, &TreeFrame::propose_results_action);
  // Return in the name field goes through the button's click, so both ways of confirming run the
  // same action.
  connect(results_name_, &QLineEdit::returnPressed, results_ok_, &QPushButton::click);
}

// Copies the record into the widgets, never the other way. It must not set off the notify
// procedures, which would change the record while it is being shown: the signals of the first
// three items are blocked here, and Slider keeps its own setters silent.
void TreeFrame::update_batch_box() {
  const BatchBoxFields& box = window_.batch;
  {
    QSignalBlocker a(batch_tree_type_), b(batch_selection_type_), c(batch_seed_);
    batch_tree_type_->setCurrentIndex(box.tree_type);
    batch_selection_type_->setCurrentIndex(box.selection_type);
    batch_seed_->setValue(box.seed);
  }
  // Each range is set before its value, because a slider clamps a value to the range it has. Going
  // from 1..5 with a new value of 12 to a range of 1..20, the other order would leave the slider
  // at 5.
  batch_from_->setRange(box.from_min, box.from_max);
  batch_from_->setValue(box.from);
  batch_to_->setRange(box.to_min, box.to_max);
  batch_to_->setValue(box.to);
  batch_random_->setRange(0, box.random_max);
  batch_random_->setValue(box.random_size);
  batch_amount_->setText(QString::number(box.appropriate));
  batch_items_active(!box.running);
}

// Switches the box between idle (true) and running (false). The size and seed of a random
// selection need more than an idle box: selection type 1, the index of "Random selection" in the
// choice, must be set too.
void TreeFrame::batch_items_active(bool active) {
  const bool random = active && window_.batch.selection_type == 1;
  for (QWidget* w : std::initializer_list<QWidget*>{batch_tree_type_, batch_selection_type_,
                                                    batch_from_, batch_to_, batch_cancel_})
    w->setEnabled(active);
  for (QPushButton* b : batch_actions_) b->setEnabled(active);
  for (QWidget* w : std::initializer_list<QWidget*>{batch_random_label_, batch_random_,
                                                    batch_seed_label_, batch_seed_})
    w->setEnabled(random);
  batch_abort_->setEnabled(!active);
}

// Brings the window in line with the start or end of a run. The box's items follow
// window().batch.running and not this argument, so the record must already hold the new state when
// this is called. During a run the canvas is marked blank and repainted once; at the end
// show_tree() takes over.
void TreeFrame::batch_running(bool running) {
  batch_frames_busy(&window_, running);
  update_batch_box();
  if (running) {
    blank_ = true;
    canvas_->update();
  } else {
    show_tree();
  }
}

// The file requestor is shared with "Save as". Title and file_action_ are therefore set at each
// opening; otherwise confirming would run whichever action was set last.
void TreeFrame::write_selection() {
  file_requestor_->setWindowTitle("Save corpus as");
  file_action_ = [this] { save_selection_action(); };
  position_frame_from_button(file_requestor_, write_selection_button_);
}

void TreeFrame::save_selection_action() {
  const std::string name = file_name_->text().toStdString();
  const std::string format = write_in_->currentText().toStdString();
  // The typed name is still in the field when the requestor comes back, so the user can correct
  // it.
  if (save_selection_to_name(&window_, name, format) == BatchStart::REQUESTOR_AGAIN)
    position_frame_from_button(file_requestor_, write_selection_button_);
}

// Only opens the requestor for the results file. The run is asked for in propose_results_action(),
// once a name is confirmed.
void TreeFrame::proposetest_all() {
  position_frame_from_button(results_requestor_, proposetest_button_);
}

void TreeFrame::propose_results_action() {
  propose_results_to_name(&window_, results_name_->text().toStdString());
}

// ---- Screen ---------------------------------------------------------------------

void QtScreen::batch_running(TreeWindow* window, bool running) {
  if (window && window->frame) window->frame->batch_running(running);
}

void QtScreen::update_batch_box(TreeWindow* window) {
  if (window && window->frame) window->frame->update_batch_box();
}

void QtScreen::show_tree_number(TreeWindow* window) {
  if (window && window->frame) window->frame->show_tree_number();
}

void QtScreen::continue_batch(TreeWindow* window) {
  // Without a frame there is no object to tie a timer to, so the base class carries on the batch.
  if (!window || !window->frame) {
    Screen::continue_batch(window);
    return;
  }
  // The frame is the timer's context: a window that closes takes the step
  // with it (its run is ended when it goes).
  TreeFrame* frame = window->frame;
  // Takes one step and, while batch_step() returns true, queues the next. The inner
  // continue_batch() only sets a new timer and returns, so the call stack does not grow with the
  // number of trees.
  QTimer::singleShot(0, frame, [this, frame] {
    if (batch_step(&frame->window())) continue_batch(&frame->window());
  });
}

}  // namespace arbora
