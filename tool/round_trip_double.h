// The shortest decimal that reads back as the same double, written as std::to_chars writes it
// (fixed or scientific, whichever is shorter, fixed on a tie; "1e-05", "-0", "inf", "-nan"),
// in about two thirds of its time.
#ifndef CIRQ_TOOL_ROUND_TRIP_DOUBLE_H
#define CIRQ_TOOL_ROUND_TRIP_DOUBLE_H

#include <cstddef>

// The room write_shortest needs after out; it may scribble there past the end it returns.
constexpr std::size_t SHORTEST_DOUBLE_ROOM = 48;

// Writes value at out and returns the end of the text: byte for byte what
// std::to_chars(out, out + SHORTEST_DOUBLE_ROOM, value) writes.
char* write_shortest(char* out, double value);

#endif  // CIRQ_TOOL_ROUND_TRIP_DOUBLE_H
