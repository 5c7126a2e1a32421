// cfgtree: coded CFG trees.  The forms are described in cfgtree.h and docs/tree-forms.md.
#include "cfgtree.h"

#include <array>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>

#include "BigramProduction.h"
#include "StripNodeHead.h"
#include "SubtreeStore.h"
#include "SymbolHTables.h"
#include "language_specific.h"

namespace vartok {

TreeNodesRec tree = {0, nullptr};
// Holds the same text as kSentenceStart, which decode_cfg and ResetCfgTreeState assign. If the two
// differ, the first symbols collected get another left context than those of later trees.
std::string rm_pos_2_left = "XXXSENSTART";

namespace {

constexpr const char* kSentenceStart = "XXXSENSTART";
constexpr const char* kUnknownWord = "xxxunknown_";

bool sss_over_extension_stored = false;  // the one-time "sss" over "sss@" subtree
int decode_nesting_depth = 0;               // nesting of decode_cfgnodes

// Built once from CharInSymbol, so the reading loops do an array lookup per character while the
// rule for label characters stays in one function.
const std::array<bool, 256> kLabelChar = [] {
  std::array<bool, 256> table{};
  for (int c = 0; c < 256; ++c) table[c] = CharInSymbol(c) != 0;
  return table;
}();

bool IsLabelChar(int c) {
  return c != EOF && kLabelChar[static_cast<unsigned char>(c)];
}
bool IsSpace(int c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}
bool IsLetter(int c) {
  return c != EOF && std::isalpha(static_cast<unsigned char>(c));
}
bool HasUnderscore(const char* label) {
  return label && std::strchr(label, '_');
}

// The whole text is a number (strtod's syntax).
bool ParseNumber(const std::string& text, double* value) {
  // The end pointer must reach the full length, so "2x" is refused, as is a text with an embedded
  // null character. On failure *value is left untouched, and callers rely on this to keep their
  // preset 1.0.
  if (text.empty()) return false;
  char* end = nullptr;
  double number = std::strtod(text.c_str(), &end);
  if (end != text.c_str() + text.size()) return false;
  *value = number;
  return true;
}

CfgNode* MakeNode(const char* label, double address) {
  CfgNode* node = TNEW_CFGNODE();
  node->label = tstrdup(label);
  node->address = address;
  return node;
}

// A node without children: a terminal when its label contains "_".
void MakeLeaf(CfgNode* node) {
  // Relies on TNEW_CFGNODE having zeroed the node: ppn is written just for a terminal and
  // otherwise stays 0.
  node->child_count = 0;
  node->children = nullptr;
  if (HasUnderscore(node->label)) {
    node->kind = 2;
    node->ppn = 1;
  } else {
    node->kind = 1;
  }
}

SymTab* GlobalTable() {
  return Ptr2GlobalSymTab();
}

Symbol* AddGlobal(const std::string& name) {
  return Add_Symbol(GlobalTable(), name.c_str(), globals.TreeFreq);
}

// A subtree of one node over leaves with the given labels, counters set as the reader
// sets them.
SubNode* SmallSubtree(const std::string& label, std::initializer_list<std::string> leaves) {
  // The leaves are built with no children of their own, so the depth is 1 and both the frontier
  // and the open sites equal the number of leaves.
  int n = static_cast<int>(leaves.size());
  SubNode* top = make_subnode(label.c_str(), n);
  int j = 0;
  for (const std::string& leaf : leaves) top->children[j++].reset(make_subnode(leaf.c_str(), 0));
  top->depth = 1;
  top->frontier = n;
  top->open_sites = n;
  return top;
}

void Store(SubNode* subtree, double weight) {
  uint8_t flag = 0;
  add_subtree(subtree, &flag, weight);
}

double ArtificialWeight() {
  // Grows with the square of the tree's frequency: a TreeFreq of 10 gives 2e-7 * 100 = 2e-5.
  // TreeFreq must therefore be set before any node of the tree is decoded.
  return 2e-7 * globals.TreeFreq * globals.TreeFreq;
}

// ---- The reader of the coded form with the symbol collection and subtree extraction.

void SkipWhite(FILE* file) {
  int c;
  while ((c = getc_unlocked(file)) != EOF && IsSpace(c)) {
  }
  if (c != EOF) ungetc(c, file);
}

// Appends label characters to `label` and returns the character that ended it (read).
int ReadLabelRun(FILE* file, std::string& label) {
  int c;
  while ((c = getc_unlocked(file)) != EOF && kLabelChar[static_cast<unsigned char>(c)]) {
    label.push_back(static_cast<char>(c));
  }
  return c;
}

// "%u" of the child count: leading white space, then digits.  A count without digits is
// 0; the caller's checks then stop at the character that follows.
unsigned ReadCount(FILE* file) {
  SkipWhite(file);
  unsigned num = 0;
  int c;
  while ((c = getc_unlocked(file)) != EOF && c >= '0' && c <= '9') {
    // Digits past this bound are read but no longer added, so a long count cannot overflow.
    // "99999" stops at 9999, which is still far above 95 and fails the caller's check.
    if (num <= 1000) num = num * 10 + static_cast<unsigned>(c - '0');
  }
  if (c != EOF) ungetc(c, file);
  return num;
}

// Reading a node whose label has been read and whose label-ending character is `ch`.
CfgNode* DecodeNodeRest(FILE* file, const std::string& text, int ch, double address,
                        CfgNode* parent) {
  // The depth is tested before the guard counts this node, so MAX_TREE_DEPTH nodes may be open at
  // once. The guard lowers the count again on return, which lets siblings reuse the same levels.
  if (decode_nesting_depth >= MAX_TREE_DEPTH) {
    Fatal(stderr, "Error: tree nested deeper than %d levels\n", MAX_TREE_DEPTH);
  }
  struct DepthGuard {
    DepthGuard() { ++decode_nesting_depth; }
    ~DepthGuard() { --decode_nesting_depth; }
  } guard;

  CfgNode* node = MakeNode(text.c_str(), address);
  const char* label = node->label;
  // Must run before the children are read: rm_pos_2_left still names the tag to the left of this
  // node here, and the preterminals below will overwrite it.
  if (globals.ReadMode == 1) Store_SymbolsIn_GlobTab(node);
  if (!globals.SkipRootAdditions && globals.ReadMode == 2 && !globals.RootSymbolOnly &&
      !HasUnderscore(label)) {
    GenerateMultipleSens(label, 1);
  }
  if (ch == '(') {
    uint8_t ppn = Is_A_PPN_Node(node) ? 1 : 0;
    unsigned num = ReadCount(file);
    // Checked before the count is narrowed to 16 bits and used as an array size. It also keeps
    // child addresses distinct, because a child index stays below the factor 96 in ChAddress.
    VT_ASSERT(95 >= num);
    node->kind = 1;
    node->child_count = static_cast<uint16_t>(num);
    node->children = static_cast<CfgNode**>(talloc(num * sizeof(CfgNode*)));
    for (unsigned j = 0; j < num; ++j) {
      getc_unlocked(file);  // the separator, ":" or ","
      // The address encodes the path from the root: the children of root 1 get 96 and 97, and the
      // second child of node 97 gets 97 * 96 + 1 = 9313.
      CfgNode* child = decode_cfgnodes(file, ChAddress(address, static_cast<int>(j)), node);
      node->children[j] = child;
      // A single child without ppn clears the flag for this node, and through it for the
      // ancestors.
      if (!child->ppn) ppn = 0;
    }
    node->ppn = ppn;
    ch = getc_unlocked(file);
    if (ch != ')') {
      std::fflush(stdout);
      std::fprintf(stderr, "Error: character is %c\n", ch);
      VT_ASSERT(ch == ')');
    }
    // Looks at the first child alone: when it is a leaf, the label is compared with it as tag
    // against word, and the error subtrees for this label are stored.
    if (globals.ReadMode == 2 && num > 0 && node->children[0]->child_count == 0) {
      if (Q_POSTAG_EQ_WORD(label, node->children[0]->label) == 1) node->pos_eq_word = 1;
      GenerateErrorTgrams(label);
    }
    // An explicit "(0)" ends up with a null children pointer like any other leaf, so code that
    // tests the pointer sees one form.
    if (num == 0) node->children = nullptr;
  } else {
    // The character belongs to the parent, which reads it next as its separator or its ")".
    if (ch != EOF) ungetc(ch, file);
    MakeLeaf(node);
  }
  // Set after the children, so it affects nodes further right. In s(2:np(1:john_),vp(1:walks_))
  // the node np is collected with "XXXSENSTART" as left context, and vp with "np".
  if (ispostag(node)) rm_pos_2_left = label;
  // Both calls need the finished children array, so they come last. Nodes are thus handled
  // bottom-up, each child before its parent, while the parent passed to make_subtrees is still
  // being filled.
  if (globals.ReadMode == 1) {
    Make_XPRIOR_Rule(node);
  } else if (globals.ReadMode == 2) {
    make_subtrees(node, parent);
  }
  return node;
}

// ---- The readers of the converter's forms.

// Printable form of a text for messages: bytes below 32, 127 and 255 as \xHH.
std::string Shown(std::string_view text) {
  std::string out;
  for (unsigned char c : text) {
    if (c < 32 || c == 127 || c == 255) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    } else {
      out.push_back(static_cast<char>(c));
    }
  }
  return out;
}

std::string ShownChar(int c) {
  if (c == EOF) return "the end of the input";
  char text[2] = {static_cast<char>(c), '\0'};
  return "\"" + Shown(std::string_view(text, 1)) + "\"";
}

// Recursive-descent readers for the bracketed, coded and Penn forms. They look one character
// ahead: label and token readers return the character that ended the text, already consumed, and
// the caller must deal with it or put it back. Errors end the process in Fail, so no method has to
// unwind partial state. The object serves one tree; the position for messages lives in the holder
// and carries on to the next tree.
class FormReader {
 public:
  FormReader(FILE* file, CfgTree* holder) : file_(file), tree_(holder) {}

