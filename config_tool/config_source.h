// Reads the readable source of the configuration image (config_image.txt) into image bytes.
#ifndef CIRQ_CONFIG_TOOL_CONFIG_SOURCE_H
#define CIRQ_CONFIG_TOOL_CONFIG_SOURCE_H

#include <cstdint>
#include <string>
#include <vector>

enum class Coprocessor { Present, Absent };

// Lays out every region of the source text into the 3480 unscrambled bytes of a configuration
// file (the 3228 of the image, 12 blanks, then the tagged voltage-source block), with the banner
// variant chosen by coprocessor. False, with a message naming the line, when the source is incomplete or wrong.
bool build_image_from_source(const std::string& source, Coprocessor coprocessor,
                             std::vector<std::uint8_t>& bytes, std::string& error);

#endif  // CIRQ_CONFIG_TOOL_CONFIG_SOURCE_H
