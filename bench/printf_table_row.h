// A row of the solution table formatted as it was before the numbers had their own digit
// writer: every field through snprintf. Kept only to time the table's formatting against.
#ifndef CIRQ_BENCH_PRINTF_TABLE_ROW_H
#define CIRQ_BENCH_PRINTF_TABLE_ROW_H

#include <string>

#include "session/session_record.h"

std::string printf_table_row(const SessionRecord& s, int kind, int i);

#endif  // CIRQ_BENCH_PRINTF_TABLE_ROW_H
