// The drawing of a tree window: the canvas widget, the core's font and
// painter on QFont and QPainter, the workbench's font names, and the colours
// that tell the three kinds of labels apart.
#pragma once

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QPen>
#include <QRect>
#include <QWidget>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/views.h"

class QPainter;

namespace arbora {

class TreeFrame;

// Finds the font of a workbench font name ("lucidasans-bold", "times-italic",
// ...) at a font scale (0 small ... 3 large). A name without an installed
// match prints "\nCannot use font: NAME!\n" on standard error and gives
// `fallback`. Returns true when the name was found.
bool find_font(const std::string& name, int scale, const QFont& fallback, QFont& font);

// Pixel size of each font scale.
int font_pixel_size(int scale);

// String dimensions of a QFont, with the widths of labels cached (labels are
// measured at every layout).
class QtFont : public TreeFont {
 public:
  explicit QtFont(const QFont& font) : font_(font), metrics_(font) {}
  void set(const QFont& font);
  const QFont& font() const { return font_; }
  int string_width(std::string_view s) const override;
  int string_height(std::string_view s) const override;
  int descent() const override;
  int ink_height(std::string_view s) const override;

 private:
  QFont font_;
  QFontMetrics metrics_;
  // Widths and ink heights by text, looked up without copying the text (the
  // layout and the drawing ask for every label of a tree at every repaint).
  struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  mutable std::unordered_map<std::string, int, TextHash, std::equal_to<>> widths_;
  mutable std::unordered_map<std::string, int, TextHash, std::equal_to<>> inks_;
};

// The colours of a tree drawing: the ground, and the syntactic tags, the
// semantic tags, the words and the lines on it. A selected node is drawn in
// the ground colour on the category colour; the node a notice speaks of is
// framed in the mark colour.
struct TreeColours {
  QColor ground;
  QColor category;
  QColor semantic;
  QColor word;
  QColor line;
  QColor mark;
};
TreeColours tree_colours(const QColor& foreground, const QColor& background);

// Draws the core's tree drawing with a QPainter, antialiased. Strings and
// lines wholly outside `visible` (drawing coordinates) are left out: a large
// tree's canvas is repainted a window at a time.
class QtPainter : public TreePainter {
 public:
  QtPainter(QPainter& painter, const QtFont& font, const QRect& visible,
            const TreeColours& colours, int line_thickness);
  void draw_string(int x, int y, std::string_view s, bool inverse, int kind) override;
  void draw_line(int x1, int y1, int x2, int y2) override;
  void fill_rect(int x, int y, int width, int height) override;

 private:
  QPainter& painter_;
  const QtFont& font_;
  QRect visible_;
  int ascent_, descent_;
  TreeColours colours_;
  QPen line_pen_;
  double line_offset_;  // centres odd line widths on the pixel grid
};

// The drawing area of a tree window. Mouse buttons and keys go to the core's
// event handler (core/events.h) through the mapping of qt/events.h.
class TreeCanvas : public QWidget {
  Q_OBJECT
 public:
  explicit TreeCanvas(TreeFrame& frame);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  TreeFrame& frame_;
};

}  // namespace arbora
