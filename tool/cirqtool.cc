// cirqtool's command line: the command, its options and files, and the output written.
#include "tool/cirqtool.h"

#include <cstring>
#include <map>
#include <memory>
#include <ostream>

#include "common/atomic_file.h"
#include "common/printable_text.h"
#include "common/system_file_system.h"
#include "tool/ac/ac_command.h"
#include "tool/ac_sweep_card.h"
#include "tool/cirq_files.h"
#include "tool/csv_export.h"
#include "tool/message_stream.h"
#include "tool/spice_netlist.h"
#include "tool/svg_plot.h"
#include "tool/tool_help.h"
#include "tool/import/import_command.h"

namespace {

struct Arguments {
  std::vector<std::string> files;
  std::map<std::string, std::string> options;  // option -> value ("" for a switch)
  bool help = false;
};

struct CommandForm {
  const char* name;
  std::map<std::string, bool> options;  // option -> takes a value
  std::size_t least_files;
  std::size_t most_files;  // 0: no limit
};

const CommandForm COMMANDS[] = {
    {"plot", {{"-o", true}, {"--delay", false}, {"--wrapped", false}}, 1, 0},
    {"csv", {{"-o", true}}, 1, 1},
    {"spice", {{"-o", true}, {"--sweep", true}, {"--node", true}}, 1, 1},
    {"check", {}, 1, 0},
};

class UsageError {
 public:
  explicit UsageError(std::string text) : text(std::move(text)) {}
  std::string text;
};

Arguments parse_arguments(const CommandForm& form, const std::vector<std::string>& args) {
  Arguments a;
  bool options_end = false;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& word = args[i];
    if (options_end || word == "-" || word.empty() || word[0] != '-') {
      a.files.push_back(word);
      continue;
    }
    if (word == "--") {
      options_end = true;
      continue;
    }
    if (word == "--help" || word == "-h") {
      a.help = true;
      continue;
    }
    const auto option = form.options.find(word);
    if (option == form.options.end()) throw UsageError("unknown option " + word + " for " + form.name);
    if (a.options.count(word) != 0) throw UsageError("option " + word + " given twice");
    if (!option->second) {
      a.options[word] = "";
      continue;
    }
    if (i + 1 >= args.size()) throw UsageError("option " + word + " needs a value");
    a.options[word] = args[++i];
  }
  if (a.help) return a;
  if (a.files.size() < form.least_files) throw UsageError(std::string(form.name) + " needs a file");
  if (form.most_files != 0 && a.files.size() > form.most_files) {
    throw UsageError(std::string(form.name) + " takes one file, not " + std::to_string(a.files.size()));
  }
  return a;
}

void require_kind(const Arguments& a, CirqFileKind kind, const char* command) {
  for (const std::string& f : a.files) {
    if (kind_of_file(f) != kind) {
      throw UsageError(std::string(command) + " takes " +
                       (kind == CirqFileKind::Circuit ? "a circuit file (.CQI)" : "solution files (.CQA)") + ", not " + f);
    }
  }
}

// The output named by -o, or the first file's name with the given extension, beside it. The
// tool never writes a circuit or solution file.
std::string output_path(const Arguments& a, const std::string& extension) {
  const auto o = a.options.find("-o");
  if (o != a.options.end()) {
    if (kind_of_file(o->second) != CirqFileKind::Unknown) {
      throw UsageError("will not write over CIRQ's own file " + o->second);
    }
    return o->second;
  }
  const std::string& first = a.files.front();
  const std::size_t slash = first.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "" : first.substr(0, slash + 1);
  return folder + file_stem(first) + extension;
}

// Standard output for "-" (its failure is reported once the command is done); otherwise the
// file is replaced whole or not at all.
bool write_output(const std::string& path, const std::string& content, std::ostream& out, std::ostream& err) {
  if (path == "-") {
    out << content;
    return true;
  }
  SystemFileSystem files;
  if (const int error = write_whole_file(files, path, content, false); error != 0) {
    err << "cirqtool: cannot write " << path << ": " << std::strerror(error) << "\n";
    return false;
  }
  return true;
}

int plot(const Arguments& a, std::ostream& out, std::ostream& err) {
  require_kind(a, CirqFileKind::Solution, "plot");
  const std::string target = output_path(a, ".svg");
  std::vector<std::unique_ptr<SolutionImage>> images;
  std::vector<PlotInput> inputs;
  for (const std::string& f : a.files) {
    images.push_back(std::make_unique<SolutionImage>());
    const std::string problem = load_solution(f, *images.back());
    if (!problem.empty()) {
      err << "cirqtool: " << f << ": " << problem << "\n";
      return EXIT_PROBLEM;
    }
    const int count = images.back()->sweepCount;
    if (count < 2) {
      err << "cirqtool: " << f << ": a solution of " << (count == 0 ? "no frequency" : "one frequency")
          << " has no response to plot\n";
      return EXIT_PROBLEM;
    }
    inputs.push_back({file_stem(f), images.back().get()});
  }
  PlotOptions options;
  options.delayPanel = a.options.count("--delay") != 0;
  options.wrappedPhase = a.options.count("--wrapped") != 0;
  return write_output(target, svg_plot(inputs, options), out, err) ? EXIT_DONE : EXIT_PROBLEM;
}

