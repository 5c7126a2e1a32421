// vartok-parse's sentence reader (parser/ParseDriver.h): every line of the input is a
// sentence for a small model (parser/testdata/english.gram, built into the scratch
// folder once with the gramcomp and chplace beside this program).
#include "ModelFolder.h"
#include "ParseDriver.h"
#include "fuzz_support.h"
#include "vartok.h"

namespace {

vartok::model::Model* load_model() {
  std::string dir = fuzz::scratch_dir() + "/model", error;
  static vartok::model::Model model;
  if (!vartok::model::BuildModel(FUZZ_ENGLISH_GRAMMAR, dir, vartok::model::ProgramDir(),
                                 fuzz::null_stream(), &error) ||
      !vartok::model::LoadModel(dir, &model, &error)) {
    std::fprintf(stderr, "fuzz_sentences: no model: %s\n", error.c_str());
    std::abort();
  }
  return &model;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static vartok::model::Model* model = load_model();
  (void)model;
  vartok::SetFatalHandler([](int) { throw fuzz::FatalExit{}; });
  vartok::SetTraceOut(fuzz::null_stream());
  std::string_view text(reinterpret_cast<const char*>(data), size);
  vartok::driver::Options options;
  long line_number = 0;
  // At most 8 lines of at most 12 words: the chart grows with the cube of a sentence.
  for (std::size_t start = 0; start <= text.size() && line_number < 8;) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (vartok::driver::SplitWords(line).size() <= 12) {
      try {
        vartok::driver::AnswerLine(line, ++line_number, options);
      } catch (const fuzz::FatalExit&) {
      }
    }
    start = end + 1;
  }
  return 0;
}
