// The workbench's windows, driven as an annotator drives them (offscreen):
// the main frame on the example corpus, tree windows stepping independently,
// checking, saving, tree sizes, fonts, drawing and quitting. Notices are
// answered by a scripted runner.
#include "qt/views.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTimer>
#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/batch.h"
#include "core/button.h"
#include "core/events.h"
#include "core/menucall.h"
#include "core/misc.h"
#include "core/pipe.h"
#include "core/readtrees.h"
#include "core/showtrees.h"
#include "core/state.h"
#include "core/store.h"
#include "core/syntax_editor.h"
#include "core/writetrees.h"
#include "qt/window_test_support.h"

namespace arbora {

namespace fs = std::filesystem;

namespace {

std::string slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The darkest grey level in a rectangle of an image.
int darkest(const QImage& image, int x0, int y0, int width, int height) {
  int least = 255;
  for (int y = std::max(0, y0); y < std::min(image.height(), y0 + height); ++y)
    for (int x = std::max(0, x0); x < std::min(image.width(), x0 + width); ++x)
      least = std::min(least, qGray(image.pixel(x, y)));
  return least;
}

// The number of dark pixels in a rectangle of an image.
int dark_pixels(const QImage& image, int x0, int y0, int width, int height) {
  int n = 0;
  for (int y = std::max(0, y0); y < std::min(image.height(), y0 + height); ++y)
    for (int x = std::max(0, x0); x < std::min(image.width(), x0 + width); ++x)
      n += qGray(image.pixel(x, y)) < 100;
  return n;
}

int count_tag(const Node* node, const char* tag) {
  int n = 0;
  for (; node; node = node->next_sister)
    n += (node->syn_tag == tag) + count_tag(node->first_dtr, tag);
  return n;
}

}  // namespace

class WindowTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir dir_;
  std::string corpus_;
  ScriptedNotices notices_;
  QPointer<MainFrame> main_;

  // Reads `text` (or the example corpus) as the workbench's corpus and opens
  // the main frame on it.
  void open(const std::string* text = nullptr) {
    corpus_ = (fs::path(dir_.path().toStdString()) / "travel.corpus").string();
    if (text)
      std::ofstream(corpus_, std::ios::binary) << *text;
    else
      fs::copy_file(ARBORA_EXAMPLES_DIR "/travel.corpus", corpus_,
                    fs::copy_options::overwrite_existing);
    fs::remove(backup_name(corpus_));
    readcorpus(corpus_.c_str());
    state.CORPUS = corpus_;
    main_ = new MainFrame(notices_);
    main_->show();
  }

  TreeFrame* edit() {
    QTest::mouseClick(item<QPushButton>(main_.data(), "edit_button"), Qt::LeftButton);
    std::vector<TreeFrame*> frames = main_->tree_frames();
    return frames.empty() ? nullptr : frames.back();
  }

 private slots:
  void init() {
    reset_state();
    notices_ = ScriptedNotices();
  }

  void cleanup() {
    delete main_.data();
    flush_deletes();
    reset_state();
    QVERIFY2(notices_.unmatched.empty(),
             notices_.unmatched.empty() ? "" : notices_.unmatched[0].c_str());
    QVERIFY2(notices_.answers.empty(), "scripted answers left unasked");
  }

  void mainFrameOnTheExampleCorpus() {
    open();
    QCOMPARE(state.amount, 240);
    QCOMPARE(main_->windowTitle(), QString("ARBORA"));
    QCOMPARE(item<QPushButton>(main_.data(), "quit_button")->text(), QString("Quit"));
    QCOMPARE(item<QPushButton>(main_.data(), "edit_button")->text(), QString::fromStdString(edit_button_label(corpus_)));
    QVERIFY(item<QPushButton>(main_.data(), "edit_button")->text().endsWith("..."));  // the temporary path is long
    QVERIFY(!item<QLineEdit>(main_.data(), "query_field")->isEnabled());
    QVERIFY(main_->tree_frames().empty());
    // Output from the core lands in the output window.
    screen().append_output("hello\n");
    QCOMPARE(item<QPlainTextEdit>(main_.data(), "output")->toPlainText(), QString("hello\n"));
  }

  void editTwiceGivesIndependentWindows() {
    open();
    TreeFrame* one = edit();
    TreeFrame* two = edit();
    QVERIFY(one && two && one != two);
    QCOMPARE(one->windowTitle(), QString::fromStdString(corpus_));
    QVERIFY(!item<QPushButton>(one, "previous_button")->isEnabled());
    QVERIFY(item<QPushButton>(one, "next_button")->isEnabled());

    QTest::mouseClick(item<QPushButton>(one, "next_button"), Qt::LeftButton);
    QTest::mouseClick(item<QPushButton>(one, "next_button"), Qt::LeftButton);
    QCOMPARE(one->window().current, 2);
    QCOMPARE(two->window().current, 0);
    QVERIFY(item<QPushButton>(one, "previous_button")->isEnabled());
    QCOMPARE(item<Slider>(one, "tree_slider")->value(), 3);
    QCOMPARE(item<Slider>(two, "tree_slider")->value(), 1);

    // The slider of the second window jumps to the last tree.
    item<Slider>(two, "tree_slider")->slider()->setValue(240);
    QCOMPARE(two->window().current, 239);
    QVERIFY(!item<QPushButton>(two, "next_button")->isEnabled());
    QVERIFY(item<QPushButton>(two, "previous_button")->isEnabled());
    QCOMPARE(one->window().current, 2);
    QTest::mouseClick(item<QPushButton>(two, "previous_button"), Qt::LeftButton);
    QCOMPARE(two->window().current, 238);
    QVERIFY(item<QPushButton>(two, "next_button")->isEnabled());

    QTest::mouseClick(item<QPushButton>(one, "previous_button"), Qt::LeftButton);
    QCOMPARE(one->window().current, 1);
    // Keys: "+" and Page Up step forward, "-" and Page Down back.
    QTest::keyClick(item<TreeCanvas>(one, "canvas"), Qt::Key_Plus);
    QTest::keyClick(item<TreeCanvas>(one, "canvas"), Qt::Key_PageUp);
    QCOMPARE(one->window().current, 3);
    QTest::keyClick(item<TreeCanvas>(one, "canvas"), Qt::Key_Minus);
    QTest::keyClick(item<TreeCanvas>(one, "canvas"), Qt::Key_PageDown);
    QCOMPARE(one->window().current, 1);
    QCOMPARE(two->window().current, 238);

    // Each window lays out its own tree when drawn.
    QImage a = item<TreeCanvas>(one, "canvas")->grab().toImage();
    QCOMPARE(layout_owner(), &one->window());
    QImage b = item<TreeCanvas>(two, "canvas")->grab().toImage();
    QCOMPARE(layout_owner(), &two->window());
    QVERIFY(a != b);

    // Closing one leaves the other working.
    QTest::mouseClick(item<QPushButton>(one, "close_button"), Qt::LeftButton);
    flush_deletes();
    QCOMPARE(main_->tree_frames().size(), std::size_t(1));
    QTest::mouseClick(item<QPushButton>(two, "previous_button"), Qt::LeftButton);
    QCOMPARE(two->window().current, 237);
  }

