/*
 * Exercises the label statistics tables end to end: a test reads a few bracketed trees, looks up
 * or changes labels through the public calls, and compares the resulting counts with figures
 * worked out by hand. Two randomized tests instead compare with a slower independent calculation,
 * a bubble sort for the list order and a full recount of the trees for the tables. The trees and
 * tables live in the global state, so a test that changes labels must have state.TREE_CHECKED
 * agree with the tree it touches, or checked counts drift from the recount.
 */
#include "core/store.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "core/menucall.h"
#include "core/misc.h"
#include "core/sorted_list.h"
#include "core/state.h"
#include "core/testing/core_test.h"

namespace arbora {
namespace {

// The helpers act on the trees last read into state.forest. The ones that change something set
// state.TREE_CHECKED themselves; a test calling new_label or change_cat directly has to see to it
// on its own.
class StoreTest : public CoreTest {
 protected:
  static Node* root(int i = 0) { return state.forest[i].root; }

  // Sets TREE_CHECKED for tree i first, as every caller that changes labels does.
  static void relabel(int tree, Node* node, const char* sem) {
    state.TREE_CHECKED = state.forest[tree].checked;
    new_label(node, sem, nullptr);
  }

  // The flag of the tree and TREE_CHECKED must both hold the new state before the walk, because
  // adjust_checked_amount reads from TREE_CHECKED whether to add or subtract each node's uses.
  static void set_checked(int tree, bool checked) {
    state.forest[tree].checked = checked;
    state.TREE_CHECKED = checked;
    do_with(root(tree), adjust_checked_amount);
  }

