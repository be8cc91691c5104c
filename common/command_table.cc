// Word lookup over the three command tables, searched in order.
#include "common/command_table.h"

#include <string_view>

namespace {

constexpr std::string_view THREE_LETTER =
    "priplofreimpspetimenvremnamdridirmodchainsdelopecloreawribrisavgetwavnoddbrdc addlison "
    "offdoshelexiquipertunvalsetnewdatmar"
    "optiteprfprzprsprtpreplfplzplspltpledia";
constexpr std::string_view TWO_LETTER =
    "prplfrimsptienrmnadrdimochindeopclrewrbrsagewanodbdcadlionofdoheexqupetuvase";
// "&" stands for both dri and dir; the first match wins, so it always means dri.
constexpr std::string_view ONE_CHARACTER = "p=fzste*$&&m#^|ocrwb/g~nd_al()\\?xq%";

static_assert(THREE_LETTER.size() == 3 * cmd::WORD_COUNT);
static_assert(TWO_LETTER.size() == 2 * 38);
static_assert(ONE_CHARACTER.size() == 35);

}  // namespace

std::int16_t word_lookup(const FixedText<48>& word) {
  const auto n = static_cast<std::int16_t>(word.length());
  if (n == 0) return 0;
  char key[3];
  for (std::size_t i = 0; i < 48; ++i) {
    char c = word[i];
    if (c >= '0' && c <= '9') return -100;
    if (i < 3) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      key[i] = c;
    }
  }
  const std::string_view k(key, 3);
  for (std::int16_t i = 0; i < cmd::WORD_COUNT; ++i) {
    if (THREE_LETTER.substr(3 * i, 3) == k) return static_cast<std::int16_t>(i + 1);
  }
  if (k[2] == ' ') {
    for (std::int16_t i = 0; i < 38; ++i) {
      if (TWO_LETTER.substr(2 * i, 2) == k.substr(0, 2)) return static_cast<std::int16_t>(i + 1);
    }
    if (k[1] == ' ') {
      for (std::int16_t i = 0; i < 35; ++i) {
        if (ONE_CHARACTER[i] == k[0]) return static_cast<std::int16_t>(i + 1);
      }
    }
  }
  return static_cast<std::int16_t>(-n);
}
