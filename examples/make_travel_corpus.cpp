// make-travel-corpus: writes the bundled example corpus examples/travel.corpus.
//
//   make-travel-corpus [TREES [SEED]] > travel.corpus
//
// The trees are what callers say to a train-timetable information service
// ("I want to go to Amsterdam tomorrow", "no, not to Utrecht but to Leiden",
// "at half past nine"), with syntactic tags, words and semantic tags. A
// semantic tag is a formula in which dN stands for the meaning of the node's
// N-th daughter: (PP|destination(d2) P/to (NP|d1 NAME|leiden/Leiden)) means
// destination(leiden). About half of the trees are checked and fully
// annotated; the others carry the annotation of some nodes only, as an
// unfinished annotation job does.
//
// The output is deterministic (its own random generator, no library
// distributions), so the committed file can be made again byte for byte. It is
// written in the layout the workbench saves in.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "rng.h"

namespace {

struct Tree {
  std::string syn, sem, lex;
  std::vector<Tree> kids;
};

Tree leaf(const std::string& syn, const std::string& lex, const std::string& sem = "") {
  return Tree{syn, sem, lex, {}};
}

Tree node(const std::string& syn, const std::string& sem, std::vector<Tree> kids) {
  return Tree{syn, sem, "", std::move(kids)};
}

using arbora::gen::Rng;

// ---- Words ---------------------------------------------------------------------

const std::vector<std::string> kStations = {
    "Amsterdam",  "Utrecht",    "Leiden",   "Rotterdam", "Groningen", "Zwolle",
    "Eindhoven",  "Maastricht", "Delft",    "Haarlem",   "Arnhem",    "Nijmegen",
    "Amersfoort", "Enschede",   "Breda",    "Tilburg",   "Alkmaar",   "Hilversum",
    "Gouda",      "Schiphol",   "Deventer", "Den Haag",  "Den Bosch"};

struct Number {
  const char* word;
  const char* value;
};
const std::vector<Number> kHours = {{"one", "1"},   {"two", "2"},     {"three", "3"},
                                    {"four", "4"},  {"five", "5"},    {"six", "6"},
                                    {"seven", "7"}, {"eight", "8"},   {"nine", "9"},
                                    {"ten", "10"},  {"eleven", "11"}, {"twelve", "12"}};
const std::vector<Number> kMinutes = {
    {"fifteen", "15"}, {"twenty", "20"}, {"thirty", "30"}, {"forty-five", "45"}, {"ten", "10"}};
const std::vector<std::string> kDays = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                        "Friday", "Saturday", "Sunday"};
const std::vector<std::string> kDayParts = {"morning", "afternoon", "evening"};

std::string lower(std::string s) {
  for (char& c : s) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c == ' ') c = '_';
  }
  return s;
}

// ---- Phrases -------------------------------------------------------------------

Tree station(Rng& r) {
  const std::string& name = r.pick(kStations);
  std::size_t blank = name.find(' ');
  if (blank == std::string::npos) return node("NP", "d1", {leaf("NAME", name, lower(name))});
  return node("NP", "d1",
              {node("NAME", lower(name),
                    {leaf("N", name.substr(0, blank)), leaf("N", name.substr(blank + 1))})});
}

Tree place_pp(Rng& r, const char* prep, const char* role) {
  return node("PP", std::string(role) + "(d2)", {leaf("P", prep), station(r)});
}

Tree to_pp(Rng& r) {
  return place_pp(r, "to", "destination");
}
Tree from_pp(Rng& r) {
  return place_pp(r, "from", "origin");
}

Tree clock(Rng& r) {
  const Number& h = r.pick(kHours);
  switch (r.below(5)) {
    case 0:
      return node("TP", "hour(d1)", {leaf("NUM", h.word, h.value), leaf("N", "o'clock")});
    case 1:
      return node("TP", "past(d3,30)",
                  {leaf("N", "half"), leaf("P", "past"), leaf("NUM", h.word, h.value)});
    case 2:
      return node("TP", "to(d3,15)",
                  {leaf("N", "quarter"), leaf("P", "to"), leaf("NUM", h.word, h.value)});
    case 3: {
      const Number& m = r.pick(kMinutes);
      return node("TP", "clock(d1,d2)",
                  {leaf("NUM", h.word, h.value), leaf("NUM", m.word, m.value)});
    }
    default:
      return node("TP", "hour(d1)", {leaf("NUM", h.word, h.value)});
  }
}

Tree time_pp(Rng& r) {
  if (r.chance(25)) return node("PP", "about(d2)", {leaf("P", "around"), clock(r)});
  if (r.chance(15)) return node("PP", "before(d2)", {leaf("P", "before"), clock(r)});
  return node("PP", "time(d2)", {leaf("P", "at"), clock(r)});
}

