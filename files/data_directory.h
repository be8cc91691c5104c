// The data directory placed before every file name (dri, dir, and the line of set).
#ifndef CIRQ_FILES_DATA_DIRECTORY_H
#define CIRQ_FILES_DATA_DIRECTORY_H

class Console;
struct FileState;

// dri, dir: after the argument fetch has put the typed directory into dataDirectory, completes
// it with its separator and shows it.
void show_data_directory(FileState& f, Console& con);
// The data-directory line of set, as dri shows it.
void write_data_directory_setting(const FileState& f, Console& con);

#endif  // CIRQ_FILES_DATA_DIRECTORY_H