  // The format attribute counts the hidden object argument as number 1, hence 2 and 3. Text beyond
  // the buffer is cut off by vsnprintf.
  [[noreturn]] void Fail(const char* format, ...) __attribute__((format(printf, 2, 3))) {
    char what[1200];
    va_list args;
    va_start(args, format);
    std::vsnprintf(what, sizeof what, format, args);
    va_end(args);
    Fatal(stderr, "Error: %s, tree %d, line %ld: %s\n", tree_->source.c_str(), tree_->tree_number,
          tree_->line, what);
  }

  int Get() {
    int c = getc_unlocked(file_);
    if (c == '\n') ++tree_->line;
    return c;
  }
  void Unget(int c) {
    if (c == EOF) return;
    // Undoes the count made by Get; the newline will be read and counted again, so the line in
    // messages stays right.
    if (c == '\n') --tree_->line;
    ungetc(c, file_);
  }
  // Skips white space; returns the first other character (read).
  int NextNonSpace() {
    int c;
    while ((c = Get()) != EOF && IsSpace(c)) {
    }
    return c;
  }
  void CheckInput() {
    // getc reports EOF both at the real end and on a read error. Without this test a failed read
    // would look like the normal end of the trees.
    if (std::ferror(file_)) Fail("cannot read the input: %s", std::strerror(errno));
  }