  void scrollbarsGoBackWhenSteppingAndArrowsScroll() {
    open();
    TreeFrame* f = edit();
    set_sizes(&f->window(), {200, 200, 16, 2});  // a tree much larger than the window
    QCoreApplication::processEvents();
    QScrollBar* h = item<QScrollArea>(f, "scroll")->horizontalScrollBar();
    QVERIFY(h->maximum() > 16);
    QTest::keyClick(item<TreeCanvas>(f, "canvas"), Qt::Key_Right);
    QCOMPARE(h->value(), 16);
    QTest::keyClick(item<TreeCanvas>(f, "canvas"), Qt::Key_Left);
    QTest::keyClick(item<TreeCanvas>(f, "canvas"), Qt::Key_Left);
    QCOMPARE(h->value(), 0);
    QTest::keyClick(item<TreeCanvas>(f, "canvas"), Qt::Key_Right);
    QTest::keyClick(item<TreeCanvas>(f, "canvas"), Qt::Key_Down);
    QTest::mouseClick(item<QPushButton>(f, "next_button"), Qt::LeftButton);
    QCOMPARE(h->value(), 0);
    QCOMPARE(item<QScrollArea>(f, "scroll")->verticalScrollBar()->value(), 0);
  }

  void promptAtNodeScrollsTheNodeIntoView() {
    open();
    TreeFrame* f = edit();
    set_sizes(&f->window(), {200, 200, 16, 2});
    QCoreApplication::processEvents();
    Node* n = state.forest[0].root;  // the rightmost leaf
    while (n->first_dtr)
      for (n = n->first_dtr; n->next_sister;) n = n->next_sister;
    const int x = n->x;
    forget_layout_owner(&f->window());  // as if another window had been laid out since
    prompt_at_node(n, "here", &f->window(), true);
    QCOMPARE(n->x, x);
    QCOMPARE(notices_.shown.size(), std::size_t(1));
    QCOMPARE(notices_.shown[0].text, std::string("here"));
    QCOMPARE(notices_.shown[0].buttons, std::vector<std::string>{"Ok"});
    QVERIFY(!notices_.shown[0].beep);
    QVERIFY(notices_.shown[0].at_point);
    QScrollBar* h = item<QScrollArea>(f, "scroll")->horizontalScrollBar();
    QVERIFY(h->value() > 0);
    QVERIFY(h->value() < x && x < h->value() + item<QScrollArea>(f, "scroll")->viewport()->width());
  }

  void aCorpusOfOneTreeHasASmallerPanel() {
    const std::string text = "((S|s N/word))\n";
    open(&text);
    TreeFrame* f = edit();
    for (const char* name : {"close_button", "save_button", "save_as_button", "propose_button",
                             "check_box"})
      QVERIFY2(f->findChild<QWidget*>(name), name);
    for (const char* name : {"next_button", "previous_button", "search_button", "batch_button",
                             "tree_slider"})
      QVERIFY2(!f->findChild<QWidget*>(name), name);
    QTest::keyClick(item<TreeCanvas>(f, "canvas"), Qt::Key_Plus);  // no "Next": nothing happens
    QCOMPARE(f->window().current, 0);
  }

  void anEmptyCorpusGetsANoticeInsteadOfAWindow() {
    const std::string text = "% nothing here\n";
    open(&text);
    QCOMPARE(state.amount, 0);
    QVERIFY(edit() == nullptr);
    QCOMPARE(notices_.shown.size(), std::size_t(1));
    QCOMPARE(notices_.shown[0].text, std::string("There are no trees in this corpus to edit."));
  }

  void checkingMovesTheStatistics() {
    open();
    TreeFrame* f = edit();
    int index = 0;
    while (state.forest[index].checked) ++index;
    item<Slider>(f, "tree_slider")->slider()->setValue(index + 1);
    QVERIFY(!item<QCheckBox>(f, "check_box")->isChecked());
    Node* root = state.forest[index].root;
    LabelEntry* entry = search(root->syn_tag, NONTERM, true);
    const int before = entry->checked_count;
    const int k = count_tag(root, root->syn_tag);
    const int modified = state.MODIFIED;

    QTest::mouseClick(item<QCheckBox>(f, "check_box"), Qt::LeftButton);
    QVERIFY(state.forest[index].checked);
    QCOMPARE(entry->checked_count, before + k);
    QVERIFY(state.TREE_CHECKED);
    QCOMPARE(state.MODIFIED, modified);
    QVERIFY(check_tables().empty());

    // Another window on the same tree shows the box checked once drawn.
    TreeFrame* g = edit();
    item<Slider>(g, "tree_slider")->slider()->setValue(index + 1);
    QVERIFY(item<QCheckBox>(g, "check_box")->isChecked());

    QTest::mouseClick(item<QCheckBox>(f, "check_box"), Qt::LeftButton);
    QCOMPARE(entry->checked_count, before);
    QVERIFY(check_tables().empty());
  }

  void saveWritesABackupAndReadsBack() {
    open();
    TreeFrame* f = edit();
    const std::string original = slurp(corpus_);
    new_label(state.forest[0].root, "edited(tag)", &f->window());
    QCOMPARE(state.MODIFIED, 1);

    QTest::mouseClick(item<QPushButton>(f, "save_button"), Qt::LeftButton);
    QVERIFY(notices_.shown.empty());
    QCOMPARE(f->foot(), QString::fromStdString(corpus_ + " saved"));
    QCOMPARE(state.MODIFIED, 0);
    QVERIFY(slurp(backup_name(corpus_)) == original);

    reset_state();
    readcorpus(corpus_.c_str());
    QCOMPARE(state.amount, 240);
    QCOMPARE(std::string(state.forest[0].root->sem_tag), std::string("edited(tag)"));
  }

  void saveRefusesAFileThatIsNewerOnDisk() {
    open();
    TreeFrame* f = edit();
    const std::string original = slurp(corpus_);
    struct timespec times[2] = {{0, UTIME_OMIT}, state.CORPUS_MOD_TIME};
    times[1].tv_sec += 60;
    QCOMPARE(utimensat(AT_FDCWD, corpus_.c_str(), times, 0), 0);
    new_label(state.forest[0].root, "edited", &f->window());

    QTest::mouseClick(item<QPushButton>(f, "save_button"), Qt::LeftButton);
    QCOMPARE(notices_.shown.size(), std::size_t(1));
    QCOMPARE(notices_.shown[0].text, "Refuse to save to " + corpus_ + ":\nFile on disk is newer.");
    QVERIFY(notices_.shown[0].beep);
    QCOMPARE(notices_.shown[0].parent, static_cast<QWidget*>(f));
    QVERIFY(slurp(corpus_) == original);
    QVERIFY(!fs::exists(backup_name(corpus_)));
    QCOMPARE(state.MODIFIED, 1);
  }

  void saveAsOpensTheFileRequestor() {
    open();
    TreeFrame* f = edit();
    QVERIFY(!item<CommandFrame>(f, "file_requestor")->isVisible());
    QTest::mouseClick(item<QPushButton>(f, "save_as_button"), Qt::LeftButton);
    QVERIFY(item<CommandFrame>(f, "file_requestor")->isVisible());
    QCOMPARE(item<CommandFrame>(f, "file_requestor")->windowTitle(), QString("Save corpus as"));
    QCOMPARE(item<QComboBox>(f, "write_in")->count(), 4);
    QCOMPARE(item<QComboBox>(f, "write_in")->itemText(0), QString("VERU-format"));
    QCOMPARE(item<QComboBox>(f, "write_in")->itemText(3), QString("Info-format"));
  }

