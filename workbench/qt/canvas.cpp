/*
 * Measures and draws the labels and lines of a tree with Qt, and passes the user's input on the
 * drawing to the core. A paint event goes from TreeCanvas to its frame's draw() with the exposed
 * rectangle; QtPainter then leaves out what lies outside the rectangle it is given. QtFont answers
 * the size questions of layout and drawing from caches that hold for one font and are emptied when
 * the font changes. Mouse presses and keys are first translated to a CanvasEvent, and those
 * without a translation go back to Qt.
 */
#include "qt/canvas.h"

#include <QFontDatabase>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cstdio>

#include "core/store.h"
#include "qt/events.h"
#include "qt/tree_frame.h"

namespace arbora {

// ---- Fonts ------------------------------------------------------------------

namespace {

// Ties a workbench font name to a family and style. Names may share a face: "lucidasans-bold" and
// "lucida-bold" both give bold DejaVu Sans.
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

// The list of families is read once, at the first call, so a font installed later is not seen
// until the program restarts. Qt may add a foundry in brackets to a family name; the " [" in the
// test accepts that form but keeps "DejaVu Sans" from matching "DejaVu Sans Mono".
bool installed(const QString& family) {
  static const QStringList families = QFontDatabase::families();
  for (const QString& f : families)
    if (f.compare(family, Qt::CaseInsensitive) == 0 ||
        f.startsWith(family + " [", Qt::CaseInsensitive))
      return true;
  return false;
}

}  // namespace

int font_pixel_size(int scale) {
  // Scales out of range take the nearest end: -1 gives 10 pixels and 7 gives 19.
  return SCALE_PIXELS[std::clamp(scale, 0, FONT_SCALES - 1)];
}

bool find_font(const std::string& name, int scale, const QFont& fallback, QFont& font) {
  for (const FontFace& face : FONT_FACES) {
    // A known name whose family is not installed is passed over as well, and ends in the same
    // message as an unknown name.
    if (name != face.name || !installed(face.family)) continue;
    font = QFont(face.family);
    font.setPixelSize(font_pixel_size(scale));
    font.setBold(face.bold);
    font.setItalic(face.italic);
    return true;
  }
  std::fprintf(stderr, "\nCannot use font: %s!\n", name.c_str());
  // The fallback is taken as it is; the scale is not applied to it.
  font = fallback;
  return false;
}

void QtFont::set(const QFont& font) {
  font_ = font;
  metrics_ = QFontMetrics(font);
  // Cached sizes belong to the old font and would give a wrong layout with the new one.
  widths_.clear();
  inks_.clear();
}

int QtFont::string_width(std::string_view s) const {
  auto it = widths_.find(s);
  if (it != widths_.end()) return it->second;
  // Labels are UTF-8 bytes and must be decoded before measuring. The text is copied into the cache
  // only on this first measurement.
  int w = metrics_.horizontalAdvance(QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())));
  widths_.emplace(s, w);
  return w;
}

// The same for every string, so that labels of one font share a line height; ink_height() is the
// one that looks at the text.
int QtFont::string_height(std::string_view) const {
  return metrics_.height();
}

int QtFont::descent() const {
  return metrics_.descent();
}

int QtFont::ink_height(std::string_view s) const {
  auto it = inks_.find(s);
  if (it != inks_.end()) return it->second;
  // The glyphs' own top, and a gap of two pixels above it.
  const QRect ink =
      metrics_.tightBoundingRect(QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())));
  // The rectangle is relative to the baseline with y growing downwards, so a top of -9 gives 9 + 2
  // = 11. Ink wholly below the baseline counts as 0 and gives 2.
  const int h = std::max(0, -ink.top()) + 2;
  inks_.emplace(s, h);
  return h;
}

// ---- Painting ---------------------------------------------------------------

TreeColours tree_colours(const QColor& foreground, const QColor& background) {
  // Categories in the text colour; semantic tags blue and words brown, a
  // shade that reads on the ground; lines a little softer than the text.
  const bool light = background.lightness() >= 128;
  TreeColours c;
  c.ground = background;
  c.category = foreground;
  c.semantic = light ? QColor(0x1a, 0x5f, 0xb4) : QColor(0x99, 0xc1, 0xf1);
  c.word = light ? QColor(0x9c, 0x45, 0x00) : QColor(0xff, 0xbe, 0x6f);
  c.line = light ? QColor(0x50, 0x50, 0x50) : QColor(0xb0, 0xb0, 0xb0);
  c.mark = QColor(0xe6, 0x61, 0x00);
  return c;
}