  // Label characters from `first` on into label_; returns the character that ended them.
  int ReadLabel(int first) {
    label_.clear();
    int c = first;
    while (IsLabelChar(c)) {
      // Tested before the character is added, so a label of exactly MAX_LABEL_LENGTH characters
      // passes and one more fails.
      if (label_.size() == MAX_LABEL_LENGTH) {
        Fail("the label \"%.40s...\" is longer than %zu characters", Shown(label_).c_str(),
             MAX_LABEL_LENGTH);
      }
      label_.push_back(static_cast<char>(c));
      c = Get();
    }
    return c;
  }

  void Enter(int depth) {
    // The root is depth 0, so depths 0 to 999 are accepted.
    if (depth >= MAX_TREE_DEPTH) Fail("the tree is nested deeper than %d levels", MAX_TREE_DEPTH);
  }

  // Position of the next child of the node whose children begin at `start`.
  unsigned NextChild(std::size_t start, const char* label) {
    // The children collected so far occupy the end of scratch_, so their number is the index of
    // the next one. Index 94 is the last accepted; a 96th child fails at j = 95.
    std::size_t j = scratch_.size() - start;
    if (j >= static_cast<std::size_t>(MAX_CFG_CHILDREN)) {
      Fail("the node \"%s\" has more than %d children", Shown(label).c_str(), MAX_CFG_CHILDREN);
    }
    return static_cast<unsigned>(j);
  }

  // Moves the children collected since `start` into the node.
  void FinishChildren(CfgNode* node, std::size_t start) {
    // Everything above `start` must be a direct child of this node. That holds because each nested
    // call has already moved its own children out.
    std::size_t n = scratch_.size() - start;
    if (n == 0) {
      MakeLeaf(node);
      return;
    }
    node->kind = 1;
    node->child_count = static_cast<uint16_t>(n);
    node->children = static_cast<CfgNode**>(talloc(n * sizeof(CfgNode*)));
    std::memcpy(node->children, scratch_.data() + start, n * sizeof(CfgNode*));
    // Cuts the stack back to the parent's part, ready for the parent to push this node as its next
    // child.
    scratch_.resize(start);
  }

  // ---- bracketed form
  double ReadBracketedTree() {
    int c = NextNonSpace();
    if (c == EOF) {
      CheckInput();
      // The null root is the sure sign of the end, since a tree may also carry a written frequency
      // of 0.
      return 0.0;
    }
    ++tree_->tree_number;
    double frequency = 1.0;
    // A letter can open a functor word and "(" opens a node, so anything else is taken as a
    // frequency. The loop also stops at "(", so "2(s,[])." needs no blank after the number.
    if (c != '(' && !IsLetter(c)) {
      std::string number;
      while (c != EOF && !IsSpace(c) && c != '(') {
        number.push_back(static_cast<char>(c));
        c = Get();
      }
      if (!ParseNumber(number, &frequency)) {
        Fail("expected a tree or a frequency, found \"%.40s\"", Shown(number).c_str());
      }
      if (IsSpace(c)) c = NextNonSpace();
    }
    CfgNode* root = BracketedNode(c, 1.0, 0);
    c = NextNonSpace();
    if (c != '.') Fail("expected \".\" after the tree, found %s", ShownChar(c).c_str());
    tree_->root = root;
    tree_->frequency = frequency;
    return frequency;
  }