  void saveAsWritesEachFormat() {
    open();
    TreeFrame* f = edit();
    const QString cwd = QDir::currentPath();
    QDir::setCurrent(dir_.path());  // the term formats write their encoding here
    const std::string dir = dir_.path().toStdString() + "/";
    new_label(state.forest[0].root, "edited", &f->window());

    struct Case {
      int format;
      std::string name, footer, begins;
    };
    const Case cases[] = {
        {1, dir + "c.dop", dir + "c.dop written in DOP-format 1", "tree("},
        {2, dir + "c.dop2", dir + "c.dop2 written in DOP-format 2", "tree("},
        {1, dir + "c.aug", dir + "c.aug written in \"augmented\" DOP-format 1", "tree(sss,["},
        {0, dir + "copy.corpus", dir + "copy.corpus saved", "\n\ntree #1\n"},
    };
    for (const Case& c : cases) {
      QTest::mouseClick(item<QPushButton>(f, "save_as_button"), Qt::LeftButton);
      item<QLineEdit>(f, "file_name")->setText(QString::fromStdString(c.name));
      item<QComboBox>(f, "write_in")->setCurrentIndex(c.format);
      QTest::mouseClick(item<QPushButton>(f, "file_ok"), Qt::LeftButton);
      QVERIFY(!item<CommandFrame>(f, "file_requestor")->isVisible());
      QCOMPARE(f->foot().toStdString(), c.footer);
      QCOMPARE(slurp(c.name).substr(0, c.begins.size()), c.begins);
    }
    QVERIFY(notices_.shown.empty());
    QVERIFY(fs::exists(dir + "underlying_CFG"));
    // After the corpus format the corpus lives under the new name.
    QCOMPARE(state.CORPUS, dir + "copy.corpus");
    QCOMPARE(state.MODIFIED, 0);
    QCOMPARE(item<QPushButton>(main_.data(), "edit_button")->text(), QString::fromStdString(edit_button_label(state.CORPUS)));
    QCOMPARE(f->windowTitle(), QString::fromStdString(state.CORPUS));
    reset_state();
    readcorpus((dir + "copy.corpus").c_str());
    QCOMPARE(state.amount, 240);
    QCOMPARE(std::string(state.forest[0].root->sem_tag), std::string("edited"));
    QDir::setCurrent(cwd);
  }

  void saveAsAsksBeforeOverwriting() {
    open();
    TreeFrame* f = edit();
    const std::string name = dir_.path().toStdString() + "/existing.corpus";
    std::ofstream(name) << "old";
    QTest::mouseClick(item<QPushButton>(f, "save_as_button"), Qt::LeftButton);
    item<QComboBox>(f, "write_in")->setCurrentIndex(0);
    item<QLineEdit>(f, "file_name")->setText(QString::fromStdString(name));

    notices_.answers = {"No"};  // the requestor comes back with the name
    QTest::mouseClick(item<QPushButton>(f, "file_ok"), Qt::LeftButton);
    QCOMPARE(notices_.shown.back().text, name + "\nexists, overwrite?");
    QCOMPARE(notices_.shown.back().buttons, (std::vector<std::string>{"Yes", "No", "Cancel"}));
    QVERIFY(item<CommandFrame>(f, "file_requestor")->isVisible());
    QCOMPARE(item<QLineEdit>(f, "file_name")->text().toStdString(), name);
    QCOMPARE(slurp(name), std::string("old"));

    notices_.answers = {"Cancel"};
    QTest::mouseClick(item<QPushButton>(f, "file_ok"), Qt::LeftButton);
    QVERIFY(!item<CommandFrame>(f, "file_requestor")->isVisible());
    QCOMPARE(slurp(name), std::string("old"));

    notices_.answers = {"Yes"};
    QTest::keyClick(item<QLineEdit>(f, "file_name"), Qt::Key_Return);  // Return works as "Ok"
    QCOMPARE(notices_.shown.size(), std::size_t(3));
    QCOMPARE(f->foot().toStdString(), name + " saved");
    QVERIFY(slurp(name).find("tree #240") != std::string::npos);

    // Choosing a term format tells about ".aug".
    item<QComboBox>(f, "write_in")->setCurrentIndex(1);
    emit item<QComboBox>(f, "write_in")->activated(1);
    QCOMPARE(notices_.shown.back().text,
             std::string("Note: A filename ending in \".aug\" will augment\neach tree with a "
                         "rootnode \"sss\"."));
  }

  void quitAsksOnlyWithUnsavedEdits() {
    open();
    edit();
    QSignalSpy ended(main_.data(), &MainFrame::workbench_ended);
    new_label(state.forest[0].root, "edited", nullptr);

    notices_.answers = {"No, cancel that"};
    QTest::mouseClick(item<QPushButton>(main_.data(), "quit_button"), Qt::LeftButton);
    QCOMPARE(ended.count(), 0);
    QCOMPARE(notices_.shown.size(), std::size_t(1));
    QCOMPARE(notices_.shown[0].text,
             std::string("There are unsaved edits,\nare you sure you want to quit?"));
    QCOMPARE(notices_.shown[0].buttons, (std::vector<std::string>{"No, cancel that", "Yes"}));
    flush_deletes();
    QVERIFY(main_);

    notices_.answers = {"Yes"};
    QTest::mouseClick(item<QPushButton>(main_.data(), "quit_button"), Qt::LeftButton);
    QCOMPARE(ended.count(), 1);
    flush_deletes();
    QVERIFY(!main_);  // the main frame and its tree windows are gone
    QCOMPARE(layout_owner(), nullptr);
  }

  void quitWithoutEditsAsksNothing() {
    open();
    TreeFrame* f = edit();
    QTest::mouseClick(item<QCheckBox>(f, "check_box"), Qt::LeftButton);  // checking is no edit
    QSignalSpy ended(main_.data(), &MainFrame::workbench_ended);
    QTest::mouseClick(item<QPushButton>(main_.data(), "quit_button"), Qt::LeftButton);
    QCOMPARE(ended.count(), 1);
    QVERIFY(notices_.shown.empty());
  }

  void treeSizeControlsApplyToTheCurrentScale() {
    open();
    TreeFrame* f = edit();
    f->controls();
    QVERIFY(item<CommandFrame>(f, "size_controller")->isVisible());
    QCOMPARE(item<CommandFrame>(f, "size_controller")->windowTitle(), QString("Tree Size Controls"));
    const int height = state.forest[0].height;

    item<Slider>(f, "size_sliders_0")->setValue(100);  // free gap: vertical distance 133
    QTest::mouseClick(item<QPushButton>(f, "apply_button"), Qt::LeftButton);
    QCOMPARE(f->window().vertical_distance, 133);
    QVERIFY(state.forest[0].height > height);

    QTest::mouseClick(item<QPushButton>(f, "reset_button"), Qt::LeftButton);
    QCOMPARE(item<Slider>(f, "size_sliders_0")->value(), 38);
    QCOMPARE(item<Slider>(f, "size_sliders_1")->value(), 74);
    QCOMPARE(item<Slider>(f, "size_sliders_2")->value(), 16);
    QCOMPARE(item<Slider>(f, "size_sliders_3")->value(), 2);
    QCOMPARE(f->window().vertical_distance, 133);  // nothing stored before "Apply"

    f->sizes("small");
    QCOMPARE(f->window().vertical_distance, 48);
    f->sizes("default");
    QCOMPARE(f->window().vertical_distance, 133);
  }

