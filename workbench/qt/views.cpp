/*
 * Puts the workbench's core on the screen with Qt widgets. MainFrame installs a QtScreen as the
 * core's screen, and the core's requests then pass through it to the TreeFrame of the window
 * concerned, or to the main frame where there is none. In the other direction, buttons, fields and
 * keys call core functions with the frame's window_ record, which holds the state both sides
 * share. Drawing runs from tree_GUI_repaint, which lays out the tree and sizes the canvas, to a
 * paint event, TreeFrame::draw and a QtPainter that the core draws through. Notices go through a
 * NoticeRunner, which answers with the index of the chosen button or key.
 */
#include "qt/views.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPaintEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>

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

namespace arbora {

namespace {

// Decodes the string as UTF-8; bytes that are not valid UTF-8 come out as replacement characters,
// so the result may not convert back to the same bytes.
QString qs(const std::string& s) {
  return QString::fromStdString(s);
}

}  // namespace

// ---- Notices ----------------------------------------------------------------

namespace {

// Typed characters that choose a button of a message box, or close it with
// the index one past the buttons (a trigger that is no button).
class NoticeKeys : public QObject {
 public:
  // Keeps references rather than copies, so the notice, the button vector and the box must outlive
  // this object. MessageBoxRunner::run holds the buttons and the box on its own stack and declares
  // this object after them, so it is destroyed first.
  NoticeKeys(const Notice& notice, std::vector<QAbstractButton*>& buttons, QMessageBox& box)
      : notice_(notice), buttons_(buttons), box_(box) {}
  // Stays -1 until a key with an index past the buttons closes the box. A key that stands for a
  // button clicks it instead and leaves this alone, because the box then knows the clicked button
  // itself.
  int triggered = -1;

 protected:
  // Looks up the typed character in the notice's keys and swallows the press on a match. Other
  // events, and keys with no entry, go on to Qt, so Tab, Return and Escape keep their usual effect
  // unless the notice lists their characters.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      const auto* key = static_cast<QKeyEvent*>(event);
      // Control with a letter is the control character (Control-C is 3),
      // whatever text the platform gives the event.
      QString text = key->text();
      if ((key->modifiers() & Qt::ControlModifier) && key->key() >= Qt::Key_A &&
          key->key() <= Qt::Key_Z)
        text = QChar(key->key() - Qt::Key_A + 1);
      // Keys such as Shift or the arrows give an empty text and cannot match an entry.
      if (text.size() == 1)
        for (const auto& [c, index] : notice_.keys) {
          // The comparison respects case, so "y" and "Y" need an entry each. An entry with a
          // negative index is passed over, and a later entry for the same character can still
          // match.
          if (text[0] != QLatin1Char(c) || index < 0) continue;
          // With two buttons, index 1 clicks the second one, while index 2 names no button, is
          // stored in triggered and closes the box.
          if (index < static_cast<int>(buttons_.size())) {
            buttons_[static_cast<std::size_t>(index)]->click();
          } else {
            triggered = index;
            box_.done(0);
          }
          return true;
        }
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  const Notice& notice_;
  std::vector<QAbstractButton*>& buttons_;
  QMessageBox& box_;
};

}  // namespace

// Shows the notice, waits for the answer and returns its index: that of a button in
// notice.buttons, or a higher one chosen by a key. The position, if given, is in global screen
// coordinates; with a null one Qt places the box.
int MessageBoxRunner::run(QWidget* parent, const Notice& notice, const QPoint* at) {
  QMessageBox box(parent);
  box.setWindowTitle(parent ? parent->windowTitle() : QString());
  // The escape character marks indented lines of the system's notices; it has
  // no picture of its own.
  box.setText(qs(notice.text).remove(QChar(27)));
  // Without this Qt would guess the format, and a notice with angle brackets in it could be taken
  // for rich text.
  box.setTextFormat(Qt::PlainText);
  std::vector<QAbstractButton*> buttons;
  QAbstractButton* escape = nullptr;
  for (const std::string& text : notice.buttons) {
    // All buttons get the same role, so that none closes the box with a meaning of its own and the
    // answer rests on which button was clicked.
    QPushButton* b = box.addButton(qs(text), QMessageBox::ActionRole);
    buttons.push_back(b);
    if (text == "Cancel") escape = b;
  }
  if (!buttons.empty()) {
    box.setDefaultButton(static_cast<QPushButton*>(buttons.front()));
    // Escape and the window's close control count as a click on this button. With "Ok" and
    // "Cancel" they give 1; with "Yes" and "No" there is no "Cancel", so they give 0, the first
    // button.
    box.setEscapeButton(escape ? escape : buttons.front());
  }
  NoticeKeys keys(notice, buttons, box);
  if (!notice.keys.empty()) {
    box.installEventFilter(&keys);
    // The button with the focus receives a key before the box does, so a filter on the box alone
    // would come too late for keys the button handles itself.
    for (QAbstractButton* b : buttons) b->installEventFilter(&keys);
  }
  if (notice.beep) QApplication::beep();
  if (at) {
    box.adjustSize();
    box.move(*at);
  }
  box.exec();
  // This has to be tested first: done(0) closes the box without a clicked button, and the search
  // below would then fall through to the default answer.
  if (keys.triggered >= 0) return keys.triggered;
  for (std::size_t i = 0; i < buttons.size(); ++i)
    if (box.clickedButton() == buttons[i]) return static_cast<int>(i);
  // Reached when the box closed without a click on one of the listed buttons. The answer is then
  // that of "Cancel" if there is one, otherwise 0, which is also the answer of a notice without
  // buttons.
  return escape
             ? static_cast<int>(std::find(buttons.begin(), buttons.end(), escape) - buttons.begin())
             : 0;
}

// ---- Fonts ------------------------------------------------------------------

namespace {

// One row of the table below: the name the core uses, matched exactly, and the family and style
// that are asked of Qt for it.
struct FontFace {
  const char* name;
  const char* family;
  bool bold;
  bool italic;
};

// The workbench's font names and the installed families that stand for them
// (scripts/setup installs fonts-dejavu and fonts-liberation).
constexpr FontFace FONT_FACES[] = {
    {"lucidasans-bold", "DejaVu Sans", true, false},
    {"lucida-normal", "DejaVu Sans", false, false},
    {"lucida-bold", "DejaVu Sans", true, false},
    {"lucida-italic", "DejaVu Sans", false, true},
    {"times-roman", "Liberation Serif", false, false},
    {"times-normal", "Liberation Serif", false, false},
    {"times-bold", "Liberation Serif", true, false},
    {"times-italic", "Liberation Serif", false, true},
    {"courier-normal", "Liberation Mono", false, false},
    {"courier-bold", "Liberation Mono", true, false},
    {"courier-italic", "Liberation Mono", false, true},
    {"serif-normal", "DejaVu Serif", false, false},
    {"serif-bold", "DejaVu Serif", true, false},
    {"serif-italic", "DejaVu Serif", false, true},
};

// Pixel sizes of the scales small, medium, default (the toolkit's large) and
// large (its extra large).
constexpr int SCALE_PIXELS[FONT_SCALES] = {10, 12, 14, 19};

// Tells whether Qt knows the family, ignoring case. Qt appends the foundry in brackets when
// several foundries supply one family, so "Name [Foundry]" counts as "Name"; the space and bracket
// keep "DejaVu Sans" from matching "DejaVu Sans Mono".
bool installed(const QString& family) {
  // Read once, on the first call, so a font installed while the program runs is not noticed. The
  // application object must exist by then, as the font database needs it.
  static const QStringList families = QFontDatabase::families();
  for (const QString& f : families)
    if (f.compare(family, Qt::CaseInsensitive) == 0 ||
        f.startsWith(family + " [", Qt::CaseInsensitive))
      return true;
  return false;
}

}  // namespace

// A scale out of range is pulled to the nearest end instead of reading past the table: -1 gives
// the same 10 pixels as 0.
int font_pixel_size(int scale) {
  return SCALE_PIXELS[std::clamp(scale, 0, FONT_SCALES - 1)];
}

// Sets font in every case and tells by its result whether the name was honoured. "times-bold" at
// scale 2 gives Liberation Serif, bold, 14 pixels high; a name that is unknown, or whose family is
// not installed, gives the fallback unchanged, with its own size rather than that of the scale,
// and a message on stderr.
bool find_font(const std::string& name, int scale, const QFont& fallback, QFont& font) {
  for (const FontFace& face : FONT_FACES) {
    if (name != face.name || !installed(face.family)) continue;
    // The family is checked beforehand because Qt would otherwise silently put another font in
    // place of a missing one.
    font = QFont(face.family);
    font.setPixelSize(font_pixel_size(scale));
    font.setBold(face.bold);
    font.setItalic(face.italic);
    return true;
  }
  std::fprintf(stderr, "\nCannot use font: %s!\n", name.c_str());
  font = fallback;
  return false;
}

// Font, metrics and cached widths have to change together: a width measured with the old font
// would misplace labels in the next layout.
void QtFont::set(const QFont& font) {
  font_ = font;
  metrics_ = QFontMetrics(font);
  widths_.clear();
}

// Measures a UTF-8 string in pixels and remembers the result, since layout and painting ask for
// the same labels again and again. The cache is keyed by the text alone, which holds only as long
// as the font stays the same, and it grows until set() empties it.
int QtFont::string_width(std::string_view s) const {
  auto it = widths_.find(s);
  if (it != widths_.end()) return it->second;
  int w = metrics_.horizontalAdvance(QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())));
  widths_.emplace(s, w);
  return w;
}

