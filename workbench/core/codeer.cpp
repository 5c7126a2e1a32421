/*
 * Assigns short letter codes to semantic tags, rules and word tag pairs while trees are exported,
 * and logs the new ones. The three coders share the global coding: each hashes its text to a
 * chain, scans that for a cell of its own kind and appends one when none fits. startcoding must
 * come first; write_grammar must run before stopcoding, because stopcoding empties the table that
 * the grammar is read from. commitcoding then puts the finished files in place, while dropcoding
 * abandons them.
 */
#include "core/codeer.h"

#include <cerrno>
#include <cstring>

#include "core/misc.h"
#include "core/tree.h"

namespace arbora {

Coding coding;

namespace {

const char* const kEncodingFile = ".encoding";
const char* const kGrammarFile = "underlying_CFG";

std::vector<CodeCell>& bucket(const std::string& s) {
  return coding.codes_table[hash(s.c_str())];
}

void log_code(const std::string& key, const std::string& tag) {
  if (coding.encoding) std::fprintf(coding.encoding, "%s\t%s\n", key.c_str(), tag.c_str());
}

void clear_table() {
  for (std::vector<CodeCell>& chain : coding.codes_table) std::vector<CodeCell>().swap(chain);
}

}  // namespace

bool startcoding() {
  auto file = std::make_unique<fileio::SafeFile>(kEncodingFile);
  if (!file->open()) return false;
  // The new file is already open here, so a failed open has left the earlier files and the table
  // untouched.
  dropcoding();
  coding.encoding_file = std::move(file);
  coding.encoding = coding.encoding_file->stream();
  // The backquote is the character just before a, so the first nextcode turns this into ay.
  coding.codes = "`y";
  clear_table();
  return true;
}

bool stopcoding() {
  bool ok = !coding.encoding_file || coding.encoding_file->finish();
  // The clean-up below may change errno, so the value left by finish is kept for the caller.
  int e = errno;
  coding.encoding = nullptr;
  clear_table();
  if (!ok) {
    dropcoding();
    errno = e;
  }
  return ok;
}

bool commitcoding() {
  // The grammar goes first, and a failure there skips the commit of the encoding.
  bool ok = (!coding.grammar_file || coding.grammar_file->commit()) &&
            (!coding.encoding_file || coding.encoding_file->commit());
  int e = errno;
  dropcoding();
  errno = e;
  return ok;
}

void dropcoding() {
  coding.encoding = nullptr;
  coding.encoding_file.reset();
  coding.grammar_file.reset();
}

void nextcode() {
  std::string& c = coding.codes;
  // c ends in "y"; the letters before it count up like an odometer.
  for (std::size_t i = c.size() - 1; i-- > 0;) {
    if (c[i] < 'z') {
      ++c[i];
      return;
    }
    c[i] = 'a';
  }
  // Reached only when every letter was z: zy has become ay, its y turns into a and a new y is
  // added, giving aay.
  c.back() = 'a';
  c += 'y';
}

std::string rank_code(int r) {
  // Letters as digits of a bijective base 26 of r + 1: a..z, aa..zz, aaa, ...
  // For r up to 701 this is the character 96 + r / 26 (from 26 on) followed
  // by "a" + r % 26.
  std::string code;
  // Taking 1 off before each division is what leaves no zero digit: r = 27 gives n = 28, digit b,
  // then n = 1, digit a, so the code is ab.
  for (long n = static_cast<long>(r) + 1; n > 0; n = (n - 1) / 26)
    code.insert(code.begin(), static_cast<char>('a' + (n - 1) % 26));
  return code;
}

std::string codeer_old(const char* sem) {
  std::vector<CodeCell>& chain = bucket(sem);
  for (const CodeCell& cell : chain)
    if (cell.kind == CodeCell::SEM_CODE && cell.tag == sem) return cell.key;
  nextcode();
  chain.push_back(CodeCell{CodeCell::SEM_CODE, sem, coding.codes, 0, {}});
  log_code(coding.codes, sem);
  return coding.codes;
}

std::string codeer(const Node* node, int n) {
  std::string rule = node->syn_tag;
  for (const Node* d = node->first_dtr; d; d = d->next_sister) {
    rule += '_';
    rule += d->syn_tag;
  }
  std::vector<CodeCell>& chain = bucket(rule);
  bool counted = false;
  int rank = 0;
  for (CodeCell& cell : chain) {
    if (cell.kind != CodeCell::RULE || cell.key != rule) continue;
    if (!counted) {
      counted = true;
      ++cell.uses;
      // The search stops at the last slot even when it is taken, so from the eleventh use on the
      // newest tree number replaces the tenth.
      std::size_t slot = 0;
      while (slot < cell.trees.size() - 1 && cell.trees[slot] != 0) ++slot;
      cell.trees[slot] = n;
    }
    // An untagged node stops at the rule's first cell whatever tag that has, and gets a. A tagged
    // one passes one cell for each other tag, so the second distinct tag has rank 1, code b.
    if (!node->sem_tag || cell.tag == node->sem_tag) return rank_code(rank);
    ++rank;
  }
  CodeCell cell{CodeCell::RULE, node->sem_tag ? node->sem_tag : "", rule, 0, {}};
  // No cell of the rule exists yet, so this one becomes its counting cell; otherwise uses stays 0
  // and write_grammar skips it.
  if (!counted) {
    cell.uses = 1;
    cell.trees[0] = n;
  }
  std::string code = rank_code(rank);
  if (node->sem_tag) log_code(rule + "_" + code, node->sem_tag);
  chain.push_back(std::move(cell));
  return code;
}

std::string codeerlex(const char* syn, const char* sem, const char* word) {
  LexEntry* w = searchlex(word, true);
  LabelEntry* y = search(syn, TERM, true);
  LabelEntry* s = search(sem, SEM, true);
  int before = 0;
  const LexLink* l = w->lexlinks;
  for (; l && !(l->syn == y && l->sem == s); l = l->next)
    if (l->syn == y && l->sem->label) ++before;
  if (!l) error("Fault in hashtable!?");
  std::string code = rank_code(before);
  std::string key = std::string(syn) + "_" + word + "_" + code;
  std::vector<CodeCell>& chain = bucket(key);
  // The key already holds the code, so a match means this pair was logged before and must not be
  // logged twice.
  for (const CodeCell& cell : chain)
    if (cell.kind == CodeCell::WORD && cell.key == key) return code;
  chain.push_back(CodeCell{CodeCell::WORD, sem ? sem : "", key, 0, {}});
  log_code(key, sem ? sem : "");
  return code;
}

bool write_grammar() {
  auto file = std::make_unique<fileio::SafeFile>(kGrammarFile);
  if (!file->open()) return true;
  std::FILE* out = file->stream();
  for (const std::vector<CodeCell>& chain : coding.codes_table) {
    for (const CodeCell& cell : chain) {
      // Drops the cells of semantic tags and words as well as a rule's later cells, leaving one
      // line per rule.
      if (cell.uses == 0) continue;
      // The key's parts between "_" (empty parts are skipped): mother, daughters.
      std::vector<std::string> parts;
      for (std::size_t from = 0; from <= cell.key.size();) {
        std::size_t to = cell.key.find('_', from);
        if (to == std::string::npos) to = cell.key.size();
        if (to > from) parts.push_back(cell.key.substr(from, to - from));
        from = to + 1;
      }
      std::fprintf(out, "%d\t%s ->", cell.uses, parts.empty() ? "" : parts[0].c_str());
      for (std::size_t i = 1; i < parts.size(); ++i) std::fprintf(out, " %s", parts[i].c_str());
      std::fprintf(out, "\t%d", cell.trees[0]);
      for (std::size_t i = 1; i < cell.trees.size() && cell.trees[i] != 0; ++i)
        std::fprintf(out, ", %d", cell.trees[i]);
      std::fputc('\n', out);
    }
  }
  if (!file->finish()) return false;
  coding.grammar_file = std::move(file);
  return true;
}

}  // namespace arbora
