/*
 * Holds the screen the core currently talks to, the fallback that works without a window, and the
 * clean-up of texts for display. Callers reach the screen through screen(), which set_screen
 * redirects. Notices and footers pass through one filter that differs only by a flag.
 */
#include "core/screen.h"

#include <unistd.h>

#include <cstdio>

#include "core/batch.h"

namespace arbora {

namespace {
HeadlessScreen headless;
// Never null, and not owned: an installed screen must outlive its use here.
Screen* current = &headless;
}  // namespace

int HeadlessScreen::ask(const Notice& notice) {
  std::fprintf(stderr, "%s\n", notice.text.c_str());
  return 0;
}

void HeadlessScreen::append_output(const std::string& text) {
  std::fputs(text.c_str(), stdout);
}

void HeadlessScreen::progress(const std::string& task, int done, int total) {
  if (!::isatty(2)) return;
  std::fprintf(stderr, "\r%s: %d of %d", task.c_str(), done, total);
  if (done == total) std::fputc('\n', stderr);
}

void Screen::continue_batch(TreeWindow* window) {
  while (batch_step(window)) {
  }
}

int escape_answer(const std::vector<std::string>& buttons) {
  // The outer loop runs over the words, so their order decides, not that of the buttons: {"Ok",
  // "Cancel"} gives 1.
  for (const char* neutral : {"Cancel", "No, cancel that", "No", "Ok", "Go back"})
    for (std::size_t i = 0; i < buttons.size(); ++i)
      if (buttons[i] == neutral) return static_cast<int>(i);
  return 0;
}

namespace {

constexpr char ESCAPE = 27;

bool blank(char c) {
  return c == ' ' || c == '\t';
}

// For example, "a", line break, escape, line break, tab, "b" becomes "a", line break, "b" in a
// notice and "a b" in a footer.
std::string display_text(const std::string& text, bool one_line) {
  std::string out;
  out.reserve(text.size());
  auto add_blank = [&out] {
    if (!out.empty() && out.back() != ' ' && out.back() != '\n') out += ' ';
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == ESCAPE) {
      // The mark, the line break after it and the indentation of the line
      // it continues.
      while (i + 1 < text.size() && (text[i + 1] == '\n' || blank(text[i + 1]))) ++i;
      if (!one_line && !out.empty() && out.back() == '\n') continue;
      if (!out.empty() && out.back() == '\n') out.pop_back();
      add_blank();
    } else if (c == '\n') {
      if (one_line) {
        add_blank();
      } else {
        out += c;
      }
    } else if (blank(c)) {
      if (one_line || c == '\t')
        add_blank();
      else
        out += c;
    } else if (static_cast<unsigned char>(c) >= 32 && c != 127) {
      // The unsigned cast keeps bytes from 128 up, such as those of UTF-8 letters, where char is
      // signed.
      out += c;
    }
  }
  if (one_line)
    while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

}  // namespace

std::string notice_display_text(const std::string& text) {
  return display_text(text, false);
}

std::string footer_display_text(const std::string& text) {
  return display_text(text, true);
}

Screen& screen() {
  return *current;
}

Screen* set_screen(Screen* s) {
  Screen* previous = current;
  current = s ? s : &headless;
  // Null stands for the headless screen, so the result can be handed back to set_screen to restore
  // it.
  return previous == &headless ? nullptr : previous;
}

}  // namespace arbora
