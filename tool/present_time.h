// The time a page the tool writes is stamped with.
#ifndef CIRQ_TOOL_PRESENT_TIME_H
#define CIRQ_TOOL_PRESENT_TIME_H

#include <string>

// The local time as "2027-01-01 17:20:00"; empty where the clock cannot be read.
std::string present_time();

#endif  // CIRQ_TOOL_PRESENT_TIME_H