Tree day(Rng& r) {
  switch (r.below(6)) {
    case 0:
      return leaf("ADV", "tomorrow", "tomorrow");
    case 1:
      return leaf("ADV", "today", "today");
    case 2: {
      const std::string& d = r.pick(kDays);
      return node("PP", "d2", {leaf("P", "on"), leaf("N", d, lower(d))});
    }
    case 3: {
      const std::string& d = r.pick(kDays);
      return node("NP", "next(d2)", {leaf("ADJ", "next"), leaf("N", d, lower(d))});
    }
    case 4: {
      const std::string& p = r.pick(kDayParts);
      return node("NP", "and(d1,d2)", {leaf("ADV", "tomorrow", "tomorrow"), leaf("N", p, p)});
    }
    default: {
      const std::string& p = r.pick(kDayParts);
      return node("PP", "d3", {leaf("P", "in"), leaf("DET", "the"), leaf("N", p, p)});
    }
  }
}

// Zero, one or two modifiers of when: a day, a time, or both.
std::vector<Tree> when(Rng& r) {
  std::vector<Tree> mods;
  int k = r.below(10);
  if (k >= 3) mods.push_back(k >= 7 ? time_pp(r) : day(r));
  if (k == 9) mods.push_back(day(r));
  return mods;
}

// A phrase whose daughters from `first` on are combined: dN alone, or and(...).
std::string combine(int first, int count) {
  if (count == 1) return "d" + std::to_string(first);
  std::string s = "and(";
  for (int i = 0; i < count; ++i) s += (i ? ",d" : "d") + std::to_string(first + i);
  return s + ")";
}

Tree user() {
  return node("NP", "user", {leaf("PRON", "I")});
}

// go to X [when] / travel from X to Y [when]
Tree travel_vp(Rng& r) {
  std::vector<Tree> kids;
  if (r.chance(35)) {
    kids.push_back(leaf("V", "travel"));
    kids.push_back(from_pp(r));
    kids.push_back(to_pp(r));
  } else {
    kids.push_back(leaf("V", r.chance(70) ? "go" : "get"));
    kids.push_back(to_pp(r));
  }
  for (Tree& m : when(r)) kids.push_back(std::move(m));
  int args = static_cast<int>(kids.size()) - 1;
  return node("VP", combine(2, args), std::move(kids));
}

Tree utterance(Rng& r) {
  switch (r.below(16)) {
    case 0:
    case 1:
    case 2: {  // I want to go to Amsterdam tomorrow
      Tree inf = node("VP", "d2", {leaf("INF", "to"), travel_vp(r)});
      return node("S", "wants(d2)", {user(), node("VP", "d2", {leaf("V", "want"), inf})});
    }
    case 3:
    case 4: {  // I would like to travel from Utrecht to Leiden on Friday
      Tree inf = node("VP", "d2", {leaf("INF", "to"), travel_vp(r)});
      Tree like = node("VP", "d2", {leaf("V", "like"), inf});
      return node("S", "wants(d2)", {user(), node("VP", "d2", {leaf("MD", "would"), like})});
    }
    case 5: {  // from Zwolle to Breda at ten o'clock
      std::vector<Tree> kids{from_pp(r), to_pp(r)};
      for (Tree& m : when(r)) kids.push_back(std::move(m));
      int n = static_cast<int>(kids.size());
      return node("FRAG", combine(1, n), std::move(kids));
    }
    case 6:  // to Amsterdam
      return to_pp(r);
    case 7:  // at half past nine
      return r.chance(60) ? time_pp(r) : day(r);
    case 8: {  // no, to Leiden / no not to Utrecht but to Leiden
      if (r.chance(50))
        return node("FRAG", "correction(d3)",
                    {leaf("INTJ", "no", "no"), leaf("PUNC", ","), to_pp(r)});
      return node(
          "FRAG", "and(denial(d3),d5)",
          {leaf("INTJ", "no"), leaf("ADV", "not"), to_pp(r), leaf("CONJ", "but"), to_pp(r)});
    }
    case 9: {  // yes / yes please / that's right
      int k = r.below(3);
      if (k == 0) return leaf("INTJ", "yes", "yes");
      if (k == 1) return node("S", "d1", {leaf("INTJ", "yes", "yes"), leaf("ADV", "please")});
      return node("S", "yes", {leaf("PRON", "that"), leaf("V", "'s"), leaf("ADJ", "right")});
    }
    case 10: {  // thank you / goodbye
      if (r.chance(30)) return leaf("INTJ", "goodbye", "bye");
      std::vector<Tree> kids{leaf("V", "thank"), leaf("PRON", "you")};
      if (r.chance(40))
        kids.push_back(node("ADVP", "", {leaf("ADV", "very"), leaf("ADV", "much")}));
      return node("S", "thanks", std::move(kids));
    }
    case 11: {  // when does the next train to Utrecht leave ?
      Tree np =
          node("NP", "and(d2,d4)",
               {leaf("DET", "the"), leaf("ADJ", "next", "next"), leaf("N", "train"), to_pp(r)});
      return node("S", "ask(departure,d3)",
                  {leaf("WADV", "when"), leaf("AUX", "does"), std::move(np), leaf("V", "leave"),
                   leaf("?", "?")});
    }
    case 12: {  // is there a train to Groningen around eight ?
      Tree np =
          node("NP", "and(d3,d4)", {leaf("DET", "a"), leaf("N", "train"), to_pp(r), time_pp(r)});
      return node("S", "ask(exists,d3)",
                  {leaf("V", "is"), leaf("ADV", "there"), std::move(np), leaf("?", "?")});
    }
    case 13: {  // I have to be in Nijmegen before ten o'clock
      Tree be = node("VP", "and(destination(d3),arrival(d4))",
                     {leaf("V", "be"), leaf("P", "in"), station(r), time_pp(r)});
      Tree inf = node("VP", "d2", {leaf("INF", "to"), std::move(be)});
      return node("S", "wants(d2)",
                  {user(), node("VP", "d3", {leaf("V", "have"), std::move(inf)})});
    }
    case 14: {  // I said Utrecht .
      return node("S", "correction(d3)",
                  {leaf("PRON", "I"), leaf("V", "said"), station(r), leaf(".", ".")});
    }
    default: {  // tomorrow morning please
      std::vector<Tree> kids{day(r)};
      if (r.chance(50)) kids.push_back(leaf("ADV", "please"));
      if (kids.size() == 1) return std::move(kids[0]);
      return node("FRAG", "d1", std::move(kids));
    }
  }
}

