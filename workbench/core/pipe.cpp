#include "core/pipe.h"

namespace arbora {

PrologLink prolog;

bool prolog_running() {
  return false;
}

bool send_goal(const std::string& /*goal*/) {
  return prolog_running();
}

void forget_link_window(TreeWindow* window) {
  if (prolog.BATCH_TREE_GUI == window) prolog.BATCH_TREE_GUI = nullptr;
}

void reset_prolog_link() {
  prolog = PrologLink{};
}

}  // namespace arbora
