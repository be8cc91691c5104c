// The ac command: its options, the solve and where the results go.
#include "tool/ac/ac_command.h"

#include <algorithm>
#include <cstring>
#include <ostream>

#include "tool/ac/ac_engine.h"
#include "tool/ac/ac_measures.h"
#include "tool/ac/ac_outputs.h"
#include "tool/ac/ac_parallel.h"
#include "tool/ac/ac_report.h"
#include "tool/ac/ac_studies.h"
#include "tool/ac/ac_study_report.h"
#include "tool/ac/ac_sweep.h"
#include "tool/cirq_files.h"
#include "tool/import/spice_number.h"
#include "tool/output_file.h"
#include "tool/present_time.h"
#include "tool/report/report_page.h"
#include "tool/tool_help.h"

namespace {

// The options as typed, none of them checked yet: an empty text or list means the option was not
// given, and an output of "-" stands for standard output. Each value is parsed later by the step
// that needs it, most of them only once the circuit is known.
struct AcOptions {
  std::string input;
  std::string sweep;
  std::vector<std::string> probes;
  std::vector<std::string> measures;
  std::string reference;
  std::string output;
};

AcOptions options_of(const ParsedArguments& a) {
  // An absent option and one given an empty text both come out as "", so the later steps need only
  // test for empty.
  const auto single = [&](const char* name) {
    const std::string* v = a.value(name);
    return v != nullptr ? *v : std::string();
  };
  AcOptions o;
  // The arguments must hold at least one file, since front() of an empty list is undefined.
  o.input = a.files.front();
  o.sweep = single("--sweep");
  o.probes = a.values("--probe");
  o.measures = a.values("--measure");
  o.reference = single("--ref");
  o.output = single("-o");
  return o;
}

// The extension in lower case with its dot, so "a/B.SVG" gives ".svg". A dot in a folder's name
// does not count: in "out.d/plot" a slash follows the last dot, and the result is "".
std::string extension(const std::string& path) {
  const std::size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || path.find('/', dot) != std::string::npos) return "";
  std::string e = path.substr(dot);
  for (char& ch : e) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return e;
}

// Names probes and measures refer to, so that the import keeps them.
std::set<std::string> names_to_keep(const AcOptions& o) {
  std::set<std::string> keep;
  std::vector<std::string> texts = o.probes;
  for (const std::string& m : o.measures) {
    // Only a measure with a probe of its own adds names: "f3db:v(lp)" adds "v(lp)", a plain "f3db"
    // nothing.
    if (m.find(':') != std::string::npos) texts.push_back(m.substr(m.find(':') + 1));
  }
  for (const std::string& t : texts) {
    std::string word;
    // The names are split off by hand because parse_probe needs the circuit, which is read only
    // after this. The added ")" ends the last word, which would otherwise be lost where a text
    // ends without a separator. "v(b)/v(in)" gives B and IN, the two V dropped as function words.
    for (const char ch : t + ")") {
      if (ch == '(' || ch == ')' || ch == ',' || ch == '/' || ch == ' ') {
        std::string up = word;
        for (char& c : up) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (!word.empty() && up != "V" && up != "I" && up != "Z" && up != "ZIN") {
          // Only the part before a dot is kept, so "i(U1.RO)" keeps U1; without a dot, find gives
          // npos and the whole name goes in.
          keep.insert(up.substr(0, up.find('.')));
        }
        word.clear();
      } else {
        word += ch;
      }
    }
  }
  return keep;
}

AcRunFacts run_facts(const AcOptions& o, const std::string& sweep) {
  std::string version = version_text();
  // Drops the last character of version_text(), which must therefore not be empty.
  version.pop_back();
  return {o.input, sweep, o.sweep.empty(), o.measures, o.reference, present_time(), version};
}

// A tolerance study's page, or the run's own.
ReportData study_page(ReportData page, const std::optional<ToleranceStudy>& tolerance,
                      const StudyRequest& study) {
  return tolerance ? tolerance_report(std::move(page), *tolerance, study) : page;
}

// The output's kind by the extension of -o: ".csv" (also standard output), ".json", ".svg" or
// ".html".
std::string output_kind(const AcOptions& o) {
  const std::string kind = o.output.empty() || o.output == "-" ? ".csv" : extension(o.output);
  if (kind != ".csv" && kind != ".json" && kind != ".svg" && kind != ".html") {
    throw UsageError("-o writes .csv, .svg, .json or .html, not " + o.output);
  }
  // Checked besides the extension: a name ending in ".csv" is still refused where kind_of_file
  // recognises the file.
  if (!o.output.empty() && kind_of_file(o.output) != CirqFileKind::Unknown) {
    throw UsageError("will not write over CIRQ's own file " + o.output);
  }
  return kind;
}

// No value means --ref was not given, which is distinct from a reference of 0 dB. A text that is
// no number is refused rather than treated as absent.
std::optional<double> reference_level(const AcOptions& o) {
  if (o.reference.empty()) return std::nullopt;
  const std::optional<double> reference = spice_number(o.reference);
  if (!reference) throw UsageError("--ref wants a level in dB, not " + o.reference);
  return reference;
}

