/*
 * Lets tests drive the core with no display and no running interpreter. The fixtures install a
 * recording screen and a throwing fatal hook and put the previous ones back at the end; what the
 * core shows lands in lists that the test inspects. Two pipes take the interpreter's place: the
 * test's text is written to one and pulled in through read_it, and goals are drained from the
 * other. Mouse and key input goes straight to events(), at points worked out from node
 * coordinates, so a tree must be laid out before it is clicked.
 */
#include "core/testing/core_test.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/batch.h"
#include "core/events.h"
#include "core/pipe.h"
#include "core/propose.h"
#include "core/readtrees.h"
#include "core/showtrees.h"

namespace arbora {

int ScriptedScreen::ask(const Notice& notice) {
  std::string answer;
  if (!answers.empty()) {
    answer = answers.front();
    answers.pop_front();
  } else if (!notice.buttons.empty()) {
    answer = notice.buttons.front();
  }
  // Recorded before the answer is checked, so a notice whose scripted answer matches nothing still
  // appears in the list.
  notices.push_back({notice, answer});
  // Keys win over buttons: a one-character answer is looked up among the keys first, and may still
  // be a button's text if no key matches.
  if (answer.size() == 1)
    for (const auto& [c, index] : notice.keys)
      if (c == answer[0]) return index;
  auto it = std::find(notice.buttons.begin(), notice.buttons.end(), answer);
  if (it == notice.buttons.end()) {
    ADD_FAILURE() << "scripted answer \"" << answer << "\" is no button of the notice \""
                  << notice.text << "\"";
    return 0;
  }
  return static_cast<int>(it - notice.buttons.begin());
}

void ScriptedScreen::watch_input(int fd) {
  if (std::find(watched.begin(), watched.end(), fd) == watched.end()) watched.push_back(fd);
}

void ScriptedScreen::unwatch_input(int fd) {
  std::erase(watched, fd);
}

void ScriptedScreen::show_tree_number(TreeWindow* window) {
  tree_numbers.push_back(window->current);
}

void ScriptedScreen::continue_batch(TreeWindow* window) {
  if (manual_batch)
    batch_due = true;
  else
    Screen::continue_batch(window);
}

bool ScriptedScreen::step_batch(TreeWindow* window) {
  if (!batch_due) return false;
  // The result of batch_step decides whether another step is due, and overwrites any value
  // batch_due was given during the step.
  batch_due = batch_step(window);
  return true;
}

bool ScriptedScreen::serve_until(const std::function<bool()>& done, double seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    // A copy made afresh on each pass, so link_input may change the watched list while the results
    // are walked.
    std::vector<pollfd> fds;
    for (int fd : watched) fds.push_back({fd, POLLIN, 0});
    // The 50 ms limit lets done() and the deadline be looked at again when nothing arrives. A
    // timeout and a poll error both just start another pass.
    if (::poll(fds.data(), fds.size(), 50) <= 0) continue;
    for (const pollfd& p : fds)
      if (p.revents) link_input(p.fd);
  }
  return true;
}

ScriptedInterpreter::ScriptedInterpreter() {
  int goals[2], output[2];
  // The link writes into goals and reads from output. Both read ends are made non-blocking, so
  // reading an empty pipe returns at once instead of hanging the test.
  if (::pipe2(goals, O_CLOEXEC) != 0 || ::pipe2(output, O_CLOEXEC) != 0) std::abort();
  ::fcntl(goals[0], F_SETFL, O_NONBLOCK);
  ::fcntl(output[0], F_SETFL, O_NONBLOCK);
  goal_read_ = goals[0];
  output_write_ = output[1];
  prolog.prolog_io[1] = goals[1];
  prolog.prolog_io[2] = output[0];
  prolog.prompted = true;
  prolog.query = QueryField{QUERY_LABEL, true};
}

ScriptedInterpreter::~ScriptedInterpreter() {
  stop_prolog();
  ::close(goal_read_);
  if (output_write_ >= 0) ::close(output_write_);
}

void ScriptedInterpreter::say(const std::string& chunk) {
  if (::write(output_write_, chunk.data(), chunk.size()) != static_cast<ssize_t>(chunk.size()))
    ADD_FAILURE() << "the scripted output did not fit the pipe";
  read_it(prolog.prolog_io[2]);
}

void ScriptedInterpreter::end_output() {
  ::close(output_write_);
  // Tells the destructor that this descriptor is already closed.
  output_write_ = -1;
  read_it(prolog.prolog_io[2]);
}

std::string ScriptedInterpreter::goals() {
  std::string text;
  char buffer[4096];
  ssize_t n;
  // Ends at the first read that yields nothing: -1 from an empty pipe that is still open, or 0 at
  // end of file.
  while ((n = ::read(goal_read_, buffer, sizeof buffer)) > 0)
    text.append(buffer, static_cast<std::size_t>(n));
  return text;
}

bool ScriptedScreen::frame_shown(TreeWindow* window, FrameKind frame) {
  // Searched from the newest call back, so the first match is the frame's latest state; a frame
  // with no recorded call counts as hidden.
  for (auto it = frames.rbegin(); it != frames.rend(); ++it)
    if (it->window == window && it->frame == frame) return it->shown;
  return false;
}

std::vector<std::string> ScriptedScreen::texts() const {
  std::vector<std::string> t;
  for (const Shown& s : notices) t.push_back(s.notice.text);
  return t;
}

namespace {
void throw_fatal(const std::string& message) {
  throw FatalError(message);
}
}  // namespace

ThrowOnFatal::ThrowOnFatal() : previous_(set_fatal_hook(throw_fatal)) {}
ThrowOnFatal::~ThrowOnFatal() {
  set_fatal_hook(previous_);
}

