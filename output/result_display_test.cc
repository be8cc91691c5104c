// Whole sessions whose results have to be shown with care: a node at exactly 0 V, the sign at
// 0 Hz, rectangular impedances, overflowed results and the sign of the group delay.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/session_fixture.h"

namespace {

class ResultDisplay : public SessionTest {
 protected:
  // The table or plot row of the given reply that holds the frequency text, from that text on.
  std::string row(const std::string& command, const std::string& frequency, int occurrence = 1) const {
    for (const std::string& r : replies_to(command, occurrence)) {
      const auto at = r.find(frequency);
      if (at != std::string::npos && r.find_first_not_of(' ') == at) return r.substr(at);
    }
    return "(no row " + frequency + ")";
  }
  bool replied(const std::string& command, const std::string& text, int occurrence = 1) const {
    for (const std::string& r : replies_to(command, occurrence)) {
      if (r == text) return true;
    }
    return false;
  }
};

const std::string OVERFLOW_LINE = lit(R"( \e[35m Results shown as asterisks overflow the stored range (3.4E+38))");
const std::string PLOT_OVERFLOW_LINE =
    lit(R"( \e[35m Results left out of the plot overflow the stored range (3.4E+38))");

TEST_F(ResultDisplay, ZeroVoltageHasNoLevelPhaseOrDelay) {
  // 2 mA through C1 into R2: node 2 is at 2 V (6.02 dB) at every frequency but 0 Hz, where
  // the capacitor passes nothing and the node is at exactly 0 V.
  run("new\nC1,1,2,1u\nR2,2,0,1k\nI1,0,1,2m\n\nfre 0,1k,100\nnod 2\nprf\nplf\n\n\n\nexi\n");
  EXPECT_EQ(row("prf", "0.000  Hz"), "0.000  Hz     0.00  V  ******** db********** deg  ");
  // The next frequency has no group delay: its step would start from a point without phase.
  EXPECT_EQ(row("prf", "100.000  Hz"), "100.000  Hz   2.0000  V      6.02 db    180.00 deg             ");
  EXPECT_EQ(row("prf", "200.000  Hz"), "200.000  Hz   2.0000  V      6.02 db    180.00 deg    0.00  s  ");
  // The plot leaves the point out of its extremes and draws nothing for it (its rows follow
  // the last answer of the limits dialogue).
  EXPECT_TRUE(replied("plf", "0         Voltage extremes are  6.020  dB  and  6.020  dB  "));
  EXPECT_EQ(row("", "0.000  Hz", 4), "0.000  Hz |         .         .         |         .         .         |");
}

TEST_F(ResultDisplay, EveryZeroHertzEntryKeepsItsSign) {
  // 1 mA drawn out of node 1 through R1 and R2: node 2 is at -1 V at every frequency.
  run("new\nR1,1,2,1k\nR2,2,0,1k\nI1,0,1,1m\n\nfre 0,20k,10k\nnod 2\nprf\nexi\n");
  EXPECT_EQ(row("prf", "0.000  Hz"), "0.000  Hz  -1.0000  V      0.00 db      0.00 deg  ");
  EXPECT_EQ(row("prf", "10.0000 kHz"), "10.0000 kHz   1.0000  V      0.00 db    180.00 deg    0.00  s  ");
}

TEST_F(ResultDisplay, NegativeResistanceAtZeroHertz) {
  // -1 kOhm seen at node 1: negative in the magnitude, phase 0, at the DC point and at the
  // 0 Hz entry of a linear sweep alike; at 1 kHz 1 kOhm at 180 degrees, with no imaginary part.
  run("new\nI1,0,1,1m\nR1,1,0,-1k\n\ndc\nprz\nfre 0,1k,1k\nprz\nexi\n");
  const std::string dc_row = "0.000  Hz  -1.000 kOhm     0.00 deg  -1.000 kOhm     0.0  Ohm";
  EXPECT_EQ(row("prz", "0.000  Hz", 1), dc_row);
  EXPECT_EQ(row("prz", "0.000  Hz", 2), dc_row);
  EXPECT_EQ(row("prz", "1.00000 kHz", 2), "1.00000 kHz   1.000 kOhm  -180.00 deg  -1.000 kOhm     0.0  Ohm");
}

TEST_F(ResultDisplay, RectangularImpedanceComesFromTheSolve) {
  // An ideal LC tank (1 mH, 1 uF; resonance at 5.03 kHz) is purely reactive: at 1 kHz
  // wL / (1 - w^2 LC) = 6.541 Ohm, at 2 kHz 14.92 Ohm, and no real part at all.
  run("new\nI1,0,1,1m\nL1,1,0,1m\nC1,1,0,1u\n\nfre 1k,2k,1k\nprz\nexi\n");
  EXPECT_EQ(row("prz", "1.00000 kHz"), "1.00000 kHz   6.541  Ohm    90.00 deg     0.0  Ohm   6.541  Ohm");
  EXPECT_EQ(row("prz", "2.00000 kHz"), "2.00000 kHz   14.92  Ohm    90.00 deg     0.0  Ohm   14.92  Ohm");
}

// The number of the line (from 1) of text that begins with prefix after its blanks; 0 when none.
int line_of(const std::string& text, const std::string& prefix, int occurrence = 1) {
  int number = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    ++number;
    const std::size_t first = text.find_first_not_of(' ', at);
    if (first < end && text.compare(first, prefix.size(), prefix) == 0 && --occurrence == 0) return number;
    at = end + 1;
  }
  return 0;
}

