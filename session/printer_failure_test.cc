// Printer output that cannot be written (a full disk, a failing close) is reported once, as a
// printer that cannot be opened is, and the screen becomes the output again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <iterator>

#include "tests/session_fixture.h"
#include "tests/support/memory_file_system.h"
#include "tests/support/test_circuit.h"

namespace {

class PrinterFailureTest : public SessionTest {
 protected:
  void lay_files() {
    files = MemoryFileSystem();
    std::ifstream in(std::string(CIRQ_RUN_DIR) + "/CIRQ.CFG", std::ios::binary);
    files.put("CIRQ.CFG", std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    files.put("SRC.CQI", rc_low_pass_file());
    platform.file_system = &files;
  }
  // The position (from 1) of the first operation of the printer file's handle named by word,
  // in a run of the script that fails nothing.
  long printer_operation(const std::string& script, const std::string& word) {
    lay_files();
    run(script);
    const auto& ops = files.operations();
    std::string handle;
    bool opened = false;
    for (std::size_t i = 0; i < ops.size(); ++i) {
      if (ops[i] == "open_for_appending CIRQ.PRN") opened = true;
      if (opened && handle.empty() && ops[i].rfind("write ", 0) == 0) handle = ops[i].substr(6);
      if (!handle.empty() && ops[i] == word + " " + handle) return static_cast<long>(i) + 1;
    }
    return 0;
  }
  int count(const std::string& record) const {
    int n = 0;
    for (const auto& e : log()) n += !e.input && e.text == record;
    return n;
  }
  MemoryFileSystem files;
};

const std::string FULL = lit(
    R"( \e[31m Error...unable to write printer file CIRQ.PRN (No space left on device), output goes to screen)");
const std::string FAILING = lit(
    R"( \e[31m Error...unable to write printer file CIRQ.PRN (Input/output error), output goes to screen)");
const std::string LISTING_HEADING = " Br#  Descr.   +Node -Node              Values";
const std::string PRINTING = lit(R"(             \e[44m\e[5m PRINTING \e[0m\e[37m\e[1m)");

TEST_F(PrinterFailureTest, AFailedWriteIsReportedOnceAndTheScreenTakesOver) {
  const std::string script = "rea src\non\nlis\nlis\nexi\n";
  const long write = printer_operation(script, "write");
  ASSERT_GT(write, 0);
  lay_files();
  files.fail_operation(write, ENOSPC);
  run(script);
  EXPECT_EQ(files.failed_operation().rfind("write ", 0), 0u);
  const Records after_first = replies_to("lis", 1);
  EXPECT_EQ(count(FULL), 1);
  // The first listing went to the printer and, once the write failed, comes on the screen after
  // the message; the second one comes on the screen.
  const auto printing = std::find(after_first.begin(), after_first.end(), PRINTING);
  const auto message = std::find(after_first.begin(), after_first.end(), FULL);
  EXPECT_LT(printing, message);
  EXPECT_NE(std::find(message, after_first.end(), LISTING_HEADING), after_first.end());
  const Records second = replies_to("lis", 2);
  EXPECT_EQ(std::find(second.begin(), second.end(), PRINTING), second.end());
  EXPECT_GT(second.size(), 3u);
  EXPECT_EQ(files.content("CIRQ.PRN"), "");
}

TEST_F(PrinterFailureTest, TheTableOrPlotOfAFailedWriteComesOnTheScreen) {
  const struct {
    const char* script;
    const char* command;
    const char* row;  // the start of a row of the output
  } cases[] = {
      {"rea src\nfre 100,10k,-3\non\nprf\nexi\n", "prf", "  1.00000 kHz  "},
      {"rea src\nfre 100,10k,-3\non\nplf\n\n\n\nexi\n", "", "  1.00000 kHz |"},
  };
  for (const auto& c : cases) {
    const long write = printer_operation(c.script, "write");
    ASSERT_GT(write, 0) << c.script;
    lay_files();
    files.fail_operation(write, ENOSPC);
    run(c.script);
    EXPECT_EQ(count(FULL), 1) << c.script;
    const Records replies = replies_to(c.command, c.command[0] == '\0' ? 3 : 1);
    const auto message = std::find(replies.begin(), replies.end(), FULL);
    ASSERT_NE(message, replies.end()) << c.script;
    // Once on the screen, after the message: the heading and the rows.
    EXPECT_NE(std::find(message, replies.end(), std::string("Circuit filename: SRC, ")),
              replies.end())
        << c.script;
    EXPECT_EQ(std::count_if(message, replies.end(), [&](const std::string& r) { return r.rfind(c.row, 0) == 0; }), 1)
        << c.script;
  }
}

TEST_F(PrinterFailureTest, AFailedCloseIsReportedWhereThePrinterIsClosed) {
  struct Case {
    std::string script;
    std::string closing;  // the command that closes the printer file
  };
  for (const Case& c : {Case{"rea src\non\nlis\noff\ndat\nexi\n", "off"}, Case{"rea src\non\nlis\nexi\n", "exi"}}) {
    const long close = printer_operation(c.script, "close");
    ASSERT_GT(close, 0) << c.closing;
    lay_files();
    files.fail_operation(close, EIO);
    run(c.script);
    EXPECT_EQ(count(FAILING), 1) << c.closing;
    const Records closing = replies_to(c.closing);
    EXPECT_NE(std::find(closing.begin(), closing.end(), FAILING), closing.end()) << c.closing;
    EXPECT_NE(files.content("CIRQ.PRN"), "");  // written before the close failed
  }
}

}  // namespace
