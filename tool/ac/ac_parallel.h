// cirqtool ac's sweep on several threads: the frequencies solved in chunks, one engine a thread,
// and texts built in pieces on the threads and joined in order, so that what is written is the
// same, byte for byte, on any number of threads.
#ifndef CIRQ_TOOL_AC_AC_PARALLEL_H
#define CIRQ_TOOL_AC_AC_PARALLEL_H

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "tool/ac/ac_engine.h"

// Every probe at every frequency, as engine.solve gives them: engine on the calling thread, an
// engine of its own for each other thread.
void solve_on_threads(AcEngine& engine, const AcCircuit& circuit, const std::vector<Probe>& probes,
                      const std::vector<double>& f, std::vector<ProbeValue>& values, int threads);

// Appends to pieces the texts of pieces 0 .. count - 1 in their order; write(piece, text)
// builds one piece into an empty text, on any of the threads.
void write_pieces(int threads, std::size_t count,
                  const std::function<void(std::size_t piece, std::string& text)>& write,
                  std::vector<std::string>& pieces);

// The pieces joined.
std::string joined(const std::vector<std::string>& pieces);

// The pieces of at least minimum items each that spread count items over the threads.
std::size_t piece_size(std::size_t count, int threads, std::size_t minimum);

#endif  // CIRQ_TOOL_AC_AC_PARALLEL_H
