// Fixed-width number fields as formatted output writes them: right-aligned, asterisks when the
// value does not fit its field.
#ifndef CIRQ_COMMON_TEXT_FORMAT_H
#define CIRQ_COMMON_TEXT_FORMAT_H

#include <string>

// An integer right-aligned in width characters.
std::string format_int(long value, int width);
// Fixed point: right-aligned in width characters with the given number of decimals. A leading
// zero before the point is dropped when only that makes the value fit.
std::string format_fixed(double value, int width, int decimals);
// Scientific form with one digit before the point (1.500E+03), right-aligned in width characters.
std::string format_sci(double value, int width, int decimals);

// The same two fields written into field, which holds at least width characters: for callers
// that put several fields together without a string for each.
void put_fixed(char* field, double value, int width, int decimals);
void put_sci(char* field, double value, int width, int decimals);

#endif  // CIRQ_COMMON_TEXT_FORMAT_H
