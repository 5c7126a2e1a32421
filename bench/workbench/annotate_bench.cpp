// bench-annotate: an annotator's waiting times.
//
//   bench-annotate [--tags N] [--trees N] [--runs R] [--check]
//
// 1. "select": from choosing "select" in the "Semantic Tag" menu of a node
//    whose category has N (default 5,000) distinct semantic tags in checked
//    trees, to the selector filled with them (corpus: write_selector_corpus).
//    Measured in the core (tag_select) and, when built with the window layer,
//    in a tree window offscreen: the menu entry's action, the list filled
//    and the frame shown and drawn.
// 2. "Replace all": the semantic substring d1 by e1 over the synthetic corpus
//    (default 100,000 trees), "Prompt at replace" and "Complete labels only"
//    off, every hit shown in the window. In the core with a screen that lays
//    the window's tree out at every repaint, as the window does; in the
//    window, e1 back by d1 (as many hits).
//
// Prints the best of R runs (default 5) of "select" and one run of each
// "Replace all"; the last line holds the figures. Targets: "select" under
// 50 ms, "Replace all" under 5 s. --check compares the statistics with a full
// recount after the replacements. Exit status 1 when a check fails.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/button.h"
#include "core/menucall.h"
#include "core/readtrees.h"
#include "core/screen.h"
#include "core/showtrees.h"
#include "core/state.h"
#include "core/store.h"
#include "core/views.h"
#include "synthetic_corpus.h"

#ifdef ARBORA_BENCH_QT
#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QMenu>

#include "qt/views.h"
#endif

namespace {

using namespace arbora;
using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// Label widths of a proportional font of the default size, roughly.
class BenchFont : public TreeFont {
 public:
  int string_width(std::string_view s) const override { return 8 * static_cast<int>(s.size()); }
  int string_height(std::string_view) const override { return 14; }
};

// What the tree window does for the core, less the painting: every repaint
// lays the window's tree out.
class LayoutScreen : public Screen {
 public:
  long layouts = 0;
  int ask(const Notice&) override { return 0; }
  void repaint(TreeWindow* window) override {
    if (!window || window->current >= state.amount) return;
    tree_layout(window, current_tree(window));
    ++layouts;
  }
  void show_foot(TreeWindow*, const std::string&) override {}
  void append_output(const std::string&) override {}
};

bool write_file(const std::string& name, bool selector, int count, int trees) {
  std::FILE* out = std::fopen(name.c_str(), "w");
  if (!out) {
    std::perror(name.c_str());
    return false;
  }
  bench::SyntheticCorpusStats s;
  if (selector) {
    s = bench::write_selector_corpus(out, count);
  } else {
    bench::SyntheticCorpusOptions options;
    options.trees = trees;
    s = bench::write_synthetic_corpus(out, options);
  }
  std::printf("generated %ld trees (%ld nodes, %ld checked), %.1f MB\n", s.trees, s.nodes,
              s.checked, s.bytes / 1e6);
  return std::fclose(out) == 0;
}

// Reads a corpus file into the state.
void read_corpus_file(const std::string& name) {
  reset_state();
  readcorpus(name.c_str());
  state.CORPUS = name;
}

int count_semantic_hits(const char* needle) {
  int hits = 0;
  for (int i = 0; i < state.amount; ++i)
    do_with(state.forest[static_cast<std::size_t>(i)].root, [&](Node* n) {
      hits += n->sem_tag && std::strstr(n->sem_tag, needle) != nullptr;
      return 1;
    });
  return hits;
}

void set_replace(TreeWindow* window, const char* pattern, const char* with) {
  SearchFields& f = window->search;
  f = SearchFields{};
  f.semantic = pattern;
  f.with = with;
  f.replace = 0;
  f.complete = false;
  f.prompt = false;
}

bool tables_exact(const char* when) {
  std::vector<std::string> problems = check_tables();
  std::printf("check after %s: %s\n", when,
              problems.empty() ? "statistics equal a full recount" : problems[0].c_str());
  return problems.empty();
}

#ifdef ARBORA_BENCH_QT
// The offscreen platform tells at every raise() of a window that it has none.
void quiet_platform(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtWarningMsg && message.startsWith("This plugin does not support")) return;
  std::fprintf(stderr, "%s\n", qPrintable(message));
}

class SilentNotices : public NoticeRunner {
 public:
  int run(QWidget*, const Notice&, const NoticePlace&) override { return 0; }
};

QAction* menu_entry(QMenu* menu, const char* text) {
  for (QAction* a : menu->actions())
    if (a->text() == text) return a;
  return nullptr;
}
#endif

}  // namespace