  void thePreferencesMenuSetsFontAndPunctuation() {
    const std::string text = "((S (NP DET/the N/man) VP/walks .))\n";
    open(&text);
    TreeFrame* f = edit();
    QTest::mouseClick(item<TreeCanvas>(f, "canvas"), Qt::RightButton, {}, QPoint(5, 5));
    QVERIFY(item<QMenu>(f, "preferences_menu")->isVisible());
    item<QMenu>(f, "preferences_menu")->hide();

    QAction* large = entry(item<QMenu>(f, "preferences_menu"), {"font-size", "large"});
    QVERIFY(large);
    large->trigger();
    QCOMPARE(f->window().font_scale, int(SCALE_LARGE));
    QCOMPARE(f->window().vertical_distance, 88);
    QCOMPARE(f->window().label_gap, 2);
    QCOMPARE(f->window().font->string_height("H"), QFontMetrics([] {
                                                     QFont font("DejaVu Sans");
                                                     font.setPixelSize(19);
                                                     font.setBold(true);
                                                     return font;
                                                   }())
                                                       .height());
    entry(item<QMenu>(f, "preferences_menu"), {"font-style", "courier-normal"})->trigger();
    QCOMPARE(f->window().font_name, std::string("courier-normal"));

    Node* stop = state.forest[0].root->first_dtr->next_sister->next_sister;
    QCOMPARE(std::string(stop->syn_tag), std::string("."));
    const int hidden_width = state.forest[0].width;
    entry(item<QMenu>(f, "preferences_menu"), {"punctuation", "show it"})->trigger();
    QVERIFY(f->window().punctuation_shown);
    QVERIFY(state.forest[0].width > hidden_width);
    entry(item<QMenu>(f, "preferences_menu"), {"punctuation", "don't show it"})->trigger();
    QCOMPARE(state.forest[0].width, hidden_width);

    // The node menus are built.
    QVERIFY(entry(item<QMenu>(f, "tag_menu"), {"undo", "undo all edits", "on this tree"}));
    QVERIFY(entry(item<QMenu>(f, "subtree_menu"), {"edit syntax"}));
  }

  void fontNamesMapOntoInstalledFamilies() {
    QFont fallback("DejaVu Sans Mono");
    QFont font;
    QVERIFY(find_font("lucidasans-bold", SCALE_DEFAULT, fallback, font));
    QVERIFY(font.bold());
    QCOMPARE(font.pixelSize(), 14);
    QVERIFY(find_font("times-italic", SCALE_LARGE, fallback, font));
    QVERIFY(font.italic());
    QCOMPARE(font.pixelSize(), 19);
    QVERIFY(QFontInfo(font).family().startsWith("Liberation Serif"));
    QVERIFY(find_font("courier-normal", SCALE_SMALL, fallback, font));
    QVERIFY(QFontInfo(font).family().startsWith("Liberation Mono"));
    QVERIFY(!find_font("helvetica-oblique", SCALE_DEFAULT, fallback, font));
    QCOMPARE(font, fallback);
  }

  void theCanvasDrawsDarkLabelsOnLightGround() {
    const std::string text = "((S|s (NP DET/the N/man) VP/walks))\n";
    open(&text);
    TreeFrame* f = edit();
    Node* root = state.forest[0].root;
    root->selected = true;
    QImage image = item<TreeCanvas>(f, "canvas")->grab().toImage();
    const TreeWindow& w = f->window();
    const int h = w.font->string_height("H");
    Node* det = root->first_dtr->first_dtr;
    const int y = get_node_y(det, &w);
    // Dark text where the layout put the word "the", light ground around it.
    QVERIFY(darkest(image, det->lex_x, y + w.vertical_distance - h, w.font->string_width("the"),
                    h) < 100);
    QVERIFY(qGray(image.pixel(2, 2)) > 200);
    // The selected root stands on a dark rectangle.
    QVERIFY(qGray(image.pixel(root->syn_x - 2, TOP_BASELINE - h + 1)) < 100);
  }

  // An annotator's round: clicks on a node's label where the layout put it,
  // the right button's "Semantic Tag" menu, its "edit" and the tag editor.
  void aNodeIsTaggedThroughTheMenuAndTheTagEditor() {
    const std::string text = "((S|s (NP DET/the N/man) VP/walks))\n((S N/dog))\n";
    open(&text);
    TreeFrame* f = edit();
    QCoreApplication::processEvents();
    Node* np = state.forest[0].root->first_dtr;
    const TreeWindow& w = f->window();
    const QPoint label(np->x, get_node_y(np, &w));

    QTest::mouseClick(item<TreeCanvas>(f, "canvas"), Qt::LeftButton, {}, label);
    QVERIFY(np->selected && !np->first_dtr->selected);
    QTest::mouseClick(item<TreeCanvas>(f, "canvas"), Qt::LeftButton, {}, label);
    QVERIFY(np->first_dtr->selected);
    QTest::mouseClick(item<TreeCanvas>(f, "canvas"), Qt::LeftButton, {}, label);
    QVERIFY(!np->selected && !np->first_dtr->selected);
    const QImage before = item<TreeCanvas>(f, "canvas")->grab().toImage();

    QTest::mouseClick(item<TreeCanvas>(f, "canvas"), Qt::RightButton, {}, label);
    QVERIFY(item<QMenu>(f, "tag_menu")->isVisible());
    QCOMPARE(w.tag_menu_node, np);
    QCOMPARE(w.hit_kind, int(NONTERM));
    QAction* edit_entry = entry(item<QMenu>(f, "tag_menu"), {"edit"});
    QTest::mouseClick(item<QMenu>(f, "tag_menu"), Qt::LeftButton, {},
                      item<QMenu>(f, "tag_menu")->actionGeometry(edit_entry).center());
    QVERIFY(!item<QMenu>(f, "tag_menu")->isVisible());
    QVERIFY(item<CommandFrame>(f, "tag_editor")->isVisible());
    QCOMPARE(item<CommandFrame>(f, "tag_editor")->windowTitle(), QString("NP"));
    QCOMPARE(item<QLineEdit>(f, "tag_field")->text(), QString());

    QTest::keyClicks(item<QLineEdit>(f, "tag_field"), "np(x)");
    QTest::keyClick(item<QLineEdit>(f, "tag_field"), Qt::Key_Return);
    QVERIFY(!item<CommandFrame>(f, "tag_editor")->isVisible());
    QCOMPARE(std::string(np->sem_tag), std::string("np(x)"));
    QCOMPARE(state.MODIFIED, 1);
    QVERIFY(check_tables().empty());
    QVERIFY(notices_.shown.empty());

    // The repaint shows the new tag on the node's semantic line.
    const QImage after = item<TreeCanvas>(f, "canvas")->grab().toImage();
    QVERIFY(after != before);
    const int h = w.font->string_height("H");
    const int sem_y = get_node_y(np, &w) + h + w.label_gap;
    const int width = w.font->string_width("np(x)");
    // (Before, only the lines to the daughters crossed that place.)
    const int was = dark_pixels(before, np->sem_x, sem_y - h + 2, width, h - 2);
    const int is = dark_pixels(after, np->sem_x, sem_y - h + 2, width, h - 2);
    QVERIFY2(is > was + 20, qPrintable(QString("%1 dark pixels, before %2").arg(is).arg(was)));

    // A semantic tag with the lexical mark is refused at the node.
    QTest::mouseClick(item<TreeCanvas>(f, "canvas"), Qt::RightButton, {}, QPoint(np->x, sem_y));
    QCOMPARE(w.hit_kind, int(SEM));
    item<QMenu>(f, "tag_menu")->hide();
    edit_entry->trigger();
    QCOMPARE(item<QLineEdit>(f, "tag_field")->text(), QString("np(x)"));
    item<QLineEdit>(f, "tag_field")->setText("a|b/c");
    QTest::mouseClick(item<QPushButton>(f, "tag_ok"), Qt::LeftButton);
    QCOMPARE(notices_.shown.size(), std::size_t(1));
    QVERIFY(notices_.shown[0].beep && notices_.shown[0].at_point);
    QCOMPARE(std::string(np->sem_tag), std::string("np(x)"));
  }

