// The command table: one command for every word, its help line, and which words read a second
// word.
#include "session/commands.h"

#include <gtest/gtest.h>

#include "common/command_table.h"

namespace {

TEST(Commands, OneForEveryWordInWordOrderEachWithHandlerAndHelp) {
  const auto commands = all_commands();
  ASSERT_EQ(commands.size(), static_cast<std::size_t>(cmd::WORD_COUNT));
  for (std::int16_t word = 1; word <= cmd::WORD_COUNT; ++word) {
    const Command* c = find_command(word);
    ASSERT_NE(c, nullptr) << word;
    EXPECT_EQ(c, &commands[static_cast<std::size_t>(word - 1)]) << word;
    EXPECT_NE(c->handler, nullptr) << word;
    EXPECT_FALSE(c->help.empty()) << word;
    // The first 25 words, up to dbr, take a second word; the others never look at it.
    EXPECT_EQ(c->looks_at_second_word, word <= cmd::DBR) << word;
  }
  EXPECT_EQ(find_command(0), nullptr);
  EXPECT_EQ(find_command(-3), nullptr);
  EXPECT_EQ(find_command(cmd::WORD_COUNT + 1), nullptr);
}

TEST(Commands, OutputCommandsCarryTheirModeAndQuantity) {
  struct Case {
    std::int16_t word;
    OutputMode mode;
    Quantity quantity;
  };
  for (const Case& c : {Case{cmd::PRF, OutputMode::Table, Quantity::FrequencyResponse},
                        Case{cmd::PRZ, OutputMode::Table, Quantity::Impedance},
                        Case{cmd::PRE, OutputMode::Table, Quantity::Envelope},
                        Case{cmd::PLF, OutputMode::Plot, Quantity::FrequencyResponse},
                        Case{cmd::PLS, OutputMode::Plot, Quantity::Spectrum},
                        Case{cmd::PLT, OutputMode::Plot, Quantity::Time}}) {
    EXPECT_EQ(find_command(c.word)->mode, c.mode) << c.word;
    EXPECT_EQ(find_command(c.word)->quantity, c.quantity) << c.word;
  }
}

}  // namespace
