// The frequency sweep.
#include "analysis/frequency_sweep.h"

#include "session/console.h"
#include "session/session_record.h"

void enter_sweep(SessionRecord&, Console&, bool) {}

void set_dc_point(SessionRecord&) {}

void write_sweep_summary(SessionRecord&, Console&) {}
