#include "automata/torus_rules.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace automata {
namespace {

struct Draw {
  int col, row;
  uint8_t state;
  friend bool operator==(const Draw&, const Draw&) = default;
};

// A shown grid as the program has it after a show of `cells` over a
// background state: border filled with the wrap-around copies.
TorusGrid shown_grid(uint8_t background, const std::vector<std::tuple<int, int, uint8_t>>& cells) {
  TorusGrid next;
  for (int i = 1; i <= TorusGrid::kCols; ++i) {
    for (int j = 1; j <= TorusGrid::kRows; ++j) next.set(i, j, background);
  }
  for (auto [i, j, s] : cells) next.set(i, j, s);
  TorusGrid shown;
  torus_show(shown, next, [](int, int, uint8_t) {});
  return shown;
}

TEST(TorusRules, SuccessorCyclesThroughTenStates) {
  for (uint8_t s = 1; s < 10; ++s) EXPECT_EQ(torus_successor(s), s + 1);
  EXPECT_EQ(torus_successor(10), 1);
}

TEST(TorusRules, CellTakesSuccessorFromAWrappedNeighbour) {
  // Background 7: its successor 8 is nowhere, so only the cell under test moves.
  struct Case {
    const char* what;
    std::tuple<int, int, uint8_t> cell;
    std::tuple<int, int, uint8_t> neighbour;
    uint8_t expected;
  };
  const std::vector<Case> cases = {
      {"10 advances to 1", {10, 10, 10}, {11, 10, 1}, 1},
      {"9 advances to 10", {10, 10, 9}, {10, 11, 10}, 10},
      {"column 80 sees column 1 on its right", {80, 5, 3}, {1, 5, 4}, 4},
      {"column 1 sees column 80 on its left", {1, 5, 3}, {80, 5, 4}, 4},
      {"row 1 sees row 22 above", {30, 1, 3}, {30, 22, 4}, 4},
      {"row 22 sees row 1 below", {30, 22, 3}, {30, 1, 4}, 4},
      {"corner sees the opposite corner's column", {1, 1, 3}, {80, 1, 4}, 4},
      {"a diagonal is no neighbour", {10, 10, 3}, {11, 11, 4}, 3},
      {"the diagonal across the corner is no neighbour", {1, 1, 3}, {80, 22, 4}, 3},
      {"a state two ahead is not the successor", {10, 10, 3}, {10, 9, 5}, 3},
  };
  for (const Case& test : cases) {
    const TorusGrid shown = shown_grid(7, {test.cell, test.neighbour});
    TorusGrid next = shown;
    torus_step(shown, next);
    const auto [i, j, s] = test.cell;
    EXPECT_EQ(next.get(i, j), test.expected) << test.what;
  }
}

TEST(TorusRules, StepIsSynchronous) {
  // 1 2 3 down a column: each cell's successor is the old state below it.
  const TorusGrid shown = shown_grid(7, {{40, 20, 1}, {40, 21, 2}, {40, 22, 3}});
  TorusGrid next = shown;
  torus_step(shown, next);
  EXPECT_EQ(next.get(40, 20), 2);
  EXPECT_EQ(next.get(40, 21), 3);
  EXPECT_EQ(next.get(40, 22), 3);
  EXPECT_EQ(shown.get(40, 20), 1);  // the shown grid is only read
}

TEST(TorusRules, ShowDrawsChangedCellsColumnByColumn) {
  TorusGrid shown;
  TorusGrid next;
  for (int i = 0; i < TorusGrid::kWidth; ++i) {
    for (int j = 0; j < TorusGrid::kHeight; ++j) next.set(i, j, 1 + (i + j) % 10);
  }
  // Every cell differs from "no state" the first time.
  int drawn = 0;
  torus_show(shown, next, [&](int, int, uint8_t) { ++drawn; });
  EXPECT_EQ(drawn, TorusGrid::kCols * TorusGrid::kRows);

  next.set(2, 3, 9);
  next.set(1, 22, 6);
  next.set(1, 5, 8);
  std::vector<Draw> draws;
  torus_show(shown, next, [&](int i, int j, uint8_t s) { draws.push_back({i, j, s}); });
  EXPECT_EQ(draws, (std::vector<Draw>{{1, 5, 8}, {1, 22, 6}, {2, 3, 9}}));
  for (int i = 1; i <= TorusGrid::kCols; ++i) {
    for (int j = 1; j <= TorusGrid::kRows; ++j) ASSERT_EQ(shown.get(i, j), next.get(i, j));
  }
  // The border now holds the wrap-around copies of the cells just shown.
  EXPECT_EQ(shown.get(1, 0), 6);
  EXPECT_EQ(shown.get(1, 23), next.get(1, 1));
  EXPECT_EQ(shown.get(81, 5), 8);
  EXPECT_EQ(shown.get(0, 5), next.get(80, 5));
}

}  // namespace
}  // namespace automata