  // Takes the node's first character already read, and returns with the node's ")" consumed. What
  // follows is left to the caller: a separator among children, or the "." after the root.
  CfgNode* BracketedNode(int c, double address, int depth) {
    Enter(depth);
    if (IsLetter(c)) {  // a functor word such as "tree"
      while (c != EOF && (std::isalnum(static_cast<unsigned char>(c)) || c == '_')) c = Get();
    }
    if (c != '(') Fail("expected \"(\" to begin a node, found %s", ShownChar(c).c_str());
    c = ReadLabel(NextNonSpace());
    if (label_.empty()) Fail("expected a label after \"(\", found %s", ShownChar(c).c_str());
    CfgNode* node = MakeNode(label_.c_str(), address);
    if (IsSpace(c)) c = NextNonSpace();
    if (c != ',') {
      Fail("expected \",\" after the label \"%s\", found %s", Shown(node->label).c_str(),
           ShownChar(c).c_str());
    }
    c = NextNonSpace();
    if (c != '[') {
      Fail("expected \"[\" after \"(%s,\", found %s", Shown(node->label).c_str(),
           ShownChar(c).c_str());
    }
    // An index rather than a pointer, because the nested calls push to the same vector and may
    // make it reallocate.
    std::size_t start = scratch_.size();
    c = NextNonSpace();
    if (c != ']') {
      for (;;) {
        unsigned j = NextChild(start, node->label);
        CfgNode* child = BracketedNode(c, ChAddress(address, static_cast<int>(j)), depth + 1);
        // Pushed after the child is complete; pushed earlier, it would lie in the range the child
        // takes for its own children.
        scratch_.push_back(child);
        c = NextNonSpace();
        if (c == ']') break;
        if (c != ',') {
          Fail("expected \",\" or \"]\" among the children of \"%s\", found %s",
               Shown(node->label).c_str(), ShownChar(c).c_str());
        }
        c = NextNonSpace();
      }
    }
    FinishChildren(node, start);
    c = NextNonSpace();
    if (c != ')') {
      Fail("expected \")\" to close \"%s\", found %s", Shown(node->label).c_str(),
           ShownChar(c).c_str());
    }
    return node;
  }

  // ---- coded form with frequency
  void ReadCodedTree() {
    int c = NextNonSpace();
    if (c == EOF) {
      CheckInput();
      return;
    }
    ++tree_->tree_number;
    double frequency = 1.0;
    c = ReadLabel(c);
    double number = 0.0;
    // A newline right after the number does not qualify, so a number alone on its line falls
    // through with label_ intact.
    if ((c == ' ' || c == '\t') && ParseNumber(label_, &number)) {
      // A number before a tree on the same line is its frequency; a number alone on its
      // line is a tree of one node.
      while (c == ' ' || c == '\t') c = Get();
      // For "2 s(1:a_)" label_ is first "2", then c reaches "s", the frequency becomes 2 and
      // label_ is read anew as "s". For "2" followed by blanks and a newline, label_ stays "2" and
      // becomes the single node, with frequency 1.0.
      if (c != '\n' && c != '\r' && c != EOF) {
        frequency = number;
        c = ReadLabel(c);
      }
    }
    if (label_.empty()) Fail("expected a tree, found %s", ShownChar(c).c_str());
    tree_->root = CodedNodeRest(c, 1.0, 0);
    tree_->frequency = frequency;
  }

  // The node whose label is in label_ and whose label-ending character is c.
  CfgNode* CodedNodeRest(int c, double address, int depth) {
    Enter(depth);
    // Copies label_ into the arena at once, because reading the children overwrites it. The
    // messages below use node->label for the same reason.
    CfgNode* node = MakeNode(label_.c_str(), address);
    if (c != '(') {
      // Hands the character back so that the parent's Get finds its separator or ")" there. For a
      // one-node tree the newline goes back to the input and is skipped when the next tree is
      // read.
      Unget(c);
      MakeLeaf(node);
      return node;
    }
    unsigned count = 0;
    int digits = 0;
    // The digits must follow "(" directly; white space is refused here. On leaving the loop c is
    // the character after the count, which the first pass below checks as the ":" separator.
    while ((c = Get()) != EOF && c >= '0' && c <= '9') {
      if (count <= 1000) count = count * 10 + static_cast<unsigned>(c - '0');
      ++digits;
    }
    if (digits == 0) {
      Fail("expected the child count after \"%s(\", found %s", Shown(node->label).c_str(),
           ShownChar(c).c_str());
    }
    if (count > static_cast<unsigned>(MAX_CFG_CHILDREN)) {
      Fail("the node \"%s\" has more than %d children", Shown(node->label).c_str(),
           MAX_CFG_CHILDREN);
    }
    std::size_t start = scratch_.size();
    for (unsigned j = 0; j < count; ++j) {
      char separator = j == 0 ? ':' : ',';
      if (c != separator) {
        Fail("expected \"%c\" before child %u of \"%s\", found %s", separator, j + 1,
             Shown(node->label).c_str(), ShownChar(c).c_str());
      }
      c = ReadLabel(Get());
      if (label_.empty()) {
        Fail("expected child %u of \"%s\", found %s", j + 1, Shown(node->label).c_str(),
             ShownChar(c).c_str());
      }
      scratch_.push_back(CodedNodeRest(c, ChAddress(address, static_cast<int>(j)), depth + 1));
      c = Get();
    }
    if (c != ')') {
      Fail("expected \")\" after %u children of \"%s\", found %s", count,
           Shown(node->label).c_str(), ShownChar(c).c_str());
    }
    FinishChildren(node, start);
    return node;
  }