  // The direction matters: a pair has one link on each entry, with separate counts. Both entries
  // must exist, or the lookup stops with a fatal message; a missing link merely gives null.
  static LabelLink* link(const char* a, int kind_a, const char* b, int kind_b) {
    return search_link(search(a, kind_a, true), search(b, kind_b, true));
  }
};

// Expected counts of a record: count / checked_count.
#define EXPECT_COUNTS(record, c, cc)    \
  do {                                  \
    auto* r_ = (record);                \
    ASSERT_NE(r_, nullptr);             \
    EXPECT_EQ(r_->count, (c));          \
    EXPECT_EQ(r_->checked_count, (cc)); \
  } while (0)

TEST(Hash, Buckets) {
  EXPECT_EQ(hash(nullptr), 0u);
  EXPECT_EQ(hash(""), 0u);
  EXPECT_EQ(hash("a"), 97u);
  EXPECT_EQ(hash("ab"), 1650u);  // 97 * 16 + 98
  // Long enough for the high bits to fold back, and bytes above 127 counted
  // as negative.
  EXPECT_EQ(hash("destination(d1,d2)"), 735u);
  // As a signed char this byte is -23, or 0xFFFFFFE9 in 32 bits. Folding the top four bits back
  // leaves 0x0FFFFF19 = 268435225, and that modulo 1999 is 1509. Counted as a plain 233 the bucket
  // would be 233.
  EXPECT_EQ(hash("\xe9"), 1509u);
  EXPECT_EQ(hash("caf\xc3\xa9"), 1881u);
}

// In the tree text, S|a is a syntactic and a semantic tag, a slash introduces the word, and a
// leading star marks the tree as checked. Without the star each use counts as 1/0. The single node
// is a root, so its link gets no parent context.
TEST_F(StoreTest, OneUncheckedNode) {
  read_text("((S|a))");
  EXPECT_COUNTS(search("S", NONTERM, true), 1, 0);
  EXPECT_COUNTS(search("a", SEM, true), 1, 0);
  EXPECT_COUNTS(link("S", NONTERM, "a", SEM), 1, 0);
  EXPECT_COUNTS(link("a", SEM, "S", NONTERM), 1, 0);
  EXPECT_EQ(link("S", NONTERM, "a", SEM)->parents, nullptr);
  EXPECT_EQ(search("S", TERM, false), nullptr);
  EXPECT_EQ(root()->syn_tag, search("S", NONTERM, true)->label) << "the table's own string";
}

TEST_F(StoreTest, UnlabeledNodesAndTheTwoKindsOfSyntacticTag) {
  // None of the three nodes has a semantic tag, so all of them count in the null-label entry. The
  // outer N has no word and the inner one has, which puts the same string in two entries of 1/1
  // each.
  read_text("*((N (N/man) A/old))");
  LabelEntry* none = search(nullptr, SEM, true);
  EXPECT_COUNTS(none, 3, 3);
  EXPECT_COUNTS(search("N", NONTERM, true), 1, 1);
  EXPECT_COUNTS(search("N", TERM, true), 1, 1);
  EXPECT_COUNTS(link(nullptr, SEM, "N", TERM), 1, 1);
  EXPECT_COUNTS(link("A", TERM, nullptr, SEM), 1, 1);
  EXPECT_COUNTS(searchlex("man", true), 1, 1);
  expect_tables_exact();
}

TEST_F(StoreTest, ParentContextsOfLinksAndLexicalLinks) {
  // DET/the stands under S's daughter NP|n in both trees, as 1 of 2 in the checked one and 1 of 1
  // in the other. That makes two contexts, 1/1 and 1/0, and the greater checked count puts the
  // first at the head of the list.
  read_text("*((S|s (NP|n DET/the N|man/man) VP|w/walks))\n((S|s (NP|n DET/the)))");
  LabelLink* det = link("DET", TERM, nullptr, SEM);
  ASSERT_NE(det->parents, nullptr);
  EXPECT_EQ(det->parents->parent_syn, search("NP", NONTERM, true));
  EXPECT_EQ(det->parents->parent_sem, search("n", SEM, true));
  EXPECT_COUNTS(det->parents, 1, 1);
  // "the" is the first of two daughters in the checked tree, the only one in the other.
  LexLink* the = searchlex("the", true)->lexlinks;
  EXPECT_COUNTS(the, 2, 1);
  ParentEntry* first = the->parents;
  EXPECT_EQ(first->dtr_nr, 1);
  EXPECT_EQ(first->nr_of_dtrs, 2);
  EXPECT_COUNTS(first, 1, 1);
  EXPECT_EQ(first->next->nr_of_dtrs, 1);
  EXPECT_COUNTS(first->next, 1, 0);
  ParentEntry* vp = link("VP", TERM, "w", SEM)->parents;
  EXPECT_EQ(vp->parent_syn->label, std::string("S"));
  EXPECT_EQ(vp->dtr_nr, 2);
  EXPECT_EQ(vp->nr_of_dtrs, 2);
  EXPECT_EQ(link("w", SEM, "VP", TERM)->parents, nullptr) << "kept on syntactic links only";
  expect_tables_exact();
}

TEST_F(StoreTest, SettingTheSameTagAgainKeepsLinksAndAddsTwoUndoReferences) {
  read_text("*((S|s (N|a/x)))");
  Node* n = root()->first_dtr;
  int modified = state.MODIFIED;
  relabel(0, n, "a");
  // One use by the node plus one reference each from prev_sem_tag and orig_sem_tag make 3. Undo
  // references stay out of the checked count, so that remains 1.
  EXPECT_COUNTS(search("a", SEM, true), 3, 1);
  EXPECT_COUNTS(link("N", TERM, "a", SEM), 1, 1);
  EXPECT_COUNTS(link("N", TERM, "a", SEM)->parents, 1, 1);
  EXPECT_EQ(state.MODIFIED, modified + 1);
  EXPECT_TRUE(n->edited);
  EXPECT_EQ(n->prev_sem_tag(), n->sem_tag);
  EXPECT_EQ(n->orig_sem_tag(), n->sem_tag);
  expect_tables_exact();
}

TEST_F(StoreTest, ClearedTagStaysWhileAnUndoSlotRefersToIt) {
  read_text("((S (N|a/x)))");
  Node* n = root()->first_dtr;
  relabel(0, n, "");
  EXPECT_EQ(n->sem_tag, nullptr);
  EXPECT_COUNTS(search("a", SEM, true), 2, 0);  // prev_sem_tag and orig_sem_tag
  expect_tables_exact();

  // The previous-tag slot now takes over the null tag, which is not counted as a reference, so "a"
  // drops from 2 to 1.
  relabel(0, n, "b c");  // blanks become underscores
  EXPECT_STREQ(n->sem_tag, "b_c");
  EXPECT_EQ(n->prev_sem_tag(), nullptr) << "the tag replaced was the null tag";
  EXPECT_COUNTS(search("a", SEM, true), 1, 0);  // orig_sem_tag only
  expect_tables_exact();

  // Dropping the last undo reference brings the count of "a" to 0, and the entry leaves the table.
  reset(n);  // as after saving
  EXPECT_EQ(search("a", SEM, false), nullptr);
  EXPECT_FALSE(n->edited);
  expect_tables_exact();
}

TEST_F(StoreTest, CheckingAndUncheckingMovesEveryUse) {
  // The second tree is checked from the start, so S and "walks" begin at 2/1. They must reach 2/2
  // and return to exactly 2/1, which shows that only the uses of tree 0 move.
  read_text("((S|s (NP|n DET/the N|man/man) VP|w/walks))\n*((S|s VP|w/walks))");
  set_checked(0, true);
  EXPECT_COUNTS(search("S", NONTERM, true), 2, 2);
  EXPECT_COUNTS(searchlex("walks", true), 2, 2);
  expect_tables_exact("after checking");
  set_checked(0, false);
  EXPECT_COUNTS(search("S", NONTERM, true), 2, 1);
  EXPECT_COUNTS(link("DET", TERM, nullptr, SEM)->parents, 1, 0);
  expect_tables_exact("after unchecking");
  EXPECT_EQ(state.MODIFIED, 0) << "checking is no edit";
}

TEST_F(StoreTest, ChangingACategoryRedoesTheDaughtersContexts) {
  read_text("*((S|s (NP|n DET/the N/man) V/walks))");
  Node* np = root()->first_dtr;
  state.TREE_CHECKED = true;
  change_cat(np, "N P", nullptr);
  EXPECT_STREQ(np->syn_tag, "N_P");
  EXPECT_EQ(search("NP", NONTERM, false), nullptr);
  // The daughters' contexts point at the mother's entry. They have to move to N_P before the NP
  // entry is freed, or they would point at a dead record.
  EXPECT_EQ(link("DET", TERM, nullptr, SEM)->parents->parent_syn, search("N_P", NONTERM, true));
  EXPECT_EQ(state.MODIFIED, 1);
  EXPECT_FALSE(np->edited) << "there is no undo for syntactic tags";
  expect_tables_exact();

  change_cat(np->first_dtr, "ART", nullptr);  // a leaf keeps its kind
  EXPECT_COUNTS(search("ART", TERM, true), 1, 1);
  // An empty or null category is ignored altogether: MODIFIED stays at 2, one for each of the two
  // real changes above.
  change_cat(np, "", nullptr);
  change_cat(np, nullptr, nullptr);
  EXPECT_STREQ(np->syn_tag, "N_P");
  EXPECT_EQ(state.MODIFIED, 2);
  expect_tables_exact();
}

TEST_F(StoreTest, LabelChangesRepaintTheWindowGiven) {
  read_text("((S N/x))");
  // Only the address matters here. The first two calls pass it and each record one repaint; the
  // third passes null and records none.
  static char window_storage;
  auto* window = reinterpret_cast<TreeWindow*>(&window_storage);
  new_label(root()->first_dtr, "a", window);
  change_cat(root()->first_dtr, "M", window);
  new_label(root()->first_dtr, "b", nullptr);
  EXPECT_EQ(screen_.repaints, (std::vector<TreeWindow*>{window, window}));
}

TEST_F(StoreTest, TagSizeLimits) {
  read_text("((S N/x))");
  Node* n = root()->first_dtr;
  // 1023 characters is the longest semantic tag accepted and 1024 stops the program; for syntactic
  // tags the same border lies between 127 and 128.
  relabel(0, n, std::string(1023, 'a').c_str());
  EXPECT_EQ(std::string(n->sem_tag).size(), 1023u);
  EXPECT_EQ(fatal_message([&] { relabel(0, n, std::string(1024, 'a').c_str()); }),
            "MAXSEM as defined in decndef.h too low!");
  change_cat(n, std::string(127, 'N').c_str(), nullptr);
  EXPECT_EQ(fatal_message([&] { change_cat(n, std::string(128, 'N').c_str(), nullptr); }),
            "MAXSYN as defined in decndef.h too low!");
}

TEST_F(StoreTest, LookupsThatMustSucceed) {
  read_text("((S N/x))");
  LabelEntry* s = search("S", NONTERM, true);
  EXPECT_EQ(*search_vector("S", NONTERM), s);
  EXPECT_EQ(*search_vector("S", TERM), nullptr) << "the empty slot at the end of the chain";
  EXPECT_EQ(*searchlex_vector("x"), searchlex("x", true));
  LabelEntry* none = search(nullptr, SEM, true);
  EXPECT_EQ(*search_link_vector(s, none), search_link(s, none));
  EXPECT_EQ(*search_link_vector(s, s), nullptr);
  EXPECT_EQ(search("N", NONTERM, false), nullptr);
  EXPECT_EQ(fatal_message([] { search("N", NONTERM, true); }), "Fault in hashtable!?");
  EXPECT_EQ(fatal_message([] { searchlex("y", true); }), "Fault in hashtable!?");
  // Moving an undo reference does not create entries, on either side. Passing null for the other
  // side skips it, so each call tests one side alone.
  EXPECT_EQ(fatal_message([] { handle_undo("never", nullptr); }), "Fault in hashtable!?");
  EXPECT_EQ(fatal_message([] { handle_undo(nullptr, "never"); }), "Fault in hashtable!?");
}

TEST_F(StoreTest, TermOrNontermAsksWhichKindIsMeant) {
  read_text("((N (N/man)))");
  screen_.answers = {"Non-terminal", "Terminal"};
  EXPECT_EQ(term_or_nonterm("N", nullptr), search("N", NONTERM, true));
  EXPECT_EQ(term_or_nonterm("N", nullptr), search("N", TERM, true));
  ASSERT_EQ(screen_.notices.size(), 2u);
  const Notice& n = screen_.notices[0].notice;
  EXPECT_EQ(n.text,
            "There are two different syntactic categories called N;\n\x1b\n\t\ta terminal and "
            "a non-terminal. Which one do you mean?");
  EXPECT_EQ(n.buttons, (std::vector<std::string>{"Terminal", "Non-terminal"}));

  reset_state();
  // S exists only as a non-terminal here and both prepared answers are used up, so the reply falls
  // to Terminal, for which there is no entry.
  read_text("((S N/man))");
  EXPECT_EQ(term_or_nonterm("S", nullptr), nullptr) << "the first button, Terminal: none";
}

// ---- Sorting ------------------------------------------------------------------

void bubble_sort(ParentEntry** list) {
  for (bool swapped = true; swapped;) {
    swapped = false;
    for (ParentEntry** p = list; *p && (*p)->next; p = &(*p)->next) {
      ParentEntry* a = *p;
      ParentEntry* b = a->next;
      if (b->checked_count > a->checked_count) {
        a->next = b->next;
        b->next = a;
        *p = b;
        swapped = true;
      }
    }
  }
}

std::vector<int> order(const ParentEntry* p) {
  std::vector<int> ids;
  for (; p; p = p->next) ids.push_back(p->dtr_nr);
  return ids;
}

// After every append, removal and change of a checked count the order must be
// what a bubble sort of the whole list gives.
TEST(Sorting, MovesEqualABubbleSortOfTheWholeList) {
  // The fixed seed makes a failure repeatable. Each round keeps two copies of the same records, a
  // run through SortedList and b as a plain chain, and applies every step to both.
  std::mt19937 rng(7);
  int indexed_steps = 0;
  for (int round = 0; round < 300; ++round) {
    const int n = 1 + static_cast<int>(rng() % 40);
    // Both lists link directly into these vectors, so they get their full size here and must not
    // grow later.
    std::vector<ParentEntry> a(n), b(n);
    std::vector<bool> alive(n, false);
    ParentEntry* head_a = nullptr;
    ListIndex<ParentEntry>* index = nullptr;
    SortedList<ParentEntry> list(head_a, index);
    ParentEntry* head_b = nullptr;
    int used = 0;
    for (int step = 0; step < 150; ++step) {
      int i = static_cast<int>(rng() % static_cast<unsigned>(n));
      std::string what;
      if (used < n && (used == 0 || rng() % 4 == 0)) {
        i = used++;
        static LabelEntry mother;  // a record's key always names a mother
        a[i].parent_syn = b[i].parent_syn = &mother;
        // The number identifies the record in order() and is also the one part of the key that
        // differs between records, so find() below depends on it.
        a[i].dtr_nr = b[i].dtr_nr = i;
        a[i].count = b[i].count = 1;
        a[i].checked_count = b[i].checked_count = static_cast<int>(rng() % 2);
        list.append(&a[i]);
        ParentEntry** tail = &head_b;
        while (*tail) tail = &(*tail)->next;
        *tail = &b[i];
        alive[i] = true;
        what = "append";
      } else if (!alive[i]) {
        // Covers records not yet appended as well as removed ones; a removed record never returns
        // to the list.
        continue;
      } else if (rng() % 8 == 0) {
        list.remove(&a[i]);
        ParentEntry** slot = &head_b;
        while (*slot != &b[i]) slot = &(*slot)->next;
        *slot = b[i].next;
        alive[i] = false;
        what = "remove";
      } else {
        // A checked count of 0 can only go up, so counts never turn negative.
        int d = (a[i].checked_count == 0 || rng() % 2) ? 1 : -1;
        list.add_checked(&a[i], d);
        b[i].checked_count += d;
        what = d > 0 ? "up" : "down";
      }
      // Sorting after each single step matters, since the order of ties depends on history. Take
      // records 0 and 1, both at 1: lowering 0 gives the order 1, 0, and raising it again leaves
      // 1, 0. One sort at the end would give 0, 1.
      bubble_sort(&head_b);
      indexed_steps += list.indexed();
      ASSERT_EQ(order(head_a), order(head_b))
          << "round " << round << " step " << step << " " << what << " " << i;
      const ParentEntry* prev = nullptr;
      for (const ParentEntry* p = head_a; p; prev = p, p = p->next) ASSERT_EQ(p->prev, prev);
      ASSERT_EQ(list.tail(), prev);
      // While the list has an index, the group for a checked count must begin and end at the
      // borders of the run of records with that count.
      for (const ParentEntry* p = head_a; p && list.indexed(); p = p->next) {
        const auto* g = list.group_of(p->checked_count);
        ASSERT_TRUE(g && (g->first == p || p->prev->checked_count == p->checked_count) &&
                    (g->last == p || p->next->checked_count == p->checked_count));
      }
      // Removed records must no longer be found, although their memory is still there in the
      // vector.
      for (int j = 0; j < used; ++j)
        ASSERT_EQ(list.find(list_key(&a[j])), alive[j] ? &a[j] : nullptr);
    }
    SortedList<ParentEntry>::free_index(index);
  }
  EXPECT_GT(indexed_steps, 10000) << "long lists, which get an index, must be tried too";
}

// ---- A long random session against the recount ------------------------------

const char* const kSessionCorpus =
    "% trees of many shapes, two checked\n"
    "*((S|wants(d2) (NP|user PRON/I) (VP|d2 V/want (PP|destination(d2) P|to/to "
    "NAME|amsterdam/Amsterdam))))\n"
    "((S (PP|origin(d2) P/from NAME|utrecht/Utrecht) (PP|d1(d2) P|to/to NAME/Leiden)))\n"
    "*((INTJ|yes/yes))\n"
    "((S|and(d1,d2) (NP (DET/the) N|train/train) (VP V/leaves ADV|now/now) ./.))\n"
    "((NP|d1 NAME|utrecht/Utrecht))\n"
    "((S (S|no/no) (PP|d1(d2) P|to/to (NP NAME|leiden/Leiden))))\n";

// Holds direct pointers to the nodes of the trees now in state.forest, so it must be built after
// reading and dropped before the state is reset.
struct Session {
  std::mt19937 rng;
  std::vector<std::pair<int, Node*>> nodes;  // (tree, node)

