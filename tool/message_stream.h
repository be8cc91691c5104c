// Standard error as cirqtool writes it: messages quote file names, netlist lines and element
// names, and nothing of them may act on the terminal.
#ifndef CIRQ_TOOL_MESSAGE_STREAM_H
#define CIRQ_TOOL_MESSAGE_STREAM_H

#include <ostream>
#include <streambuf>

// Passes everything written to it on to the target with its control characters escaped
// (escaped_text); line ends pass as they are.
class MessageStream : public std::ostream {
 public:
  explicit MessageStream(std::ostream& target);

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
  };
  Escaper escaper_;
};

#endif  // CIRQ_TOOL_MESSAGE_STREAM_H
