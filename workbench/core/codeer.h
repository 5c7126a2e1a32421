// The grammar encoding of the DOP exports.
//
// When trees are written in "DOP-format" or "DOP-format2", semantic tags are
// not written as text: each is replaced by a short letter code. The encoding
// hands out the codes, keeps them in a code table for the duration of one
// write, logs every new code with the text it stands for in the file
// ".encoding", and for "DOP-format2" writes the context-free rules met during
// the write, with their frequencies and the trees they occur in, to the file
// "underlying_CFG". Both files go to the current directory. Codes are not kept
// between writes. Both files are written beside their names (SafeFile) and
// replace the old ones only when the caller says that the whole export
// succeeded (commitcoding): a failed export leaves the old files as they were.
//
// The files (full description in docs/dop-format.md):
//
//   .encoding, one line per new code, in the order the write meets them:
//     CODE<TAB>TAG                a semantic tag's code ("DOP-format"): ay
//     RULE_RANK<TAB>TAG           a rule's rank code: S_NP_VP_b
//     SYN_WORD_CHAR<TAB>TAG       a word's tag-pair code: N_man_a
//   underlying_CFG, one line per rule, by bucket of the code table and then in
//   the order the rules were first met:
//     COUNT<TAB>MOTHER -> D1 D2 ...<TAB>T1, T2, ... (at most 10 tree numbers)
//
// Codes:
//   - a semantic code is a text of letters ending in "y": ay, by, ..., zy,
//     aay, aby, ..., zzy, aaay, ...;
//   - a rank code gives the number r of cells of the same rule passed before:
//     a..z for 0..25, then two letters aa (26) .. az (51), ba (52) .. zz (701),
//     and from 702 on three and more letters (aaa for 702), so that every
//     code stays within the letters "a" to "z";
//   - a word's code gives the number of tag pairs of the word under the same
//     category before it in the word's statistics list: a..z, and from 26 on
//     the same letter codes as ranks (aa, ab, ...) instead of the characters
//     after "z" ("{", "|", ...), which would break the term syntax.
#pragma once

#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "SafeFile.h"

#include "core/store.h"

namespace arbora {

struct Node;

// One cell of the code table. A cell codes a semantic tag, a rule (with or
// without a semantic tag) or a word's tag pair; lookups only ever match cells
// of their own kind.
struct CodeCell {
  enum Kind { SEM_CODE, RULE, WORD };
  Kind kind = SEM_CODE;
  std::string tag;              // the semantic tag coded; empty for a rule recorded without one
  std::string key;              // a semantic tag's code, a rule, or a word key
  int uses = 0;                 // occurrences of the rule (only the first cell of a rule counts)
  std::array<int, 10> trees{};  // tree numbers of the rule; 0 marks a free slot
};

// The state of one write: from startcoding() to stopcoding().
struct Coding {
  std::string codes = "`y";                                 // the current semantic code
  std::array<std::vector<CodeCell>, HASHSIZE> codes_table;  // chains in bucket order
  std::FILE* encoding = nullptr;                            // the open ".encoding"
  std::unique_ptr<fileio::SafeFile> encoding_file;          // ".encoding" until commitcoding
  std::unique_ptr<fileio::SafeFile> grammar_file;           // "underlying_CFG" likewise
};

extern Coding coding;

// Starts a new ".encoding" beside the one in the current directory (the files
// of an earlier write that was not committed are dropped) and empties the code
// table. False, with errno set and nothing else changed, when the file cannot
// be created; the caller reports ".encoding" with the system error.
bool startcoding();

// Completes ".encoding" (flushed and synced, not yet in place) and frees
// every cell. False, with errno set, when a write to ".encoding" or its
// completion failed (a full disk): the codes in the written terms then cannot
// all be looked up, the write must not count as done, and the new files are
// dropped.
bool stopcoding();

// After stopcoding, once the export's own output is complete: puts ".encoding"
// and "underlying_CFG" in place of the old files. False, with errno set, when
// a rename failed.
bool commitcoding();

// Drops the files of a write that failed; the old files stay.
void dropcoding();

// The code of a semantic tag ("DOP-format"): the same tag always gets the same
// code within one write; a new tag gets the next code, logged to ".encoding".
std::string codeer_old(const char* sem);

// The rank code of a node's rule (its syntactic tag and its daughters') and
// semantic tag ("DOP-format2"). Counts the rule once and records the tree
// number `n`. A node without a semantic tag only records its rule.
std::string codeer(const Node* node, int n);

// The code of a word's tag pair: "a" plus the number of pairs with the same
// syntactic tag and a semantic tag that come before it in the word's lexlinks.
// The pair must be in the statistics ("Fault in hashtable!?" otherwise).
std::string codeerlex(const char* syn, const char* sem, const char* word);

// Advances coding.codes to the next semantic code.
void nextcode();

// The rank code of r (0 gives "a").
std::string rank_code(int r);

// Writes "underlying_CFG" (put in place by commitcoding); writes nothing,
// without a message, when the file cannot be created. False, with errno set,
// when the file was created but writing or completing it failed.
bool write_grammar();

}  // namespace arbora
