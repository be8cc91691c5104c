// The check pass.
#include "circuit/circuit_check.h"

#include "session/console.h"
#include "session/platform.h"
#include "session/session_record.h"

void circuit_check(SessionRecord& s, Console&, Platform&, EditMode) { s.circuitPending = -99; }

void rebuild_working_nodes(SessionRecord&) {}
