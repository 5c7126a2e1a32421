/*
 * Shows a notice as a modal message box and turns the way it ended into an index. run builds the
 * box, attaches the key filter, places the box if asked and blocks in exec. The answer is then
 * sought in a fixed order: a key that stands for no button, the clicked button, the escape answer.
 * place_beside is plain geometry and touches no window.
 */
#include "qt/notices.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <algorithm>
#include <vector>

namespace arbora {

// ---- Notices ----------------------------------------------------------------

namespace {

// Typed characters that choose a button of a message box, or close it with
// the index one past the buttons (a trigger that is no button).
class NoticeKeys : public QObject {
 public:
  // Only references are kept, so notice, buttons and box must outlive the filter; run declares it
  // after them, and it is destroyed first.
  NoticeKeys(const Notice& notice, std::vector<QAbstractButton*>& buttons, QMessageBox& box)
      : notice_(notice), buttons_(buttons), box_(box) {}
  int triggered = -1;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      const auto* key = static_cast<QKeyEvent*>(event);
      // Control with a letter is the control character (Control-C is 3),
      // whatever text the platform gives the event.
      QString text = key->text();
      // Control-C: Key_C - Key_A + 1 = 3.
      if ((key->modifiers() & Qt::ControlModifier) && key->key() >= Qt::Key_A &&
          key->key() <= Qt::Key_Z)
        text = QChar(key->key() - Qt::Key_A + 1);
      if (text.size() == 1)
        for (const auto& [c, index] : notice_.keys) {
          if (text[0] != QLatin1Char(c) || index < 0) continue;
          // With two buttons, index 0 or 1 clicks a button; index 2 is stored and closes the box.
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

int MessageBoxRunner::run(QWidget* parent, const Notice& notice, const NoticePlace& place) {
  QMessageBox box(parent);
  box.setWindowTitle(parent ? parent->windowTitle() : QString());
  box.setText(QString::fromStdString(notice_display_text(notice.text)));
  box.setTextFormat(Qt::PlainText);
  std::vector<QAbstractButton*> buttons;
  for (const std::string& text : notice.buttons)
    buttons.push_back(box.addButton(QString::fromStdString(text), QMessageBox::ActionRole));
  const int escape = escape_answer(notice.buttons);
  // front() needs at least one button; without any, Qt's own defaults stay.
  if (!buttons.empty()) {
    box.setDefaultButton(static_cast<QPushButton*>(buttons.front()));
    box.setEscapeButton(buttons[static_cast<std::size_t>(escape)]);
  }
  NoticeKeys keys(notice, buttons, box);
  if (!notice.keys.empty()) {
    box.installEventFilter(&keys);
    // Key presses go to the widget with the focus, often a button, so filtering the box alone
    // would miss them.
    for (QAbstractButton* b : buttons) b->installEventFilter(&keys);
  }
  if (notice.beep) QApplication::beep();
  if (place.beside || place.corner) {
    box.adjustSize();
    QPoint at = place.corner.value_or(QPoint());
    // When both places are given, `beside` wins over the corner.
    if (place.beside) {
      const QScreen* on = QGuiApplication::screenAt(place.beside->center());
      if (!on) on = QGuiApplication::primaryScreen();
      at = place_beside(box.sizeHint().expandedTo(box.size()), *place.beside,
                        on ? on->availableGeometry() : QRect(QPoint(), box.size()));
    }
    box.move(at);
  }
  box.exec();
  if (keys.triggered >= 0) return keys.triggered;
  for (std::size_t i = 0; i < buttons.size(); ++i)
    if (box.clickedButton() == buttons[i]) return static_cast<int>(i);
  return escape;
}

QPoint place_beside(QSize size, const QRect& avoid, const QRect& screen) {
  constexpr int GAP = 8;
  // right() and bottom() are the last pixels inside, hence the + 1: an area from 100, 50 wide, has
  // right() 149, and the box starts at 158.
  const QPoint candidates[] = {
      {avoid.right() + 1 + GAP, avoid.top()},
      {avoid.left() - GAP - size.width(), avoid.top()},
      {avoid.left(), avoid.bottom() + 1 + GAP},
      {avoid.left(), avoid.top() - GAP - size.height()},
  };
  for (std::size_t i = 0; i < std::size(candidates); ++i) {
    // Slide along the side to stay on the screen; the side itself is kept.
    QRect box(candidates[i], size);
    // The first two candidates slide vertically, the others horizontally. On a screen 600 high
    // from 0, a box 200 high at 500 moves to 400. The inner max keeps clamp's bounds in order when
    // the box exceeds the screen.
    if (i < 2)
      box.moveTop(std::clamp(box.top(), screen.top(),
                             std::max(screen.top(), screen.bottom() + 1 - size.height())));
    else
      box.moveLeft(std::clamp(box.left(), screen.left(),
                              std::max(screen.left(), screen.right() + 1 - size.width())));
    if (screen.contains(box) && !box.intersects(avoid)) return box.topLeft();
  }
  QRect box(candidates[0], size);
  box.moveLeft(std::min(box.left(), screen.right() + 1 - size.width()));
  box.moveTop(std::min(box.top(), screen.bottom() + 1 - size.height()));
  // Left and top are corrected last, so a box larger than the screen keeps its top left corner
  // visible.
  box.moveLeft(std::max(box.left(), screen.left()));
  box.moveTop(std::max(box.top(), screen.top()));
  return box.topLeft();
}

}  // namespace arbora
