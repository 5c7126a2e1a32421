// The Prolog link's side of the window layer: the query field as the core's
// link shows it, its notices, and the event loop's watch on the link's
// descriptors (the interpreter's output and the self-pipe that tells of ended
// children), each a QSocketNotifier that hands a readable descriptor to the
// core (link_input, core/pipe.h), which decides everything.
#include "core/pipe.h"

#include <QLabel>
#include <QLineEdit>
#include <QSocketNotifier>

#include "qt/views.h"

namespace arbora {

void QtScreen::show_query(const std::string& label, bool active, bool clear_value) {
  main_.show_query(QString::fromStdString(label), active, clear_value);
}

void QtScreen::watch_input(int fd) {
  if (notifiers_.count(fd)) return;
  auto* notifier = new QSocketNotifier(fd, QSocketNotifier::Read, &main_);
  notifier->setEnabled(!serving_);
  QObject::connect(notifier, &QSocketNotifier::activated, &main_, [this, fd] { serve(fd); });
  notifiers_[fd] = notifier;
}

void QtScreen::unwatch_input(int fd) {
  auto it = notifiers_.find(fd);
  if (it == notifiers_.end()) return;
  // It may be the notifier whose signal is being served.
  it->second->setEnabled(false);
  it->second->deleteLater();
  notifiers_.erase(it);
}

void QtScreen::serve(int fd) {
  if (serving_) return;
  serving_ = true;
  for (auto& entry : notifiers_) entry.second->setEnabled(false);
  link_input(fd);
  serving_ = false;
  for (auto& entry : notifiers_) entry.second->setEnabled(true);
}

}  // namespace arbora
