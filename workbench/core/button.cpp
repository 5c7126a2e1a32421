#include "core/button.h"

#include <sys/stat.h>

#include <cerrno>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "core/misc.h"
#include "core/screen.h"
#include "core/state.h"
#include "core/store.h"
#include "core/views.h"
#include "core/writetrees.h"

namespace arbora {

bool qt() {
  if (state.MODIFIED == 0) return true;
  Notice notice;
  notice.text = "There are unsaved edits,\nare you sure you want to quit?";
  notice.buttons = {"No, cancel that", "Yes"};
  return screen().ask(notice) == 1;
}

void next(TreeWindow* window) {
  if (window->current < state.amount - 1) show_nr(window->current + 1, window);
}

void previous(TreeWindow* window) {
  if (window->current > 0) show_nr(window->current - 1, window);
}

void current_proc(TreeWindow* window, int v) {
  if (v >= 1 && v <= state.amount) show_nr(v - 1, window);
}

void checked(TreeWindow* window, bool value) {
  CorpusTree& tree = current_tree(window);
  if (tree.checked == value) return;
  tree.checked = value;
  state.TREE_CHECKED = value;
  do_with(tree.root, adjust_checked_amount);
}

std::string backup_name(const std::string& corpus) {
  return corpus + ".bak";
}

namespace {

bool later(const struct timespec& a, const struct timespec& b) {
  return a.tv_sec > b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec > b.tv_nsec);
}

void notice_at(TreeWindow* window, const std::string& text) {
  Notice notice;
  notice.window = window;
  notice.text = text;
  screen().ask(notice);
}

}  // namespace

void saved_state_reset() {
  for (int i = 0; i < state.amount; ++i) do_with(state.forest[i].root, reset);
  state.MODIFIED = 0;
  clock_gettime(CLOCK_REALTIME, &state.CORPUS_MOD_TIME);
}

bool save(TreeWindow* window) {
  const std::string& name = state.CORPUS;
  struct stat st;
  if (stat(name.c_str(), &st) == 0) {
    if (later(st.st_mtim, state.CORPUS_MOD_TIME)) {
      notice_at(window, format("Refuse to save to %s:\nFile on disk is newer.", name.c_str()));
      return false;
    }
    // The backup is a copy made with file-system calls (the name never passes
    // through a shell); a failing copy is not reported.
    std::error_code ignored;
    std::filesystem::copy_file(name, backup_name(name),
                               std::filesystem::copy_options::overwrite_existing, ignored);
  }
  if (!write_corpus_file(name, WriteFormat::VERU).ok) {
    notice_at(window, format("Cannot write to:\n%s", name.c_str()));
    return false;
  }
  screen().show_foot(window, format("%s saved", name.c_str()));
  saved_state_reset();
  return true;
}

SizeSliders size_sliders(const TreeWindow* window) {
  auto scale = static_cast<std::size_t>(window->font_scale);
  return {window->vertical_distance - VERTICAL_OFFSETS[scale], window->sister_distance,
          window->label_distance, window->line_thickness + 1};
}

void set_sizes(TreeWindow* window, const SizeSliders& sliders) {
  auto scale = static_cast<std::size_t>(window->font_scale);
  SizeSet set{sliders[0] + VERTICAL_OFFSETS[scale], sliders[1], sliders[2], sliders[3] - 1};
  window->sizes[scale] = set;
  window->vertical_distance = set.vertical_distance;
  window->sister_distance = set.sister_distance;
  window->label_distance = set.label_distance;
  window->line_thickness = set.line_thickness;
  screen().repaint(window);
}

SizeSliders reset_sizes(const TreeWindow* window) {
  auto scale = static_cast<std::size_t>(window->font_scale);
  const SizeSet& set = INITIAL_SIZES[scale];
  return {set.vertical_distance - VERTICAL_OFFSETS[scale], set.sister_distance, set.label_distance,
          set.line_thickness + 1};
}

}  // namespace arbora