// The height is the font's ascent plus descent, whatever the string, so all labels of a window are
// equally high, even an empty one.
int QtFont::string_height(std::string_view) const {
  return metrics_.height();
}

// ---- Painting ---------------------------------------------------------------

QtPainter::QtPainter(QPainter& painter, const QtFont& font, const QRect& visible,
                     const QColor& foreground, const QColor& background, int line_thickness)
    : painter_(painter),
      font_(font),
      visible_(visible),
      foreground_(foreground),
      background_(background) {
  // Taken once here, because draw_string needs ascent and descent for each label when it decides
  // whether the label is in view.
  QFontMetrics metrics(font.font());
  ascent_ = metrics.ascent();
  descent_ = metrics.descent();
  line_pen_ = QPen(foreground, line_thickness, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
  // A generous margin keeps italic overhangs and thick lines whole.
  visible_.adjust(-8 - line_thickness, -8 - line_thickness, 8 + line_thickness, 8 + line_thickness);
}

// The point (x, y) is the left end of the baseline, so the text covers y - ascent to y + descent.
// Text wholly outside the visible area is skipped. The cheap vertical tests come first, so that
// the width is looked up only for strings at the right height.
void QtPainter::draw_string(int x, int y, std::string_view s, bool inverse) {
  if (y + descent_ < visible_.top() || y - ascent_ > visible_.bottom() || x > visible_.right() ||
      x + font_.string_width(s) < visible_.left())
    return;
  // Inverse text is written in the background colour and nothing is filled behind it here, so the
  // caller must have painted a dark rectangle with fill_rect first.
  painter_.setPen(inverse ? background_ : foreground_);
  painter_.drawText(x, y, QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())));
}

// Skips a line whose bounding box misses the visible area. A slanting line may pass this test and
// still show nothing, which costs a little time but never loses a line.
void QtPainter::draw_line(int x1, int y1, int x2, int y2) {
  if (std::max(x1, x2) < visible_.left() || std::min(x1, x2) > visible_.right() ||
      std::max(y1, y2) < visible_.top() || std::min(y1, y2) > visible_.bottom())
    return;
  painter_.setPen(line_pen_);
  painter_.drawLine(x1, y1, x2, y2);
}

// Not tested against the visible area, as the QPainter clips it anyway.
void QtPainter::fill_rect(int x, int y, int width, int height) {
  painter_.fillRect(x, y, width, height, foreground_);
}

// ---- Small widgets ----------------------------------------------------------

