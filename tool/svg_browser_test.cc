// cirqtool plot in a real browser: headless Chromium draws the curve where the data says.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <sstream>

#include "files/circuit_file.h"
#include "tests/session_fixture.h"
#include "tests/support/test_circuit.h"
#include "tests/support/tool_test_support.h"

namespace {

// Prints the rows (top 0) above the given last row, in each of the given columns of a PNG,
// whose pixel is within a few steps of the colour: "x: y y y".
constexpr const char* PNG_ROWS = R"(import sys, zlib, struct
data = open(sys.argv[1], 'rb').read()
pos, idat = 8, b''
while pos < len(data):
    length, kind = struct.unpack('>I4s', data[pos:pos + 8])
    body = data[pos + 8:pos + 8 + length]
    if kind == b'IHDR':
        width, height, depth, colour = struct.unpack('>IIBB', body[:10])
    elif kind == b'IDAT':
        idat += body
    pos += 12 + length
assert depth == 8 and colour in (2, 6), (depth, colour)
bpp = 3 if colour == 2 else 4
raw = zlib.decompress(idat)
stride = width * bpp
rows, prev, i = [], bytearray(stride), 0
last = min(height, int(sys.argv[3]) + 1)
for y in range(last):
    f, line = raw[i], bytearray(raw[i + 1:i + 1 + stride])
    i += 1 + stride
    for x in range(stride):
        a = line[x - bpp] if x >= bpp else 0
        b = prev[x]
        c = prev[x - bpp] if x >= bpp else 0
        if f == 1: line[x] = (line[x] + a) & 255
        elif f == 2: line[x] = (line[x] + b) & 255
        elif f == 3: line[x] = (line[x] + (a + b) // 2) & 255
        elif f == 4:
            p = a + b - c
            pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
    rows.append(line)
    prev = line
want = tuple(int(sys.argv[2][k:k + 2], 16) for k in (1, 3, 5))
for x in map(int, sys.argv[4:]):
    hits = [y for y in range(last)
            if sum(abs(rows[y][x * bpp + k] - want[k]) for k in range(3)) <= 60]
    print(str(x) + ':', *hits)
)";

TEST(SvgBrowser, CornerOfTheLowPassLandsInItsColumn) {
  if (!program_available("chromium")) GTEST_SKIP() << "Chromium is not installed (Debian package chromium)";
  if (!program_available("python3")) GTEST_SKIP() << "python3 is not installed (Debian package python3)";
  // The shipped RC low-pass (1 V behind 1 kOhm into 159.155 nF, its corner at 1 kHz) over
  // 10 Hz to 100 kHz, as sav writes its solution.
  auto s = fresh_session();
  ASSERT_TRUE(solve_as_cirq(read_file(std::string(CIRQ_SOURCE_DIR) + "/examples/LOWPASS.CQI"), "10,100k,-41", *s));
  TempFolder folder;
  write_file(folder.path("LOWPASS.CQA"), saved_solution_file(*s));
  ASSERT_EQ(run_tool({"plot", folder.path("LOWPASS.CQA")}).status, 0);
  const std::string svg = read_file(folder.path("LOWPASS.svg"));

  // The magnitude panel's mapping and the picture's size, as the picture states them.
  const std::size_t picture = svg.find("<svg ");
  const int width = static_cast<int>(std::stod(tag_attribute(svg, picture, "width")));
  const int height = static_cast<int>(std::stod(tag_attribute(svg, picture, "height")));
  const std::size_t panel = svg.find("id=\"magnitude\"");
  ASSERT_NE(panel, std::string::npos);
  ASSERT_EQ(tag_attribute(svg, panel, "data-x-scale"), "log");
  const char* names[] = {"", "data-x-low", "data-x-high", "data-x-from", "data-x-to",
                         "data-y-low", "data-y-high", "data-y-from", "data-y-to"};
  const auto v = [&](int k) { return std::stod(tag_attribute(svg, panel, names[k])); };
  const double corner_x = v(3) + std::log10(1000.0 / v(1)) / std::log10(v(2) / v(1)) * (v(4) - v(3));
  const double corner_y = v(7) + (-3.0103 - v(5)) / (v(6) - v(5)) * (v(8) - v(7));
  const double flat_y = v(7) + (0.0 - v(5)) / (v(6) - v(5)) * (v(8) - v(7));

  std::string sandbox = geteuid() == 0 ? " --no-sandbox" : "";
  int status = 0;
  const std::string shot = folder.path("shot.png");
  const std::string log = run_command(
      "timeout 60 chromium --headless" + sandbox +
          " --disable-gpu --disable-quic --no-first-run --disable-background-networking --disable-component-update"
          " --disable-sync --hide-scrollbars --force-device-scale-factor=1 --user-data-dir=" +
          folder.path("profile") + " --window-size=" + std::to_string(width) + "," + std::to_string(height) +
          " --screenshot=" + shot + " file://" + folder.path("LOWPASS.svg"),
      status);
  ASSERT_EQ(status, 0) << log;

  const int column = static_cast<int>(std::lround(corner_x));
  write_file(folder.path("rows.py"), PNG_ROWS);
  const std::string hits = run_command("python3 " + folder.path("rows.py") + " " + shot + " '#1f4fd8' " +
                                           std::to_string(static_cast<int>(v(7)) + 1) + " " + std::to_string(column) + " " + std::to_string(static_cast<int>(v(3)) + 5),
                                       status);
  ASSERT_EQ(status, 0) << hits;
  std::istringstream lines(hits);
  std::string line;
  std::vector<std::vector<int>> found;
  while (std::getline(lines, line)) {
    std::istringstream words(line.substr(line.find(':') + 1));
    found.emplace_back();
    for (int y; words >> y;) found.back().push_back(y);
  }
  ASSERT_EQ(found.size(), 2u) << hits;
  // In the corner's column the curve's colour is at -3 dB and nowhere else in the level panel.
  bool at_corner = false;
  for (const int y : found[0]) {
    if (y < v(8) || y > v(7)) continue;
    EXPECT_NEAR(y, corner_y, 4.0) << "curve colour away from -3 dB in the 1 kHz column";
    at_corner = at_corner || std::fabs(y - corner_y) <= 3.0;
  }
  EXPECT_TRUE(at_corner) << "no curve colour at -3 dB (row " << corner_y << ") in column " << column << ": " << hits;
  // Near 10 Hz the level is 0 dB.
  bool at_flat = false;
  for (const int y : found[1]) at_flat = at_flat || std::fabs(y - flat_y) <= 3.0;
  EXPECT_TRUE(at_flat) << "no curve colour at 0 dB near 10 Hz: " << hits;
}

}  // namespace
