// Reading the study's options off the command line.
#include "tool/studies/study_request.h"

namespace {

// Turns the parsed command line into a StudyRequest and throws UsageError at the first problem.
// The option readers report through a string, empty for success, which refuse_if and count_option
// turn into that exception. Steps and tolerances are read first, because the checks after them
// depend on which study was asked for. Limits are matched separately by check_limits, which needs
// the shape's measure rows and returns its message instead of throwing.
void refuse_if(const std::string& problem) {
  if (!problem.empty()) throw UsageError(problem);
}

// The message of read_count names no option, so the name is put in front here.
std::int64_t count_option(const char* option, const std::string& text, std::int64_t most) {
  std::int64_t count = 0;
  const std::string problem = read_count(text, most, count);
  if (!problem.empty()) throw UsageError(std::string(option) + ": " + problem);
  return count;
}

}  // namespace

// --step alone has the second flag and is read through values(), as it may be given more than
// once. --worst-case takes no value and is only tested for presence.
std::vector<OptionForm> study_option_forms() {
  return {{"--step", true, true}, {"--tolerance", true},    {"--runs", true},
          {"--seed", true},       {"--distribution", true}, {"--worst-case", false},
          {"--threads", true},    {"--limits", true},       {"--envelope", true},
          {"--histograms", true}, {"--keep-runs", true}};
}

StudyRequest read_study_request(const ParsedArguments& args) {
  StudyRequest r;
  for (const std::string& text : args.values("--step")) {
    StepSpec step;
    refuse_if(read_step(text, step));
    r.steps.push_back(step);
  }
  if (r.steps.size() > 2) throw UsageError("--step: at most two steps make a grid");
  if (const std::string* text = args.value("--tolerance")) {
    refuse_if(read_tolerances(*text, r.tolerances));
    if (r.tolerances.empty()) throw UsageError("--tolerance names no part");
  }
  if (r.stepped() && r.toleranced())
    throw UsageError("--step and --tolerance are separate studies: give one of them");
  // --threads is missing from this list, so it is accepted without --tolerance.
  for (const char* option : {"--runs", "--seed", "--distribution", "--worst-case", "--limits",
                             "--envelope", "--histograms", "--keep-runs"}) {
    if (args.has(option) && !r.toleranced())
      throw UsageError(std::string(option) + " needs --tolerance");
  }
  if (const std::string* text = args.value("--runs"))
    r.runs = count_option("--runs", *text, MAX_RUNS);
  if (const std::string* text = args.value("--seed")) refuse_if(read_seed(*text, r.seed));
  if (const std::string* text = args.value("--distribution"))
    refuse_if(read_distribution(*text, r.distribution));
  if (const std::string* text = args.value("--limits")) refuse_if(read_limits(*text, r.limits));
  // The default, replaced only if --threads is given.
  r.threads = usable_cpu_count();
  if (const std::string* text = args.value("--threads")) {
    r.threads = static_cast<int>(count_option("--threads", *text, MAX_THREADS));
  }
  r.worst_case = args.has("--worst-case");
  if (const std::string* path = args.value("--envelope")) r.envelope_path = *path;
  if (const std::string* path = args.value("--histograms")) r.histograms_path = *path;
  if (const std::string* path = args.value("--keep-runs")) r.keep_runs_path = *path;
  return r;
}

std::string check_limits(const std::vector<StudyLimit>& limits, const StudyShape& shape) {
  for (const StudyLimit& limit : limits) {
    bool found = false;
    for (const StudyMeasure& row : shape.measures) {
      // Names are compared as text: a limit on gain@1000 does not match a row gain@1k. A limit
      // without a probe is satisfied by any row of its measure.
      found = found ||
              (row.measure == limit.measure && (limit.probe.empty() || row.probe == limit.probe));
    }
    if (!found) {
      return "--limits: " + limit.measure + (limit.probe.empty() ? "" : ":" + limit.probe) +
             " is no measure row asked for";
    }
  }
  return "";
}
