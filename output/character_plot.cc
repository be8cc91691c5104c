// Character plots.
#include "output/character_plot.h"

#include "session/console.h"
#include "session/platform.h"
#include "session/session_record.h"

void plot_solution(SessionRecord&, Console&, Platform&) {}
