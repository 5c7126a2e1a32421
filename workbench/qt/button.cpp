// The buttons of the main window, of the tree panel and of the command frames:
// each hands its decision to the core and brings the widgets in line.
#include "core/button.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCloseEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "core/pipe.h"
#include "core/state.h"
#include "core/writetrees.h"
#include "qt/views.h"

namespace arbora {

void MainFrame::qt() {
  close();
}

void MainFrame::closeEvent(QCloseEvent* event) {
  if (!arbora::qt()) {
    event->ignore();
    return;
  }
  halt_prolog();
  output_->clear();
  event->accept();
  emit workbench_ended();
  deleteLater();
}

TreeFrame* MainFrame::clone() {
  if (state.amount == 0) {
    Notice n;
    n.text = "There are no trees in this corpus to edit.";
    notices_.run(this, n, {});
    return nullptr;
  }
  auto* frame = new TreeFrame(*this, notices_);
  frame->show();
  frame->fit_to_tree();  // the frame's parts have their sizes once it is shown
  frame->tree_GUI_repaint();
  return frame;
}

void TreeFrame::quit() {
  close();  // the frame deletes itself, and its TreeWindow with it (~TreeFrame)
}

void TreeFrame::save() {
  arbora::save(&window_);
}

void TreeFrame::save_as() {
  file_requestor_->setWindowTitle("Save corpus as");
  file_action_ = [this] { save_to_name_action(); };
  position_frame_from_button(file_requestor_, save_as_button_);
}

// "Save as": writes the corpus under the typed name in the chosen format;
// "No" at the overwrite question brings the requestor back with the name.
void TreeFrame::save_to_name_action() {
  const std::string name = file_name_->text().toStdString();
  const std::string format = write_in_->currentText().toStdString();
  file_requestor_->hide();
  if (save_to_name(&window_, name, format) == SaveOutcome::REQUESTOR_AGAIN)
    position_frame_from_button(file_requestor_, save_as_button_);
}

void TreeFrame::which_save_as() {
  if (file_action_) file_action_();
}

void TreeFrame::next() {
  arbora::next(&window_);
}

void TreeFrame::previous() {
  arbora::previous(&window_);
}

void TreeFrame::current_proc(int value) {
  arbora::current_proc(&window_, value);
}

void TreeFrame::checked(bool value) {
  arbora::checked(&window_, value);
}

void TreeFrame::set_sizes() {
  SizeSliders values;
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = size_sliders_[i]->value();
  arbora::set_sizes(&window_, values);
}

void TreeFrame::reset_sizes() {
  SizeSliders values = arbora::reset_sizes(&window_);
  for (std::size_t i = 0; i < values.size(); ++i) size_sliders_[i]->setValue(values[i]);
}

void position_frame_from_button(QWidget* frame, QWidget* button) {
  frame->move(button->mapToGlobal(QPoint(0, 0)));
  frame->show();
  frame->raise();
}

void cancel(QWidget* frame) {
  frame->hide();
}

}  // namespace arbora
