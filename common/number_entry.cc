// The number scan with its quirks: a 7-digit mantissa, at most 9 decimals, an exponent that
// stops growing at 29, and signs that count wherever they are typed.
#include "common/number_entry.h"

#include <cctype>
#include <cfloat>
#include <cmath>
#include <limits>
#include <string_view>

#include "common/ansi.h"
#include "common/console.h"

namespace {

std::string_view trimmed_blanks(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

}  // namespace

Fields split_fields(FixedText<64> line) {
  const std::size_t length = line.length();
  for (std::size_t c = 61; c <= 64; ++c) line.col(c) = ';';
  Fields fields;
  std::array<std::size_t, 6> separator{};  // 1..5
  std::size_t found = 0;
  for (std::size_t c = 1; c <= 64 && found < 5; ++c) {
    const char ch = line.col(c);
    if (ch == ';' || ch == '/' || ch == ',') separator[++found] = c;
  }
  if (found < 5) separator[5] = length;
  std::size_t start = 1;
  for (std::size_t k = 1; k <= 5; ++k) {
    const std::size_t end = separator[k];  // exclusive
    if (end > start) fields[k] = line.columns(start, end - 1);
    start = end + 1;
  }
  return fields;
}

ThreeNumbers read_three_numbers(const FixedText<48>& text, const SuffixTable& suffixes) {
  FixedText<64> line(text.view());
  line.col(49) = ';';
  line.col(50) = ';';
  const Fields f = split_fields(line);
  ThreeNumbers three;
  float* values[3] = {&three.first, &three.second, &three.third};
  for (int k = 0; k < 3; ++k) {
    const NumberReading r = read_number(f[k + 1], suffixes);
    *values[k] = r.value;
    // The first refusal counts, else the first warning.
    if (r.letters == NumberLetters::Refused && three.letters != NumberLetters::Refused) {
      three.letters = r.letters;
      three.note = r.note;
    } else if (r.letters == NumberLetters::MegaForMilli && three.letters == NumberLetters::Fine) {
      three.letters = r.letters;
      three.note = r.note;
    }
  }
  return three;
}

namespace {

bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool same_letters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t k = 0; k < a.size(); ++k) {
    if (std::tolower(static_cast<unsigned char>(a[k])) !=
        std::tolower(static_cast<unsigned char>(b[k])))
      return false;
  }
  return true;
}

// The unit names a value may be typed with, in any case: those of the branch values, and dB
// and mho, which the prompts of the op-amp's gain, the line's loss, the transistor's hoe and
// the level's plot limits name.
bool is_unit_name(std::string_view letters) {
  for (const std::string_view unit : {"H", "F", "Ohm", "A", "S", "V", "Hz", "deg", "dB", "mho"}) {
    if (same_letters(letters, unit)) return true;
  }
  return false;
}

// The suffix entry (1..10) of a multiplier letter, compared exactly (of several equal letters
// the last counts); K is kilo as k is, for it means nothing else. 0 for none.
int suffix_entry(char c, const SuffixTable& suffixes) {
  int entry = 0;
  for (int k = 1; k <= 10; ++k) {
    if (suffixes.letters[k] == c) entry = k;
  }
  if (entry == 0 && c == 'K') return suffix_entry('k', suffixes);
  return entry;
}

const char* prefix_name(int power) {
  switch (power) {
    case 15:
      return "peta";
    case 12:
      return "tera";
    case 9:
      return "giga";
    case 6:
      return "mega";
    case 3:
      return "kilo";
    case -3:
      return "milli";
    case -6:
      return "micro";
    case -9:
      return "nano";
    case -12:
      return "pico";
    case -15:
      return "femto";
    case -18:
      return "atto";
    default:
      return "a multiplier";
  }
}

char other_case(char c) {
  return static_cast<char>(std::isupper(static_cast<unsigned char>(c))
                               ? std::tolower(static_cast<unsigned char>(c))
                               : std::toupper(static_cast<unsigned char>(c)));
}

