// The Prolog link with the real interpreter (SWI-Prolog running the bundled
// dialogue found beside the programs), in the windows (offscreen): goals from
// the query field, a filter, an evaluation, bad input, "halt." and the
// restart, long output while the event loop goes on, and "Quit".
#include "core/pipe.h"

#include <signal.h>
#include <sys/wait.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <cerrno>
#include <filesystem>
#include <fstream>

#include "core/readtrees.h"
#include "core/settings.h"
#include "core/showtrees.h"
#include "core/state.h"
#include "core/store.h"
#include "core/subtrees.h"
#include "qt/views.h"
#include "qt/window_test_support.h"

namespace arbora {

namespace fs = std::filesystem;

constexpr int kPatience = 60000;  // ms: generous, for a busy machine

class LinkTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir dir_;
  QString cwd_;
  ScriptedNotices notices_;
  QPointer<MainFrame> main_;

  // Reads the corpus `text`, opens the main frame and starts the interpreter
  // in the test's folder, where the example checker my_checker.pl lies.
  void open(const std::string& text) {
    const std::string corpus = dir_.filePath("test.corpus").toStdString();
    std::ofstream(corpus) << text;
    readcorpus(corpus.c_str());
    state.CORPUS = corpus;
    main_ = new MainFrame(notices_);
    main_->show();
    prolog.child = settings.prolog;
    QVERIFY(forkandpipe(prolog.child));
    QVERIFY(!item<QLineEdit>(main_.data(), "query_field")->isEnabled());  // until the first prompt
    QVERIFY(idle());
  }

  // Waits for the interpreter's prompt: the query field idle.
  [[nodiscard]] bool idle() {
    return QTest::qWaitFor(
        [&] {
          return item<QLineEdit>(main_.data(), "query_field")->isEnabled() &&
                 item<QLabel>(main_.data(), "query_label")->text() == QString(QUERY_LABEL);
        },
        kPatience);
  }

  void type_goal(const QString& goal) {
    item<QLineEdit>(main_.data(), "query_field")->setText(goal);
    QTest::keyClick(item<QLineEdit>(main_.data(), "query_field"), Qt::Key_Return);
  }

  QString output() const { return item<QPlainTextEdit>(main_.data(), "output")->toPlainText(); }

  TreeFrame* edit() {
    QTest::mouseClick(item<QPushButton>(main_.data(), "edit_button"), Qt::LeftButton);
    return main_->tree_frames().back();
  }

  static void click(TreeFrame* f, const Node* node, Qt::MouseButton button) {
    QTest::mouseClick(item<TreeCanvas>(f, "canvas"), button, {}, QPoint(node->x, get_node_y(node, &f->window())));
  }

 private slots:
  void initTestCase() {
    read_settings(program_dir(QCoreApplication::applicationFilePath().toUtf8().constData()));
    QVERIFY2(settings.prolog.size() > 1 && settings.prolog[0] == "swipl",
             "the tests need swipl and arbora-bootstrap.pl beside them (scripts/setup)");
    cwd_ = QDir::currentPath();
    fs::copy_file(ARBORA_EXAMPLES_DIR "/my_checker.pl",
                  dir_.filePath("my_checker.pl").toStdString());
    QDir::setCurrent(dir_.path());
  }

  void cleanupTestCase() { QDir::setCurrent(cwd_); }

  void init() {
    reset_state();
    notices_ = ScriptedNotices();
  }

  void cleanup() {
    delete main_.data();
    flush_deletes();
    reset_prolog_link();
    reset_state();
    QVERIFY2(notices_.unmatched.empty(),
             notices_.unmatched.empty() ? "" : notices_.unmatched[0].c_str());
    QVERIFY2(notices_.answers.empty(), "scripted answers left unasked");
  }

  void aGoalFromTheQueryField() {
    open("((S|s N/x))");
    QCOMPARE(output(), QString("true.\n"));  // the start goals
    type_goal("X is 6 * 7, atom_length(abc, N).");
    QCOMPARE(item<QLabel>(main_.data(), "query_label")->text(), QString(PENDING_LABEL));
    QVERIFY(idle());
    QCOMPARE(output(), QString("true.\nX = 42,\nN = 3.\n"));
    QCOMPARE(item<QLineEdit>(main_.data(), "query_field")->text(), QString());
    // A goal without its full stop waits for the rest.
    type_goal("Y = done");
    QTest::qWait(300);
    QCOMPARE(item<QLabel>(main_.data(), "query_label")->text(), QString(PENDING_LABEL));
    type_goal(".");
    QVERIFY(idle());
    QVERIFY(output().endsWith("Y = done.\n"));
    QVERIFY(notices_.shown.empty());
  }

