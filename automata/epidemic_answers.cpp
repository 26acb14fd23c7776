#include "automata/epidemic_answers.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace automata {

namespace {

bool is_digit(char ch) {
  return ch >= '0' && ch <= '9';
}

std::string_view skip_blanks(std::string_view text) {
  size_t at = 0;
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
  return text.substr(at);
}

// Length of a run of digits at `at`.
size_t digits_at(std::string_view text, size_t at) {
  size_t end = at;
  while (end < text.size() && is_digit(text[end])) ++end;
  return end - at;
}

// True when the whole text is [sign] digits [. digits] [e [sign] digits], with
// digits on at least one side of the point: the forms a person types, and not
// the hexadecimal, "inf" and "nan" forms that strtod would also take.
bool is_decimal(std::string_view text) {
  size_t at = 0;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
  size_t whole = digits_at(text, at);
  at += whole;
  size_t fraction = 0;
  if (at < text.size() && text[at] == '.') {
    ++at;
    fraction = digits_at(text, at);
    at += fraction;
  }
  if (whole + fraction == 0) return false;
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    ++at;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    const size_t exponent = digits_at(text, at);
    if (exponent == 0) return false;
    at += exponent;
  }
  return at == text.size();
}

}  // namespace

uint8_t answer_byte(std::string_view answer, uint8_t current) {
  if (answer.empty()) return current;
  std::string_view text = skip_blanks(answer);
  bool negative = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return 0;
  // Only the low 8 bits are kept, so the number is taken modulo 256 as it is
  // read: any number of digits is a valid number, and none can overflow.
  unsigned low = 0;
  for (char ch : text) {
    if (!is_digit(ch)) return 0;
    low = (low * 10 + static_cast<unsigned>(ch - '0')) & 0xFFu;
  }
  if (negative) low = (256u - low) & 0xFFu;
  return static_cast<uint8_t>(low);
}

uint8_t answer_divisor(std::string_view answer, uint8_t current) {
  const uint8_t value = answer_byte(answer, current);
  return value == 0 ? current : value;
}

double answer_real(std::string_view answer, double current) {
  if (answer.empty()) return current;
  const std::string text(skip_blanks(answer));
  if (!is_decimal(text)) return 0.0;
  const double value = std::strtod(text.c_str(), nullptr);
  return std::isfinite(value) ? value : 0.0;
}

}  // namespace automata
