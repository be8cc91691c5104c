// The time-stamp layout: hour in 2, minute in 2 digits, day in 2, month name, year in 4.
#include "common/time_stamp.h"

#include <string_view>

#include "common/text_format.h"

namespace {

constexpr std::string_view MONTH_NAMES = "JanFebMarAprMayJunJulAugSepOctNovDec";

}  // namespace

TimeStamp take_time_stamp(Platform& sys) {
  const DateTime t = sys.now();
  return TimeStamp{static_cast<std::int16_t>(t.hour), static_cast<std::int16_t>(t.minute),
                   static_cast<std::int16_t>(t.day), static_cast<std::int16_t>(t.month),
                   static_cast<std::int16_t>(t.year)};
}

std::string format_time_stamp(const TimeStamp& s) {
  // Stamps read from files can hold anything: show only a stamp whose every field is in range.
  if (s.hour < 0 || s.hour > 23 || s.minute < 0 || s.minute > 59 || s.day < 1 || s.day > 31 ||
      s.month < 1 || s.month > 12 || s.year < 1000 || s.year > 9999) {
    return {};
  }
  std::string text = format_int(s.hour, 2) + ":";
  text += static_cast<char>('0' + s.minute / 10);
  text += static_cast<char>('0' + s.minute % 10);
  text += " on " + format_int(s.day, 2) + " ";
  text += MONTH_NAMES.substr(3 * (s.month - 1), 3);
  text += " " + format_int(s.year, 4);
  return text;
}

void write_present_time(Console& con, Unit u, Platform& sys) {
  con.write_open(u, " Time is ");
  con.write(u, format_time_stamp(take_time_stamp(sys)));
}

void write_stored_stamp(Console& con, Unit u, const TimeStamp& stamp) {
  const std::string text = format_time_stamp(stamp);
  if (text.empty()) {
    con.write(u, " <No Time/Date>");
    return;
  }
  con.write_open(u, " Created at ");
  con.write(u, text);
}
