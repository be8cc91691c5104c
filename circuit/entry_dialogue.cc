// The branch entry dialogue.
#include "circuit/entry_dialogue.h"

#include <algorithm>
#include <optional>
#include <string>

#include "circuit/circuit_texts.h"
#include "common/ansi.h"
#include "common/console.h"
#include "common/help_viewer.h"
#include "common/text_format.h"

namespace {

// Bytes above 127 are taken for letters: a multiplier such as µ is written in two of them.
bool is_letter(char ch) {
  const auto u = static_cast<unsigned char>(ch);
  return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u > 127;
}

bool letters_only(std::string_view word) { return std::all_of(word.begin(), word.end(), is_letter); }

constexpr std::size_t NO_WORD_JOINS = 64;

// The blank-separated words of a line that holds no separator, joined by commas. From word
// first_joining on (counted from 0), a word made only of letters continues the word before it
// (1 k is 1k), except a last word kept apart (the name of a controlling branch). Leading blanks
// stay as typed.
FixedText<64> commas_for_blanks(const FixedText<64>& line, std::size_t first_joining,
                                bool keep_last_apart) {
  const std::string_view text = line.trimmed();
  if (text.find_first_of(",;/") != std::string_view::npos) return line;
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return line;
  std::string fields(text.substr(0, first));
  std::size_t k = first;
  for (std::size_t n = 0; k < text.size(); ++n) {
    const std::size_t end = std::min(text.find(' ', k), text.size());
    const std::string_view word = text.substr(k, end - k);
    k = std::min(text.find_first_not_of(' ', end), text.size());
    const bool last_word = k == text.size();
    const bool joins = n >= first_joining && letters_only(word) && !(keep_last_apart && last_word);
    if (n > 0 && !joins) fields += ',';
    fields += word;
  }
  return FixedText<64>(fields);
}

// Blanks around a field do not count: "R1, 1, 2" is from 1 to 2, "1m, R1" is controlled by R1.
std::string_view trimmed_field(const FixedText<48>& field) {
  std::string_view text = field.trimmed();
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  return text;
}

bool is_digit(char ch) { return ch >= '0' && ch <= '9'; }

// A node field with a blank between digits (1 2: two nodes typed in one field): the hint that
// says how to type them, else nothing.
std::optional<std::string> split_node_hint(const FixedText<48>& field) {
  const std::string_view text = trimmed_field(field);
  std::string commas(text);
  bool split = false;
  // Blanks inside the trimmed field are always followed by something else.
  for (std::size_t k = 1; k < commas.size(); ++k) {
    if (commas[k] != ' ' || !is_digit(commas[k - 1])) continue;
    const std::size_t next = commas.find_first_not_of(' ', k);
    if (!is_digit(commas[next])) continue;
    commas.replace(k, next - k, ",");
    split = true;
  }
  if (!split) return std::nullopt;
  return std::string(text) + ": one node a field, as in " + commas;
}

}  // namespace

FixedText<64> blanks_as_separators(const FixedText<64>& line) {
  return commas_for_blanks(line, NO_WORD_JOINS, false);
}

FixedText<64> value_blanks_as_separators(const FixedText<64>& line, bool ends_in_reference) {
  return commas_for_blanks(line, 1, ends_in_reference);
}

FixedText<64> read_entry_text(Console& con) {
  std::string line = con.read_raw_line(64);
  std::replace(line.begin(), line.end(), '\t', ' ');
  return FixedText<64>(line);
}

bool refuse_split_node(Console& con, const FixedText<48>& field) {
  const std::optional<std::string> hint = split_node_hint(field);
  if (hint) con.say(" " ANSI_RED " " + *hint + " " ANSI_CYAN);
  return hint.has_value();
}

namespace {

bool is_macromodel(int t) { return t >= Transformer && t <= OpAmp; }

// The type words of branches that take values: every branch type but the macromodels.
bool takes_values(int word) {
  return (word >= 1 && word < entry_word::BACK_UP && !is_macromodel(word)) ||
         word >= entry_word::FIRST_VOLTAGE_SOURCE;
}

bool begins_with_letter(const FixedText<8>& name) { return name[0] >= 'A' && name[0] <= 'Z'; }

// Types whose two values must both be given.
bool needs_both_values(int t) { return t >= InductorWithQ && t <= ParallelRL; }

}  // namespace

