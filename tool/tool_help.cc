// Help and version texts.
#include "tool/tool_help.h"

#include "tool/import/import_command.h"

#ifndef CIRQ_VERSION
// Holds the texts cirqtool shows about itself and hands them back as strings, printing nothing.
// help_text compares the command with each known name in turn and returns that command's literal;
// the import text alone is taken from the import command's header. A name that matches none falls
// through to the general text. The version comes from CIRQ_VERSION when the build defines it, else
// from the fallback here.
#define CIRQ_VERSION "unknown"
#endif

// CIRQ_VERSION has to expand to a quoted string. The first literal is wrapped in std::string
// because two bare literals cannot be joined with +. With the fallback the result is "cirqtool
// unknown" and a line end.
std::string version_text() { return std::string("cirqtool ") + CIRQ_VERSION + "\n"; }

// The match is exact and case-sensitive, so "Plot" gets the general text just as "" does. The
// result does not tell a caller that the name was unknown.
std::string help_text(std::string_view command) {
  if (command == "plot") {
    // Neighbouring literals are joined into one string, so each piece needs its own \n; without it
    // two lines would run together.
    return "Usage: cirqtool plot A.CQA [B.CQA ...] [-o OUT.svg] [--delay] [--wrapped]\n"
           "Draws the frequency response of one or more solutions as a standalone SVG Bode plot:\n"
           "the level in dB (against each file's zero-dB reference) above the phase in degrees,\n"
           "against frequency on a logarithmic axis for logarithmic sweeps, else a linear one.\n"
           "Several files are drawn over each other in distinct colours, the later ones dashed.\n"
           "  -o OUT.svg   the picture (default: the first file's name with .svg, beside it;\n"
           "               an existing file is replaced whole); - writes to standard output\n"
           "  --delay      add a panel with the group delay\n"
           "  --wrapped    draw the phase as stored, within one turn, instead of unwrapped\n"
           "A solution of fewer than two frequencies cannot be plotted (exit status 1).\n";
  }
  if (command == "csv") {
    return "Usage: cirqtool csv FILE.CQA [-o OUT.csv]\n"
           "Writes the solution as comma-separated values (RFC 4180), one row per frequency:\n"
           "  frequency_Hz,magnitude_V,magnitude_dB,phase_deg,group_delay_s\n"
           "Each number is the shortest that reads back to the stored 32-bit value; a field\n"
           "without a value (the first group delay; the dB, phase and delay of a zero voltage)\n"
           "is empty. At 0 Hz the sign of the voltage is the magnitude's, the phase 0.\n"
           "  -o OUT.csv   the file (default: FILE's name with .csv, beside it); - writes to\n"
           "               standard output\n";
  }
  // The sweep is shown in quotes because its four words must reach the program as one shell
  // argument.
  if (command == "spice") {
    return "Usage: cirqtool spice FILE.CQI [-o OUT.cir] [--sweep \"dec 20 10 1meg\"] [--node N]\n"
           "Writes the circuit as an ngspice netlist for an AC analysis of the voltage at one node.\n"
           "Constant-Q inductors and capacitors and transmission lines are written with values\n"
           "that follow ngspice's AC frequency (a warning names each). Open branches are comments.\n"
           "  -o OUT.cir       the netlist (default: FILE's name with .cir, beside it); - writes\n"
           "                   to standard output\n"
           "  --sweep \"...\"    the .ac card: dec|oct|lin POINTS START STOP (default: dec 20 10 1meg)\n"
           "  --node N         the node printed (default: the highest node, as CIRQ chooses it)\n";
  }
  if (command == "import") return IMPORT_HELP;
  if (command == "check") {
    return "Usage: cirqtool check FILE...\n"
           "Reads each circuit (.CQI) or solution (.CQA) file as CIRQ reads it and prints\n"
           "\"FILE: ok\" or the first problem with its line. Exit status 0 when every file is\n"
           "sound, 1 otherwise.\n";
  }
  // Reached for the empty command and for names not matched above. The descriptions line up in the
  // printed text, not in the source: each \" takes two characters here but prints as one, so the
  // spice row looks two columns too far right.
  return "Usage: cirqtool COMMAND [OPTIONS] FILE...\n"
         "Turns CIRQ's circuit (.CQI) and solution (.CQA) files into formats other programs read,\n"
         "and SPICE netlists into new circuit files. No CIRQ.CFG is needed, and no existing file\n"
         "of CIRQ's is ever changed.\n"
         "\n"
         "Commands:\n"
         "  plot A.CQA [B.CQA ...] [-o OUT.svg] [--delay] [--wrapped]   SVG Bode plot\n"
         "  csv FILE.CQA [-o OUT.csv]                                   CSV of a solution\n"
         "  spice FILE.CQI [-o OUT.cir] [--sweep \"...\"] [--node N]      ngspice netlist\n"
         "  check FILE...                                               check files\n"
         "  import NETLIST.cir [-o NAME.CQI]                            circuit from a netlist\n"
         "\n"
         "  --help          this text; cirqtool COMMAND --help explains one command\n"
         "  --version       the program's version\n"
         "\n"
         "Exit status: 0 done; 1 a file could not be read, was refused or could not be\n"
         "written; 2 wrong arguments.\n";
}
