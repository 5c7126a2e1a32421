// The syntax editor's checks (workbench/core/syntax_editor.h): "Ok" on any text, in a
// window whose editor holds a subtree. The checks must refuse everything on which the
// corpus reader would end the workbench, so here a fatal exit is a fault: it aborts.
#include "core/misc.h"
#include "core/readtrees.h"
#include "core/state.h"
#include "core/syntax_editor.h"
#include "core/tree.h"
#include "core/views.h"
#include "fuzz_support.h"

namespace {

void select_all(arbora::Node* node) {
  for (; node; node = node->next_sister) {
    node->selected = true;
    select_all(node->first_dtr);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  using namespace arbora;
  static const std::string corpus = [] {
    const char text[] = "((S|s (NP DET/the N|m/man) VP|w/walks ./.))\n";
    return fuzz::input_file(reinterpret_cast<const uint8_t*>(text), sizeof text - 1, "c.corpus");
  }();
  static const bool entered = ::chdir(fuzz::scratch_dir().c_str()) == 0;  // the editor's file
  if (!entered) std::abort();
  set_fatal_hook([](const std::string& message) {
    std::fprintf(stderr, "the syntax editor let through a text the reader ends on: %s\n",
                 message.c_str());
    std::abort();
  });
  reset_state();
  readcorpus(corpus.c_str());
  {
    TreeWindow window;
    add_tree_window(&window);
    Node* top = state.forest[0].root->first_dtr;  // the NP
    top->selected = true;
    select_all(top->first_dtr);
    edit_syntax(&window, top);
    read_editor(&window, std::string(reinterpret_cast<const char*>(data), size));
    release_editor(&window);
    remove_tree_window(&window);
  }
  reset_state();
  return 0;
}
