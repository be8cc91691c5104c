// The output job: page arithmetic and the lines every page shares.
#include "output/output_job.h"

#include <string>
#include <string_view>

#include "common/ansi.h"
#include "common/console.h"
#include "common/platform.h"
#include "common/printer_output.h"
#include "common/text_format.h"
#include "common/time_stamp.h"
#include "common/utf8_text.h"
#include "output/output_records.h"

namespace {

// Splits a job of numbered rows into pages and writes the lines that surround the rows. A job is
// started with its row count, then write_pages repeats heading, rows and end_page until the job is
// finished, with continue_page opening each further page. The page state lives in the OutputJob,
// which end_page moves forward. If the printer fails, write_job runs the whole job again on the
// screen.
bool on_printer(const OutputSettings& o) { return o.currentOutput == Unit::Printer; }

}  // namespace

// The first page holds linesPerPage - 3 rows. With 51 lines and 60 rows it takes rows 1 to 48, and
// (60 + 2) / 51 + 1 gives 2 pages; 48 rows give 50 / 51 + 1 = 1.
OutputJob start_job(const OutputSettings& o, Console& con, int rows) {
  if (on_printer(o))
    con.say("             " ANSI_ON_BLUE ANSI_BLINK " PRINTING " ANSI_RESET ANSI_WHITE ANSI_BOLD);
  const int lines = o.linesPerPage;
  OutputJob job;
  job.rowCount = static_cast<std::int16_t>(rows);
  job.pageCount = static_cast<std::int16_t>((rows + 2) / lines + 1);
  job.firstRow = 1;
  job.pageNumber = 1;
  job.morePages = rows > lines - 3;
  job.lastRow = static_cast<std::int16_t>(job.morePages ? lines - 3 : rows);
  return job;
}

void startLine(const OutputSettings& o, Console& con) {
  const int margin = on_printer(o) ? o.leftMargin : 1;
  // The control blank and the margin, without a string for each line.
  static constexpr std::string_view BLANKS = "                                                                ";
  // One blank more than the margin is needed, so the margin must be less than the length of
  // BLANKS.
  if (margin >= 0 && margin < static_cast<int>(BLANKS.size())) {
    con.write_open(o.currentOutput, BLANKS.substr(0, static_cast<std::size_t>(margin) + 1));
  } else {
    con.write_open(o.currentOutput, " " + std::string(margin, ' '));
  }
}

void skipLines(const OutputSettings& o, Console& con, int n) {
  if (!on_printer(o)) return;
  for (int i = 0; i < n; ++i) con.write(Unit::Printer, " ");
}

void end_page(OutputJob& job, const OutputSettings& o, const ConfigData& config, Console& con,
             PageClose close) {
  const Unit u = o.currentOutput;
  const int lines = o.linesPerPage;
  if (close == PageClose::Plot) {
    startLine(o, con);
    con.write(u, std::string(14, ' ') + config.plotRuler.str());
  } else if (on_printer(o)) {
    con.write(u, " ");
  } else {
    con.write(u, close == PageClose::Listing ? " " ANSI_CYAN ANSI_BOLD : " " ANSI_BOLD);
  }

  // A last page that is not full is filled up so that its footer falls where a full page's does.
  const int fill = job.morePages ? 0 : job.pageNumber * lines - job.lastRow - 3;
  // With 51 lines, a page 2 ending at row 60 needs 2 * 51 - 60 - 3 = 39 fill lines. On the screen
  // skipLines writes none of them.
  if (fill > 0) {
    skipLines(o, con, fill);
  } else {
    job.firstRow = static_cast<std::int16_t>(job.lastRow + 1);
    // Later pages take up to linesPerPage rows, so after row 48 the next page could reach 99. The
    // sum stays an int and is narrowed only when it is below rowCount.
    const int last = job.lastRow + lines;
    if (last >= job.rowCount) {
      job.lastRow = job.rowCount;
      job.morePages = false;
    } else {
      job.lastRow = static_cast<std::int16_t>(last);
    }
  }

  // The first screen page gets no footer.
  if (on_printer(o) || job.pageNumber > 1) {
    con.write(u, " ");
    con.write(u, " " + std::string(58, ' ') + "Page" + format_int(job.pageNumber, 3) + " of" +
                     format_int(job.pageCount, 3));
    skipLines(o, con, o.topMargin);
  }
  if (job.finished() && on_printer(o)) con.say("+" + std::string(30, ' '));
}

// Must run after end_page: the line names the page just finished, and the number is raised only
// once it has been written.
void continue_page(OutputJob& job, const OutputSettings& o, const CircuitRecord& circuit,
                  Console& con, Platform& sys) {
  const Unit u = o.currentOutput;
  skipLines(o, con, o.topMargin);
  startLine(o, con);
  con.write_open(u, padded_to_width(circuit.circuit_name.view()) + " continued from Page" +
                        format_int(job.pageNumber, 3) + "; ");
  // The present time as the time display shows it, with the two blanks that end this line.
  con.write_open(u, " Time is ");
  con.write(u, format_time_stamp(take_time_stamp(sys)) + "  ");
  job.pageNumber = static_cast<std::int16_t>(job.pageNumber + 1);
}

// The top margin is written here for the first page and by continue_page for the others. The row
// function appends to a line that is emptied before each call, so one string serves the whole job.
void write_pages(OutputJob& job, const OutputRecords& s, Console& con, Platform& sys,
                 PageClose close, const std::function<void()>& heading,
                 const std::function<void(std::string&, int)>& row) {
  skipLines(s.output, con, s.output.topMargin);
  std::string line;
  for (;;) {
    heading();
    for (int i = job.firstRow; i <= job.lastRow; ++i) {
      startLine(s.output, con);
      line.clear();
      row(line, i);
      con.write(s.output.currentOutput, line);
    }
    end_page(job, s.output, s.config, con, close);
    if (job.finished()) return;
    continue_page(job, s.output, s.circuit, con, sys);
  }
}

// An overflow adds one row on the printer, so 60 rows become 61; the screen count stays as given.
int printed_rows(const OutputRecords& s, int rows) {
  return rows + (s.display.overflow && on_printer(s.output) ? 1 : 0);
}

// The error is looked at after all pages are written. The output must be switched to the screen
// before start_job, which would otherwise announce printing again. The pages function may run
// twice, so it has to start from the job it is given.
void write_job(OutputJob& job, const OutputRecords& s, Console& con, int screen_rows,
               const std::function<void(OutputJob&)>& pages) {
  pages(job);
  if (!on_printer(s.output) || con.printer_error() == 0) return;
  report_printer_failure(s.output, con, con.detach_printer());
  s.output.currentOutput = Unit::Screen;
  job = start_job(s.output, con, screen_rows);
  pages(job);
}

// Changes selectedOutput only; write_job switches currentOutput itself.
void report_printer_failure(OutputSettings& output, Console& con, int error) {
  if (error == 0) return;
  // Told once, as a failed open is: the printer is closed and the screen is the output again.
  con.say(" " ANSI_RED " Error...unable to write printer file CIRQ.PRN (" +
          printer_failure_words(error) + "), output goes to screen");
  output.selectedOutput = Unit::Screen;
}