  // ---- Penn style
  void ReadPennTree() {
    int c = NextNonSpace();
    if (c == EOF) {
      CheckInput();
      return;
    }
    ++tree_->tree_number;
    if (c != '(') {
      std::string text;
      // Collects at most 40 characters, just enough to show in the message.
      while (c != EOF && !IsSpace(c) && text.size() < 40) {
        text.push_back(static_cast<char>(c));
        c = Get();
      }
      Fail("expected \"(\" to begin a tree, found \"%s\"", Shown(text).c_str());
    }
    tree_->root = PennNode(1.0, 0, true);
  }

  // A Penn token from `first` on: up to white space, "(", ")" or the end.
  int ReadPennToken(int first) {
    token_.clear();
    int c = first;
    while (c != EOF && !IsSpace(c) && c != '(' && c != ')') {
      if (token_.size() == MAX_LABEL_LENGTH) {
        Fail("the token \"%.40s...\" is longer than %zu characters", Shown(token_).c_str(),
             MAX_LABEL_LENGTH);
      }
      token_.push_back(static_cast<char>(c));
      c = Get();
    }
    return c;
  }

  // The token as a label of the tree forms (with "_" appended for a word).
  void PennLabel(bool word) {
    // White space and brackets have already ended the token, and PtbLabel renames "," and ":".
    // This loop stops what remains of the characters a label may not hold.
    for (unsigned char b : token_) {
      if (!IsSpace(b) && b != '\0' && b != 0xFF) continue;
      Fail("the %s \"%s\" has a character the symbol tables refuse (byte %d)",
           word ? "word" : "label", Shown(token_).c_str(), b);
    }
    label_ = PtbLabel(token_);
    if (word) label_.push_back('_');
    // Checked again although the token was within the limit: each "," or ":" grows to three
    // characters and a word gains "_". A word of 917 characters therefore fails at 918.
    if (label_.size() > MAX_LABEL_LENGTH) {
      Fail("the %s \"%.40s...\" is longer than %zu characters", word ? "word" : "label",
           Shown(token_).c_str(), MAX_LABEL_LENGTH);
    }
  }

  // After "(": the node, up to and including its ")".
  CfgNode* PennNode(double address, int depth, bool top) {
    Enter(depth);
    int c = NextNonSpace();
    if (c == '(') {
      if (!top) Fail("a bracket without a label inside the tree");
      // The outer bracket makes no node of its own: the inner tree keeps the same address, and the
      // bracket counts towards the nesting depth alone. Passing true lets several such brackets
      // enclose one tree.
      CfgNode* inner = PennNode(address, depth + 1, true);
      c = NextNonSpace();
      if (c == '(') Fail("an outer bracket without a label holds more than one tree");
      if (c != ')')
        Fail("expected \")\" to close the outer bracket, found %s", ShownChar(c).c_str());
      return inner;
    }
    if (c == ')') Fail("empty brackets \"()\"");
    if (c == EOF) Fail("the input ends inside a tree");
    c = ReadPennToken(c);
    PennLabel(false);
    CfgNode* node = MakeNode(label_.c_str(), address);
    std::size_t start = scratch_.size();
    for (;;) {
      // Each pass starts with c as the unread remainder of the previous step: the character that
      // ended the label or word, or the one after a child's ")". Skipping white space here covers
      // these cases alike.
      if (IsSpace(c)) c = NextNonSpace();
      if (c == ')') break;
      if (c == EOF) Fail("the input ends inside the node \"%s\"", Shown(node->label).c_str());
      unsigned j = NextChild(start, node->label);
      if (c == '(') {
        scratch_.push_back(PennNode(ChAddress(address, static_cast<int>(j)), depth + 1, false));
        c = Get();
      } else {
        // The token cannot be empty, since white space, brackets and the end were handled above;
        // each pass therefore consumes input.
        c = ReadPennToken(c);
        PennLabel(true);
        CfgNode* word = MakeNode(label_.c_str(), ChAddress(address, static_cast<int>(j)));
        MakeLeaf(word);
        scratch_.push_back(word);
      }
    }
    FinishChildren(node, start);
    return node;
  }

 private:
  FILE* file_;
  CfgTree* tree_;
  std::string label_;
  std::string token_;
  // One stack shared by all nesting levels and kept between trees, so its memory is reused. In
  // s(2:np(1:john_),vp(1:walks_)) it holds john_, then np, then np and walks_, then np and vp, and
  // is empty once s has taken its children.
  static std::vector<CfgNode*> scratch_;  // children being collected, all levels
};

std::vector<CfgNode*> FormReader::scratch_;

void BeginTree(CfgTree* holder) {
  // The lists point to nodes of the previous tree, so they go before a new one is read. The
  // frequency, tree number and line are kept, which lets the counters run through the whole input.
  ClearTreeNodesArr(holder);
  holder->root = nullptr;
}

// ---- Writers.

void PutText(FILE* file, const char* text) {
  fputs_unlocked(text, file);
}

void PutCount(FILE* file, unsigned n) {
  char digits[12];
  // to_chars writes no terminating null, so the length comes from the returned pointer. Twelve
  // bytes are enough for the ten digits of a 32-bit count.
  auto result = std::to_chars(digits, digits + sizeof digits, n);
  fwrite_unlocked(digits, 1, static_cast<std::size_t>(result.ptr - digits), file);
}

}  // namespace

