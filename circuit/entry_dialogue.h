// The dialogue that enters one branch or macromodel, shared by list entry, ins and mod.
#ifndef CIRQ_CIRCUIT_ENTRY_DIALOGUE_H
#define CIRQ_CIRCUIT_ENTRY_DIALOGUE_H

#include <cstdint>
#include <string>

#include "circuit/circuit_record.h"
#include "circuit/macromodels.h"
#include "common/config_image.h"
#include "common/number_entry.h"

class Console;
class FileSystem;

// TypeWordTable entries with an action of their own (1..17 and 22..25 name the branch types).
namespace entry_word {
constexpr int BACK_UP = 18;
constexpr int HELP = 19;
constexpr int END = 20;
constexpr int EMPTY_END = 21;  // the empty line ends entry as well
constexpr int FIRST_VOLTAGE_SOURCE = 22;
constexpr int LAST = 25;
}  // namespace entry_word

// A line typed as the fields of other programs' netlists, R1 1 2 10k: when it holds no
// separator, its blanks between fields are taken for commas. Leading blanks stay as typed.
// For the entry line and the node lines asked for after it ("1 2" is nodes 1 and 2, not 12).
FixedText<64> blanks_as_separators(const FixedText<64>& line);
// The same for a value prompt, where a word made only of letters continues the number before it
// (1 k is 1k, 4.7 nF is 4.7nF); a controlling branch's name at the end stays a field of its own.
FixedText<64> value_blanks_as_separators(const FixedText<64>& line, bool ends_in_reference);

// A line typed during entry (64 characters), its tabs taken for blanks.
FixedText<64> read_entry_text(Console& con);

// A node field with a blank between digits (1 2: two nodes typed in one field) is refused with
// a red line that says how to type them ("1 2: one node a field, as in 1,2"): true then.
bool refuse_split_node(Console& con, const FixedText<48>& field);

// A typed node number: blanks around it do not count; a field that does not then begin with a
// digit is node 0 (G, -3).
int typed_node(const FixedText<48>& field, const SuffixTable& suffixes);

// The TypeWordTable entry a nomenclature names, tried from entry 21 down to 1 and then from 25
// down to 22: its word on the first 3 characters, its 2-character code on the first 2, or its
// 1-character code on the first. 0 when none matches.
int recognise_type(const ConfigData& config, const FixedText<8>& nomenclature);

// An answer to the branch prompt: a branch type 1..17 or 22..25, BACK_UP or END, the nomenclature typed
// (first field, 8 characters, letters upper-cased) and the fields of the line.
struct EntryLine {
  int word = 0;
  FixedText<8> nomenclature;
  Fields fields;
};

// Prompts " Branch nnn Type, Plus-node, Minus-node: " for branch b until the answer names a type,
// a back-up or an end. An unrecognised word is answered and asked again; help is shown (the
// circuit-entry help) and asked again.
EntryLine read_entry_line(const ConfigData& config, Console& con, FileSystem& files, int b);

// Members of an element of a branch type: 1 for a branch, the group size for a macromodel.
int element_size(int type);

// True when a typed field is the back-up word of the type-word table.
bool is_back_up_word(const ConfigData& config, const FixedText<48>& field);
// A value prompt (PromptTable entry) headed by the branch's name: " RLOAD Resistance, Ohm: ".
std::string value_prompt(const ConfigData& config, const FixedText<8>& nomenclature, int entry);
// The same for a prompt text of its own (the voltage sources' prompts).
std::string value_prompt(const FixedText<8>& nomenclature, const FixedText<48>& text);

// Enters the element named by the entry line as branch b (b is its first member): nodes and
// values of a branch of type 1..13 or 22..25, or the macromodel dialogue. inserting skips the test for
// equal nodes. The members are left in members[0..element_size - 1]; the record is not touched.
// False when the back-up word was typed at a value prompt: the element is abandoned.
bool enter_element(const ConfigData& config, Console& con, const EntryLine& line, int b, bool inserting,
                   MemberGroup& members);

// The value prompt of base type t (1..13, 22..25) and its answer, asked until it is acceptable,
// into value1, value2 and, for the dependent types 12, 13, 24 and 25, the typed reference (dep_nomenclature,
// dep_ref pending). The values come from fields 4 and 5 of the given line when its field 4 is
// not blank; given may be null. False when the back-up word was typed at the value prompt.
bool enter_values(const ConfigData& config, Console& con, int t, const Fields* given, Branch& branch);

#endif  // CIRQ_CIRCUIT_ENTRY_DIALOGUE_H
