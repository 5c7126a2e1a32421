/*
 * Passes the core's requests on to the widgets. A request about a tree window reaches its
 * TreeFrame through the window's frame pointer. When the window or that pointer is null, notices
 * and footer texts go to the main frame, and the other window requests do nothing or return false
 * or an empty View. Several windows may show one tree, so a repaint spreads to them all.
 */
#include "qt/qt_screen.h"

#include <QString>
#include <QWidget>

#include "qt/main_frame.h"
#include "qt/misc.h"
#include "qt/tree_frame.h"

namespace arbora {

namespace {

QString qs(const std::string& s) {
  return QString::fromStdString(s);
}

}  // namespace

// The first match decides who shows the notice: the query field comes before the window, even if
// both are given. A window's notice then opens over the command frame it names, or else through
// TreeFrame::notice(), which can mark a node.
int QtScreen::ask(const Notice& notice) {
  TreeFrame* frame = notice.window ? notice.window->frame : nullptr;
  if (notice.at_query_field) {
    NoticePlace place;
    place.corner = main_.query_notice_point();
    return main_.notices().run(&main_, notice, place);
  }
  if (!frame) return main_.notices().run(&main_, notice, {});
  if (notice.over) return main_.notices().run(frame->command_frame(*notice.over), notice, {});
  return frame->notice(notice);
}

void QtScreen::open_menu(TreeWindow* window, WindowMenu menu) {
  if (window && window->frame) window->frame->open_menu(menu);
}

void QtScreen::show_frame(TreeWindow* window, FrameKind frame, FramePlace place) {
  if (window && window->frame) window->frame->show_frame(frame, place);
}

void QtScreen::hide_frame(TreeWindow* window, FrameKind frame) {
  if (window && window->frame) cancel(window->frame->command_frame(frame));
}

bool QtScreen::frame_shown(TreeWindow* window, FrameKind frame) {
  return window && window->frame && window->frame->command_frame(frame)->isVisible();
}

void QtScreen::raise_frame(TreeWindow* window, FrameKind frame) {
  if (!window || !window->frame) return;
  QWidget* f = window->frame->command_frame(frame);
  // Shown first, as raising and activating have no effect on a hidden window.
  f->show();
  f->raise();
  f->activateWindow();
}

void QtScreen::use_font(TreeWindow* window) {
  if (window && window->frame) window->frame->set_font_from_name();
}

View QtScreen::view(TreeWindow* window) {
  return window && window->frame ? window->frame->view() : View{};
}

void QtScreen::set_view(TreeWindow* window, int x, int y) {
  if (window && window->frame) window->frame->set_view(x, y);
}

void QtScreen::make_visible(TreeWindow* window, int x, int y) {
  if (window && window->frame) window->frame->make_visible(x, y);
}

void QtScreen::frames_busy(TreeWindow* window, bool busy) {
  all_frames_busy(window, busy);
}

void QtScreen::repaint(TreeWindow* window) {
  if (!window || !window->frame) return;
  // The others first, so that the window asked for is the one laid out last
  // (its caller may go on with node positions).
  for (TreeFrame* other : main_.tree_frames())
    if (&other->window() != window && other->window().current == window->current)
      other->tree_GUI_repaint();
  window->frame->tree_GUI_repaint();
}

void QtScreen::show_foot(TreeWindow* window, const std::string& text) {
  if (window && window->frame)
    window->frame->set_foot(qs(text));
  else
    main_.set_foot(qs(text));
}

void QtScreen::append_output(const std::string& text) {
  main_.append_output(qs(text));
}

void QtScreen::show_tree(TreeWindow* window) {
  if (!window || !window->frame) return;
  // This already repaints the frame once. The repaint() below lays it out again after the others,
  // so its node positions are the ones left in the tree.
  window->frame->show_tree();
  // A tree shown after an edit made without a repaint (a copy completed in
  // another window): the windows that show it too follow.
  repaint(window);
}

void QtScreen::corpus_renamed(TreeWindow*, const std::string& name) {
  main_.set_edit_label(name);
  for (TreeFrame* frame : main_.tree_frames()) frame->setWindowTitle(qs(name));
}

}  // namespace arbora
