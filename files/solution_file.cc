// Solution files.
#include "files/solution_file.h"

#include "session/console.h"
#include "session/platform.h"
#include "session/session_record.h"

void bring_solution_file(SessionRecord&, Console&, Platform&) {}

void save_solution_file(SessionRecord&, Console&, Platform&) {}
