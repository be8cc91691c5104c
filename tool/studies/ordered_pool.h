// Work spread over threads whose results are taken in order: the jobs are solved in parallel,
// each into a slot of a window of buffers, and handed on one at a time in job order, so that
// what is built from them comes out the same, bit for bit, on any number of threads.
#ifndef CIRQ_TOOL_STUDIES_ORDERED_POOL_H
#define CIRQ_TOOL_STUDIES_ORDERED_POOL_H

#include <cstddef>
#include <cstdint>
#include <functional>

// The slots a run on this many threads uses: its buffers are indexed 0 .. slots - 1.
std::size_t order_window(int threads);

// Calls produce(worker, job, slot) for each job 0 .. count - 1 on threads workers (the calling
// thread is worker 0), and consume(job, slot) for each job in job order, never two at a time,
// once its produce has returned; a slot is not reused before its job was consumed. The first
// exception from either ends the run (jobs begun are finished) and is thrown again here.
void run_in_order(int threads, std::int64_t count,
                  const std::function<void(int worker, std::int64_t job, std::size_t slot)>& produce,
                  const std::function<void(std::int64_t job, std::size_t slot)>& consume);

#endif  // CIRQ_TOOL_STUDIES_ORDERED_POOL_H