// ---- Nodes.

CfgNode* TNEW_CFGNODE() {
  CfgNode* node = static_cast<CfgNode*>(talloc(sizeof(CfgNode)));
  *node = CfgNode{};
  return node;
}

int ispostag(const CfgNode* node) {
  if (!node || node->child_count != 1 || !node->children) return 0;
  return HasUnderscore(node->children[0]->label) ? 1 : 0;
}

int CharInSymbol(int c) {
  // The cast maps EOF to 0xFF and a negative char to its byte value. EOF is thus refused like the
  // byte 0xFF.
  unsigned char b = static_cast<unsigned char>(c);
  switch (b) {
    case '(':
    case ')':
    case ',':
    case ':':
    case '\0':
    case 0xFF:
      return 0;
    default:
      return (b == ' ' || (b >= '\t' && b <= '\r')) ? 0 : 1;
  }
}

int CharInSpecialSet(int c) {
  unsigned char b = static_cast<unsigned char>(c);
  // strchr also finds the terminating null of the set, so the null character has to be excluded
  // separately.
  return std::strchr("(),.:_", b) && b != '\0' ? 1 : 0;
}

std::string ImageNontOfStr(const char* text, int kind) {
  if (!text) return {};
  // A terminal is a word, and its hyphens are part of it: "well-known_" stays whole, while the
  // nonterminal "np-john" gives "np".
  if (kind == 2) return text;
  const char* minus = std::strchr(text, '-');
  return minus ? std::string(text, minus) : std::string(text);
}

std::string ImageNontOf(const CfgNode* node) {
  if (!node) return {};
  return ImageNontOfStr(node->label, node->kind);
}

// ---- The coded form with symbol collection and subtree extraction.

CfgNode* decode_cfgnodes(FILE* file, double address, CfgNode* parent) {
  std::string label;
  int ch = ReadLabelRun(file, label);
  return DecodeNodeRest(file, label, ch, address, parent);
}

void decode_cfg(FILE* file, CfgTree* holder) {
  BeginTree(holder);
  rm_pos_2_left = kSentenceStart;
  std::string label;
  int ch = getc_unlocked(file);
  if (!IsLetter(ch)) {
    // A frequency: a number and the white space after it.  Text that is no number is the
    // root's label, and the tree gets frequency 1.0.
    if (ch != EOF) ungetc(ch, file);
    SkipWhite(file);
    ch = ReadLabelRun(file, label);
    double frequency = 1.0;
    // A number counts as a frequency when white space or the end follows it. In "2(1:a_)" the "2"
    // is ended by "(" and is the root's label instead.
    bool have_number = (ch == EOF || IsSpace(ch)) && ParseNumber(label, &frequency);
    holder->frequency = frequency;
    // Set before the tree is decoded, because the collected symbols and the artificial subtrees
    // take their weight from it.
    globals.TreeFreq = frequency;
    if (have_number) {
      if (ch != EOF) ungetc(ch, file);
      SkipWhite(file);
      label.clear();
      ch = ReadLabelRun(file, label);
    }
    if (label.empty()) {
      if (ch == EOF) return;  // end of the input
      Fatal(stderr, "Error: no tree at character %c\n", ch);
    }
  } else {
    label.push_back(static_cast<char>(ch));
    ch = ReadLabelRun(file, label);
  }
  holder->root = DecodeNodeRest(file, label, ch, 1.0, nullptr);
  // Consumes the newline too, so the next call begins on the first character of the next tree. Its
  // letter test depends on that: a leftover newline would lead into the frequency branch and reset
  // the frequency to 1.0.
  SkipWhite(file);

  if (globals.SkipRootAdditions) return;
  if (globals.ReadMode != 2 || globals.RootSymbolOnly) {
    Add_Symbol(GlobalTable(), "sss", globals.TreeFreq);
    return;
  }
  // "sss" over the root label is the start rule for this tree. The call after it adds "sss@" over
  // the root label and another "sss@", which lets sentences follow one another.
  Store(SmallSubtree("sss", {holder->root->label}), globals.TreeFreq);
  GenerateMultipleSens(holder->root->label, 2);
}

void code_cfgnodes(FILE* file, const CfgNode* node) {
  if (!node) return;
  PutText(file, node->label);
  // A leaf is its bare label, with no "(0)" after it.
  if (node->child_count == 0 || !node->children) return;
  putc_unlocked('(', file);
  PutCount(file, node->child_count);
  for (unsigned j = 0; j < node->child_count; ++j) {
    putc_unlocked(j == 0 ? ':' : ',', file);
    code_cfgnodes(file, node->children[j]);
  }
  putc_unlocked(')', file);
}

void code_cfg(FILE* file, const CfgTree* holder) {
  if (holder && holder->root) code_cfgnodes(file, holder->root);
  putc_unlocked('\n', file);
}

