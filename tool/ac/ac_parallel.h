// cirqtool ac's sweep on several threads: the frequencies solved in chunks, one engine a thread,
// and texts built in pieces on the threads and taken in order, so that what is written is the
// same, byte for byte, on any number of threads.
#ifndef CIRQ_TOOL_AC_AC_PARALLEL_H
#define CIRQ_TOOL_AC_AC_PARALLEL_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tool/ac/ac_engine.h"
#include "tool/studies/worker_pool.h"

// Every probe at every frequency, as engine.solve gives them: engine on the calling thread, an
// engine of its own for each other thread of the pool.
void solve_on_threads(AcEngine& engine, const AcCircuit& circuit, const std::vector<Probe>& probes,
                      const std::vector<double>& f, SweepValues& values,
                      WorkerPool& pool);

// How many of the pool's threads are worth their start for work items, each thread to get at
// least minimum of them: a thread's start, its engine or texts, and the fresh memory it first
// touches cost about as much as a few hundred microseconds of work (a 56-node sweep of 1000
// points was written fastest on 8 of 15 threads).
int threads_worth(const WorkerPool& pool, std::size_t items, std::size_t minimum);

// Builds pieces 0 .. count - 1 on threads of the pool's threads, write(piece, text) each into
// an empty text, and hands them to take in their order on the calling thread, reusing a few
// texts a thread.
void write_in_order(WorkerPool& pool, int threads, std::size_t count,
                    const std::function<void(std::size_t piece, std::string& text)>& write,
                    const std::function<void(std::string_view text)>& take);

// The pieces of at least minimum items each (and at most maximum) that spread count items over
// the threads.
std::size_t piece_size(std::size_t count, int threads, std::size_t minimum,
                       std::size_t maximum = SIZE_MAX);

#endif  // CIRQ_TOOL_AC_AC_PARALLEL_H
