/*
 * Turns a program's arguments into extraction options, flags and operands, and reports mistakes as
 * text for the caller to print. ParseExtractCommandLine joins the shared option table with the
 * caller's flags and its own quiet and help, then offers each getopt_long result first to
 * ExtractOptionReader::Apply, next to the flags and last to its own switch. Apply writes straight
 * into the caller's ExtractOptions, so values read before an error stay set. Rules that involve
 * several options wait for Finish, after the loop, because options may come in any order.
 */
#include "CommandLine.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace vartok::training {

namespace {

// The values start at 256, above the character codes that stand for short options, and run to 265,
// below the 1000 where a program's own flags begin. New entries must stay inside that gap.
enum LongOnly {
  kUnknown = 256,
  kHorizontal,
  kVertical,
  kHeadPath,
  kHeadSister,
  kComplements,
  kAdjacency,
  kTwoStep,
  kRaisePunctuation,
  kCoordination,
};

// Accepts a decimal number from low to high, both included, and leaves *value alone on failure.
// "12x" fails because end stops at the x, and an empty text fails because end never moves.
bool IntArg(const char* text, int low, int high, int* value) {
  char* end = nullptr;
  // strtol sets errno on overflow but does not clear it on success, so an old value would make a
  // good number look wrong.
  errno = 0;
  long number = std::strtol(text, &end, 10);
  if (errno || end == text || *end || number < low || number > high) return false;
  *value = static_cast<int>(number);
  return true;
}

// Accepts a finite number of 0 or more, such as "0.5". The isfinite test refuses "inf" and "nan"
// as well as "1e999", which overflows to infinity, so errno is not needed here.
bool NumberArg(const char* text, double* value) {
  char* end = nullptr;
  double number = std::strtod(text, &end);
  if (end == text || *end || !std::isfinite(number) || number < 0) return false;
  *value = number;
  return true;
}

}  // namespace

// A colon after a letter means that the option takes a value. The letters must match those in the
// long table and the cases in Apply; the parser adds the leading colon and "qh" itself.
const char* const kExtractShortOptions = "d:s:w:m:u:f:b:";

// A long option with a short letter returns that letter, so "--depth 3" and "-d 3" reach the same
// case in Apply. The table has no closing zero entry: the caller appends its own options and then
// that entry, which getopt_long needs to find the end.
std::vector<option> ExtractLongOptions() {
  return {
      {"depth", required_argument, nullptr, 'd'},
      {"max-sites", required_argument, nullptr, 's'},
      {"max-words", required_argument, nullptr, 'w'},
      {"min-count", required_argument, nullptr, 'm'},
      {"unknown-threshold", required_argument, nullptr, 'u'},
      {"form", required_argument, nullptr, 'f'},
      {"binarize", required_argument, nullptr, 'b'},
      {"unknown", required_argument, nullptr, kUnknown},
      {"horizontal", required_argument, nullptr, kHorizontal},
      {"vertical", required_argument, nullptr, kVertical},
      {"head-path", required_argument, nullptr, kHeadPath},
      {"head-sister", no_argument, nullptr, kHeadSister},
      {"complements", no_argument, nullptr, kComplements},
      {"adjacency", no_argument, nullptr, kAdjacency},
      {"two-step", no_argument, nullptr, kTwoStep},
      {"raise-punctuation", no_argument, nullptr, kRaisePunctuation},
      {"coordination", no_argument, nullptr, kCoordination},
  };
}

