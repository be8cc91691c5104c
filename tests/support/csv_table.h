// A CSV or wrdata table as the cirqtool tests read it: the header's names and rows of numbers.
#ifndef CIRQ_TESTS_SUPPORT_CSV_TABLE_H
#define CIRQ_TESTS_SUPPORT_CSV_TABLE_H

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

// A CSV or wrdata table: its header's names and its rows of numbers (NaN for an empty field).
struct Table {
  std::vector<std::string> names;
  std::vector<std::vector<double>> rows;
  double at(std::size_t row, const std::string& name) const {
    for (std::size_t k = 0; k < names.size(); ++k) {
      if (names[k] == name) return rows[row][k];
    }
    ADD_FAILURE() << "no column " << name;
    return NAN;
  }
  std::vector<double> column(const std::string& name) const {
    std::vector<double> values;
    for (std::size_t row = 0; row < rows.size(); ++row) values.push_back(at(row, name));
    return values;
  }
};

// cirqtool's CSV: a quoted header field may hold commas.
inline Table csv_table(const std::string& text) {
  Table t;
  std::istringstream lines(text);
  std::string line;
  bool header = true;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (const char ch : line) {
      if (ch == '"') {
        quoted = !quoted;
      } else if (ch == ',' && !quoted) {
        fields.emplace_back();
      } else {
        fields.back() += ch;
      }
    }
    if (header) {
      t.names = fields;
      header = false;
      continue;
    }
    std::vector<double> row;
    for (const std::string& f : fields) row.push_back(f.empty() ? NAN : std::stod(f));
    t.rows.push_back(row);
  }
  return t;
}

#endif  // CIRQ_TESTS_SUPPORT_CSV_TABLE_H
