// The main frame "ARBORA": "Quit", the Prolog link's query field, the "Edit"
// button that opens tree windows, and the output window. It owns every tree
// frame (Qt children with their own top-level windows) and installs the
// core's screen; destroying it ("Quit") destroys them all.
//
// Its widgets are its own; tests reach them by their object names (as the
// members, without the trailing underscore).
#pragma once

#include <QColor>
#include <QMainWindow>
#include <QPoint>
#include <string>
#include <vector>

#include "qt/notices.h"
#include "qt/qt_screen.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace arbora {

class TreeFrame;

class MainFrame : public QMainWindow {
  Q_OBJECT
 public:
  // Builds the main frame for the corpus in `state` and installs its screen.
  explicit MainFrame(NoticeRunner& notices);
  ~MainFrame() override;

  NoticeRunner& notices() { return notices_; }
  // The open tree frames, oldest first.
  std::vector<TreeFrame*> tree_frames() const;
  // Colours of the output window, which the tree canvases draw with.
  QColor foreground() const;
  QColor background() const;
  // Sets the label of the "Edit" button from the corpus name.
  void set_edit_label(const std::string& corpus);
  void set_foot(const QString& text);
  // The query field with its label ("query:  ?-", or "pending..." while a
  // goal is answered), active or not, its value emptied when asked.
  void show_query(const QString& label, bool active, bool clear_value);
  // Appends text to the output window.
  void append_output(const QString& text);
  // Where the Prolog link's notices open: 10 pixels right of and below the
  // query field's corner (global).
  QPoint query_notice_point() const;
  // The panel's items active or not (a batch run).
  void set_panel_active(bool active);

 signals:
  // "Quit" went through: the workbench ends.
  void workbench_ended();

 public slots:
  // "Quit": ends the workbench, after asking when there are unsaved edits.
  void qt();
  // "Edit": opens one more tree window on the first tree, sized to show it;
  // returns it (null for a corpus without trees, which gets a notice
  // instead).
  TreeFrame* clone();

 protected:
  // Closing the main window from the window manager is "Quit", with its guard.
  void closeEvent(QCloseEvent* event) override;

 private:
  NoticeRunner& notices_;
  QtScreen screen_;
  Screen* previous_screen_;
  QLabel* footer_ = nullptr;
  QPushButton* quit_button_ = nullptr;
  QLabel* query_label_ = nullptr;
  QLineEdit* query_field_ = nullptr;
  QPushButton* edit_button_ = nullptr;
  QPlainTextEdit* output_ = nullptr;
};

}  // namespace arbora
