// Circuit files (.CQI): rea and wri, and the fixed-column layout they read and write.
#ifndef CIRQ_FILES_CIRCUIT_FILE_H
#define CIRQ_FILES_CIRCUIT_FILE_H

#include <optional>
#include <string>
#include <string_view>

#include "circuit/circuit_record.h"
#include "files/fixed_columns.h"

class Console;
class Platform;
struct FileRecords;

// Each runs the file-name dialogue first and ends without change when it is cancelled.
void read_circuit_file(const FileRecords& s, Console& con, Platform& sys);   // rea
void write_circuit_file(const FileRecords& s, Console& con, Platform& sys);  // wri

// The header line (count, stamp, remarks) and one line per branch, each ended by CR LF.
std::string format_circuit_file(const CircuitRecord& c);
// Takes branch_count, circuit_stamp, remarks and branches 1..branch_count from a file's content
// into c. A file that does not follow the layout in every field, count, node, type code,
// macromodel group, reference and value is refused: the error names the line, and c is then
// partly filled and must be thrown away.
std::optional<LayoutError> parse_circuit_file(std::string_view content, CircuitRecord& c);

#endif  // CIRQ_FILES_CIRCUIT_FILE_H
