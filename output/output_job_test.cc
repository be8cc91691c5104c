// The output job: page arithmetic, margins, fill lines, footers, continuation lines, banner.
#include "output/output_job.h"

#include <gtest/gtest.h>

#include <utility>

#include "tests/support/output_test_support.h"

namespace {

using Range = std::pair<int, int>;

// Gives both margins the same size and takes them out of a 57-line frame, so a page without a
// heading stays equally long whatever the margin. Top 3 leaves linesPerPage 51, hence 48 rows on
// page 1 and 51 on later pages; top 6 leaves 45, hence 42 and 45. Call it before start_job, which
// reads linesPerPage.
void set_top_margin(SessionRecord& s, int top) {
  s.output.topMargin = static_cast<std::int16_t>(top);
  s.output.linesPerPage = static_cast<std::int16_t>(57 - 2 * top);
}

// Pages whose rows are lines "row <i>", without a heading; the row range of every page.
std::vector<Range> run_job(OutputRun& r, int rows, PageClose close = PageClose::Table) {
  SessionRecord& s = *r.s;
  OutputJob job = start_job(s.output, r.sc.con, rows);
  // Kept from before the pages are written, to show that end_page and continue_page leave the
  // count alone.
  const int page_count = job.pageCount;
  std::vector<Range> pages;
  // The ranges are taken in the heading callback because end_page moves firstRow and lastRow on to
  // the next page. The row callback appends to a line that already holds the left margin.
  write_pages(
      job, s, r.sc.con, r.sys, close, [&] { pages.emplace_back(job.firstRow, job.lastRow); },
      [](std::string& line, int i) { line += "row " + std::to_string(i); });
  EXPECT_EQ(job.pageCount, page_count);
  EXPECT_EQ(static_cast<int>(pages.size()), page_count) << rows << " rows";
  return pages;
}

TEST(OutputJob, PageArithmetic) {
  // The rows sit on both sides of each page limit. With top 3, 48 rows just fill page 1, the 49th
  // opens page 2, 99 = 48 + 51 fill two pages and the 100th opens a third.
  const struct {
    int rows;
    int top;
    int pageCount;
    std::vector<Range> pages;
  } cases[] = {
      {1, 3, 1, {{1, 1}}},
      {48, 3, 1, {{1, 48}}},
      {49, 3, 2, {{1, 48}, {49, 49}}},
      {99, 3, 2, {{1, 48}, {49, 99}}},
      {100, 3, 3, {{1, 48}, {49, 99}, {100, 100}}},
      {42, 6, 1, {{1, 42}}},
      {43, 6, 2, {{1, 42}, {43, 43}}},
      {200, 6, 5, {{1, 42}, {43, 87}, {88, 132}, {133, 177}, {178, 200}}},
      {204, 1, 4, {{1, 52}, {53, 107}, {108, 162}, {163, 204}}},
  };
  for (const auto& c : cases) {
    OutputRun r(Unit::Screen);
    set_top_margin(*r.s, c.top);
    // Looks at the arithmetic alone. run_job then starts a job of its own, and on the screen the
    // first one has left no banner behind.
    EXPECT_EQ(start_job(r.s->output, r.sc.con, c.rows).pageCount, c.pageCount)
        << c.rows << " rows, top " << c.top;
    EXPECT_EQ(run_job(r, c.rows), c.pages) << c.rows << " rows, top " << c.top;
  }
}

TEST(OutputJob, ScreenHasNoMarginLinesAndNoFooterAfterPageOne) {
  OutputRun r(Unit::Screen);
  r.s->circuit.circuit_name = "FILTER";
  // A hundred rows give pages of 48, 51 and 1 rows, so the screen shows a first, a middle and a
  // last page.
  run_job(r, 100);
  const std::string continuation =
      " FILTER   continued from Page  1;  Time is  9:05 on  3 Mar 1994  ";
  std::vector<std::string> expected;
  for (int i = 1; i <= 48; ++i) expected.push_back(" row " + std::to_string(i));
  // Page 1 ends with its closing line and goes straight to the continuation line; the empty line
  // and the footer appear from page 2 on.
  expected.push_back(lit(R"(\e[1m)"));
  expected.push_back(continuation);
  for (int i = 49; i <= 99; ++i) expected.push_back(" row " + std::to_string(i));
  expected.push_back(lit(R"(\e[1m)"));
  expected.push_back("");
  expected.push_back(std::string(58, ' ') + "Page  2 of  3");
  expected.push_back(" FILTER   continued from Page  2;  Time is  9:05 on  3 Mar 1994  ");
  expected.push_back(" row 100");
  expected.push_back(lit(R"(\e[1m)"));
  expected.push_back("");
  expected.push_back(std::string(58, ' ') + "Page  3 of  3");
  // One blank of margin on every line; no empty lines of the printer's margins, no fill lines.
  EXPECT_EQ(r.screen_lines(), expected);
  // Nothing on the screen tells of a printer.
  for (const auto& rec : r.screen_records()) EXPECT_EQ(rec.find("PRINTING"), std::string::npos);
}

// Lines of printed pages: top margin, rows, closing line, fill, empty line and footer, bottom
// margin; every later page also starts with its top margin and the continuation line.
TEST(OutputJob, PrinterPagesAreFilledToTheFooterLine) {
  const struct {
    int rows;
    int top;
    int left;
  } cases[] = {{100, 3, 5}, {49, 3, 1}, {43, 6, 7}, {10, 1, 3}};
  for (const auto& c : cases) {
    OutputRun r(Unit::Printer);
    set_top_margin(*r.s, c.top);
    r.s->output.leftMargin = static_cast<std::int16_t>(c.left);
    // The expected text is built from the ranges the job itself reported; PageArithmetic checks
    // those ranges against fixed numbers.
    const auto pages = run_job(r, c.rows);
    const std::vector<std::string> lines = r.printed_lines();
    const int per_page = r.s->output.linesPerPage;
    const std::string margin(c.left, ' ');

    std::vector<std::string> expected;
    auto blank_lines = [&](int n) { expected.insert(expected.end(), n, ""); };
    for (std::size_t p = 0; p < pages.size(); ++p) {
      const int page = static_cast<int>(p) + 1;
      blank_lines(c.top);
      if (page > 1) {
        // The left margin stands before the continuation line and the rows, but not before the
        // footer, which begins with 58 blanks for every margin.
        expected.push_back(margin + "         continued from Page" + format_int(page - 1, 3) +
                           ";  Time is  9:05 on  3 Mar 1994  ");
      }
      for (int i = pages[p].first; i <= pages[p].second; ++i)
        expected.push_back(margin + "row " + std::to_string(i));
      blank_lines(1);  // closing line
      const int room = page == 1 ? per_page - 3 : per_page;
      // Zero on a full page, so just a last page is filled. For 100 rows with top 3, page 3 holds
      // one row and gets 50 fill lines; for 10 rows with top 1, page 1 has room for 52 and gets
      // 42.
      blank_lines(room - (pages[p].second - pages[p].first + 1));
      blank_lines(1);
      expected.push_back(std::string(58, ' ') + "Page" + format_int(page, 3) + " of" +
                         format_int(static_cast<int>(pages.size()), 3));
      blank_lines(c.top);
    }
    EXPECT_EQ(lines, expected) << c.rows << " rows, margins " << c.top << "," << c.left;
  }
}

TEST(OutputJob, PrinterJobShowsTheBannerAndClearsIt) {
  OutputRun r(Unit::Printer);
  // Sixty rows make two printed pages, yet the banner appears once: it belongs to the job and not
  // to the page. The closing record's 30 blanks cover the 23 columns that the banner's blanks and
  // text take up.
  run_job(r, 60);
  EXPECT_EQ(r.screen_records(),
            (Records{lit(R"(             \e[44m\e[5m PRINTING \e[0m\e[37m\e[1m)"),
                     "+" + std::string(30, ' ')}));
}

TEST(OutputJob, ClosingLines) {
  // These are raw records, with one blank more in front than screen_lines and printed_lines show.
  // The ruler therefore starts after that blank, the margin (one on the screen, five on the
  // printer) and 14 further blanks.
  const struct {
    Unit unit;
    PageClose close;
    std::string line;
  } cases[] = {
      {Unit::Screen, PageClose::Table, lit(R"( \e[1m)")},
      {Unit::Screen, PageClose::Listing, lit(R"( \e[36m\e[1m)")},
      {Unit::Printer, PageClose::Table, " "},
      {Unit::Printer, PageClose::Listing, " "},
      {Unit::Screen, PageClose::Plot,
       "  " + std::string(14, ' ') +
           "+---------+---------+---------+---------+---------+---------+"},
      {Unit::Printer, PageClose::Plot,
       "      " + std::string(14, ' ') +
           "+---------+---------+---------+---------+---------+---------+"},
  };
  for (const auto& c : cases) {
    OutputRun r(c.unit);
    OutputJob job = start_job(r.s->output, r.sc.con, 1);
    // No row is written first, so the closing line comes straight after what start_job wrote.
    end_page(job, r.s->output, r.s->config, r.sc.con, c.close);
    // The closing line is the first record the unit receives; a plot's comes as margin + ruler.
    std::string first;
    for (const auto& e : r.sc.con.log()) {
      // For a printer case this drops the banner, which start_job writes to the screen unit.
      if (e.unit != c.unit || e.input) continue;
      first += e.text;
      // An open entry is continued by the next one, so the text is collected until an entry ends
      // the line.
      if (!e.open) break;
    }
    EXPECT_EQ(first, c.line) << static_cast<int>(c.close) << " on unit "
                             << static_cast<int>(c.unit);
  }
}

}  // namespace
