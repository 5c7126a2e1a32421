/*
 * Turns a syntactic tag into a fixed English description by a linear search of one of two constant
 * tables. The caller passes the node's first daughter only as a yes-or-no signal: transl tests the
 * pointer for null, picks the table from that and hands it to look_up. Nothing here allocates or
 * keeps state, and each result is a string literal, so callers can hold the pointer without
 * freeing it.
 */
#include "core/cats.h"

#include <cstring>
#include <iterator>

namespace arbora {

namespace {

struct Description {
  const char* tag;
  const char* text;
};

// Tested in this order; the first equal tag wins.
constexpr Description kWordLevel[] = {
    {"NIL", "Null element"},
    {"T", "Trace"},
    {"CC", "Coordinating conjunction"},
    {"CD", "Cardinal number"},
    {"DT", "Determiner"},
    {"EX", "Existential \"there\""},
    {"FW", "Foreign word"},
    {"IN", "Preposition or subordinating conjunction"},
    {"JJ", "Adjective"},
    {"JJR", "Adjective, comparative"},
    {"JJS", "Adjective, superlative"},
    {"LS", "List item marker"},
    {"MD", "Modal"},
    {"NN", "Noun, singular or mass"},
    {"NNS", "Noun, plural"},
    {"NP1", "Proper noun, singular"},
    {"NP", "Proper noun, singular"},
    {"NPS", "Proper noun, plural"},
    {"PDT", "Predeterminer"},
    {"POS", "Possessive ending"},
    {"PP", "Personal pronoun"},
    {"PP$", "Possessive pronoun"},
    {"RB", "Adverb"},
    {"RBR", "Adverb, comparative"},
    {"RBS", "Adverb, superlative"},
    {"RP", "Particle"},
    {"SYM", "Symbol"},
    {"TO", "\"to\""},
    {"UH", "Interjection"},
    {"VB", "Verb, base form"},
    {"VBD", "Verb, past tense"},
    {"VBG", "Verb, gerund or present particle"},
    {"VBN", "Verb, past participle"},
    {"VBP", "Verb, non-3rd person singular present"},
    {"VBZ", "Verb, 3rd person singular present"},
    {"WDT", "Wh-determiner"},
    {"WP", "Wh-pronoun"},
    {"WP$", "Possessive wh-pronoun"},
    {"WRB", "Wh-adverb"},
    {"0", "Zero complementizer"},
    {"*", "Zero pronoun"},
    {"?", "Question mark"},
    {".", "Full stop"},
};

// Shares the spellings NP, PP and ? with the word-level table under other meanings, so the two
// cannot be merged into one list.
constexpr Description kPhraseLevel[] = {
    {"ADJP", "Adjective phrase"},
    {"ADVP", "Adverb phrase"},
    {"NP", "Noun phrase"},
    {"PNP", "Proper noun phrase"},
    {"PP", "Prepositional phrase"},
    {"S", "Simple declarative clause"},
    {"SBAR", "Clause introduced by a (possibly empty) subordinating conjunction"},
    {"SBARQ", "Direct question introduced by a wh-word or wh-phrase"},
    {"SINV", "Inverted declarative sentence"},
    {"SQ", "That part of an SBARQ that excludes the wh-word or wh-phrase"},
    {"VP", "Verb phrase"},
    {"WHADVP", "Wh-adverb phrase"},
    {"WHNP", "Wh-noun phrase"},
    {"WHPP", "Wh-prepositional phrase"},
    {"X", "Constituent of uncertain type"},
    {"?", "Unsure attachment of constituent"},
};

// Adding or removing a row stops the build until the count here is changed with it.
static_assert(std::size(kWordLevel) == 43 && std::size(kPhraseLevel) == 16);

// N is deduced from the array argument, so one body serves both table lengths and the loop needs
// no end marker.
template <std::size_t N>
const char* look_up(const Description (&table)[N], const char* tag) {
  for (const Description& d : table)
    if (std::strcmp(d.tag, tag) == 0) return d.text;
  return "Unknown label?!";
}

}  // namespace

const char* transl(const char* tag, const Node* first_dtr) {
  // strcmp must not be given a null pointer, so an absent tag is answered before the search.
  if (!tag) return "Unknown label?!";
  return first_dtr ? look_up(kPhraseLevel, tag) : look_up(kWordLevel, tag);
}

}  // namespace arbora