namespace {

// The help text; "<depth>", "<unknown>", "<binarize>", "<horizontal>" and "<vertical>" stand
// for the program's defaults.
constexpr const char* kOptionsHelp =
    "  -d, --depth N              deepest subtrees, 1 to 30 (default <depth>; 1 gives a\n"
    "                             treebank PCFG)\n"
    "  -s, --max-sites N          subtrees of depth 2 or more have at most N substitution\n"
    "                             sites (default: no bound)\n"
    "  -w, --max-words N          subtrees of depth 2 or more have at most N words\n"
    "                             (default: no bound)\n"
    "  -m, --min-count X          subtrees of depth 2 or more seen less than X times are\n"
    "                             left out (default 0); subtrees of depth 1 always stay\n"
    "  -u, --unknown-threshold X  words seen at most X times become unknown-word\n"
    "                             terminals (default 1); with 0 no word does, and a\n"
    "                             parser then has no terminal for words it never saw\n"
    "      --unknown CLASSES      the unknown-word terminals: generic (all are\n"
    "                             \"xxxunknown_\") or signatures (English word classes by\n"
    "                             capitals, digits and suffixes: \"xxxunknownfING_\",\n"
    "                             \"xxxunknowniCAP_\", \"xxxunknownFSTW_\" for a capitalised\n"
    "                             first word, ...); default <unknown>\n"
    "  -b, --binarize HOW         right: a node over C1 ... Cn becomes a right-linear\n"
    "                             chain of \"@\" nodes; head: head-driven Markov\n"
    "                             binarization, modifiers generated outwards from the\n"
    "                             head child in chains named by the options below;\n"
    "                             default <binarize>\n"
    "    Head-driven Markov binarization (only with --binarize head):\n"
    "      --horizontal N         previous modifiers in chain names: 0, 1 or 2\n"
    "                             (default <horizontal>)\n"
    "      --vertical N           1, or 2: names carry the parent's category (parent\n"
    "                             annotation; default <vertical>)\n"
    "      --head-path N          names carry the last N head-path elements (default 0)\n"
    "      --head-sister          chain names carry the head child's category\n"
    "      --complements          chain names carry the complements still to come\n"
    "      --adjacency            chain names mark a modifier next to the head word\n"
    "      --two-step             each chain step as two nodes\n"
    "      --raise-punctuation    commas and colons at a constituent's edge move up first\n"
    "                             (restored trees keep them where they were moved)\n"
    "      --coordination         the head of a coordination is its last conjunct\n"
    "  -f, --form FORM            auto (default), penn, bracketed or coded\n";

// The text must contain the placeholder: otherwise find returns npos and replace throws
// std::out_of_range. Only the first occurrence is replaced.
void ReplaceOnce(std::string& text, std::string_view what, std::string_view by) {
  text.replace(text.find(what), what.size(), by);
}

}  // namespace

// Only five defaults are filled in from the argument. The others, such as 0 for --min-count and 1
// for --unknown-threshold, are written out in the text and have to be changed there.
std::string ExtractOptionsHelp(const ExtractOptions& defaults) {
  std::string text = kOptionsHelp;
  ReplaceOnce(text, "<depth>", std::to_string(defaults.depth));
  ReplaceOnce(text, "<unknown>",
              defaults.unknown_words == UnknownWords::kSignatures ? "signatures" : "generic");
  ReplaceOnce(text, "<binarize>",
              defaults.binarization == Binarization::kHeadMarkov ? "head" : "right");
  ReplaceOnce(text, "<horizontal>", std::to_string(defaults.markov.horizontal));
  ReplaceOnce(text, "<vertical>", std::to_string(defaults.markov.vertical));
  return text;
}

// True means that the option belongs here, not that its value was good, so the caller must look at
// *error as well. *error is never cleared, and a refused value leaves its setting as it was.
bool ExtractOptionReader::Apply(int opt, const char* arg, std::string* error) {
  ExtractOptions& o = *options_;
  heads::MarkovOptions& m = o.markov;
  // Keeps the first Markov option for the message in Finish. It is noted even when its value
  // equals the default, so giving the option counts, not changing a setting.
  auto markov = [&](const char* name) {
    if (markov_option_.empty()) markov_option_ = name;
  };
  switch (opt) {
    case 'd':
      if (!IntArg(arg, 1, kMaxDepth, &o.depth))
        *error = "--depth takes a whole number from 1 to " + std::to_string(kMaxDepth);
      return true;
    case 's':
      // The upper bound 1 << 30 is 1073741824, which still fits an int; a larger number gets the
      // same message as a negative one.
      if (!IntArg(arg, 0, 1 << 30, &o.max_sites))
        *error = "--max-sites takes a whole number of 0 or more";
      return true;
    case 'w':
      if (!IntArg(arg, 0, 1 << 30, &o.max_words))
        *error = "--max-words takes a whole number of 0 or more";
      return true;
    case 'm':
      if (!NumberArg(arg, &o.min_count)) *error = "--min-count takes a number of 0 or more";
      return true;
    case 'u':
      if (!NumberArg(arg, &o.unknown_threshold))
        *error = "--unknown-threshold takes a number of 0 or more";
      return true;
    case 'f':
      if (!FormOfName(arg, &o.form)) *error = "--form is auto, penn, bracketed or coded";
      return true;
    case 'b':
      if (std::string(arg) == "right") {
        o.binarization = Binarization::kRightLinear;
      } else if (std::string(arg) == "head") {
        o.binarization = Binarization::kHeadMarkov;
      } else {
        *error = "--binarize is right or head";
      }
      return true;
    case kUnknown:
      if (std::string(arg) == "generic") {
        o.unknown_words = UnknownWords::kGeneric;
      } else if (std::string(arg) == "signatures") {
        o.unknown_words = UnknownWords::kSignatures;
      } else {
        *error = "--unknown is generic or signatures";
      }
      return true;
    case kHorizontal:
      markov("--horizontal");
      if (!IntArg(arg, 0, 2, &m.horizontal)) *error = "--horizontal is 0, 1 or 2";
      return true;
    case kVertical:
      markov("--vertical");
      if (!IntArg(arg, 1, 2, &m.vertical)) *error = "--vertical is 1 or 2";
      return true;
    case kHeadPath:
      markov("--head-path");
      if (!IntArg(arg, 0, 100, &m.head_path)) *error = "--head-path takes a number from 0 to 100";
      return true;
    case kHeadSister:
      markov("--head-sister");
      m.head_sister = true;
      return true;
    case kComplements:
      markov("--complements");
      m.complements = true;
      return true;
    case kAdjacency:
      markov("--adjacency");
      m.adjacency = true;
      return true;
    case kTwoStep:
      markov("--two-step");
      m.two_step = true;
      return true;
    case kRaisePunctuation:
      markov("--raise-punctuation");
      m.raise_punctuation = true;
      return true;
    case kCoordination:
      markov("--coordination");
      m.coordination = true;
      return true;
    // Flags, quiet, help and getopt_long's own error codes end here, with the options and *error
    // untouched.
    default:
      return false;
  }
}

