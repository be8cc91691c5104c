// Work spread over threads whose results are taken in order: the jobs are solved in parallel,
// each into a slot of a window of buffers, and handed on one at a time in job order, so that
// what is built from them comes out the same, bit for bit, on any number of threads.
#ifndef CIRQ_TOOL_STUDIES_ORDERED_POOL_H
#define CIRQ_TOOL_STUDIES_ORDERED_POOL_H

#include <cstddef>
#include <cstdint>
#include <functional>

#include "tool/studies/worker_pool.h"

// The slots of buffers, each of slot_bytes, that a run on this many threads uses: 16 a thread,
// so that a thread held up (the machine's other work, a slow solve) does not soon stall the
// others waiting for its result, fewer where that would take more than 64 MB, and at least 2
// a thread.
std::size_t order_window(int threads, std::size_t slot_bytes);

// Calls produce(worker, job, slot) for each job 0 .. count - 1 on threads workers (the calling
// thread is worker 0), and consume(job, slot) on the calling thread for each job in job order,
// once its produce has returned; slot is job modulo window, and a slot is not reused before
// its job was consumed. The first exception from either ends the run (jobs begun are
// finished) and is thrown again here.
void run_in_order(
    int threads, std::int64_t count, std::size_t window,
    const std::function<void(int worker, std::int64_t job, std::size_t slot)>& produce,
    const std::function<void(std::int64_t job, std::size_t slot)>& consume);
// The same on the first threads workers of a pool.
void run_in_order(
    WorkerPool& pool, int threads, std::int64_t count, std::size_t window,
    const std::function<void(int worker, std::int64_t job, std::size_t slot)>& produce,
    const std::function<void(std::int64_t job, std::size_t slot)>& consume);

#endif  // CIRQ_TOOL_STUDIES_ORDERED_POOL_H
