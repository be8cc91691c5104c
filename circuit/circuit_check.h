// The check pass that runs after every change of the circuit, and its consistency messages.
#ifndef CIRQ_CIRCUIT_CIRCUIT_CHECK_H
#define CIRQ_CIRCUIT_CIRCUIT_CHECK_H

#include <string>
#include <string_view>

#include "circuit/circuit_edit.h"
#include "circuit/circuit_record.h"
#include "circuit/working_data.h"
#include "common/config_image.h"
#include "common/screen_lines.h"

class Console;
class Platform;

// Recounts the nodes (ListEntry, InsertDelete, FileRead, Modify; the first three also set
// solution_node to max_node), resolves and validates the dependent branches, opens those that
// cannot be solved, reports what is inconsistent, prepares the working values of branches
// 1..branch_count in list order and the working node numbers, counts the open branches and sets
// circuitPending. Returns what it has to say on the screen, in order, ending with the
// node-of-solution line except after Modify and OpenClose. A branch number typed for a
// controlling branch may lie beyond the list while the command is add or new.
//
// Working values: every entry is cleared first; a branch whose two values are both zero is
// reported and keeps zero (transmission-line members 1 and 2 keep what the preparation of
// member 0 left them); a dependent branch opened by the pass gets none.
ScreenLines circuit_check(const CircuitEdit& e, EditMode mode);
// After ListEntry, InsertDelete and Modify the caller refreshes circuit_stamp.
bool stamps_the_circuit(EditMode mode);

// The check pass after an edit of the circuit: its report written on the screen and the
// circuit's time stamp refreshed where the edit stamps it.
void check_after_edit(const CircuitEdit& e, Console& con, Platform& sys, EditMode mode);

// " Node of Solution set at" and the node, on a green background.
std::string solution_node_line(const CircuitRecord& c);

// The working node numbers alone: the entered nodes with solution_node and max_node exchanged
// (a solution_node outside 1..max_node is taken as max_node). The record is not changed.
void rebuild_working_nodes(const CircuitRecord& c, WorkingData& w);

// The consistency report k (1 both values zero, 2 controlling branch not passive, 3 controlling
// branch open, 4 nomenclature not in the list, 5 dependent branch across the nodes of its
// controlling branch) about the first and the second branch; k = 4 names the reference text
// instead. Each line is red and is followed by a line that turns cyan again.
void report_pair(const CircuitRecord& c, const ConfigData& config, ScreenLines& con, int k, int first, int second,
                 std::string_view reference = {});

#endif  // CIRQ_CIRCUIT_CIRCUIT_CHECK_H
