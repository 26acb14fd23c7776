// The answers of the epidemic dialogue: what a typed line does to a constant.
#pragma once

#include <cstdint>
#include <string_view>

namespace automata {

// A whole-number answer: empty keeps `current`; otherwise a whole number after
// any leading blanks, of which only the low 8 bits are kept (300 gives 44, -1
// gives 255); anything else gives 0.
uint8_t answer_byte(std::string_view answer, uint8_t current);

// A divisor's answer (k1, k2): as answer_byte, but an answer that would make it
// 0 keeps `current`, since the healthy rule divides by it.
uint8_t answer_divisor(std::string_view answer, uint8_t current);

// A decimal answer (g): empty keeps `current`; otherwise a decimal number after
// any leading blanks ("2", "-1", "0.25", "1.5e2"); anything else, and a number
// beyond the range of the floating-point type, gives 0.
double answer_real(std::string_view answer, double current);

}  // namespace automata
