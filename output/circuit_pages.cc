// The circuit listing and summary header.
#include "output/circuit_pages.h"

#include <string>
#include <string_view>

#include "common/ansi.h"
#include "circuit/circuit_listing.h"
#include "circuit/circuit_record.h"
#include "common/console.h"
#include "common/platform.h"
#include "common/text_format.h"
#include "common/time_stamp.h"
#include "output/output_job.h"
#include "output/output_records.h"

namespace {

// Writes the paged branch listing and the summary header that also heads other output. Both go
// line by line to the current output, with startLine supplying the margin and screen colours added
// only when that output is the screen. The listing hands its heading and row functions to
// write_pages, which decides where pages break.
constexpr std::string_view CYAN_BOLD = " " ANSI_ON_BLACK ANSI_CYAN ANSI_BOLD;

bool on_screen(const OutputRecords& s) { return s.output.currentOutput == Unit::Screen; }

void write_listing_pages(const OutputRecords& s, Console& con, Platform& sys, OutputJob& job) {
  const Unit u = s.output.currentOutput;
  const CircuitRecord& c = s.circuit;
  if (on_screen(s)) con.write_open(u, CYAN_BOLD);
  // The summary header heads the first page only.
  bool first_page = true;
  // Runs once per page, but the flag lets the summary through on the first only. The flag is local
  // to one run of the pages, so a listing repeated on the screen after a printer failure gets its
  // summary again.
  auto heading = [&] {
    if (first_page) write_summary_header(s, con, sys);
    first_page = false;
    skipLines(s.output, con, 2);
    startLine(s.output, con);
    if (on_screen(s)) con.write_open(u, CYAN_BOLD);
    con.write(u, LISTING_HEADING);
    startLine(s.output, con);
    // This blank keeps the rule in line with the heading and the rows, whose colour strings begin
    // with one.
    if (on_screen(s)) con.write_open(u, " ");
    con.write(u, LISTING_RULE);
  };
  write_pages(job, s, con, sys, PageClose::Listing, heading, [&](std::string& line, int j) {
    if (on_screen(s)) line += listed_closed(c, c.branch(j)) ? CYAN_BOLD : " " ANSI_RESET;
    line += branch_line(c, s.config, j);
  });
}

}  // namespace

void write_summary_header(const OutputRecords& s, Console& con, Platform& sys) {
  const Unit u = s.output.currentOutput;
  const CircuitRecord& c = s.circuit;

  startLine(s.output, con);
  con.write_open(u, "Circuit filename: " + std::string(c.circuit_name.trimmed()) + ", ");
  write_stored_stamp(con, u, c.circuit_stamp);

  startLine(s.output, con);
  con.write(u, "Remarks: " + c.remarks.str());

  startLine(s.output, con);
  con.write_open(u, "Node of Solution =" + format_int(c.solution_node, 3) + ",  Current");
  write_present_time(con, u, sys);

  startLine(s.output, con);
  // The count is taken from open_count but the numbers from counts_as_open, so the two must agree.
  if (c.open_count == 0) {
    con.write(u, "No Branches Open");
  } else {
    std::string line = format_int(c.open_count, 3) + " Open Branches: ";
    for (int j = 1; j <= c.branch_count; ++j) {
      if (counts_as_open(c, c.branch(j))) line += format_int(j, 3) + " ";
    }
    con.write(u, line + "  ");
  }

  con.write(u, " ");
}

void list_circuit(const OutputRecords& s, Console& con, Platform& sys) {
  OutputJob job = start_job(s.output, con, s.circuit.branch_count);
  write_job(job, s, con, s.circuit.branch_count, [&](OutputJob& j) { write_listing_pages(s, con, sys, j); });
}