Slider::Slider(const QString& label, int minimum, int maximum, int value, int width,
               QWidget* parent)
    : QWidget(parent) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* text = new QLabel(label, this);
  text->setTextFormat(Qt::PlainText);
  shown_ = new QLabel(this);
  minimum_ = new QLabel(this);
  maximum_ = new QLabel(this);
  slider_ = new QSlider(Qt::Horizontal, this);
  slider_->setFixedWidth(width);
  layout->addWidget(text);
  layout->addWidget(shown_);
  layout->addWidget(minimum_);
  layout->addWidget(slider_);
  layout->addWidget(maximum_);
  layout->addStretch(1);
  // The range has to come before the value: a fresh QSlider runs from 0 to 99 and would cut a
  // starting value of 150 down to 99.
  setRange(minimum, maximum);
  setValue(value);
  // Connected after the starting values are set. Since setValue and setRange also block the
  // slider's signals, valueChanged is emitted when the user moves the slider and not when the
  // program does.
  connect(slider_, &QSlider::valueChanged, this, [this](int v) {
    shown_->setText(QString("[%1]").arg(v));
    emit valueChanged(v);
  });
}

int Slider::value() const {
  return slider_->value();
}

// Sets the value without emitting valueChanged, so a handler that leads back here cannot start a
// loop. The label is written by hand because the blocked signal would otherwise have done it.
void Slider::setValue(int v) {
  QSignalBlocker quiet(slider_);
  slider_->setValue(v);
  // Reads the value back from the slider, which keeps it within the range: 250 on a slider from 1
  // to 200 is shown as [200].
  shown_->setText(QString("[%1]").arg(slider_->value()));
}

// A narrower range can move the current value, and no valueChanged tells of it; a caller that
// keeps a copy of the value must read value() again.
void Slider::setRange(int minimum, int maximum) {
  QSignalBlocker quiet(slider_);
  slider_->setRange(minimum, maximum);
  minimum_->setText(QString::number(minimum));
  maximum_->setText(QString::number(maximum));
  shown_->setText(QString("[%1]").arg(slider_->value()));
}

// A dialog that stacks rows from top to bottom and does not block the windows around it. The
// functions below each add to it and leave ownership with Qt's parent tree, so the pointers they
// return are valid as long as the frame is.
CommandFrame::CommandFrame(const QString& title, QWidget* owner) : QDialog(owner) {
  setWindowTitle(title);
  setModal(false);
  rows_ = new QVBoxLayout(this);
  rows_->setContentsMargins(18, 10, 18, 10);
  rows_->setSpacing(0);
  // Ties the dialog's size to its contents: the user cannot resize it, and it follows when a row
  // changes its size.
  rows_->setSizeConstraint(QLayout::SetFixedSize);
}

// Starts a new row and returns its layout for the caller to fill. The gap goes before each row but
// the first: 5 pixels if close, for a line that belongs to the one above, otherwise the spacing of
// the widget style.
QHBoxLayout* CommandFrame::row(bool close) {
  if (rows_->count() > 0)
    rows_->addSpacing(close ? 5
                            : style()->layoutSpacing(QSizePolicy::DefaultType,
                                                     QSizePolicy::DefaultType, Qt::Vertical));
  auto* r = new QHBoxLayout;
  r->setContentsMargins(0, 0, 0, 0);
  rows_->addLayout(r);
  return r;
}

QLabel* CommandFrame::message(const QString& text, bool close, bool bold) {
  auto* label = new QLabel(text, this);
  label->setTextFormat(Qt::PlainText);
  if (bold) {
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
  }
  QHBoxLayout* r = row(close);
  r->addWidget(label);
  r->addStretch(1);
  return label;
}

// Here shown is the visible width in characters and stored the most characters the field accepts;
// longer text scrolls. With an "x" 8 pixels wide, a field showing 30 is 30 * 8 + 12 = 252 pixels
// wide.
QLineEdit* CommandFrame::text_field(const QString& label, int shown, int stored, bool close) {
  QHBoxLayout* r = row(close);
  auto* text = new QLabel(label, this);
  text->setTextFormat(Qt::PlainText);
  auto* field = new QLineEdit(this);
  field->setMaxLength(stored);
  field->setFixedWidth(field->fontMetrics().horizontalAdvance(QLatin1Char('x')) * shown + 12);
  r->addWidget(text);
  r->addWidget(field);
  r->addStretch(1);
  return field;
}

QPushButton* CommandFrame::button(const QString& text, QHBoxLayout* in) {
  auto* b = new QPushButton(text, this);
  // In a dialog, Return would otherwise press an auto-default button. The text fields act on
  // returnPressed themselves, so one Return could then act twice.
  b->setAutoDefault(false);
  in->addWidget(b);
  return b;
}

Slider* CommandFrame::slider(const QString& label, int minimum, int maximum, int value, int width,
                             bool close) {
  auto* s = new Slider(label, minimum, maximum, value, width, this);
  row(close)->addWidget(s);
  return s;
}

QCheckBox* CommandFrame::check_box(const QString& label, bool on, QHBoxLayout* in) {
  auto* box = new QCheckBox(label, this);
  box->setChecked(on);
  in->addWidget(box);
  return box;
}

QComboBox* CommandFrame::choice(const QString& label, const QStringList& items, QHBoxLayout* in) {
  auto* text = new QLabel(label, this);
  text->setTextFormat(Qt::PlainText);
  auto* box = new QComboBox(this);
  box->addItems(items);
  in->addWidget(text);
  in->addWidget(box);
  return box;
}

// Makes a list of a fixed size with room for the given number of text lines. Six rows of 17 pixels
// with a frame of 1 give 6 * 17 + 2 + 4 = 108 pixels; further entries are reached by scrolling.
QListWidget* CommandFrame::list(int rows, int width) {
  auto* l = new QListWidget(this);
  l->setSelectionMode(QAbstractItemView::SingleSelection);
  l->setFixedWidth(width);
  l->setFixedHeight(l->fontMetrics().height() * rows + 2 * l->frameWidth() + 4);
  row()->addWidget(l);
  return l;
}

// ---- Tree canvas ------------------------------------------------------------

TreeCanvas::TreeCanvas(TreeFrame& frame) : QWidget(), frame_(frame) {
  // Lets the canvas take the keyboard focus by a click as well as by Tab.
  setFocusPolicy(Qt::StrongFocus);
  // Tells Qt not to clear the background before painting, which avoids flicker. It obliges
  // TreeFrame::draw to cover the whole exposed area, which it does with its first fillRect.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TreeCanvas::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  frame_.draw(painter, event->rect());
}

// ---- Tree frame -------------------------------------------------------------

