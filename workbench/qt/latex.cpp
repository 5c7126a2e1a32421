// The "Tree to LaTeX" requestor of a tree window, handed to the core's LaTeX
// export (core/latex.h).
#include "core/latex.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include "qt/views.h"

namespace arbora {

// The field and the button are kept in members because make_latexfile reads the file name only
// when "Ok" is clicked.
void TreeFrame::create_latexfile_requestor() {
  latex_requestor_ = new CommandFrame("Tree to LaTeX", this);
  latex_requestor_->message("Give filename for LaTeX representation of selected tree");
  latex_field_ = latex_requestor_->text_field("    File:", 30, 1024);
  QHBoxLayout* r = latex_requestor_->row();
  latex_ok_ = latex_requestor_->button("Ok", r);
  cancel_button(latex_requestor_, r);
  r->addStretch(1);
  connect(latex_ok_, &QPushButton::clicked, this, &TreeFrame::make_latexfile);
  // Return goes through the button's click, which does nothing while the button is disabled.
  connect(latex_field_, &QLineEdit::returnPressed, latex_ok_, &QPushButton::click);
}

void TreeFrame::show_latex_requestor() {
  // The qualified name is needed: the member of the same name hides the core's function.
  arbora::show_latex_requestor(&window_);
}

void TreeFrame::make_latexfile() {
  arbora::make_latexfile(&window_, latex_field_->text().toStdString());
}

}  // namespace arbora
