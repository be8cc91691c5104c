// The help viewer: a help file shown page by page on a white screen.
#ifndef CIRQ_SESSION_HELP_VIEWER_H
#define CIRQ_SESSION_HELP_VIEWER_H

class Console;
struct SessionRecord;

// hel shows CIRQMAIN.HLP (6 pages) from the current directory; with s.helpEntryFlag set (help
// asked for during branch entry) it shows CIRQCKT.HLP (5 pages), clears the flag and restores
// the entry colours. A page is 20 lines of 80 characters, of which 79 are shown; a file too
// short for its pages shows blank lines for the missing part. "n" at "More?" ends the viewer.
void show_help(SessionRecord& s, Console& con);

#endif  // CIRQ_SESSION_HELP_VIEWER_H
