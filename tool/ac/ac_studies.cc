// Steps and tolerance runs of cirqtool ac: each run a copy of the circuit with its values
// written into the branches, solved by its own engine.
#include "tool/ac/ac_studies.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <memory>
#include <numbers>
#include <ostream>

#include "tool/ac/ac_outputs.h"
#include "tool/ac/ac_probes.h"
#include "tool/ac/ac_response.h"
#include "tool/ac/ac_study_report.h"
#include "tool/cirq_files.h"
#include "tool/number_text.h"
#include "tool/output_file.h"
#include "tool/report/report_page.h"
#include "tool/studies/study_csv.h"

namespace {

// A thread's own circuit and engine.
struct AcWorker {
  AcCircuit circuit;
  std::unique_ptr<AcEngine> engine;
  SweepValues values;
  std::vector<MeasureRow> rows;
  std::vector<std::string> notes;
};

// derivatives: whether the solves give them (the sweep's group delays, the measures' searches).
std::unique_ptr<AcWorker> worker_for(const AcStudyCircuit& in, bool derivatives) {
  auto w = std::make_unique<AcWorker>();
  w->circuit.records = std::make_unique<ToolRecords>(*in.circuit.records);
  w->circuit.values = in.circuit.values;
  w->circuit.nodes = in.circuit.nodes;
  w->circuit.elements = in.circuit.elements;
  w->circuit.source = in.circuit.source;
  w->circuit.parameters = in.circuit.parameters;
  w->engine = std::make_unique<AcEngine>(w->circuit, in.probes);
  w->engine->set_derivatives(derivatives);
  return w;
}

std::string lower(std::string text) {
  for (char& ch : text) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return text;
}

std::string upper(std::string text) {
  for (char& ch : text) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return text;
}

// "R1=1000, RLOAD=4700": the values of a run, for a message.
std::string run_values(const std::vector<VariableElement>& places, std::span<const double> values) {
  std::string text;
  for (std::size_t i = 0; i < places.size(); ++i) {
    text += (i == 0 ? "" : ", ") + places[i].name + "=" + shortest_text(values[i]);
  }
  return text;
}

// Solves the worker's circuit with these values in these places: the sweep, then the measures.
void solve_with(AcWorker& w, const AcStudyCircuit& in, const std::vector<VariableElement>& places,
                std::span<const double> values) {
  // A parameter moves every value that uses it: the netlist is read again with it written in.
  std::map<std::string, double> parameters;
  for (std::size_t i = 0; i < places.size(); ++i) {
    if (places[i].parameter) parameters[lower(places[i].name)] = values[i];
  }
  if (!parameters.empty()) {
    if (const std::string problem = reload_ac_netlist(parameters, w.circuit); !problem.empty()) {
      throw UsageError("with " + run_values(places, values) + ": " + problem);
    }
  }
  for (std::size_t i = 0; i < places.size(); ++i) {
    if (places[i].parameter) continue;
    const auto j = static_cast<std::size_t>(places[i].branch);
    if (places[i].conductance) w.circuit.values.value2[j] = 1.0 / values[i];
    (places[i].second ? w.circuit.values.value2[j] : w.circuit.values.value1[j]) = values[i];
  }
  prepare_values(w.circuit);
  w.engine->prepare();
  w.engine->solve(in.f, w.values);
  w.rows.clear();
  w.notes.clear();
  for (const MeasureRequest& r : in.requests) {
    for (const MeasureRow& row :
         take_measure(r, *w.engine, in.probes, in.f, w.values, in.reference_db, w.notes)) {
      w.rows.push_back(row);
    }
  }
}

// A macromodel's member named NAME.LABEL: its first value (a transistor's RO its resistance,
// whose conductance, the second value, the solve takes), or nothing where the name is no member.
std::optional<VariableElement> member_of(const std::string& name, const AcCircuit& circuit) {
  Probe p;
  if (name.find('.') == std::string::npos || circuit.elements.count(name) > 0 ||
      !find_element(name, circuit, p).empty()) {
    return std::nullopt;
  }
  const SplitCode sc = split_type_code(circuit.records->circuit.branch(p.branch).type_code);
  const bool conductance = sc.kind == 3 && sc.position == 3;
  return VariableElement{name,  p.branch,
                         false, circuit.values.value1[static_cast<std::size_t>(p.branch)],
                         false, conductance};
}

// Where each name's value is kept, in order: an element, a macromodel's member or a netlist's
// .param; other names are refused.
std::vector<VariableElement> places_of(const std::vector<std::string>& names,
                                       const AcStudyCircuit& in, const char* option) {
  const std::vector<VariableElement> variable = variable_elements(in.circuit);
  std::vector<VariableElement> places;
  for (const std::string& name : names) {
    const auto v = std::find_if(variable.begin(), variable.end(),
                                [&](const VariableElement& e) { return e.name == name; });
    const auto parameter = in.circuit.parameters.find(name);
    const auto element = in.circuit.elements.find(name);
    if (v != variable.end()) {
      places.push_back(*v);
    } else if (const auto member = member_of(name, in.circuit)) {
      places.push_back(*member);
    } else if (parameter != in.circuit.parameters.end() && element == in.circuit.elements.end()) {
      places.push_back({name, 0, false, parameter->second, true});
    } else if (element != in.circuit.elements.end() &&
               split_type_code(in.circuit.records->circuit.branch(element->second.branch).type_code)
                       .kind != 0) {
      throw UsageError(std::string(option) + ": " + name + " is a macromodel: name a member as " +
                       name + ".LABEL, the labels as for i() in cirqtool ac --help");
    } else if (element != in.circuit.elements.end()) {
      throw UsageError(std::string(option) + ": " + name +
                       " is merged with another element into one branch, which a study cannot "
                       "vary");
    } else {
      throw UsageError(std::string(option) + ": " + name +
                       " is no element of the circuit, nor a .param of its netlist");
    }
  }
  return places;
}

std::vector<NamedValue> named_values(const std::vector<VariableElement>& elements) {
  std::vector<NamedValue> out;
  for (const VariableElement& e : elements) out.push_back({e.name, e.value});
  return out;
}

// Each line of a CSV text after the first with prefix before it; the first with header.
std::string prefixed(const std::string& text, const std::string& header, const std::string& prefix,
                     bool with_header) {
  std::string out;
  std::size_t from = 0;
  for (bool first = true; from < text.size(); first = false) {
    const std::size_t end = text.find("\r\n", from);
    const std::string line =
        text.substr(from, end == std::string::npos ? std::string::npos : end - from);
    if (!first || with_header) out += (first ? header : prefix) + line + "\r\n";
    from = end == std::string::npos ? text.size() : end + 2;
  }
  return out;
}

}  // namespace

