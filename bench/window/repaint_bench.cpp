// Repaint cost of a tree window: lays out the first tree of a corpus with the
// window's default font and sizes and paints the whole tree into an offscreen
// image the size of a large window (1280 x 1024), as every repaint of a tree
// canvas does: the canvas is as large as the tree, and what falls outside the
// window is clipped. Each repeat scrolls a step further along the tree, as
// scrolling does. Prints the time per repaint.
//
// Usage: repaint_bench CORPUS [REPEATS]  (QT_QPA_PLATFORM=offscreen)
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "core/misc.h"
#include "core/readtrees.h"
#include "core/showtrees.h"
#include "core/state.h"
#include "qt/views.h"

int main(int argc, char** argv) {
  using namespace arbora;
  QApplication app(argc, argv);
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "Usage: %s CORPUS [REPEATS]\n", argv[0]);
    return 2;
  }
  const int repeats = argc == 3 ? std::max(1, std::atoi(argv[2])) : 200;
  readcorpus(argv[1]);
  if (state.amount == 0) {
    std::fprintf(stderr, "%s: %s holds no tree\n", argv[0], argv[1]);
    return 2;
  }
  CorpusTree& tree = state.forest[0];
  long nodes = 0;
  do_with(tree.root, [&](Node*) { return static_cast<int>(++nodes); });

  QFont font;
  find_font(DEFAULT_FONT_NAME, SCALE_DEFAULT, QApplication::font(), font);
  QtFont metrics(font);
  const TreeColours colours = tree_colours(Qt::black, Qt::white);
  TreeWindow window;
  window.font = &metrics;
  tree_layout(&window, tree);
  const int h = metrics.string_height("H");
  const Extent view{1280, 1024};
  Extent size = drawing_size(tree, h, view);
  QImage image(view.width, view.height, QImage::Format_RGB32);
  std::printf("tree of %ld nodes, drawing %d x %d pixels, window %d x %d\n", nodes, size.width,
              size.height, view.width, view.height);
  const int scroll_range = std::max(1, size.width - view.width);

  using clock = std::chrono::steady_clock;
  double best = 1e300, total = 0, layout = 0;
  for (int i = 0; i < repeats; ++i) {
    auto t0 = clock::now();
    tree_layout(&window, tree);
    auto t1 = clock::now();
    const int scrolled = static_cast<int>((static_cast<long>(i) * 997) % scroll_range);
    QPainter painter(&image);
    painter.fillRect(image.rect(), Qt::white);
    painter.translate(-scrolled, 0);
    painter.setFont(font);
    QRect visible(scrolled, 0, view.width, view.height);
    QtPainter drawer(painter, metrics, visible, colours, window.line_thickness);
    repaint(tree.root, h, TOP_BASELINE, &window, drawer);
    painter.end();
    auto t2 = clock::now();
    double ms = std::chrono::duration<double, std::milli>(t2 - t0).count();
    layout += std::chrono::duration<double, std::milli>(t1 - t0).count();
    best = std::min(best, ms);
    total += ms;
  }
  std::printf("layout alone: %.2f ms mean\n", layout / repeats);

  // For comparison: every string and line of the tree handed to Qt, which
  // clips them to the image itself.
  double unculled = 0;
  const int few = std::max(1, repeats / 10);
  for (int i = 0; i < few; ++i) {
    auto t0 = clock::now();
    tree_layout(&window, tree);
    QPainter painter(&image);
    painter.fillRect(image.rect(), Qt::white);
    painter.setFont(font);
    QtPainter drawer(painter, metrics, QRect(0, 0, size.width, size.height), colours,
                     window.line_thickness);
    repaint(tree.root, h, TOP_BASELINE, &window, drawer);
    painter.end();
    unculled += std::chrono::duration<double, std::milli>(clock::now() - t0).count();
  }
  std::printf("with every label drawn and clipped by Qt: %.2f ms mean\n", unculled / few);
  std::printf(
      "repaint (layout + paint) of a %ld-node tree: %.2f ms mean, %.2f ms best over %d "
      "(target < 16 ms) %s\n",
      nodes, total / repeats, best, repeats, total / repeats < 16 ? "met" : "MISSED");
  return total / repeats < 16 ? 0 : 1;
}
