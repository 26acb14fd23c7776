// The presenter's output against ncurses on the same frames: bytes sent per
// run of 200 frames of 80x25 after the first, and the presenter's time.
#include <benchmark/benchmark.h>

// curses.h names its opaque screen type "struct screen", which would clash
// with our namespace; the tag is renamed here (SCREEN stays an opaque pointer).
#define screen curses_screen
#include <curses.h>
#undef screen

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "screen/presenter.h"
#include "screen/video.h"

namespace {

constexpr int kRows = 25;
constexpr int kCols = 80;
constexpr int kFrames = 200;

struct Change {
  int row;
  int col;
  screen::Cell cell;
};

struct Script {
  std::vector<std::vector<Change>> frames;  // frame 0 draws every cell
};

// A fixed sequence: a first full frame, then frames with a few scattered
// cells, a changing counter on the last row and now and then a new colour.
Script make_script() {
  std::mt19937 rng(2024);
  const uint8_t palette[] = {0x07, 0x07, 0x07, 0x1E, 0x4F, 0x0A, 0x70, 0x8C};
  auto random_cell = [&] {
    auto ch = static_cast<uint8_t>('!' + rng() % 94);
    return screen::Cell{ch, palette[rng() % 8]};
  };
  Script s;
  std::vector<Change> first;
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kCols; ++c) first.push_back({r, c, random_cell()});
  }
  s.frames.push_back(first);
  for (int f = 1; f <= kFrames; ++f) {
    std::vector<Change> changes;
    int scattered = 3 + static_cast<int>(rng() % 10);
    for (int i = 0; i < scattered; ++i) {
      changes.push_back(
          {static_cast<int>(rng() % (kRows - 1)), static_cast<int>(rng() % kCols), random_cell()});
    }
    // A short run in one row, as a moving pattern leaves.
    int row = static_cast<int>(rng() % (kRows - 1));
    int col = static_cast<int>(rng() % (kCols - 6));
    for (int i = 0; i < 5; ++i) changes.push_back({row, col + i, random_cell()});
    // The counter line.
    std::string counter = "Generation: " + std::to_string(f);
    for (size_t i = 0; i < counter.size(); ++i) {
      changes.push_back(
          {kRows - 1, static_cast<int>(i), screen::Cell{static_cast<uint8_t>(counter[i]), 0x07}});
    }
    s.frames.push_back(changes);
  }
  return s;
}

const Script& script() {
  static const Script s = make_script();
  return s;
}

// Bytes of every frame after the first.
size_t presenter_bytes() {
  screen::VideoBuffer v(kRows, kCols);
  screen::BiosState b;
  b.cursor_row = kRows - 1;
  screen::Presenter p(screen::PresentForm::FullScreen);
  p.set_terminal_size(kRows, kCols);
  size_t total = 0;
  std::string out;
  for (size_t f = 0; f < script().frames.size(); ++f) {
    for (const Change& c : script().frames[f]) v.set(c.row, c.col, c.cell);
    out.clear();
    p.render(screen::Frame{v, b}, out);
    if (f > 0) total += out.size();
  }
  return total;
}

constexpr short kCursesColour[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                    COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

size_t ncurses_bytes() {
  setenv("TERM", "xterm-256color", 1);
  setenv("LINES", std::to_string(kRows).c_str(), 1);
  setenv("COLUMNS", std::to_string(kCols).c_str(), 1);
  // ncurses writes to the stream's file descriptor with its own buffering, so
  // the output goes to a temporary file whose size is read after each frame.
  FILE* out = std::tmpfile();
  FILE* in = std::fopen("/dev/null", "r");
  SCREEN* scr = newterm("xterm-256color", out, in);
  if (!scr) {
    std::fprintf(stderr, "newterm failed\n");
    std::exit(1);
  }
  set_term(scr);
  start_color();
  // One pair per PC foreground/background combination.
  for (int attr = 1; attr < 128; ++attr) {
    int fg = attr & 0x0F;
    int bg = (attr >> 4) & 0x07;
    init_pair(static_cast<short>(attr), static_cast<short>(kCursesColour[fg & 7] + (fg & 8)),
              kCursesColour[bg]);
  }
  init_pair(127, COLOR_WHITE, COLOR_BLACK);
  size_t after_first = 0;
  size_t total = 0;
  for (size_t f = 0; f < script().frames.size(); ++f) {
    for (const Change& c : script().frames[f]) {
      uint8_t a = c.cell.attr;
      int pair = a & 0x7F;
      chtype ch = c.cell.ch | COLOR_PAIR(pair == 0 ? 127 : pair) | ((a & 0x80) ? A_BLINK : 0);
      mvaddch(c.row, c.col, ch);
    }
    move(kRows - 1, 0);
    refresh();
    std::fflush(out);
    struct stat st {};
    fstat(fileno(out), &st);
    if (f == 0) after_first = static_cast<size_t>(st.st_size);
    if (f + 1 == script().frames.size()) total = static_cast<size_t>(st.st_size) - after_first;
  }
  endwin();
  delscreen(scr);
  std::fclose(out);
  std::fclose(in);
  return total;
}

void BM_PresenterFrames(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(presenter_bytes());
  state.counters["frames/s"] = benchmark::Counter(static_cast<double>(kFrames + 1),
                                                  benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_PresenterFrames);

}  // namespace

int main(int argc, char** argv) {
  size_t ours = presenter_bytes();
  size_t theirs = ncurses_bytes();
  std::printf(
      "bytes after the first frame (%d frames of %dx%d): presenter %zu, ncurses %zu, ratio %.3f\n",
      kFrames, kCols, kRows, ours, theirs,
      theirs ? static_cast<double>(ours) / static_cast<double>(theirs) : 0.0);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
