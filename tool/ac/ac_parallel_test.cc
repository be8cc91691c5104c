// The sweep on several threads: the same CSV, JSON and notes, byte for byte, on any number.
#include <gtest/gtest.h>

#include "tests/support/tool_test_support.h"

namespace {

// A sweep whose last group of lanes is partial and whose texts fall into many pieces, with every
// kind of probe and a floating node whose fields are left open.
TEST(AcParallel, AnyThreadCountWritesTheSameBytes) {
  TempFolder dir;
  write_file(dir.path("p.cir"),
             "threads\nV1 1 0 ac 1\nR1 1 2 1k\nC1 2 0 1u\nL1 2 3 1m\nR3 3 0 50\nI2 4 0 dc 1\n"
             "E1 5 0 3 0 2\nR5 5 0 1k\n.end\n");
  for (const char* sweep : {"lin 5003 10 1meg", "dec 7 1 1meg", "list 1k"}) {
    const auto run = [&](const char* threads, const std::string& out) {
      const ToolRun r = run_tool(
          {"ac",      dir.path("p.cir"), "--sweep",   sweep,     "--probe", "v(2)",    "--probe",
           "v(4)",    "--probe",         "i(L1)",     "--probe", "z(3)",    "--probe", "zin(V1)",
           "--probe", "v(5)/v(1)",       "--threads", threads,   "-o",      out});
      EXPECT_EQ(r.status, 0) << r.err;
      return r;
    };
    const ToolRun csv = run("1", "-");
    run("1", dir.path("one.json"));
    EXPECT_NE(csv.err.find("left empty"), std::string::npos) << csv.err;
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
