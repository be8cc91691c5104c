// Reading the option texts of a tolerance study.
#include "tool/studies/study_options.h"

#include <sched.h>

#include <cctype>
#include <charconv>
#include <cmath>

#include "tool/import/spice_cards.h"

namespace {

// Turns the option texts of a tolerance study into entries, limits, counts and a seed, and returns
// a message where a text is wrong. List options are cut by split_list and then split_pair; numbers
// other than the seed go through option_number, which checks the form before spice_number converts
// it. Tolerances take two steps: read_tolerances only parses, and resolve_tolerances then matches
// the patterns against the elements. The list readers clear their output first, but after an error
// it can still hold the items before the bad one.
std::string_view trimmed(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
    text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
    text.remove_suffix(1);
  return text;
}

// The cast to unsigned char is needed because toupper is undefined for negative char values other
// than EOF.
char upper(char ch) { return static_cast<char>(std::toupper(static_cast<unsigned char>(ch))); }

bool digit(char ch) { return std::isdigit(static_cast<unsigned char>(ch)) != 0; }

// NAME=VALUE, NAME not empty.
bool split_pair(std::string_view item, std::string& name, std::string_view& value) {
  // Cutting at the last '=' keeps an earlier one in the name: "a=b=1%" gives "a=b" and "1%". The
  // value may be empty, and it is a view into item, so item must outlive it.
  const std::size_t eq = item.rfind('=');
  if (eq == std::string_view::npos) return false;
  name = std::string(trimmed(item.substr(0, eq)));
  value = trimmed(item.substr(eq + 1));
  return !name.empty();
}

}  // namespace

// Steps over a sign, digits with at most one point, an exponent and then letters, and refuses
// whatever is left: "2k2" stops at its second 2. Text without digits can pass these checks, so
// whether it is a number is left to spice_number.
std::optional<double> option_number(std::string_view text) {
  text = trimmed(text);
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  int points = 0;
  while (i < text.size() && (digit(text[i]) || text[i] == '.')) points += text[i++] == '.';
  if (points > 1) return std::nullopt;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    // Looks ahead with j, so that an e without digits after it is left in place and read as the
    // start of the unit.
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    if (j < text.size() && digit(text[j])) {
      while (j < text.size() && digit(text[j])) ++j;
      i = j;
    }
  }
  for (; i < text.size(); ++i) {
    if (!std::isalpha(static_cast<unsigned char>(text[i]))) return std::nullopt;
  }
  return spice_number(text);
}

std::vector<std::string> split_list(std::string_view text) {
  std::vector<std::string> items;
  int depth = 0;
  std::size_t from = 0;
  // Runs one step past the end so that the last item is closed as well. Empty text therefore gives
  // one empty item, and "a," gives "a" and an empty one.
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] == '(') ++depth;
    // A stray ')' must not take the depth below 0, or the commas after it would no longer split.
    if (i < text.size() && text[i] == ')' && depth > 0) --depth;
    if (i == text.size() || (text[i] == ',' && depth == 0)) {
      items.emplace_back(trimmed(text.substr(from, i - from)));
      from = i + 1;
    }
  }
  return items;
}

bool glob_match(std::string_view pattern, std::string_view name) {
  // The classic two-pointer match: on a mismatch after a *, let the * take one more character.
  std::size_t p = 0, n = 0, star = std::string_view::npos, resume = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || upper(pattern[p]) == upper(name[n]))) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      // The * first stands for no characters; resume remembers where in the name its run would
      // begin to grow. For "R*1" against "R11", the first 1 matches too early, so the * takes it
      // and the second 1 ends the match.
      star = p++;
      resume = n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // The name is used up here, so the pattern matches only if nothing but stars was left of it.
  return p == pattern.size();
}

std::string read_tolerances(std::string_view text, std::vector<ToleranceEntry>& entries) {
  entries.clear();
  for (const std::string& item : split_list(text)) {
    ToleranceEntry entry;
    std::string_view amount;
    if (!split_pair(item, entry.pattern, amount)) {
      return "--tolerance: \"" + item + "\" is not PATTERN=TOL";
    }
    // The percent sign has to come off first, since option_number would refuse it. "5 %" leaves "5
    // ", which is trimmed there and ends as 0.05.
    entry.relative = !amount.empty() && amount.back() == '%';
    if (entry.relative) amount.remove_suffix(1);
    const auto value = option_number(amount);
    if (!value || *value < 0.0) {
      return "--tolerance: \"" + item + "\" needs a percentage or an absolute value not below 0";
    }
    entry.amount = entry.relative ? *value / 100.0 : *value;
    entries.push_back(entry);
  }
  return "";
}

