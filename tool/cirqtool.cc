// cirqtool's command line: the command, its options and files, and the output written.
#include "tool/cirqtool.h"

#include <cctype>
#include <memory>
#include <ostream>

#include "common/atomic_file.h"
#include "common/printable_text.h"
#include "tool/ac/ac_command.h"
#include "tool/ac_sweep_card.h"
#include "tool/cirq_files.h"
#include "tool/command_line.h"
#include "tool/csv_export.h"
#include "tool/message_stream.h"
#include "tool/output_file.h"
#include "tool/present_time.h"
#include "tool/response.h"
#include "tool/spice_netlist.h"
#include "tool/svg_plot.h"
#include "tool/tool_command.h"
#include "tool/tool_help.h"
#include "tool/import/import_command.h"
#include "tool/report/report_page.h"
#include "tool/report/solution_report.h"

namespace {

// Picks a command from the first argument, parses the rest by that command's form and runs its
// handler, whose result becomes the exit status. A mistake in the arguments is thrown as
// UsageError and caught in run_command, which gives EXIT_USAGE; a file that cannot be used is
// reported by the handler, which returns EXIT_PROBLEM. The handlers plot, csv and spice check the
// kind of file and the output name before they read anything, and write the output as their last
// step, so a refused input leaves the output alone.
void require_kind(const ParsedArguments& a, CirqFileKind kind) {
  for (const std::string& f : a.files) {
    if (kind_of_file(f) != kind) {
      throw UsageError(a.command + " takes " +
                       (kind == CirqFileKind::Circuit ? "a circuit file (.CQI)" : "solution files (.CQA)") + ", not " + f);
    }
  }
}

// The output named by -o, or the first file's name with the given extension, beside it. The
// tool never writes a circuit or solution file.
std::string output_path(const ParsedArguments& a, const std::string& extension) {
  if (const std::string* o = a.value("-o")) {
    // Judged by the extension alone, whether or not the file exists. "-" has no extension and
    // passes.
    if (kind_of_file(*o) != CirqFileKind::Unknown) throw UsageError("will not write over CIRQ's own file " + *o);
    return *o;
  }
  // Needs at least one file. "data/FILTER1.CQA" with ".svg" gives "data/FILTER1.svg"; without a
  // slash the folder is empty and the name stays relative.
  const std::string& first = a.files.front();
  const std::size_t slash = first.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "" : first.substr(0, slash + 1);
  return folder + file_stem(first) + extension;
}

// A solution as load_solution reads it; a stale one only where --stale asks for it.
std::string load_solution_to_convert(const ParsedArguments& a, const std::string& path,
                                     SolutionImage& image) {
  std::string problem = load_solution(path, image);
  // Staleness is asked only of an image that was loaded, so a read problem is reported as it is.
  if (problem.empty() && solution_is_stale(image) && !a.has("--stale")) {
    problem = std::string(STALE_SOLUTION) + " (--stale converts it all the same)";
  }
  return problem;
}

bool is_report_page(const std::string& path) {
  // A name under 5 characters is set aside first, since size() - 5 would wrap round to a huge
  // position and substr would throw.
  std::string ending = path.size() >= 5 ? path.substr(path.size() - 5) : "";
  for (char& ch : ending) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return ending == ".html";
}

int write_report_page(const ParsedArguments& a, const std::string& target, const std::vector<PlotInput>& inputs,
                      std::ostream& out, std::ostream& err) {
  // The page always shows the phase unwrapped and has its delay panel.
  if (a.has("--wrapped")) throw UsageError("--wrapped is for an SVG plot; a report page shows the phase unwrapped");
  ReportData data;
  std::string version = version_text();
  // Drops the last character of the version text, which must not be empty.
  version.pop_back();
  if (const std::string problem = solution_report(inputs, present_time(), version, data); !problem.empty()) {
    err << "cirqtool: " << problem << "\n";
    return EXIT_PROBLEM;
  }
  return write_tool_output(target, report_page(data), out, err) ? EXIT_DONE : EXIT_PROBLEM;
}

int plot(const ParsedArguments& a, std::ostream& out, std::ostream& err) {
  require_kind(a, CirqFileKind::Solution);
  const std::string target = output_path(a, ".svg");
  // inputs keeps bare pointers to these images. Each image has its own allocation, so they stay
  // valid when the vector grows, but images must live until the output has been built.
  std::vector<std::unique_ptr<SolutionImage>> images;
  std::vector<PlotInput> inputs;
  for (const std::string& f : a.files) {
    images.push_back(std::make_unique<SolutionImage>());
    const std::string problem = load_solution_to_convert(a, f, *images.back());
    if (!problem.empty()) {
      err << "cirqtool: " << f << ": " << problem << "\n";
      // The first file that fails ends the command, even if the others could be plotted.
      return EXIT_PROBLEM;
    }
    const int count = images.back()->sweepCount;
    // A curve needs two frequencies.
    if (count < 2) {
      err << "cirqtool: " << f << ": a solution of " << (count == 0 ? "no frequency" : "one frequency")
          << " has no response to plot\n";
      return EXIT_PROBLEM;
    }
    inputs.push_back({file_stem(f), images.back().get()});
  }
  // The target's ending alone chooses the format: "-" and the default name give an SVG.
  if (is_report_page(target)) return write_report_page(a, target, inputs, out, err);
  PlotOptions options;
  options.delayPanel = a.has("--delay");
  options.wrappedPhase = a.has("--wrapped");
  return write_tool_output(target, svg_plot(inputs, options), out, err) ? EXIT_DONE : EXIT_PROBLEM;
}

int csv(const ParsedArguments& a, std::ostream& out, std::ostream& err) {
  require_kind(a, CirqFileKind::Solution);
  const std::string target = output_path(a, ".csv");
  const auto image = std::make_unique<SolutionImage>();
  const std::string problem = load_solution_to_convert(a, a.files.front(), *image);
  if (!problem.empty()) {
    err << "cirqtool: " << a.files.front() << ": " << problem << "\n";
    return EXIT_PROBLEM;
  }
  // Only a note: the CSV is still written and the status does not change.
  if (holds_overflow(*image)) {
    err << "cirqtool: note: " << a.files.front() << ": " << OVERFLOW_NOTE
        << ", their magnitude fields are empty\n";
  }
  return write_tool_output(target, csv_text(*image), out, err) ? EXIT_DONE : EXIT_PROBLEM;
}

int spice(const ParsedArguments& a, std::ostream& out, std::ostream& err) {
  require_kind(a, CirqFileKind::Circuit);
  const std::string target = output_path(a, ".cir");
  SpiceOptions options;
  options.source = a.files.front();
  // The sweep can be judged without the circuit, so a bad one is refused before the file is read.
  // The text is passed on unchanged.
  if (const std::string* sweep = a.value("--sweep")) {
    if (!valid_ac_sweep(*sweep)) {
      throw UsageError("--sweep wants \"dec|oct|lin POINTS START STOP\", not \"" + *sweep + "\"");
    }
    options.sweep = *sweep;
  }
  const auto s = tool_session();
  const std::string problem = load_circuit(a.files.front(), *s);
  if (!problem.empty()) {
    err << "cirqtool: " << a.files.front() << ": " << problem << "\n";
    return EXIT_PROBLEM;
  }
  const int highest = s->circuit.max_node;
  // This check has to wait for the circuit, whose highest node is the upper limit.
  if (const std::string* node = a.value("--node")) {
    const std::string& text = *node;
    // Three digits at most keep std::stoi within range, and digits alone shut out signs and
    // trailing letters. Anything else becomes -1, which the range test below refuses: "12" gives
    // 12, while "1000" and "2x" give -1.
    const bool digits = !text.empty() && text.size() <= 3 && text.find_first_not_of("0123456789") == std::string::npos;
    options.node = digits ? std::stoi(text) : -1;
    // With no node in the circuit the limit is still 1, so "--node 1" gets through to the message
    // below, which names the real problem.
    if (options.node < 1 || options.node > std::max(highest, 1)) {
      throw UsageError("--node wants a node of the circuit, 1 to " + std::to_string(std::max(highest, 1)) + ", not " + text);
    }
  }
  if (highest < 1) {
    err << "cirqtool: " << a.files.front() << ": the circuit has no node to solve for\n";
    return EXIT_PROBLEM;
  }
  const SpiceNetlist netlist = spice_netlist(s->circuit, s->working, options);
  // Warnings go to err, apart from a netlist written to standard output, and do not change the
  // status.
  for (const std::string& w : netlist.warnings) err << "cirqtool: warning: " << a.files.front() << ": " << w << "\n";
  return write_tool_output(target, netlist.text, out, err) ? EXIT_DONE : EXIT_PROBLEM;
}

int check(const ParsedArguments& a, std::ostream& out, std::ostream&) {
  int status = EXIT_DONE;
  // A bad file does not stop the loop; each file gets its verdict, and one problem is enough to
  // fail the whole run. A warning alone leaves the status as it is.
  for (const std::string& f : a.files) {
    std::string warning;
    const std::string problem = check_file(f, &warning);
    // Escaped here because out, unlike err, is not wrapped in a MessageStream.
    out << escaped_text(f + ": " + (problem.empty() ? "ok" : problem) +
                        (warning.empty() ? "" : "; warning: " + warning))
        << "\n";
    if (!problem.empty()) status = EXIT_PROBLEM;
  }
  return status;
}

// Every command: its name, options and help written once, here.
const ToolCommand COMMANDS[] = {
    {{"plot", {{"-o", true}, {"--delay"}, {"--wrapped"}, {"--stale"}}, 1, 0},
     "A.CQA [B.CQA ...] [-o OUT.svg|OUT.html] [--delay] [--wrapped] [--stale]", "SVG or HTML plot", PLOT_HELP,
     plot},
    {{"csv", {{"-o", true}, {"--stale"}}, 1, 1}, "FILE.CQA [-o OUT.csv] [--stale]", "CSV of a solution", CSV_HELP,
     csv},
    {{"spice", {{"-o", true}, {"--sweep", true}, {"--node", true}}, 1, 1},
     "FILE.CQI [-o OUT.cir] [--sweep \"...\"] [--node N]", "ngspice netlist", SPICE_HELP, spice},
    {{"check", {}, 1, 0}, "FILE...", "check files", CHECK_HELP, check},
    {{"import", {{"-o", true}, {"--keep", true, true}}, 1, 1},
     IMPORT_USAGE, "circuit from a netlist", IMPORT_HELP, import_command},
    {{"ac", ac_option_forms(), 1, 1},
     AC_USAGE, "AC analysis of probes", AC_HELP, ac_command},
};

int run_command(const ToolCommand& command, const std::vector<std::string>& args, std::ostream& out,
                std::ostream& err) {
  try {
    // Parsing is inside the try, so its usage errors get the same hint as those a handler throws.
    // Other exceptions pass through.
    const ParsedArguments a = parse_command_line(command.form, args);
    if (a.request == Request::Help) {
      out << command_help(command);
      return EXIT_DONE;
    }
    if (a.request == Request::Version) {
      out << version_text();
      return EXIT_DONE;
    }
    return command.handler(a, out, err);
  } catch (const UsageError& e) {
    err << "cirqtool: " << e.text << " (see cirqtool " << command.form.name << " --help)\n";
    return EXIT_USAGE;
  }
}

int dispatch(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.empty()) {
    err << "cirqtool: a command is needed (see cirqtool --help)\n";
    return EXIT_USAGE;
  }
  const std::string& word = args.front();
  // These count only as the first word; after a command name they are left to that command's own
  // parsing.
  if (word == "--help" || word == "-h") {
    out << program_help(COMMANDS);
    return EXIT_DONE;
  }
  if (word == "--version" || word == "-V") {
    out << version_text();
    return EXIT_DONE;
  }
  for (const ToolCommand& command : COMMANDS) {
    // The name must match exactly. The command gets the arguments after its name.
    if (word == command.form.name) return run_command(command, {args.begin() + 1, args.end()}, out, err);
  }
  err << "cirqtool: unknown command " << word << " (see cirqtool --help)\n";
  return EXIT_USAGE;
}

}  // namespace

int run_cirqtool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err_target) {
  // Handlers get this wrapper as a plain stream, so they can quote file names without escaping
  // them.
  MessageStream err(err_target);
  const int status = dispatch(args, out, err);
  // What went to standard output (a table of verdicts, a help text, a CSV for -o -) is lost if
  // it could not be written: that is a failure, not a success.
  out.flush();
  // Tested after the flush, as buffered text may fail only when it is pushed out.
  if (!out) {
    err << "cirqtool: cannot write standard output\n";
    // An earlier failure keeps its own status: EXIT_USAGE stays, and only EXIT_DONE turns into
    // EXIT_PROBLEM.
    return status == EXIT_DONE ? EXIT_PROBLEM : status;
  }
  return status;
}
