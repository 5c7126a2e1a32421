// The pop-up menus of a tree window: "Semantic Tag" and "Subtrees" on nodes,
// "Preferences" on the empty canvas. The entries hand the node the menu was
// opened on to the core (core/menucall.h, core/subtrees.h), which decides;
// "edit syntax" and "Export to LaTeX" of "Subtrees" are in qt/syntax_editor.cpp
// and qt/latex.cpp.
#include "core/menucall.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>

#include "core/button.h"
#include "core/events.h"
#include "core/subtrees.h"
#include "qt/views.h"

namespace arbora {

namespace {

// A pop-up does not draw its own title, so the title is repeated as a disabled first entry. The
// menu belongs to `parent`, which deletes it.
QMenu* titled_menu(const QString& title, QWidget* parent) {
  auto* menu = new QMenu(title, parent);
  QAction* heading = menu->addAction(title);
  heading->setEnabled(false);
  menu->addSeparator();
  return menu;
}

}  // namespace

void TreeFrame::tag_menu_build() {
  tag_menu_ = titled_menu("Semantic Tag", this);
  // Each entry works on the node the menu was last opened on.
  auto on_node = [this](QAction* action, void (*command)(TreeWindow*, Node*)) {
    // The node is read when the entry is triggered, not when the menu is built, so one menu serves
    // all nodes. `command` is captured by value because the connection outlives this function.
    connect(action, &QAction::triggered, this, [this, command] {
      // While no node is set, the entry does nothing.
      if (Node* node = window_.tag_menu_node) command(&window_, node);
    });
  };
  on_node(tag_menu_->addAction("edit"), edit_node);
  on_node(tag_menu_->addAction("select"), tag_select);
  on_node(tag_menu_->addAction("copy"), copy_node);
  QMenu* clear = tag_menu_->addMenu("clear");
  on_node(clear->addAction("this node"), clear_node);
  // Entries for the whole tree pass only the window, so they bypass on_node and run even when
  // tag_menu_node is null.
  connect(clear->addAction("this tree"), &QAction::triggered, this,
          [this] { clear_tree(&window_); });
  QMenu* undo = tag_menu_->addMenu("undo");
  on_node(undo->addAction("undo last edit"), undo_node);
  QMenu* undo_all = undo->addMenu("undo all edits");
  on_node(undo_all->addAction("on this node"), undo_all_node);
  connect(undo_all->addAction("on this tree"), &QAction::triggered, this,
          [this] { undo_all_tree(&window_); });
  on_node(tag_menu_->addAction("filter"), filter_node);
}

void TreeFrame::subtree_menu_build() {
  subtree_menu_ = titled_menu("Subtrees", this);
  // Each entry works on the node the menu was last opened on.
  auto on_node = [this](QAction* action, void (*command)(TreeWindow*, Node*)) {
    // Same scheme as in the tag menu, but with subtree_menu_node: each menu keeps its own node, so
    // opening one does not redirect the entries of the other.
    connect(action, &QAction::triggered, this, [this, command] {
      if (Node* node = window_.subtree_menu_node) command(&window_, node);
    });
  };
  // Connected to a member that gets no node as argument, so the null check of on_node does not
  // apply here.
  connect(subtree_menu_->addAction("edit syntax"), &QAction::triggered, this,
          &TreeFrame::edit_syntax);
  on_node(subtree_menu_->addAction("Evaluate subtree"), evaluate);
  on_node(subtree_menu_->addAction("Show expanded annotation"), show_expansion);
  on_node(subtree_menu_->addAction("Expand annotations"), make_expansions);
  // The predicate is set through the window alone, without a node.
  connect(subtree_menu_->addAction("Evaluation predicate"), &QAction::triggered, this,
          [this] { set_predicate(&window_); });
  connect(subtree_menu_->addAction("Export to LaTeX"), &QAction::triggered, this,
          &TreeFrame::show_latex_requestor);
}

void TreeFrame::preferences_build() {
  preferences_menu_ = titled_menu("Preferences", this);
  QMenu* style = preferences_menu_->addMenu("font-style");
  for (const char* entry :
       {"lucida-normal", "lucida-bold", "lucida-italic", "times-roman", "times-normal",
        "times-bold", "times-italic", "courier-normal", "courier-bold", "courier-italic",
        "serif-normal", "serif-bold", "serif-italic"}) {
    // Each round makes its own string and the lambda copies it, so every entry keeps its own name.
    // That text goes unchanged to the core's styles: rewording an entry here also changes the
    // value the core receives.
    QString name = entry;
    connect(style->addAction(name), &QAction::triggered, this, [this, name] { styles(name); });
  }
  QMenu* size = preferences_menu_->addMenu("font-size");
  for (const char* entry : {"default", "small", "medium", "large"}) {
    // As with the styles, the entry's text is itself the value handed on, "default" included.
    QString name = entry;
    connect(size->addAction(name), &QAction::triggered, this, [this, name] { sizes(name); });
  }
  connect(preferences_menu_->addAction("tree-size"), &QAction::triggered, this,
          &TreeFrame::controls);
  QMenu* punc = preferences_menu_->addMenu("punctuation");
  // Both entries share one handler and differ only in the flag, which show_punc turns back into
  // text.
  connect(punc->addAction("show it"), &QAction::triggered, this, [this] { show_punc(true); });
  connect(punc->addAction("don't show it"), &QAction::triggered, this,
          [this] { show_punc(false); });
}

// This overload takes only the name and adds the window; `arbora::` is needed to reach the core's
// function behind the member's name.
void TreeFrame::styles(const QString& name) {
  arbora::styles(&window_, name.toStdString());
}

void TreeFrame::sizes(const QString& entry) {
  arbora::sizes(&window_, entry.toStdString());
}

void TreeFrame::controls() {
  arbora::controls(&window_);
}

void TreeFrame::show_punc(bool show) {
  // The core is given a text, not a flag: true becomes "show it", false "don't show it", the same
  // wording as the menu entries.
  arbora::show_punc(&window_, show ? "show it" : "don't show it");
}

// The field is read at the moment of the call, so the core gets the text as it then stands.
void TreeFrame::set_tag() {
  arbora::set_tag(&window_, tag_field_->text().toStdString());
}

}  // namespace arbora