std::string resolve_tolerances(const std::vector<ToleranceEntry>& entries,
                               const std::vector<NamedValue>& elements,
                               std::vector<StudyPart>& parts) {
  parts.clear();
  // The patterns are checked in a pass of their own, so one that later entries override everywhere
  // still counts as matched.
  for (const ToleranceEntry& entry : entries) {
    bool matched = false;
    for (const NamedValue& element : elements)
      matched = matched || glob_match(entry.pattern, element.name);
    if (!matched) return "--tolerance: " + entry.pattern + " matches no element";
  }
  for (const NamedValue& element : elements) {
    const ToleranceEntry* last = nullptr;
    for (const ToleranceEntry& entry : entries) {
      // No break here, because the last match wins: "R*=5%,R1=1%" gives R1 1 %, while the reverse
      // order gives it 5 %.
      if (glob_match(entry.pattern, element.name)) last = &entry;
    }
    if (last == nullptr) continue;
    // The magnitude keeps the tolerance positive for a negative value: -200 at 5 % gives 10. An
    // override such as "R1=0" takes R1 out of the study again.
    const double tolerance =
        last->relative ? last->amount * std::fabs(element.value) : last->amount;
    if (tolerance > 0.0) parts.push_back({element.name, element.value, tolerance});
  }
  return "";
}

std::string read_limits(std::string_view text, std::vector<StudyLimit>& limits) {
  limits.clear();
  for (const std::string& item : split_list(text)) {
    StudyLimit limit;
    std::string name;
    std::string_view range;
    const std::size_t dots = item.find("..");
    // The name may hold '=' only inside a probe's parentheses; the range follows the last one.
    if (!split_pair(item, name, range) || dots == std::string::npos || dots < item.rfind('=')) {
      return "--limits: \"" + item + "\" is not NAME=LOW..HIGH";
    }
    const std::size_t colon = name.find(':');
    // Without a colon substr takes the whole name. Only the first colon splits, so a probe may
    // hold more of them.
    limit.measure = name.substr(0, colon);
    if (colon != std::string::npos) limit.probe = name.substr(colon + 1);
    const std::size_t split = range.find("..");
    const std::string_view low = trimmed(range.substr(0, split));
    const std::string_view high = trimmed(range.substr(split + 2));
    const auto low_value = option_number(low);
    const auto high_value = option_number(high);
    // An empty bound is accepted as left out; only one with text that is not a number is an error.
    if ((!low.empty() && !low_value) || (!high.empty() && !high_value) || limit.measure.empty()) {
      return "--limits: \"" + item + "\" is not NAME=LOW..HIGH";
    }
    if (low_value) limit.low = *low_value;
    if (high_value) limit.high = *high_value;
    if (limit.low > limit.high)
      return "--limits: \"" + item + "\" has its low bound above its high one";
    limits.push_back(limit);
  }
  return "";
}

std::string read_distribution(std::string_view text, Distribution& distribution) {
  // The match is exact, so "Uniform" or a blank around the word is refused, and distribution then
  // stays as it was.
  if (text == "uniform") {
    distribution = Distribution::Uniform;
  } else if (text == "gauss") {
    distribution = Distribution::Gauss;
  } else {
    return "--distribution: \"" + std::string(text) + "\" is neither uniform nor gauss";
  }
  return "";
}

std::string read_count(std::string_view text, std::int64_t most, std::int64_t& count) {
  const auto value = option_number(text);
  // Range and wholeness are tested on the double before the cast, as converting one that is out of
  // range is undefined. NaN fails the comparison with its floor. The message names no option, so
  // the caller has to say which one it concerns.
  if (!value || *value < 1.0 || *value > static_cast<double>(most) ||
      *value != std::floor(*value)) {
    return "\"" + std::string(text) + "\" is not a whole number from 1 to " + std::to_string(most);
  }
  count = static_cast<std::int64_t>(*value);
  return "";
}

std::string read_seed(std::string_view text, std::uint64_t& seed) {
  // Read as an integer because a double cannot hold every whole number above 2^53. The end pointer
  // check refuses "12x", but seed is already 12 by then, so it must not be used after an error.
  const auto result = std::from_chars(text.data(), text.data() + text.size(), seed);
  if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size()) {
    return "--seed: \"" + std::string(text) +
           "\" is not a whole number from 0 to 18446744073709551615";
  }
  return "";
}

int usable_cpu_count() {
  cpu_set_t set;
  CPU_ZERO(&set);
  // Process id 0 asks about the calling thread. The call can fail, for instance where the kernel's
  // CPU mask is larger than cpu_set_t, and one thread is then the fallback.
  if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
  const int count = CPU_COUNT(&set);
  return count > 0 ? count : 1;
}