// "--horizontal 1 --binarize head" is accepted because the check looks at the final binarization.
// With "--binarize right" given last, the same option is refused by name. The setting may also
// come from the caller's defaults, without --binarize on the command line.
std::string ExtractOptionReader::Finish() const {
  if (!markov_option_.empty() && options_->binarization != Binarization::kHeadMarkov) {
    return markov_option_ + " is an option of --binarize head";
  }
  if (options_->binarization == Binarization::kHeadMarkov) {
    return heads::MarkovOptionsError(options_->markov);
  }
  return {};
}

// The flag is named as in the caller's list, without dashes: "two-grammar".
bool ExtractCommandLine::Has(const std::string& flag) const {
  for (const std::string& given : flags_given)
    if (given == flag) return true;
  return false;
}

ExtractCommandLine ParseExtractCommandLine(int argc, char** argv, ExtractOptions* options,
                                           const std::vector<std::string>& flags) {
  constexpr int kFirstFlag = 1000;  // getopt values of the program's own flags
  std::vector<option> table = ExtractLongOptions();
  // Flag k returns 1000 + k, which the loop turns back into its index. The table holds pointers
  // into the strings of flags, so that vector must stay unchanged until the loop ends.
  for (size_t k = 0; k < flags.size(); ++k)
    table.push_back({flags[k].c_str(), no_argument, nullptr, kFirstFlag + static_cast<int>(k)});
  table.push_back({"quiet", no_argument, nullptr, 'q'});
  table.push_back({"help", no_argument, nullptr, 'h'});
  table.push_back({nullptr, 0, nullptr, 0});
  // The leading colon makes getopt_long return ':' for a missing value instead of '?', which lets
  // the switch below tell it from an unknown option.
  const std::string short_options = std::string(":") + kExtractShortOptions + "qh";
  ExtractOptionReader reader(options);
  ExtractCommandLine line;
  // getopt_long keeps its state in globals. Clearing opterr stops it from printing, as messages go
  // back in line.error, and setting optind to 1 starts the scan at the first argument even if an
  // earlier call moved it.
  opterr = 0;
  optind = 1;
  int opt;
  while ((opt = getopt_long(argc, argv, short_options.c_str(), table.data(), nullptr)) != -1) {
    if (reader.Apply(opt, optarg, &line.error)) {
      // The first wrong value ends parsing, so operands stays empty.
      if (!line.error.empty()) return line;
      continue;
    }
    if (opt >= kFirstFlag && opt < kFirstFlag + static_cast<int>(flags.size())) {
      line.flags_given.push_back(flags[opt - kFirstFlag]);
      continue;
    }
    switch (opt) {
      case 'q':
        line.quiet = true;
        break;
      case 'h':
        line.help = true;
        // Returning here skips Finish, so "--horizontal 1 --help" gives help even where that
        // option would be refused. A wrong value before --help still wins, because the loop has
        // already returned.
        return line;
      case ':':
        // A value can be missing only at the end of the arguments, and optind has then moved past
        // the option, so the one before it is the option to name.
        line.error = std::string("option ") + argv[optind - 1] + " needs a value";
        return line;
      default:
        line.error = std::string("unknown option ") + argv[optind - 1];
        return line;
    }
  }
  line.error = reader.Finish();
  // Operands are collected even when Finish reports an error, so the caller has to check error
  // before using them. GNU getopt_long moves operands found between options to the end of argv,
  // which is why they can all be read from optind on.
  for (int k = optind; k < argc; ++k) line.operands.emplace_back(argv[k]);
  return line;
}

}  // namespace vartok::training
