// The small windows of a tree window: command frames (requestors, selectors,
// control boxes) built row by row, and the labelled slider they use.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QSlider>
#include <QString>
#include <QStringList>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLineEdit;
class QListWidget;
class QPushButton;
class QVBoxLayout;

namespace arbora {

// A labelled slider that shows its value and its range.
class Slider : public QWidget {
  Q_OBJECT
 public:
  Slider(const QString& label, int minimum, int maximum, int value, int width, QWidget* parent);
  int value() const;
  void setValue(int v);  // without notifying
  void setRange(int minimum, int maximum);
  QSlider* slider() { return slider_; }

 signals:
  void valueChanged(int value);

 private:
  QSlider* slider_;
  QLabel* shown_;
  QLabel* minimum_;
  QLabel* maximum_;
};

// A command frame: a small window owned by a tree frame, hidden until a
// handler shows it, whose items stand 18 pixels from the left, row after row.
class CommandFrame : public QDialog {
  Q_OBJECT
 public:
  CommandFrame(const QString& title, QWidget* owner);

  // Starts a new row; `close` puts it 5 pixels below the previous one.
  QHBoxLayout* row(bool close = false);
  QLabel* message(const QString& text, bool close = false, bool bold = false);
  QLineEdit* text_field(const QString& label, int shown, int stored, bool close = false);
  QPushButton* button(const QString& text, QHBoxLayout* in);
  Slider* slider(const QString& label, int minimum, int maximum, int value, int width,
                 bool close = false);
  QCheckBox* check_box(const QString& label, bool on, QHBoxLayout* in);
  QComboBox* choice(const QString& label, const QStringList& items, QHBoxLayout* in);
  QListWidget* list(int rows, int width);

 private:
  QVBoxLayout* rows_;
};

}  // namespace arbora
