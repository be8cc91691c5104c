// Solution files (.CQA): sav and bri.
#ifndef CIRQ_FILES_SOLUTION_FILE_H
#define CIRQ_FILES_SOLUTION_FILE_H

class Console;
class Platform;
struct SessionRecord;

// Each runs the file-name dialogue first and ends without change when it is cancelled.
void bring_solution_file(SessionRecord& s, Console& con, Platform& sys);  // bri
void save_solution_file(SessionRecord& s, Console& con, Platform& sys);   // sav

#endif  // CIRQ_FILES_SOLUTION_FILE_H
