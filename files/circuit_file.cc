// Circuit files.
#include "files/circuit_file.h"

#include "session/console.h"
#include "session/platform.h"
#include "session/session_record.h"

void read_circuit_file(SessionRecord&, Console&, Platform&) {}

void write_circuit_file(SessionRecord&, Console&, Platform&) {}
