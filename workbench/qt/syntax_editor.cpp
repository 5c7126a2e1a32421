// The "Syntax Editor" and the syntactic tag editor of a tree window: the
// frames, their buttons handed to the core (core/syntax_editor.h), and the
// keys of the editor's text that its "Help" lists.
#include "core/syntax_editor.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>

#include "qt/views.h"

namespace arbora {

namespace {

// The keys of the editor's "Help" ("M is Meta, C is Control, S is shift"; Alt
// serves as Meta): cut M-x, paste M-v, line down C-n, line up C-p, word
// forward C-/, delete a character forward S-Del or S-Backspace, delete to the
// start / end of the line C-u / C-U, delete a word backward / forward C-w /
// C-W, again (redo) M-a, undo M-u. The other keys are the text field's own.
class EditorKeys : public QObject {
 public:
  explicit EditorKeys(QPlainTextEdit* text) : QObject(text), text_(text) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers m = key->modifiers() & ~Qt::KeypadModifier;
    const bool meta = m == Qt::AltModifier || m == Qt::MetaModifier;
    const bool control = m == Qt::ControlModifier;
    const bool control_shift = m == (Qt::ControlModifier | Qt::ShiftModifier);
    QTextCursor cursor = text_->textCursor();
    auto remove = [&](QTextCursor::MoveOperation to) {
      cursor.movePosition(to, QTextCursor::KeepAnchor);
      cursor.removeSelectedText();
      text_->setTextCursor(cursor);
    };
    switch (key->key()) {
      case Qt::Key_X:
        if (!meta) break;
        text_->cut();
        return true;
      case Qt::Key_V:
        if (!meta) break;
        text_->paste();
        return true;
      case Qt::Key_A:
        if (!meta) break;
        text_->redo();
        return true;
      case Qt::Key_N:
        if (!control) break;
        text_->moveCursor(QTextCursor::Down);
        return true;
      case Qt::Key_P:
        if (!control) break;
        text_->moveCursor(QTextCursor::Up);
        return true;
      case Qt::Key_Slash:
        if (!control) break;
        text_->moveCursor(QTextCursor::NextWord);
        return true;
      case Qt::Key_U:
        if (meta) {
          text_->undo();
          return true;
        }
        if (control) {
          remove(QTextCursor::StartOfBlock);
          return true;
        }
        if (control_shift) {
          remove(QTextCursor::EndOfBlock);
          return true;
        }
        break;
      case Qt::Key_W:
        if (control) {
          remove(QTextCursor::PreviousWord);
          return true;
        }
        if (control_shift) {
          remove(QTextCursor::NextWord);
          return true;
        }
        break;
      case Qt::Key_Delete:
      case Qt::Key_Backspace:
        if (m != Qt::ShiftModifier) break;
        cursor.deleteChar();
        return true;
      default:
        break;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QPlainTextEdit* text_;
};

}  // namespace

void TreeFrame::create_syntax_editors() {
  syntax_editor_ = new CommandFrame("Syntax Editor", this);
  syntax_text_ = new QPlainTextEdit(syntax_editor_);
  syntax_text_->setFixedSize(460, 330);
  syntax_text_->setLineWrapMode(QPlainTextEdit::NoWrap);
  syntax_text_->installEventFilter(new EditorKeys(syntax_text_));
  syntax_editor_->row()->addWidget(syntax_text_);
  QHBoxLayout* r = syntax_editor_->row();
  syntax_ok_ = syntax_editor_->button("Ok", r);
  syntax_help_ = syntax_editor_->button("Help", r);
  syntax_cancel_ = syntax_editor_->button("Cancel", r);
  r->addStretch(1);
  connect(syntax_ok_, &QPushButton::clicked, this, &TreeFrame::read_editor);
  connect(syntax_help_, &QPushButton::clicked, this, &TreeFrame::edit_help);
  connect(syntax_cancel_, &QPushButton::clicked, this, &TreeFrame::cancel_editor);
  // Escape or the window's close button: the tree must not stay disabled.
  connect(syntax_editor_, &QDialog::rejected, this, &TreeFrame::cancel_editor);

  syn_tag_editor_ = new CommandFrame("", this);
  syn_tag_field_ = syn_tag_editor_->text_field("Syntactic tag:", 36, 1024);
  r = syn_tag_editor_->row();
  syn_tag_ok_ = syn_tag_editor_->button("Ok", r);
  cancel_button(syn_tag_editor_, r);
  r->addStretch(1);
  connect(syn_tag_ok_, &QPushButton::clicked, this, &TreeFrame::syn_tag);
  connect(syn_tag_field_, &QLineEdit::returnPressed, syn_tag_ok_, &QPushButton::click);
}

void TreeFrame::edit_syntax() {
  if (Node* node = window_.subtree_menu_node) arbora::edit_syntax(&window_, node);
}

void TreeFrame::read_editor() {
  arbora::read_editor(&window_, syntax_text_->toPlainText().toStdString());
}

void TreeFrame::edit_help() {
  arbora::edit_help(&window_);
}

void TreeFrame::cancel_editor() {
  arbora::cancel_editor(&window_);
}

void TreeFrame::syn_tag() {
  arbora::syn_tag(&window_, syn_tag_field_->text().toStdString());
}

}  // namespace arbora
