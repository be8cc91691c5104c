// Help and version texts.
#include "tool/tool_help.h"

#ifndef CIRQ_VERSION
// Builds the version line and two levels of help from literals and a table of commands. The list
// in program_help and the first line of command_help use the same name and usage fields, so a
// changed usage shows in both. The constants hold the longer texts of single commands. The
// functions return their text and leave printing to the caller.
#define CIRQ_VERSION "unknown"
#endif

// The first literal is made a std::string because + cannot join two literals; CIRQ_VERSION must
// therefore expand to a quoted string. With the fallback the line reads "cirqtool unknown".
std::string version_text() { return std::string("cirqtool ") + CIRQ_VERSION + "\n"; }

std::string command_help(const ToolCommand& command) {
  // No line end is added after the help, so it must bring its own, as the constants below do.
  // Neither usage nor help may be null, since appending a null pointer to a string is undefined.
  return std::string("Usage: cirqtool ") + command.form.name + " " + command.usage + "\n" +
         command.help;
}

std::string program_help(std::span<const ToolCommand> commands) {
  // Each command's line as its help begins, and what it does below it.
  std::string list;
  for (const ToolCommand& c : commands) {
    list += std::string("  ") + c.form.name + " " + c.usage + "\n      " + c.summary + "\n";
  }
  // Adjacent literals merge before any + applies, so only list is joined at run time. An empty
  // table leaves the heading followed directly by the blank line.
  return "Usage: cirqtool COMMAND [OPTIONS] FILE...\n"
         "Turns CIRQ's circuit (.CQI) and solution (.CQA) files into formats other programs read,\n"
         "and SPICE netlists into new circuit files. No CIRQ.CFG is needed, and no existing file\n"
         "of CIRQ's is ever changed.\n"
         "\n"
         "Commands:\n" +
         list +
         "\n"
         "  -h, --help      this text; cirqtool COMMAND --help explains one command\n"
         "  -V, --version   the program's version (also after a command)\n"
         "\n"
         "Exit status: 0 done; 1 a file could not be read, was refused or could not be\n"
         "written; 2 wrong arguments (an unknown option, an option given twice or without its\n"
         "value, too few or too many files), with one line on standard error.\n";
}

// A const at namespace scope is normally private to its source file; the extern declarations in
// the included header give these constants external linkage.
const char* const PLOT_HELP =
    "Draws the frequency response of one or more solutions as a standalone SVG Bode plot:\n"
    "the level in dB (against each file's zero-dB reference) above the phase in degrees,\n"
    "against frequency on a logarithmic axis for logarithmic sweeps, else a linear one.\n"
    "Several files are drawn over each other in distinct colours, the later ones dashed.\n"
    "  -o OUT.svg   the picture (default: the first file's name with .svg, beside it;\n"
    "               an existing file is replaced whole); - writes to standard output\n"
    "  --delay      add a panel with the group delay\n"
    "  --wrapped    draw the phase as stored, within one turn, instead of unwrapped\n"
    "  --stale      draw a solution saved after the circuit or sweep was set, whose\n"
    "               voltages belong to an earlier sweep (refused without it)\n"
    "A solution of fewer than two frequencies cannot be plotted (exit status 1). A level\n"
    "that overflowed the stored range (3.4E+38) is left out, with a line under the plot.\n"
    "With -o NAME.html the output is an interactive report page instead: one file that\n"
    "opens from disk with nothing fetched, with level, phase (unwrapped) and delay panels,\n"
    "a cursor with a readout (pointer or arrow keys), a legend that switches each file on\n"
    "and off, drag-zoom (double click or Escape for the whole sweep) and each file's facts.\n"
    "Its files must hold the same frequencies; --wrapped is for the SVG only.\n";

// The first row lacks a delay because that takes the phase step from the frequency before it; a
// zero voltage has no logarithm, hence no dB.
const char* const CSV_HELP =
    "Writes the solution as comma-separated values (RFC 4180), one row per frequency:\n"
    "  frequency_Hz,magnitude_V,magnitude_dB,phase_deg,group_delay_s\n"
    "Each number is the shortest that reads back to the stored 32-bit value; a field\n"
    "without a value (the first group delay; the dB, phase and delay of a zero voltage)\n"
    "is empty. At 0 Hz the sign of the voltage is the magnitude's, the phase 0. A magnitude\n"
    "that overflowed the stored range (3.4E+38) leaves its V and dB fields empty, with a\n"
    "note on standard error.\n"
    "  -o OUT.csv   the file (default: FILE's name with .csv, beside it); - writes to\n"
    "               standard output\n"
    "  --stale      convert a solution saved after the circuit or sweep was set, whose\n"
    "               voltages belong to an earlier sweep (refused without it)\n";

// Each escaped quote takes two columns here but prints as one, so the --sweep line looks shifted
// yet lines up in the output. In SPICE numbers meg is a million and M a thousandth, so the default
// runs from 10 Hz to 1 MHz.
const char* const SPICE_HELP =
    "Writes the circuit as an ngspice netlist for an AC analysis of the voltage at one node.\n"
    "Constant-Q inductors and capacitors and transmission lines are written with values\n"
    "that follow ngspice's AC frequency (a warning names each). Open branches are comments.\n"
    "  -o OUT.cir       the netlist (default: FILE's name with .cir, beside it); - writes\n"
    "                   to standard output\n"
    "  --sweep \"...\"    the .ac card: dec|oct|lin POINTS START STOP (default: dec 20 10 1meg)\n"
    "  --node N         the node printed (default: the highest node, as CIRQ chooses it)\n";

// An outdated solution counts as sound, so its warning alone leaves the status at 0.
const char* const CHECK_HELP =
    "Reads each circuit (.CQI) or solution (.CQA) file as CIRQ reads it and prints\n"
    "\"FILE: ok\" or the first problem with its line. Exit status 0 when every file is\n"
    "sound, 1 otherwise. A solution saved after the circuit or sweep was set is sound but\n"
    "gets a warning: its voltages belong to an earlier sweep.\n";
