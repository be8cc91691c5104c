// The named regions of the configuration image and the parser of its source text.
#include "config_tool/config_source.h"

#include <map>
#include <set>
#include <sstream>

#include "common/config_layout.h"

namespace cl = config_layout;

namespace {

// Turns the source text of the configuration image into its bytes, one assignment line at a time.
// build_image_from_source blanks the buffer and hands each line to an ImageBuilder, which splits
// it into a name, an optional index and quoted texts, then writes them where regions() or the type
// word tables say. The builder records what was given, so that after the last line it can report a
// gap, and it holds the banner variants back until the banner rows are in place. Problems travel
// up as texts, an empty one meaning success, and the first one ends the run.
struct Region {
  std::size_t offset;
  std::size_t width;
  std::size_t count;   // entries 1..count for a table, 0 for a single text
  std::size_t stride;  // distance between entries
};

const std::map<std::string, Region>& regions() {
  // Built once, on the first call. The map is sorted by name, so missing() reports gaps in
  // alphabetical order, not in the order written here. A stride larger than the width leaves bytes
  // that no line fills: unit entries are 3 wide and 4 apart, so the fourth byte keeps its initial
  // blank.
  static const std::map<std::string, Region> table = {
      {"prompt", {cl::PROMPT_TABLE, cl::PROMPT_WIDTH, cl::PROMPT_COUNT, cl::PROMPT_WIDTH}},
      {"unit", {cl::UNIT_LABELS, 3, cl::UNIT_LABEL_COUNT, 4}},
      {"prompt_text", {cl::PROMPT_TEXT, 8, 0, 0}},
      {"printer_prompt_text", {cl::PRINTER_PROMPT_TEXT, 8, 0, 0}},
      {"warning_word", {cl::WARNING_WORD, 8, 0, 0}},
      {"file_kind", {cl::FILE_KIND_WORDS, 8, 3, 8}},
      {"progress_characters", {cl::WORK_TEXT, 8, 0, 0}},
      {"suffix_letters", {cl::WORK_TEXT + 10, 11, 0, 0}},
      {"suffix_power", {cl::SUFFIX_POWERS, 4, cl::SUFFIX_COUNT, 4}},
      {"display_threshold", {cl::DISPLAY_THRESHOLDS, 6, cl::SUFFIX_COUNT, 6}},
      {"degrees_per_radian", {cl::CONSTANTS, cl::CONSTANT_WIDTH, 0, 0}},
      {"full_turn", {cl::CONSTANTS + cl::CONSTANT_WIDTH, cl::CONSTANT_WIDTH, 0, 0}},
      {"quarter_turn", {cl::CONSTANTS + 2 * cl::CONSTANT_WIDTH, cl::CONSTANT_WIDTH, 0, 0}},
      {"plot_range_default", {cl::CONSTANTS + 3 * cl::CONSTANT_WIDTH, cl::CONSTANT_WIDTH, 0, 0}},
      {"plot_row_template", {cl::PLOT_ROW_TEMPLATE, cl::PLOT_WIDTH, 0, 0}},
      {"plot_ruler", {cl::PLOT_RULER, cl::PLOT_WIDTH, 0, 0}},
      {"data_directory", {cl::DATA_DIRECTORY, 48, 0, 0}},
      {"message_suffix", {cl::MESSAGE_SUFFIX, cl::MESSAGE_SUFFIX_WIDTH, 0, 0}},
      {"member_label", {cl::MEMBER_LABELS, 4, cl::MEMBER_LABEL_COUNT, 4}},
      {"banner", {cl::BANNER, 80, 15, 80}},
      {"source_unit", {cl::SOURCE_UNITS, 3, cl::SOURCE_TYPE_COUNT, 4}},
      {"source_prompt", {cl::SOURCE_PROMPTS, cl::PROMPT_WIDTH, cl::SOURCE_TYPE_COUNT, cl::PROMPT_WIDTH}},
  };
  return table;
}

constexpr char VARIANT_PLACEHOLDER = '.';

// Reads the quoted texts of a value part: "a" "b" ...
bool read_quoted(const std::string& text, std::vector<std::string>& out) {
  std::size_t i = 0;
  while (true) {
    while (i < text.size() && text[i] == ' ') ++i;
    // The only successful way out, and it needs at least one text, so a line with nothing after
    // its '=' is refused. Outside the quotes just blanks are accepted; a trailing remark fails the
    // line.
    if (i == text.size()) return !out.empty();
    if (text[i] != '"') return false;
    std::string value;
    ++i;
    bool closed = false;
    while (i < text.size()) {
      const char c = text[i++];
      // A backslash takes the next character literally, whatever it is: "a\"b" gives a"b, and \n
      // gives the letter n, not a line end.
      if (c == '\\' && i < text.size()) {
        value += text[i++];
      } else if (c == '"') {
        closed = true;
        break;
      } else {
        value += c;
      }
    }
    if (!closed) return false;
    out.push_back(value);
  }
}

// The image as it is built from the source, line by line. Each step returns the problem, or an
// empty text.
struct ImageBuilder {
  // The caller's buffer, which must already have its full size, since place() writes by index and
  // never extends it.
  std::vector<std::uint8_t>& bytes;
  std::set<std::string> given;  // "name" or "name N"
  std::map<std::string, std::string> variants;

