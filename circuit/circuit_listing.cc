// The circuit listing and summary header.
#include "circuit/circuit_listing.h"

#include "session/console.h"
#include "session/platform.h"
#include "session/session_record.h"

void list_circuit(SessionRecord&, Console&, Platform&) {}

void write_summary_header(SessionRecord&, Console&, Platform&) {}
