// cirqtool facing hostile input and a hostile machine: escape sequences in the files it quotes,
// a file-size limit on what it writes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <future>

#include "common/printable_text.h"
#include "files/circuit_file.h"
#include "tests/support/program_run.h"
#include "tests/support/tool_test_support.h"

namespace {

namespace fs = std::filesystem;

// The bytes a terminal acts on, other than the line end.
bool holds_control_bytes(const std::string& text) {
  return std::any_of(text.begin(), text.end(),
                     [](char c) { return c != '\n' && is_control_character(c); });
}

std::vector<std::string> names_in(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(EscapedText, ControlBytesAsHexLineEndsKept) {
  const struct {
    std::string text;
    const char* shown;
  } cases[] = {
      {"plain text ~", "plain text ~"},
      {"a\nb", "a\nb"},
      {"\x1b[2J", "\\x1b[2J"},
      {std::string("\0\t\r\x1f", 4), "\\x00\\x09\\x0d\\x1f"},
      {"\x7f\x80\x9b\x9f", "\\x7f\\x80\\x9b\\x9f"},
      {"\xa0\xe9\xff", "\xa0\xe9\xff"},
  };
  for (const auto& c : cases) EXPECT_EQ(escaped_text(c.text), c.shown);
}

// What cirqtool quotes from its files and arguments reaches the terminal with every control
// byte escaped: the refused line of a netlist, the node mapping, warnings, file names.
TEST(CirqtoolMessages, ControlBytesFromTheInputAreShownEscaped) {
  TempFolder folder;
  write_file(folder.path("refused.cir"), "title\nR1 1 0 1k\n.inc\x1b[2Jlude x\n");
  write_file(folder.path("named.cir"),
             "title\x1b]0;owned\x07\nI1 0 a\x1b[31mb dc 1m\nRLONGNAME\x1b[5m 0 a\x1b[31mb 1k\n");
  const std::string odd_name = folder.path("X\x1b[2J\x9b.CQA");
  const struct {
    std::vector<std::string> args;
    int status;
    std::string out;  // expected within standard output
    std::string err;  // expected within standard error
  } cases[] = {
      {{"import", folder.path("refused.cir")},
       1,
       "",
       "refused.cir:3: the card .inc\\x1b[2Jlude is outside the subset CIRQ can import; nothing written\n"},
      {{"import", folder.path("named.cir")},
       0,
       " a\\x1b[31mb=1\n",
       "the name RLONGNAME\\x1b[5M is shortened to "},
      {{"check", odd_name},
       1,
       "X\\x1b[2J\\x9b.CQA: cannot be read: No such file or directory\n",
       ""},
      {{"csv", odd_name}, 1, "", "X\\x1b[2J\\x9b.CQA: cannot be read: No such file or directory\n"},
      {{"import", odd_name + ".cir"}, 1, "", "X\\x1b[2J\\x9b.CQA.cir: cannot be read"},
  };
  for (const auto& c : cases) {
    const ToolRun r = run_tool(c.args);
    EXPECT_EQ(r.status, c.status) << c.args[0] << "\n" << r.err;
    EXPECT_NE(r.out.find(c.out), std::string::npos) << escaped_text(r.out);
    EXPECT_NE(r.err.find(c.err), std::string::npos) << escaped_text(r.err);
    EXPECT_FALSE(holds_control_bytes(r.out)) << escaped_text(r.out);
    EXPECT_FALSE(holds_control_bytes(r.err)) << escaped_text(r.err);
  }
}

// A file's name may hold any byte but the slash; the plot and the netlist name the file, and a
// line end there must not start a card of the netlist, nor a control character spoil the XML.
TEST(CirqtoolOutputs, ControlBytesInAFileNameStayOutOfTheOutputs) {
  TempFolder folder;
  const auto solved = solved_low_pass();
  const std::string circuit = folder.path("A\n.include x\n\x1b.CQI");
  const std::string solution = folder.path("B\x01\x1b.CQA");
  write_file(circuit, format_circuit_file(solved->circuit));
  write_file(solution, saved_solution_file(*solved));
  const ToolRun netlist = run_tool({"spice", circuit, "-o", "-"});
  EXPECT_EQ(netlist.status, 0) << netlist.err;
  EXPECT_EQ(netlist.out.rfind("CIRQ circuit ", 0), 0u);
  EXPECT_EQ(netlist.out.find("\n.include"), std::string::npos) << netlist.out;
  EXPECT_FALSE(holds_control_bytes(netlist.out)) << escaped_text(netlist.out);
  const ToolRun svg = run_tool({"plot", solution, "-o", "-"});
  EXPECT_EQ(svg.status, 0) << svg.err;
  EXPECT_NE(svg.out.find("</svg>"), std::string::npos);
  EXPECT_FALSE(holds_control_bytes(svg.out)) << escaped_text(svg.out);
}

// Inputs are read as CIRQ reads them: regular files only, opened without waiting (a named pipe
// with no writer would block the open and the read for ever), and no larger than such a file
// can be.
TEST(CirqtoolInputs, OnlyRegularFilesOfTheirKindsSize) {
  TempFolder folder;
  for (const char* name : {"P.CQA", "P.CQI", "P.cir"})
    ASSERT_EQ(mkfifo(folder.path(name).c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", folder.path("ZERO.CQA"));
  write_file(folder.path("BIG.CQA"), std::string((1 << 16) + 1, ' '));
  {
    std::ofstream big(folder.path("big.cir"), std::ios::binary);
    big << "title\n";
    big.seekp((std::streamoff{64} << 20) + 1);
    big << "\n";
  }
  const std::string pipe =
      ": cannot be read: not a regular file (a named pipe, a device or a socket)\n";
  const struct {
    std::vector<std::string> args;
    std::string said;
  } cases[] = {
      {{"check", folder.path("P.CQA")}, folder.path("P.CQA") + pipe},
      {{"check", folder.path("P.CQI")}, folder.path("P.CQI") + pipe},
      {{"csv", folder.path("P.CQA"), "-o", "-"}, folder.path("P.CQA") + pipe},
      {{"plot", folder.path("P.CQA"), "-o", "-"}, folder.path("P.CQA") + pipe},
      {{"spice", folder.path("P.CQI"), "-o", "-"}, folder.path("P.CQI") + pipe},
      {{"import", folder.path("P.cir"), "-o", folder.path("X.CQI")}, folder.path("P.cir") + pipe},
      {{"check", folder.path("ZERO.CQA")}, folder.path("ZERO.CQA") + pipe},
      {{"check", folder.path("BIG.CQA")},
       folder.path("BIG.CQA") +
           ": cannot be read: larger than 64 KiB, the most such a file may hold\n"},
      {{"import", folder.path("big.cir"), "-o", folder.path("X.CQI")},
       folder.path("big.cir") +
           ": cannot be read: larger than 64 MiB, the most such a file may hold\n"},
  };
  for (const auto& c : cases) {
    auto running = std::async(std::launch::async, [&] { return run_tool(c.args); });
    ASSERT_EQ(running.wait_for(std::chrono::seconds(10)), std::future_status::ready)
        << c.args[1] << " blocks";
    const ToolRun r = running.get();
    EXPECT_EQ(r.status, 1) << c.args[0] << " " << c.args[1];
    EXPECT_NE((r.out + r.err).find(c.said), std::string::npos)
        << c.args[0] << ": " << r.out << r.err;
  }
  EXPECT_FALSE(fs::exists(folder.path("X.CQI")));
}

// -o into something that is not a regular file writes into it as it stands; a symbolic link to a
// regular file stays a link, and the file it names is replaced in its own folder.
TEST(CirqtoolOutputs, DevicesPipesAndLinksStayWhatTheyAre) {
  TempFolder folder;
  write_file(folder.path("AMP.CQA"), saved_solution_file(*solved_low_pass()));
  const ToolRun expected = run_tool({"csv", folder.path("AMP.CQA"), "-o", "-"});
  ASSERT_EQ(expected.status, 0) << expected.err;

  ASSERT_EQ(mkfifo(folder.path("pipe").c_str(), 0600), 0);
  auto reader = std::async(std::launch::async, [&] { return read_file(folder.path("pipe")); });
  EXPECT_EQ(run_tool({"csv", folder.path("AMP.CQA"), "-o", folder.path("pipe")}).status, 0);
  ASSERT_EQ(reader.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  EXPECT_EQ(reader.get(), expected.out);
  EXPECT_TRUE(fs::is_fifo(folder.path("pipe")));

  fs::create_directory(folder.path("real"));
  write_file(folder.path("real/out.csv"), "old");
  fs::create_symlink("real/out.csv", folder.path("link.csv"));
  fs::create_symlink(folder.path("pipe"), folder.path("pipe_link"));
  EXPECT_EQ(run_tool({"csv", folder.path("AMP.CQA"), "-o", folder.path("link.csv")}).status, 0);
  EXPECT_TRUE(fs::is_symlink(folder.path("link.csv")));
  EXPECT_EQ(read_file(folder.path("real/out.csv")), expected.out);
  EXPECT_EQ(names_in(folder.path("real")), std::vector<std::string>{"out.csv"});

  auto linked_reader =
      std::async(std::launch::async, [&] { return read_file(folder.path("pipe")); });
  EXPECT_EQ(run_tool({"csv", folder.path("AMP.CQA"), "-o", folder.path("pipe_link")}).status, 0);
  ASSERT_EQ(linked_reader.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  EXPECT_EQ(linked_reader.get(), expected.out);
  EXPECT_TRUE(fs::is_symlink(folder.path("pipe_link")));
  EXPECT_TRUE(fs::is_fifo(folder.path("pipe")));

  // cirqtool ac's outputs too: its report page into a named pipe, which stays one.
  write_file(folder.path("rc.cir"), "rc\nV1 1 0 ac 1\nR1 1 2 1k\nC1 2 0 1u\n.end\n");
  ASSERT_EQ(mkfifo(folder.path("page.html").c_str(), 0600), 0);
  auto page_reader =
      std::async(std::launch::async, [&] { return read_file(folder.path("page.html")); });
  EXPECT_EQ(run_tool({"ac", folder.path("rc.cir"), "--sweep", "list 1k", "-o",
                      folder.path("page.html")})
                .status,
            0);
  ASSERT_EQ(page_reader.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  EXPECT_EQ(page_reader.get().rfind("<!DOCTYPE html>", 0), 0u);
  EXPECT_TRUE(fs::is_fifo(folder.path("page.html")));

  // The device every system has: written into, and still a device.
  EXPECT_EQ(run_tool({"csv", folder.path("AMP.CQA"), "-o", "/dev/null"}).status, 0);
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

// What cirqtool writes is UTF-8 throughout, whatever bytes the names it carries hold: a Latin-1
// file name, a circuit name cut to 8 bytes inside a character, a Latin-1 remark. Each byte that
// is not UTF-8 is written as U+FFFD, and a strict UTF-8 reader (python's, an XML parser) reads
// the whole output: the SVG, the HTML page, the CSV and the netlist.
TEST(CirqtoolOutputs, WellFormedUtf8WhateverTheNamesHold) {
  if (!program_available("python3"))
    GTEST_SKIP() << "python3 is not installed (Debian package python3)";
  TempFolder folder;
  auto solved = solved_low_pass();
  const std::string half = "ABCDEFG\xC3";
  for (std::size_t k = 0; k < 8; ++k) solved->circuit.circuit_name[k] = half[k];
  solved->circuit.remarks =
      "caf\xE9 "
      "5\xE2\x82\xAC";
  const std::string stem = folder.path("caf\xE9");
  write_file(stem + ".CQA", saved_solution_file(*solved));
  write_file(stem + ".CQI", format_circuit_file(solved->circuit));
  ASSERT_EQ(run_tool({"plot", stem + ".CQA", "-o", folder.path("out.svg")}).status, 0);
  ASSERT_EQ(run_tool({"plot", stem + ".CQA", "-o", folder.path("out.html")}).status, 0);
  ASSERT_EQ(run_tool({"csv", stem + ".CQA", "-o", folder.path("out.csv")}).status, 0);
  ASSERT_EQ(run_tool({"spice", stem + ".CQI", "-o", folder.path("out.cir")}).status, 0);
  ASSERT_EQ(
      run_tool({"ac", stem + ".CQI", "--sweep", "list 1k", "-o", folder.path("ac.html")}).status,
      0);
  write_file(
      folder.path("read.py"),
      "import sys, xml.etree.ElementTree as ET\n"
      "for name in sys.argv[2:]:\n"
      "    open(name, encoding='utf-8', errors='strict').read()\n"
      "root = ET.parse(sys.argv[1]).getroot()\n"
      "ns = '{http://www.w3.org/2000/svg}'\n"
      "print([t.text for t in root.iter(ns + 'text') if t.get('class') == 'legend'][0].encode('unicode_escape').decode())\n");
  int status = 0;
  const std::string said =
      run_command("/usr/bin/python3 " + folder.path("read.py") + " " + folder.path("out.svg") +
                      " " + folder.path("out.svg") + " " + folder.path("out.html") + " " +
                      folder.path("out.csv") + " " + folder.path("out.cir") + " " +
                      folder.path("ac.html"),
                  status);
  EXPECT_EQ(status, 0) << said;
  EXPECT_EQ(said, "caf\\ufffd, circuit ABCDEFG\\ufffd, node 1, saved 09:05 3 Mar 1994\n");
  const std::string netlist = read_file(folder.path("out.cir"));
  EXPECT_EQ(netlist.substr(0, netlist.find('\n')),
            "CIRQ circuit CAF\xEF\xBF\xBD: caf\xEF\xBF\xBD 5\xE2\x82\xAC");

  // Messages quote UTF-8 as it is, and escape only control characters.
  const ToolRun check = run_tool({"check", folder.path("5\xE2\x82\xAC.CQA"), stem + ".CQI"});
  EXPECT_EQ(check.out, folder.path("5\xE2\x82\xAC.CQA") +
                           ": cannot be read: No such file or directory\n" + stem + ".CQI: ok\n");
}

// The real program under a file-size limit: the write fails as on a full disk, with its reason
// and exit status 1; the old output is untouched and no temporary file is left.
TEST(CirqtoolBinary, AFileSizeLimitFailsTheWriteAsAFullDiskDoes) {
  TempFolder folder;
  write_file(folder.path("AMP.CQA"), saved_solution_file(*solved_low_pass()));
  write_file(folder.path("AMP.svg"), "old");
  std::string many = "sixty resistors\n";
  for (int k = 1; k <= 60; ++k)
    many += "R" + std::to_string(k) + " " + std::to_string(k % 50 + 1) + " 0 1k\n";
  write_file(folder.path("many.cir"), many);
  const std::vector<std::string> before = names_in(folder.dir);
  const struct {
    std::vector<std::string> args;
    const char* output;
  } cases[] = {
      {{"plot", "AMP.CQA"}, "AMP.svg"},
      {{"csv", "AMP.CQA", "-o", "AMP.csv"}, "AMP.csv"},
      {{"import", "many.cir"}, "MANY.CQI"},
  };
  for (const auto& c : cases) {
    ProgramRun run;
    run.args = c.args;
    run.file_size_limit = 512;  // each output takes several kB
    run_program(fs::path(CIRQ_RUN_DIR) / "cirqtool", folder.dir, "", run);
    EXPECT_EQ(run.ended_by, 0) << c.args[0] << " ended by signal " << run.ended_by;
    EXPECT_EQ(run.status, 1) << c.args[0];
    const std::string failure = "cannot write " + std::string(c.output) + ": File too large\n";
    ASSERT_GE(run.err.size(), failure.size()) << run.err;
    EXPECT_EQ(run.err.substr(run.err.size() - failure.size()), failure);
    EXPECT_EQ(names_in(folder.dir), before) << c.args[0];
  }
  EXPECT_EQ(read_file(folder.path("AMP.svg")), "old");
}

}  // namespace
