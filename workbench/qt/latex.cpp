// The "Tree to LaTeX" requestor of a tree window, handed to the core's LaTeX
// export (core/latex.h).
#include "core/latex.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include "qt/views.h"

namespace arbora {

void TreeFrame::create_latexfile_requestor() {
  latex_requestor = new CommandFrame("Tree to LaTeX", this);
  latex_requestor->message("Give filename for LaTeX representation of selected tree");
  latex_field = latex_requestor->text_field("    File:", 30, 1024);
  QHBoxLayout* r = latex_requestor->row();
  latex_ok = latex_requestor->button("Ok", r);
  cancel_button(latex_requestor, r);
  r->addStretch(1);
  connect(latex_ok, &QPushButton::clicked, this, &TreeFrame::make_latexfile);
  connect(latex_field, &QLineEdit::returnPressed, latex_ok, &QPushButton::click);
}

void TreeFrame::show_latex_requestor() {
  arbora::show_latex_requestor(&window_);
}

void TreeFrame::make_latexfile() {
  arbora::make_latexfile(&window_, latex_field->text().toStdString());
}

}  // namespace arbora
