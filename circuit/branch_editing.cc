// The editing commands.
#include "circuit/branch_editing.h"

#include "session/console.h"
#include "session/platform.h"
#include "session/session_record.h"

void modify_branch(SessionRecord&, Console&, Platform&) {}

void insert_branch(SessionRecord&, Console&, Platform&) {}

void delete_branch(SessionRecord&, Console&, Platform&) {}

void open_close_branch(SessionRecord&, Console&, Platform&, bool) {}

void set_solution_node(SessionRecord&, Console&, Platform&) {}