  explicit Session(unsigned seed) : rng(seed) {
    for (int t = 0; t < state.amount; ++t)
      do_with(state.forest[t].root, [&](Node* n) {
        nodes.emplace_back(t, n);
        return 1;
      });
  }
  int pick(int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); }

  // Makes one random edit, the way the program would, and returns its description for the failure
  // message. Labels come from small pools, so that entries are often shared, emptied and created
  // again. The bounds given to pick() must match the sizes of the two arrays.
  std::string step() {
    static const char* const sems[] = {"a", "b",     "d1(d2)",          "and(d1,d2)", "to be",
                                       "",  nullptr, "destination(d2)", "yes",        "user"};
    static const char* const syns[] = {"NP", "N", "X", "PP", "S", "to be"};
    auto [tree, node] = nodes[pick(static_cast<int>(nodes.size()))];
    state.TREE_CHECKED = state.forest[tree].checked;
    switch (pick(10)) {
      case 0:
      case 1:
      case 2: {
        const char* sem = sems[pick(10)];
        new_label(node, sem, nullptr);
        return std::string("new_label ") + (sem ? sem : "null");
      }
      case 3: {
        const char* syn = syns[pick(6)];
        change_cat(node, syn, nullptr);
        return std::string("change_cat ") + syn;
      }
      case 4: {
        bool checked = !state.forest[tree].checked;
        state.forest[tree].checked = checked;
        state.TREE_CHECKED = checked;
        do_with(state.forest[tree].root, adjust_checked_amount);
        return checked ? "check" : "uncheck";
      }
      case 5:
      case 6:
        // An edited node may have a null previous tag, and going back to that is a valid undo; a
        // node with neither sign of an edit is left alone. The tag passed stays readable even if
        // its entry is freed on the way, because the pool keeps label strings.
        if (node->edited || node->prev_sem_tag()) new_label(node, node->prev_sem_tag(), nullptr);
        return "undo last edit";
      case 7:
        undo_all(node);
        return "undo all edits on the node";
      case 8:
        do_with(state.forest[tree].root, undo_all);
        return "undo all edits on the tree";
      default:
        if (pick(4) == 0) {
          // One TREE_CHECKED value serves for all trees here, because undo references touch only
          // count and not checked_count.
          for (int t = 0; t < state.amount; ++t) do_with(state.forest[t].root, reset);
          state.MODIFIED = 0;
          return "save";
        }
        do_with(state.forest[tree].root, [](Node* n) {
          if (n->sem_tag) new_label(n, nullptr, nullptr);
          return 1;
        });
        return "clear the tree";
    }
  }
};

TEST_F(StoreTest, StatisticsStayExactUnderALongRandomSession) {
  for (unsigned seed : {1u, 2u, 3u}) {
    reset_state();
    read_text(kSessionCorpus);
    expect_tables_exact("after reading");
    Session session(seed);
    for (int i = 0; i < 1500; ++i) {
      std::string what = session.step();
      // Recounting after every step, not once at the end, lets the message name the very step that
      // broke the tables.
      std::vector<std::string> problems = check_tables();
      int edited = 0;
      for (auto& [t, n] : session.nodes) edited += n->edited;
      // The streamed text is evaluated only when the assertion fails, so front() is not called on
      // an empty vector.
      ASSERT_TRUE(problems.empty())
          << "seed " << seed << " step " << i << " (" << what << "): " << problems.size()
          << " problem(s), first " << problems.front();
      // Equality cannot be asked for, since a category change raises MODIFIED without marking the
      // node as edited.
      ASSERT_GE(state.MODIFIED, edited) << "seed " << seed << " step " << i << " (" << what << ")";
    }
  }
}

TEST_F(StoreTest, DumpListsEntriesLinksAndContexts) {
  read_text("*((S|s (N|a/x)))");
  std::string dump = written(dump_tables);
  // Figures read as count/checked_count. The match starts at the bracket, so the text before it on
  // that line is left open.
  EXPECT_NE(dump.find("] TERM N: 1/1\n    with SEM a: 1/1\n      under S|s as 1 of 1: 1/1\n"),
            std::string::npos)
      << dump;
  EXPECT_NE(dump.find("] LEX x: 1/1\n    as N|a: 1/1\n      under S|s as 1 of 1: 1/1\n"),
            std::string::npos)
      << dump;
}

TEST_F(StoreTest, RecountNoticesADamagedTable) {
  read_text("*((S|s (N|a/x) (N|a/y)))");
  ASSERT_TRUE(check_tables().empty());
  LabelLink* l = link("N", TERM, "a", SEM);
  // Only this one record goes wrong: the link back from "a" has its own count, and N has no second
  // link that could fall out of order. Hence exactly one problem, 2/1 against 2/2.
  l->checked_count -= 1;
  std::vector<std::string> problems = check_tables();
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0], "link TERM:N SEM:a: table 2/1, recount 2/2");
  l->checked_count += 1;
  // The two N|a nodes stand as 1 of 2 and 2 of 2, giving two contexts of 1/1. With the head at 0
  // both its count and the sort order are wrong, so the number of problems is not fixed here.
  l->parents->checked_count = 0;  // now below a context with a greater count
  problems = check_tables();
  EXPECT_FALSE(problems.empty());
}

}  // namespace
}  // namespace arbora