// One line on how to type a value whose letters are not understood.
std::string letters_hint(std::string_view typed, std::string_view number, std::string_view run,
                         const SuffixTable& suffixes) {
  const std::string example = std::string(number.empty() ? "1" : number);
  const std::string head = std::string(typed) + ": ";
  if (number.empty()) return head + "letters go after the number, as in " + example + "k";
  const int mega = suffix_entry('M', suffixes);
  if (mega != 0 && same_letters(run, "meg")) {
    return head + "M is mega, as in " + example + "M";
  }
  const int swapped = suffix_entry(other_case(run[0]), suffixes);
  if (suffix_entry(run[0], suffixes) == 0 && swapped != 0) {
    const char letter = suffixes.letters[swapped];
    return head + std::string(1, letter) + " is " + prefix_name(suffixes.powers[swapped]) +
           ", as in " + example + letter;
  }
  return head + "type an SI letter and a unit, as in " + example + "k or " + example + "nF";
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The field with each micro sign (U+00B5) and Greek mu (U+03BC), typed in UTF-8, written as the
// table's micro letter, so that 2µV reads as 2uV; unchanged when the table has no micro letter.
FixedText<48> with_micro_letters(const FixedText<48>& field, const SuffixTable& suffixes) {
  char micro = 0;
  for (int k = 1; k <= 10; ++k) {
    if (suffixes.powers[k] == -6 && suffixes.letters[k] != ' ') micro = suffixes.letters[k];
  }
  if (micro == 0) return field;
  const std::string_view typed = field.view();
  std::string out;
  for (std::size_t k = 0; k < typed.size(); ++k) {
    const std::string_view pair = typed.substr(k, 2);
    if (pair == "\xc2\xb5" || pair == "\xce\xbc") {
      out += micro;
      ++k;
    } else {
      out += typed[k];
    }
  }
  return FixedText<48>(out);
}

}  // namespace

namespace {

// What a character of a typed number does to the reading.
enum class Step {
  Go,    // the character is read as a digit, sign, point or exponent letter
  Next,  // the character is taken: on to the next one
  Stop,  // the number ends here
};

// The state of reading one typed number, column by column.
class NumberScan {
 public:
  NumberScan(const FixedText<48>& typed, const FixedText<48>& field, const SuffixTable& suffixes)
      : typed_(typed), field_(field), suffixes_(suffixes), n_(field.length()) {}

  void read() {
    for (std::size_t i = 1; i <= n_; ++i) {
      Step step = starts_letters(i) ? letters_at(i) : Step::Go;
      if (step == Step::Go) step = character_at(i);
      if (step == Step::Stop) break;
    }
  }

  NumberReading reading() {
    if (in_exponent_) {
      exponent_ *= sign_;
    } else {
      mantissa_ *= sign_;
    }
    exponent_ += scale_;
    const double value = static_cast<double>(mantissa_) * std::pow(10.0, exponent_);
    // Saturate rather than overflow a 32-bit real to infinity (1e39, 1e99).
    if (value > FLT_MAX) {
      reading_.value = FLT_MAX;
    } else if (value < -FLT_MAX) {
      reading_.value = -FLT_MAX;
    } else {
      reading_.value = static_cast<float>(value);
    }
    return reading_;
  }

 private:
  std::string typed_text() const { return std::string(trimmed_blanks(typed_.view())); }

  // A run of letters starts at column i: an exponent letter alone before a digit does not.
  bool starts_letters(std::size_t i) const {
    const char c = field_.col(i);
    if (i <= loose_letters_end_ || !is_letter(c)) return false;
    return !((c == 'E' || c == 'e') && !(i < n_ && is_letter(field_.col(i + 1))));
  }

  // The run of letters from column i: a code letter between digits, a multiplier with or
  // without its unit, a unit alone, or letters that fit none of the forms.
  Step letters_at(std::size_t i) {
    std::size_t j = i;
    while (j <= n_ && is_letter(field_.col(j))) ++j;
    const std::string_view run = field_.columns(i, j - 1);
    const std::string_view rest = run.substr(1);
    bool digits_follow = false;
    for (std::size_t k = j; k <= n_; ++k) digits_follow = digits_follow || is_digit(field_.col(k));
    const std::string_view number =
        number_start_ == 0 ? std::string_view() : field_.columns(number_start_, i - 1);
    const int entry = suffix_entry(run[0], suffixes_);
    const bool before_number = !mantissa_typed_ && !in_exponent_ && digits_follow;
    // A multiplier letter or R (for 1) between digits is the point and the multiplier, as
    // parts are marked: 4k7 is 4.7k, 2u2 2.2u, 4R7 4.7.
    if (mantissa_typed_ && !point_ && !in_exponent_ && !code_letter_ && run.size() == 1 &&
        j <= n_ && is_digit(field_.col(j)) && (entry != 0 || run[0] == 'R')) {
      exponent_ = entry != 0 ? suffixes_.powers[entry] : 0;
      point_ = true;
      code_letter_ = true;
      return Step::Next;
    }
    if (code_letter_) {
      if (is_unit_name(run)) return Step::Stop;  // 4k7Ohm
      refuse(": one letter between the digits, as in 4k7");
      return Step::Stop;
    }
    if (!before_number && entry != 0 && (rest.empty() || is_unit_name(rest))) {
      exponent_ = suffixes_.powers[entry];
      if (!mantissa_typed_) mantissa_ = 1;
      // Engineers used to other tools type M for milli: MH and MF stay mega, with a word.
      if (run[0] == 'M' && (same_letters(rest, "H") || same_letters(rest, "F")) &&
          reading_.letters == NumberLetters::Fine) {
        reading_.letters = NumberLetters::MegaForMilli;
        reading_.note = typed_text() + " read as " + std::string(trimmed_blanks(number)) + " " +
                        std::string(run) + ": m is milli";
      }
      return Step::Stop;
    }
    if (!before_number && !number.empty() && is_unit_name(run))
      return Step::Stop;  // a unit alone: no power
    reading_.letters = NumberLetters::Refused;
    reading_.note =
        letters_hint(trimmed_blanks(typed_.view()), trimmed_blanks(number), run, suffixes_);
    loose_letters_end_ = j - 1;
    return Step::Go;
  }

