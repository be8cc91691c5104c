// Time stamps: the layout, the month names and stamps that cannot be shown.
#include "common/time_stamp.h"

#include <gtest/gtest.h>

#include "tests/session_fixture.h"

namespace {

// Checks the stamp text and the console lines made from it, first through format_time_stamp alone
// and then through a scripted console and a fixed clock. The first two tests walk tables, one of
// valid stamps and one of stamps that must give an empty string; the last two follow the text to
// the screen. Among the valid cases each month occurs once, so a wrong slice of the name table
// shows up.
TEST(FormatTimeStamp, LayoutAndMonthNames) {
  const struct {
    TimeStamp stamp;
    const char* text;
  } cases[] = {
      {{9, 5, 3, 3, 1994}, " 9:05 on  3 Mar 1994"},  // one-digit hour and day: two blanks
      {{0, 0, 1, 1, 2000}, " 0:00 on  1 Jan 2000"},
      {{23, 59, 31, 12, 1999}, "23:59 on 31 Dec 1999"},
      {{12, 30, 15, 2, 2024}, "12:30 on 15 Feb 2024"},
      {{7, 7, 10, 4, 2001}, " 7:07 on 10 Apr 2001"},
      {{1, 10, 5, 5, 1995}, " 1:10 on  5 May 1995"},
      {{1, 10, 5, 6, 1995}, " 1:10 on  5 Jun 1995"},
      {{1, 10, 5, 7, 1995}, " 1:10 on  5 Jul 1995"},
      {{1, 10, 5, 8, 1995}, " 1:10 on  5 Aug 1995"},
      {{1, 10, 5, 9, 1995}, " 1:10 on  5 Sep 1995"},
      {{1, 10, 5, 10, 1995}, " 1:10 on  5 Oct 1995"},
      {{1, 10, 5, 11, 1995}, " 1:10 on  5 Nov 1995"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(format_time_stamp(c.stamp), c.text) << c.text;
  }
}

// Apart from the all-zero stamp, each case spoils one field of a good stamp, so each limit is
// tested by itself. Month 0 would otherwise start the name at 3 * (0 - 1) = -3.
TEST(FormatTimeStamp, FieldsOutOfRangeShowNothing) {
  // Stamps read back from files can hold anything; none of these may index past the names.
  const TimeStamp cases[] = {{0, 0, 0, 0, 0},     {9, 5, 3, 0, 1994},     {9, 5, 3, 13, 1994},
                             {9, 5, 3, -1, 1994}, {24, 5, 3, 3, 1994},    {-1, 5, 3, 3, 1994},
                             {9, 60, 3, 3, 1994}, {9, -5, 3, 3, 1994},    {9, 5, 0, 3, 1994},
                             {9, 5, 32, 3, 1994}, {9, 5, 3, 3, 994},      {9, 5, 3, 3, 10000},
                             {9, 5, 3, 3, -1994}, {9, 5, 3, 32767, 1994}, {9, 5, 3, -32768, 1994}};
  for (const auto& c : cases) {
    EXPECT_EQ(format_time_stamp(c), "")
        << c.hour << ' ' << c.minute << ' ' << c.day << ' ' << c.month << ' ' << c.year;
  }
}

TEST(TimeStamp, StoredStampWrittenOrMissing) {
  const struct {
    TimeStamp stamp;
    Records records;
  } cases[] = {
      {{9, 5, 3, 3, 1994}, {" Created at ", " 9:05 on  3 Mar 1994"}},
      {{0, 0, 0, 0, 0}, {" <No Time/Date>"}},
      {{14, 7, 3, 44, 1994}, {" <No Time/Date>"}},
  };
  for (const auto& c : cases) {
    ScriptedConsole sc;
    write_stored_stamp(sc.con, Unit::Screen, c.stamp);
    EXPECT_EQ(sc.records(), c.records);
    sc.con.finish();
    // The screen text lacks the first blank of the record, while the blank before 9:05 stays,
    // hence two blanks after "at".
    EXPECT_EQ(sc.out.str(),
              c.records.size() == 2 ? "Created at  9:05 on  3 Mar 1994\n" : "<No Time/Date>\n");
  }
}

TEST(TimeStamp, PresentTimeShownAndStored) {
  FakePlatform sys;
  // Year first here, hour first in the stamp; the 59 seconds must be dropped, not rounded into the
  // minute.
  sys.clock = {2031, 11, 9, 17, 4, 59};
  ScriptedConsole sc;
  write_present_time(sc.con, Unit::Screen, sys);
  sc.con.finish();
  EXPECT_EQ(sc.out.str(), "Time is 17:04 on  9 Nov 2031\n");
  const TimeStamp t = take_time_stamp(sys);
  EXPECT_EQ((std::array<int, 5>{t.hour, t.minute, t.day, t.month, t.year}),
            (std::array<int, 5>{17, 4, 9, 11, 2031}));
}

}  // namespace
