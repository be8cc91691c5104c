// Circuit files (.CQI): rea and wri.
#ifndef CIRQ_FILES_CIRCUIT_FILE_H
#define CIRQ_FILES_CIRCUIT_FILE_H

class Console;
class Platform;
struct SessionRecord;

// Each runs the file-name dialogue first and ends without change when it is cancelled.
void read_circuit_file(SessionRecord& s, Console& con, Platform& sys);   // rea
void write_circuit_file(SessionRecord& s, Console& con, Platform& sys);  // wri

#endif  // CIRQ_FILES_CIRCUIT_FILE_H
