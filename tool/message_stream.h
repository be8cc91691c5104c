// Standard error as cirqtool writes it: messages quote file names, netlist lines and element
// names, and nothing of them may act on the terminal.
#ifndef CIRQ_TOOL_MESSAGE_STREAM_H
#define CIRQ_TOOL_MESSAGE_STREAM_H

#include <ostream>
#include <streambuf>
#include <string>

// Passes everything written to it on to the target with its control characters escaped
// (escaped_text); line ends pass as they are. A message goes on a line at a time, in one write
// to an unbuffered target, and what is left of a line at a flush or at the end.
class MessageStream : public std::ostream {
 public:
  explicit MessageStream(std::ostream& target);
  ~MessageStream() override;

 private:
  class Escaper : public std::streambuf {
   public:
    explicit Escaper(std::ostream& target) : target_(target) {}

   protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* text, std::streamsize size) override;
    int sync() override;

   private:
    std::ostream& target_;
    std::string pending_;  // the line begun
  };
  Escaper escaper_;
};

#endif  // CIRQ_TOOL_MESSAGE_STREAM_H
