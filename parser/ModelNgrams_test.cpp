#include "ModelNgrams.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <cmath>
#include <cstdlib>

#include "DefsGrammar.h"
#include "NgramProbModule.h"
#include "TheNgramModule.h"
#include "chart/GrammarBinding.h"

namespace vartok::model {
namespace {

class ModelNgramsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetNgramModule();
    dir_ = std::filesystem::temp_directory_path() /
           ("vartok-model-ngrams-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    ResetNgramModule();
    std::filesystem::remove_all(dir_);
  }
  std::filesystem::path dir_;
};

TEST_F(ModelNgramsTest, TheManifestNamesTheTables) {
  std::ofstream(dir_ / "words.arpa")
      << "\\data\\\nngram 1=2\nngram 2=1\n\\1-grams:\n-0.3 SMARKER -0.1\n-0.3 a -0.2\n"
         "\\2-grams:\n-0.1 SMARKER a\n\\end\\\n";
  Manifest manifest;
  std::string error;
  ASSERT_TRUE(InstallModelNgrams(dir_.string(), manifest, &error)) << error;
  EXPECT_EQ(ThereAreNgrams, 0);  // no key: no tables

  manifest.values[kWordNgramsKey] = "words.arpa";
  ASSERT_TRUE(InstallModelNgrams(dir_.string(), manifest, &error)) << error;
  EXPECT_EQ(ThereAreNgrams, 1);
  EXPECT_EQ(GlobalNgram.UnigramCount, 2);
  EXPECT_EQ(GlobalNgram.Bigrams.at(0).key, "SMARKER_a");

  manifest.values[kWordNgramsKey] = "missing.arpa";
  EXPECT_FALSE(InstallModelNgrams(dir_.string(), manifest, &error));
  EXPECT_NE(error.find("missing.arpa: cannot be read"), std::string::npos) << error;
}

// A model that vartok-train made of the bundled example treebank: every terminal of its
// grammar has a unigram, and for every context the probabilities of all words, with
// backoff for the bigrams not listed, sum to 1 (the training's smoothing promises both).
TEST_F(ModelNgramsTest, ATrainedModelsTablesAreADistributionPerContext) {
  const std::string model_dir = (dir_ / "model").string();
  std::string command = std::string("ASAN_OPTIONS=detect_leaks=0 '") + VARTOK_TRAIN + "' '" +
                        VARTOK_SOURCE_DIR + "/examples/penn-sample.mrg' '" + model_dir +
                        "' >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  Model model;
  std::string error;
  ASSERT_TRUE(LoadModel(model_dir, &model, &error)) << error;
  ASSERT_EQ(ThereAreNgrams, 1);  // LoadModel installs the tables
  Map_On_All_Terminals([](const char* terminal) {
    std::string word(terminal);
    word.pop_back();
    EXPECT_NE(SearchInNgramArray(1, word.c_str()), nullptr) << word;
  });
  for (const NgramRecord& context : GlobalNgram.Unigrams) {
    double sum = 0;
    for (const NgramRecord& word : GlobalNgram.Unigrams) {
      sum += std::pow(10.0, GetProbOfBigram(context.key, word.key));
    }
    EXPECT_NEAR(sum, 1.0, 2e-3) << context.key;
  }
  UnbindGrammars();
}

}  // namespace
}  // namespace vartok::model
