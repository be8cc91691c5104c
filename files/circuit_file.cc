// Circuit files.
#include "files/circuit_file.h"

#include <array>

#include "circuit/circuit_check.h"
#include "common/ansi.h"
#include "common/atomic_file.h"
#include "common/console.h"
#include "common/platform.h"
#include "files/file_dialogue.h"
#include "files/file_records.h"

namespace {

// Converts a circuit to and from its text file and runs the read and write commands around that.
// Reading goes from the file dialogue through parse_circuit_file into a copy, which replaces the
// circuit in memory only when every field, reference and macromodel has passed; circuit_check then
// runs on the result. Writing formats the circuit in the same fixed-width columns that the parser
// reads, so the two functions have to change together. Both commands take the circuit's name from
// the file's and clear the changed flag once they succeed.
constexpr int HEADER_LENGTH = 84;
// The lengths are the sums of the field widths: 6 + 8 + 4 + 3 + 15 + 15 + 5 = 56 for a branch, and
// six fields of 6 plus 48 of remarks = 84 for the header.
constexpr int BRANCH_LENGTH = 56;
constexpr int VALUE_WIDTH = 15;
constexpr int VALUE_DECIMALS = 7;

// The member codes of each macromodel kind in position order, and what each member refers to:
// ONE for an ordinary member, otherwise the offset of the referred member from the group start.
constexpr int ONE = -1;
// Kinds with fewer than five members leave zeros at the end, so loops over a layout must stop at
// group_size(). The table is indexed by kind, which starts at 1, hence the empty first entry.
struct GroupLayout {
  std::array<std::int16_t, 5> code;
  std::array<int, 5> reference;
};
constexpr std::array<GroupLayout, 5> GROUPS = {{
    {},
    {{1003, 1103, 1213, 1313}, {ONE, ONE, 1, 0}},
    {{2015, 2115, 2215}, {ONE, ONE, ONE}},
    {{3001, 3102, 3213, 3301}, {ONE, ONE, 0, ONE}},
    {{4001, 4101, 4201, 4312, 4412}, {ONE, ONE, ONE, 0, 1}},
}};

// Splits the code into kind and position, then compares it with the table, so a code with a
// plausible kind and position but wrong last digits is refused. The range tests come first because
// both parts serve as indexes.
bool is_member_code(std::int16_t code) {
  if (code < 100) return false;
  const SplitCode sc = split_type_code(code);
  if (sc.kind < 1 || sc.kind > 4 || sc.position >= group_size(sc.kind)) return false;
  return GROUPS[sc.kind].code[sc.position] == code;
}

std::optional<LayoutError> at(int branch, std::string reason) { return LayoutError{branch + 1, std::move(reason)}; }

// A branch entered by itself: its reference and, for the types that divide by them, its values.
std::optional<LayoutError> check_single(const Branch& b, int j) {
  const int type = b.type_code;
  const int ref = b.dep_ref;
  if (is_dependent_type(type)) {
    // The two special values count with one sign only: 250 and -255 pass, -250 and 255 do not. The
    // upper bound is MAX_BRANCHES, not the number of branches in this file.
    const bool proper = (ref >= 1 && ref <= MAX_BRANCHES) || (ref <= -1 && ref >= -MAX_BRANCHES) ||
                        ref == PENDING_REF || ref == -DELETED_REF;
    if (!proper) {
      return at(j, "the controlling branch " + std::to_string(ref) +
                       " is none of 1 to 204 (negative when open), 250 or -255");
    }
    return std::nullopt;
  }
  if (ref != 1 && ref != -1) {
    return at(j, "the reference of a type " + std::to_string(type) + " branch is " + std::to_string(ref) +
                     ", not 1 or -1");
  }
  // Relies on the types from InductorWithQ to ParallelRL being numbered without a gap; a type
  // inserted between them would come under this rule too.
  if (type >= InductorWithQ && type <= ParallelRL && (b.value1 == 0.0f || b.value2 == 0.0f)) {
    return at(j, "a type " + std::to_string(type) + " branch needs both values non-zero");
  }
  return std::nullopt;
}

// A macromodel starting at branch j: every member there, in order, with one nomenclature, one
// open or closed state and the references its kind prescribes.
std::optional<LayoutError> check_group(const CircuitRecord& c, int j) {
  const SplitCode first = split_type_code(c.branch(j).type_code);
  // The caller steps over whole groups, so a later member met here has no group in front of it.
  if (first.position != 0) {
    return at(j, "macromodel member " + std::to_string(c.branch(j).type_code) +
                     " does not follow the members before it");
  }
  const int size = group_size(first.kind);
  const GroupLayout& layout = GROUPS[first.kind];
  // The first member decides for the group: the others must carry the same sign in their
  // references.
  const bool open = is_open(c.branch(j));
  // Must come before the loop, which reads all the members. With 204 branches, a group of 4
  // starting at 203 would end at 206, and is reported as having 2 of its 4 members.
  if (j + size - 1 > c.branch_count) {
    return at(j, "the macromodel starting here has " + std::to_string(c.branch_count - j + 1) + " of its " +
                     std::to_string(size) + " members");
  }
  for (int i = 0; i < size; ++i) {
    const Branch& m = c.branch(j + i);
    if (m.type_code != layout.code[i]) {
      return at(j + i, "type code " + std::to_string(m.type_code) + " where macromodel member " +
                           std::to_string(layout.code[i]) + " belongs");
    }
    if (!(m.nomenclature == c.branch(j).nomenclature)) {
      return at(j + i, "the macromodel member's name differs from its group's");
    }
    // References within a group are absolute branch numbers. A kind 1 group starting at branch 10
    // must hold 1, 1, 11, 10, or -1, -1, -11, -10 when open.
    const int magnitude = layout.reference[i] == ONE ? 1 : j + layout.reference[i];
    const int expected = open ? -magnitude : magnitude;
    if (m.dep_ref != expected) {
      return at(j + i, "the macromodel member's reference is " + std::to_string(m.dep_ref) + ", not " +
                           std::to_string(expected));
    }
  }
  return std::nullopt;
}

}  // namespace

