#include "ModelNgrams.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "TheNgramModule.h"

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

}  // namespace
}  // namespace vartok::model
