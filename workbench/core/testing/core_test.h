// Test support for the workbench core.
//
// ScriptedScreen answers notices from a queue of button texts and records
// everything shown. CoreTest is a fixture that starts every test from a clean
// state, with a scripted screen installed and fatal exits turned into
// FatalError exceptions (whose what() is the message).
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "core/misc.h"
#include "core/screen.h"
#include "core/state.h"

namespace arbora {

class ScriptedScreen : public Screen {
 public:
  struct Shown {
    Notice notice;
    std::string answer;  // text of the button chosen
  };

  // Button texts to choose, one per notice, in order. When the queue is empty
  // the first button is chosen. An answer that is not one of the notice's
  // buttons fails the test.
  std::deque<std::string> answers;

  std::vector<Shown> notices;
  std::vector<TreeWindow*> repaints;
  std::vector<TreeWindow*> shown_trees;  // show_tree calls
  std::vector<std::pair<TreeWindow*, std::string>> footers;
  std::vector<std::pair<TreeWindow*, std::string>> renames;  // corpus_renamed calls
  std::string output;

  int ask(const Notice& notice) override;
  void repaint(TreeWindow* window) override { repaints.push_back(window); }
  void show_foot(TreeWindow* window, const std::string& text) override {
    footers.emplace_back(window, text);
  }
  void append_output(const std::string& text) override { output += text; }
  void show_tree(TreeWindow* window) override { shown_trees.push_back(window); }
  void corpus_renamed(TreeWindow* window, const std::string& name) override {
    renames.emplace_back(window, name);
  }
};

// Installs a hook under which error() and the other fatal exits throw
// FatalError instead of ending the process; restores the previous one.
class ThrowOnFatal {
 public:
  ThrowOnFatal();
  ~ThrowOnFatal();
  ThrowOnFatal(const ThrowOnFatal&) = delete;
  ThrowOnFatal& operator=(const ThrowOnFatal&) = delete;

 private:
  FatalHook previous_;
};

// A fresh folder for the files of one test, removed with everything in it at
// the end. With `enter` set it is also the current directory meanwhile (the
// grammar encoding writes there).
class ScratchDir {
 public:
  explicit ScratchDir(bool enter = false);
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::string& path() const { return path_; }
  // Writes `text` to the file `name` in the folder; returns its path.
  std::string file(const std::string& name, const std::string& text) const;
  // The path of `name` in the folder.
  std::string at(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
  std::string previous_;  // the directory to go back to, when entered
};

// The whole content of a file ("" when it cannot be read).
std::string slurp(const std::string& path);

// A tree as one line: "(S|s (NP DET/the N/man) VP/walks)"; a node with
// daughters in parentheses, a leaf as its label part alone.
std::string bracketed(const Node* node);

class CoreTest : public ::testing::Test {
 protected:
  CoreTest();
  ~CoreTest() override;

  // Reads a corpus given as text, as readcorpus reads a file.
  void read_text(const std::string& text);

  // The fatal message that running f raises, or "" when it raises none.
  template <class F>
  static std::string fatal_message(F&& f) {
    try {
      f();
    } catch (const FatalError& e) {
      return e.what();
    }
    return "";
  }

  // Fails the test with the first problems when the tables differ from a
  // recount of the corpus.
  static void expect_tables_exact(const std::string& when = "");

  ScriptedScreen screen_;

 private:
  ThrowOnFatal throw_on_fatal_;
  Screen* previous_screen_;
};

}  // namespace arbora
