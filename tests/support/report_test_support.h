// What the report tests share: the numbers of one array of the page's data, their comparison
// with a CSV column, and the RC low-pass's response in closed form.
#ifndef CIRQ_TESTS_SUPPORT_REPORT_TEST_SUPPORT_H
#define CIRQ_TESTS_SUPPORT_REPORT_TEST_SUPPORT_H

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

// The numbers of the array "key": [...] of the page's data element, the n-th (from 0) of that
// key; null reads as NaN. Empty when there is no such array.
inline std::vector<double> data_array(const std::string& page, const std::string& key, int n = 0) {
  std::size_t at = page.find("id=\"data\">");
  const std::string mark = "\"" + key + "\":[";
  for (int k = 0; k <= n && at != std::string::npos; ++k) {
    at = page.find(mark, at);
    if (at != std::string::npos && k < n) at += mark.size();
  }
  std::vector<double> values;
  if (at == std::string::npos) return values;
  std::size_t pos = at + mark.size();
  while (pos < page.size() && page[pos] != ']') {
    const std::size_t end = page.find_first_of(",]", pos);
    const std::string field = page.substr(pos, end - pos);
    values.push_back(field == "null" ? std::numeric_limits<double>::quiet_NaN() : std::stod(field));
    pos = page[end] == ',' ? end + 1 : end;
  }
  return values;
}

// The page's values against a CSV column of the same run: both written in the shortest form
// that reads back the same, so equal, or both empty.
inline void expect_same(const std::vector<double>& page, const std::vector<double>& csv,
                        const std::string& what) {
  ASSERT_EQ(page.size(), csv.size()) << what;
  for (std::size_t k = 0; k < csv.size(); ++k) {
    if (std::isnan(csv[k])) {
      EXPECT_TRUE(std::isnan(page[k])) << what << " at point " << k;
    } else {
      EXPECT_EQ(page[k], csv[k]) << what << " at point " << k;
    }
  }
}

// A first-order low-pass of corner fc: level (dB), phase (degrees) and group delay (s) at f.
inline double low_pass_db(double f, double fc) {
  return -10.0 * std::log10(1.0 + (f / fc) * (f / fc));
}
inline double low_pass_deg(double f, double fc) {
  return -std::atan(f / fc) * 180.0 / std::numbers::pi;
}
inline double low_pass_delay(double f, double fc) {
  const double wc = 2.0 * std::numbers::pi * fc;
  const double w = 2.0 * std::numbers::pi * f;
  return (1.0 / wc) / (1.0 + (w / wc) * (w / wc));
}

#endif  // CIRQ_TESTS_SUPPORT_REPORT_TEST_SUPPORT_H
