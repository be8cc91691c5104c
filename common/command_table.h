// The command words with their two-letter and one-character forms, and the word lookup.
#ifndef CIRQ_COMMON_COMMAND_TABLE_H
#define CIRQ_COMMON_COMMAND_TABLE_H

#include <cstdint>

#include "common/fixed_text.h"

// Positions in the three-letter table (the command index).
namespace cmd {
enum : std::int16_t {
  PRI = 1, PLO, FRE, IMP, SPE, TIM, ENV, REM, NAM, DRI, DIR, MOD, CHA, INS, DEL, OPE, CLO,
  REA, WRI, BRI, SAV, GET, WAV, NOD, DBR, DC, ADD, LIS, ON, OFF, DOS, HEL, EXI, QUI, PER,
  TUN, VAL, SET, NEW, DAT, MAR, OPT, ITE, PRF, PRZ, PRS, PRT, PRE, PLF, PLZ, PLS, PLT, PLE,
  DIA
};
constexpr std::int16_t WORD_COUNT = 54;
}  // namespace cmd

// The position of the command the word names; -100 when the word holds a digit; 0 for an
// empty word; minus the word's length when nothing matches.
std::int16_t word_lookup(const FixedText<48>& word);

#endif  // CIRQ_COMMON_COMMAND_TABLE_H