  // "edit syntax" on a selected subtree: the "Syntax Editor" with the
  // subtree's text, the tree refusing clicks meanwhile, the keys of its
  // "Help", and "Ok" replacing the subtree.
  void aSubtreeIsEditedInTheSyntaxEditor() {
    const std::string text = "*((S|s (NP DET/the N/man) VP/walks))\n((S N/dog))\n";
    open(&text);
    TreeFrame* f = edit();
    QCoreApplication::processEvents();
    TreeWindow& w = f->window();
    Node* np = state.forest[0].root->first_dtr;
    const QPoint label(np->x, get_node_y(np, &w));
    QTest::mouseClick(item<TreeCanvas>(f, "canvas"), Qt::LeftButton, {}, label);
    QTest::mouseClick(item<TreeCanvas>(f, "canvas"), Qt::LeftButton, {}, label);  // NP and its subtree
    QTest::mouseClick(item<TreeCanvas>(f, "canvas"), Qt::RightButton, {}, label);
    QVERIFY(item<QMenu>(f, "subtree_menu")->isVisible());
    item<QMenu>(f, "subtree_menu")->hide();
    entry(item<QMenu>(f, "subtree_menu"), {"edit syntax"})->trigger();
    QVERIFY(item<CommandFrame>(f, "syntax_editor")->isVisible());
    QCOMPARE(item<CommandFrame>(f, "syntax_editor")->windowTitle(), QString("Syntax Editor"));
    QCOMPARE(item<QPlainTextEdit>(f, "syntax_text")->toPlainText(), QString("\n(NP\n    DET/the\n    N/man)"));
    QCOMPARE(item<QPlainTextEdit>(f, "syntax_text")->font(), static_cast<const QtFont*>(w.font)->font());
    QVERIFY(state.forest[0].in_editor);

    // The tree refuses clicks while it is in the editor.
    QTest::mouseClick(item<TreeCanvas>(f, "canvas"), Qt::LeftButton, {}, label);
    QCOMPARE(notices_.shown.size(), std::size_t(1));
    QCOMPARE(notices_.shown[0].text,
             std::string("A syntax editor is active on this tree,\ntherefore this tree's "
                         "interactivity is disabled."));

    // "Help" in the editor's own notice; C-u deletes to the start of the
    // line, M-u undoes it.
    QTest::mouseClick(item<QPushButton>(f, "syntax_help"), Qt::LeftButton);
    QCOMPARE(notices_.shown.size(), std::size_t(2));
    QCOMPARE(notices_.shown[1].parent, static_cast<QWidget*>(item<CommandFrame>(f, "syntax_editor")));
    QTextCursor cursor = item<QPlainTextEdit>(f, "syntax_text")->textCursor();
    cursor.movePosition(QTextCursor::End);
    item<QPlainTextEdit>(f, "syntax_text")->setTextCursor(cursor);
    QTest::keyClick(item<QPlainTextEdit>(f, "syntax_text"), Qt::Key_U, Qt::ControlModifier);
    QCOMPARE(item<QPlainTextEdit>(f, "syntax_text")->toPlainText(), QString("\n(NP\n    DET/the\n"));
    QTest::keyClick(item<QPlainTextEdit>(f, "syntax_text"), Qt::Key_U, Qt::AltModifier);
    QCOMPARE(item<QPlainTextEdit>(f, "syntax_text")->toPlainText(), QString("\n(NP\n    DET/the\n    N/man)"));

    // A faulty text: the message in the editor's notice, nothing changed.
    item<QPlainTextEdit>(f, "syntax_text")->setPlainText("\n(NP\n    DET/the\n    N/men");
    QTest::mouseClick(item<QPushButton>(f, "syntax_ok"), Qt::LeftButton);
    QCOMPARE(notices_.shown.back().text, std::string("Error on or before line 4:\nUnmatched '('"));
    QCOMPARE(notices_.shown.back().parent, static_cast<QWidget*>(item<CommandFrame>(f, "syntax_editor")));
    QVERIFY(item<CommandFrame>(f, "syntax_editor")->isVisible());

    item<QPlainTextEdit>(f, "syntax_text")->setPlainText("\n(NP\n    DET/the\n    N|m/men)");
    QTest::mouseClick(item<QPushButton>(f, "syntax_ok"), Qt::LeftButton);
    QVERIFY(!item<CommandFrame>(f, "syntax_editor")->isVisible());
    QVERIFY(!state.forest[0].in_editor);
    std::string now;
    write_tree_to_editor(state.forest[0].root, now, 0);
    QCOMPARE(now, std::string("\n(S|s\n    (NP\n        DET/the\n        N|m/men)\n    VP/walks)"));
    QVERIFY(!item<QCheckBox>(f, "check_box")->isChecked());  // editing a checked tree unchecks it
    QVERIFY(check_tables().empty());

    // Closing the editor's window releases the tree as "Cancel" does.
    np = state.forest[0].root;
    np->selected = true;
    do_with(np->first_dtr, do_select);
    w.subtree_menu_node = np;
    entry(item<QMenu>(f, "subtree_menu"), {"edit syntax"})->trigger();
    QVERIFY(state.forest[0].in_editor);
    item<CommandFrame>(f, "syntax_editor")->close();
    QVERIFY(!state.forest[0].in_editor);
    // And so does closing the tree window.
    entry(item<QMenu>(f, "subtree_menu"), {"edit syntax"})->trigger();
    QVERIFY(state.forest[0].in_editor);
    f->close();
    flush_deletes();
    QVERIFY(!state.forest[0].in_editor);
  }

