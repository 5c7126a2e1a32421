// Support of the window tests (Qt Test, offscreen): a notice runner that
// answers from a script, and small helpers.
#pragma once

#include <QCoreApplication>
#include <QMenu>
#include <QRect>
#include <functional>
#include <optional>
#include <deque>
#include <initializer_list>
#include <string>
#include <vector>

#include "qt/views.h"

namespace arbora {

// Answers notices from a queue of button texts (the first button when the
// queue is empty) and records them. An answer that is no button of its notice,
// and answers never asked for, fail the test (cleanup).
class ScriptedNotices : public NoticeRunner {
 public:
  struct Shown {
    std::string text;
    std::vector<std::string> buttons;
    bool beep;
    QWidget* parent;
    bool at_point;                // opens at a place of its own (a corner, or beside a rectangle)
    std::optional<QRect> beside;  // the rectangle it must leave uncovered
  };
  std::deque<std::string> answers;
  std::vector<Shown> shown;
  std::vector<std::string> unmatched;
  // Called while each notice is up, before it is answered.
  std::function<void(QWidget* parent, const Notice& notice)> while_shown;

  int run(QWidget* parent, const Notice& notice, const NoticePlace& place) override {
    shown.push_back({notice.text, notice.buttons, notice.beep, parent,
                     place.beside.has_value() || place.corner.has_value(), place.beside});
    if (while_shown) while_shown(parent, notice);
    std::string answer = answers.empty() ? notice.buttons.front() : answers.front();
    if (!answers.empty()) answers.pop_front();
    for (std::size_t i = 0; i < notice.buttons.size(); ++i)
      if (notice.buttons[i] == answer) return static_cast<int>(i);
    unmatched.push_back(answer + " is no button of \"" + notice.text + "\"");
    return 0;
  }
};

// A widget of a frame by its object name (the frame's member name without
// the trailing underscore); fails the test when there is none.
template <class T = QWidget>
T* item(const QObject* frame, const char* name) {
  T* found = frame->findChild<T*>(QString::fromLatin1(name));
  if (!found) qFatal("no widget named %s", name);
  return found;
}

// Deletes what deleteLater() and WA_DeleteOnClose left pending.
inline void flush_deletes() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Finds an entry of a menu by its path of texts.
inline QAction* entry(QMenu* menu, std::initializer_list<const char*> path) {
  QAction* found = nullptr;
  for (const char* text : path) {
    found = nullptr;
    for (QAction* a : menu->actions())
      if (a->text() == text) found = a;
    if (!found) return nullptr;
    if (found->menu()) menu = found->menu();
  }
  return found;
}

}  // namespace arbora