void write_cfgnodes(FILE* file, const CfgNode* node) {
  if (!node) return;
  putc_unlocked('(', file);
  PutText(file, node->label);
  // Written for leaves too, so a terminal comes out as "(john_,[])".
  PutText(file, ",[");
  if (node->children) {
    for (unsigned j = 0; j < node->child_count; ++j) {
      if (j) putc_unlocked(',', file);
      write_cfgnodes(file, node->children[j]);
    }
  }
  PutText(file, "])");
}

void write_cfg(FILE* file, const CfgTree* holder) {
  if (holder && holder->root) write_cfgnodes(file, holder->root);
  PutText(file, ".\n");
}

// ---- The converter's forms.

double read_cfg(FILE* file, CfgTree* holder) {
  BeginTree(holder);
  return FormReader(file, holder).ReadBracketedTree();
}

void decode_cfg_with_freq(FILE* file, CfgTree* holder) {
  BeginTree(holder);
  FormReader(file, holder).ReadCodedTree();
}

void write_cfg_with_freq(FILE* file, const CfgTree* holder) {
  // An empty holder writes nothing here, whereas write_cfg alone would still write ".\n".
  if (!holder || !holder->root) return;
  char number[64];
  auto result = std::to_chars(number, number + sizeof number, holder->frequency);
  fwrite_unlocked(number, 1, static_cast<std::size_t>(result.ptr - number), file);
  putc_unlocked(' ', file);
  write_cfg(file, holder);
}

void read_ptb(FILE* file, CfgTree* holder) {
  BeginTree(holder);
  FormReader(file, holder).ReadPennTree();
}

std::string PtbLabel(std::string_view token) {
  // "10:30" becomes "10ZCL30". The renaming is one-way: a token that already contains "ZCL" or
  // "ZCM" passes unchanged and cannot be told apart afterwards.
  std::string label;
  label.reserve(token.size());
  for (char c : token) {
    if (c == ',') {
      label += "ZCM";
    } else if (c == ':') {
      label += "ZCL";
    } else {
      label.push_back(c);
    }
  }
  return label;
}

// ---- Symbols and rule strings.

void Store_SymbolsIn_GlobTab(const CfgNode* node) {
  if (!node || !node->label) return;
  const std::string label = node->label;
  const bool terminal = label.find('_') != std::string::npos;
  // Joins the left context to a label: for vp after the tag np the symbol is "np%%%vp". It is
  // built from rm_pos_2_left as it stands, so the caller must not have read the node's children
  // yet.
  const std::string prior = rm_pos_2_left + "%%%";

  AddGlobal(label);
  if (!terminal) AddGlobal(prior + label);
  AddGlobal(kUnknownWord);
  if (globals.MultipleSens) AddGlobal("sss@");
  // Labels with "@" are introduced nodes and get no error symbol of their own.
  if (globals.ErrorTrigrams && !terminal && label.find('@') == std::string::npos) {
    AddGlobal(label + "error@");
  }
  if (!globals.StorePhrasalParts) return;
  if (!terminal) {
    // A corpus kind without a strip leaves the label whole.
    std::string phrasal = label;
    std::string head;
    General_Strip(label, phrasal, head);
    // An unchanged label means nothing was stripped, and adding it again would count the symbol
    // twice.
    if (phrasal != label) {
      AddGlobal(phrasal);
      AddGlobal(prior + phrasal)->derived = 1;
      if (!head.empty()) {
        AddGlobal(head);
        AddGlobal(prior + head)->derived = 1;
      }
    }
  }
  AddGlobal("#" + label)->derived = 1;
}

std::string RuleUnderNode(const CfgNode* node) {
  if (!node || node->child_count == 0 || !node->children) return {};
  std::string rule = RemoveOneMinFrom(node->label);
  for (unsigned j = 0; j < node->child_count; ++j) {
    rule += '^';
    rule += RemoveOneMinFrom(node->children[j]->label);
  }
  return rule;
}

std::string TermRuleUnderNode(const CfgNode* node) {
  if (!node || node->child_count != 1 || !node->children || node->children[0]->kind != 2) {
    return {};
  }
  return RemoveOneMinFrom(node->label) + "^TERMINAL-SYM";
}

std::string UnEndedBinaryRule(const CfgNode* node) {
  if (!node || node->child_count < 2 || !node->children) return {};
  return RemoveOneMinFrom(node->label) + "^" + RemoveOneMinFrom(node->children[0]->label) +
         "^-ANY-NONT-XXX";
}

void Make_XPRIOR_Rule(const CfgNode* node) {
  // Rules that do not apply come back empty and are skipped. A node over one terminal gives the
  // first two, a node with two or more children the first and third, one nonterminal child just
  // the first, and a leaf none.
  for (const std::string& rule :
       {RuleUnderNode(node), TermRuleUnderNode(node), UnEndedBinaryRule(node)}) {
    if (!rule.empty()) AddGlobal(rule);
  }
}

// ---- Artificial subtrees.