TreeFrame::TreeFrame(MainFrame& main, NoticeRunner& notices)
    : QMainWindow(&main, Qt::Window), main_(main), notices_(notices), font_(QFont()) {
  // The record must know its frame before the core gets hold of it. The core is handed the address
  // of this member, so the destructor has to take it back from each place that may keep it.
  window_.frame = this;
  add_tree_window(&window_);
  init_batch_box(&window_);
  // Closing the window destroys the frame and so runs the destructor's clean-up; no pointer to the
  // frame may be used after a close.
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
  layout->addWidget(panel);
  layout->addWidget(scroll, 1);
  setCentralWidget(central);
}

// This body runs while window_ is still intact, which the calls below need; the widgets belonging
// to the frame are deleted later, by the base class.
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
  // The command frame is the context of the connection, so the connection ends with it and the
  // captured pointer cannot be used after its deletion.
  connect(b, &QPushButton::clicked, frame, [frame] { cancel(frame); });
  return b;
}

int TreeFrame::notice(const Notice& n, const QPoint* at) {
  return notices_.run(this, n, at);
}

void TreeFrame::create_tree_panel() {
  panel = new QWidget(this);
  auto* rows = new QVBoxLayout(panel);
  rows->setContentsMargins(8, 4, 8, 4);
  auto* first = new QHBoxLayout;
  auto* second = new QHBoxLayout;
  rows->addLayout(first);
  rows->addLayout(second);
  // With a single tree there is nothing to step through or search across, so those controls are
  // not made and their pointers stay unset. Code that uses them later tests them for null first.
  const bool many = state.amount > 1;
  auto add = [&](const char* text) {
    auto* b = new QPushButton(text, panel);
    b->setAutoDefault(false);
    first->addWidget(b);
    return b;
  };
  close_button = add("Close");
  save_button = add("Save");
  save_as_button = add("Save as");
  if (many) {
    next_button = add("Next");
    previous_button = add("Previous");
    previous_button->setEnabled(false);
  }
  propose_button = add("Propose");
  if (many) {
    search_button = add("Search");
    batch_button = add("Batch");
  }
  first->addStretch(1);
  if (many) {
    // The slider counts trees from 1, while window_.current counts from 0; show_tree adds the 1.
    tree_slider = new Slider("Tree #", 1, state.amount, 1, 260, panel);
    second->addWidget(tree_slider);
  }
  auto* check_label = new QLabel("Check:", panel);
  check_box = new QCheckBox(panel);
  second->addWidget(check_label);
  second->addWidget(check_box);
  second->addStretch(1);

  connect(close_button, &QPushButton::clicked, this, &TreeFrame::quit);
  connect(save_button, &QPushButton::clicked, this, &TreeFrame::save);
  connect(save_as_button, &QPushButton::clicked, this, &TreeFrame::save_as);
  connect(propose_button, &QPushButton::clicked, this, [this] { propose(&window_); });
  if (many) {
    connect(next_button, &QPushButton::clicked, this, &TreeFrame::next);
    connect(previous_button, &QPushButton::clicked, this, &TreeFrame::previous);
    connect(search_button, &QPushButton::clicked, this, [this] { search_win(&window_); });
    connect(batch_button, &QPushButton::clicked, this, [this] { pop_batch_box(&window_); });
    connect(tree_slider, &Slider::valueChanged, this, &TreeFrame::current_proc);
  }
  // Listens to clicked and not toggled, because tree_GUI_repaint sets the box from the tree on
  // show. With toggled, just turning to another tree would count as the user checking it.
  connect(check_box, &QCheckBox::clicked, this, &TreeFrame::checked);
}

void TreeFrame::create_canvas() {
  tag_menu_build();
  subtree_menu_build();
  preferences_build();
  scroll = new QScrollArea(this);
  // Scroll bars that are always there keep the viewport's size the same whether or not the tree
  // fits. Bars that came and went would change the size from which tree_GUI_repaint works out the
  // canvas.
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // The canvas keeps the size that tree_GUI_repaint gives it; a resizable widget would be
  // stretched or shrunk to the viewport.
  scroll->setWidgetResizable(false);
  canvas = new TreeCanvas(*this);
  QPalette p = canvas->palette();
  p.setColor(QPalette::Window, main_.background());
  canvas->setPalette(p);
  scroll->setBackgroundRole(QPalette::Base);
  scroll->setWidget(canvas);
  set_font_from_name();
}

// Loads the font named in the window record. The record points to font_ itself, so a later change
// of font fills the same object and the pointer stays valid. If the name cannot be used, the
// frame's own widget font takes its place. The tree is not laid out or repainted here.
void TreeFrame::set_font_from_name() {
  QFont font;
  find_font(window_.font_name, window_.font_scale, this->font(), font);
  font_.set(font);
  window_.font = &font_;
}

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
  tag_editor = new CommandFrame("", this);
  // A buffer of MAXSEM characters holds a tag of MAXSEM - 1.
  tag_field = tag_editor->text_field("Semantic tag:", 36, MAXSEM - 1);
  QHBoxLayout* r = tag_editor->row();
  tag_ok = tag_editor->button("Ok", r);
  cancel_button(tag_editor, r);
  r->addStretch(1);
  connect(tag_ok, &QPushButton::clicked, this, &TreeFrame::set_tag);
  // Return goes through the button's click(), so it does exactly what Ok does and has no effect
  // while the button is disabled.
  connect(tag_field, &QLineEdit::returnPressed, tag_ok, &QPushButton::click);
}

void TreeFrame::create_file_requestor() {
  file_requestor = new CommandFrame("", this);
  file_name = file_requestor->text_field("File name:", 30, 160);
  QHBoxLayout* r = file_requestor->row();
  write_in = file_requestor->choice(
      "Write in:", {"VERU-format", "DOP-format", "DOP-format2", "Info-format"}, r);
  r->addStretch(1);
  r = file_requestor->row();
  file_ok = file_requestor->button("Ok", r);
  cancel_button(file_requestor, r);
  r->addStretch(1);
  connect(file_ok, &QPushButton::clicked, this, &TreeFrame::which_save_as);
  connect(file_name, &QLineEdit::returnPressed, this, &TreeFrame::which_save_as);
  // The signal activated is sent for a choice by the user, not when the program sets the index, so
  // auginfo runs for real choices alone.
  connect(write_in, &QComboBox::activated, this,
          [this](int value) { auginfo(&window_, write_in->itemText(value).toStdString()); });
}

