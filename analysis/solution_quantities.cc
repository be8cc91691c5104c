// Solution quantities.
#include "analysis/solution_quantities.h"

#include "session/console.h"
#include "session/session_record.h"

void set_zero_db_reference(SessionRecord&, Console&) {}

void compute_display_arrays(SessionRecord&) {}
