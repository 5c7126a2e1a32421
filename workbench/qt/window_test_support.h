// Support of the window tests (Qt Test, offscreen): a notice runner that
// answers from a script, and small helpers.
#pragma once

#include <QCoreApplication>
#include <QMenu>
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
    bool at_point;
  };
  std::deque<std::string> answers;
  std::vector<Shown> shown;
  std::vector<std::string> unmatched;

  int run(QWidget* parent, const Notice& notice, const QPoint* at) override {
    shown.push_back({notice.text, notice.buttons, notice.beep, parent, at != nullptr});
    std::string answer = answers.empty() ? notice.buttons.front() : answers.front();
    if (!answers.empty()) answers.pop_front();
    for (std::size_t i = 0; i < notice.buttons.size(); ++i)
      if (notice.buttons[i] == answer) return static_cast<int>(i);
    unmatched.push_back(answer + " is no button of \"" + notice.text + "\"");
    return 0;
  }
};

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
