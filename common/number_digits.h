// The digits of a real in fixed point ("%.*f") and in scientific form ("%.*E"), exactly as the C
// library's formatted output gives them in the C locale, without going through it: tables and
// files write hundreds of numbers at a time, and the printf path costs most of their time.
#ifndef CIRQ_COMMON_NUMBER_DIGITS_H
#define CIRQ_COMMON_NUMBER_DIGITS_H

#include <cstddef>

// Room enough for any finite double in either form with up to 40 decimals.
constexpr std::size_t NUMBER_DIGITS_ROOM = 400;

// Writes value with the given number of decimals (0..40) into out, which holds at least
// NUMBER_DIGITS_ROOM characters, and returns the number of characters written (no terminator).
int print_fixed(char* out, int decimals, double value);
// One digit before the point, the given number of decimals, "E", the exponent's sign and at least
// two of its digits (1.500E+03).
int print_sci(char* out, int decimals, double value);

#endif  // CIRQ_COMMON_NUMBER_DIGITS_H