int typed_node(const FixedText<48>& field, const SuffixTable& suffixes) {
  return std::max<int>(0, text_to_integer(FixedText<48>(trimmed_field(field)), suffixes));
}

int recognise_type(const ConfigData& config, const FixedText<8>& nomenclature) {
  const auto matches = [&](int i) {
    const TypeWord& w = config.typeWords[static_cast<std::size_t>(i)];
    return w.word.view() == nomenclature.columns(1, 3) || w.code2.view() == nomenclature.columns(1, 2) ||
           w.code1 == nomenclature[0];
  };
  for (int i = 21; i >= 1; --i) {
    if (matches(i)) return i;
  }
  // The voltage sources only take what no earlier entry takes.
  for (int i = entry_word::LAST; i >= entry_word::FIRST_VOLTAGE_SOURCE; --i) {
    if (matches(i)) return i;
  }
  return 0;
}

EntryLine read_entry_line(const ConfigData& config, Console& con, FileSystem& files, int b) {
  for (;;) {
    con.prompt(" " ANSI_CYAN " Branch" + format_int(b, 3) + " Type, Plus-node, Minus-node: ");
    EntryLine line;
    const FixedText<64> typed = read_entry_text(con);
    line.fields = split_fields(blanks_as_separators(typed));
    line.nomenclature = typed_nomenclature(line.fields[1].view());
    const int word = recognise_type(config, line.nomenclature);
    // The values of a branch typed on its line read as at the value prompt (R1 1 2 4.7 k is
    // 4.7 kOhm); a macromodel's line holds nodes only, and a node may be a word (G).
    if (takes_values(word)) {
      line.fields = split_fields(commas_for_blanks(typed, 4, is_dependent_type(word)));
    }
    if (word == 0) {
      con.say(" " ANSI_MAGENTA " Branch type unrecognized" + message_suffix(config) +
              " " ANSI_CYAN);
      continue;
    }
    // A branch called 8 would be taken for branch number 8 wherever branches are named (del,
    // mod, a controlling branch): names begin with a letter.
    const bool names_a_type = word < entry_word::BACK_UP || word >= entry_word::FIRST_VOLTAGE_SOURCE;
    if (names_a_type && !begins_with_letter(line.nomenclature)) {
      con.say(" " ANSI_MAGENTA " Branch name must begin with a letter" + message_suffix(config) +
              " " ANSI_CYAN);
      continue;
    }
    if (word == entry_word::HELP) {
      // The viewer shows the circuit-entry help and restores the entry colours itself.
      show_help(con, files, HelpBook::Circuit);
      continue;
    }
    line.word = word == entry_word::EMPTY_END ? entry_word::END : word;
    return line;
  }
}

int element_size(int type) { return is_macromodel(type) ? group_size(static_cast<std::int16_t>(type - 13)) : 1; }

bool is_back_up_word(const ConfigData& config, const FixedText<48>& field) {
  return recognise_type(config, typed_nomenclature(field.view())) == entry_word::BACK_UP;
}

std::string value_prompt(const ConfigData& config, const FixedText<8>& nomenclature, int entry) {
  return value_prompt(nomenclature, config.promptTable[static_cast<std::size_t>(entry)]);
}

std::string value_prompt(const FixedText<8>& nomenclature, const FixedText<48>& text) {
  // The prompt text begins with its control character, a blank: " RLOAD Resistance, Ohm: ".
  return " " + std::string(nomenclature.trimmed()) + std::string(text.trimmed()) + " ";
}

