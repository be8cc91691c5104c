// The sweep on several threads: the same CSV, JSON and notes, byte for byte, on any number.
#include <gtest/gtest.h>

#include "tests/support/tool_test_support.h"

namespace {

// A sweep whose last group of lanes is partial and whose texts fall into many pieces, with every
// kind of probe, a floating node whose fields are left open and a name that is not UTF-8.
TEST(AcParallel, AnyThreadCountWritesTheSameBytes) {
  TempFolder dir;
  write_file(dir.path("p.cir"),
             "threads\nV1 1 0 ac 1\nR1 1 2 1k\nC1 2 0 1u\nL1 2 3 1m\nR3 3 0 50\nI2 4 0 dc 1\n"
             "E1 5 0 3 0 2\nR5 5 0 1k\nR6 5 n\xE9 1k\nR7 n\xE9 0 1k\n.end\n");
  const std::vector<std::string> probes = {"v(2)",    "v(4)",      "i(L1)",   "z(3)",
                                           "zin(V1)", "v(5)/v(1)", "v(n\xE9)"};
  for (const char* sweep : {"lin 5003 10 1meg", "dec 7 1 1meg", "list 1k"}) {
    const auto run = [&](const char* threads, const std::string& out) {
      std::vector<std::string> args = {"ac", dir.path("p.cir"), "--sweep", sweep};
      for (const std::string& p : probes) args.insert(args.end(), {"--probe", p});
      args.insert(args.end(), {"--threads", threads, "-o", out});
      const ToolRun r = run_tool(args);
      EXPECT_EQ(r.status, 0) << r.err;
      return r;
    };
    const ToolRun csv = run("1", "-");
    run("1", dir.path("one.json"));
    EXPECT_NE(csv.err.find("left empty"), std::string::npos) << csv.err;
    // The name that is not UTF-8 (Latin-1) is written with U+FFFD, in the piece that holds it.
    EXPECT_NE(csv.out.find("mag(v(N\xEF\xBF\xBD))"), std::string::npos);
    EXPECT_NE(read_file(dir.path("one.json")).find("\"v(N\xEF\xBF\xBD)\": {"), std::string::npos);
    for (const char* threads : {"2", "8"}) {
      const ToolRun other = run(threads, "-");
      EXPECT_EQ(other.out, csv.out) << sweep << " on " << threads << " threads";
      EXPECT_EQ(other.err, csv.err) << sweep << " on " << threads << " threads";
      run(threads, dir.path("many.json"));
      EXPECT_EQ(read_file(dir.path("many.json")), read_file(dir.path("one.json")))
          << sweep << " on " << threads << " threads";
    }
  }
}

}  // namespace