std::vector<VariableElement> variable_elements(const AcCircuit& circuit) {
  const CircuitRecord& c = circuit.records->circuit;
  std::vector<int> users(static_cast<std::size_t>(c.branch_count) + 1, 0);
  for (const auto& [name, e] : circuit.elements) ++users[static_cast<std::size_t>(e.branch)];
  std::vector<VariableElement> out;
  for (const auto& [name, e] : circuit.elements) {
    const auto j = static_cast<std::size_t>(e.branch);
    const int type = c.branch(e.branch).type_code;
    // The plain types keep their main value first; a pair its resistance first and its
    // inductance or capacitance second; a macromodel's members the model's derived values.
    const bool plain = (type >= 1 && type <= 5) || (type >= 10 && type <= 13) ||
                       (type >= AcVoltageSource && type <= CurrentControlledVoltageSource);
    const bool pair = type >= 6 && type <= 9;
    if ((plain || pair) && users[j] == 1) {
      out.push_back({name, e.branch, false, circuit.values.value1[j]});
    } else if (pair && users[j] == 2) {
      // The element's letter after its subcircuits' prefixes (X1.C3 is a capacitor).
      const bool second = name[name.rfind('.') + 1] != 'R';
      out.push_back(
          {name, e.branch, second, second ? circuit.values.value2[j] : circuit.values.value1[j]});
    }
  }
  return out;
}

// The elements a tolerance may name, and the members and parameters that an entry names in
// full (a glob such as R* means the circuit's own elements); every element a pattern names must
// be one the study can vary.
std::vector<VariableElement> toleranced_elements(const StudyRequest& request,
                                                 const AcStudyCircuit& in) {
  std::vector<VariableElement> variable = variable_elements(in.circuit);
  for (const ToleranceEntry& t : request.tolerances) {
    const std::string name = upper(t.pattern);
    const bool known = std::any_of(variable.begin(), variable.end(),
                                   [&](const VariableElement& e) { return e.name == name; });
    if (known || name.find_first_of("*?") != std::string::npos) continue;
    if (const auto member = member_of(name, in.circuit)) {
      variable.push_back(*member);
    } else if (const auto p = in.circuit.parameters.find(name);
               p != in.circuit.parameters.end() && in.circuit.elements.count(name) == 0) {
      variable.push_back({name, 0, false, p->second, true});
    }
  }
  for (const auto& [name, e] : in.circuit.elements) {
    for (const ToleranceEntry& t : request.tolerances) {
      if (glob_match(t.pattern, name)) places_of({name}, in, "--tolerance");
    }
  }
  return variable;
}

