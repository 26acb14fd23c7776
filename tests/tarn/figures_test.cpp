#include "tarn/figures.h"

#include <gtest/gtest.h>

namespace tarn {
namespace {

TEST(GroupDigits, CommasEveryThreeDigits) {
  const struct {
    uint64_t value;
    const char* text;
  } cases[] = {
      {0, "0"},
      {999, "999"},
      {1000, "1,000"},
      {1000000, "1,000,000"},
      {4294967295ULL, "4,294,967,295"},
      {6442450944ULL, "6,442,450,944"},  // a 6 GiB file
      {18446744073709551615ULL, "18,446,744,073,709,551,615"},
  };
  for (const auto& c : cases) EXPECT_EQ(group_digits(c.value), c.text) << c.value;
}

TEST(ClusterRound, WholeClustersNoneForEmpty) {
  EXPECT_EQ(cluster_round(0, 2048), 0u);
  EXPECT_EQ(cluster_round(1, 2048), 2048u);
  EXPECT_EQ(cluster_round(2048, 2048), 2048u);
  EXPECT_EQ(cluster_round(2049, 2048), 4096u);
  EXPECT_EQ(cluster_round(6442450945ULL, 4096), 6442450944ULL + 4096);
}

}  // namespace
}  // namespace tarn