int csv(const Arguments& a, std::ostream& out, std::ostream& err) {
  require_kind(a, CirqFileKind::Solution, "csv");
  const std::string target = output_path(a, ".csv");
  const auto image = std::make_unique<SolutionImage>();
  const std::string problem = load_solution(a.files.front(), *image);
  if (!problem.empty()) {
    err << "cirqtool: " << a.files.front() << ": " << problem << "\n";
    return EXIT_PROBLEM;
  }
  return write_output(target, csv_text(*image), out, err) ? EXIT_DONE : EXIT_PROBLEM;
}

int spice(const Arguments& a, std::ostream& out, std::ostream& err) {
  require_kind(a, CirqFileKind::Circuit, "spice");
  const std::string target = output_path(a, ".cir");
  SpiceOptions options;
  options.source = a.files.front();
  if (const auto sweep = a.options.find("--sweep"); sweep != a.options.end()) {
    if (!valid_ac_sweep(sweep->second)) {
      throw UsageError("--sweep wants \"dec|oct|lin POINTS START STOP\", not \"" + sweep->second + "\"");
    }
    options.sweep = sweep->second;
  }
  const auto s = tool_session();
  const std::string problem = load_circuit(a.files.front(), *s);
  if (!problem.empty()) {
    err << "cirqtool: " << a.files.front() << ": " << problem << "\n";
    return EXIT_PROBLEM;
  }
  const int highest = s->circuit.max_node;
  if (const auto node = a.options.find("--node"); node != a.options.end()) {
    const std::string& text = node->second;
    const bool digits = !text.empty() && text.size() <= 3 && text.find_first_not_of("0123456789") == std::string::npos;
    options.node = digits ? std::stoi(text) : -1;
    if (options.node < 1 || options.node > std::max(highest, 1)) {
      throw UsageError("--node wants a node of the circuit, 1 to " + std::to_string(std::max(highest, 1)) + ", not " + text);
    }
  }
  if (highest < 1) {
    err << "cirqtool: " << a.files.front() << ": the circuit has no node to solve for\n";
    return EXIT_PROBLEM;
  }
  const SpiceNetlist netlist = spice_netlist(*s, options);
  for (const std::string& w : netlist.warnings) err << "cirqtool: warning: " << a.files.front() << ": " << w << "\n";
  return write_output(target, netlist.text, out, err) ? EXIT_DONE : EXIT_PROBLEM;
}

int check(const Arguments& a, std::ostream& out) {
  int status = EXIT_DONE;
  for (const std::string& f : a.files) {
    const std::string problem = check_file(f);
    out << escaped_text(f + ": " + (problem.empty() ? "ok" : problem)) << "\n";
    if (!problem.empty()) status = EXIT_PROBLEM;
  }
  return status;
}

int dispatch(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.empty()) {
    err << "cirqtool: a command is needed (see cirqtool --help)\n";
    return EXIT_USAGE;
  }
  const std::string& command = args.front();
  if (command == "--help" || command == "-h") {
    out << help_text("");
    return EXIT_DONE;
  }
  if (command == "--version") {
    out << version_text();
    return EXIT_DONE;
  }
  if (command == "import") return import_command({args.begin() + 1, args.end()}, out, err);
  if (command == "ac") return ac_command({args.begin() + 1, args.end()}, out, err);
  for (const CommandForm& form : COMMANDS) {
    if (command != form.name) continue;
    try {
      const Arguments a = parse_arguments(form, args);
      if (a.help) {
        out << help_text(command);
        return EXIT_DONE;
      }
      if (command == "plot") return plot(a, out, err);
      if (command == "csv") return csv(a, out, err);
      if (command == "spice") return spice(a, out, err);
      return check(a, out);
    } catch (const UsageError& e) {
      err << "cirqtool: " << e.text << " (see cirqtool " << command << " --help)\n";
      return EXIT_USAGE;
    }
  }
  err << "cirqtool: unknown command " << command << " (see cirqtool --help)\n";
  return EXIT_USAGE;
}

}  // namespace

int run_cirqtool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err_target) {
  MessageStream err(err_target);
  const int status = dispatch(args, out, err);
  // What went to standard output (a table of verdicts, a help text, a CSV for -o -) is lost if
  // it could not be written: that is a failure, not a success.
  out.flush();
  if (!out) {
    err << "cirqtool: cannot write standard output\n";
    return status == EXIT_DONE ? EXIT_PROBLEM : status;
  }
  return status;
}
