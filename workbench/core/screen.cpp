#include "core/screen.h"

#include <unistd.h>

#include <cstdio>

#include "core/batch.h"

namespace arbora {

namespace {
HeadlessScreen headless;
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

Screen& screen() {
  return *current;
}

Screen* set_screen(Screen* s) {
  Screen* previous = current;
  current = s ? s : &headless;
  return previous == &headless ? nullptr : previous;
}

}  // namespace arbora
