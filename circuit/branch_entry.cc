// List entry.
#include "circuit/branch_entry.h"

#include "session/console.h"
#include "session/platform.h"
#include "session/session_record.h"

void list_entry(SessionRecord&, Console&, Platform&, int) {}

void add_branches(SessionRecord&, Console&, Platform&) {}
