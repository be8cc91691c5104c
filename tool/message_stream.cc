// Messages with their control characters escaped on the way out.
#include "tool/message_stream.h"

#include <string_view>

#include "common/printable_text.h"

// The base is constructed before escaper_ exists, so it starts without a buffer; setting it here
// also clears the error state that causes.
MessageStream::MessageStream(std::ostream& target) : std::ostream(nullptr), escaper_(target) {
  rdbuf(&escaper_);
}

MessageStream::Escaper::int_type MessageStream::Escaper::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  const char ch = traits_type::to_char_type(c);
  return xsputn(&ch, 1) == 1 ? c : traits_type::eof();
}

// Sends an unfinished last line while escaper_ still exists.
MessageStream::~MessageStream() { flush(); }

// Holds text back until a newline: "a\nb" sends "a\n" and keeps "b" pending.
std::streamsize MessageStream::Escaper::xsputn(const char* text, std::streamsize size) {
  pending_.append(text, static_cast<std::size_t>(size));
  const std::size_t end = pending_.rfind('\n');
  if (end != std::string::npos) {
    target_ << escaped_text(std::string_view(pending_).substr(0, end + 1));
    pending_.erase(0, end + 1);
  }
  return target_ ? size : 0;
}

int MessageStream::Escaper::sync() {
  if (!pending_.empty()) target_ << escaped_text(pending_);
  pending_.clear();
  return target_.flush() ? 0 : -1;
}
