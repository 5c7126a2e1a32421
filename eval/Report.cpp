/*
 * Scores a test text against a gold text, tree by tree, and lays the result out as aligned text.
 * ScoreTexts() reads both texts twice: the first pass only counts trees, so a malformed text
 * throws before anything is written; the second pairs the trees by position, scores each pair and
 * adds it to the evaluation. The report goes to one stream, the remarks on differing counts and on
 * errors to the other. ReadWholeFile() loads a file into a string and reports failure by its
 * return value.
 */
#include "Report.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

namespace vartok::eval {

namespace {

// snprintf returns the length without the final null byte, so up to 255 characters fit the buffer.
// A longer text, such as a line with a long reason, is formatted again into a string of the exact
// size plus one byte for the null, which is then dropped. The arguments are plain values, so they
// can be used twice.
template <typename... Args>
std::string Format(const char* format, Args... args) {
  char buffer[256];
  int n = std::snprintf(buffer, sizeof buffer, format, args...);
  if (n < 0) return std::string();
  if (static_cast<std::size_t>(n) < sizeof buffer) return std::string(buffer, n);
  std::string text(static_cast<std::size_t>(n) + 1, '\0');
  std::snprintf(text.data(), text.size(), format, args...);
  text.pop_back();
  return text;
}

std::string Percent(double value) {
  return Format("%.2f", value);
}

// Throws PennSyntaxError on malformed text, like the reader itself.
std::size_t CountTrees(std::string_view text, const std::string& name) {
  PennReader reader(text, name);
  PennTree tree;
  while (reader.Next(&tree)) {
  }
  return reader.trees_read();
}

const char* StatusName(SentenceStatus status) {
  switch (status) {
    case SentenceStatus::kOk:
      return "ok";
    case SentenceStatus::kError:
      return "error";
    case SentenceStatus::kSkipped:
      return "skip";
  }
  return "";
}

}  // namespace

// The column widths repeat those of the formats in SentenceLine(): "precision" has nine characters
// and its figures use %9.2f. Change both together.
std::string SentenceHeader() {
  return "    id  length  status  recall  precision  matched  gold  test  words  tags\n";
}

std::string SentenceLine(const SentenceScore& s) {
  // Such a sentence shows its reason in place of the figures.
  if (s.status != SentenceStatus::kOk) {
    return Format("%6zu  %6zu  %-6s  %s\n", s.id, s.length, StatusName(s.status), s.reason.c_str());
  }
  // Totals over this one sentence give its percentages by the same formulas as the totals block.
  Totals one;
  one.Add(s);
  return Format("%6zu  %6zu  %-6s  %6.2f  %9.2f  %7zu  %4zu  %4zu  %5zu  %4zu\n", s.id, s.length,
                StatusName(s.status), one.recall(), one.precision(), s.matched, s.gold_brackets,
                s.test_brackets, s.words, s.correct_tags);
}

std::string TotalsBlock(const Evaluation& e, const ScoreSettings& settings) {
  const Totals& a = e.all;
  const Totals& b = e.short_sentences;
  std::string text = Format("%-18s %8s %11s\n", "== totals ==", "all",
                            ("length<=" + std::to_string(settings.cutoff_length)).c_str());
  // The std::size_t parameters make the arguments fit %zu, whatever integer type the caller
  // passes.
  auto count = [&](const char* key, std::size_t x, std::size_t y) {
    text += Format("%-18s %8zu %11zu\n", key, x, y);
  };
  // The percentages are made into text first, so that they are padded to the same widths, 8 and
  // 11, as the counts.
  auto percent = [&](const char* key, double x, double y) {
    text += Format("%-18s %8s %11s\n", key, Percent(x).c_str(), Percent(y).c_str());
  };
  count("sentences", a.sentences, b.sentences);
  count("error-sentences", a.errors, b.errors);
  count("skipped-sentences", a.skipped, b.skipped);
  count("valid-sentences", a.valid(), b.valid());
  count("matched-brackets", a.matched, b.matched);
  count("gold-brackets", a.gold_brackets, b.gold_brackets);
  count("test-brackets", a.test_brackets, b.test_brackets);
  percent("recall", a.recall(), b.recall());
  percent("precision", a.precision(), b.precision());
  percent("f-measure", a.f_measure(), b.f_measure());
  percent("complete-match", a.complete_match(), b.complete_match());
  count("words", a.words, b.words);
  count("correct-tags", a.correct_tags, b.correct_tags);
  percent("tagging-accuracy", a.tagging_accuracy(), b.tagging_accuracy());
  return text;
}

Evaluation ScoreTexts(std::string_view gold_text, const std::string& gold_name,
                      std::string_view test_text, const std::string& test_name,
                      const ReportOptions& options, std::ostream& out, std::ostream& err) {
  std::size_t gold_trees = CountTrees(gold_text, gold_name);
  std::size_t test_trees = CountTrees(test_text, test_name);
  // A difference is only reported, and scoring goes on. With 10 gold and 8 test trees, the last 2
  // gold sentences are the ones left without a partner.
  if (test_trees != gold_trees) {
    err << "vartok-eval: " << test_name << " has " << test_trees << " trees, " << gold_name
        << " has " << gold_trees << ": ";
    if (test_trees < gold_trees) {
      std::size_t n = gold_trees - test_trees;
      err << (n == 1 ? "the last gold sentence has no test tree and counts as an error\n"
                     : "the last " + std::to_string(n) +
                           " gold sentences have no test tree and count as errors\n");
    } else {
      std::size_t n = test_trees - gold_trees;
      err << (n == 1 ? "the last test tree is not scored\n"
                     : "the last " + std::to_string(n) + " test trees are not scored\n");
    }
  }

  Evaluation evaluation;
  PennReader gold_reader(gold_text, gold_name);
  PennReader test_reader(test_text, test_name);
  PennTree gold;
  PennTree test;
  std::optional<SentenceScore> first_error;
  if (!options.totals_only) out << SentenceHeader();
  while (gold_reader.Next(&gold)) {
    // Once the test text is used up, Next() returns false on each further call, so the remaining
    // gold trees are scored against a null pointer. The gold text drives the loop, so surplus test
    // trees are not read in this pass.
    bool has_test = test_reader.Next(&test);
    SentenceScore score = ScoreSentence(gold, has_test ? &test : nullptr, options.settings);
    evaluation.Add(score, options.settings);
    if (score.status == SentenceStatus::kError && !first_error) {
      // A copy, since the score itself lasts for one round of the loop.
      first_error = score;
    }
    if (!options.totals_only) out << SentenceLine(score);
  }
  if (!options.totals_only) out << '\n';
  out << TotalsBlock(evaluation, options.settings);

  if (first_error) {
    std::size_t errors = evaluation.all.errors;
    // A single error is named directly, "(sentence 7, ...)"; with several, "the first:" comes
    // before it.
    err << "vartok-eval: " << errors << " of " << evaluation.all.sentences
        << (errors == 1 ? " sentences is an error, left out of the totals ("
                        : " sentences are errors, left out of the totals (the first: ")
        << "sentence " << first_error->id << ", " << first_error->reason << ")\n";
  }
  return evaluation;
}

bool ReadWholeFile(const std::string& path, std::string* text, std::string* error) {
  // The pointer closes the file on every return, and does not call fclose when the open failed.
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                       &std::fclose);
  if (!file) {
    *error = "cannot open " + path + ": " + std::strerror(errno);
    return false;
  }
  // Cleared only after the file has opened, so a failed open leaves the caller's string as it was.
  text->clear();
  char buffer[1 << 16];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) text->append(buffer, n);
  // fread returns 0 both at the end of the file and on an error; ferror tells them apart. After an
  // error the string keeps what was read up to then.
  if (std::ferror(file.get())) {
    *error = "cannot read " + path + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace vartok::eval
