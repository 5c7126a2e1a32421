#include "tnew.h"

#include <gtest/gtest.h>
#include <sanitizer/asan_interface.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "test_support.h"

// AddressSanitizer on: gcc says so with __SANITIZE_ADDRESS__, clang only through
// __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define TNEW_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TNEW_TEST_ASAN 1
#endif
#endif

namespace vartok {
namespace {

class TnewTest : public ::testing::Test {
 protected:
  void SetUp() override { test::ResetToolkitState(); }
  void TearDown() override { test::ResetToolkitState(); }
};

TEST_F(TnewTest, RequestTakesRoundedDownSizePlusFour) {
  struct Case {
    std::size_t n;
    std::size_t taken;
  } cases[] = {{0, 4}, {1, 4}, {3, 4}, {4, 8}, {5, 8}, {7, 8}, {8, 12}, {64, 68}, {131067, 131068}};
  for (const Case& c : cases) {
    tfree();
    talloc(c.n);
    EXPECT_EQ(tarena_state().left, TCHUNK_USABLE - c.taken) << c.n;
  }
}

TEST_F(TnewTest, LargestRequestExactlyFillsAFreshChunk) {
  EXPECT_EQ(tarena_state().chunks, 0);
  talloc(10);
  void* big = talloc(131064);  // takes 131,068 bytes: a fresh chunk, filled exactly
  EXPECT_NE(big, nullptr);
  EXPECT_EQ(tarena_state().chunks, 2);
  EXPECT_EQ(tarena_state().left, 0u);
  std::memset(big, 0xAB, 131064);
  talloc(0);
  EXPECT_EQ(tarena_state().chunks, 3);
  EXPECT_EQ(tarena_state().left, TCHUNK_USABLE - 4);
}

TEST_F(TnewTest, RequestLargerThanAChunkEndsTheProcess) {
  EXPECT_DEATH((test::OnlyStderrVisible(), talloc(131068)), "Assertion `take <= TCHUNK_USABLE'");
  EXPECT_DEATH((test::OnlyStderrVisible(), talloc(SIZE_MAX)), "Assertion");
}

TEST_F(TnewTest, BlocksAreAlignedAndSurviveLaterRequests) {
  std::vector<std::pair<unsigned char*, std::size_t>> blocks;
  for (std::size_t i = 0; i < 20000; ++i) {
    std::size_t n = (i * 37) % 301;
    if (i % 3 == 0) {
      std::string text(n, static_cast<char>('a' + i % 26));
      char* copy = tstrdup(text.c_str());
      ASSERT_EQ(copy, text);
      blocks.emplace_back(reinterpret_cast<unsigned char*>(copy), n + 1);
      continue;
    }
    auto* block = static_cast<unsigned char*>(talloc(n));
    ASSERT_EQ(reinterpret_cast<std::uintptr_t>(block) % 8, 0u) << i;
    std::memset(block, static_cast<int>(i & 0xFF), n);
    blocks.emplace_back(block, n);
  }
  EXPECT_GT(tarena_state().chunks, 10);
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    if (i % 3 == 0) continue;
    for (std::size_t b = 0; b < blocks[i].second; ++b) {
      ASSERT_EQ(blocks[i].first[b], i & 0xFF) << i;
    }
  }
  EXPECT_EQ(tstrdup(nullptr), nullptr);
  tfree();
  EXPECT_EQ(tarena_state().chunks, 0);
  EXPECT_EQ(tarena_state().left, 0u);
  EXPECT_STREQ(tstrdup("again"), "again");
  EXPECT_EQ(tarena_state().chunks, 1);
}

// tfree() keeps one chunk for the next tree.  Its bytes must read as freed until it is
// handed out again, or a node used after tfree() would go unnoticed by the sanitizer.
TEST_F(TnewTest, AChunkKeptForTheNextTreeReadsAsFreed) {
  auto* first = static_cast<unsigned char*>(talloc(16));
  talloc(131064);  // a second chunk, freed for real by tfree()
  tfree();
#if defined(TNEW_TEST_ASAN)
  EXPECT_TRUE(__asan_address_is_poisoned(first));
#endif
  auto* again = static_cast<unsigned char*>(talloc(16));
  EXPECT_EQ(again, first);  // the kept chunk comes back first
  std::memset(again, 0x5A, 16);
  EXPECT_EQ(tarena_state().chunks, 1);
  EXPECT_EQ(tarena_state().left, TCHUNK_USABLE - 20);
#if defined(TNEW_TEST_ASAN)
  EXPECT_FALSE(__asan_address_is_poisoned(again + 15));
#endif
}

}  // namespace
}  // namespace vartok