bool enter_element(const ConfigData& config, Console& con, const EntryLine& line, int b, bool inserting,
                   MemberGroup& members) {
  const auto t = static_cast<std::int16_t>(line.word);
  if (is_macromodel(t)) {
    return enter_macromodel(config, con, t, line.nomenclature, line.fields, b, members);
  }
  Branch& branch = members[0];
  branch.type_code = t;
  branch.nomenclature = line.nomenclature;
  branch.dep_nomenclature.clear();
  branch.dep_ref = 1;  // a dependent branch gets its reference with its values

  // Nodes typed on the entry line are its fields 2 and 3; a line asked for holds them in
  // fields 1 and 2. Either way, fields 4 and 5 of that line may carry the values.
  const Fields* nodes = &line.fields;
  int first_node_field = 2;
  Fields asked;
  bool from_entry_line = !line.fields[2].blank() && !line.fields[3].blank();
  for (;;) {
    if (!from_entry_line) {
      con.prompt(" " ANSI_CYAN " Branch" + format_int(b, 3) + " Type \"" +
                 std::string(line.nomenclature.trimmed()) + "\" Plus-node, Minus-node: ");
      asked = split_fields(blanks_as_separators(read_entry_text(con)));
      nodes = &asked;
      first_node_field = 1;
    }
    from_entry_line = false;
    if (refuse_split_node(con, (*nodes)[first_node_field]) || refuse_split_node(con, (*nodes)[first_node_field + 1])) {
      continue;
    }
    const int plus = typed_node((*nodes)[first_node_field], config.suffixes);
    const int minus = typed_node((*nodes)[first_node_field + 1], config.suffixes);
    if (plus > MAX_NODES || minus > MAX_NODES) {
      con.say(std::string(circuit_texts::NODE_ABOVE_56) + message_suffix(config) + " " ANSI_CYAN);
      continue;
    }
    if (plus == minus && !inserting) {
      con.say(" " ANSI_RED " Entered Nodes may not be equal" + message_suffix(config) +
              " " ANSI_CYAN);
      continue;
    }
    branch.plus_node = static_cast<std::int16_t>(plus);
    branch.minus_node = static_cast<std::int16_t>(minus);
    break;
  }
  return enter_values(config, con, t, nodes, branch);
}

bool enter_values(const ConfigData& config, Console& con, int t, const Fields* given, Branch& branch) {
  bool from_given = given != nullptr && !(*given)[4].blank();
  for (;;) {
    FixedText<48> first, second;
    if (from_given) {
      first = (*given)[4];
      second = (*given)[5];
    } else {
      con.say(circuit_texts::ENTRY_COLOURS);
      con.prompt(value_prompt(branch.nomenclature, config.value_prompt_text(t)));
      const Fields f = split_fields(value_blanks_as_separators(read_entry_text(con), is_dependent_type(t)));
      // The back-up word is the way out of a value prompt.
      if (is_back_up_word(config, f[1])) return false;
      first = f[1];
      second = f[2];
    }
    from_given = false;
    const NumberReading reading1 = read_number(first, config.suffixes);
    // For a dependent branch the second field is the controlling branch's reference: its
    // letters are a name, but its value as a number still counts in the zero test (a name
    // without digits reads as zero).
    const NumberReading reading2 = read_number(second, config.suffixes);
    if (!number_accepted(con, reading1.letters, reading1.note)) continue;
    if (!is_dependent_type(t) && !number_accepted(con, reading2.letters, reading2.note)) continue;
    const float value1 = reading1.value;
    const float value2 = reading2.value;
    if (is_dependent_type(t) && second.blank()) {
      con.say(" " ANSI_RED "No dependent branch entry" + message_suffix(config));
      continue;
    }
    // A voltage source of 0 V is a short that carries a current to sense: it may be zero.
    const bool may_be_zero = t == AcVoltageSource || t == DcVoltageSource;
    if ((value1 == 0.0f && value2 == 0.0f && !may_be_zero) ||
        (needs_both_values(t) && (value1 == 0.0f || value2 == 0.0f))) {
      con.say(std::string(circuit_texts::CAUTION_ZERO_VALUES) + message_suffix(config));
      continue;
    }
    branch.value1 = value1;
    branch.value2 = value2;
    if (is_dependent_type(t)) {
      branch.dep_nomenclature = trimmed_field(second);
      branch.dep_ref = PENDING_REF;
    }
    return true;
  }
}
