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
  batch_box = new CommandFrame("Batch processing", this);
  const int n = std::max(state.amount, 1);
  QHBoxLayout* r = batch_box->row();
  batch_tree_type = batch_box->choice(
      "Type of trees:", {"Only checked trees", "Only unchecked trees", "Both"}, r);
  batch_selection_type =
      batch_box->choice("Type of selection:", {"All trees", "Random selection"}, r);
  r->addStretch(1);
  batch_box->message("Range of trees:", false, true);
  batch_from = batch_box->slider("From:", 1, n, 1, 130, true);
  batch_to = batch_box->slider("To:    ", 1, n, n, 130, true);
  r = batch_box->row();
  QLabel* amount = new QLabel("Amount of trees in range:", batch_box);
  QFont bold = amount->font();
  bold.setBold(true);
  amount->setFont(bold);
  batch_amount = new QLabel(QString::number(state.amount), batch_box);
  batch_amount->setFont(bold);
  r->addWidget(amount);
  r->addWidget(batch_amount);
  r->addStretch(1);
  batch_random_label = batch_box->message("Size of random selection:", false, true);
  batch_random = batch_box->slider("#", 0, state.amount, 0, 130, true);
  r = batch_box->row(true);
  batch_seed_label = new QLabel("Seed:", batch_box);
  batch_seed = new QSpinBox(batch_box);
  batch_seed->setRange(0, INT_MAX);
  batch_seed->setValue(1);
  batch_seed->setFixedWidth(batch_seed->fontMetrics().horizontalAdvance("0000") + 40);
  r->addWidget(batch_seed_label);
  r->addWidget(batch_seed);
  r->addStretch(1);
  batch_box->message("Actions:", false, true);

  struct Action {
    const char* text;
    void (*run)(TreeWindow*);
  };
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
    if (std::string_view(a.text) != "Uncheck tree") r = batch_box->row(true);
    QPushButton* b = batch_box->button(a.text, r);
    if (std::string_view(a.text) == "Write selection to file" ||
        std::string_view(a.text) == "Uncheck tree")
      r->addStretch(1);
    batch_actions.push_back(b);
    if (a.run) connect(b, &QPushButton::clicked, this, [this, run = a.run] { run(&window_); });
  }
  proposetest_button = batch_actions[6];
  write_selection_button = batch_actions[8];
  connect(proposetest_button, &QPushButton::clicked, this, &TreeFrame::proposetest_all);
  connect(write_selection_button, &QPushButton::clicked, this, &TreeFrame::write_selection);
  r = batch_box->row();
  batch_abort = batch_box->button("Abort", r);
  batch_cancel = cancel_button(batch_box, r);
  r->addStretch(1);
  connect(batch_abort, &QPushButton::clicked, this, [this] { abort_filter(&window_); });

  // The notify procedures; the record follows the other items as they change.
  connect(batch_tree_type, &QComboBox::activated, this, [this](int v) { tree_types(&window_, v); });
  connect(batch_selection_type, &QComboBox::activated, this,
          [this](int v) { selection_type(&window_, v); });
  connect(batch_from, &Slider::valueChanged, this, [this](int v) { from_slide(&window_, v); });
  connect(batch_to, &Slider::valueChanged, this, [this](int v) { to_slide(&window_, v); });
  connect(batch_random, &Slider::valueChanged, this,
          [this](int v) { window_.batch.random_size = v; });
  connect(batch_seed, &QSpinBox::valueChanged, this, [this](int v) { window_.batch.seed = v; });
  update_batch_box();
}

void TreeFrame::create_results_requestor() {
  results_requestor = new CommandFrame("Save evaluation results in:", this);
  results_name = results_requestor->text_field("File name:", 30, 160);
  QHBoxLayout* r = results_requestor->row();
  results_ok = results_requestor->button("Ok", r);
  cancel_button(results_requestor, r);
  r->addStretch(1);
  connect(results_ok, &QPushButton::clicked, this, &TreeFrame::propose_results_action);
  connect(results_name, &QLineEdit::returnPressed, results_ok, &QPushButton::click);
}

void TreeFrame::update_batch_box() {
  const BatchBoxFields& box = window_.batch;
  {
    QSignalBlocker a(batch_tree_type), b(batch_selection_type), c(batch_seed);
    batch_tree_type->setCurrentIndex(box.tree_type);
    batch_selection_type->setCurrentIndex(box.selection_type);
    batch_seed->setValue(box.seed);
  }
  batch_from->setRange(box.from_min, box.from_max);
  batch_from->setValue(box.from);
  batch_to->setRange(box.to_min, box.to_max);
  batch_to->setValue(box.to);
  batch_random->setRange(0, box.random_max);
  batch_random->setValue(box.random_size);
  batch_amount->setText(QString::number(box.appropriate));
  batch_items_active(!box.running);
}

void TreeFrame::batch_items_active(bool active) {
  const bool random = active && window_.batch.selection_type == 1;
  for (QWidget* w : std::initializer_list<QWidget*>{batch_tree_type, batch_selection_type,
                                                    batch_from, batch_to, batch_cancel})
    w->setEnabled(active);
  for (QPushButton* b : batch_actions) b->setEnabled(active);
  for (QWidget* w : std::initializer_list<QWidget*>{batch_random_label, batch_random,
                                                    batch_seed_label, batch_seed})
    w->setEnabled(random);
  batch_abort->setEnabled(!active);
}

void TreeFrame::batch_running(bool running) {
  batch_frames_busy(&window_, running);
  update_batch_box();
  if (running) {
    blank_ = true;
    canvas->update();
  } else {
    show_tree();
  }
}

void TreeFrame::write_selection() {
  file_requestor->setWindowTitle("Save corpus as");
  file_action = [this] { save_selection_action(); };
  position_frame_from_button(file_requestor, write_selection_button);
}

void TreeFrame::save_selection_action() {
  const std::string name = file_name->text().toStdString();
  const std::string format = write_in->currentText().toStdString();
  if (save_selection_to_name(&window_, name, format) == BatchStart::REQUESTOR_AGAIN)
    position_frame_from_button(file_requestor, write_selection_button);
}

void TreeFrame::proposetest_all() {
  position_frame_from_button(results_requestor, proposetest_button);
}

void TreeFrame::propose_results_action() {
  propose_results_to_name(&window_, results_name->text().toStdString());
}

// ---- Screen ---------------------------------------------------------------------

void QtScreen::batch_running(TreeWindow* window, bool running) {
  if (window && window->frame) window->frame->batch_running(running);
}

void QtScreen::update_batch_box(TreeWindow* window) {
  if (window && window->frame) window->frame->update_batch_box();
}

void QtScreen::show_tree_number(TreeWindow* window) {
  if (!window || !window->frame) return;
  TreeFrame* f = window->frame;
  if (f->previous_button) f->previous_button->setEnabled(window->current > 0);
  if (f->next_button) f->next_button->setEnabled(window->current < state.amount - 1);
  if (f->tree_slider) f->tree_slider->setValue(window->current + 1);
}

void QtScreen::continue_batch(TreeWindow* window) {
  if (!window || !window->frame) {
    Screen::continue_batch(window);
    return;
  }
  // The frame is the timer's context: a window that closes takes the step
  // with it (its run is ended when it goes).
  TreeFrame* frame = window->frame;
  QTimer::singleShot(0, frame, [this, frame] {
    if (batch_step(&frame->window())) continue_batch(&frame->window());
  });
}

}  // namespace arbora