  // "Export to LaTeX" on a selection: the "Tree to LaTeX" requestor writes
  // the file and says so in the footer; an existing file is asked about.
  void aSelectionIsExportedToLatex() {
    const std::string text = "((S|s (NP DET/the N/man) VP/walks))\n";
    open(&text);
    TreeFrame* f = edit();
    QCoreApplication::processEvents();
    Node* root = state.forest[0].root;
    root->selected = true;
    do_with(root->first_dtr, do_select);
    f->tree_GUI_repaint();
    QTest::mouseClick(item<TreeCanvas>(f, "canvas"), Qt::RightButton, {},
                      QPoint(root->x, get_node_y(root, &f->window())));
    QVERIFY(item<QMenu>(f, "subtree_menu")->isVisible());
    item<QMenu>(f, "subtree_menu")->hide();
    entry(item<QMenu>(f, "subtree_menu"), {"Export to LaTeX"})->trigger();
    QVERIFY(item<CommandFrame>(f, "latex_requestor")->isVisible());
    QCOMPARE(item<CommandFrame>(f, "latex_requestor")->windowTitle(), QString("Tree to LaTeX"));

    const QString name = dir_.filePath("tree.tex");
    item<QLineEdit>(f, "latex_field")->setText(name);
    QTest::keyClick(item<QLineEdit>(f, "latex_field"), Qt::Key_Return);
    QVERIFY(!item<CommandFrame>(f, "latex_requestor")->isVisible());
    QCOMPARE(f->foot(), name + " created");
    const std::string document = slurp(name.toStdString());
    QVERIFY(document.rfind("\\documentclass{article}\n", 0) == 0);
    QVERIFY(document.find("\\begin{bundle}{\\synsemlabel{S}{s}}") != std::string::npos);
    QVERIFY(document.find("\\chunk{\\lexlabel{walks}}") != std::string::npos);

    notices_.answers = {"No"};
    QTest::mouseClick(item<QPushButton>(f, "latex_ok"), Qt::LeftButton);
    QCOMPARE(notices_.shown.back().text, name.toStdString() + "\nexists, overwrite?");
    QVERIFY(item<CommandFrame>(f, "latex_requestor")->isVisible());  // back, with its name
    QCOMPARE(item<QLineEdit>(f, "latex_field")->text(), name);
  }

  // "select" fills the category selector; keys move its row; "Where?" fills
  // the search frame, whose "Search" finds the hits.
  void theSelectorAndTheSearchFrame() {
    const std::string text =
        "*((S|s (NP|a N/man) V/walks))\n*((S|s (NP|b N/dog) V/runs))\n"
        "*((S|s (NP|b N/cat) V/sits))\n((S (NP N/cow) V/moos))\n";
    open(&text);
    TreeFrame* f = edit();
    item<Slider>(f, "tree_slider")->slider()->setValue(4);
    QCoreApplication::processEvents();
    Node* np = state.forest[3].root->first_dtr;
    QTest::mouseClick(item<TreeCanvas>(f, "canvas"), Qt::RightButton, {}, QPoint(np->x, get_node_y(np, &f->window())));
    item<QMenu>(f, "tag_menu")->hide();
    entry(item<QMenu>(f, "tag_menu"), {"select"})->trigger();
    QVERIFY(item<CommandFrame>(f, "category_selector")->isVisible());
    QCOMPARE(item<CommandFrame>(f, "category_selector")->windowTitle(), QString("NP"));
    QCOMPARE(item<QListWidget>(f, "category_list")->count(), 2);
    QCOMPARE(item<QListWidget>(f, "category_list")->item(0)->text(), QString("b"));
    QCOMPARE(item<QListWidget>(f, "category_list")->item(1)->text(), QString("a"));

    item<QListWidget>(f, "category_list")->setCurrentRow(0);
    QTest::keyClick(item<QListWidget>(f, "category_list"), Qt::Key_Down);
    QCOMPARE(item<QListWidget>(f, "category_list")->currentRow(), 1);
    QTest::keyClick(item<QListWidget>(f, "category_list"), Qt::Key_Down);  // the last row stays
    QCOMPARE(item<QListWidget>(f, "category_list")->currentRow(), 1);

    QTest::mouseClick(item<QPushButton>(f, "category_where"), Qt::LeftButton);
    QVERIFY(item<CommandFrame>(f, "search_box")->isVisible());
    QCOMPARE(item<QLineEdit>(f, "search_syntactic")->text(), QString("NP"));
    QCOMPARE(item<QLineEdit>(f, "search_semantic")->text(), QString("a"));
    QCOMPARE(item<QLineEdit>(f, "search_lexical")->text(), QString());

    notices_.answers = {"Go back"};
    QTest::mouseClick(item<QPushButton>(f, "search_actions_0"), Qt::LeftButton);
    QCOMPARE(notices_.shown.size(), std::size_t(1));
    QCOMPARE(notices_.shown[0].text, std::string("Found"));
    QCOMPARE(f->window().current, 3);  // back where the search started

    QTest::keyClick(item<QListWidget>(f, "category_list"), Qt::Key_Return);  // chooses "a"
    QVERIFY(!item<CommandFrame>(f, "category_selector")->isVisible());
    QCOMPARE(std::string(np->sem_tag), std::string("a"));
    QVERIFY(check_tables().empty());
    // Press and release chose once: "undo last edit" goes back to no tag.
    entry(item<QMenu>(f, "tag_menu"), {"undo", "undo last edit"})->trigger();
    QVERIFY2(!np->sem_tag, np->sem_tag);
    QVERIFY(check_tables().empty());
  }

  // In the real notices, a typed key chooses its button ("n" is "No" at
  // "Replace?").
  void aTypedKeyAnswersANotice() {
    MessageBoxRunner runner;
    Notice n;
    n.text = "Replace?";
    n.buttons = {"Yes", "No", "Cancel"};
    n.beep = false;
    n.keys = {{'n', 1}, {'N', 1}};
    QTimer::singleShot(0, [] {
      QWidget* box = QApplication::activeModalWidget();
      QVERIFY(box);
      QTest::keyClick(box, Qt::Key_N);
    });
    QObject guard;                         // the timer goes with the test
    QTimer::singleShot(3000, &guard, [] {  // a box that ignored the key fails instead of hanging
      if (QWidget* box = QApplication::activeModalWidget()) box->close();
    });
    QCOMPARE(runner.run(nullptr, n, {}), 1);

    // A key that is no button (Control-C in a batch evaluation's notice)
    // closes the notice with the index past the buttons.
    Notice c;
    c.text = "well formed";
    c.beep = false;
    c.keys = {{char(3), 1}};
    QTimer::singleShot(0, [] {
      QWidget* box = QApplication::activeModalWidget();
      QVERIFY(box);
      QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
    });
    QCOMPARE(runner.run(nullptr, c, {}), 1);
  }

  // Escape and the close box answer a notice with what stops or changes
  // nothing, also where it has no "Cancel": "Found" is "Ok" (not "Again"),
  // "Search again?" is "No" (not "Yes").
  void escapeAndTheCloseBoxStopOrChangeNothing() {
    MessageBoxRunner runner;
    struct Case {
      const char* text;
      std::vector<std::string> buttons;
      bool close_box;
      int answer;
    };
    const Case cases[] = {
        {"Found", {"Again", "Ok", "Go back"}, false, 1},
        {"Found", {"Again", "Ok", "Go back"}, true, 1},
        {"Search again?", {"Yes", "No", "Go back"}, false, 1},
        {"Search again?", {"Yes", "No", "Go back"}, true, 1},
        {"Replace?", {"Yes", "No", "Cancel"}, false, 2},
        {"There are unsaved edits,", {"No, cancel that", "Yes"}, true, 0},
    };
    QObject guard;  // the timers go with the test
    for (const Case& c : cases) {
      Notice n;
      n.text = c.text;
      n.buttons = c.buttons;
      n.beep = false;
      const bool close_box = c.close_box;
      QTimer::singleShot(0, &guard, [close_box] {
        QWidget* box = QApplication::activeModalWidget();
        QVERIFY(box);
        if (close_box)
          box->close();
        else
          QTest::keyClick(box, Qt::Key_Escape);
      });
      QCOMPARE(runner.run(nullptr, n, {}), c.answer);
    }
  }

