/*
 * Turns the statistics in `state` into figures and text without changing them. corpus_counts()
 * walks the trees and both hash tables and returns plain totals, which write_counts() prints.
 * write_label_list() reads the tables directly instead and prints each record as it reaches it, so
 * its lines come in chain order, not sorted by label.
 */
#include "core/stats.h"

#include "core/misc.h"
#include "core/state.h"
#include "core/store.h"

namespace arbora {

namespace {

// The context lines of a link or lexical link: `name` and `pair` (label,
// kind or tag, tag) name the record; the counts are each context's own.
void write_parents(std::FILE* out, const char* name, const char* label, const char* first,
                   const char* second, const ParentEntry* p) {
  // An empty list writes nothing. The link's own columns are repeated on each line, so that a line
  // can be read without the one above it.
  for (; p; p = p->next)
    std::fprintf(out, "%s\t%s\t%d\t%d\t%s\t%s\t%s\t%s\t%d\t%d\n", name, label, p->count,
                 p->checked_count, first, second, p->parent_syn->label,
                 label_shown(p->parent_sem->label), p->dtr_nr, p->nr_of_dtrs);
}

}  // namespace

CorpusCounts corpus_counts() {
  CorpusCounts c;
  c.trees = state.amount;
  for (int i = 0; i < state.amount; ++i) {
    const CorpusTree& tree = state.forest[static_cast<std::size_t>(i)];
    // A tree without a root still counts in `trees` but adds no nodes.
    if (tree.root)
      do_with(tree.root, [&c](Node*) {
        ++c.nodes;
        return 1;
      });
    c.checked_trees += tree.checked;
    c.word_graphs += !tree.word_graph.empty();
  }
  for (const LabelEntry* e : state.table)
    for (; e; e = e->next) {
      if (!e->label) continue;  // the missing semantic tag
      // Labels are SEM, NONTERM or TERM; the last is what remains.
      CorpusCounts::Types& t = e->kind == SEM ? c.sem : e->kind == NONTERM ? c.nonterm : c.term;
      ++t.all;
      // The comparison adds 1 or 0: a type with 5 checked uses still counts once.
      t.checked += e->checked_count > 0;
    }
  for (const LexEntry* w : state.lex_table)
    for (; w; w = w->next) {
      ++c.lex.all;
      c.lex.checked += w->checked_count > 0;
    }
  return c;
}

void write_counts(std::FILE* out, const CorpusCounts& c, const std::string& corpus) {
  std::fprintf(out, "corpus: %s\ntrees: %d\nchecked trees: %d\nnodes: %ld\nword graphs: %d\n",
               corpus.c_str(), c.trees, c.checked_trees, c.nodes, c.word_graphs);
  const std::pair<const char*, const CorpusCounts::Types*> kinds[] = {
      {"syntactic tags, non-terminal", &c.nonterm},
      {"syntactic tags, terminal", &c.term},
      {"semantic tags", &c.sem},
      {"lexical items", &c.lex}};
  for (const auto& [name, t] : kinds)
    std::fprintf(out, "%s: %d\n%s in checked trees: %d\n", name, t->all, name, t->checked);
}

void write_label_list(std::FILE* out) {
  for (const LabelEntry* e : state.table)
    for (; e; e = e->next) {
      const char* label = label_shown(e->label);
      std::fprintf(out, "%s\t%s\t%d\t%d\n", kind_name(e->kind), label, e->count, e->checked_count);
      for (const LabelLink* l = e->links; l; l = l->next) {
        const char* other_kind = kind_name(l->other->kind);
        const char* other = label_shown(l->other->label);
        std::fprintf(out, "link\t%s\t%d\t%d\t%s\t%s\n", label, l->count, l->checked_count,
                     other_kind, other);
        // Contexts belong on the links of syntactic entries, so the links of a semantic entry add
        // no lines here.
        write_parents(out, "parent", label, other_kind, other, l->parents);
      }
    }
  for (const LexEntry* w : state.lex_table)
    for (; w; w = w->next) {
      std::fprintf(out, "LEX\t%s\t%d\t%d\n", w->word, w->count, w->checked_count);
      for (const LexLink* l = w->lexlinks; l; l = l->next) {
        // The missing semantic tag has a null label, which must not reach %s.
        const char* sem = label_shown(l->sem->label);
        std::fprintf(out, "lexlink\t%s\t%d\t%d\t%s\t%s\n", w->word, l->count, l->checked_count,
                     l->syn->label, sem);
        write_parents(out, "lexparent", w->word, l->syn->label, sem, l->parents);
      }
    }
}

}  // namespace arbora
