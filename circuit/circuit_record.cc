// Type codes of branches and macromodel members.
#include "circuit/circuit_record.h"

std::int16_t group_size(std::int16_t kind) {
  static constexpr std::int16_t SIZE[5] = {1, 4, 3, 4, 5};
  // An unknown kind counts as a single branch, which also keeps the index inside the table.
  return kind >= 0 && kind <= 4 ? SIZE[kind] : 1;
}

// For code 1213 at branch 3 the position is 2, giving 1.
int group_start(const CircuitRecord& c, int j) { return j - split_type_code(c.branch(j).type_code).position; }

FixedText<8> typed_nomenclature(std::string_view typed) {
  FixedText<8> name(typed.substr(0, 8));
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (name[i] >= 'a' && name[i] <= 'z') name[i] = static_cast<char>(name[i] - 'a' + 'A');
  }
  return name;
}