  // A notice about a node opens beside it, never over it, on every side of
  // the screen it can; the placement falls back to the right when nothing fits.
  void aNoticeOpensBesideItsNode() {
    const QRect screen(0, 0, 1280, 1024);
    struct Case {
      QRect node;
      QSize box;
      QPoint corner;
    };
    const Case cases[] = {
        {{100, 100, 60, 30}, {200, 80}, {168, 100}},    // right of it, top edges level
        {{1100, 100, 60, 30}, {200, 80}, {892, 100}},   // no room on the right: left
        {{100, 980, 60, 30}, {200, 80}, {168, 944}},    // near the bottom: slid up
        {{0, 100, 1280, 30}, {200, 80}, {0, 138}},      // as wide as the screen: below
        {{0, 900, 1280, 124}, {200, 80}, {0, 812}},     // and at the bottom: above
    };
    for (const Case& c : cases) {
      const QPoint p = place_beside(c.box, c.node, screen);
      QCOMPARE(p, c.corner);
      QVERIFY(!QRect(p, c.box).intersects(c.node));
      QVERIFY(screen.contains(QRect(p, c.box)));
    }
  }

  // The footer after "copy" is one clean line: no escape character, no tab
  // gaps, no second line that would take room from the canvas.
  void theCopyFooterIsOneCleanLine() {
    open();
    TreeFrame* f = edit();
    QCoreApplication::processEvents();
    const int canvas_height = item<QScrollArea>(f, "scroll")->height();
    copy_node(&f->window(), state.forest[0].root);
    QCOMPARE(f->foot(),
             QString("Click on the node whose annotation you want to copy to this node."));
    QCoreApplication::processEvents();
    QCOMPARE(item<QScrollArea>(f, "scroll")->height(), canvas_height);
  }

