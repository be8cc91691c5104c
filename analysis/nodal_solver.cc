// The nodal solver.
#include "analysis/nodal_solver.h"

#include "session/console.h"
#include "session/session_record.h"

bool solve_sweep(SessionRecord&, Console&) { return false; }
