// Figures of the corpus in memory for arbora-batch's "stats": the numbers of
// trees, nodes and label types (write_counts), and the label statistics
// themselves as tab-separated lines (write_label_list, "stats --list").
//
// The list follows the tables' own order: the label table bucket by bucket,
// each entry followed by its links in their sorted order, each link of a
// syntactic entry followed by its parent contexts in theirs; then the lexical
// table likewise with each word's (syntactic, semantic) pairs and their
// contexts. Columns, separated by tabs (COUNT over all trees, CHECKED over
// checked trees only; a missing semantic tag is written "(unlabeled)"):
//
//   KIND       LABEL  COUNT  CHECKED                    an entry (KIND: NONTERM,
//                                                       TERM, SEM)
//   link       LABEL  COUNT  CHECKED  OTHER_KIND OTHER  a link of the entry above:
//                                                       its tag found with the
//                                                       tag OTHER on one node
//   parent     (the link's 6 columns, the context's counts) MOTHER_SYN MOTHER_SEM
//              DTR_NR NR_OF_DTRS                        a parent context of the
//                                                       link above
//   LEX        WORD   COUNT  CHECKED                    a word
//   lexlink    WORD   COUNT  CHECKED  SYN  SEM          a tag pair of the word
//   lexparent  (the lexlink's 6 columns, the context's counts) MOTHER_SYN
//              MOTHER_SEM DTR_NR NR_OF_DTRS             a parent context of it
//
// A SEM entry's count includes the undo references of edited nodes (none in a
// corpus just read).
#pragma once

#include <cstdio>
#include <string>

namespace arbora {

struct CorpusCounts {
  int trees = 0;
  int checked_trees = 0;
  long nodes = 0;
  int word_graphs = 0;
  struct Types {
    int all = 0;      // label types
    int checked = 0;  // of those, the types that occur in checked trees
  };
  Types nonterm, term, sem, lex;  // the missing semantic tag not counted
};

CorpusCounts corpus_counts();

// "name: number" lines, headed by "corpus: NAME".
void write_counts(std::FILE* out, const CorpusCounts& counts, const std::string& corpus);

void write_label_list(std::FILE* out);

}  // namespace arbora
