// The text of `cirq --help`.
#include "session/cirq_help.h"

#include <filesystem>
#include <system_error>

#include "common/command_line.h"

namespace {

// Where the manual pages of an installation are, beside the executable's folder.
std::string manual_folder(const std::string& executable_folder) {
  // With an empty folder the path below would become relative, and the manual would be looked for
  // beside the current folder.
  if (executable_folder.empty()) return "";
  // For "/usr/bin/" this gives "/usr/share/man/man1". The ".." is resolved in the text alone,
  // without reading the disk.
  const std::filesystem::path man =
      (std::filesystem::path(executable_folder) / ".." / "share" / "man" / "man1")
          .lexically_normal();
  // With an error code, a folder that cannot be examined counts as absent instead of throwing and
  // ending the help.
  std::error_code error;
  return std::filesystem::is_directory(man, error) ? man.string() + "/" : "";
}

}  // namespace

std::string cirq_help_text(const std::vector<std::string>& data_folders,
                           const std::string& executable_folder) {
  std::string text =
      "cirq - small-signal (AC) analysis of linear electronic circuits, interactive\n"
      "\n" +
      usage_line("cirq", CIRQ_INPUT_USAGE) +
      "\n"
      "\n"
      "  cirq                 start an interactive session; hel (or ?) shows the commands,\n"
      "                       exi leaves\n"
      "  cirq < session.txt > transcript.txt\n"
      "                       run a scripted session: one typed line per input line, each\n"
      "                       echoed after its prompt; the end of the input ends the\n"
      "                       program as exi does\n"
      "  -h, --help           show this text\n"
      "  -V, --version        show the version\n"
      "\n"
      "CIRQ.CFG (written by cirqcfg) and the help files CIRQMAIN.HLP and CIRQCKT.HLP are read\n"
      "from the first of these folders that holds them:\n";
  // Listed in the order given, which the text above presents as the search order.
  for (const std::string& folder : data_folders) text += "  " + folder + "\n";
  text +=
      "Circuits (.CQI), solutions (.CQA) and the printer file CIRQ.PRN are read and written in\n"
      "the current folder, or in the folder set with the dri command.\n"
      "\n";
  const std::string man = manual_folder(executable_folder);
  text += "Manual pages: man cirq, man cirqcfg";
  // An empty result means that no installed manual folder was found, so the reader is sent to the
  // source tree.
  text += man.empty() ? " (man/ in the source tree)\n" : " (in " + man + ")\n";
  text += "Companion tool: cirqtool --help";
  // The tool name is appended directly, so executable_folder must end with a separator:
  // "/usr/bin/" gives "/usr/bin/cirqtool".
  if (!executable_folder.empty()) text += " (" + executable_folder + "cirqtool)";
  text += "\n";
  return text;
}