QtPainter::QtPainter(QPainter& painter, const QtFont& font, const QRect& visible,
                     const TreeColours& colours, int line_thickness)
    : painter_(painter), font_(font), visible_(visible), colours_(colours) {
  QFontMetrics metrics(font.font());
  ascent_ = metrics.ascent();
  descent_ = metrics.descent();
  // Width 0 is the thinnest line the screen has: one pixel.
  const int width = std::max(1, line_thickness);
  line_pen_ = QPen(colours.line, width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
  // A line one pixel wide at x = 10 is centred on 10.5 and fills pixel column 10; centred on 10 it
  // would be smeared by antialiasing over columns 9 and 10. Even widths already end on pixel
  // edges.
  line_offset_ = width % 2 ? 0.5 : 0.0;
  painter_.setRenderHint(QPainter::Antialiasing);
  painter_.setRenderHint(QPainter::TextAntialiasing);
  // A generous margin keeps italic overhangs and thick lines whole.
  visible_.adjust(-8 - line_thickness, -8 - line_thickness, 8 + line_thickness, 8 + line_thickness);
}

void QtPainter::draw_string(int x, int y, std::string_view s, bool inverse, int kind) {
  // y is the baseline, so the text reaches from y - ascent to y + descent. The test that needs the
  // string's width comes last, as it may have to measure.
  if (y + descent_ < visible_.top() || y - ascent_ > visible_.bottom() || x > visible_.right() ||
      x + font_.string_width(s) < visible_.left())
    return;
  const QColor& colour = inverse         ? colours_.ground
                         : kind == SEM   ? colours_.semantic
                         : kind == LEX   ? colours_.word
                                         : colours_.category;
  painter_.setPen(colour);
  painter_.drawText(x, y, QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())));
}

void QtPainter::draw_line(int x1, int y1, int x2, int y2) {
  // Compares the line's bounding box only: a slanted line that just misses the area may still be
  // drawn, but no visible one is dropped.
  if (std::max(x1, x2) < visible_.left() || std::min(x1, x2) > visible_.right() ||
      std::max(y1, y2) < visible_.top() || std::min(y1, y2) > visible_.bottom())
    return;
  painter_.setPen(line_pen_);
  painter_.drawLine(QPointF(x1 + line_offset_, y1), QPointF(x2 + line_offset_, y2));
}

void QtPainter::fill_rect(int x, int y, int width, int height) {
  // The category colour is the ground on which inverse strings, drawn in the ground colour, can be
  // read.
  painter_.fillRect(x, y, width, height, colours_.category);
}

// ---- Canvas -----------------------------------------------------------------

TreeCanvas::TreeCanvas(TreeFrame& frame) : QWidget(), frame_(frame) {
  // Without a focus policy the widget would not take the focus by click or Tab, and its key
  // presses would not arrive.
  setFocusPolicy(Qt::StrongFocus);
  // Qt no longer clears the area before painting, so frame_.draw() has to cover the whole exposed
  // rectangle, ground included.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TreeCanvas::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  frame_.draw(painter, event->rect());
}

void TreeCanvas::mousePressEvent(QMouseEvent* event) {
  std::optional<CanvasEvent> e =
      canvas_button(event->button(), event->modifiers(), event->position().toPoint());
  if (!e) {
    QWidget::mousePressEvent(event);
    return;
  }
  // Has to come before events(), which may open a menu at this point. Screen coordinates are
  // stored here, while the event itself carries canvas coordinates.
  frame_.set_menu_point(event->globalPosition().toPoint());  // where a menu opens
  events(&frame_.window(), *e);
}

void TreeCanvas::keyPressEvent(QKeyEvent* event) {
  std::optional<CanvasEvent> e = canvas_key(event->key(), event->modifiers());
  // Keys without a meaning here go to the base class, which leaves them for the parent widget.
  if (!e) {
    QWidget::keyPressEvent(event);
    return;
  }
  events(&frame_.window(), *e);
}

}  // namespace arbora
