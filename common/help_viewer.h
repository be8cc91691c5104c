// The help viewer: a help file shown page by page on a white screen.
#ifndef CIRQ_COMMON_HELP_VIEWER_H
#define CIRQ_COMMON_HELP_VIEWER_H

class Console;
class FileSystem;

// The commands' help and the circuit help asked for during branch entry.
enum class HelpBook { Commands, Circuit };

// Commands shows CIRQMAIN.HLP; Circuit shows CIRQCKT.HLP and then restores the entry colours.
// Both files have 6 pages, and all 6 are shown. Each file is taken from the first data folder
// that holds it (current folder, executable's folder, ../share/cirq/). A page is 20 lines of 80
// characters, of which 79 are shown; a file too short for its pages shows blank lines for the
// missing part. A file that cannot be read, or is not a plain file, cancels the help with a
// message. "n" at "More?" ends the viewer.
void show_help(Console& con, FileSystem& files, HelpBook book);

#endif  // CIRQ_COMMON_HELP_VIEWER_H
