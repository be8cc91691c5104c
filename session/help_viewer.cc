// The help viewer.
#include "session/help_viewer.h"

#include "session/console.h"
#include "session/session_record.h"

void show_help(SessionRecord&, Console&) {}