void GenerateErrorTgrams(const char* label) {
  if (!globals.ErrorTrigrams || !label) return;
  const std::string error = std::string(label) + "error@";
  const double weight = ArtificialWeight();
  // The two subtrees together form a left recursion: the error node can repeat itself with one
  // more `label` to its right, and the second subtree ends the chain.
  Store(SmallSubtree(error, {error, label}), weight);
  Store(SmallSubtree(error, {label}), weight);
}

void GenerateMultipleSens(const char* label, int type) {
  if (!globals.MultipleSens || !label) return;
  const double weight = ArtificialWeight();
  if (type == 1) {
    Store(SmallSubtree("sss@", {label}), weight);
    // "sss" over "sss@" does not depend on the label, so one copy serves all trees. Its weight
    // comes from the TreeFreq in force at that first call.
    if (!sss_over_extension_stored) {
      sss_over_extension_stored = true;
      Store(SmallSubtree("sss", {"sss@"}), weight);
    }
  } else if (type == 2) {
    Store(SmallSubtree("sss@", {label, "sss@"}), weight);
  }
}

// ---- Unknown words.

void do_unknown_word(char** slot) {
  if (!slot || !*slot) return;
  const Symbol* symbol = Search_GSymTab(*slot);
  // A word missing from the table counts as 0, so it is replaced even with a threshold of 0, since
  // the test below is strict.
  const double frequency = symbol ? symbol->occurrences : 0.0;
  if (frequency > globals.UnknownThreshold) return;
  std::optional<std::string> word_class = unknown_sym_of(*slot);
  *slot = tstrdup(word_class ? word_class->c_str() : kUnknownWord);
}

// ---- Node lists.

NodePtrLst* NewNodePtrLst(CfgNode* node) {
  NodePtrLst* cell = static_cast<NodePtrLst*>(talloc(sizeof(NodePtrLst)));
  *cell = NodePtrLst{node, nullptr, 0};
  return cell;
}

void enter2list(NodePtrLst* cell, NodePtrLst* next) {
  if (cell) cell->next = next;
}

void UpdTreeNodesArr(CfgNode* node, CfgTree* holder) {
  Symbol* TEMP = Search_GSymTab(node->label);
  if (TEMP == nullptr) {
    AssertFail("TEMP != ((void *)0)", __FILE__, __LINE__, __PRETTY_FUNCTION__);
  }
  const int number = TEMP->number;
  VT_ASSERT(number >= 0 && number < CFG_NODE_LISTS);
  // The heads are allocated at the first use and then kept for later trees, so readers that build
  // no lists do not pay for half a million pointers.
  if (holder->nodes_of.empty()) holder->nodes_of.assign(CFG_NODE_LISTS, nullptr);
  NodePtrLst* cell = NewNodePtrLst(node);
  // Recorded just when the list was empty, so used_lists holds each number once. This must come
  // before the head is replaced below.
  if (!holder->nodes_of[number]) holder->used_lists.push_back(number);
  // New cells go to the front, so a list runs from the node entered last to the one entered first.
  enter2list(cell, holder->nodes_of[number]);
  holder->nodes_of[number] = cell;
}

void ClearTreeNodesArr(CfgTree* holder) {
  // Resets just the heads in use instead of all 500,001. The cells themselves are not touched, so
  // this also works after tfree() has released them.
  for (int number : holder->used_lists) holder->nodes_of[number] = nullptr;
  holder->used_lists.clear();
}

void ResetNodesList(NodePtrLst* list) {
  for (; list; list = list->next) list->mark = 0;
}

void init_listOfNodes(NodePtrLst* list) {
  for (; list; list = list->next) list->mark = 1;
}

int SumAndReset(NodePtrLst* list) {
  int sum = 0;
  for (; list; list = list->next) {
    // Clears while it sums, so a second call on the same list gives 0 until marks are set again.
    sum += list->mark;
    list->mark = 0;
  }
  return sum;
}

NodePtrLst* CpyOfNPL(const NodePtrLst* list) {
  NodePtrLst* first = nullptr;
  NodePtrLst* last = nullptr;
  for (; list; list = list->next) {
    NodePtrLst* cell = NewNodePtrLst(list->node);
    // Appending at the tail keeps the order of the source list; pushing at the front would reverse
    // it.
    if (last) {
      last->next = cell;
    } else {
      first = cell;
    }
    last = cell;
  }
  return first;
}

void ShowListOfNodes(const NodePtrLst* list) {
  for (; list; list = list->next) {
    // The address is rounded to float before printing, so deep nodes lose their low digits:
    // 84934657, which is 96 to the fourth power plus 1, prints as 84934656.000000.
    std::printf("(%s %f) ", list->node->label,
                static_cast<double>(static_cast<float>(list->node->address)));
  }
}

void ShowAllNodesOftree() {
  ShowListOfNodes(tree.nodes);
  std::printf("\n");
}

void init_tree() {
  tree = TreeNodesRec{0, nullptr};
}

void ResetCfgTreeState() {
  rm_pos_2_left = kSentenceStart;
  tree = TreeNodesRec{0, nullptr};
  // Lets the next extraction store the "sss" over "sss@" subtree again; with the flag left set, a
  // fresh subtree store would lack it.
  sss_over_extension_stored = false;
  decode_nesting_depth = 0;
}

}  // namespace vartok
