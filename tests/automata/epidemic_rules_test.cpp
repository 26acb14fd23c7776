/*
 * Steps the epidemic automaton on small hand-made grids and on seeded random ones, and checks the
 * levels against numbers worked out from the rule. A level below 1 is healthy, one whose whole
 * part reaches the ill level is ill, and those between are infected. The helpers build a uniform
 * grid with a few exceptions and read one cell after one generation. Further tests cover the
 * border copies, the agreement of the kernels, and the mapping from level to colour and character.
 */
#include "automata/epidemic_rules.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <random>
#include <tuple>
#include <vector>

namespace automata {
namespace {

using Cells = std::vector<std::tuple<int, int, double>>;

// Columns and rows count from 1; the border around them is left for the step to fill. The listed
// cells are written after the background, so they replace it, and the last entry stands for a cell
// listed twice.
EpidemicGrid grid_of(double fill, const Cells& cells = {}) {
  EpidemicGrid grid;
  for (int i = 1; i <= EpidemicGrid::kCols; ++i) {
    for (int j = 1; j <= EpidemicGrid::kRows; ++j) grid.set(i, j, fill);
  }
  for (auto [i, j, level] : cells) grid.set(i, j, level);
  return grid;
}

EpidemicParams params(uint8_t k1, uint8_t k2, double g = 1.0, uint8_t ill_level = 9) {
  EpidemicParams p;
  p.k1 = k1;
  p.k2 = k2;
  p.g = g;
  p.ill_level = ill_level;
  return p;
}

// The level of (col, row) after one generation.
double after_step(EpidemicGrid grid, const EpidemicParams& p, int col, int row) {
  // The step changes its grid in place, but grid came in by value, so the caller's copy keeps its
  // levels.
  EpidemicGrid previous;
  epidemic_step(grid, previous, p);
  return grid.get(col, row);
}

TEST(EpidemicRules, HealthyCellCatchesTheInfection) {
  struct Case {
    const char* what;
    EpidemicParams p;
    Cells neighbours;  // around (40, 12), which is healthy
    double expected;
  };
  // Each of the four neighbours adds 1 / k1 whatever its state, an ill one adds 1 / k2 on top, and
  // the sum is truncated. Two ill ones with divisors 3 and 1 give 4/3 + 2 = 3.33, so 3. With 8 and
  // 2, one ill neighbour gives 0.5 + 0.5 = 1, where truncating each quotient first would give 0.
  const std::vector<Case> cases = {
      {"k1 3: four counted neighbours alone infect", params(3, 1), {}, 1},
      {"each ill neighbour adds 1 / k2", params(3, 1), {{39, 12, 9}, {40, 13, 12.6}}, 3},
      {"the quotients are fractions summed before truncation", params(8, 2), {{41, 12, 9}}, 1},
      {"too few ill neighbours for large divisors", params(9, 9), {{39, 12, 9}, {41, 12, 9}}, 0},
      {"8.5 is above ill level - 1, so ill to its neighbours", params(3, 1), {{40, 11, 8.5}}, 2},
      {"8 is not above 8", params(3, 1), {{40, 11, 8.0}}, 1},
      {"a lower ill level lowers the threshold", params(3, 1, 1.0, 5), {{40, 11, 4.5}}, 2},
  };
  for (const Case& test : cases) {
    EXPECT_EQ(after_step(grid_of(0.0, test.neighbours), test.p, 40, 12), test.expected)
        << test.what;
  }
  // A level below 1 is healthy however close to 1.
  EXPECT_EQ(after_step(grid_of(0.0, {{40, 12, 0.99}}), params(3, 1), 40, 12), 1);
}

// With k1 at 3 the four neighbours alone give 4/3, truncated to 1, so no healthy cell can stay
// healthy whatever the random levels around it are.
TEST(EpidemicRules, KOneOfThreeInfectsEveryHealthyCell) {
  std::mt19937 random(7);
  EpidemicGrid grid;
  for (int i = 1; i <= EpidemicGrid::kCols; ++i) {
    for (int j = 1; j <= EpidemicGrid::kRows; ++j) grid.set(i, j, random() % 10);
  }
  const EpidemicGrid before = grid;
  EpidemicGrid previous;
  epidemic_step(grid, previous, params(3, 1));
  for (int i = 1; i <= EpidemicGrid::kCols; ++i) {
    for (int j = 1; j <= EpidemicGrid::kRows; ++j) {
      if (before.get(i, j) < 1) {
        EXPECT_GE(grid.get(i, j), 1) << i << "," << j;
      }
      if (before.get(i, j) >= 9) {
        EXPECT_EQ(grid.get(i, j), 0) << i << "," << j;
      }
    }
  }
}

// The cell's own level and its four neighbours' are summed, the sum is divided by 4 although it
// has five terms, and g is added: 2.0 among zeros gives 2 / 4 + 1 = 1.5.
TEST(EpidemicRules, InfectedCellTakesTheAverageAroundItPlusGrowth) {
  // 8.5 truncates to 8, below the ill level 9: infected, not ill.
  EXPECT_DOUBLE_EQ(after_step(grid_of(4.0, {{40, 12, 8.5}}), params(3, 1), 40, 12),
                   (8.5 + 16.0) / 4 + 1.0);
  // Neighbours come from the previous generation: the healthy ones around this
  // cell turn infected in the same generation, but it still sees them at 0.
  EXPECT_DOUBLE_EQ(after_step(grid_of(0.0, {{40, 12, 2.0}}), params(3, 1), 40, 12), 1.5);

  // An infected cell can overshoot the ill level, then recovers at once.
  EpidemicGrid grid = grid_of(8.0);
  EpidemicGrid previous;
  // With every cell at 8 the first step gives 40 / 4 + 2.6 = 12.6, above the ill level 9, so the
  // second step sets it to 0.
  const EpidemicParams p = params(3, 1, 2.6);
  epidemic_step(grid, previous, p);
  EXPECT_DOUBLE_EQ(grid.get(40, 12), 12.6);
  EXPECT_EQ(epidemic_colour(grid.get(40, 12)), 12);
  epidemic_step(grid, previous, p);
  EXPECT_EQ(grid.get(40, 12), 0.0);
  EXPECT_EQ(after_step(grid_of(0.0, {{40, 12, 9.0}}), p, 40, 12), 0.0);
}

TEST(EpidemicRules, GridWrapsAround) {
  struct Case {
    const char* what;
    std::pair<int, int> cell;  // healthy
    std::pair<int, int> ill;   // its neighbour across the edge
  };
  const std::vector<Case> cases = {
      {"column 1 takes column 80 as its left neighbour", {1, 5}, {80, 5}},
      {"column 80 takes column 1 as its right neighbour", {80, 9}, {1, 9}},
      {"row 24 takes row 1 as its lower neighbour", {7, 24}, {7, 1}},
      {"row 1 takes row 24 as its upper neighbour", {7, 1}, {7, 24}},
  };
  // The ill neighbour makes the sum 4/3 + 1 = 2.33, so 2; a step that missed the cell across the
  // edge would give 1.
  for (const Case& test : cases) {
    const EpidemicGrid grid = grid_of(0.0, {{test.ill.first, test.ill.second, 9.0}});
    EXPECT_EQ(after_step(grid, params(3, 1), test.cell.first, test.cell.second), 2) << test.what;
  }

  // The border holds the copies; the corners are left alone.
  EpidemicGrid grid = grid_of(0.0, {{1, 1, 1}, {80, 1, 2}, {1, 24, 3}, {80, 24, 4}});
  grid.set(0, 0, -7);
  epidemic_wrap(grid);
  EXPECT_EQ(grid.get(0, 1), 2);
  EXPECT_EQ(grid.get(81, 24), 3);
  EXPECT_EQ(grid.get(1, 0), 3);
  EXPECT_EQ(grid.get(80, 25), 2);
  EXPECT_EQ(grid.get(0, 0), -7);
}

TEST(EpidemicRules, KernelsAgreeBitForBit) {
  // The vector kernels choose by masks what the literal rule chooses by
  // branches; over many generations of varied grids they must not differ.
  const std::vector<EpidemicParams> cases = {
      params(3, 1),        params(8, 2, 0.3),    params(1, 1, 2.5, 5), params(255, 7, 0.01, 200),
      params(2, 3, 1e300), params(5, 4, 1.0, 1), params(3, 1, 1.0, 0),
  };
  std::mt19937 random(11);
  for (const EpidemicParams& p : cases) {
    // The range ends one above the ill level, so that a start can hold ill cells too.
    std::uniform_real_distribution<double> level(0.0, p.ill_level + 1.0);
    EpidemicGrid start;
    for (int i = 1; i <= EpidemicGrid::kCols; ++i) {
      for (int j = 1; j <= EpidemicGrid::kRows; ++j) start.set(i, j, level(random));
    }
    EpidemicGrid literal = start, lanes2 = start, lanes4 = start, previous;
    for (int generation = 0; generation < 40; ++generation) {
      epidemic_step(literal, previous, p, EpidemicKernel::Literal);
      epidemic_step(lanes2, previous, p, EpidemicKernel::Lanes2);
      epidemic_step(lanes4, previous, p, EpidemicKernel::Lanes4);
      for (int i = 1; i <= EpidemicGrid::kCols; ++i) {
        for (int j = 1; j <= EpidemicGrid::kRows; ++j) {
          // Comparing bit patterns is stricter than ==, which takes 0.0 and -0.0 for equal.
          const uint64_t want = std::bit_cast<uint64_t>(literal.get(i, j));
          ASSERT_EQ(std::bit_cast<uint64_t>(lanes2.get(i, j)), want)
              << "two lanes, ill level " << int{p.ill_level} << ", cell " << i << "," << j;
          ASSERT_EQ(std::bit_cast<uint64_t>(lanes4.get(i, j)), want)
              << "four lanes, ill level " << int{p.ill_level} << ", cell " << i << "," << j;
        }
      }
    }
  }
}

TEST(EpidemicRules, ColourIsTheTruncatedLevelModulo256) {
  const double inf = std::numeric_limits<double>::infinity();
  // 300.2 truncates to 300, and 300 - 256 = 44. A double as large as 1e300 is a multiple of 256,
  // so its remainder is 0; infinity has no remainder, and 0 is expected for it.
  const std::vector<std::pair<double, int>> cases = {
      {0.0, 0},     {0.99, 0},  {12.6, 12},  {15.99, 15}, {16.0, 16},
      {255.5, 255}, {256.0, 0}, {300.2, 44}, {1e300, 0},  {inf, 0},
  };
  for (auto [level, colour] : cases) EXPECT_EQ(epidemic_colour(level), colour) << level;
}

TEST(EpidemicRules, CharacterFollowsTheTableAndStopsAtNine) {
  // The whole part of the level picks the character, so 8.5 takes the one for 8. From 9 on it
  // stays 32, so a huge level must not serve as an index.
  const std::vector<std::pair<double, int>> cases = {
      {0.0, 219}, {0.99, 219}, {1.0, 178}, {2.5, 177}, {3.0, 176}, {4.0, 31},   {5.9, 30},
      {6.0, 240}, {7.0, 61},   {8.5, 45},  {9.0, 32},  {12.6, 32}, {1e300, 32},
  };
  for (auto [level, ch] : cases) EXPECT_EQ(epidemic_char(level), ch) << level;
}

}  // namespace
}  // namespace automata
