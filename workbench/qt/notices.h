// Notices of the window layer: how a notice is shown (message boxes in the
// program, a scripted runner in tests) and where it opens.
//
// A notice about a node opens beside the node, never over it, so that the
// annotator sees what "Replace?" will change; the tree window keeps the node
// in view and marked meanwhile. Escape and the close box give the answer that
// stops or changes nothing (escape_answer, core/screen.h).
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>

#include "core/screen.h"

class QWidget;

namespace arbora {

// Where a notice opens: beside a rectangle of the screen (global
// coordinates) that it must leave uncovered, or with its top left corner at
// a point, or else centred over its parent.
struct NoticePlace {
  std::optional<QRect> beside;
  std::optional<QPoint> corner;
};

// Shows a notice over `parent` and returns the index of the button chosen.
class NoticeRunner {
 public:
  virtual ~NoticeRunner() = default;
  virtual int run(QWidget* parent, const Notice& notice, const NoticePlace& place) = 0;
};

// The real notices: a message box with the notice's buttons in order, the
// first the default, its text as notice_display_text shows it; Escape and
// closing give escape_answer; the notice's keys choose their buttons.
class MessageBoxRunner : public NoticeRunner {
 public:
  int run(QWidget* parent, const Notice& notice, const NoticePlace& place) override;
};

// The top left corner of a box of `size` that leaves `avoid` uncovered and
// lies within `screen`: right of `avoid` (top edges level), else left of it,
// else below, else above; when none fits, right of it moved into the screen.
QPoint place_beside(QSize size, const QRect& avoid, const QRect& screen);

}  // namespace arbora
