// Fixed-length, blank-padded texts: typed answers, names and the texts of the configuration image.
#ifndef CIRQ_COMMON_FIXED_TEXT_H
#define CIRQ_COMMON_FIXED_TEXT_H

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "common/utf8_text.h"

template <std::size_t N>
class FixedText {
 public:
  static constexpr std::size_t size() { return N; }

  FixedText() { chars_.fill(' '); }
  // Cut at N bytes, between two characters of UTF-8 (so that no character is left half), or
  // padded with blanks.
  FixedText(std::string_view text) { assign(text); }  // NOLINT: implicit on purpose
  FixedText(const char* text) : FixedText(std::string_view(text)) {}  // NOLINT
  FixedText(const std::string& text) : FixedText(std::string_view(text)) {}  // NOLINT

  void assign(std::string_view text) {
    chars_.fill(' ');
    const std::size_t kept = text.size() > N ? character_boundary(text, N) : text.size();
    std::copy_n(text.begin(), kept, chars_.begin());
  }
  void clear() { chars_.fill(' '); }

  // 0-based access.
  char& operator[](std::size_t i) { return chars_[i]; }
  char operator[](std::size_t i) const { return chars_[i]; }
  // 1-based access, as the columns of a line are counted.
  char& col(std::size_t column) { return chars_[column - 1]; }
  char col(std::size_t column) const { return chars_[column - 1]; }

  // Length without trailing blanks.
  std::size_t length() const {
    std::size_t n = N;
    while (n > 0 && chars_[n - 1] == ' ') --n;
    return n;
  }
  bool blank() const { return length() == 0; }

  std::string_view view() const { return std::string_view(chars_.data(), N); }
  std::string_view trimmed() const { return std::string_view(chars_.data(), length()); }
  std::string str() const { return std::string(view()); }
  // Columns first..last (1-based, inclusive), clipped to the text.
  std::string_view columns(std::size_t first, std::size_t last) const {
    if (first < 1) first = 1;
    if (last > N) last = N;
    if (first > last) return {};
    return std::string_view(chars_.data() + first - 1, last - first + 1);
  }

  bool operator==(const FixedText& other) const { return chars_ == other.chars_; }

 private:
  std::array<char, N> chars_;
};

#endif  // CIRQ_COMMON_FIXED_TEXT_H