void TreeFrame::create_pred_requestor() {
  pred_requestor = new CommandFrame("Evaluation predicate", this);
  pred_requestor->message("Set predicate for this window");
  pred_field = pred_requestor->text_field("       Predicate:", 12, 1024);
  pred_requestor->message("Note: Just give the name,do not");
  pred_requestor->message("indicate arity or supply arguments");
  QHBoxLayout* r = pred_requestor->row();
  pred_ok = pred_requestor->button("Ok", r);
  cancel_button(pred_requestor, r);
  r->addStretch(1);
  connect(pred_ok, &QPushButton::clicked, this,
          [this] { set_pred(&window_, pred_field->text().toStdString()); });
  connect(pred_field, &QLineEdit::returnPressed, pred_ok, &QPushButton::click);
}

// Builds one of the two selectors, for lexical items or for categories. They differ in texts, in
// the members that receive the widgets and in the kind captured by the handlers, which tells the
// core which Selector record to use.
void TreeFrame::create_tag_selector(bool lexical) {
  auto* frame = new CommandFrame("", this);
  if (lexical) {
    lexical_selector = frame;
    frame->message("         Existing annotations of this lexical");
    frame->message("         item, ordered by decreasing frequency:", true);
  } else {
    category_selector = frame;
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
  (lexical ? lexical_list : category_list) = list;
  (lexical ? lexical_ok : category_ok) = ok;
  (lexical ? lexical_where : category_where) = where_button;
  connect(ok, &QPushButton::clicked, this, [this, kind] { select_tag(&window_, kind); });
  connect(where_button, &QPushButton::clicked, this, [this, kind] { where(&window_, kind); });
  // Keeps the core's record in step with clicks in the list, with -1 for no selection. Code that
  // changes the list from the program blocks this signal, or the record would be overwritten.
  connect(list, &QListWidget::itemSelectionChanged, this, [this, kind, list] {
    QList<QListWidgetItem*> chosen = list->selectedItems();
    selector_of(&window_, kind).selected = chosen.empty() ? -1 : list->row(chosen.front());
  });
  // Both are watched because keys go to whichever has the focus: the list after show_frame, or the
  // dialog itself.
  frame->installEventFilter(this);
  list->installEventFilter(this);
}

namespace {

// The core's key code of a key on a selector.
int selector_key(const QKeyEvent* key) {
  // Return, Escape and the two vertical arrows have codes of their own in the core and must be
  // caught before the text is looked at, since Return and Escape also produce a control character
  // as text.
  switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return KEY_RETURN;
    case Qt::Key_Escape:
      return KEY_ESCAPE;
    case Qt::Key_Up:
      return KEY_R8_UP;
    case Qt::Key_Down:
      return KEY_R14_DOWN;
    default:
      break;
  }
  const QString text = key->text();
  // Plain characters keep their ASCII code, so "a" gives 97 and "A" gives 65.
  if (text.size() == 1 && text[0].unicode() < 128) return text[0].unicode();
  // Other keys are moved up by 0x2000, out of the ASCII range, so that none of them can pass for a
  // typed character.
  return 0x2000 + key->key();
}

}  // namespace

// Sends key presses and releases on a selector to the core instead of to Qt. Returning true keeps
// the list from moving its own selection and the dialog from closing itself on Escape; the core
// decides both, and the list is then brought into line with its record.
bool TreeFrame::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
    return QMainWindow::eventFilter(watched, event);
  FrameKind kind;
  if (watched == category_selector || watched == category_list)
    kind = FrameKind::CATEGORY_SELECTOR;
  else if (watched == lexical_selector || watched == lexical_list)
    kind = FrameKind::LEXICAL_SELECTOR;
  else
    return QMainWindow::eventFilter(watched, event);
  const int key = selector_key(static_cast<QKeyEvent*>(event));
  // Return chooses on its press and is never remembered, so its release would
  // choose a second time (and lose the tag before the choice from the undo).
  if (event->type() == QEvent::KeyRelease && key == KEY_RETURN) return true;
  selector_background(&window_, kind, key);
  show_selected_row(kind);
  return true;
}

// Copies the selected row from the core's record to the list and scrolls it into view. A row
// outside the list, such as -1, clears the selection. Signals are blocked so that this copy does
// not write back into the record it came from.
void TreeFrame::show_selected_row(FrameKind kind) {
  QListWidget* list = kind == FrameKind::LEXICAL_SELECTOR ? lexical_list : category_list;
  const int row = selector_of(&window_, kind).selected;
  QSignalBlocker quiet(list);
  if (row < 0 || row >= list->count()) {
    list->clearSelection();
  } else {
    list->setCurrentRow(row);
    list->scrollToItem(list->item(row));
  }
}

void TreeFrame::create_size_controller() {
  size_controller = new CommandFrame("Tree Size Controls", this);
  size_controller->message("   Set parameters for tree drawing that will");
  size_controller->message("   be associated with the current font-size", true);
  struct Item {
    const char* text;
    int maximum;
  };
  const Item items[4] = {{"Vertical distance between nodes:", 200},
                         {"Default distance between sister nodes:", 200},
                         {"Minimum distance between labels:", 100},
                         {"Line thickness:", 10}};
  // The order of these values is that of the items above, and of size_sliders when show_frame
  // fills them again; a new item needs its place in all three.
  SizeSliders values = arbora::size_sliders(&window_);
  for (std::size_t i = 0; i < 4; ++i) {
    size_controller->message(items[i].text);
    size_sliders[i] =
        size_controller->slider("#", 1, items[i].maximum, values[i], 165, /*close=*/true);
  }
  QHBoxLayout* r = size_controller->row();
  apply_button = size_controller->button("Apply", r);
  reset_button = size_controller->button("Reset", r);
  cancel_button(size_controller, r);
  r->addStretch(1);
  connect(apply_button, &QPushButton::clicked, this, &TreeFrame::set_sizes);
  connect(reset_button, &QPushButton::clicked, this, &TreeFrame::reset_sizes);
}

