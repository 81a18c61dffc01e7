/*
 * Reads the digits into a 64-bit value with a ceiling, then applies the sign and limits the result
 * to int.
 */
#include "script/number_text.h"

#include <climits>
#include <cstdint>

namespace talemill {

int ParseIntSaturating(std::string_view text) {
  size_t i = 0;
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
  while (i < text.size() && space(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int64_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    // The ceiling is INT_MAX + 1 so that "-2147483648" still comes out exactly, while "2147483648"
    // is cut to 2147483647 below.
    if (value > int64_t{INT_MAX} + 1) value = int64_t{INT_MAX} + 1;  // saturated; keep reading digits
  }
  if (negative) value = -value;
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

}  // namespace talemill
