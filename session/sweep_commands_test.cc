// The sweep commands: fre with the limits on its line or asked for.
#include "session/sweep_commands.h"

#include <gtest/gtest.h>

#include "tests/session_fixture.h"

namespace {

using SweepCommandsTest = SessionTest;

TEST_F(SweepCommandsTest, TwoValuesSayThatTheSweepIsTheDcPoint) {
  const std::string notice = lit(R"( \e[35m Two values: the sweep is the single DC point; give min, max, delta)");
  const struct {
    const char* typed;
    Records reply;
  } cases[] = {
      {"fre 10k,1M", {"  ", notice}},
      {"fre 10k,1M,", {"  ", notice}},
      // The DC point asked for in so many words, or a whole sweep, is taken without a word.
      {"fre 10k,1M,0", {"  "}},
      {"fre 0", {"  "}},
      {"fre 10k,1M,-5", {"  "}},
  };
  for (const auto& c : cases) {
    run(std::string(c.typed) + "\nexi\n");
    EXPECT_EQ(replies_to(c.typed), c.reply) << c.typed;
  }
  // The same when the limits are asked for.
  run("fre\n10k,1M\nexi\n");
  EXPECT_EQ(replies_to("10k,1M"), (Records{notice}));
}

}  // namespace