void TreeFrame::create_search_box() {
  search_box = new CommandFrame("Search & Replace", this);
  search_box->message("        Specify tags to use as search-keys");
  search_syntactic = search_box->text_field("Syntactic: ", 10, 1024);
  search_lexical = search_box->text_field("Lexical:    ", 25, 1024);
  search_semantic = search_box->text_field("Semantic:", 25, 1024);
  QHBoxLayout* r = search_box->row();
  search_replace = search_box->choice("Replace ", {"semantics", "syntax"}, r);
  r->addStretch(1);
  search_with = search_box->text_field("with:", 25, 1024, true);
  r = search_box->row();
  // The check boxes take their starting state from the record here, before any handler is
  // connected, so building the frame does not change the record.
  SearchFields& f = window_.search;
  search_complete = search_box->check_box("Complete labels only", f.complete, r);
  search_prompt = search_box->check_box("Prompt at replace", f.prompt, r);
  search_start_here = search_box->check_box("Start here", f.start_here, r);
  r->addStretch(1);
  r = search_box->row();
  const SearchAction actions[3] = {SEARCH, REPLACE, REPLACE_ALL};
  const char* texts[3] = {"Search", "Replace", "Replace all"};
  for (std::size_t i = 0; i < 3; ++i) {
    search_actions[i] = search_box->button(texts[i], r);
    // Copied for each button, so the handler keeps its own action and does not refer to the loop's
    // variables, which are gone when the button is clicked.
    const SearchAction a = actions[i];
    connect(search_actions[i], &QPushButton::clicked, this,
            [this, a] { search_node(&window_, a); });
  }
  cancel_button(search_box, r);
  r->addStretch(1);

  // The record follows the widgets, so that the core always reads what the
  // frame shows.
  auto text_of = [this](QLineEdit* field, std::string SearchFields::*member) {
    connect(field, &QLineEdit::textChanged, this,
            [this, member](const QString& t) { window_.search.*member = t.toStdString(); });
  };
  text_of(search_syntactic, &SearchFields::syntactic);
  text_of(search_lexical, &SearchFields::lexical);
  text_of(search_semantic, &SearchFields::semantic);
  text_of(search_with, &SearchFields::with);
  // Stores the position in the list: 0 for "semantics" and 1 for "syntax". The order of the items
  // above is therefore part of the meaning.
  connect(search_replace, &QComboBox::currentIndexChanged, this,
          [this](int i) { window_.search.replace = i; });
  auto flag_of = [this](QCheckBox* box, bool SearchFields::*member) {
    connect(box, &QCheckBox::toggled, this,
            [this, member](bool on) { window_.search.*member = on; });
  };
  flag_of(search_complete, &SearchFields::complete);
  flag_of(search_prompt, &SearchFields::prompt);
  flag_of(search_start_here, &SearchFields::start_here);
}

// ---- Repaint ----------------------------------------------------------------

void TreeFrame::tree_GUI_repaint() {
  if (state.amount == 0 || !canvas) return;
  // While this flag is set, draw shows nothing but the background; a repaint brings the tree back.
  blank_ = false;
  CorpusTree& tree = current_tree(&window_);
  tree_layout(&window_, tree);
  check_box->setChecked(tree.checked);
  // This value is shared by all tree windows, so each sets it for its own tree here and again
  // before it paints.
  state.TREE_CHECKED = tree.checked;
  const int h = font_.string_height("H");
  QSize view = scroll->viewport()->size();
  Extent e = drawing_size(tree, h, {view.width(), view.height()});
  if (canvas->size() != QSize(e.width, e.height)) canvas->resize(e.width, e.height);
  canvas->update();
}

// Answers a paint event for the exposed rectangle. The background is filled before the early
// return, because Qt no longer clears the canvas and old pixels would otherwise remain. An empty
// corpus stops here, since it has no current tree to ask for.
void TreeFrame::draw(QPainter& painter, const QRect& visible) {
  painter.fillRect(visible, main_.background());
  if (state.amount == 0 || blank_) return;
  CorpusTree& tree = current_tree(&window_);
  // Positions in the nodes belong to the window laid out last.
  if (layout_owner() != &window_) tree_layout(&window_, tree);
  state.TREE_CHECKED = tree.checked;
  painter.setFont(font_.font());
  // Made anew for each paint event, so a change of colours or line thickness in the record takes
  // effect with the next repaint.
  QtPainter drawer(painter, font_, visible, main_.foreground(), main_.background(),
                   window_.line_thickness);
  arbora::repaint(tree.root, font_.string_height("H"), TOP_BASELINE, &window_, drawer);
}

// Brings the frame into line with window_.current after it changed. In a corpus of 10 trees with
// current at 9, Next is disabled, Previous enabled and the slider shows 10. Setting the slider is
// silent, so it does not call current_proc again. The view goes back to the top left corner.
void TreeFrame::show_tree() {
  if (previous_button) previous_button->setEnabled(window_.current > 0);
  if (next_button) next_button->setEnabled(window_.current < state.amount - 1);
  if (tree_slider) tree_slider->setValue(window_.current + 1);
  scroll->horizontalScrollBar()->setValue(0);
  scroll->verticalScrollBar()->setValue(0);
  tree_GUI_repaint();
}

// Opens and raises the window and scrolls so that the canvas point comes into view. The sizes are
// read after show().
void TreeFrame::make_visible(int x, int y) {
  show();
  raise();
  QScrollBar* hs = scroll->horizontalScrollBar();
  QScrollBar* vs = scroll->verticalScrollBar();
  QSize view = scroll->viewport()->size();
  hs->setValue(visible_start(x, hs->value(), view.width(), canvas->width(), false));
  vs->setValue(visible_start(y, vs->value(), view.height(), canvas->height(), true));
  tree_GUI_repaint();
}

// Turns a canvas position into a screen position. The result depends on the scroll position of the
// moment, so any scrolling has to be done first.
QPoint TreeFrame::canvas_point(int x, int y) const {
  return canvas->mapToGlobal(QPoint(x, y));
}

void TreeFrame::set_foot(const QString& text) {
  footer_->setText(text);
}

QString TreeFrame::foot() const {
  return footer_->text();
}

// ---- Command frames the core opens ---------------------------------------------

