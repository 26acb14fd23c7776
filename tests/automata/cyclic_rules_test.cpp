#include "automata/cyclic_rules.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "automata/generation.h"

namespace automata {
namespace {

// A grid of one state with a few cells set.
CyclicGrid grid_of(uint8_t fill, const std::vector<std::tuple<int, int, uint8_t>>& cells = {}) {
  CyclicGrid grid;
  for (int r = 0; r < CyclicGrid::kRows; ++r) {
    for (int c = 0; c < CyclicGrid::kCols; ++c) grid.set(r, c, fill);
  }
  for (auto [r, c, s] : cells) grid.set(r, c, s);
  return grid;
}

struct Change {
  int row, col;
  uint8_t state;
  friend bool operator==(const Change&, const Change&) = default;
};

std::vector<Change> step(const CyclicGrid& current, CyclicGrid& next) {
  std::vector<Change> changes;
  cyclic_step(current, next, [&](int r, int c, uint8_t s) { changes.push_back({r, c, s}); });
  return changes;
}

TEST(CyclicRules, SuccessorCyclesThroughNineStates) {
  for (uint8_t s = 0; s < 8; ++s) EXPECT_EQ(cyclic_successor(s), s + 1);
  EXPECT_EQ(cyclic_successor(8), 0);
}

TEST(CyclicRules, CellTakesSuccessorOnlyFromANeighbour) {
  // Background state 4 (successor 5, found nowhere) stays put.
  struct Case {
    const char* what;
    std::vector<std::tuple<int, int, uint8_t>> cells;
    uint8_t expected_at_10_10;
  };
  const std::vector<Case> cases = {
      {"8 advances to 0 from a neighbour holding 0", {{10, 10, 8}, {9, 10, 0}}, 0},
      {"8 does not advance to 1", {{10, 10, 8}, {9, 10, 1}}, 8},
      {"0 advances to 1", {{10, 10, 0}, {10, 11, 1}}, 1},
      {"neighbour below", {{10, 10, 2}, {11, 10, 3}}, 3},
      {"neighbour left", {{10, 10, 2}, {10, 9, 3}}, 3},
      {"a diagonal is no neighbour", {{10, 10, 2}, {11, 11, 3}}, 2},
      {"a state two ahead is not the successor", {{10, 10, 2}, {9, 10, 4}}, 2},
  };
  for (const Case& test : cases) {
    const CyclicGrid current = grid_of(4, test.cells);
    CyclicGrid next = current;
    step(current, next);
    EXPECT_EQ(next.get(10, 10), test.expected_at_10_10) << test.what;
  }
}

TEST(CyclicRules, EdgesAndCornersDoNotWrap) {
  // Successors placed only where a wrapped grid would find them: none is seen.
  struct Case {
    uint8_t background;  // one whose successor is nowhere on the grid
    std::vector<std::tuple<int, int, uint8_t>> cells;
  };
  const std::vector<Case> unreached = {
      {5, {{0, 0, 1}, {24, 0, 2}, {0, 79, 2}}},    // top-left corner: above and left, wrapped
      {4, {{24, 79, 6}, {0, 79, 7}, {24, 0, 7}}},  // bottom-right corner: below and right
      {5, {{0, 40, 2}, {24, 40, 3}}},              // top edge: above, wrapped
      {5, {{12, 0, 2}, {12, 79, 3}}},              // left edge: left, wrapped
  };
  for (const Case& test : unreached) {
    const CyclicGrid current = grid_of(test.background, test.cells);
    CyclicGrid next = current;
    EXPECT_TRUE(step(current, next).empty()) << "first cell in row " << std::get<0>(test.cells[0]);
  }

  // The top-left corner looks below and right, the bottom-right above and left.
  const CyclicGrid current = grid_of(5, {{0, 0, 1}, {0, 1, 2}, {24, 79, 7}, {23, 79, 8}});
  CyclicGrid next = current;
  step(current, next);
  EXPECT_EQ(next.get(0, 0), 2);
  EXPECT_EQ(next.get(24, 79), 8);
}

TEST(CyclicRules, StepIsSynchronousAndReportsChangesInOrder) {
  // 0 1 2 in a row: each cell's successor is its right neighbour's old state.
  // Reading updated states would carry the change along the row.
  const CyclicGrid current =
      grid_of(5, {{3, 0, 0}, {3, 1, 1}, {3, 2, 2}, {20, 70, 7}, {21, 70, 8}});
  CyclicGrid next = grid_of(0);
  const std::vector<Change> changes = step(current, next);
  EXPECT_EQ(changes, (std::vector<Change>{{3, 0, 1}, {3, 1, 2}, {20, 70, 8}}));
  EXPECT_EQ(next.get(3, 2), 2);    // its successor 3 is nowhere
  EXPECT_EQ(next.get(21, 70), 8);  // unchanged cells are copied into the next grid
  EXPECT_EQ(next.get(0, 0), 5);
}

TEST(CyclicRules, OnlyChangedCellsAreWrittenToTheBuffer) {
  screen::VideoBuffer video(25, 80, screen::Cell{'x', 0x1E});
  screen::BiosState bios;
  const TextBuffer buffer = text_buffer_for_mode(bios, video);
  const CyclicGrid current = grid_of(5, {{24, 0, 2}, {24, 1, 3}, {12, 40, 8}, {12, 41, 0}});
  CyclicGrid next = current;
  cyclic_step(current, next, [&](int r, int c, uint8_t s) { put_cyclic_cell(buffer, r, c, s); });

  EXPECT_EQ(video.cell(24, 0), (screen::Cell{176, 0x0F}));   // state 3
  EXPECT_EQ(video.cell(12, 40), (screen::Cell{' ', 0x07}));  // state 0
  EXPECT_EQ(video.cell(24, 1), (screen::Cell{'x', 0x1E}));
  EXPECT_EQ(video.cell(0, 0), (screen::Cell{'x', 0x1E}));
}

TEST(CyclicRules, TextBufferFollowsTheVideoMode) {
  screen::VideoBuffer video(25, 80);
  screen::BiosState bios;
  for (auto [mode, segment] : {std::pair{7, 0xB000}, {3, 0xB800}, {2, 0xB800}}) {
    bios.video_mode = mode;
    const TextBuffer buffer = text_buffer_for_mode(bios, video);
    EXPECT_EQ(buffer.segment, segment) << "mode " << mode;
    EXPECT_EQ(buffer.bytes, video.bytes());
    EXPECT_EQ(buffer.stride, 160);
  }
}

TEST(GenerationCounter, SixteenBitsWrapToTheMostNegative) {
  EXPECT_EQ(next_generation(int16_t{1}), 2);
  EXPECT_EQ(next_generation(int16_t{32767}), -32768);
  EXPECT_EQ(next_generation(int16_t{-1}), 0);
  EXPECT_EQ(next_generation(int32_t{2147483647}), -2147483647 - 1);
}

}  // namespace
}  // namespace automata
