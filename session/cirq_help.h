// What `cirq --help` says.
#ifndef CIRQ_SESSION_CIRQ_HELP_H
#define CIRQ_SESSION_CIRQ_HELP_H

#include <string>
#include <string_view>
#include <vector>

// The tail of cirq's usage line.
inline constexpr std::string_view CIRQ_INPUT_USAGE = "[< session.txt > transcript.txt]";

// The help text, naming the data folders and the executable's folder as found at run time.
std::string cirq_help_text(const std::vector<std::string>& data_folders,
                           const std::string& executable_folder);

#endif  // CIRQ_SESSION_CIRQ_HELP_H