  void aSyntaxErrorOrAnExceptionLeavesTheInterpreterReady() {
    open("((S|s N/x))");
    type_goal("foo(.");
    QVERIFY(idle());
    QVERIFY2(output().contains("ERROR: ") && output().contains("Syntax error"),
             qPrintable(output()));
    type_goal("atom_length(X, Y).");
    QVERIFY(idle());
    QVERIFY(output().contains("Arguments are not sufficiently instantiated"));
    type_goal("no_such_predicate.");
    QVERIFY(idle());
    QVERIFY(output().contains("Unknown procedure: no_such_predicate/0"));
    type_goal("X = still_here.");
    QVERIFY(idle());
    QVERIFY(output().endsWith("X = still_here.\n"));
  }

  // "filter" with a predicate defined from the query field: the framed
  // answer replaces the node's tag and the window is repainted.
  void aFilterReplacesTheTag() {
    open("((S|s (NP|and(a,and(b,c)) N/dog) V/runs))");
    TreeFrame* f = edit();
    Node* np = state.forest[0].root->first_dtr;
    set_pred(&f->window(), "flat");  // from my_checker.pl, loaded at start
    click(f, np, Qt::RightButton);
    QCOMPARE(f->window().tag_menu_node, np);
    item<QMenu>(f, "tag_menu")->hide();
    entry(item<QMenu>(f, "tag_menu"), {"filter"})->trigger();
    QCOMPARE(item<QLabel>(main_.data(), "query_label")->text(), QString(PENDING_LABEL));
    QVERIFY(idle());
    QCOMPARE(std::string(np->sem_tag), std::string("and(a,b,c)"));
    QCOMPARE(prolog.FILTER_NODE, nullptr);
    QCOMPARE(state.MODIFIED, 1);
    QVERIFY(notices_.shown.empty());
  }

  // "Evaluate subtree" of a selected tree of the example corpus with the
  // example checker's predicate: its answer comes in a notice.
  void anEvaluationWithAPredicate() {
    std::ifstream in(ARBORA_EXAMPLES_DIR "/travel.corpus");
    std::string corpus((std::istreambuf_iterator<char>(in)), {});
    open(corpus.substr(0, corpus.find("\ntree #2\n")));
    TreeFrame* f = edit();
    Node* root = state.forest[0].root;
    click(f, root, Qt::LeftButton);
    click(f, root, Qt::LeftButton);  // the whole tree is selected
    click(f, root, Qt::RightButton);
    QCOMPARE(f->window().subtree_menu_node, root);
    item<QMenu>(f, "subtree_menu")->hide();
    entry(item<QMenu>(f, "subtree_menu"), {"Evaluation predicate"})->trigger();
    QVERIFY(item<CommandFrame>(f, "pred_requestor")->isVisible());
    item<QLineEdit>(f, "pred_field")->setText("check");
    QTest::keyClick(item<QLineEdit>(f, "pred_field"), Qt::Key_Return);
    QCOMPARE(f->foot(), QString("Evaluation predicate: check"));

    entry(item<QMenu>(f, "subtree_menu"), {"Evaluate subtree"})->trigger();
    QVERIFY(QTest::qWaitFor([&] { return !notices_.shown.empty(); }, kPatience));
    QCOMPARE(notices_.shown[0].text, std::string("well formed"));
    QCOMPARE(notices_.shown[0].buttons, std::vector<std::string>{"Ok"});
    QVERIFY(idle());
    QVERIFY(output().endsWith("true.\n"));
  }

