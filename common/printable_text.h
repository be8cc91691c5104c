// Text from files on its way to the screen: no control character may reach the terminal, where
// an escape sequence would act (clear the screen, move the cursor, change the colours). Text is
// judged as UTF-8, character by character: a well-formed sequence is one character (a euro
// sign, whose bytes include 130, is text), and a byte that begins none stands for itself.
#ifndef CIRQ_COMMON_PRINTABLE_TEXT_H
#define CIRQ_COMMON_PRINTABLE_TEXT_H

#include <string>
#include <string_view>

// The control characters: codes below 32, 127, and 128 to 159.
bool is_control_code(char32_t code);
// The same for a single byte taken by itself.
bool is_control_character(char c);
// The text with every control character turned into blanks, one for each of its bytes.
std::string printable_text(std::string_view text);
// The text with every byte of a control character but the line end written as a backslash, x
// and two hexadecimal digits ("\x1b"): a message that quotes a file shows what is there, and
// nothing of it acts on the terminal.
std::string escaped_text(std::string_view text);

#endif  // CIRQ_COMMON_PRINTABLE_TEXT_H