std::string format_circuit_file(const CircuitRecord& c) {
  std::string out;
  out += integer_field(c.branch_count, 6);
  const TimeStamp& t = c.circuit_stamp;
  for (const long field : {t.hour, t.minute, t.day, t.month, t.year}) out += integer_field(field, 6);
  out += printable_text(c.remarks.view());
  out += LINE_END;
  for (int j = 1; j <= c.branch_count; ++j) {
    const Branch& b = c.branch(j);
    out += integer_field(b.type_code, 6);
    out += printable_text(b.nomenclature.view());
    out += integer_field(b.plus_node, 4);
    out += integer_field(b.minus_node, 3);
    out += real32_field(b.value1, VALUE_WIDTH, VALUE_DECIMALS);
    out += real32_field(b.value2, VALUE_WIDTH, VALUE_DECIMALS);
    out += integer_field(b.dep_ref, 5);
    out += LINE_END;
  }
  return out;
}

// Fills c as it goes, so an error in a branch leaves it partly overwritten; callers should pass a
// copy. Fields that the file does not hold, such as the circuit name, are left as they were.
std::optional<LayoutError> parse_circuit_file(std::string_view content, CircuitRecord& c) {
  const std::vector<std::string_view> lines = split_lines(content);
  if (lines.empty()) return LayoutError{1, "the file is empty"};

  FieldReader header(lines[0], 1, HEADER_LENGTH);
  // The range keeps the count within the branch table, but it may be used only after header.ok()
  // has been asked below.
  const std::int16_t count = header.integer(6, "the branch count", 0, MAX_BRANCHES);
  TimeStamp stamp;
  stamp.hour = header.integer(6, "the hour of the time stamp", INT16_LOW, INT16_HIGH);
  stamp.minute = header.integer(6, "the minute of the time stamp", INT16_LOW, INT16_HIGH);
  stamp.day = header.integer(6, "the day of the time stamp", INT16_LOW, INT16_HIGH);
  stamp.month = header.integer(6, "the month of the time stamp", INT16_LOW, INT16_HIGH);
  stamp.year = header.integer(6, "the year of the time stamp", INT16_LOW, INT16_HIGH);
  const std::string_view remarks = header.text(48, "the remark line");
  if (!header.ok()) return header.error();

  const int present = static_cast<int>(lines.size()) - 1;
  if (present < count) {
    return LayoutError{present + 2, "missing: the file ends after " + std::to_string(present) + " of its " +
                                        std::to_string(count) + " branches"};
  }
  if (present > count) {
    return LayoutError{count + 2, "a line beyond the " + std::to_string(count) + " branches the file counts"};
  }

  c.branch_count = count;
  c.circuit_stamp = stamp;
  c.remarks = remarks;
  for (int j = 1; j <= count; ++j) {
    FieldReader line(lines[static_cast<std::size_t>(j)], j + 1, BRANCH_LENGTH);
    Branch b;
    b.type_code = line.integer(6, "the type code", INT16_LOW, INT16_HIGH);
    b.nomenclature = line.text(8, "the branch name");
    b.plus_node = line.integer(4, "the plus node", 0, MAX_NODES);
    b.minus_node = line.integer(3, "the minus node", 0, MAX_NODES);
    b.value1 = line.real32(VALUE_WIDTH, "the first value");
    b.value2 = line.real32(VALUE_WIDTH, "the second value");
    b.dep_ref = line.integer(5, "the reference", INT16_LOW, INT16_HIGH);
    if (!line.ok()) return line.error();
    // Not stored: the check pass names the controlling branches again.
    if (b.dep_ref == -DELETED_REF) b.dep_nomenclature = "<none>";
    c.branch(j) = b;
  }

  // A second pass, because a macromodel can be checked only when its later members are loaded.
  // Each step moves past what was checked, one branch or a whole group, so members are never
  // judged by themselves.
  for (int j = 1; j <= count;) {
    const Branch& b = c.branch(j);
    if (is_single_type(b.type_code)) {
      if (auto error = check_single(b, j)) return error;
      ++j;
    } else if (is_member_code(b.type_code)) {
      if (auto error = check_group(c, j)) return error;
      j += group_size(split_type_code(b.type_code).kind);
    } else {
      return at(j, "type code " + std::to_string(b.type_code) + " is not a branch type");
    }
  }
  return std::nullopt;
}