TEST_F(ResultDisplay, TheOverflowNoteIsPrintedWhereTheTableIsAndKeepsThePage) {
  const std::string sweep_and_output = "fre 1,1e12,-4\non\nprf\nplf\n\n\n\noff\nexi\n";
  run("new\nI1,1,0,1e30\nR1,1,0,1e30\nC1,1,0,1p\n\n" + sweep_and_output);
  const std::string printed = file("CIRQ.PRN");
  const std::string note = "     Results shown as asterisks overflow the stored range (3.4E+38)\n";
  const std::string plot_note = "     Results left out of the plot overflow the stored range (3.4E+38)\n";
  // Under the last row of each, inside its page.
  EXPECT_NE(printed.find(note), std::string::npos);
  EXPECT_NE(printed.find(plot_note), std::string::npos);
  EXPECT_EQ(line_of(printed, "Results shown as asterisks"), line_of(printed, "1.00000 THz", 1) + 1);
  EXPECT_EQ(line_of(printed, "Results left out of the plot"), line_of(printed, "1.00000 THz", 2) + 1);
  EXPECT_EQ(printed.find("\x1b"), std::string::npos);
  // The screen has its note as before.
  EXPECT_EQ(replies_to("prf").back(), OVERFLOW_LINE);
  // The footers fall where those of a table and plot without the note do.
  const int footer = line_of(printed, "Page  1 of  1", 1);
  const int plot_footer = line_of(printed, "Page  1 of  1", 2);
  run("new\nI1,1,0,1m\nR1,1,0,1k\nC1,1,0,1p\n\n" + sweep_and_output);
  const std::string plain = file("CIRQ.PRN").substr(printed.size());
  EXPECT_EQ(plain.find("overflow"), std::string::npos);
  EXPECT_EQ(line_of(plain, "Page  1 of  1", 1), footer);
  EXPECT_EQ(line_of(plain, "Page  1 of  1", 2), plot_footer);
}

TEST_F(ResultDisplay, OverflowedResultsAreNotShownAsValues) {
  // 1E+30 A into 1E+30 Ohm parallel to 1 pF: at 1 Hz |Z| = 1.59E+11 Ohm and the node would be
  // at 1.6E+41 V, beyond a 32-bit real; at 10 kHz 1.592E+37 V (744.04 dB).
  run("new\nI1,1,0,1e30\nR1,1,0,1e30\nC1,1,0,1p\n\nfre 1,1e12,-4\nprf\nplf\n\n\n\nexi\n");
  EXPECT_EQ(row("prf", "1.00000  Hz"), "1.00000  Hz **********V  ******** db    -90.00 deg  ");
  EXPECT_EQ(row("prf", "10.0000 kHz"), "10.0000 kHz  1.592E+37V    744.04 db    -90.00 deg    0.00  s  ");
  const Records replies = replies_to("prf");
  ASSERT_FALSE(replies.empty());
  EXPECT_EQ(replies.back(), OVERFLOW_LINE);
  // The plot leaves the overflowed level out of its extremes and its rows, and says so.
  EXPECT_TRUE(replied("plf", "0         Voltage extremes are  180.0  dB  and  744.0  dB  "));
  EXPECT_EQ(row("", "1.00000  Hz", 4), "1.00000  Hz |         .    :    .         |         .         .         |");
  const Records plot = replies_to("", 4);
  ASSERT_FALSE(plot.empty());
  EXPECT_EQ(plot.back(), PLOT_OVERFLOW_LINE);
  // A setting held at the largest real is still shown as it is.
  run("dbr 1e39\nset\nexi\n");
  EXPECT_TRUE(replied("set", lit(R"(0 Zero-db reference voltage:  3.403E+38V  )")));
}

TEST_F(ResultDisplay, GroupDelayHasItsSign) {
  // A series R-L (1 kOhm, 159.155 mH, its zero at 1 kHz) fed with 1 mA: the phase rises
  // towards 90 degrees, so the delay is negative (-dphi/dw = -L/R / (1 + (wL/R)^2) = -80 us at
  // 1 kHz; the step from 794 Hz gives -88.313 us).
  run("new\nI1,1,0,1m\nSRL1,1,0,1k,159.155m\n\nfre 100,10k,-21\nprf\nexi\n");
  EXPECT_EQ(row("prf", "1.00000 kHz"), "1.00000 kHz   1.4142  V      3.01 db     45.00 deg -88.313 us  ");
  EXPECT_EQ(row("prf", "125.893  Hz"), "125.893  Hz   1.0079  V      0.07 db      7.18 deg -157.14 us  ");
}

}  // namespace
