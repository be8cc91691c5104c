// What `cirqcfg --help` says.
#ifndef CIRQ_CONFIG_TOOL_CIRQCFG_HELP_H
#define CIRQ_CONFIG_TOOL_CIRQCFG_HELP_H

#include <string>

std::string cirqcfg_help_text();

#endif  // CIRQ_CONFIG_TOOL_CIRQCFG_HELP_H