std::vector<double> sweep_frequencies(const std::string& sweep_text, const AcOptions& o) {
  // The text is empty here only when neither --sweep nor the circuit supplied one, as run() has
  // already chosen between them.
  if (sweep_text.empty()) throw UsageError(o.input + " has no .ac card: give --sweep");
  std::vector<double> f;
  if (const std::string e = parse_ac_sweep(sweep_text, f); !e.empty())
    throw UsageError("--sweep: " + e);
  return f;
}

std::vector<Probe> typed_probes(const AcOptions& o, const AcCircuit& circuit) {
  std::vector<Probe> probes;
  std::vector<std::string> typed = o.probes;
  // The default probe stands in when none is typed, so the list is never empty; the refusal in
  // typed_measures relies on that when it takes probes.front().
  if (typed.empty()) typed.push_back(circuit.default_probe);
  for (const std::string& t : typed) {
    Probe p;
    if (const std::string e = parse_probe(t, circuit, p); !e.empty())
      throw UsageError("--probe " + t + ": " + e);
    probes.push_back(p);
  }
  return probes;
}

// The measures asked for; a measure's own probe (f3db:v(4)) joins the probes where it is not
// one of them.
std::vector<MeasureRequest> typed_measures(const AcOptions& o, const AcCircuit& circuit,
                                           std::vector<Probe>& probes) {
  std::vector<MeasureRequest> requests;
  for (const std::string& m : o.measures) {
    if (m == "all") {
      // The expansion sees the probes as they stand at this point: one joined by an earlier
      // --measure is passed on, one joined by a later --measure is not.
      for (const MeasureRequest& r : every_measure(probes)) requests.push_back(r);
      continue;
    }
    MeasureRequest r;
    std::string probe_text;
    if (const std::string e = parse_measure(m, probes, r, probe_text); !e.empty())
      throw UsageError(e);
    if (!probe_text.empty()) {
      Probe p;
      if (const std::string e = parse_probe(probe_text, circuit, p); !e.empty()) {
        throw UsageError("--measure " + m + ": " + e);
      }
      // A request refers to its probe by index, so new probes may only be appended: inserting or
      // sorting would shift the indexes already stored. The search compares the text parse_probe
      // left, not the typed one. With v(OUT) and v(B) present, "f3db:v(lp)" finds no match, is
      // appended and gets index 2.
      r.probe = -1;
      for (std::size_t k = 0; k < probes.size(); ++k) {
        if (probes[k].text == p.text) r.probe = static_cast<int>(k);
      }
      if (r.probe < 0) {
        probes.push_back(p);
        r.probe = static_cast<int>(probes.size()) - 1;
      }
    }
    requests.push_back(r);
  }
  // all gives none of an impedance: the sweep would stand where the measures were asked for.
  if (!o.measures.empty() && requests.empty()) {
    throw UsageError("--measure all takes no measure of an impedance probe: name one, as peak:" +
                     probes.front().text);
  }
  return requests;
}

void note_undetermined(const SweepValues& values, const std::string& kind,
                       std::ostream& err) {
  // Counts values, not frequencies: one floating node probed at two frequencies gives 2.
  const long undetermined =
      std::count_if(values.begin(), values.end(), [](const ProbeValue& v) { return !v.ok; });
  if (undetermined == 0) return;
  err << "cirqtool: note: " << undetermined
      << " values the solve cannot determine (a node left floating, a failed solve) are "
      << (kind == ".json"  ? "null"
          : kind == ".csv" ? "left empty"
                           : "left out of the plot")
      << "\n";
}

// The sweep written into target as its kind asks: the CSV and JSON as their pieces come from
// the threads, a plot or page whole.
bool write_sweep(const AcOptions& o, const StudyRequest& study, WorkerPool& pool,
                 const std::string& kind, const std::string& target, const AcStudyCircuit& studied,
                 const SweepValues& values, const std::vector<MeasureRow>& rows,
                 const std::optional<ToleranceStudy>& tolerance, const std::string& sweep_text,
                 std::ostream& out, std::ostream& err) {
  const AcCircuit& circuit = studied.circuit;
  const std::vector<Probe>& probes = studied.probes;
  const std::vector<double>& f = studied.f;
  note_undetermined(values, kind, err);
  if (kind == ".json" || kind == ".csv") {
    ToolOutput output(target, out, err);
    const auto take = [&](std::string_view piece) { output.write(piece); };
    if (kind == ".json") {
      write_ac_json(probes, f, values, rows, pool, take);
    } else {
      int open = 0;  // the CSV writer's own count of them
      write_ac_csv(probes, f, values, open, pool, take);
    }
    // The result of finish() decides whether the sweep counts as written.
    return output.finish();
  }
  const std::string title = "AC response: " + file_stem(o.input);
  // A tolerance study reaches the page through study_page and the plot through tolerance_svg. The
  // CSV and JSON above carry the nominal sweep alone; the study's statistics then appear only in
  // what run() prints.
  const std::string content =
      kind == ".html" ? report_page(study_page(
                            ac_report(circuit, probes, f, values, rows, run_facts(o, sweep_text)),
                            tolerance, study))
      : tolerance     ? tolerance_svg(*tolerance, studied, values, title)
                      : ac_svg(probes, f, values, title);
  return write_tool_output(target, content, out, err);
}

