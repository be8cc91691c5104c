// What the program does with a solution brought back from a file: solving the circuit in memory
// instead (its node of solution, its impedance), saving it again, and saving one not current.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/session_fixture.h"

namespace {

using BroughtBackTest = SessionTest;

// Line 1 of a solution file, and the magnitude of its first frequency.
std::string settings_line(const std::string& text) { return text.substr(0, text.find("\r\n")); }
std::string first_magnitude(const std::string& text) {
  const std::size_t line4 = text.find("\r\n", text.find("\r\n", text.find("\r\n") + 2) + 2) + 2;
  return text.substr(line4 + 17, 17);
}

const std::string THREE_NODES = "new\nI1,1,0,1m\nR1,1,2,1k\nR2,2,3,1k\nR3,3,0,2k\nend\n";  // node 3: 2 V
const std::string TWO_NODES = "new\nI1,1,0,1m\nR1,1,2,1k\nR2,2,0,500\nend\n";              // node 2: 0.5 V

TEST_F(BroughtBackTest, NodeOfSolutionOutsideTheCircuitInMemory) {
  run(THREE_NODES + "nam three\ndc\nprf\nsav three\nexi\n");
  ASSERT_EQ(settings_line(file("THREE.CQA")).substr(0, 24), "   3   1   0   0 -99   0");
  EXPECT_EQ(first_magnitude(file("THREE.CQA")), "  2.000000000E+00");

  run(TWO_NODES + "bri three\nprf\ndc\nprf\nsav two\nexi\n");
  // The brought-back solution is shown as it is, under its own node.
  const Records shown = replies_to("prf", 1);
  EXPECT_EQ(std::count(shown.begin(), shown.end(), "  Working!"), 0);
  EXPECT_NE(std::find(shown.begin(), shown.end(), "Node of Solution =  3,  Current"), shown.end());
  // A solve takes the highest node of the circuit in memory, and says so.
  const Records solved = replies_to("prf", 2);
  ASSERT_GE(solved.size(), 3u);
  EXPECT_EQ(solved[1], lit(R"( \e[35m Node of Solution  3 is not in the circuit in memory: its highest node is solved)"));
  EXPECT_EQ(solved[2], "  Working!");
  EXPECT_NE(std::find(solved.begin(), solved.end(), lit(R"( \e[42m\e[37m Node of Solution set at  2 \e[40m)")),
            solved.end());
  EXPECT_NE(std::find(solved.begin(), solved.end(), "Node of Solution =  2,  Current"), solved.end());
  // What is saved then is node 2 of the circuit in memory: 1 mA into 500 Ohm.
  EXPECT_EQ(settings_line(file("TWO.CQA")).substr(0, 24), "   2   1   0   0 -99   0");
  EXPECT_EQ(first_magnitude(file("TWO.CQA")), "  5.000000000E-01");
}

TEST_F(BroughtBackTest, ImpedanceAfterBringingBackSaysTheCircuitIsSolved) {
  run(TWO_NODES + "dc\nprf\nsav half\nexi\n");
  // The circuit in memory has 2 kOhm where the saved one had 500 Ohm.
  run("new\nI1,1,0,1m\nR1,1,2,1k\nR2,2,0,2k\nend\nbri half\nprz\nprf\nsav after\nexi\n");
  const Records reply = replies_to("prz");
  ASSERT_GE(reply.size(), 3u);
  EXPECT_EQ(reply[1], lit(R"( \e[35m The solution file holds no impedance: the circuit in memory is solved)"));
  EXPECT_EQ(reply[2], "  Working!");
  // The impedance at node 2: 2 kOhm to ground, 1 kOhm in series with the open source.
  EXPECT_NE(std::find_if(reply.begin(), reply.end(),
                         [](const std::string& r) { return r.find("2.000 kOhm") != std::string::npos; }),
            reply.end());
  // The response now is that of the circuit in memory: 2 V, shown without a second solve.
  const Records shown = replies_to("prf");
  EXPECT_EQ(std::count(shown.begin(), shown.end(), "  Working!"), 0);
  EXPECT_EQ(first_magnitude(file("AFTER.CQA")), "  2.000000000E+00");
  // A frequency-response output of a brought-back solution gives no such notice.
  run("bri half\nprf\nexi\n");
  for (const auto& r : replies_to("prf")) EXPECT_EQ(r.find("holds no impedance"), std::string::npos) << r;
}

TEST_F(BroughtBackTest, ResavingABroughtBackSolutionKeepsItsCircuit) {
  run(THREE_NODES + "nam three\nrem three resistors\ndc\nprf\nsav three\nexi\n");
  run(TWO_NODES + "nam mine\nrem the circuit in memory\nbri three\nsav again\ndc\nprf\nsav solved\nexi\n");
  const std::string again = settings_line(file("AGAIN.CQA"));
  ASSERT_EQ(again.size(), 116u);
  EXPECT_EQ(again.substr(32, 64), "        three   three resistors" + std::string(33, ' '));
  EXPECT_EQ(first_magnitude(file("AGAIN.CQA")), "  2.000000000E+00");
  // Once the circuit in memory is solved, its solution is its own.
  const std::string solved = settings_line(file("SOLVED.CQA"));
  ASSERT_EQ(solved.size(), 116u);
  EXPECT_EQ(solved.substr(32, 64), "AGAIN   mine    the circuit in memory" + std::string(27, ' '));
}

TEST_F(BroughtBackTest, SavingASolutionThatIsNotCurrentSaysSo) {
  const std::string NOT_CURRENT =
      lit(R"( \e[35m The solution saved is not current: not solved since the circuit or sweep was set)");
  run("sav start\n" + TWO_NODES + "dc\nsav entered\nprf\nsav solved\nfre 1,10,1\nsav swept\n" +
      "bri solved\nsav again\nbri swept\nsav stale\nexi\n");
  const struct {
    const char* typed;
    bool current;
  } saves[] = {{"sav start", false},  {"sav entered", false}, {"sav solved", true},
               {"sav swept", false},  {"sav again", true},    {"sav stale", false}};
  for (const auto& c : saves) {
    EXPECT_EQ(replies_to(c.typed), c.current ? Records{"  "} : (Records{"  ", NOT_CURRENT})) << c.typed;
  }
}

}  // namespace
