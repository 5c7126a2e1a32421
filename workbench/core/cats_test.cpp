/*
 * Runs transl over a table of tags, each tried as a leaf or as a node with daughters, and compares
 * the text returned. Several tags appear in both roles to show that the table choice, not the tag
 * alone, decides the answer.
 */
#include "core/cats.h"

#include <gtest/gtest.h>

#include <string>

#include "core/tree.h"

namespace arbora {
namespace {

struct Case {
  const char* tag;
  bool phrase;  // the node has daughters
  const char* expected;
};

// The misses cover a tag known only at the other level, a change of case, a suffixed tag and the
// empty string.
const Case kCases[] = {
    {"NP", false, "Proper noun, singular"},
    {"NP1", false, "Proper noun, singular"},
    {"NP", true, "Noun phrase"},
    {"PP", false, "Personal pronoun"},
    {"PP", true, "Prepositional phrase"},
    {"PP$", false, "Possessive pronoun"},
    {"?", false, "Question mark"},
    {"?", true, "Unsure attachment of constituent"},
    {".", false, "Full stop"},
    {".", true, "Unknown label?!"},
    {"np", false, "Unknown label?!"},
    {"NN-SBJ", false, "Unknown label?!"},
    {"NN", false, "Noun, singular or mass"},
    {"EX", false, "Existential \"there\""},
    {"TO", false, "\"to\""},
    {"0", false, "Zero complementizer"},
    {"*", false, "Zero pronoun"},
    {"WP$", false, "Possessive wh-pronoun"},
    {"SBAR", true, "Clause introduced by a (possibly empty) subordinating conjunction"},
    {"SQ", true, "That part of an SBARQ that excludes the wh-word or wh-phrase"},
    {"X", true, "Constituent of uncertain type"},
    {"X", false, "Unknown label?!"},
    {"NN", true, "Unknown label?!"},
    {"", false, "Unknown label?!"},
};

TEST(Transl, ChoosesTheTableByDaughters) {
  // Only its address matters, since transl never reads through the pointer.
  Node daughter;
  for (const Case& c : kCases)
    EXPECT_STREQ(transl(c.tag, c.phrase ? &daughter : nullptr), c.expected)
        << c.tag << (c.phrase ? " with daughters" : " at a leaf");
}

}  // namespace
}  // namespace arbora