// The worst case's signs: each level's derivative by each part's value from the nominal solve,
// one more substitution per part; the other measures' (and a parameter's, and those of currents
// and impedances) from the ends.
std::vector<double> level_sensitivities(const AcStudyCircuit& in,
                                        const std::vector<VariableElement>& places,
                                        const StudyShape& shape,
                                        const std::vector<MeasureRow>& nominal_rows,
                                        const std::vector<StudyPart>& varied) {
  const std::size_t count = in.f.size();
  const std::size_t quantities = worst_case_quantities(shape);
  std::vector<double> table(varied.size() * quantities, NAN);
  const auto w = worker_for(in, !in.requests.empty());
  std::vector<AcEngine::Part> engine_parts;
  std::vector<double> nominal;
  for (std::size_t i = 0; i < varied.size(); ++i) {
    engine_parts.push_back(
        {places[i].parameter ? 0 : places[i].branch, places[i].second, varied[i].nominal});
    nominal.push_back(varied[i].nominal);
  }
  w->engine->set_parts(engine_parts);
  solve_with(*w, in, places, nominal);
  const std::vector<std::complex<double>>& d = w->engine->part_derivatives();
  const std::size_t probes = in.probes.size();
  for (std::size_t i = 0; i < varied.size(); ++i) {
    for (std::size_t p = 0; p < probes; ++p) {
      for (std::size_t k = 0; k < count; ++k) {
        const ProbeValue& v = w->values[p * count + k];
        const std::complex<double> dv = d[(i * probes + p) * count + k];
        if (!v.ok || std::abs(v.value) == 0.0) continue;
        table[i * quantities + k * probes + p] = 20.0 / std::numbers::ln10 * (dv / v.value).real();
      }
    }
  }
  // The measures that are a level or phase at their frequency, where a peak's or null's own
  // shift changes nothing to first order: solved there once more.
  for (std::size_t m = 0; m < nominal_rows.size(); ++m) {
    const MeasureRow& row = nominal_rows[m];
    const bool phase = row.measure.rfind("phase@", 0) == 0;
    const bool level =
        row.measure.rfind("gain@", 0) == 0 || row.measure == "peak" || row.measure == "min";
    const auto probe = std::find_if(in.probes.begin(), in.probes.end(),
                                    [&](const Probe& p) { return p.text == row.probe; });
    if (!(phase || level) || !row.frequency || probe == in.probes.end()) continue;
    const auto p = static_cast<std::size_t>(probe - in.probes.begin());
    SweepValues at;
    w->engine->solve({*row.frequency}, at);
    if (!at[p].ok || std::abs(at[p].value) == 0.0) continue;
    for (std::size_t i = 0; i < varied.size(); ++i) {
      const std::complex<double> r = w->engine->part_derivatives()[i * probes + p] / at[p].value;
      table[i * quantities + probes * count + m] =
          phase ? 180.0 / std::numbers::pi * r.imag() : 20.0 / std::numbers::ln10 * r.real();
    }
  }
  return table;
}

// The study's own files: the envelope, the histograms and the runs kept.
bool write_study_files(const StudyRequest& request, const ToleranceStudy& study,
                       const std::string& kept, std::ostream& err) {
  bool written = true;
  if (!request.envelope_path.empty()) {
    written = write_tool_output(request.envelope_path, study.envelope_csv(), err, err) && written;
  }
  if (!request.histograms_path.empty()) {
    written =
        write_tool_output(request.histograms_path, study.histogram_svg(), err, err) && written;
  }
  if (!request.keep_runs_path.empty()) {
    written = write_tool_output(request.keep_runs_path, kept, err, err) && written;
  }
  return written;
}

