// The data directory.
#include "files/data_directory.h"

#include "session/console.h"
#include "session/session_record.h"

void show_data_directory(SessionRecord&, Console&) {}

void write_data_directory_setting(const SessionRecord&, Console&) {}
