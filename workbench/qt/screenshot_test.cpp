// Tree windows on a real X display (run under xvfb-run): the screen's pixels,
// taken from the X server, are saved as pictures. The first must show dark
// text on the light canvas wherever the layout put a label; the second shows
// the notice of "Show expanded annotation" over the selected tree.
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/readtrees.h"
#include "core/showtrees.h"
#include "core/state.h"
#include "core/subtrees.h"
#include "qt/views.h"
#include "qt/window_test_support.h"

namespace arbora {

// Records the notices that come up: nothing here should ask anything.
class NoNotices : public NoticeRunner {
 public:
  std::vector<std::string> shown;
  int run(QWidget*, const Notice& notice, const NoticePlace&) override {
    shown.push_back(notice.text);
    return 0;
  }
};

namespace {

// The screen as the X server has it, saved as build/screenshots/NAME.
QImage screenshot(const char* name) {
  QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
  const QString dir = ARBORA_SCREENSHOT_DIR;
  QDir().mkpath(dir);
  const QString path = dir + "/" + name;
  if (!shot.save(path)) return {};
  qInfo("screenshot: %s", qPrintable(path));
  return shot;
}

}  // namespace

class ScreenshotTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { reset_state(); }

  void treeWindowIsReadableOnTheScreen() {
    QCOMPARE(QGuiApplication::platformName(), QString("xcb"));
    const std::string corpus = ARBORA_EXAMPLES_DIR "/travel.corpus";
    readcorpus(corpus.c_str());
    state.CORPUS = corpus;
    NoNotices notices;
    MainFrame main(notices);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    QTest::mouseClick(item<QPushButton>(&main, "edit_button"), Qt::LeftButton);
    QCOMPARE(main.tree_frames().size(), std::size_t(1));
    TreeFrame* frame = main.tree_frames().front();
    QVERIFY(QTest::qWaitForWindowExposed(frame));
    frame->raise();
    QTest::qWait(300);  // let the X server draw what Qt sent

    QImage shot = screenshot("tree-window.png");
    QVERIFY(!shot.isNull());

    // The canvas is light where nothing is drawn.
    const QPoint origin = item<TreeCanvas>(frame, "canvas")->mapToGlobal(QPoint(0, 0));
    auto gray = [&](int x, int y) { return qGray(shot.pixel(origin.x() + x, origin.y() + y)); };
    QVERIFY2(gray(3, 3) > 200, "the canvas is not light");

    // Every syntactic tag and word in view has dark pixels in its box.
    TreeWindow& w = frame->window();
    check_active_GUI(&w);
    const int h = w.font->string_height("H");
    const QSize view = item<QScrollArea>(frame, "scroll")->viewport()->size();
    int labels = 0;
    auto check = [&](const char* text, int x, int baseline) {
      int width = w.font->string_width(text);
      if (x < 0 || x + width >= view.width() || baseline >= view.height()) return;
      int darkest = 255;
      for (int y = baseline - h + 1; y <= baseline; ++y)
        for (int xx = x; xx < x + width; ++xx) darkest = std::min(darkest, gray(xx, y));
      QVERIFY2(darkest < 100, text);
      ++labels;
    };
    std::function<void(const Node*)> walk = [&](const Node* n) {
      for (; n; n = n->next_sister) {
        int y = get_node_y(n, &w);
        check(n->syn_tag, n->syn_x, y);
        if (n->lex_item) check(n->lex_item, n->lex_x, y + w.vertical_distance);
        walk(n->first_dtr);
      }
    };
    walk(current_tree(&w).root);
    QVERIFY2(labels >= 10, "too few labels in view");
    QVERIFY2(notices.shown.empty(),
             notices.shown.empty() ? "" : ("unexpected notice: " + notices.shown[0]).c_str());
  }

  // The first tree of the example corpus, selected whole, and the notice of
  // "Show expanded annotation" at its root.
  void expandedAnnotationOnTheScreen() {
    const std::string corpus = ARBORA_EXAMPLES_DIR "/travel.corpus";
    readcorpus(corpus.c_str());
    state.CORPUS = corpus;
    MessageBoxRunner notices;
    MainFrame main(notices);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    QTest::mouseClick(item<QPushButton>(&main, "edit_button"), Qt::LeftButton);
    TreeFrame* frame = main.tree_frames().front();
    QVERIFY(QTest::qWaitForWindowExposed(frame));
    TreeWindow& w = frame->window();
    Node* root = current_tree(&w).root;
    const QPoint at(root->x, get_node_y(root, &w));
    QTest::mouseClick(item<TreeCanvas>(frame, "canvas"), Qt::LeftButton, {}, at);
    QTest::mouseClick(item<TreeCanvas>(frame, "canvas"), Qt::LeftButton, {}, at);  // the whole tree
    QTest::mouseClick(item<TreeCanvas>(frame, "canvas"), Qt::RightButton, {}, at);
    QCOMPARE(w.subtree_menu_node, root);
    item<QMenu>(frame, "subtree_menu")->hide();

    // The notice waits for its answer: the picture is taken meanwhile.
    QString shown;
    QImage shot;
    QRect box;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      auto* notice = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!notice || !shown.isNull()) return;
      shown = notice->text();
      if (QTest::qWaitForWindowExposed(notice)) QTest::qWait(300);  // drawn by the X server
      box = QRect(notice->mapToGlobal(QPoint(0, 0)), notice->size());
      shot = screenshot("expanded-annotation.png");
      notice->accept();
    });
    poll.start(100);
    QObject guard;  // a notice that never came up fails instead of hanging
    QTimer::singleShot(20000, &guard, [] {
      if (QWidget* box = QApplication::activeModalWidget()) box->close();
    });
    for (QAction* a : item<QMenu>(frame, "subtree_menu")->actions())
      if (a->text() == "Show expanded annotation") a->trigger();
    QCOMPARE(shown, QString("and(origin(breda),destination(amersfoort),time(past(2,30)),today)."
                            "\n\n"));
    QVERIFY(!shot.isNull());
    // The notice is on the screen, with its text.
    int dark = 0;
    for (int y = box.top(); y < box.bottom(); ++y)
      for (int x = box.left(); x < box.right(); ++x)
        dark += shot.rect().contains(x, y) && qGray(shot.pixel(x, y)) < 100;
    QVERIFY2(dark > 200, qPrintable(QString::number(dark)));
  }
};

}  // namespace arbora

QTEST_MAIN(arbora::ScreenshotTest)
#include "screenshot_test.moc"
