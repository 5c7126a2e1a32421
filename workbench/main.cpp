// arbora: the annotation workbench.
//
// Start-up: Qt takes its own command-line options out first (as -display,
// -platform, -geometry); the rest must be the corpus file, or "-w", a
// word-graph file and the corpus file. The corpus is read (errors end the
// program with the reader's message and status 1, before any window opens),
// the main frame "ARBORA" opens, the Prolog interpreter starts beside it
// (settings in core/settings.h), and the program runs until "Quit".
// Without any display it says so and ends with status 1.
#include <QApplication>
#include <QPointer>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "core/misc.h"
#include "core/pipe.h"
#include "core/readtrees.h"
#include "core/readwg.h"
#include "core/settings.h"
#include "core/state.h"
#include "qt/views.h"

namespace {

const char* const kUsage = "Usage:\n\t%s [-w <wordgraphfile>][X-options] <corpusname>";

void help(const char* program) {
  std::printf(kUsage, program);
  std::printf(
      "\n\nOpens the annotation workbench on the corpus file CORPUSNAME, a text of bracketed\n"
      "trees in the workbench's own format (see docs/corpus-format.md). With -w, one\n"
      "word graph per tree is read from WORDGRAPHFILE (see docs/word-graph-format.md).\n"
      "\n"
      "The main window \"ARBORA\" shows the output window; its \"Edit\" button opens a tree\n"
      "window (any number of them), where trees are browsed, checked and saved.\n"
      "\n"
      "X-options are Qt's own options (-display NAME, -platform NAME, -geometry WxH+X+Y,\n"
      "...). The workbench needs a display: a desktop session (X11 or Wayland), or a\n"
      "virtual one (xvfb-run). Errors in the corpus end the program with a message\n"
      "naming the line, status 1; so does starting without any display.\n"
      "\n"
      "A Prolog interpreter runs beside the workbench: goals typed in the query field\n"
      "of the main window, filters of the \"Semantic Tag\" menu and evaluations of the\n"
      "\"Subtrees\" menu go to it, and its answers appear in the output window. Its\n"
      "start goals are interactive(no),system(my_checker), which loads my_checker.pl\n"
      "from the working directory when there is one.\n"
      "\n"
      "Settings (environment variables):\n"
      "  ARBORA_PROLOG       the interpreter's command, words separated by blanks (no\n"
      "                      shell); default: swipl running %s (beside the program)\n"
      "                      when swipl is installed, else cat\n"
      "  ARBORA_CHECKER      the checker program of the Info-format export, found on the\n"
      "                      search path unless it holds a \"/\" (default: update_check)\n"
      "  ARBORA_CHECKER_DIR  the folder the checker runs in (default: /src/corpora/towns;\n"
      "                      empty: the current directory)\n",
      arbora::BOOTSTRAP_FILE);
}

bool has_value(const char* variable) {
  const char* v = std::getenv(variable);
  return v && *v;
}

// A display to open windows on: an X or Wayland display, a chosen Qt platform
// (such as offscreen), or Qt's own -display and -platform options.
bool display_available(int argc, char** argv) {
  if (has_value("DISPLAY") || has_value("WAYLAND_DISPLAY") || has_value("QT_QPA_PLATFORM"))
    return true;
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "-display") == 0 || std::strcmp(argv[i], "-platform") == 0)
      return true;
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace arbora;
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    help(argv[0]);
    return 0;
  }
  if (!display_available(argc, argv)) {
    std::fprintf(stderr,
                 "%s: no display to open the workbench's windows on.\n"
                 "arbora is a desktop program: run it in an X11 or Wayland session, set DISPLAY,\n"
                 "or give it a virtual display (xvfb-run %s ...).\n",
                 argv[0], argv[0]);
    return 1;
  }

  try {
    QApplication app(argc, argv);  // takes Qt's options out of argv
    if (!(argc == 2 || (argc == 4 && std::strcmp(argv[1], "-w") == 0)))
      error(format(kUsage, argv[0]));

    const char* corpus = argv[argc - 1];
    readcorpus(corpus);
    if (argc == 4) read_wordgraphs(argv[2]);
    state.CORPUS = corpus;

    read_settings(program_dir(argv[0]));
    MessageBoxRunner notices;
    QPointer<MainFrame> main = new MainFrame(notices);
    QObject::connect(main, &MainFrame::workbench_ended, &app, &QApplication::quit,
                     Qt::QueuedConnection);
    main->show();
    prolog.child = settings.prolog;
    forkandpipe(prolog.child);
    int status = app.exec();
    delete main.data();
    return status;
  } catch (const std::bad_alloc&) {
    error("Out of memory");
  }
}
