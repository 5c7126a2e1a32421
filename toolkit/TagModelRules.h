// TagModelRules: the tag bigram model of bigram tagging (bigram_Pruning.h) added to a
// grammar text as rules.
//
// Input: a grammar text for gramcomp (docs/compiled-grammar.md) that ends with its
// subtree probabilities after "##", and the tag n-gram table the extraction writes
// (ngrams.txt, BigramProduction.h): lines
//   (xxxBI,[(xxxA,[]),(xxxB,[])],W).   the bigram A B with its relative frequency W
//   (xxxUI,[(xxxA,[])],W).             the unigram A with its relative frequency W
// where the names carry "xxx" and the boundaries are xxxstart and xxxstop.
//
// Output: the same grammar text with
//   * the nonterminals xxxBI, xxxUI and every tag name of the table added (after the
//     start symbol's section entries, so the start symbol stays first);
//   * one rule "xxxBI xxxA xxxB [c 1 3] ;" per bigram and "xxxUI xxxA [c 1 1] ;" per
//     unigram before the "#", bigrams then unigrams, each sorted by name (strcmp), with
//     new subtree codes c following every code of the text;
//   * the log10 probability of each new subtree appended after the old ones, six
//     decimals: for a bigram P(B | A) = W(A B) / (sum of W(A X) over every X), for a
//     unigram W(A) (subtree codes without a probability in the text are given the zero
//     probability first, so that each probability stands at its code).
// Entries of weight 0 are left out.
#pragma once

#include <string>

namespace vartok {

// False with a message when the table has a malformed line or a name that gramcomp would
// not read as a symbol ("ngrams, line L: ..."), or the grammar text has no "##" or
// already has a tag model.
bool AddTagModelRules(const std::string& grammar_text, const std::string& ngrams_text,
                      std::string* out, std::string* error);

}  // namespace vartok
