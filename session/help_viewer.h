// The help viewer: a help file shown page by page on a white screen.
#ifndef CIRQ_SESSION_HELP_VIEWER_H
#define CIRQ_SESSION_HELP_VIEWER_H

class Console;
struct SessionRecord;

// hel shows CIRQMAIN.HLP; with s.helpEntryFlag set (help asked for during branch entry) it shows
// CIRQCKT.HLP, clears the flag and restores the entry colours.
void show_help(SessionRecord& s, Console& con);

#endif  // CIRQ_SESSION_HELP_VIEWER_H
