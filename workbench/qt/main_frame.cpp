/*
 * Builds the main window, installs its screen as the core's current one and shows on its widgets
 * what it is told to. Clicks and Return in the query field lead out to qt, clone and commando,
 * while the small setters change label, field, footer and output. Tree frames are looked up among
 * the Qt children and not kept in a list of their own.
 */
#include "qt/main_frame.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>
#include <algorithm>

#include "core/pipe.h"
#include "core/state.h"
#include "core/writetrees.h"
#include "qt/tree_frame.h"

namespace arbora {

namespace {

QString qs(const std::string& s) {
  return QString::fromStdString(s);
}

}  // namespace

MainFrame::MainFrame(NoticeRunner& notices)
    : QMainWindow(nullptr), notices_(notices), screen_(*this) {
  // The former screen is kept so that the destructor can put it back.
  previous_screen_ = set_screen(&screen_);
  setWindowTitle("ARBORA");
  footer_ = new QLabel("Output window", this);
  statusBar()->addWidget(footer_, 1);

  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* panel = new QWidget(central);
  auto* row = new QHBoxLayout(panel);
  row->setContentsMargins(6, 2, 6, 2);
  quit_button_ = new QPushButton("Quit", panel);
  query_label_ = new QLabel(QUERY_LABEL, panel);
  query_label_->setTextFormat(Qt::PlainText);
  query_field_ = new QLineEdit(panel);
  // Room for 20 letters "x" and 12 pixels more: with an "x" 8 pixels wide, 20 * 8 + 12 = 172.
  query_field_->setFixedWidth(query_field_->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 20 +
                             12);
  // The query field is the Prolog link's; it stays inactive until the
  // interpreter's first prompt.
  query_field_->setEnabled(false);
  query_label_->setEnabled(false);
  edit_button_ = new QPushButton(panel);
  set_edit_label(state.CORPUS);
  row->addWidget(quit_button_);
  row->addWidget(query_label_);
  row->addWidget(query_field_);
  row->addWidget(edit_button_);
  row->addStretch(1);
  // At least 30 pixels high: a hint of 26 gives 30, a hint of 34 stays 34.
  panel->setFixedHeight(std::max(30, panel->sizeHint().height()));

  output_ = new QPlainTextEdit(central);
  output_->setReadOnly(true);
  output_->setMaximumBlockCount(0);  // no limit
  layout->addWidget(panel);
  layout->addWidget(output_, 1);
  setCentralWidget(central);
  quit_button_->setObjectName("quit_button");
  query_label_->setObjectName("query_label");
  query_field_->setObjectName("query_field");
  edit_button_->setObjectName("edit_button");
  output_->setObjectName("output");

  int width = edit_button_->sizeHint().width() + 303;
  resize(std::max(width, sizeHint().width()), 400);

  connect(quit_button_, &QPushButton::clicked, this, &MainFrame::qt);
  connect(edit_button_, &QPushButton::clicked, this, &MainFrame::clone);
  connect(query_field_, &QLineEdit::returnPressed, this,
          [this] { commando(query_field_->text().toStdString()); });
}

// Qt would delete the children only in the base class's destructor, after screen_ and the other
// members are gone, hence the explicit loop.
MainFrame::~MainFrame() {
  // The tree frames go first, while the screen is still this frame's; so
  // does the interpreter, which reads the end of its input.
  for (TreeFrame* frame : tree_frames()) delete frame;
  stop_prolog();
  set_screen(previous_screen_);
}

// Returns a separate vector, so a caller may delete frames while walking it, although each
// deletion changes children().
std::vector<TreeFrame*> MainFrame::tree_frames() const {
  std::vector<TreeFrame*> frames;
  for (QObject* child : children())
    if (auto* frame = qobject_cast<TreeFrame*>(child)) frames.push_back(frame);
  return frames;
}

QColor MainFrame::foreground() const {
  return output_->palette().color(QPalette::Text);
}

QColor MainFrame::background() const {
  return output_->palette().color(QPalette::Base);
}

void MainFrame::set_edit_label(const std::string& corpus) {
  // Qt reads a single "&" in a button's text as a shortcut mark; "A&B" must be given as "A&&B" to
  // show as "A&B".
  edit_button_->setText(qs(edit_button_label(corpus)).replace('&', "&&"));
}

void MainFrame::set_foot(const QString& text) {
  footer_->setText(qs(footer_display_text(text.toStdString())));
}



void MainFrame::show_query(const QString& label, bool active, bool clear_value) {
  query_label_->setText(label);
  query_label_->setEnabled(active);
  query_field_->setEnabled(active);
  if (clear_value) query_field_->clear();
}

void MainFrame::append_output(const QString& text) {
  // Text is inserted at the cursor, which a click may have moved, and would replace a selection;
  // going to the end prevents both. No line break is added, so output arriving in pieces joins up.
  output_->moveCursor(QTextCursor::End);
  output_->insertPlainText(text);
}

QPoint MainFrame::query_notice_point() const {
  return query_field_->mapToGlobal(QPoint(10, 10));
}

void MainFrame::set_panel_active(bool active) {
  // This takes in the output window too, but not the tree frames, which are children of the main
  // frame itself. Enabling again leaves a query field that show_query made inactive as it was.
  centralWidget()->setEnabled(active);
}

}  // namespace arbora
