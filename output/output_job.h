// The output job that listings, tables and plots share: page arithmetic, the left margin,
// printer-only empty lines, the end of a page with its fill lines and footer, the continuation
// line that opens every following page, and the PRINTING banner on the screen.
//
// Pages are made by counting lines, never by form feeds. With L = linesPerPage, the first page
// holds at most L - 3 rows and every later page at most L rows. A caller runs:
//   start_job; skipLines(topMargin); then for every page: its heading, the rows firstRow..lastRow
//   each begun with startLine, end_page; when finished() the job is over, else continue_page.
// write_pages runs that sequence after start_job.
#ifndef CIRQ_OUTPUT_OUTPUT_JOB_H
#define CIRQ_OUTPUT_OUTPUT_JOB_H

#include <cstdint>
#include <functional>
#include <string>

#include "circuit/circuit_record.h"
#include "common/config_image.h"
#include "common/output_settings.h"

class Console;
class Platform;
struct OutputRecords;
struct OutputSettings;

struct OutputJob {
  std::int16_t rowCount = 0;    // rows of the whole output
  std::int16_t pageNumber = 1;  // current page, from 1
  std::int16_t pageCount = 1;
  std::int16_t firstRow = 1;  // rows of the current page
  std::int16_t lastRow = 0;
  bool morePages = false;  // pages follow the current one

  // The current page is the last one.
  bool finished() const { return pageNumber == pageCount; }
};

// What closes a page before its fill lines and footer.
enum class PageClose {
  Table,    // printer: an empty line; screen: a line of bold attribute only
  Listing,  // printer: an empty line; screen: a line of cyan bold attribute only
  Plot,     // the scale line under the plot, on both units
};

// Starts a job of `rows` rows on the current output: the PRINTING banner on the screen when the
// output is the printer, and the page arithmetic for linesPerPage.
OutputJob start_job(const OutputSettings& o, Console& con, int rows);

// Begins a new line on the current output with the left margin (one blank on the screen,
// leftMargin blanks on the printer); the line is left open.
void startLine(const OutputSettings& o, Console& con);

// n empty lines on the printer; nothing on the screen.
void skipLines(const OutputSettings& o, Console& con, int n);

// Closes the current page: the closing line, the fill lines of a last page (printer only), the
// footer (not after page 1 on the screen) with the bottom margin, and the next row range. At the
// end of a printed job the banner line on the screen is overwritten.
void end_page(OutputJob& job, const OutputSettings& o, const ConfigData& config, Console& con,
             PageClose close);

// Opens the next page: the top margin (printer only), the continuation line with the present
// time, and the next page number.
void continue_page(OutputJob& job, const OutputSettings& o, const CircuitRecord& circuit,
                  Console& con, Platform& sys);

// The pages of a started job: the top margin, then on every page the heading, each row's text
// and end_page, with continue_page between pages. row(line, i) appends the text of row i (from 1)
// after the left margin to line, which is empty: one buffer serves every row.
void write_pages(OutputJob& job, const OutputRecords& s, Console& con, Platform& sys,
                 PageClose close, const std::function<void()>& heading,
                 const std::function<void(std::string&, int)>& row);

// The rows of a job of a table or plot of rows frequencies: on the printer, where a note on
// overflowed results is the last row, one more when there is one.
int printed_rows(const OutputRecords& s, int rows);

// Writes the pages of a started job with pages(job). When they went to the printer and a write
// to it failed, the failure is reported, the screen becomes the output, and a job of
// screen_rows rows is started there and written with pages(job): the output is not lost.
void write_job(OutputJob& job, const OutputRecords& s, Console& con, int screen_rows,
               const std::function<void(OutputJob&)>& pages);

// The message for a failed write or close of the printer file (error 0: nothing happened); the
// screen becomes the selected output.
void report_printer_failure(OutputSettings& output, Console& con, int error);

#endif  // CIRQ_OUTPUT_OUTPUT_JOB_H
