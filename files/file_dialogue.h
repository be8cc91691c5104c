// The file-name dialogue that rea, wri, bri and sav share: the offer of the circuit's name, the
// name asked for, the name check, the path from the data directory, the open, the overwrite
// question and every failure message.
#ifndef CIRQ_FILES_FILE_DIALOGUE_H
#define CIRQ_FILES_FILE_DIALOGUE_H

#include <cstddef>
#include <string>
#include <string_view>

#include "common/config_image.h"
#include "common/fixed_text.h"
#include "files/file_state.h"
#include "files/fixed_columns.h"

class AtomicFile;
class Console;
class FileSystem;
struct FileRecords;

// The most of a circuit or solution file that is read.
constexpr std::size_t FILE_READ_LIMIT = 1 << 16;

enum class FileKind : int { Circuit = 1, Solution = 2 };

// The data directory as dri shows it and as names are placed in it: up to its last non-blank,
// followed by "/" unless it already ends in "/" or "\"; empty for a blank directory. A directory
// that fills all 48 characters thus keeps every character and still gets its separator.
std::string directory_text(const FixedText<48>& directory);
// The file of fileStem and the kind as the user knows it (the directory as typed) and as the
// file system is handed it (every "\" turned into "/").
std::string file_name_shown(const FileState& f, FileKind kind);
std::string file_system_path(const FileState& f, FileKind kind);

// Read direction (rea, bri): the dialogue, then the whole file read into content and closed.
// False, with everything reported, when the dialogue was cancelled or the file could not be
// opened or read or is not a plain file; s.files.fileStatus tells which (negative: cancelled;
// positive: the error number).
bool read_through_dialogue(const FileRecords& s, Console& con, FileSystem& files, FileKind kind, std::string& content);

// Write direction (wri, sav): the dialogue, with the overwrite question for an existing file,
// leaving file open on success. Nothing on disk changes before finish_writing.
bool open_through_dialogue(const FileRecords& s, Console& con, FileKind kind, AtomicFile& file);
// Writes the whole content and puts the file in place; a failure is reported and leaves the
// old file as it was. A file in place whose folder could not be synced counts as written, with
// a warning.
bool finish_writing(FileState& f, Console& con, AtomicFile& file, std::string_view content);

// A file read in full that does not follow its layout: refused with the file and the line named.
void report_layout_error(const FileState& f, const ConfigData& config, Console& con, FileKind kind,
                         const LayoutError& error);

#endif  // CIRQ_FILES_FILE_DIALOGUE_H