QWidget* TreeFrame::command_frame(FrameKind kind) {
  switch (kind) {
    case FrameKind::TAG_EDITOR:
      return tag_editor;
    case FrameKind::CATEGORY_SELECTOR:
      return category_selector;
    case FrameKind::LEXICAL_SELECTOR:
      return lexical_selector;
    case FrameKind::SIZE_CONTROLLER:
      return size_controller;
    case FrameKind::SEARCH_BOX:
      return search_box;
    case FrameKind::SYNTAX_EDITOR:
      return syntax_editor;
    case FrameKind::SYN_TAG_EDITOR:
      return syn_tag_editor;
    case FrameKind::LATEX_REQUESTOR:
      return latex_requestor;
    case FrameKind::PRED_REQUESTOR:
      return pred_requestor;
    case FrameKind::BATCH_BOX:
      return batch_box;
    case FrameKind::FILE_REQUESTOR:
      return file_requestor;
    case FrameKind::RESULTS_REQUESTOR:
      return results_requestor;
  }
  return nullptr;
}

// Fills the dialog from the window's record and then places it. The contents come first because
// the dialog's size follows from them.
void TreeFrame::show_frame(FrameKind kind, FramePlace place) {
  switch (kind) {
    case FrameKind::TAG_EDITOR:
      tag_editor->setWindowTitle(qs(window_.tag_editor.title));
      tag_field->setText(qs(window_.tag_editor.text));
      tag_field->setFocus();
      break;
    case FrameKind::CATEGORY_SELECTOR:
    case FrameKind::LEXICAL_SELECTOR: {
      const Selector& s = selector_of(&window_, kind);
      QListWidget* list = kind == FrameKind::LEXICAL_SELECTOR ? lexical_list : category_list;
      QStringList rows;
      rows.reserve(static_cast<qsizetype>(s.rows.size()));
      for (const std::string& row : s.rows) rows.push_back(qs(row));
      {
        // Clearing the list would otherwise report an empty selection and set the record's
        // selected row to -1, just before show_selected_row reads it.
        QSignalBlocker quiet(list);
        list->clear();
        list->addItems(rows);
      }
      command_frame(kind)->setWindowTitle(qs(s.title));
      show_selected_row(kind);
      list->setFocus();
      break;
    }
    case FrameKind::SIZE_CONTROLLER: {
      SizeSliders values = arbora::size_sliders(&window_);
      for (std::size_t i = 0; i < values.size(); ++i) size_sliders[i]->setValue(values[i]);
      break;
    }
    case FrameKind::SEARCH_BOX:
      search_syntactic->setText(qs(window_.search.syntactic));
      search_lexical->setText(qs(window_.search.lexical));
      search_semantic->setText(qs(window_.search.semantic));
      break;
    case FrameKind::SYNTAX_EDITOR:
      // The editor uses the window's tree font, which may have changed since it was last opened.
      syntax_text->setFont(font_.font());
      syntax_text->setPlainText(qs(window_.syntax_editor.text));
      syntax_text->setFocus();
      break;
    case FrameKind::SYN_TAG_EDITOR:
      syn_tag_editor->setWindowTitle(qs(window_.syn_tag_editor.title));
      syn_tag_field->setText(qs(window_.syn_tag_editor.text));
      syn_tag_field->setFocus();
      break;
    case FrameKind::LATEX_REQUESTOR:
      latex_field->setFocus();
      break;
    case FrameKind::PRED_REQUESTOR:
      // A window without a predicate of its own shows an empty field.
      pred_field->setText(qs(window_.predicate.value_or("")));
      pred_field->setFocus();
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
      // A corpus of one tree has no Search button, so the button panel serves as the anchor; the
      // Batch button below is treated in the same way.
      position_frame_from_button(frame, search_button ? static_cast<QWidget*>(search_button)
                                                      : static_cast<QWidget*>(panel));
      break;
    case FramePlace::AT_CATEGORY_WHERE:
      position_frame_from_button(frame, category_where);
      break;
    case FramePlace::AT_LEXICAL_WHERE:
      position_frame_from_button(frame, lexical_where);
      break;
    case FramePlace::AT_BATCH_BUTTON:
      position_frame_from_button(
          frame, batch_button ? static_cast<QWidget*>(batch_button) : static_cast<QWidget*>(panel));
      break;
  }
}

// Gives the scroll position, the size of the viewport and the size of the canvas, in this order,
// as View is filled by position.
View TreeFrame::view() const {
  const QSize v = scroll->viewport()->size();
  return {scroll->horizontalScrollBar()->value(),
          scroll->verticalScrollBar()->value(),
          v.width(),
          v.height(),
          canvas->width(),
          canvas->height()};
}

// The scroll bars keep the values within their range, so a position beyond the canvas ends at its
// edge.
void TreeFrame::set_view(int x, int y) {
  scroll->horizontalScrollBar()->setValue(x);
  scroll->verticalScrollBar()->setValue(y);
}

// ---- Screen -----------------------------------------------------------------

int QtScreen::ask(const Notice& notice) {
  TreeFrame* frame = notice.window ? notice.window->frame : nullptr;
  if (notice.at_query_field) {
    QPoint at = main_.query_field->mapToGlobal(QPoint(10, 10));
    return main_.notices().run(&main_, notice, &at);
  }
  if (!frame) return main_.notices().run(&main_, notice, nullptr);
  if (notice.over) return main_.notices().run(frame->command_frame(*notice.over), notice, nullptr);
  if (notice.node) {
    int y = get_node_y(notice.node, notice.window);
    // The node has to be scrolled into view before its screen position is taken, as scrolling
    // moves it; the other order would put the notice where the node had been.
    frame->make_visible(notice.node->x, y);
    QPoint at = frame->canvas_point(notice.node->x, y);
    return frame->notice(notice, &at);
  }
  if (notice.at) {
    QPoint at = frame->canvas_point(notice.at->x, notice.at->y);
    return frame->notice(notice, &at);
  }
  return frame->notice(notice);
}

// Opens the menu at the frame's menu_point and returns at once; the choice arrives later through
// the menu's actions.
void QtScreen::open_menu(TreeWindow* window, WindowMenu menu) {
  if (!window || !window->frame) return;
  TreeFrame* f = window->frame;
  QMenu* m = menu == WindowMenu::SEMANTIC_TAG ? f->tag_menu
             : menu == WindowMenu::SUBTREES   ? f->subtree_menu
                                              : f->preferences_menu;
  m->popup(f->menu_point);
}

