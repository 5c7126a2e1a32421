/*
 * Turns a head-marked parse tree into one whose nodes carry lexical heads and whose phrases are
 * binarised into chains of modifiers around the head. LexicalizeTree works bottom-up, copying
 * word, tag, span and head path from the head child; PassPathToAll then sends the longest path
 * back down. Transform2HeadTree relies on both results: it cuts each phrase's child list at the
 * head, and MakeLinear folds each side into nested nodes whose names encode the context chosen in
 * the global settings. Labels stay the basis for building names, while the name field receives the
 * conditioned result. The steps modify the tree in place, so running them out of order yields
 * names built from unset paths, spans or complement marks.
 */
#include "LexicalizeGen.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "Complements.h"
#include "CorpusSpecific.h"
#include "ExtensionTrans.h"
#include "UnknownWords.h"

namespace vartok::heads {

// Read throughout the naming and chain code, so a change between two steps on one tree gives
// inconsistent names. Set the options before the first tree; only Tnumber is meant to vary per
// tree.
LexicalizeSettings settings;

void ResetLexicalize() {
  settings = LexicalizeSettings{};
}

const char* const ZARRAY[7] = {"ZCL", "ZCM", "ZLP", "ZLRB", "ZRP", "ZRRB", "NFRAG"};
// Same as ZARRAY without NFRAG: an NFRAG label blocks the passing of extensions (ToBePerculated)
// but is not lower-cased by NameOfCh.
const char* const ZARRAYII[6] = {"ZCL", "ZCM", "ZLP", "ZLRB", "ZRP", "ZRRB"};
const char* const SEM_ARRAY[10] = {"ADV", "VOC", "BNF", "DIR", "EXT",
                                   "LOC", "MNR", "TMP", "CLR", "PRP"};
const char* const INHERIT_ARRAY[3] = {"LOC", "TMP", "DIR"};
const char* const TakesExtensionArray[6] = {"RB", "RBS", "PP", "JJ", "JJS", "ADVP"};
const char* const SPEC_LEX_ARRAY[32] = {
    "ZLP",   "ZRP", "ZBT",  "ZAC",   "ZCM",  "ZCL",  "ZSCL", "ZLRB", "ZRRB", "ZCRS", "ZEQ",
    "ZLDTS", "ZAT", "ZSTR", "ZSTRS", "ZDOL", "ZDSH", "ZMPR", "ZPRC", "NNP",  "NNPS", "SYM",
    "LS",    "UH",  "POS",  "CD",    "DT",   "CC",   "PRP",  "PRPS", "NN",   "NNS"};

namespace {

bool Contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

// The names of the chain node of modifier m, the most conditioned first.
struct ChainNames {
  std::string B, N1, N0;
};

// Builds three names that share a prefix and suffix and differ in neighbour context: N0 has none,
// N1 has the previous modifier, B also has the second previous one and the adjacency mark. If
// renaming only lower-cases and no other option adds text, a right modifier of VP after PP and,
// before that, NP gives B "VP-LLppXnp-R@", N1 "VP-LLpp-R@" and N0 "VP-R@". With _MarkovConds off,
// N1 equals N0.
ChainNames ChainName(RPtr H, RPtr m, RPtr prev, RPtr second_prev, PList stack, bool left) {
  ChainNames names;
  MakeHeadedName(H, names.B, 1, 1);
  if (settings._COND_MOD_ON_HDSIS) {
    RPtr head = H->head_cell ? ElemAs<RNode>(H->head_cell) : nullptr;
    names.B += "o" + CondNameOfHsis(head ? head->label : std::string());
  }
  if (settings._GEN_SUBCAT_FRS) names.B += ExtractCompNames(stack);
  names.N0 = names.B;
  names.N1 = names.N0;
  const std::string previous = NameOfCh(prev);
  if (settings._MarkovConds && !previous.empty() && !ZQUOTE_OR_PRN(H->label) &&
      !ZQUOTE_OR_PRN(previous)) {
    names.B += (left ? "-RR" : "-LL") + CondNameOf(previous);
    names.N1 = names.B;
    if (settings._SKND_MARKOV) names.B += "X" + CondNameOf(ImageNontOf(NameOfCh(second_prev)));
  }
  // Goes into B only, so N0 and N1 never carry the adjacency mark. ZeroStrToHead needs the word
  // numbers of H and m, which LexicalizeTree sets.
  if (settings._ZLengthALA_Collins) names.B += ZeroStrToHead(H, m, left ? 1 : 0) ? "-1" : "-0";
  const char* suffix = left ? "-L@" : "-R@";
  names.B += suffix;
  names.N1 += suffix;
  names.N0 += suffix;
  return names;
}

// A chain node repeats the lexical head of the phrase H, not that of its modifier; only the
// complement mark comes from m.
void CopyChainFields(RPtr to, RPtr H, RPtr m) {
  to->head_word = H->head_word;
  to->head_text = H->head_text;
  to->head_tag = H->head_tag;
  to->head_pos_text = H->head_pos_text;
  to->level = H->level;
  to->complement = m->complement;
}

// Recurses to the farthest modifier first and builds nodes on the way back, so the node of the
// nearest one ends up on top. For right modifiers A, B the inner node covers B and the outer one
// covers A and the inner node; a left chain mirrors the child order. On the way down, m becomes
// the neighbour of the next modifier and prev its second neighbour.
PList MakeLinear(PList list, RPtr H, RPtr second_prev, RPtr prev, PList& stack, bool left) {
  if (!list) return nullptr;
  RPtr m = ElemAs<RNode>(list);
  PList rest_list = MakeLinear(list->next, H, prev, m, stack, left);
  RPtr rest = rest_list ? ElemAs<RNode>(rest_list) : nullptr;
  FreePListN(rest_list);
  // Pushed before the name is made, so a node's frame lists its own modifier and those farther
  // out. If A and B are both complements, B's node names B alone and A's node names both.
  if (m->complement) stack = StackOrdered(NewStringOf(m->label.c_str()), stack, StringComp);
  const ChainNames names = ChainName(H, m, prev, second_prev, stack, left);

  PList children = nullptr;
  if (!rest) {
    children = CrPList(m);
  } else if (left) {
    children = CrPList(rest);
    children->next = CrPList(m);
  } else {
    children = CrPList(m);
    children->next = CrPList(rest);
  }
  RPtr S = FillRPtr(children, rest ? 2 : 1, names.B, 1);
  CopyChainFields(S, H, m);
  RPtr top = S;
  // Splits one step in two: S, which holds the real children, takes the less conditioned name, and
  // a unary node above it takes the full one. Without a difference between the names, the extra
  // node would only repeat S, so none is made.
  if (settings._TWO_STEP_MARKOV && settings._MarkovConds) {
    const std::string& less = settings._SKND_MARKOV ? names.N1 : names.N0;
    if (names.B != less) {
      RPstrcpy(S, less);
      top = FillRPtr(CrPList(S), 1, names.B, 1);
      CopyChainFields(top, H, m);
      top->level = static_cast<uint16_t>(H->level + 1);
    }
  }
  return CrPList(top);
}

std::string Lower(std::string_view text) {
  return TOLOWER(std::string(text).c_str());
}

}  // namespace

// ---- Naming helpers.

std::string ImageNontOf(std::string_view text) {
  return std::string(text.substr(0, text.find('-')));
}

std::string ExtNontOf(std::string_view text) {
  std::size_t minus = text.find('-');
  return std::string(minus == std::string_view::npos ? text : text.substr(minus + 1));
}

std::string CondNameOf(std::string_view label) {
  if (ZQUOTE_OR_PRN(label)) return "xyzqt";
  std::string renamed;
  NameAfterRenaming(label, renamed);
  return Lower(renamed);
}

std::string CondNameOfHsis(std::string_view label) {
  return CondNameOf(label);
}

std::string NameOfCh(RPtr node) {
  if (!node) return "XNM";
  if (InZARRAYII(node->label) || ZQUOTE_OR_PRN(node->label)) return Lower(node->label);
  return node->label;
}

// Labels are joined without a separator: NP and S give "-cNPS". Each element must be a
// null-terminated string.
std::string ExtractCompNames(PList list) {
  if (!list) return {};
  std::string out = "-c";
  for (PList cell = list; cell; cell = cell->next) out += static_cast<const char*>(cell->elem);
  return out;
}

// Walks back over n separators; for "a^b^c" and n = 2 it passes the ones at 3 and 1, so start is 2
// and out is "b^c". With n = 3 the third search fails and the whole path is kept.
void GetLexiFromPath(std::string_view path, std::string& out, int n) {
  if (n <= 0) return;
  std::size_t start = 0;  // the whole path unless it has more than n elements
  std::size_t at = path.size();
  for (int elements = 0; elements < n; ++elements) {
    // The test for 0 keeps at - 1 from wrapping round to a search of the whole path again.
    at = at == 0 ? std::string_view::npos : path.rfind('^', at - 1);
    if (at == std::string_view::npos) break;
    if (elements == n - 1) start = at + 1;
  }
  out = path.substr(start);
}

// With _LEN_SUFF_PATH = 2, "s^vp^VB-D" becomes "--%vp-VBD". Dropping the original dashes first
// leaves "-" free to separate elements.
std::string StripHeadPT(std::string_view path) {
  if (settings._LEN_SUFF_PATH <= 0) return {};
  std::string last;
  GetLexiFromPath(path, last, settings._LEN_SUFF_PATH);
  std::string out = "--%";
  for (char c : last) {
    if (c == '-') continue;
    out += c == '^' ? '-' : c;
  }
  return out;
}

// Starts from the label, not the name, so repeated calls do not pile up suffixes. With modifier 1
// the result is the prefix of a chain node name and can also hold the coordination extension, head
// word and parent; otherwise a lexicalized node returns before these. The result is a reference to
// out, so the caller's string must outlive its use.
std::string& MakeHeadedName(RPtr node, std::string& out, int dropAt, int modifier) {
  out = node->label;
  if (dropAt == 1 && !out.empty() && out.back() == '@') out.pop_back();
  if (modifier == 1) out += COORD_EXTENSION(node);
  const std::string path = StripHeadPT(node->path);
  if (path.size() > 2 && !node->pos_tag) out += path;
  if (node->lexicalized) {
    if (modifier != 1) return out;
    out += "-" + node->head_word + "%";
  }
  // The parent pointer is set by Transform2HeadTree before it descends into a child, so it is
  // available when that child's own chains are named.
  if (modifier == 1 && settings._PARENT_COND == 1 && settings._PCondOnModifiers == 1 &&
      node->children && node->parent) {
    out += CondNameOf(node->parent->label);
  }
  return out;
}

std::string WordOf(RPtr word) {
  if (word->unknown) return UnknownWExten(word->label, word->word_number == 1 ? 1 : 0);
  return "xxx" + word->label;
}

std::string WordRepresentationOf(RPtr word) {
  std::string text = WordOf(word);
  if (!text.empty()) text.pop_back();
  return "x" + ShortRepresent(text);
}

std::string ParentInfo(RPtr node, RPtr child, int withName, int withTag, int withWord) {
  std::string out = "!";
  if (withName == 1) out += node->name;
  // The head child has the same tag and word as its parent, so they are added only for a non-head
  // child.
  const bool head = node->head_cell && node->head_cell->elem == child;
  if (!head) {
    if (withTag == 1) out += node->head_tag;
    if (withWord == 1) out += node->head_word;
  }
  return out;
}

// ---- Predicates and small operations.

int POS_TAG(RPtr node) {
  return node && node->pos_tag == 1 ? 1 : 0;
}

int In_Lex_Set(std::string_view label) {
  for (const char* entry : SPEC_LEX_ARRAY) {
    if (label == entry) return 1;
  }
  return 0;
}

// Tests whether an entry occurs anywhere in the text, not whether they are equal: "WRB" matches
// the entry "RB", and "ADVP" matches "ADV".
int InThisArray(const char* const* array, int n, std::string_view text) {
  for (int i = 0; i < n; ++i) {
    if (Contains(text, array[i])) return 1;
  }
  return 0;
}

int InZARRAY(std::string_view text) {
  return InThisArray(ZARRAY, 7, text);
}

int InZARRAYII(std::string_view text) {
  return InThisArray(ZARRAYII, 6, text);
}

int InTakesExtensionArray(std::string_view text) {
  return InThisArray(TakesExtensionArray, 6, text);
}

int InInheritanceArray(std::string_view text) {
  return InThisArray(INHERIT_ARRAY, 3, text) && !Contains(text, "-EMP") ? 1 : 0;
}

int HasSemanticTag(RPtr node) {
  return InThisArray(SEM_ARRAY, 10, node->sem_text);
}

int ToBePerculated(std::string_view text) {
  return !text.empty() && !InZARRAY(text) ? 1 : 0;
}

int ToBeInherited(std::string_view text) {
  if (!ToBePerculated(text)) return 0;
  for (const char* mark : {"-LGS", "-PRD", "-KO"}) {
    if (Contains(text, mark)) return 0;
  }
  return 1;
}

int Is_Modifier_Name(std::string_view text) {
  return Contains(text, "-L@") || Contains(text, "-R@") ? 1 : 0;
}

int CondOnParent(RPtr node) {
  return settings._PARENT_COND == 1 && node && node->children ? 1 : 0;
}

// Holds for a phrase whose children are all part-of-speech nodes; one phrasal or bare word child
// is enough to make it 0.
int IsBaseXP(RPtr node) {
  if (!node || !node->nonterminal || node->pos_tag || !node->children) return 0;
  for (PList cell = node->children; cell; cell = cell->next) {
    if (!ElemAs<RNode>(cell)->pos_tag) return 0;
  }
  return 1;
}

// Returns the label from the mark to its end, so "VBD-WSJ" gives "-WSJ". "-WCL" is tried first and
// wins if both occur, wherever they stand.
std::string WHAT_EXTEN_OF(RPtr node) {
  const std::string& label = node->label;
  if (Contains(label, "EMP")) return {};
  for (const char* mark : {"-WCL", "-WSJ"}) {
    std::size_t at = label.find(mark);
    if (at != std::string::npos) return label.substr(at);
  }
  return {};
}

int ZeroStrToHead(RPtr H, RPtr m, int left) {
  if (H->word_number == -1 || m->word_number == -1) {
    std::fprintf(stderr, "Err: wordnumber in ZeroStrToHead %d   %d\n", H->word_number,
                 m->word_number);
    ShowRPtrss(H);
    Fatal(stderr, "%s", "");
  }
  // Spans are inclusive: with the head at word 5, a left modifier spanning 3 to 4 is adjacent
  // because 4 + 1 = 5, and a right one must start at 6.
  if (left) return H->word_number == m->span_end + 1 ? 1 : 0;
  return m->span_start == H->word_number + 1 ? 1 : 0;
}

// Acts on names containing "EMP" that end in a dash and one digit. The head position drops by one
// if the digit is not beyond it: "NP-EMP-1" with head 2 gives head 1, while "NP-EMP-3" leaves it
// at 2.
void CorrectHeadNums_For_EmptyChs(RPtr node) {
  const std::string& name = node->name;
  const std::size_t n = name.size();
  if (n < 2 || !Contains(name, "EMP") || name[n - 2] != '-' ||
      !std::isdigit(static_cast<unsigned char>(name[n - 1]))) {
    return;
  }
  if (name[n - 1] - '0' <= node->head1) --node->head1;
}

// Lifts lex_mark by one level, from head child to node, so a mark climbs a head chain only if
// nodes are handled bottom-up. It needs head_cell from LexicalizeTree and on_head_path from
// PassPathToAll. The first exit leaves the node's lexicalized field as it was, whereas a head
// without the mark resets it to 0.
int LEX_THIS_NODE(RPtr node) {
  if (Contains(node->head_tag, TRANS_TO_INTERN_REP_OF_POSTAG("npxA")) ||
      (node->pos_tag && !node->on_head_path)) {
    return 0;
  }
  RPtr head = node->head_cell ? ElemAs<RNode>(node->head_cell) : nullptr;
  if (head && head->lex_mark) {
    node->lex_mark = 1;
    node->lexicalized = 1;
    return 1;
  }
  node->lexicalized = 0;
  return 0;
}

void MarkComplements(RPtr node) {
  if (!node->nonterminal || node->pos_tag) return;
  int position = 0;
  // One state variable serves all children of the node, so they must be tested from left to right;
  // positions count from 1.
  int16_t state = 0;
  for (PList cell = node->children; cell; cell = cell->next) {
    RPtr child = ElemAs<RNode>(cell);
    if (IsCompOrAdjunct(node->label, child->label, ++position, node->child_count, state)) {
      child->complement = 1;
      node->has_complement = 1;
    }
  }
}

// The extension starts at the first dash, so "NP-LOC-2" yields "-LOC-2". A label without a dash
// leaves an earlier extension in place, and a ZARRAY match in either text clears it.
void UpdateExtensionOf(RPtr node) {
  std::size_t minus = node->label.find('-');
  if (minus != std::string::npos) node->extension = node->label.substr(minus);
  if (InZARRAY(node->extension) || InZARRAY(node->label)) node->extension.clear();
}

// Reaches only one level down, because LexicalizeTree has already finished the head child when
// this runs. Location, time and direction marks are copied whole; for "-WSJ" on a verbal head only
// that mark is passed.
void PassNameExtenToCh(RPtr node) {
  if (node->coord != 1 || node->pos_tag || node->extension.empty() || !node->children) return;
  RPtr head = HeadChildOf(node);
  if (!head) return;
  if (InInheritanceArray(node->extension)) {
    std::fprintf(stderr, "COORD INHERIT: copied extension %s from %s to %s\n",
                 node->extension.c_str(), node->label.c_str(), head->label.c_str());
    head->extension = node->extension;
    head->name += node->extension;
    head->label += node->extension;
  } else if (Contains(node->extension, "-WSJ") && Contains(head->label, "VB")) {
    std::fprintf(stderr, "WSJ INHERIT: copied extension %s from %s to %s\n", "-WSJ",
                 node->label.c_str(), head->label.c_str());
    head->extension += "-WSJ";
    head->name += "-WSJ";
    head->label += "-WSJ";
  }
}

void PassExtenToCOORDCh(RPtr node) {
  if (node->coord <= 0 || node->pos_tag || node->extension.empty()) return;
  const std::string base = ExtractBaseName(node->label);
  for (PList cell = node->children; cell; cell = cell->next) {
    RPtr child = ElemAs<RNode>(cell);
    // Only children with the node's own base category qualify. A head child that PassNameExtenToCh
    // has just extended already contains the text and is skipped, which prevents doubling.
    if (Contains(child->label, node->extension) || ExtractBaseName(child->label) != base ||
        !ToBeInherited(node->extension)) {
      continue;
    }
    if (child->extension.empty()) {
      // Puts the lexicographically greater extension first, so the order does not depend on which
      // node supplied which: "-TMP" on the child with "-LOC" on the node, and the reverse, both
      // give "-TMP-LOC".
      child->extension = node->extension;
    } else if (child->extension > node->extension) {
      child->extension += node->extension;
    } else {
      child->extension = node->extension + child->extension;
    }
    const std::string old_label = child->label;
    child->name = ExtractBaseName(child->label) + child->extension;
    child->label = node->name;
    std::fprintf(stderr, "COORD-CH: copied extension %s from %s to %s\n", node->extension.c_str(),
                 node->label.c_str(), old_label.c_str());
  }
}

// ---- Main operations.

void LexicalizeTree(RPtr node) {
  if (!node) return;
  CorrectHeadNums_For_EmptyChs(node);
  // Comes after the correction above, which can lower a head position of 1 to 0.
  if (node->head1 < 1) node->head1 = 1;
  if (!node->nonterminal) return;
  UpdateExtensionOf(node);
  // Base case of the upward pass: a part-of-speech node must have a word as its first child, and
  // its span is that single word. Its path is its own label, which becomes the last element of the
  // paths above it.
  if (node->pos_tag) {
    RPtr word = ElemAs<RNode>(node->children);
    node->word_number = node->span_start = node->span_end = word->word_number;
    node->head_cell = node->children;
    node->head_pos_text = node->label;
    node->head_tag = node->label;
    node->path = node->label;
    node->head_word = WordOf(word);
  } else {
    if (node->head1 > node->child_count) {
      std::fprintf(stderr,
                   "Warning: %s has %d child head (max is %d) ? in tree %d: head number changed "
                   "to %d\n",
                   node->label.c_str(), node->head1, node->child_count, settings.Tnumber,
                   node->head1 - 1);
      --node->head1;
    }
    for (PList cell = node->children; cell; cell = cell->next) {
      RPtr child = ElemAs<RNode>(cell);
      LexicalizeTree(child);
      if (cell == node->children) node->span_start = child->span_start;
      if (!cell->next) node->span_end = child->span_end;
    }
    if (RPtr head = HeadChildOf(node)) {
      node->head_tag = head->head_tag;
      node->head_word = head->head_word;
      node->head_text = head->head_text;
      node->word_number = head->word_number;
      // A node with the same label as its head adds no element, so NP over a head NP does not
      // lengthen the path. Otherwise, if renaming only lower-cases, S over VP over VBD gives
      // "s^vp^VBD".
      node->path = node->label != head->label
                       ? ImageNontOf(CondNameOf(node->label)) + "^" + head->path
                       : head->path;
    }
    // These may change the children's labels, so they run after the path has compared labels and
    // before MarkComplements reads them.
    PassNameExtenToCh(node);
    PassExtenToCOORDCh(node);
    if (PList cell = NthCell(node, node->head1)) {
      node->head_cell = cell;
      node->head_pos_text = ElemAs<RNode>(cell)->head_pos_text;
    }
  }
  MarkComplements(node);
}

void PassPathToAll(RPtr root) {
  if (!root) return;
  root->inherited2 = 1;
  // Parents must be visited before children, since each node hands its already updated path to its
  // head. If the root has "s^vp^VBD", the head VP receives the same text in place of "vp^VBD"; the
  // part-of-speech node keeps its own label as path.
  MapOnRootsTopDownWP(
      root,
      [](RPtr node, RPtr parent) {
        if (!node->head_cell) return;
        RPtr head = ElemAs<RNode>(node->head_cell);
        if (!head->pos_tag) head->path = node->path;
        head->on_head_path = 1;
        if (node->inherited1) head->inherited1 = node->inherited1;
        if (node->inherited2) head->inherited2 = node->inherited2;
        if (parent) node->has_siblings = parent->child_count > 1 ? 1 : 0;
      },
      0);
}

// A trailing "_" marks a word, which keeps its name. The headed name is stored in name only, so
// label stays available to the later chain naming.
void GenPosTagsFirst(RPtr tree) {
  MapOnRootsWP(
      tree,
      [](RPtr node) {
        if (!node->name.empty() && node->name.back() == '_') return;
        std::string name;
        node->name = MakeHeadedName(node, name, 0, 0);
      },
      0);
}

void Add_Start_STOP(RPtr node) {
  if (!settings._Extend_w_Start_Stop || !node) return;
  if (!node->children) {
    std::fprintf(stderr, "Err: Add_Start... \n");
    return;
  }
  auto tag = [](const char* label) {
    RPtr word = FillRPtr(nullptr, 0, std::string(label) + "_", 0);
    RPtr pos = FillRPtr(CrPList(word), 1, label, 1);
    // Makes Transform2HeadTree treat the new node as a preterminal and not descend into it.
    pos->pos_tag = 1;
    return pos;
  };
  PList start = CrPList(tag("xxxstart"));
  start->next = node->children;
  node->children = start;
  PL_Last_Of(node->children)->next = CrPList(tag("xxxstop"));
  node->child_count = static_cast<uint16_t>(node->child_count + 2);
  // The start node shifts the existing children right by one. Since the symbols are the outermost
  // children, they become the farthest modifiers when chains are built afterwards.
  ++node->head1;
}

void TestTransformation(RPtr node) {
  MapOnRootsWP(
      node,
      [](RPtr n) {
        // With two-step chains, MakeLinear deliberately creates a unary node over a chain node, so
        // the check does not apply.
        if (n->child_count != 1 || !n->children || settings._TWO_STEP_MARKOV) return;
        if (!Is_Modifier_Name(ElemAs<RNode>(n->children)->name)) return;
        std::fprintf(stderr, "Err: A->B-L@ or  A->B-R@ unaries !!\n");
        ShowRPtrss(n);
        Fatal(stderr, "%s", "");
      },
      0);
}

// Handles the children before regrouping its own list, so the recursion sees the original children
// and not the new chain nodes. The parent link and the parent suffix are set before descending
// because the child's own chain names may use them.
void Transform2HeadTree(RPtr node) {
  if (!node || !node->nonterminal || node->pos_tag) return;
  for (PList cell = node->children; cell; cell = cell->next) {
    RPtr child = ElemAs<RNode>(cell);
    if (CondOnParent(child) && !child->pos_tag) {
      child->name += CondNameOf(ImageNontOf(node->label));
      child->parent = node;
    }
    Transform2HeadTree(child);
    if (node->needs_at && node->name.find('@') == std::string::npos) node->name += '@';
  }
  if (!settings.TranformToMarkov || !node->children) return;
  const int h = node->head1;
  if (h < 1 || h > node->child_count) {
    Fatal(stderr, "Err: %s has %d child head ?\n", node->name.c_str(), h);
  }
  // Fetched before the list is cut, because the head can no longer be reached from node->children
  // once the cell before it is detached. Likewise, right is saved before the head's next pointer
  // is cleared.
  PList head_cell = NthCell(node, h);
  node->head_cell = head_cell;
  PList left = nullptr;
  if (h > 1) {
    left = node->children;
    NthCell(node, h - 1)->next = nullptr;
  }
  PList right = head_cell->next;
  head_cell->next = nullptr;
  int nl = 0, nr = 0;
  PList left_chain = MakeLeftLinearWComp(left, node, nl);
  PList right_chain = MakeRightLinearWComp(right, node, nr);
  // Rejoins the pieces as left chain, head, right chain, reusing the head's cell so head_cell
  // stays valid. With head 3 of 5 children, two modifiers on each side become one chain node each,
  // leaving 3 children with the head at 2.
  head_cell->next = right_chain;
  if (left_chain) {
    PL_Last_Of(left_chain)->next = head_cell;
    node->children = left_chain;
  } else {
    node->children = head_cell;
  }
  node->child_count = static_cast<uint16_t>(nl + nr + 1);
  node->head1 = static_cast<int16_t>(nl + 1);
  if (node->child_count > 5) {
    std::fprintf(stderr, "LARGE: %d in tree %d\n", node->child_count, settings.Tnumber);
  }
}

PList MakeRightLinear(PList list, RPtr H, RPtr second_prev, RPtr prev, PList& stack) {
  return MakeLinear(list, H, second_prev, prev, stack, false);
}

PList MakeLeftLinear(PList list, RPtr H, RPtr second_prev, RPtr prev, PList& stack) {
  return MakeLinear(list, H, second_prev, prev, stack, true);
}

}  // namespace vartok::heads
