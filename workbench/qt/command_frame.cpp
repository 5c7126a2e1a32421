/*
 * Builds the small dialogs of the workbench from rows of labelled items. A CommandFrame stacks its
 * rows from top to bottom; its methods either open a row of their own or add to one obtained from
 * row(), and hand the new widget back for the caller to connect. The widgets are children of the
 * frame and are deleted with it. Slider adds a visible value and limits to a plain slider, and
 * reports the moves of the user but not the values set by the program.
 */
#include "qt/command_frame.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace arbora {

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
  // The labels must exist before these calls, which write to them, and the range must precede the
  // value, which is clamped to it.
  setRange(minimum, maximum);
  setValue(value);
  connect(slider_, &QSlider::valueChanged, this, [this](int v) {
    shown_->setText(QString("[%1]").arg(v));
    emit valueChanged(v);
  });
}

int Slider::value() const {
  return slider_->value();
}

void Slider::setValue(int v) {
  // The blocked signal would also have updated the shown number, so that is done by hand. It is
  // read back from the slider: setValue(12) on a range of 1..5 shows [5].
  QSignalBlocker quiet(slider_);
  slider_->setValue(v);
  shown_->setText(QString("[%1]").arg(slider_->value()));
}

// A narrower range can move the value without valueChanged being sent: 12 in 1..20 becomes 8 in
// 1..8. A caller that keeps the value elsewhere has to look after it.
void Slider::setRange(int minimum, int maximum) {
  QSignalBlocker quiet(slider_);
  slider_->setRange(minimum, maximum);
  minimum_->setText(QString::number(minimum));
  maximum_->setText(QString::number(maximum));
  shown_->setText(QString("[%1]").arg(slider_->value()));
}

CommandFrame::CommandFrame(const QString& title, QWidget* owner) : QDialog(owner) {
  setWindowTitle(title);
  setModal(false);
  rows_ = new QVBoxLayout(this);
  rows_->setContentsMargins(18, 10, 18, 10);
  rows_->setSpacing(0);
  // The dialog keeps to the size its contents ask for and cannot be resized by the user.
  rows_->setSizeConstraint(QLayout::SetFixedSize);
}

QHBoxLayout* CommandFrame::row(bool close) {
  // The layout's own spacing is 0, so gaps are added here between rows: 5 pixels for a close row,
  // the style's distance otherwise, and none above the first.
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
  // Plain text shows characters such as "<" as they are instead of having them taken for markup.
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

QLineEdit* CommandFrame::text_field(const QString& label, int shown, int stored, bool close) {
  QHBoxLayout* r = row(close);
  auto* text = new QLabel(label, this);
  text->setTextFormat(Qt::PlainText);
  auto* field = new QLineEdit(this);
  field->setMaxLength(stored);
  // With an "x" 8 pixels wide, 30 shown characters give 30 * 8 + 12 = 252 pixels. The stored limit
  // is separate, so longer text scrolls in the field.
  field->setFixedWidth(field->fontMetrics().horizontalAdvance(QLatin1Char('x')) * shown + 12);
  r->addWidget(text);
  r->addWidget(field);
  r->addStretch(1);
  return field;
}

QPushButton* CommandFrame::button(const QString& text, QHBoxLayout* in) {
  auto* b = new QPushButton(text, this);
  // In a dialog Qt makes buttons auto-default, and Return in a text field would then press one of
  // them.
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
  // Set before the caller can connect to the box, so the starting state triggers nothing.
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

QListWidget* CommandFrame::list(int rows, int width) {
  auto* l = new QListWidget(this);
  l->setSelectionMode(QAbstractItemView::SingleSelection);
  l->setFixedWidth(width);
  // Room for the given number of text lines plus the frame on both sides: 10 rows of 17 pixels
  // with a frame of 1 make 170 + 2 + 4 = 176.
  l->setFixedHeight(l->fontMetrics().height() * rows + 2 * l->frameWidth() + 4);
  row()->addWidget(l);
  return l;
}

}  // namespace arbora
