/*
 * Reads the text of a generated grammar at run time and builds the same tables that compiling it
 * in would give. A reader walks once through the text, keeps the #define values by name and
 * appends each array to vectors of a LoadedGrammar. The names of the binary files must come before
 * the tables, because they supply the grammar number that the table names end in. Once the whole
 * text is read, sizes are compared and offsets become pointers. An error is thrown from wherever
 * it is found and turned into a null result with a message at the entry point.
 */
#include "chart/GrammarText.h"

#include <array>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

#include "chart/GrammarBinding.h"

namespace vartok {

namespace {

// Thrown by Fail and caught in ReadGrammarText, so callers of the loading functions see a null
// result instead of an exception.
struct ReadError {
  std::string message;
};

// Where a symbol record's lists are while the text is read (offsets into the list pool,
// resolved into pointers at the end).
struct PendingList {
  // An offset stays valid when the growing pool moves its storage, which a pointer would not. An
  // empty list that was written out has an offset and count 0; only a NULL one has -1.
  int offset = -1;  // -1: null
  int count = 0;
};

}  // namespace

// Good for one text: Read moves the finished grammar out. If Fail throws, the half-filled grammar
// is destroyed together with the reader.
class GrammarTextReader {
 public:
  GrammarTextReader(const char* text, std::size_t size, std::string source)
      : p_(text), end_(text + size), source_(std::move(source)) {
    // About one name per 40 bytes of text: no rehashing on the way.
    defines_.reserve(size / 40);
    lists_.reserve(size / 120);
  }

  std::unique_ptr<LoadedGrammar> Read();