  // Pads a short text with blanks to the full width, so nothing older shows behind it. A text that
  // is too long is refused before any byte changes.
  bool place(std::size_t offset, std::size_t width, const std::string& text) {
    if (text.size() > width) return false;
    for (std::size_t k = 0; k < width; ++k) bytes[offset + k] = k < text.size() ? text[k] : ' ';
    return true;
  }

  std::string take_line(std::string line) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::size_t start = line.find_first_not_of(' ');
    if (start == std::string::npos || line[start] == '#') return "";
    // The first '=' splits the line, so the quoted texts may themselves contain one.
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos) return "no '='";
    std::istringstream key(line.substr(0, eq));
    std::string name, index;
    key >> name >> index;
    std::vector<std::string> values;
    if (!read_quoted(line.substr(eq + 1), values)) return "the value must be quoted";
    // missing() looks these ids up by their exact spelling, so an index has to be written as
    // std::to_string would give it: "unit 3", not "unit 03".
    const std::string id = index.empty() ? name : name + " " + index;
    if (!given.insert(id).second) return "'" + id + "' given twice";
    if (name == "banner_variant") return take_variant(index, values);
    if (name == "type_word") return take_type_word(index, values);
    return take_region(name, index, values);
  }

  std::string take_variant(const std::string& index, const std::vector<std::string>& values) {
    if (index != "coprocessor" && index != "none") return "variant is coprocessor or none";
    if (values.size() != 1 || values[0].size() != cl::RECORD_SIZE) {
      return "a banner variant is exactly 20 characters";
    }
    variants[index] = values[0];
    return "";
  }

  std::string take_type_word(const std::string& index, const std::vector<std::string>& values) {
    // An absent index becomes 0, which the range check below then refuses.
    const long k = index.empty() ? 0 : std::stol(index);
    if (k < 1 || k > static_cast<long>(cl::ALL_TYPE_WORDS)) return "type_word 1 to 25";
    if (values.size() != 3 || values[0].size() != 3 || values[1].size() != 2 ||
        values[2].size() != 1) {
      return "a type word is \"WWW\" \"CC\" \"C\"";
    }
    // Entries 22 to 25, the voltage sources, live in the appended block.
    const bool in_block = k >= static_cast<long>(cl::FIRST_SOURCE_TYPE_WORD);
    // The position from 0 within whichever set of tables holds the entry: 21 becomes 20 in the
    // main tables, while 22 starts again at 0 in the block.
    const std::size_t e =
        static_cast<std::size_t>(in_block ? k - cl::FIRST_SOURCE_TYPE_WORD : k - 1);
    // One type word is spread over three parallel tables with 3, 2 and 1 bytes per entry. The
    // exact sizes were checked above, so these calls cannot refuse a text.
    place((in_block ? cl::SOURCE_TYPE_WORDS : cl::TYPE_WORDS) + 3 * e, 3, values[0]);
    place((in_block ? cl::SOURCE_TYPE_CODES2 : cl::TYPE_CODES2) + 2 * e, 2, values[1]);
    place((in_block ? cl::SOURCE_TYPE_CODES1 : cl::TYPE_CODES1) + e, 1, values[2]);
    return "";
  }

  std::string take_region(const std::string& name, const std::string& index,
                          const std::vector<std::string>& values) {
    const auto found = regions().find(name);
    if (found == regions().end()) return "unknown region '" + name + "'";
    const Region& r = found->second;
    std::size_t offset = r.offset;
    if (r.count > 0) {
      const long k = index.empty() ? 0 : std::stol(index);
      if (k < 1 || k > static_cast<long>(r.count)) return "entry out of range";
      // Entries count from 1: "unit 3" lies 2 strides of 4, that is 8 bytes, after the start of
      // the table.
      offset += r.stride * (k - 1);
    } else if (!index.empty()) {
      return "'" + name + "' has no entries";
    }
    std::size_t width = r.width;
    // Stops a banner row at the end of the banner, so that a last row reaching past it cannot
    // overwrite what follows.
    if (name == "banner") width = std::min(width, cl::BANNER + cl::BANNER_WIDTH - offset);
    if (values.size() != 1 || !place(offset, width, values[0])) {
      return "text longer than its " + std::to_string(width) + " characters";
    }
    return "";
  }

  // Every region entry and type word given.
  std::string missing() const {
    for (const auto& [name, r] : regions()) {
      // A single text has count 0 but still needs one pass, in which its id is the bare name.
      for (std::size_t k = 1; k <= std::max<std::size_t>(r.count, 1); ++k) {
        const std::string id = r.count > 0 ? name + " " + std::to_string(k) : name;
        if (!given.count(id)) return "'" + id + "' is missing";
      }
    }
    for (std::size_t k = 1; k <= cl::ALL_TYPE_WORDS; ++k) {
      if (!given.count("type_word " + std::to_string(k)))
        return "type_word " + std::to_string(k) + " is missing";
    }
    return "";
  }

  // The banner's variant text for the machine, where the banner holds its placeholder.
  std::string place_variant(Coprocessor coprocessor) {
    // take_variant accepts just two index words, so two entries mean that both are there,
    // whichever one this machine uses.
    if (variants.size() != 2) return "both banner variants must be given";
    // Checks all the placeholders before writing, so a banner whose drawing has shifted is
    // reported instead of being overwritten in the wrong place. The banner rows must therefore
    // have been placed already.
    for (std::size_t k = 0; k < cl::RECORD_SIZE; ++k) {
      if (bytes[cl::VARIANT_OFFSET + k] != VARIANT_PLACEHOLDER) {
        return "the banner must hold 20 '.' where the variant text goes (row 7, columns 9 to 28)";
      }
    }
    place(cl::VARIANT_OFFSET, cl::RECORD_SIZE,
          variants[coprocessor == Coprocessor::Present ? "coprocessor" : "none"]);
    return "";
  }
};

}  // namespace

bool build_image_from_source(const std::string& source, Coprocessor coprocessor,
                             std::vector<std::uint8_t>& bytes, std::string& error) {
  // Bytes that no region covers stay blank. On failure the buffer keeps whatever was placed up to
  // then.
  bytes.assign(cl::FILE_SIZE, ' ');
  ImageBuilder image{bytes, {}, {}};
  int number = 0;  // the line a problem is on; 0 for what is missing at the end
  auto fail = [&](const std::string& why) {
    error = "config_image.txt line " + std::to_string(number) + ": " + why;
    return false;
  };
  std::istringstream lines(source);
  for (std::string line; std::getline(lines, line);) {
    ++number;
    if (const std::string why = image.take_line(line); !why.empty()) return fail(why);
  }
  number = 0;
  if (const std::string why = image.missing(); !why.empty()) return fail(why);
  // The tag is fixed by the layout and does not come from the source text.
  image.place(cl::BLOCK_TAG, cl::BLOCK_TAG_WIDTH, cl::BLOCK_TAG_TEXT);
  if (const std::string why = image.place_variant(coprocessor); !why.empty()) return fail(why);
  return true;
}
