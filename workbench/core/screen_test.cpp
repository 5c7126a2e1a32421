#include "core/screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace arbora {
namespace {

// Escape and the close box answer with the button that stops or changes
// nothing; every notice of the workbench is here with its buttons.
TEST(EscapeAnswer, StopsOrChangesNothing) {
  struct Case {
    std::vector<std::string> buttons;
    int answer;
  };
  const Case cases[] = {
      {{"Again", "Ok", "Go back"}, 1},               // "Found": stop here
      {{"Yes", "No", "Cancel"}, 2},                  // "Replace?", copy, overwrite
      {{"Yes", "No", "Go back"}, 1},                 // "Search again?": stop here
      {{"No, cancel that", "Yes"}, 0},               // quit guard
      {{"Try again", "Cancel"}, 1},                  // "You missed!"
      {{"More..", "Ok"}, 1},                         // an information page
      {{"Ok"}, 0},                                   //
      {{"Bummer!"}, 0},                              // a single button
      {{"Terminal", "Non-terminal"}, 0},             // no neutral answer: the default
      {{"I Know", "Please try to fix that"}, 0},     // the interpreter is busy
  };
  for (const Case& c : cases) EXPECT_EQ(escape_answer(c.buttons), c.answer) << c.buttons[0];
}

// The escape mark of indented lines, tabs and other control characters never
// reach the screen; a footer is one line.
TEST(DisplayText, NoticesAndFooters) {
  struct Case {
    std::string text;
    std::string notice;
    std::string footer;
  };
  const Case cases[] = {
      {"Click on the node whose annotation \x1b\n\t\t\t\t\tyou want to copy to this node.",
       "Click on the node whose annotation you want to copy to this node.",
       "Click on the node whose annotation you want to copy to this node."},
      {"You cannot use '/' in a semantic tag; it is\n\x1b\n \t\t\t\tdefined as START_LEX_TAG in "
       "conventions.h",
       "You cannot use '/' in a semantic tag; it is\ndefined as START_LEX_TAG in conventions.h",
       "You cannot use '/' in a semantic tag; it is defined as START_LEX_TAG in conventions.h"},
      {"a\tb\t\tc", "a b c", "a b c"},
      {"Refuse to save to x:\nFile on disk is newer.", "Refuse to save to x:\nFile on disk is newer.",
       "Refuse to save to x: File on disk is newer."},
      {"bell\a and nul-free  text\r", "bell and nul-free  text", "bell and nul-free text"},
      {"x.corpus saved", "x.corpus saved", "x.corpus saved"},
      {"", "", ""},
      {"\x1b", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(notice_display_text(c.text), c.notice) << c.text;
    EXPECT_EQ(footer_display_text(c.text), c.footer) << c.text;
  }
}

}  // namespace
}  // namespace arbora
