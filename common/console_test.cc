// Records to bytes: the carriage control on a terminal.
#include "common/console.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "tests/session_fixture.h"

namespace {

// Drives a Console over string streams and compares the exact bytes it emits, the text it returns
// and the cut flag it leaves. The carriage-control cases go through bytes_of, which turns a list
// of closed and open records into one output string; the other tests build their own Console
// because they need typed input or a printer. Calls within a test share one console, so an
// expectation depends on the records and reads before it.
struct Write {
  const char* text;
  bool open;
};

std::string bytes_of(std::initializer_list<Write> writes) {
  std::istringstream in;
  std::ostringstream out;
  Console con(in, out, false);
  for (const Write& w : writes) {
    if (w.open) {
      con.write_open(Unit::Screen, w.text);
    } else {
      con.write(Unit::Screen, w.text);
    }
  }
  // The last closed record still owes its line end; without this call " one", " two" would give
  // "one\ntwo" with no final newline.
  con.finish();
  return out.str();
}

TEST(Console, CarriageControlOnTheScreen) {
  // A '+' record puts a carriage return where the owed line end would go, so " Working!", "+|",
  // "+/" stay on one line and the only newline comes from finish.
  const struct {
    std::initializer_list<Write> writes;
    const char* bytes;
  } cases[] = {
      {{{" one", false}, {" two", false}}, "one\ntwo\n"},
      {{{" one", false}, {"0two", false}}, "one\n\ntwo\n"},
      {{{" one", false}, {"1two", false}}, "one\n\ftwo\n"},
      {{{" Working!", false}, {"+|", false}, {"+/", false}}, "Working!\r|\r/\n"},
      {{{" a", true}, {" b", true}, {"+c", false}}, "a b+c\n"},  // continued records are raw
      {{{"", false}, {" x", false}}, "\nx\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(escape_bytes(bytes_of(c.writes)), escape_bytes(c.bytes));
}

TEST(Console, ReadingEndsTheLineAndEchoesWhenPiped) {
  std::istringstream in("first\r\nsecond\n");
  std::ostringstream out;
  Console con(in, out, true);
  con.prompt(" Name: ");
  EXPECT_EQ(con.read_raw_line(), "first");
  con.say(" next");  // no line end is owed after a line was read
  // Four characters are kept, yet the whole "second" is echoed, directly after "next", whose owed
  // line end the read cancels.
  EXPECT_EQ(con.read_line<4>().str(), "seco");
  EXPECT_THROW(con.read_raw_line(), EndOfInput);
  EXPECT_EQ(out.str(), "Name: first\nnextsecond\n");
}

TEST(Console, LongLinesKeepWhatTheirUseNeedsAndEchoWhole) {
  const std::string line(10000, 'x');
  std::istringstream in(line + "\r\nab\r\ncd\r\r\nef \t \n" + line + "\n" + std::string(4096, 'y') + "\r\nlast");
  std::ostringstream out;
  Console con(in, out, true);
  EXPECT_EQ(con.read_line<64>().str(), std::string(64, 'x'));
  EXPECT_TRUE(con.last_line_cut());
  EXPECT_EQ(con.read_raw_line(2), "ab");  // the line end's carriage return is no character
  EXPECT_FALSE(con.last_line_cut());
  EXPECT_EQ(con.read_raw_line(2), "cd");  // one more carriage return is
  EXPECT_TRUE(con.last_line_cut());
  EXPECT_EQ(con.read_raw_line(2), "ef");  // blanks and tabs past the end are no loss
  EXPECT_FALSE(con.last_line_cut());
  EXPECT_EQ(con.read_raw_line(), std::string(Console::LONGEST_LINE_KEPT, 'x'));
  EXPECT_TRUE(con.last_line_cut());
  // Exactly 4096 characters fill the default limit without a cut.
  EXPECT_EQ(con.read_raw_line(), std::string(4096, 'y'));
  EXPECT_FALSE(con.last_line_cut());
  // A last line without a newline is still returned; only the read after it throws.
  EXPECT_EQ(con.read_raw_line(), "last");
  EXPECT_THROW(con.read_raw_line(), EndOfInput);
  // A piped session's transcript shows every line as it was typed.
  EXPECT_EQ(out.str(), line + "\nab\ncd\r\nef \t \n" + line + "\n" + std::string(4096, 'y') + "\nlast\n");
}

// A cut that would halve a character of UTF-8 falls before it: the answer keeps no half of é.
TEST(Console, LinesAreCutBetweenCharacters) {
  std::istringstream in("ABCDEFG\xC3\xA9\nABCDEF\xC3\xA9\nABCDEFGH\xE2\x82\xAC\n");
  std::ostringstream out;
  Console con(in, out, true);
  EXPECT_EQ(con.read_line<8>().view(), "ABCDEFG ");
  EXPECT_TRUE(con.last_line_cut());
  EXPECT_EQ(con.read_line<8>().view(), "ABCDEF\xC3\xA9");
  EXPECT_FALSE(con.last_line_cut());
  EXPECT_EQ(con.read_raw_line(9), "ABCDEFGH");
  EXPECT_TRUE(con.last_line_cut());
}

TEST(Console, AnswerLetter) {
  std::istringstream in("yes\n\nN\n");
  std::ostringstream out;
  Console con(in, out, false);
  // 'y' is code 121, above 95, so it becomes 89, 'Y'; 'N' is 78 and stays as it is.
  EXPECT_EQ(con.read_answer_letter(), 'Y');
  EXPECT_EQ(con.read_answer_letter(), ' ');
  EXPECT_EQ(con.read_answer_letter(), 'N');
}

TEST(Console, PrinterRecordsGoToThePrinterWithTheirOwnLineState) {
  std::istringstream in;
  std::ostringstream screen;
  std::stringbuf paper_buffer;
  auto printer = std::make_unique<PrinterOutput>(&paper_buffer);
  std::stringbuf* paper = &paper_buffer;
  Console con(in, screen, false);
  con.write(Unit::Printer, " lost?");  // no printer attached: shown on the screen
  con.attach_printer(std::move(printer));
  con.write(Unit::Printer, " line 1");
  con.say(" screen");
  con.write(Unit::Printer, "0line 2");
  EXPECT_EQ(paper->str(), "line 1\n\nline 2");
  con.finish();
  EXPECT_EQ(screen.str(), "lost?\nscreen\n");
}

// Records go into the stream's buffer directly only where nothing else is asked of the stream:
// a tied stream, a flush after every output or a stream that has failed get what << gives.
TEST(Console, EveryKindOfStreamGetsTheSameBytesAndAFailedOneStaysFailed) {
  std::ostringstream tied_to;
  const std::function<void(std::ostream&)> setups[] = {
      [](std::ostream&) {},
      [](std::ostream& out) { out.setf(std::ios::unitbuf); },
      [&](std::ostream& out) { out.tie(&tied_to); },
  };
  for (const auto& setup : setups) {
    std::istringstream in;
    std::ostringstream out;
    setup(out);
    Console con(in, out, false);
    con.write_open(Unit::Screen, " a");
    con.write(Unit::Screen, "b");
    con.say("0c");
    con.say("+d");
    con.say("1e");
    con.finish();
    EXPECT_EQ(escape_bytes(out.str()), escape_bytes("ab\n\nc\rd\n\fe\n"));
  }
  // A buffer that takes nothing: the stream goes bad and takes nothing more.
  struct Full : std::streambuf {
    int overflow(int) override { return traits_type::eof(); }
  } full;
  std::istringstream in;
  std::ostream out(&full);
  Console con(in, out, false);
  con.say(" lost");
  EXPECT_TRUE(out.bad());
  con.say(" also lost");
  EXPECT_TRUE(out.bad() && out.fail());
}

}  // namespace