void QtScreen::show_frame(TreeWindow* window, FrameKind frame, FramePlace place) {
  if (window && window->frame) window->frame->show_frame(frame, place);
}

void QtScreen::hide_frame(TreeWindow* window, FrameKind frame) {
  if (window && window->frame) cancel(window->frame->command_frame(frame));
}

// A window that is null or has no frame counts as one whose dialog is not shown. The functions
// around it likewise do nothing for such a window.
bool QtScreen::frame_shown(TreeWindow* window, FrameKind frame) {
  return window && window->frame && window->frame->command_frame(frame)->isVisible();
}

void QtScreen::raise_frame(TreeWindow* window, FrameKind frame) {
  if (!window || !window->frame) return;
  QWidget* f = window->frame->command_frame(frame);
  f->show();
  f->raise();
  f->activateWindow();
}

void QtScreen::use_font(TreeWindow* window) {
  if (window && window->frame) window->frame->set_font_from_name();
}

// Without a frame this gives a value-initialised View, so the caller needs no test of its own for
// a null window.
View QtScreen::view(TreeWindow* window) {
  return window && window->frame ? window->frame->view() : View{};
}

void QtScreen::set_view(TreeWindow* window, int x, int y) {
  if (window && window->frame) window->frame->set_view(x, y);
}

void QtScreen::make_visible(TreeWindow* window, int x, int y) {
  if (window && window->frame) window->frame->make_visible(x, y);
}

void QtScreen::frames_busy(TreeWindow* window, bool busy) {
  all_frames_busy(window, busy);
}

void QtScreen::repaint(TreeWindow* window) {
  if (window && window->frame) window->frame->tree_GUI_repaint();
}

// A text without a tree window goes to the main frame's footer, so it is still seen.
void QtScreen::show_foot(TreeWindow* window, const std::string& text) {
  if (window && window->frame)
    window->frame->set_foot(qs(text));
  else
    main_.set_foot(qs(text));
}

void QtScreen::append_output(const std::string& text) {
  // The text goes in at the cursor, and a click by the user may have moved that, so it is put back
  // at the end first. Unlike appendPlainText, inserting starts no new line, so output that arrives
  // in pieces stays on one line.
  main_.output->moveCursor(QTextCursor::End);
  main_.output->insertPlainText(qs(text));
}

void QtScreen::show_tree(TreeWindow* window) {
  if (window && window->frame) window->frame->show_tree();
}

void QtScreen::corpus_renamed(TreeWindow* window, const std::string& name) {
  // Done even without a tree window, because the label on the main frame depends on the corpus
  // alone.
  main_.set_edit_label(name);
  if (window && window->frame) window->frame->setWindowTitle(qs(name));
}

// ---- Main frame -------------------------------------------------------------

MainFrame::MainFrame(NoticeRunner& notices)
    : QMainWindow(nullptr), notices_(notices), screen_(*this) {
  // Installed first, so that whatever the core shows from here on has a screen to go to. The
  // former screen is kept and put back by the destructor.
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
  quit_button = new QPushButton("Quit", panel);
  query_label = new QLabel(QUERY_LABEL, panel);
  query_label->setTextFormat(Qt::PlainText);
  query_field = new QLineEdit(panel);
  query_field->setFixedWidth(query_field->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 20 +
                             12);
  // The query field is the Prolog link's; it stays inactive until the
  // interpreter's first prompt.
  query_field->setEnabled(false);
  query_label->setEnabled(false);
  edit_button = new QPushButton(panel);
  set_edit_label(state.CORPUS);
  row->addWidget(quit_button);
  row->addWidget(query_label);
  row->addWidget(query_field);
  row->addWidget(edit_button);
  row->addStretch(1);
  // The row of buttons keeps its height when the window grows, and the output takes the rest; 30
  // pixels is the least it gets.
  panel->setFixedHeight(std::max(30, panel->sizeHint().height()));

  output = new QPlainTextEdit(central);
  output->setReadOnly(true);
  output->setMaximumBlockCount(0);  // no limit
  layout->addWidget(panel);
  layout->addWidget(output, 1);
  setCentralWidget(central);

  // Leaves room for the edit button, whose label depends on the corpus name, besides the rest of
  // the row. A button of 120 pixels asks for 423; if the layout needs more, that wins.
  int width = edit_button->sizeHint().width() + 303;
  resize(std::max(width, sizeHint().width()), 400);

  connect(quit_button, &QPushButton::clicked, this, &MainFrame::qt);
  connect(edit_button, &QPushButton::clicked, this, &MainFrame::clone);
  connect(query_field, &QLineEdit::returnPressed, this,
          [this] { commando(query_field->text().toStdString()); });
}

MainFrame::~MainFrame() {
  // The tree frames go first, while the screen is still this frame's; so
  // does the interpreter, which reads the end of its input.
  for (TreeFrame* frame : tree_frames()) delete frame;
  stop_prolog();
  set_screen(previous_screen_);
}

// Finds the open tree windows among the child objects, as each TreeFrame has this frame as its
// parent. No separate list is kept, so a window that was closed and deleted drops out by itself.
std::vector<TreeFrame*> MainFrame::tree_frames() const {
  std::vector<TreeFrame*> frames;
  for (QObject* child : children())
    if (auto* frame = qobject_cast<TreeFrame*>(child)) frames.push_back(frame);
  return frames;
}

// The trees take their colours from the output window's palette, so they follow the desktop's
// colour scheme; background() does the same, and both are read again at each paint.
QColor MainFrame::foreground() const {
  return output->palette().color(QPalette::Text);
}

QColor MainFrame::background() const {
  return output->palette().color(QPalette::Base);
}

void MainFrame::set_edit_label(const std::string& corpus) {
  // Qt takes a single "&" in a button's text as the mark of a shortcut key and hides it. Doubled,
  // it is shown: "A&B" becomes "A&&B" and appears as "A&B".
  edit_button->setText(qs(edit_button_label(corpus)).replace('&', "&&"));
}

void MainFrame::set_foot(const QString& text) {
  footer_->setText(text);
}

}  // namespace arbora
