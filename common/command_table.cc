// Word lookup over the three command tables, searched in order.
#include "common/command_table.h"

#include <string_view>

namespace {

// Turns a typed word into a command index by its first three characters, ignoring letter case. The
// three tables list the commands in the order of the cmd enum, so a hit at position i means
// command i + 1 whichever table gave it. The shorter tables stop at 38 and 35 entries, so later
// commands have no such short form.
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
  // The whole word is scanned for digits before any lookup: abc9 gives -100 although its key holds
  // none.
  for (std::size_t i = 0; i < 48; ++i) {
    char c = word[i];
    if (c >= '0' && c <= '9') return -100;
    if (i < 3) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      key[i] = c;
    }
  }
  for (std::int16_t i = 0; i < cmd::WORD_COUNT; ++i) {
    const char* w = THREE_LETTER.data() + 3 * i;
    if (w[0] == key[0] && w[1] == key[1] && w[2] == key[2]) return static_cast<std::int16_t>(i + 1);
  }
  // A short form counts only when nothing follows it: fr is found here, while frx falls through to
  // -3.
  if (key[2] == ' ') {
    for (std::int16_t i = 0; i < 38; ++i) {
      const char* w = TWO_LETTER.data() + 2 * i;
      if (w[0] == key[0] && w[1] == key[1]) return static_cast<std::int16_t>(i + 1);
    }
    if (key[1] == ' ') {
      for (std::int16_t i = 0; i < 35; ++i) {
        if (ONE_CHARACTER[i] == key[0]) return static_cast<std::int16_t>(i + 1);
      }
    }
  }
  return static_cast<std::int16_t>(-n);
}