// The members screen_ and throw_on_fatal_ are declared before previous_screen_, so both are ready
// before set_screen gets the pointer and the resets run.
CoreTest::CoreTest() : previous_screen_(set_screen(&screen_)) {
  reset_state();
  reset_proposer();
}

CoreTest::~CoreTest() {
  reset_state();
  set_screen(previous_screen_);
}

void CoreTest::read_text(const std::string& text) {
  auto in = CorpusInput::from_text(text);
  read_forest(*in);
}

void CoreTest::expect_tables_exact(const std::string& when) {
  std::vector<std::string> problems = check_tables();
  if (problems.empty()) return;
  std::string shown;
  // At most 12 problems are listed, while the count in the message covers them all.
  for (std::size_t i = 0; i < problems.size() && i < 12; ++i) shown += "\n  " + problems[i];
  ADD_FAILURE() << problems.size() << " problem(s) in the tables" << (when.empty() ? "" : " ")
                << when << ":" << shown;
}

}  // namespace arbora

namespace arbora {

ScratchDir::ScratchDir(bool enter) {
  std::string pattern = (std::filesystem::temp_directory_path() / "arbora_test_XXXXXX").string();
  // mkdtemp replaces the X's in place, so afterwards pattern holds the real folder name.
  if (!::mkdtemp(pattern.data())) ADD_FAILURE() << "cannot make a scratch folder";
  path_ = pattern;
  if (enter) {
    char here[PATH_MAX];
    if (::getcwd(here, sizeof here)) previous_ = here;
    if (::chdir(path_.c_str()) != 0) ADD_FAILURE() << "cannot enter " << path_;
  }
}

ScratchDir::~ScratchDir() {
  if (!previous_.empty() && ::chdir(previous_.c_str()) != 0) ADD_FAILURE() << "cannot go back";
  std::error_code ignored;
  // A test may have taken rights away from the folder, and its entries cannot be removed without
  // write permission.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(path_, ignored);
}

std::string ScratchDir::file(const std::string& name, const std::string& text) const {
  std::string p = at(name);
  // The temporary stream is destroyed at the end of the statement, so the file is flushed and
  // closed before its path is returned.
  std::ofstream(p, std::ios::binary) << text;
  return p;
}

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string bracketed(const Node* node) {
  std::string out;
  if (node->first_dtr) out += '(';
  out += node->syn_tag ? node->syn_tag : "<null>";
  if (node->sem_tag) out += std::string("|") + node->sem_tag;
  if (node->lex_item) out += std::string("/") + node->lex_item;
  for (const Node* d = node->first_dtr; d; d = d->next_sister) out += " " + bracketed(d);
  if (node->first_dtr) out += ')';
  return out;
}

}  // namespace arbora

namespace arbora {

TreeWindowTest::TreeWindowTest() {
  window_.font = &font_;
  add_tree_window(&window_);
  COPY_TO.reset();
  reset_prolog_link();
}

// Runs before the base class resets the corpus and before the windows are destroyed, since the
// window list holds plain pointers to them.
TreeWindowTest::~TreeWindowTest() {
  forget_layout_owner(&window_);
  remove_tree_window(&window_);
  for (auto& w : others_) {
    forget_layout_owner(w.get());
    remove_tree_window(w.get());
  }
  COPY_TO.reset();
  reset_prolog_link();
}

// Runs ahead of the destructors, while the corpus is still there to be recounted.
void TreeWindowTest::TearDown() {
  expect_tables_exact("at the end of the test");
}

void TreeWindowTest::lay_out(TreeWindow* window) {
  if (!window) window = &window_;
  tree_layout(window, current_tree(window));
}

TreeWindow* TreeWindowTest::another_window() {
  // Held by unique_ptr so that a window keeps its registered address when the vector grows.
  others_.push_back(std::make_unique<TreeWindow>());
  others_.back()->font = &font_;
  add_tree_window(others_.back().get());
  return others_.back().get();
}

namespace {
// The counter i is shared by the whole recursion. In (S (NP DET N) VP), S is 0, NP 1, DET 2, N 3
// and VP 4, so n = 3 stops at N. A number past the last node leaves found null.
void walk(Node* node, int n, int& i, Node*& found) {
  for (; node && !found; node = node->next_sister) {
    if (i++ == n) found = node;
    walk(node->first_dtr, n, i, found);
  }
}
}  // namespace

Node* TreeWindowTest::nth(int tree, int n) {
  Node* found = nullptr;
  int i = 0;
  walk(state.forest[static_cast<std::size_t>(tree)].root, n, i, found);
  return found;
}

Point TreeWindowTest::syntactic_point(const Node* node) const {
  return {node->x, get_node_y(node, &window_)};
}

// Uses the same offset as draw_labels: with the fixed font and a label gap of 4, this is 14 below
// the syntactic baseline.
Point TreeWindowTest::semantic_point(const Node* node) const {
  return {node->x, get_node_y(node, &window_) + font_.string_height("H") + window_.label_gap};
}

Point TreeWindowTest::word_point(const Node* node) const {
  return {node->x, get_node_y(node, &window_) + window_.vertical_distance};
}

void TreeWindowTest::click(int button, Point at, bool control, TreeWindow* window) {
  CanvasEvent e;
  e.type = CanvasEvent::BUTTON;
  e.button = button;
  e.at = at;
  e.control = control;
  events(window ? window : &window_, e);
}

void TreeWindowTest::key(int code, TreeWindow* window) {
  CanvasEvent e;
  e.type = CanvasEvent::KEY;
  e.key = code;
  events(window ? window : &window_, e);
}

}  // namespace arbora
