// The text of `cirqcfg --help`.
#include "config_tool/cirqcfg_help.h"

#include "common/command_line.h"

// Joins the fixed help text around the line usage_line builds. Adjacent literals merge before +
// applies, so usage_line must return a string object for the sum to compile. The wording repeats
// behaviour coded in the dialogue, so a change there needs a change here.
std::string cirqcfg_help_text() {
  return "cirqcfg - configure an installation of CIRQ: write CIRQ.CFG\n"
         "\n" +
         usage_line("cirqcfg", "") +
         "\n"
         "\n"
         "  cirqcfg              ask about the machine (colour screen, numeric coprocessor,\n"
         "                       calendar clock), show a summary to confirm and write\n"
         "                       CIRQ.CFG into the current folder\n"
         "  -h, --help           show this text\n"
         "  -V, --version        show the version\n"
         "\n"
         "cirq reads CIRQ.CFG from the current folder before the folders of its installation,\n"
         "so the file written here wins over the one installed with cirq.\n"
         "The end of the input at any question stops cirqcfg without writing anything.\n"
         "\n"
         "Manual page: man cirqcfg\n";
}
