// Reading SPICE numbers.
#include "tool/import/spice_number.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace {

constexpr std::string_view MICRO_SIGN = "\xc2\xb5";  // µ, U+00B5
constexpr std::string_view GREEK_MU = "\xce\xbc";    // μ, U+03BC

bool is_digit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// Letters, digits and the bytes of UTF-8 characters: what SPICE skips after a number.
bool is_word_byte(char c) {
  const auto u = static_cast<unsigned char>(c);
  return std::isalnum(u) != 0 || c == '_' || u >= 0x80;
}

struct Scale {
  std::string_view name;  // lower case
  double factor;
};
// Longer names first: meg and mil before m.
constexpr std::array<Scale, 11> SCALES = {{{"meg", 1e6},
                                           {"mil", 25.4e-6},
                                           {"t", 1e12},
                                           {"g", 1e9},
                                           {"k", 1e3},
                                           {"m", 1e-3},
                                           {"u", 1e-6},
                                           {MICRO_SIGN, 1e-6},
                                           {"n", 1e-9},
                                           {"p", 1e-12},
                                           {"f", 1e-15}}};

// How the suffix is shown in the advice for 4k7: SI's own letters.
std::string si_prefix(std::string_view scale) {
  const std::string s = lower(scale);
  if (s == "meg") return "M";
  if (s == "t" || s == "g")
    return {static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])))};
  if (s == MICRO_SIGN) return "u";
  return s;
}

// The value of a real as strtod reads it (text: sign, digits, point, exponent).
double decimal_value(std::string_view text) {
  double v = 0.0;
  const char* from = text.data() + (!text.empty() && text[0] == '+' ? 1 : 0);
  const char* end = text.data() + text.size();
  const auto [stop, problem] = std::from_chars(from, end, v);
  if (problem == std::errc() && stop == end) return v;
  // Out of range (strtod's infinity or underflow) and any other case: strtod itself.
  return std::strtod(std::string(text).c_str(), nullptr);
}

}  // namespace

std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = lower_char(c);
  return out;
}

std::optional<SpiceNumberReading> read_spice_number(std::string_view text, NumberPlace place) {
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  const std::size_t digits_from = i;
  while (i < text.size() && is_digit(text[i])) ++i;
  std::size_t digits = i - digits_from;
  if (i < text.size() && text[i] == '.') {
    ++i;
    const std::size_t fraction_from = i;
    while (i < text.size() && is_digit(text[i])) ++i;
    digits += i - fraction_from;
  }
  if (digits == 0) return std::nullopt;
  // An exponent only where digits follow the e (1e3; 1e alone is 1, its e a unit).
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    if (j < text.size() && is_digit(text[j])) {
      while (j < text.size() && is_digit(text[j])) ++j;
      i = j;
    }
  }
  SpiceNumberReading r;
  r.value = decimal_value(text.substr(0, i));
  const std::string_view rest = text.substr(i);
  // Every suffix begins with a letter or with the first byte of µ.
  const bool suffixed = !rest.empty() && (std::isalpha(static_cast<unsigned char>(rest[0])) ||
                                          rest[0] == MICRO_SIGN[0]);
  for (const Scale& s : SCALES) {
    if (!suffixed) break;
    if (place == NumberPlace::Expression && s.name == "mil") continue;
    if (is_word(rest.substr(0, s.name.size()), s.name)) {
      r.scale = std::string(text.substr(i, s.name.size()));
      r.value *= s.factor;
      i += s.name.size();
      break;
    }
  }
  if (r.scale.empty() && text.substr(i, GREEK_MU.size()) == GREEK_MU) r.greek_mu = true;
  const std::size_t after_from = i;
  while (i < text.size() && is_word_byte(text[i])) ++i;
  r.after_scale = std::string(text.substr(after_from, i - after_from));
  r.length = i;
  if (!std::isfinite(r.value)) return std::nullopt;
  return r;
}

std::optional<double> spice_number(std::string_view text) {
  const auto r = read_spice_number(text);
  if (!r || r->length != text.size()) return std::nullopt;
  return r->value;
}

std::string digits_after_suffix_warning(std::string_view text, const SpiceNumberReading& number,
                                        std::string_view unit) {
  if (number.scale.empty() || number.after_scale.empty() || !is_digit(number.after_scale[0]))
    return "";
  const std::size_t cut = number.length - number.after_scale.size();
  const std::string read(text.substr(0, cut));
  std::string fraction;
  for (const char c : number.after_scale) {
    if (!is_digit(c)) break;
    fraction += c;
  }
  const std::string whole(text.substr(0, cut - number.scale.size()));
  if (whole.find_first_of(".eE") != std::string::npos) return "";
  const std::string meant = whole + "." + fraction;
  return std::string(text.substr(0, number.length)) + " is read as " + read +
         ", as SPICE reads it; write " + meant +
         lower(number.scale == MICRO_SIGN ? "u" : number.scale) + " for " + meant + " " +
         si_prefix(number.scale) + std::string(unit);
}

bool is_word(std::string_view text, std::string_view word) {
  if (text.size() != word.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (lower_char(text[i]) != word[i]) return false;
  }
  return true;
}