bool run_ac_tolerance(const StudyRequest& request, const AcStudyCircuit& in,
                      const std::vector<MeasureRow>& nominal_rows,
                      std::optional<ToleranceStudy>& study, std::ostream& err) {
  StudyShape shape{in.f, {}, {}};
  for (const Probe& p : in.probes) shape.probes.push_back(p.text);
  for (const MeasureRow& r : nominal_rows) shape.measures.push_back({r.measure, r.probe, r.unit});
  for (const std::string* path :
       {&request.envelope_path, &request.histograms_path, &request.keep_runs_path}) {
    if (!path->empty() && kind_of_file(*path) != CirqFileKind::Unknown) {
      throw UsageError("will not write over CIRQ's own file " + *path);
    }
  }
  std::vector<VariableElement> variable = toleranced_elements(request, in);

  // The parts come in the order of the elements handed over: the same resolution here gives
  // the place of each value the solve receives.
  std::vector<StudyPart> parts;
  if (const std::string problem =
          resolve_tolerances(request.tolerances, named_values(variable), parts);
      !problem.empty()) {
    throw UsageError(problem);
  }
  std::vector<std::string> names;
  for (const StudyPart& p : parts) names.push_back(p.name);
  const std::vector<VariableElement> places = places_of(names, in, "--tolerance");
  std::vector<std::unique_ptr<AcWorker>> workers(static_cast<std::size_t>(request.threads));
  const std::size_t count = in.f.size();
  const SolveRun solve = [&](int worker, std::int64_t, std::span<const double> values,
                             StudyOutput& out) {
    auto& w = workers[static_cast<std::size_t>(worker)];
    // The levels and phases of the runs need no derivative; the measures' root searches do.
    if (!w) w = worker_for(in, !in.requests.empty());
    solve_with(*w, in, places, values);
    for (std::size_t p = 0; p < in.probes.size(); ++p) {
      const ProbeValue* v = w->values.data() + p * count;
      const std::vector<double> phases = unwrapped_phases(v, count);
      for (std::size_t k = 0; k < count; ++k) {
        out.level_db[k * in.probes.size() + p] = v[k].ok ? level_db(v[k].value) : NAN;
        out.phase_deg[k * in.probes.size() + p] = v[k].ok ? phases[k] : NAN;
      }
    }
    for (std::size_t m = 0; m < shape.measures.size(); ++m) {
      out.measures[m] = NAN;
      for (const MeasureRow& row : w->rows) {
        if (row.measure == shape.measures[m].measure && row.probe == shape.measures[m].probe &&
            row.value) {
          out.measures[m] = *row.value;
        }
      }
    }
  };
  const SensitivityTable sensitivities = [&](const std::vector<StudyPart>& varied) {
    return level_sensitivities(in, places, shape, nominal_rows, varied);
  };
  std::string kept;
  const std::string problem = run_tolerance_study(
      request, named_values(variable), shape, solve,
      [&](std::string_view text) { kept.append(text); }, study, sensitivities);
  if (!problem.empty()) throw UsageError(problem);
  return write_study_files(request, *study, kept, err);
}

std::string tolerance_svg(const ToleranceStudy& study, const AcStudyCircuit& in,
                          const SweepValues& nominal, const std::string& title) {
  std::vector<PlotCurve> curves = ac_curves(in.probes, in.f, nominal, "");
  const std::size_t probes = in.probes.size();
  for (std::size_t p = 0; p < probes; ++p) {
    for (std::size_t k = 0; k < in.f.size(); ++k) {
      const SpreadHistogram& level = study.statistics.level_spread()[k * probes + p];
      const SpreadHistogram& phase = study.statistics.phase_spread()[k * probes + p];
      ResponsePoint low, high;
      low.frequency = high.frequency = static_cast<float>(in.f[k]);
      if (level.count() > 0 && phase.count() > 0) {
        low.level = static_cast<float>(level.min());
        high.level = static_cast<float>(level.max());
        low.phase = static_cast<float>(phase.min());
        high.phase = static_cast<float>(phase.max());
        low.unwrappedPhase = phase.min();
        high.unwrappedPhase = phase.max();
      }
      curves[p].band_low.push_back(low);
      curves[p].band_high.push_back(high);
    }
  }
  return svg_curves_plot(curves, logarithmic_sweep(in.f), title);
}

int run_ac_steps(const StudyRequest& request, const AcStudyCircuit& in, const std::string& target,
                 bool svg, const std::string& title, std::ostream& out, std::ostream& err,
                 ReportData* page) {
  const StepGrid grid(request.steps);
  std::vector<std::string> names;
  for (const StepSpec& s : grid.steps()) names.push_back(s.name);
  const std::vector<VariableElement> places = places_of(names, in, "--step");
  // A step's sweep and page hold the group delay, which the derivative gives.
  const auto w = worker_for(in, true);
  const std::string header = step_header_fields(grid);
  std::string sweep, measures;
  std::vector<PlotCurve> curves;
  for (std::int64_t run = 1; run <= grid.run_count(); ++run) {
    solve_with(*w, in, places, grid.values(run));
    const std::string prefix = step_row_fields(grid, run);
    int open = 0;
    if (!target.empty() && page) {
      add_report_step(*page, grid.label(run), in.probes, in.f, w->values, w->rows);
    } else if (!target.empty() && svg) {
      for (PlotCurve& c : ac_curves(in.probes, in.f, w->values, " " + grid.label(run))) {
        curves.push_back(std::move(c));
      }
    } else if (!target.empty()) {
      sweep += prefixed(ac_csv(in.probes, in.f, w->values, open), header, prefix, run == 1);
    }
    if (!in.requests.empty())
      measures += prefixed(measure_table(w->rows), header, prefix, run == 1);
    for (const std::string& n : w->notes) err << "cirqtool: note: run " << run << ": " << n << "\n";
  }
  if (page) {
    sweep = report_page(*page);
  } else if (svg) {
    sweep = svg_curves_plot(curves, logarithmic_sweep(in.f), title);
  }
  const bool written = target.empty() || write_tool_output(target, sweep, out, err);
  out << measures;
  return written ? EXIT_DONE : EXIT_PROBLEM;
}