  // A digit, sign, point, exponent letter or multiplier letter at column i.
  Step character_at(std::size_t i) {
    const char c = field_.col(i);
    if (c > 'u') return Step::Next;
    if (c < '0') {
      if (c == '+') {
        sign_ = 1;
      } else if (c == '-') {
        sign_ = -1;
      } else if (c == '.') {
        if (in_exponent_) return Step::Stop;
        point_ = true;
      }
      if (c != ' ' && number_start_ == 0) number_start_ = i;
      return Step::Next;
    }
    if (c <= '9') {
      if (number_start_ == 0) number_start_ = i;
      digit(c - '0');
      return Step::Next;
    }
    if (c == 'E' || c == 'e') {
      if (code_letter_) {
        refuse(": a letter between the digits takes no exponent");
        return Step::Stop;
      }
      in_exponent_ = true;
      // The exponent letter alone (e3) stands for a mantissa of 1; a typed zero stays zero.
      if (!mantissa_typed_) mantissa_ = 1;
      mantissa_ *= sign_;
      sign_ = 1;
      return Step::Next;
    }
    // A multiplier letter ends the scan; of several equal letters the last one counts.
    const int letter = suffix_entry(c, suffixes_);
    if (letter != 0 && c != 'K') {
      exponent_ = suffixes_.powers[letter];
      if (!mantissa_typed_) mantissa_ = 1;
      return Step::Stop;
    }
    return Step::Next;
  }

  void digit(int d) {
    if (in_exponent_) {
      // Exponent digits stop once the exponent has reached 29: 1e300 reads as 1E+30.
      if (exponent_ < 29) exponent_ = 10 * exponent_ + d;
    } else if (mantissa_ < 999999) {
      mantissa_ = 10 * mantissa_ + d;
      mantissa_typed_ = true;
      if (point_) --scale_;
    } else if (!point_) {
      // Digits beyond the kept precision still count toward the size: 12345678 reads as
      // 1.234567E+07.
      ++scale_;
    }
  }

  void refuse(const char* why) {
    reading_.letters = NumberLetters::Refused;
    reading_.note = typed_text() + why;
  }

  const FixedText<48>& typed_;
  const FixedText<48>& field_;
  const SuffixTable& suffixes_;
  const std::size_t n_;
  NumberReading reading_;
  std::int32_t mantissa_ = 0;
  std::int32_t exponent_ = 0;
  std::int32_t scale_ = 0;
  std::int32_t sign_ = 1;
  bool point_ = false;
  bool in_exponent_ = false;
  bool mantissa_typed_ = false;   // a mantissa digit, zero included, was typed
  bool code_letter_ = false;      // a letter between digits stood for the point: 4k7 is 4.7k
  std::size_t number_start_ = 0;  // the column of the first character of the number
  // Letters that fit none of the forms are still read as they always were (a multiplier letter
  // ends the scan, other letters are skipped), so that a caller that does not refuse them gets
  // the old value; the reading says they were not understood.
  std::size_t loose_letters_end_ = 0;
};

}  // namespace

NumberReading read_number(const FixedText<48>& typed, const SuffixTable& suffixes) {
  const FixedText<48> field = with_micro_letters(typed, suffixes);
  if (field.length() == 0) return NumberReading{};
  NumberScan scan(typed, field, suffixes);
  scan.read();
  return scan.reading();
}

float parse_number(const FixedText<48>& field, const SuffixTable& suffixes) {
  return read_number(field, suffixes).value;
}

bool number_accepted(Console& con, NumberLetters letters, const std::string& note) {
  if (letters == NumberLetters::Refused) {
    con.say(" " ANSI_RED " " + note);
    return false;
  }
  if (letters == NumberLetters::MegaForMilli) con.say(" " ANSI_MAGENTA " " + note);
  return true;
}

std::int16_t round_to_int16(double value) {
  if (std::isnan(value)) return 0;
  const double r = std::round(value);  // halves away from zero
  if (r >= std::numeric_limits<std::int16_t>::max())
    return std::numeric_limits<std::int16_t>::max();
  if (r <= std::numeric_limits<std::int16_t>::min())
    return std::numeric_limits<std::int16_t>::min();
  return static_cast<std::int16_t>(r);
}

std::int16_t text_to_integer(const FixedText<48>& text, const SuffixTable& suffixes) {
  if (text[0] < '0' || text[0] > '9') return -1;
  return round_to_int16(parse_number(text, suffixes));
}