// An unfinished annotation: some semantic tags are missing.
void thin_out(Tree& t, Rng& r) {
  if (r.chance(45)) t.sem.clear();
  for (Tree& k : t.kids) thin_out(k, r);
}

// ---- Writing, in the layout the workbench saves in ------------------------------

bool punctuation(const std::string& s) {
  return s == "." || s == "!" || s == "?";
}

void write(const std::vector<Tree>& sisters, int depth, std::string& out) {
  std::string indent(4 * depth, ' ');
  for (const Tree& t : sisters) {
    bool block = !t.kids.empty() && (!t.kids[0].kids.empty() || !t.kids[0].lex.empty());
    if (block) {
      out += "\n" + indent + (depth == 0 ? " " : "") + "(" + t.syn;
      if (!t.sem.empty()) out += "|" + t.sem;
      write(t.kids, depth + 1, out);
      out += ")";
      continue;
    }
    out += punctuation(t.syn) ? "\n" + indent : " ";
    if (!t.kids.empty()) out += "(";
    out += t.syn;
    if (!t.sem.empty()) out += "|" + t.sem;
    if (!t.kids.empty()) {
      write(t.kids, depth + 1, out);
      out += ")";
    }
    if (!t.lex.empty()) out += "/" + t.lex;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
    std::printf(
        "Usage: %s [TREES [SEED]]\n\nWrites the example travel-information corpus (default "
        "240 trees, seed 1994)\nto standard output, in the workbench's corpus format.\n",
        argv[0]);
    return 0;
  }
  int trees = argc > 1 ? std::atoi(argv[1]) : 240;
  std::uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1994;
  if (trees < 0) {
    std::fprintf(stderr, "%s: the number of trees must not be negative\n", argv[0]);
    return 1;
  }
  Rng r(seed);
  std::string out =
      "% travel.corpus: what callers said to a train-timetable information service.\n"
      "% Semantic tags are formulas; dN stands for the meaning of the N-th daughter.\n"
      "% Checked trees are marked with an asterisk line; the others are annotated\n"
      "% in part only. Made by make-travel-corpus, see examples/README.md.\n";
  int dialogue = 0;
  for (int i = 1; i <= trees; ++i) {
    if (r.below(8) == 0) out += "\n% dialogue " + std::to_string(++dialogue) + "\n";
    Tree t = utterance(r);
    bool checked = r.chance(50);
    if (!checked) thin_out(t, r);
    out += "\ntree #" + std::to_string(i) + "\n";
    if (checked) out += "*\n";
    out += "(";
    write({t}, 0, out);
    out += ")\n";
  }
  // A full disk or a closed pipe must not pass for a complete example.
  if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size() || std::fflush(stdout) != 0) {
    std::perror(argv[0]);
    return 1;
  }
  return 0;
}
