// Time stamps: the present time shown or stored, and stored stamps shown.
#ifndef CIRQ_COMMON_TIME_STAMP_H
#define CIRQ_COMMON_TIME_STAMP_H

#include <cstdint>
#include <string>

#include "common/console.h"
#include "common/platform.h"

// Hour, minute, day, month, year; month 0 means no stamp has been taken.
struct TimeStamp {
  std::int16_t hour = 0;
  std::int16_t minute = 0;
  std::int16_t day = 0;
  std::int16_t month = 0;
  std::int16_t year = 0;
};

// The present time as a stamp.
TimeStamp take_time_stamp(Platform& sys);
// " 9:05 on  3 Mar 1994"; empty when a field is out of range (hour 0..23, minute 0..59,
// day 1..31, month 1..12, year 1000..9999).
std::string format_time_stamp(const TimeStamp& stamp);
// Writes " Time is " (open) and the present time on unit u; the line is closed.
void write_present_time(Console& con, Unit u, Platform& sys);
// Writes " Created at " (open) and the stamp, or " <No Time/Date>" for a stamp without a valid
// time, on unit u; the line is closed.
void write_stored_stamp(Console& con, Unit u, const TimeStamp& stamp);

#endif  // CIRQ_COMMON_TIME_STAMP_H