 private:
  // The implicit object counts as argument 1, so the format string is argument 2 and its values
  // start at 3.
  [[noreturn]] void Fail(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void Skip();
  bool AtEnd() {
    Skip();
    return p_ >= end_;
  }
  // Skips blanks and comments but leaves the character itself unread; callers step over it
  // themselves.
  bool Peek(char c) {
    Skip();
    return p_ < end_ && *p_ == c;
  }
  void Expect(char c);
  std::string_view Ident();
  long Int();
  double Double();
  std::string String();
  void Preprocessor();
  void Declaration();
  std::string_view Define(std::string_view name);
  long DefineInt(std::string_view name);
  int Dim();
  template <class F>
  void Braced(F&& element);
  void ReadRules(int which, const std::string& name);
  void ReadSlots(int which, const std::string& name);
  void ReadList(std::string_view name);
  void ReadSymbols(int which, const std::string& name);
  void ReadTerms(const std::string& name);
  void ReadProbs(const std::string& name);
  PendingList ListRef();
  void Finish();

  const char* p_;
  const char* end_;
  std::string source_;
  // Counted in Skip alone. The other readers therefore stop at a newline and leave it there, or
  // error messages would name the wrong line.
  int line_ = 1;
  // Stays -1 until CodeBINName has been read; Declaration uses that to refuse tables that come too
  // early.
  int number_ = -1;  // G
  std::string g_;    // its text
  // Names and values point into the text, which outlives the reading.
  std::unordered_map<std::string_view, std::string_view> defines_;
  std::unordered_map<std::string_view, PendingList> lists_;
  // The outer index is 0 for NTArray, 1 for Rhs1Array and 2 for Rhs2Array; the inner one is the
  // rule kind in the order of kKinds.
  std::vector<std::array<PendingList, 4>> symbol_lists_[3];
  // Offsets into names_, which may move while names are still being appended.
  std::vector<std::size_t> symbol_names_[3];
  std::vector<PendingList> term_lists_;
  std::vector<std::size_t> term_names_;
  // An array given as a NULL pointer leaves its vector empty, just as a missing one does; these
  // flags tell the two apart.
  bool seen_rules_[4] = {}, seen_slots_[4] = {}, seen_nts_[3] = {}, seen_terms_ = false,
       seen_probs_ = false;
  std::unique_ptr<LoadedGrammar> g_out_ = std::unique_ptr<LoadedGrammar>(new LoadedGrammar);
};

namespace {
// The position here is also the index into rules_, slots_ and the four lists of a symbol record.
// With G = "1", kind "U" gives the names IVU1Rules and IVU_R_Apps1.
const char* const kKinds[4] = {"T", "U", "B", "Eps"};
}

// Text beyond 511 characters is cut. The line given is the one reached so far, so a failure in
// Finish reports the end of the text.
void GrammarTextReader::Fail(const char* format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  throw ReadError{source_ + ", line " + std::to_string(line_) + ": " + text};
}

void GrammarTextReader::Skip() {
  while (p_ < end_) {
    char c = *p_;
    if (c == '\n') {
      ++line_;
      ++p_;
    } else if (c == ' ' || c == '\t' || c == '\r') {
      ++p_;
    } else if (c == '/' && p_ + 1 < end_ && p_[1] == '*') {
      const char* close = nullptr;
      for (const char* q = p_ + 2; q + 1 < end_; ++q) {
        if (q[0] == '*' && q[1] == '/') {
          close = q;
          break;
        }
      }
      if (!close) Fail("a comment that is not closed");
      for (const char* q = p_; q < close; ++q) line_ += *q == '\n';
      p_ = close + 2;
    } else {
      return;
    }
  }
}

void GrammarTextReader::Expect(char c) {
  Skip();
  if (p_ >= end_) Fail("expected \"%c\", found the end of the text", c);
  if (*p_ != c) Fail("expected \"%c\", found \"%c\"", c, *p_);
  ++p_;
}

// The result is a view into the text, so it can be kept as a map key without copying. The cast is
// needed because isalnum is undefined for negative char values.
std::string_view GrammarTextReader::Ident() {
  Skip();
  const char* start = p_;
  while (p_ < end_ && (std::isalnum(static_cast<unsigned char>(*p_)) || *p_ == '_')) ++p_;
  if (p_ == start) {
    if (p_ >= end_) Fail("expected a name, found the end of the text");
    Fail("expected a name, found \"%c\"", *p_);
  }
  return std::string_view(start, static_cast<std::size_t>(p_ - start));
}

long GrammarTextReader::Int() {
  Skip();
  const char* start = p_;
  bool negative = false;
  if (p_ < end_ && (*p_ == '-' || *p_ == '+')) negative = *p_++ == '-';
  long value = 0;
  const char* digits = p_;
  while (p_ < end_ && *p_ >= '0' && *p_ <= '9') {
    value = value * 10 + (*p_ - '0');
    // Tested after each digit, so the value cannot run past a 64-bit long however many digits
    // follow. The + 1 leaves room for -2147483648.
    if (value > 2147483647L + 1) Fail("a number out of range");
    ++p_;
  }
  if (p_ == digits) {
    p_ = start;
    Fail("expected a whole number");
  }
  return negative ? -value : value;
}

double GrammarTextReader::Double() {
  Skip();
  double value = 0;
  // from_chars ignores the locale, so the decimal point is a dot everywhere. It stops at the first
  // character that is not part of the number, usually the comma or brace that the caller expects
  // next.
  auto [stop, error] = std::from_chars(p_, end_, value);
  if (error != std::errc() || stop == p_) {
    const char* q = p_;
    while (q < end_ && q - p_ < 20 && !std::isspace(static_cast<unsigned char>(*q))) ++q;
    Fail("expected a number, found \"%.*s\"", static_cast<int>(q - p_), p_);
  }
  p_ = stop;
  return value;
}

std::string GrammarTextReader::String() {
  Expect('"');
  const char* start = p_;
  while (p_ < end_ && *p_ != '"' && *p_ != '\n') {
    if (*p_ == '\\') Fail("an escape in a string (gramcomp writes none)");
    ++p_;
  }
  if (p_ >= end_ || *p_ != '"') Fail("a string that is not closed");
  std::string text(start, p_);
  ++p_;
  return text;
}

// Entered with p_ on the "#". Words after the third are dropped, so "#define A 12 rest" stores
// "12" for A. An ifndef is accepted but not evaluated: what it encloses is read in any case.
void GrammarTextReader::Preprocessor() {
  ++p_;  // '#'
  const char* line_end = p_;
  while (line_end < end_ && *line_end != '\n') ++line_end;
  // Up to three words: the directive, a name, a value.
  std::string_view words[3];
  const char* q = p_;
  for (std::string_view& word : words) {
    while (q < line_end && (*q == ' ' || *q == '\t' || *q == '\r')) ++q;
    const char* start = q;
    while (q < line_end && *q != ' ' && *q != '\t' && *q != '\r') ++q;
    word = std::string_view(start, static_cast<std::size_t>(q - start));
  }
  // Stops on the newline, not after it, so that Skip counts the line.
  p_ = line_end;
  if (words[0] == "define") {
    if (words[1].empty()) Fail("#define without a name");
    // Kept as text because a value may be a number or NULL; whoever looks it up decides which it
    // needs. A later definition of the same name wins.
    defines_[words[1]] = words[2];
  } else if (words[0] != "ifndef" && words[0] != "endif") {
    Fail("an unexpected directive \"#%.*s\"", static_cast<int>(words[0].size()), words[0].data());
  }
}

std::string_view GrammarTextReader::Define(std::string_view name) {
  auto it = defines_.find(name);
  if (it == defines_.end())
    Fail("\"%.*s\" is not defined", static_cast<int>(name.size()), name.data());
  return it->second;
}

// The whole value has to be a number: "12" gives 12, while "12L" and an empty value are refused.
long GrammarTextReader::DefineInt(std::string_view name) {
  std::string_view value = Define(name);
  long number = 0;
  auto [stop, error] = std::from_chars(value.data(), value.data() + value.size(), number);
  if (value.empty() || error != std::errc() || stop != value.data() + value.size()) {
    Fail("\"%.*s\" is \"%.*s\", not a whole number", static_cast<int>(name.size()), name.data(),
         static_cast<int>(value.size()), value.data());
  }
  return number;
}

// "[" DIM "]" -> its value, -1 for "[]".
int GrammarTextReader::Dim() {
  Expect('[');
  if (Peek(']')) {
    ++p_;
    return -1;
  }
  int dim;
  // Peek has already skipped the blanks, so p_ is on the first character of the size: a digit
  // means a literal, anything else a name to look up among the defines.
  if (p_ < end_ && std::isdigit(static_cast<unsigned char>(*p_))) {
    dim = static_cast<int>(Int());
  } else {
    dim = static_cast<int>(DefineInt(Ident()));
  }
  Expect(']');
  return dim;
}

// Calls element once per item, and element must consume exactly that item. "{}" calls it not at
// all. After a comma another item is required, so "{1, }" fails in the element reader.
template <class F>
void GrammarTextReader::Braced(F&& element) {
  Expect('{');
  if (Peek('}')) {
    ++p_;
    return;
  }
  for (;;) {
    element();
    Skip();
    if (p_ < end_ && *p_ == ',') {
      ++p_;
      continue;
    }
    Expect('}');
    return;
  }
}

void GrammarTextReader::ReadRules(int which, const std::string& name) {
  int dim = Dim();
  Expect('=');
  auto& rules = g_out_->rules_[which];
  Braced([&] {
    Expect('{');
    RuleStruct r;
    r.lhs = static_cast<int>(Int());
    Expect(',');
    r.rhs1 = static_cast<int>(Int());
    Expect(',');
    r.rhs2 = static_cast<int>(Int());
    Expect('}');
    rules.push_back(r);
  });
  // The dimension is -1 for "[]", which no size equals, so a table has to state its length.
  if (static_cast<int>(rules.size()) != dim)
    Fail("%s holds %zu rules, not %d", name.c_str(), rules.size(), dim);
  seen_rules_[which] = true;
}

// Only the number of slots is checked here. Whether they lie inside the codes file can be told
// only when that file is mapped, in BindGrammar.
void GrammarTextReader::ReadSlots(int which, const std::string& name) {
  int dim = Dim();
  Expect('=');
  auto& slots = g_out_->slots_[which];
  Braced([&] {
    Expect('{');
    R_AppsPlace s;
    s.Place = static_cast<int32_t>(Int());
    Expect(',');
    s.RootsNum = static_cast<int32_t>(Int());
    Expect(',');
    s.OthersNum = static_cast<int32_t>(Int());
    Expect('}');
    slots.push_back(s);
  });
  if (static_cast<int>(slots.size()) != dim)
    Fail("%s holds %zu slots, not %d", name.c_str(), slots.size(), dim);
  seen_slots_[which] = true;
}

void GrammarTextReader::ReadList(std::string_view name) {
  int dim = Dim();
  Expect('=');
  auto& pool = g_out_->lists_;
  // Lists lie end to end in one pool: if the first is {0, 2} and the second {1}, they are recorded
  // as offset 0, count 2 and offset 2, count 1.
  PendingList list{static_cast<int>(pool.size()), 0};
  Braced([&] { pool.push_back(static_cast<RDomain>(Int())); });
  list.count = static_cast<int>(pool.size()) - list.offset;
  if (list.count != dim) {
    Fail("%.*s holds %d rule numbers, not %d", static_cast<int>(name.size()), name.data(),
         list.count, dim);
  }
  lists_[name] = list;
}

// A list named in a symbol record: a rule list read before, or a name defined as NULL.
PendingList GrammarTextReader::ListRef() {
  std::string_view name = Ident();
  auto it = lists_.find(name);
  if (it != lists_.end()) return it->second;
  // Define fails by itself for a name that is not defined, so the message below is for names
  // defined as something other than NULL.
  if (Define(name) == "NULL") return PendingList{};
  Fail("\"%.*s\" is neither a rule list nor NULL", static_cast<int>(name.size()), name.data());
}

// A record holds a name, then a list and its count for each of the four kinds, then a number. The
// lists must already have been read, since ListRef looks them up by name.
void GrammarTextReader::ReadSymbols(int which, const std::string& name) {
  int dim = Dim();
  Expect('=');
  Braced([&] {
    Expect('{');
    symbol_names_[which].push_back(g_out_->names_.size());
    g_out_->names_ += String();
    // The terminator lets Finish point straight into names_ as C strings: "NP" at offset 0 takes
    // three bytes, so the next name starts at 3.
    g_out_->names_.push_back('\0');
    std::array<PendingList, 4> lists;
    for (int k = 0; k < 4; ++k) {
      Expect(',');
      lists[k] = ListRef();
      Expect(',');
      long count = DefineInt(Ident());
      if (count != lists[k].count) Fail("a rule list count that does not match the list");
    }
    Expect(',');
    // Read only to step over it; Finish sets Prob to 0.0 in each record.
    Double();
    Expect('}');
    symbol_lists_[which].push_back(lists);
  });
  if (static_cast<int>(symbol_lists_[which].size()) != dim) {
    Fail("%s holds %zu records, not %d", name.c_str(), symbol_lists_[which].size(), dim);
  }
  seen_nts_[which] = true;
}

void GrammarTextReader::ReadTerms(const std::string& name) {
  int dim = Dim();
  Expect('=');
  Braced([&] {
    Expect('{');
    term_names_.push_back(g_out_->names_.size());
    g_out_->names_ += String();
    g_out_->names_.push_back('\0');
    Expect(',');
    PendingList list = ListRef();
    Expect(',');
    if (DefineInt(Ident()) != list.count) Fail("a rule list count that does not match the list");
    Expect('}');
    term_lists_.push_back(list);
  });
  if (static_cast<int>(term_lists_.size()) != dim)
    Fail("%s holds %zu records, not %d", name.c_str(), term_lists_.size(), dim);
  seen_terms_ = true;
}

void GrammarTextReader::ReadProbs(const std::string& name) {
  int dim = Dim();
  Expect('=');
  auto& probs = g_out_->probs_;
  Braced([&] { probs.push_back(Double()); });
  if (static_cast<int>(probs.size()) != dim)
    Fail("%s holds %zu numbers, not %d", name.c_str(), probs.size(), dim);
  seen_probs_ = true;
}

// The type and name choose the reader. The text and pointer branches consume their own semicolon
// and return; the array branches share the one at the end.
void GrammarTextReader::Declaration() {
  std::string type(Ident());
  if (type == "struct") type += " " + std::string(Ident());
  bool pointer = false;
  if (Peek('*')) {
    ++p_;
    pointer = true;
  }
  std::string_view name_view = Ident();
  std::string name(name_view);
  const std::string& G = g_;
  if (type == "char") {
    if (Dim() != -1) Fail("a text array with a size");
    Expect('=');
    std::string text = String();
    if (name.rfind("CodeBINName", 0) == 0) {
      // "CodeBINName" has 11 characters, so CodeBINName2 leaves "2". The text form is kept as well
      // because table names are matched against it.
      g_ = name.substr(11);
      number_ = std::atoi(g_.c_str());
      g_out_->code_name_ = text;
    } else if (name.rfind("ChPlBINName", 0) == 0) {
      g_out_->place_name_ = text;
    } else {
      Fail("an unexpected text \"%s\"", name.c_str());
    }
    Expect(';');
    return;
  }
  // The table names below are compared with forms that contain G, which is unknown until then.
  if (number_ < 0) Fail("tables before the names of the binary files");
  if (pointer) {
    Expect('=');
    if (Ident() != "NULL") Fail("%s is a pointer but not NULL", name.c_str());
    Expect(';');
    // A NULL pointer stands for an empty table: it is marked as seen and its vector stays empty,
    // so Finish accepts it only if the defined size is 0.
    std::string rule_forms[4], slot_forms[4];
    for (int k = 0; k < 4; ++k) {
      rule_forms[k] = std::string("IV") + kKinds[k] + G + "Rules";
      slot_forms[k] = std::string("IV") + kKinds[k] + "_R_Apps" + G;
      if (name == rule_forms[k]) seen_rules_[k] = true;
      if (name == slot_forms[k]) seen_slots_[k] = true;
    }
    if (name == "IVTheProbOf" + G) seen_probs_ = true;
    return;
  }
  if (type == "RDomain") {
    // Passes the view into the text, not the local string: the list map keeps it as a key after
    // this function returns.
    ReadList(name_view);
  } else if (type == "struct RuleStruct") {
    int k = 0;
    while (k < 4 && name != std::string("IV") + kKinds[k] + G + "Rules") ++k;
    if (k == 4) Fail("unexpected rule array \"%s\"", name.c_str());
    ReadRules(k, name);
  } else if (type == "struct R_AppsPlace") {
    int k = 0;
    while (k < 4 && name != std::string("IV") + kKinds[k] + "_R_Apps" + G) ++k;
    if (k == 4) Fail("unexpected slot array \"%s\"", name.c_str());
    ReadSlots(k, name);
  } else if (type == "struct NTStruct") {
    const std::string forms[3] = {"IVNTArray" + G, "IVRhs1Array" + G, "IVRhs2Array" + G};
    int k = 0;
    while (k < 3 && name != forms[k]) ++k;
    if (k == 3) Fail("unexpected nonterminal array \"%s\"", name.c_str());
    ReadSymbols(k, name);
  } else if (type == "struct TermStruct") {
    if (name != "IVTermsArray" + G) Fail("unexpected terminal array \"%s\"", name.c_str());
    ReadTerms(name);
  } else if (type == "double") {
    if (name != "IVTheProbOf" + G) Fail("unexpected number array \"%s\"", name.c_str());
    ReadProbs(name);
  } else {
    Fail("an unexpected declaration of type \"%s\"", type.c_str());
  }
  Expect(';');
}

// The order matters: first that the arrays are present, then that sizes agree, and only then the
// pointers, which index the symbol records up to those sizes.
void GrammarTextReader::Finish() {
  LoadedGrammar& g = *g_out_;
  const std::string& G = g_;
  for (int k = 0; k < 4; ++k) {
    if (!seen_rules_[k]) Fail("the text has no IV%s%sRules (cut short?)", kKinds[k], G.c_str());
    if (!seen_slots_[k]) Fail("the text has no IV%s_R_Apps%s (cut short?)", kKinds[k], G.c_str());
  }
  for (int k = 0; k < 3; ++k) {
    if (!seen_nts_[k]) Fail("the text lacks a nonterminal array (cut short?)");
  }
  if (!seen_terms_) Fail("the text has no IVTermsArray%s (cut short?)", G.c_str());
  if (!seen_probs_) Fail("the text has no IVTheProbOf%s (cut short?)", G.c_str());

  GrammarTablesRef& t = g.tables_;
  t.GrammarNumber = number_;
  t.StartNonterminal = static_cast<int>(DefineInt("IVStartNonterminal" + G));
  t.NonTSize = static_cast<int>(DefineInt("IVNonTSize" + G));
  t.TermsSize = static_cast<int>(DefineInt("IVTermsSize" + G));
  int sizes[4];
  for (int k = 0; k < 4; ++k) {
    sizes[k] = static_cast<int>(DefineInt(std::string("IV") + kKinds[k] + G + "RSize"));
    // A rule and its slot are found by the same number, so both arrays must have exactly the
    // defined length.
    if (sizes[k] != static_cast<int>(g.rules_[k].size()) ||
        sizes[k] != static_cast<int>(g.slots_[k].size())) {
      Fail("the %s rules, their slots and IV%s%sRSize do not agree", kKinds[k], kKinds[k],
           G.c_str());
    }
  }
  t.CodesSize = static_cast<int>(DefineInt("IVCodesSize" + G));
  t.TheProbOfSize = static_cast<int>(DefineInt("IVTheProbOfSize" + G));
  if (t.TheProbOfSize != static_cast<int>(g.probs_.size()))
    Fail("IVTheProbOfSize%s does not match", G.c_str());
  for (int k = 0; k < 3; ++k) {
    if (static_cast<int>(symbol_lists_[k].size()) != t.NonTSize)
      Fail("a nonterminal array of the wrong size");
  }
  if (static_cast<int>(term_lists_.size()) != t.TermsSize)
    Fail("the terminal array has the wrong size");

  // Pointers can be taken now because the pool and the names have stopped growing; appending to
  // either afterwards could leave the tables dangling.
  auto ptr = [&](const PendingList& l) -> RDomain* {
    return l.offset < 0 ? nullptr : g.lists_.data() + l.offset;
  };
  for (int k = 0; k < 3; ++k) {
    g.nts_[k].resize(t.NonTSize);
    for (int c = 0; c < t.NonTSize; ++c) {
      NTStruct& r = g.nts_[k][c];
      const auto& l = symbol_lists_[k][c];
      r.NT = g.names_.data() + symbol_names_[k][c];
      r.TRules = ptr(l[0]), r.TCount = l[0].count;
      r.URules = ptr(l[1]), r.UCount = l[1].count;
      r.BRules = ptr(l[2]), r.BCount = l[2].count;
      r.EpsRules = ptr(l[3]), r.EpsCount = l[3].count;
      r.Prob = 0.0;
    }
  }
  g.terms_.resize(t.TermsSize);
  for (int c = 0; c < t.TermsSize; ++c) {
    g.terms_[c].Term = g.names_.data() + term_names_[c];
    g.terms_[c].TRules = ptr(term_lists_[c]);
    g.terms_[c].TCount = term_lists_[c].count;
  }
  // An empty vector gives null, matching the NULL pointer that the text uses for an empty table.
  auto data = [](auto& v) { return v.empty() ? nullptr : v.data(); };
  t.TRSize = sizes[0], t.URSize = sizes[1], t.BRSize = sizes[2], t.EpsRSize = sizes[3];
  t.TRules = data(g.rules_[0]), t.URules = data(g.rules_[1]);
  t.BRules = data(g.rules_[2]), t.EpsRules = data(g.rules_[3]);
  t.T_R_Apps = data(g.slots_[0]), t.U_R_Apps = data(g.slots_[1]);
  t.B_R_Apps = data(g.slots_[2]), t.Eps_R_Apps = data(g.slots_[3]);
  t.NTArray = g.nts_[0].data(), t.Rhs1Array = g.nts_[1].data(), t.Rhs2Array = g.nts_[2].data();
  t.TermsArray = g.terms_.data();
  t.TheProbOf = data(g.probs_);
  // The tables borrow from the LoadedGrammar, here its strings and above its vectors, so they are
  // valid only while that object lives.
  t.CodeBINName = g.code_name_.c_str();
  t.ChPlBINName = g.place_name_.c_str();
  g.number_ = number_;

  // Every code a table holds must name a symbol of the grammar.
  for (int k = 0; k < 4; ++k) {
    for (const RuleStruct& r : g.rules_[k]) {
      // Only T rules have a terminal on the right; Eps rules have nothing there to check. With 3
      // nonterminals and 2 terminals, rhs1 = 2 is refused in a T rule but accepted in a U rule.
      bool term = k == 0;
      bool ok = r.lhs >= 0 && r.lhs < t.NonTSize;
      if (k != 3) ok = ok && r.rhs1 >= 0 && r.rhs1 < (term ? t.TermsSize : t.NonTSize);
      if (k == 2) ok = ok && r.rhs2 >= 0 && r.rhs2 < t.NonTSize;
      if (!ok) Fail("a %s rule with a symbol code out of range", kKinds[k]);
    }
  }
  for (RDomain r : g.lists_) {
    if (r < 0) Fail("a negative rule number in a rule list");
  }
}

std::unique_ptr<LoadedGrammar> GrammarTextReader::Read() {
  while (!AtEnd()) {
    if (*p_ == '#') {
      Preprocessor();
    } else {
      Declaration();
    }
  }
  Finish();
  // Moving the unique_ptr leaves the object where it is, so the pointers set in Finish stay valid.
  return std::move(g_out_);
}

std::unique_ptr<LoadedGrammar> ReadGrammarText(const char* text, std::size_t size,
                                               const std::string& source, std::string* error) {
  // Only ReadError is turned into a null result; other exceptions, such as bad_alloc, pass
  // through. On success *error is left untouched.
  try {
    return GrammarTextReader(text, size, source).Read();
  } catch (const ReadError& e) {
    if (error) *error = e.message;
    return nullptr;
  }
}

std::unique_ptr<LoadedGrammar> LoadGrammarText(const std::string& path, std::string* error) {
  // The mapping may end with this function because the grammar holds copies of the names and
  // numbers. An empty file opens with size 0 and then fails in Finish for its missing arrays.
  MappedFile text;
  if (!text.Open(path)) {
    if (error) *error = path + ": " + std::strerror(errno);
    return nullptr;
  }
  return ReadGrammarText(text.data(), text.size(), path, error);
}

}  // namespace vartok
