// The help texts of cirqtool and its commands.
#ifndef CIRQ_TOOL_TOOL_HELP_H
#define CIRQ_TOOL_TOOL_HELP_H

#include <string>
#include <string_view>

// The help of the whole program (empty command) or of one command ("plot", "csv", "spice",
// "check"); every line ended by LF.
std::string help_text(std::string_view command);
// "cirqtool 1.0.0" and a line end.
std::string version_text();

#endif  // CIRQ_TOOL_TOOL_HELP_H