int main(int argc, char** argv) {
  int tags = 5000;
  int trees = 100000;
  int runs = 5;
  bool check = false;
  for (int i = 1; i < argc; ++i) {
    bool has_value = i + 1 < argc;
    if (std::strcmp(argv[i], "--tags") == 0 && has_value) {
      tags = std::atoi(argv[++i]);
    } else if (std::strcmp(argv[i], "--trees") == 0 && has_value) {
      trees = std::atoi(argv[++i]);
    } else if (std::strcmp(argv[i], "--runs") == 0 && has_value) {
      runs = std::atoi(argv[++i]);
    } else if (std::strcmp(argv[i], "--check") == 0) {
      check = true;
    } else {
      std::printf(
          "Usage: %s [--tags N] [--trees N] [--runs R] [--check]\n\n"
          "Times \"select\" on a category with N distinct tags (default 5000) and \"Replace\n"
          "all\" of a semantic substring over the synthetic corpus (default 100000 trees).\n"
          "The last line holds the figures (milliseconds for select, seconds for Replace\n"
          "all). The window figures need the offscreen platform (QT_QPA_PLATFORM=offscreen).\n",
          argv[0]);
      return std::strcmp(argv[i], "--help") == 0 ? 0 : 1;
    }
  }
  runs = std::max(runs, 1);
#ifdef ARBORA_BENCH_QT
  qInstallMessageHandler(quiet_platform);
  QApplication app(argc, argv);
  SilentNotices silent;
#endif
  const char* tmp = std::getenv("TMPDIR");
  const std::string base = std::string(tmp && *tmp ? tmp : "/tmp") + "/arbora-bench-annotate-" +
                           std::to_string(getpid());
  bool ok = true;

  // ---- "select" -----------------------------------------------------------------
  const std::string selector_file = base + ".selector.corpus";
  if (!write_file(selector_file, true, tags, 0)) return 1;
  read_corpus_file(selector_file);
  std::remove(selector_file.c_str());

  BenchFont font;
  LayoutScreen layout_screen;
  set_screen(&layout_screen);
  TreeWindow window;
  window.font = &font;
  window.current = state.amount - 1;
  Node* np = state.forest[static_cast<std::size_t>(window.current)].root->first_dtr;
  double core_select = 1e300;
  std::size_t rows = 0;
  for (int r = 0; r < runs; ++r) {
    window.hit_kind = NONTERM;
    auto t0 = Clock::now();
    tag_select(&window, np);
    core_select = std::min(core_select, ms_since(t0));
    rows = window.category_selector.rows.size();
  }
  std::printf("select, core: %zu rows in %.2f ms\n", rows, core_select);
  if (rows != static_cast<std::size_t>(tags)) {
    std::printf("the selector holds %zu rows, not %d\n", rows, tags);
    ok = false;
  }
  set_screen(nullptr);
  forget_layout_owner(&window);

  double window_select = -1;
#ifdef ARBORA_BENCH_QT
  {
    auto* main = new MainFrame(silent);
    TreeFrame* frame = main->clone();
    frame->window().current = state.amount - 1;
    frame->show_tree();
    QApplication::processEvents();
    QAction* select = menu_entry(frame->findChild<QMenu*>("tag_menu"), "select");
    window_select = 1e300;
    for (int r = 0; r < runs; ++r) {
      frame->command_frame(FrameKind::CATEGORY_SELECTOR)->hide();
      QApplication::processEvents();
      frame->window().tag_menu_node = np;
      frame->window().hit_kind = NONTERM;
      auto t0 = Clock::now();
      select->trigger();
      QApplication::processEvents();  // the frame shown and its list drawn
      window_select = std::min(window_select, ms_since(t0));
    }
    const int shown = frame->findChild<QListWidget*>("category_list")->count();
    std::printf("select, window: %d rows in %.2f ms\n", shown, window_select);
    if (shown != tags) ok = false;
    delete main;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
#endif

  // ---- "Replace all" ----------------------------------------------------------
  const std::string corpus_file = base + ".corpus";
  if (!write_file(corpus_file, false, 0, trees)) return 1;
  read_corpus_file(corpus_file);
  std::remove(corpus_file.c_str());
  const int hits = count_semantic_hits("d1");

  set_screen(&layout_screen);
  window = TreeWindow{};
  window.font = &font;
  set_replace(&window, "d1", "e1");
  auto t0 = Clock::now();
  search_node(&window, REPLACE_ALL);
  const double core_replace = ms_since(t0) / 1000;
  set_screen(nullptr);
  forget_layout_owner(&window);
  std::printf("Replace all, core: %d hits (%d left) in %.2f s, %ld layouts\n", hits,
              count_semantic_hits("d1"), core_replace, layout_screen.layouts);
  if (count_semantic_hits("d1") != 0 || count_semantic_hits("e1") < hits) ok = false;
  if (check && !tables_exact("Replace all in the core")) ok = false;

  double window_replace = -1;
#ifdef ARBORA_BENCH_QT
  {
    auto* main = new MainFrame(silent);
    TreeFrame* frame = main->clone();
    QApplication::processEvents();
    set_replace(&frame->window(), "e1", "d1");
    const int back = count_semantic_hits("e1");
    auto t1 = Clock::now();
    search_node(&frame->window(), REPLACE_ALL);
    QApplication::processEvents();
    window_replace = ms_since(t1) / 1000;
    std::printf("Replace all, window: %d hits in %.2f s\n", back, window_replace);
    if (count_semantic_hits("e1") != 0) ok = false;
    delete main;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (check && !tables_exact("Replace all in the window")) ok = false;
  }
#endif

  std::fflush(stderr);
  std::printf(
      "select on %d tags: %.2f ms core, %.2f ms window (target < 50 ms); Replace all over %d "
      "trees, %d hits: %.2f s core, %.2f s window (target < 5 s)\n",
      tags, core_select, window_select, trees, hits, core_replace, window_replace);
  return ok ? 0 : 1;
}