  // Enlarging a window enlarges the drawing area at once (clicks and keys
  // reach the canvas everywhere in it); shrinking it leaves no scrolling
  // for a tree that fits.
  void theDrawingAreaFollowsTheWindowsSize() {
    open();
    TreeFrame* f = edit();
    auto* scroll = item<QScrollArea>(f, "scroll");
    auto* canvas = item<TreeCanvas>(f, "canvas");
    const int tree_width = current_tree(&f->window()).width;
    for (QSize size : {QSize(1200, 900), QSize(600, 500), QSize(1000, 700)}) {
      f->resize(size);
      QCoreApplication::sendPostedEvents();
      QCoreApplication::processEvents();
      const QSize view = scroll->viewport()->size();
      QVERIFY2(canvas->width() >= view.width() && canvas->height() >= view.height(),
               qPrintable(QString("%1x%2").arg(size.width()).arg(size.height())));
      if (tree_width + TOP_BASELINE <= view.width()) {
        QCOMPARE(canvas->width(), view.width());
        QCOMPARE(scroll->horizontalScrollBar()->maximum(), 0);
      }
    }
    // A click in the part that was added selects a node drawn there.
    f->resize(1200, 900);
    QCoreApplication::processEvents();
    Node* root = current_tree(&f->window()).root;
    QVERIFY(root->x < canvas->width());
    QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(root->x, get_node_y(root, &f->window())));
    QVERIFY(root->selected);
  }

  // A new window shows a typical tree whole on a 1280x1024 screen.
  void aNewWindowShowsATypicalTreeWhole() {
    open();
    TreeFrame* f = edit();
    QCoreApplication::processEvents();
    QVERIFY(f->width() <= 1280 && f->height() <= 1024);
    auto* scroll = item<QScrollArea>(f, "scroll");
    QCOMPARE(scroll->horizontalScrollBar()->maximum(), 0);
    QCOMPARE(scroll->verticalScrollBar()->maximum(), 0);
  }

  // A tree wider than the screen: the window is as large as the screen lets
  // it be, and shows the start of the tree.
  void aWideTreeOpensAtItsStart() {
    std::string text = "((S";
    for (int i = 0; i < 60; ++i) text += " N/word" + std::to_string(i);
    text += "))\n";
    open(&text);
    TreeFrame* f = edit();
    QCoreApplication::processEvents();
    auto* scroll = item<QScrollArea>(f, "scroll");
    QVERIFY(scroll->horizontalScrollBar()->maximum() > 0);
    QCOMPARE(scroll->horizontalScrollBar()->value(), 0);
  }

  // "Found", "Replace?" and the other notices about a node open beside the
  // node, which stays in view and marked while the notice is up.
  void aNoticeLeavesItsNodeInViewAndMarked() {
    open();
    TreeFrame* f = edit();
    f->resize(300, 300);  // small: the hits lie outside the first view
    QCoreApplication::processEvents();
    int checked = 0;
    notices_.while_shown = [&](QWidget*, const Notice& n) {
      if (!n.node) return;
      ++checked;
      QCOMPARE(f->marked(), n.node);
      // The node's labels are in view.
      const View v = f->window().frame->view();
      const int y = get_node_y(n.node, &f->window());
      QVERIFY(v.x < n.node->x && n.node->x < v.x + v.width);
      QVERIFY(v.y < y && y < v.y + v.height);
      // And the notice opens beside it: the rectangle it leaves uncovered
      // holds the node's labels, in screen coordinates.
      QVERIFY(notices_.shown.back().beside);
      auto* canvas = item<TreeCanvas>(f, "canvas");
      const QPoint label = canvas->mapToGlobal(QPoint(n.node->syn_x, y - 2));
      QVERIFY(notices_.shown.back().beside->contains(label));
    };
    f->window().search.syntactic = "NP";
    f->window().search.semantic = "";
    f->window().search.complete = false;
    notices_.answers = {"Again", "Again", "Ok"};
    search_node(&f->window(), SEARCH);
    QCOMPARE(checked, 3);
    QCOMPARE(f->marked(), nullptr);  // the mark goes with the notice
  }

  // An edit in one window repaints every window that shows the same tree,
  // without a click: the other window's drawing follows a label that grew.
  void everyWindowOnTheTreeRepaintsAfterAnEdit() {
    open();
    TreeFrame* one = edit();
    TreeFrame* two = edit();
    QCoreApplication::processEvents();
    auto* canvas = item<TreeCanvas>(two, "canvas");
    int paints = 0;
    struct Counter : QObject {
      int& n;
      explicit Counter(int& count) : n(count) {}
      bool eventFilter(QObject*, QEvent* e) override {
        n += e->type() == QEvent::Paint;
        return false;
      }
    } counter(paints);
    canvas->installEventFilter(&counter);
    const int width = canvas->width();
    Node* root = state.forest[0].root;
    new_label(root, std::string(400, 'x').c_str(), &one->window());
    QCoreApplication::processEvents();
    QVERIFY(paints > 0);
    QVERIFY(canvas->width() > width);
    canvas->removeEventFilter(&counter);
  }

  // After "Save as" every window shows the name its "Save" writes to.
  void saveAsRenamesEveryWindow() {
    open();
    TreeFrame* one = edit();
    TreeFrame* two = edit();
    const std::string renamed = (fs::path(dir_.path().toStdString()) / "renamed.corpus").string();
    item<QLineEdit>(one, "file_name")->setText(QString::fromStdString(renamed));
    QTest::mouseClick(item<QPushButton>(one, "save_as_button"), Qt::LeftButton);
    QTest::mouseClick(item<QPushButton>(one, "file_ok"), Qt::LeftButton);
    QCOMPARE(state.CORPUS, renamed);
    QCOMPARE(one->windowTitle(), QString::fromStdString(renamed));
    QCOMPARE(two->windowTitle(), QString::fromStdString(renamed));
    fs::remove(renamed);
    new_label(state.forest[0].root, "edited", &two->window());
    QTest::mouseClick(item<QPushButton>(two, "save_button"), Qt::LeftButton);
    QVERIFY(fs::exists(renamed));
  }

  // A copy request made in a window ends when that window closes.
  void closingAWindowCancelsItsCopyRequest() {
    open();
    TreeFrame* one = edit();
    TreeFrame* two = edit();
    copy_node(&one->window(), state.forest[0].root);
    QVERIFY(COPY_TO);
    QTest::mouseClick(item<QPushButton>(one, "close_button"), Qt::LeftButton);
    flush_deletes();
    QVERIFY(!COPY_TO);
    // A click on a node of the other window is an ordinary selection now.
    Node* root = state.forest[0].root;
    QTest::mouseClick(item<TreeCanvas>(two, "canvas"), Qt::LeftButton, {},
                      QPoint(root->x, get_node_y(root, &two->window())));
    QVERIFY(root->selected);
    QVERIFY(notices_.shown.empty());
  }

  // "Propose" on an unchecked tree, and the batch box: counting, a run of
  // "Check tree" that takes one tree per turn of the event loop with the
  // panel busy and "Abort" active, "Abort" and Control-C in the canvas.
  void proposeAndTheBatchBox() {
    open();
    TreeFrame* f = edit();
    QTest::mouseClick(item<QPushButton>(f, "next_button"), Qt::LeftButton);  // tree 2: unchecked
    QVERIFY(!state.forest[1].checked);
    QTest::mouseClick(item<QPushButton>(f, "propose_button"), Qt::LeftButton);
    QVERIFY(state.forest[1].root->sem_tag);
    QVERIFY(check_tables().empty());

    QTest::mouseClick(item<QPushButton>(f, "batch_button"), Qt::LeftButton);
    QVERIFY(item<CommandFrame>(f, "batch_box")->isVisible());
    QCOMPARE(item<QLabel>(f, "batch_amount")->text(), QString("123"));  // the checked trees
    QVERIFY(!item<QPushButton>(f, "batch_abort")->isEnabled());
    QVERIFY(!item<QSpinBox>(f, "batch_seed")->isEnabled());
    item<QComboBox>(f, "batch_tree_type")->setCurrentIndex(2);
    emit item<QComboBox>(f, "batch_tree_type")->activated(2);
    QCOMPARE(item<QLabel>(f, "batch_amount")->text(), QString("240"));
    item<Slider>(f, "batch_from")->slider()->setValue(3);
    item<Slider>(f, "batch_to")->slider()->setValue(5);
    QCOMPARE(item<QLabel>(f, "batch_amount")->text(), QString("3"));
    QCOMPARE(item<Slider>(f, "batch_to")->slider()->minimum(), 3);

    QPushButton* check = item<QPushButton>(f, "batch_actions_9");
    QCOMPARE(check->text(), QString("Check tree"));
    QTest::mouseClick(check, Qt::LeftButton);
    QVERIFY(prolog.BATCH);
    QVERIFY(item<QPushButton>(f, "batch_abort")->isEnabled());
    QVERIFY(!check->isEnabled());
    QVERIFY(!item<QWidget>(f, "panel")->isEnabled());
    QTRY_VERIFY(!prolog.BATCH);
    QVERIFY(state.forest[2].checked && state.forest[3].checked && state.forest[4].checked);
    QVERIFY(item<QWidget>(f, "panel")->isEnabled());
    QVERIFY(!item<QPushButton>(f, "batch_abort")->isEnabled());
    QCOMPARE(f->window().current, 4);
    QCOMPARE(item<Slider>(f, "tree_slider")->value(), 5);
    QVERIFY(check_tables().empty());

    // "Abort" before the first tree's turn: nothing is unchecked.
    item<Slider>(f, "batch_from")->slider()->setValue(1);
    item<Slider>(f, "batch_to")->slider()->setValue(240);
    QPushButton* uncheck = item<QPushButton>(f, "batch_actions_10");
    QTest::mouseClick(uncheck, Qt::LeftButton);
    QTest::mouseClick(item<QPushButton>(f, "batch_abort"), Qt::LeftButton);
    QVERIFY(!prolog.BATCH);
    QCoreApplication::processEvents();
    QVERIFY(state.forest[2].checked);
    // Control-C in the canvas ends a run too.
    QTest::mouseClick(uncheck, Qt::LeftButton);
    QTest::keyClick(item<TreeCanvas>(f, "canvas"), Qt::Key_C, Qt::ControlModifier);
    QVERIFY(!prolog.BATCH);
    QVERIFY(item<QWidget>(f, "panel")->isEnabled());
    QVERIFY(check_tables().empty());
  }

  // "Propose and evaluate results" and "Write selection to file" through
  // their requestors.
  void theBatchBoxRequestors() {
    open();
    TreeFrame* f = edit();
    QTest::mouseClick(item<QPushButton>(f, "batch_button"), Qt::LeftButton);
    item<Slider>(f, "batch_to")->slider()->setValue(10);
    QTest::mouseClick(item<QPushButton>(f, "proposetest_button"), Qt::LeftButton);
    QVERIFY(item<CommandFrame>(f, "results_requestor")->isVisible());
    const std::string report = (fs::path(dir_.path().toStdString()) / "report.txt").string();
    item<QLineEdit>(f, "results_name")->setText(QString::fromStdString(report));
    QTest::mouseClick(item<QPushButton>(f, "results_ok"), Qt::LeftButton);
    QVERIFY(!item<CommandFrame>(f, "results_requestor")->isVisible());
    QTRY_VERIFY(!prolog.BATCH);
    QVERIFY(slurp(report).starts_with(
        "\nEvaluation of applying the propose function in batch mode to\nthe file: \t"));
    QVERIFY(check_tables().empty());

    // The evaluation unchecked the checked trees of 1 to 10: take both kinds.
    item<QComboBox>(f, "batch_tree_type")->setCurrentIndex(2);
    emit item<QComboBox>(f, "batch_tree_type")->activated(2);
    QTest::mouseClick(item<QPushButton>(f, "write_selection_button"), Qt::LeftButton);
    QVERIFY(item<CommandFrame>(f, "file_requestor")->isVisible());
    QCOMPARE(item<CommandFrame>(f, "file_requestor")->windowTitle(), QString("Save corpus as"));
    const std::string selection = (fs::path(dir_.path().toStdString()) / "sel.corpus").string();
    item<QLineEdit>(f, "file_name")->setText(QString::fromStdString(selection));
    QTest::mouseClick(item<QPushButton>(f, "file_ok"), Qt::LeftButton);
    QTRY_VERIFY(!prolog.BATCH);
    QVERIFY(!item<CommandFrame>(f, "file_requestor")->isVisible());
    QCOMPARE(f->foot(), QString::fromStdString("Selection written to " + selection + "...."));
    QVERIFY(slurp(selection).starts_with("\ntree #1\nitem #1\n\n(\n (FRAG|"));
    QVERIFY(slurp(selection).find("\ntree #10\nitem #10\n") != std::string::npos);
  }
};

}  // namespace arbora

QTEST_MAIN(arbora::WindowTest)
#include "views_test.moc"