  // The batch box's runs through the interpreter: "Filter root-nodes
  // through prolog" with the filter flat, then "Let prolog evaluate
  // root-nodes" with check, one goal per tagged root, each next goal sent
  // when the prompt comes back.
  void batchRunsThroughTheInterpreter() {
    open(
        "((S|and(a,and(b,c)) N/dog))\n"
        "((S N/cat))\n"
        "*((S|and(and(x,y),z) N|n/cow))\n");
    TreeFrame* f = edit();
    set_pred(&f->window(), "flat");
    QTest::mouseClick(item<QPushButton>(f, "batch_button"), Qt::LeftButton);
    item<QComboBox>(f, "batch_tree_type")->setCurrentIndex(2);
    emit item<QComboBox>(f, "batch_tree_type")->activated(2);
    QTest::mouseClick(item<QPushButton>(f, "batch_actions_1"), Qt::LeftButton);  // roots
    QVERIFY(prolog.BATCH);
    QVERIFY(QTest::qWaitFor([] { return !prolog.BATCH; }, kPatience));
    QCOMPARE(std::string(state.forest[0].root->sem_tag), std::string("and(a,b,c)"));
    QCOMPARE(std::string(state.forest[2].root->sem_tag), std::string("and(x,y,z)"));
    QCOMPARE(std::string(state.forest[2].root->first_dtr->sem_tag), std::string("n"));
    QVERIFY(check_tables().empty());
    QVERIFY(idle());

    set_pred(&f->window(), "check");
    QTest::mouseClick(item<QPushButton>(f, "batch_actions_3"), Qt::LeftButton);
    QVERIFY(QTest::qWaitFor([] { return !prolog.BATCH; }, kPatience));
    QCOMPARE(notices_.shown.size(), std::size_t(2));
    QCOMPARE(notices_.shown[0].text, std::string("not well formed"));  // a, b, c: no places
    QVERIFY(notices_.shown[0].at_point);
    QVERIFY(item<QWidget>(f, "panel")->isEnabled());
  }

  // "halt." ends the interpreter normally: the two notices, and a new one
  // that answers goals.
  void haltAndTheRestart() {
    open("((S|s N/x))");
    const int first = prolog.pid;
    type_goal("assertz(remembered).");
    QVERIFY(idle());
    type_goal("halt.");
    QVERIFY(QTest::qWaitFor([&] { return notices_.shown.size() == 2; }, kPatience));
    QCOMPARE(
        notices_.shown[0].text,
        std::string("\nProlog terminated with status 0\n\nI just wish you wouldn't do that..."));
    QVERIFY(notices_.shown[0].at_point);
    QCOMPARE(notices_.shown[1].text, std::string(RESTART_NOTICE));
    QVERIFY(notices_.shown[1].beep);
    QVERIFY(prolog.pid != first && prolog.pid > 0);
    QVERIFY(idle());  // the new interpreter has answered its start goals
    type_goal("(catch(remembered, _, fail) -> X = kept ; X = lost).");
    QVERIFY(idle());
    QVERIFY2(output().endsWith("X = lost.\n"), qPrintable(output()));
  }

  // A goal that prints for a long time: the event loop keeps serving other
  // events (a timer here) between the pieces of output.
  void longOutputKeepsTheWindowResponsive() {
    open("((S|s N/x))");
    int ticks_during_output = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
      if (item<QLabel>(main_.data(), "query_label")->text() == QString(PENDING_LABEL) &&
          item<QPlainTextEdit>(main_.data(), "output")->document()->characterCount() > 1)
        ++ticks_during_output;
    });
    item<QPlainTextEdit>(main_.data(), "output")->clear();
    timer.start(0);
    type_goal("forall(between(1, 100000, I), (write(I), nl)).");
    QVERIFY(idle());
    timer.stop();
    QVERIFY2(output().endsWith("99999\n100000\ntrue.\n"), qPrintable(output().right(100)));
    QVERIFY2(ticks_during_output >= 3, qPrintable(QString::number(ticks_during_output)));
  }

  // "Quit" writes "halt." and the interpreter ends.
  void quitEndsTheInterpreter() {
    open("((S|s N/x))");
    const int pid = prolog.pid;
    QSignalSpy ended(main_.data(), &MainFrame::workbench_ended);
    QTest::mouseClick(item<QPushButton>(main_.data(), "quit_button"), Qt::LeftButton);
    QCOMPARE(ended.count(), 1);
    // Reaped here, or by the link when it heard of the end.
    QVERIFY(QTest::qWaitFor(
        [&] {
          int r = ::waitpid(pid, nullptr, WNOHANG);
          return r == pid || (r < 0 && errno == ECHILD);
        },
        kPatience));
    flush_deletes();
    QVERIFY(notices_.shown.empty());  // no restart after "Quit"
  }
};

}  // namespace arbora

QTEST_MAIN(arbora::LinkTest)
#include "pipe_test.moc"
