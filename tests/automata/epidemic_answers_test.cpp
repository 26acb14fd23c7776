/*
 * Checks how typed answers become numbers: an empty answer keeps the value passed with it, and
 * malformed text counts as zero, which a divisor replaces with the passed value.
 */
#include "automata/epidemic_answers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace automata {
namespace {

// 300 leaves 300 - 256 = 44, and -300 leaves -300 + 512 = 212.
TEST(EpidemicAnswers, WholeNumbersKeepTheirLowEightBits) {
  const std::vector<std::pair<std::string, int>> cases = {
      {"", 77},  // empty keeps the value
      {"5", 5},    {"  12", 12}, {"+7", 7},     {"300", 44},
      {"-1", 255}, {"256", 0},   {"-300", 212}, {"99999999999999999999", 255},
      {"abc", 0},  {"12x", 0},   {"1.5", 0},    {"-", 0},
      {"  ", 0},   {"12 ", 0},
  };
  for (const auto& [answer, value] : cases) {
    EXPECT_EQ(answer_byte(answer, 77), value) << '"' << answer << '"';
  }
}

// 256 keeps the 3 because its low eight bits are zero.
TEST(EpidemicAnswers, DivisorNeverBecomesZero) {
  const std::vector<std::pair<std::string, int>> cases = {
      {"", 3}, {"0", 3}, {"abc", 3}, {"256", 3}, {"5", 5}, {"-1", 255},
  };
  for (const auto& [answer, value] : cases) {
    EXPECT_EQ(answer_divisor(answer, 3), value) << '"' << answer << '"';
  }
}

// An exponent beyond a double's range gives 0, not infinity; inf, nan and hexadecimal, which
// strtod accepts, give 0 too.
TEST(EpidemicAnswers, DecimalNumbers) {
  const std::vector<std::pair<std::string, double>> cases = {
      {"", 1.0},    {"0", 0.0},       {"2", 2.0},   {" 0.25", 0.25}, {"-1", -1.0},   {".5", 0.5},
      {"3.", 3.0},  {"1.5e2", 150.0}, {"abc", 0.0}, {"1,5", 0.0},    {"1e400", 0.0}, {"inf", 0.0},
      {"nan", 0.0}, {"0x10", 0.0},    {"1e", 0.0},  {".", 0.0},
  };
  for (const auto& [answer, value] : cases) {
    EXPECT_EQ(answer_real(answer, 1.0), value) << '"' << answer << '"';
  }
}

}  // namespace
}  // namespace automata
