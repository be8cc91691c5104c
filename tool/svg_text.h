// The pieces of text that the SVG pictures are written with: escaped text and coordinates.
#ifndef CIRQ_TOOL_SVG_TEXT_H
#define CIRQ_TOOL_SVG_TEXT_H

#include <string>
#include <string_view>

// Text as XML (and HTML) holds it: & < > " escaped, and every control character (a file's name
// may hold any, XML none but tabs and line ends) a blank; line ends kept where asked.
std::string xml_text(std::string_view text, bool keep_line_ends = false);

// A coordinate to the pictures' resolution of a hundredth, with a point whatever the locale.
std::string coordinate(double v);

#endif  // CIRQ_TOOL_SVG_TEXT_H
