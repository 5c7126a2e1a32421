// The pop-up menus of a tree window: "Semantic Tag" and "Subtrees" on nodes,
// "Preferences" on the empty canvas. The node commands come with the node
// editing; until then their entries say so.
#include <QAction>
#include <QMenu>

#include "core/button.h"
#include "qt/views.h"

namespace arbora {

namespace {

QMenu* titled_menu(const QString& title, QWidget* parent) {
  auto* menu = new QMenu(title, parent);
  QAction* heading = menu->addAction(title);
  heading->setEnabled(false);
  menu->addSeparator();
  return menu;
}

}  // namespace

void TreeFrame::tag_menu_build() {
  tag_menu = titled_menu("Semantic Tag", this);
  for (const char* entry : {"edit", "select", "copy"}) later(tag_menu->addAction(entry), entry);
  QMenu* clear = tag_menu->addMenu("clear");
  for (const char* entry : {"this node", "this tree"})
    later(clear->addAction(entry), QString("clear ") + entry);
  QMenu* undo = tag_menu->addMenu("undo");
  later(undo->addAction("undo last edit"), "undo last edit");
  QMenu* undo_all = undo->addMenu("undo all edits");
  for (const char* entry : {"on this node", "on this tree"})
    later(undo_all->addAction(entry), QString("undo all edits ") + entry);
  later(tag_menu->addAction("filter"), "filter");
}

void TreeFrame::subtree_menu_build() {
  subtree_menu = titled_menu("Subtrees", this);
  for (const char* entry : {"edit syntax", "Evaluate subtree", "Show expanded annotation",
                            "Expand annotations", "Evaluation predicate", "Export to LaTeX"})
    later(subtree_menu->addAction(entry), entry);
}

void TreeFrame::preferences_build() {
  preferences_menu = titled_menu("Preferences", this);
  QMenu* style = preferences_menu->addMenu("font-style");
  for (const char* entry :
       {"lucida-normal", "lucida-bold", "lucida-italic", "times-roman", "times-normal",
        "times-bold", "times-italic", "courier-normal", "courier-bold", "courier-italic",
        "serif-normal", "serif-bold", "serif-italic"}) {
    QString name = entry;
    connect(style->addAction(name), &QAction::triggered, this, [this, name] { styles(name); });
  }
  QMenu* size = preferences_menu->addMenu("font-size");
  const std::pair<const char*, int> scales[] = {{"default", SCALE_DEFAULT},
                                                {"small", SCALE_SMALL},
                                                {"medium", SCALE_MEDIUM},
                                                {"large", SCALE_LARGE}};
  for (const auto& [entry, scale] : scales) {
    int s = scale;
    connect(size->addAction(entry), &QAction::triggered, this, [this, s] { sizes(s); });
  }
  connect(preferences_menu->addAction("tree-size"), &QAction::triggered, this,
          &TreeFrame::controls);
  QMenu* punc = preferences_menu->addMenu("punctuation");
  connect(punc->addAction("show it"), &QAction::triggered, this, [this] { show_punc(true); });
  connect(punc->addAction("don't show it"), &QAction::triggered, this,
          [this] { show_punc(false); });
}

void TreeFrame::styles(const QString& name) {
  window_.font_name = name.toStdString();
  set_font_from_name();
  tree_GUI_repaint();
}

void TreeFrame::sizes(int scale) {
  use_font_scale(&window_, scale);
  set_font_from_name();
  tree_GUI_repaint();
}

void TreeFrame::controls() {
  size_controller->hide();
  SizeSliders values = arbora::size_sliders(&window_);
  for (std::size_t i = 0; i < values.size(); ++i) this->size_sliders[i]->setValue(values[i]);
  position_frame_from_menu(size_controller, &window_);
}

void TreeFrame::show_punc(bool show) {
  window_.punctuation_shown = show;
  tree_GUI_repaint();
}

}  // namespace arbora
