// Solution tables.
#include "output/solution_table.h"

#include "session/console.h"
#include "session/platform.h"
#include "session/session_record.h"

void print_table(SessionRecord&, Console&, Platform&) {}
