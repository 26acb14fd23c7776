// The programs' runs on the emulated PC without a terminal: what each writes
// into the text buffer, generation by generation, before any presenter
// chooses which pictures a terminal gets to see.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "automata/cyclic_program.h"
#include "automata/epidemic_program.h"
#include "automata/torus_program.h"
#include "screen/console.h"
#include "screen/pc.h"

namespace automata {
namespace {

void start_pc(screen::Adapter adapter = screen::Adapter::VgaColor) {
  screen::PcConfig config;
  config.adapter = adapter;
  screen::start(screen::Presentation::FullScreen, config);
}

std::string row_start(int row, size_t length) {
  return screen::video().row_text(row).substr(0, length);
}

TEST(CyclicProgram, CounterLineFollowsEveryGeneration) {
  start_pc();
  Cyclic state;
  cyclic_start(state);
  EXPECT_EQ(state.buffer.segment, 0xB800);
  // Before the first generation row 25 holds cells, not the counter.
  const std::set<uint8_t> shades = {32, 176, 177, 178, 219};
  EXPECT_TRUE(shades.count(screen::video().cell(24, 0).ch));

  cyclic_generation(state);
  EXPECT_EQ(row_start(24, 14), "Generation: 2 ");
  // The counter is in high intensity on the starting colours.
  EXPECT_EQ(screen::video().cell(24, 0).attr, 0x0F);
  cyclic_generation(state);
  EXPECT_EQ(row_start(24, 14), "Generation: 3 ");

  state.generation = 32767;
  cyclic_generation(state);
  EXPECT_EQ(row_start(24, 19), "Generation: -32768 ");
}

TEST(CyclicProgram, MonochromeModeWritesTheMonochromeSegment) {
  start_pc(screen::Adapter::Mda);
  Cyclic state;
  cyclic_start(state);
  EXPECT_EQ(screen::bios().video_mode, 7);
  EXPECT_EQ(state.buffer.segment, 0xB000);
  EXPECT_EQ(state.buffer.bytes, screen::video().bytes());
  // The seeded states are in the buffer the console shows.
  for (int c = 0; c < CyclicGrid::kCols; ++c) {
    EXPECT_EQ(screen::video().cell(0, c), kCyclicCells[state.grids[0].get(0, c)]);
  }
}

TEST(TorusProgram, CounterComesBeforeEachPicture) {
  start_pc();
  Torus state;
  torus_start(state);
  torus_generation(state);
  EXPECT_EQ(screen::video().row_text(22).substr(0, 13), "Generation :1");
  EXPECT_EQ(screen::video().rows(), 50);  // the 8 by 8 font on VGA
  // The first picture is the seeded grid, black on light grey.
  for (int i = 1; i <= TorusGrid::kCols; ++i) {
    for (int j = 1; j <= TorusGrid::kRows; ++j) {
      const screen::Cell cell = screen::video().cell(j - 1, i - 1);
      ASSERT_EQ(cell.ch, kTorusChars[state.shown.get(i, j)]) << i << "," << j;
      ASSERT_EQ(cell.attr, 0x70);
    }
  }
  // The step has already made the next grid; the next pass shows it.
  torus_generation(state);
  EXPECT_EQ(screen::video().row_text(22).substr(0, 13), "Generation :2");

  state.generation = 32767;
  torus_generation(state);
  EXPECT_EQ(screen::video().row_text(22).substr(0, 18), "Generation :-32768");
}

TEST(EpidemicProgram, DialogueWithoutAnswersKeepsTheDefaults) {
  // With no terminal every answer is empty, so every value is kept.
  for (EpidemicBuild build : {EpidemicBuild::ColourBlocks, EpidemicBuild::Characters}) {
    start_pc();
    Epidemic state;
    state.build = build;
    epidemic_dialogue(state);
    EXPECT_EQ(state.params.k1, 3);
    EXPECT_EQ(state.params.k2, 1);
    EXPECT_EQ(state.params.g, 1.0);
    EXPECT_EQ(state.params.ill_level, 9);
    for (int i = 1; i <= EpidemicGrid::kCols; ++i) {
      for (int j = 1; j <= EpidemicGrid::kRows; ++j) {
        const double level = state.current.get(i, j);
        ASSERT_TRUE(level >= 0 && level <= 9 && level == static_cast<int>(level)) << level;
      }
    }
  }
}

TEST(EpidemicProgram, CellsAndCounterOfEachBuild) {
  for (EpidemicBuild build : {EpidemicBuild::ColourBlocks, EpidemicBuild::Characters}) {
    start_pc();
    Epidemic state;
    state.build = build;
    screen::con_text_mode(2, true);
    epidemic_fill(state);
    screen::con_clear();
    epidemic_begin_picture(state);
    epidemic_generation(state);
    EXPECT_EQ(row_start(24, 15), "Generation:   2");
    EXPECT_EQ(screen::video().cell(24, 14).attr, 0x0F);  // white on black
    for (int i = 1; i <= EpidemicGrid::kCols; ++i) {
      for (int j = 1; j <= EpidemicGrid::kRows; ++j) {
        const double level = state.current.get(i, j);
        const screen::Cell cell = screen::video().cell(j - 1, i - 1);
        if (build == EpidemicBuild::ColourBlocks) {
          ASSERT_EQ(cell.ch, 219);
          ASSERT_EQ(cell.attr & 0x0F, epidemic_colour(level) & 0x0F);
        } else {
          ASSERT_EQ(cell.ch, epidemic_char(level));
          ASSERT_EQ(cell.attr & 0x0F, 15);
        }
      }
    }
    epidemic_generation(state);
    EXPECT_EQ(row_start(24, 15), "Generation:   3");
  }
}

}  // namespace
}  // namespace automata