void read_circuit_file(const FileRecords& s, Console& con, Platform& sys) {
  std::string content;
  if (!read_through_dialogue(s, con, sys.files(), FileKind::Circuit, content)) return;
  // Starts from the current circuit to keep what the file does not store, and protects that
  // circuit from a file that fails halfway.
  CircuitRecord read = s.circuit;
  if (const auto error = parse_circuit_file(content, read)) {
    report_layout_error(s.files, s.config, con, FileKind::Circuit, *error);
    return;
  }
  read.circuit_name = s.files.fileStem;
  s.circuit = read;
  con.say(" " ANSI_CYAN " New " + s.config.fileKindWord[1].str() +
          " read in, displaces old one...");
  // Runs after the new circuit is in place, since the check works on the session's records and not
  // on the local copy.
  circuit_check(s.editing(), EditMode::FileRead).write_to(con);
  s.change.circuitChanged = false;
}

// The name and the changed flag are touched only after the write has succeeded, so a cancelled
// dialogue or a failed write leaves the circuit marked as it was.
void write_circuit_file(const FileRecords& s, Console& con, Platform& sys) {
  AtomicFile file(sys.files());
  if (!open_through_dialogue(s, con, FileKind::Circuit, file)) return;
  if (!finish_writing(s.files, con, file, format_circuit_file(s.circuit))) return;
  s.circuit.circuit_name = s.files.fileStem;
  s.change.circuitChanged = false;
}
