#include "tarnsetup/draw_line.h"

#include <array>

#include "screen/pc.h"

namespace tarnsetup {
namespace {

// The four arms of a box-drawing cell, each 0 (none), 1 (single) or 2 (double).
struct Arms {
  uint8_t up = 0;
  uint8_t down = 0;
  uint8_t left = 0;
  uint8_t right = 0;
  constexpr bool operator==(const Arms&) const = default;
};

constexpr uint8_t kFirstBoxChar = 179;
constexpr uint8_t kLastBoxChar = 218;
constexpr int kBoxChars = kLastBoxChar - kFirstBoxChar + 1;

// Code page 437 characters 179-218 by their arms (up, down, left, right).
constexpr std::array<Arms, kBoxChars> kBoxArms = {{
    {1, 1, 0, 0},  // 179 │
    {1, 1, 1, 0},  // 180 ┤
    {1, 1, 2, 0},  // 181 ╡
    {2, 2, 1, 0},  // 182 ╢
    {0, 2, 1, 0},  // 183 ╖
    {0, 1, 2, 0},  // 184 ╕
    {2, 2, 2, 0},  // 185 ╣
    {2, 2, 0, 0},  // 186 ║
    {0, 2, 2, 0},  // 187 ╗
    {2, 0, 2, 0},  // 188 ╝
    {2, 0, 1, 0},  // 189 ╜
    {1, 0, 2, 0},  // 190 ╛
    {0, 1, 1, 0},  // 191 ┐
    {1, 0, 0, 1},  // 192 └
    {1, 0, 1, 1},  // 193 ┴
    {0, 1, 1, 1},  // 194 ┬
    {1, 1, 0, 1},  // 195 ├
    {0, 0, 1, 1},  // 196 ─
    {1, 1, 1, 1},  // 197 ┼
    {1, 1, 0, 2},  // 198 ╞
    {2, 2, 0, 1},  // 199 ╟
    {2, 0, 0, 2},  // 200 ╚
    {0, 2, 0, 2},  // 201 ╔
    {2, 0, 2, 2},  // 202 ╩
    {0, 2, 2, 2},  // 203 ╦
    {2, 2, 0, 2},  // 204 ╠
    {0, 0, 2, 2},  // 205 ═
    {2, 2, 2, 2},  // 206 ╬
    {1, 0, 2, 2},  // 207 ╧
    {2, 0, 1, 1},  // 208 ╨
    {0, 1, 2, 2},  // 209 ╤
    {0, 2, 1, 1},  // 210 ╥
    {2, 0, 0, 1},  // 211 ╙
    {1, 0, 0, 2},  // 212 ╘
    {0, 1, 0, 2},  // 213 ╒
    {0, 2, 0, 1},  // 214 ╓
    {2, 2, 1, 1},  // 215 ╫
    {1, 1, 2, 2},  // 216 ╪
    {1, 0, 1, 0},  // 217 ┘
    {0, 1, 0, 1},  // 218 ┌
}};

// Code page 437 draws the two arms of one axis in one weight. When a line
// meets an arm of the other weight on its own axis (a double line that starts
// where a single one ends), the nearest character takes the line's weight for
// that whole axis: the arms stay, the line runs on unbroken.
constexpr Arms junction_arms(Arms arms, LinePart part, LineDirection direction, uint8_t weight) {
  bool first = part != LinePart::Last;  // adds the arm towards the line's end
  bool last = part != LinePart::First;  // adds the arm towards its start
  if (direction == LineDirection::Horizontal) {
    if (first) arms.right = weight;
    if (last) arms.left = weight;
    if (arms.left) arms.left = weight;
    if (arms.right) arms.right = weight;
  } else {
    if (first) arms.down = weight;
    if (last) arms.up = weight;
    if (arms.up) arms.up = weight;
    if (arms.down) arms.down = weight;
  }
  return arms;
}

constexpr uint8_t char_of(Arms arms) {
  for (int i = 0; i < kBoxChars; ++i) {
    if (kBoxArms[i] == arms) return static_cast<uint8_t>(kFirstBoxChar + i);
  }
  return 0;  // unreachable for arms made by junction_arms
}

// The junction tables: [part][direction and weight][current - 179], one row
// each for horizontal single, horizontal double, vertical single, vertical
// double, as the menus index them.
using JunctionTable = std::array<std::array<std::array<uint8_t, kBoxChars>, 4>, 3>;

constexpr JunctionTable make_junctions() {
  JunctionTable table{};
  for (int part = 0; part < 3; ++part) {
    for (int kind = 0; kind < 4; ++kind) {
      auto direction = kind < 2 ? LineDirection::Horizontal : LineDirection::Vertical;
      auto weight = static_cast<uint8_t>(kind % 2 + 1);
      for (int i = 0; i < kBoxChars; ++i) {
        table[part][kind][i] =
            char_of(junction_arms(kBoxArms[i], static_cast<LinePart>(part), direction, weight));
      }
    }
  }
  return table;
}

constexpr JunctionTable kJunctions = make_junctions();

// Every entry is a character of the range: each combination has one.
constexpr bool tables_complete() {
  for (const auto& part : kJunctions) {
    for (const auto& row : part) {
      for (uint8_t ch : row) {
        if (ch < kFirstBoxChar || ch > kLastBoxChar) return false;
      }
    }
  }
  return true;
}
static_assert(tables_complete());

}  // namespace

uint8_t line_cell_char(uint8_t current, LinePart part, LineDirection direction, LineWeight weight) {
  int kind =
      (direction == LineDirection::Vertical ? 2 : 0) + (weight == LineWeight::Double ? 1 : 0);
  if (current < kFirstBoxChar || current > kLastBoxChar) {
    constexpr uint8_t kPlain[4] = {196, 205, 179, 186};  // ─ ═ │ ║
    return kPlain[kind];
  }
  return kJunctions[static_cast<int>(part)][kind][current - kFirstBoxChar];
}

void draw_line(int column, int row, int length, LineDirection direction, LineWeight weight,
               uint8_t attr) {
  screen::VideoBuffer& video = screen::video();
  uint8_t* cells = video.bytes();
  for (int i = 0; i < length; ++i) {
    int r = row - 1 + (direction == LineDirection::Vertical ? i : 0);
    int c = column - 1 + (direction == LineDirection::Horizontal ? i : 0);
    if (r < 0 || c < 0 || r >= video.rows() || c >= video.cols()) continue;
    LinePart part = i == 0 ? LinePart::First : i == length - 1 ? LinePart::Last : LinePart::Middle;
    uint8_t* cell = cells + r * video.stride() + c * 2;
    cell[0] = line_cell_char(cell[0], part, direction, weight);
    cell[1] = attr;
  }
  screen::present_soon();
}

}  // namespace tarnsetup