int run(const AcOptions& o, const StudyRequest& study, std::ostream& out, std::ostream& err) {
  // The output's name and the reference are checked first, so a mistake in either is refused
  // before any thread starts or the circuit is read.
  const std::string kind = output_kind(o);
  const std::optional<double> reference = reference_level(o);
  // The threads start while the circuit is read; the sweep's solve and its text share them.
  WorkerPool pool(study.threads);
  AcCircuit circuit;
  if (const std::string problem = load_ac_circuit(o.input, names_to_keep(o), circuit);
      !problem.empty()) {
    err << "cirqtool: " << problem << "\n";
    return EXIT_PROBLEM;
  }
  // The import's warnings (folds, 4k7 values, shortened names); not its word on a kept name
  // that is no node: ac keeps every name a probe gives, elements too.
  for (const std::string& w : circuit.warnings) {
    if (w.rfind("--keep ", 0) != 0) err << "cirqtool: " << o.input << ": warning: " << w << "\n";
  }
  if (circuit.records->circuit.max_node < 1) {
    err << "cirqtool: " << o.input << ": the circuit has no node to solve for\n";
    return 1;
  }
  const std::string sweep_text = o.sweep.empty() ? circuit.sweep : o.sweep;
  const std::vector<double> f = sweep_frequencies(sweep_text, o);
  std::vector<Probe> probes = typed_probes(o, circuit);
  // This must come before the engine is built and the sweep solved: it may append probes, and both
  // the engine and the values have to cover the full list the requests index.
  const std::vector<MeasureRequest> requests = typed_measures(o, circuit, probes);
  AcEngine engine(circuit, probes);
  SweepValues values;
  solve_on_threads(engine, circuit, probes, f, values, pool);
  std::vector<MeasureRow> rows;
  std::vector<std::string> notes;
  for (const MeasureRequest& r : requests) {
    // One request can give several rows, as gain@1k gives a gain and a phase. The engine is passed
    // along because a measure may solve again between the sweep's frequencies.
    for (const MeasureRow& row : take_measure(r, engine, probes, f, values, reference, notes)) {
      rows.push_back(row);
    }
  }
  std::string target = o.output;
  // Without -o, a run with measures leaves the target empty, so the sweep is not written and
  // standard output holds just the table; a run without measures sends the sweep to "-". With -o,
  // the sweep goes there and the table still goes to standard output.
  if (target.empty()) target = requests.empty() ? "-" : "";
  const AcStudyCircuit studied{circuit, probes, requests, f, reference};
  // Each stepped run gives its own notes; the circuit as read is none of them.
  if (study.stepped()) {
    if (kind == ".json") {
      throw UsageError("--step writes its runs as CSV or SVG, or on a report page (.html), not " +
                       o.output);
    }
    std::optional<ReportData> page;
    if (kind == ".html") {
      page = step_report(ac_report(circuit, probes, f, values, rows, run_facts(o, sweep_text)),
                         StepGrid(study.steps));
    }
    // A stepped run ends here, so the nominal notes, the tolerance study and the measure table
    // below are not reached. The page pointer is null unless the output is .html.
    return run_ac_steps(study, studied, target, kind == ".svg",
                        "AC response: " + file_stem(o.input), out, err, page ? &*page : nullptr);
  }
  for (const std::string& n : notes) err << "cirqtool: note: " << n << "\n";
  std::optional<ToleranceStudy> tolerance;
  // Runs before any output is opened, because the page, the plot and the statistics all draw on
  // it; if it fails, nothing is written.
  if (study.toleranced() && !run_ac_tolerance(study, studied, rows, tolerance, err))
    return EXIT_PROBLEM;
  // An empty target counts as written, so a run that only measures still ends with EXIT_DONE.
  const bool written = target.empty() || write_sweep(o, study, pool, kind, target, studied,
                                                     values, rows, tolerance, sweep_text, out, err);
  if (!requests.empty()) out << (tolerance ? tolerance->statistics_csv() : measure_table(rows));
  return written ? EXIT_DONE : EXIT_PROBLEM;
}

}  // namespace

// The names must match those options_of looks up. The second flag marks the options that may be
// repeated, which are the ones read there with values().
std::vector<OptionForm> ac_option_forms() {
  std::vector<OptionForm> forms = {{"--sweep", true},
                                   {"--probe", true, true},
                                   {"--measure", true, true},
                                   {"--ref", true},
                                   {"-o", true}};
  for (const OptionForm& f : study_option_forms()) forms.push_back(f);
  return forms;
}

// Both readings finish before run() starts, so a value refused in either throws before any thread
// or file is touched.
int ac_command(const ParsedArguments& arguments, std::ostream& out, std::ostream& err) {
  return run(options_of(arguments), read_study_request(arguments), out, err);
}
