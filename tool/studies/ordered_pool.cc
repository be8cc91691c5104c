// The ordered pool: a job counter, a window of slots and one consumer at a time.
#include "tool/studies/ordered_pool.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <vector>

std::size_t order_window(int threads, std::size_t slot_bytes) {
  constexpr std::size_t BUDGET = 64u << 20;
  const auto t = static_cast<std::size_t>(threads < 1 ? 1 : threads);
  return std::clamp(BUDGET / std::max<std::size_t>(slot_bytes, 1), 2 * t, 16 * t);
}

void run_in_order(
    int threads, std::int64_t count, std::size_t window_slots,
    const std::function<void(int worker, std::int64_t job, std::size_t slot)>& produce,
    const std::function<void(std::int64_t job, std::size_t slot)>& consume) {
  WorkerPool pool(threads);
  run_in_order(pool, pool.threads(), count, window_slots, produce, consume);
}

void run_in_order(
    WorkerPool& pool, int threads, std::int64_t count, std::size_t window_slots,
    const std::function<void(int worker, std::int64_t job, std::size_t slot)>& produce,
    const std::function<void(std::int64_t job, std::size_t slot)>& consume) {
  threads = std::clamp(threads, 1, pool.threads());
  const auto window = static_cast<std::int64_t>(window_slots < 1 ? 1 : window_slots);
  std::mutex mutex;
  std::condition_variable slot_freed;  // to producers waiting for the window to move
  std::condition_variable job_ready;   // to worker 0 waiting for the next job in order
  std::int64_t next_job = 0;
  std::int64_t consumed = 0;  // every job before it has been consumed
  std::vector<std::int64_t> ready(static_cast<std::size_t>(window), -1);  // the job produced
  int producers_waiting = 0;
  bool consumer_waiting = false;
  bool stop = false;
  std::exception_ptr failure;
  const auto slot_of = [&](std::int64_t job) { return static_cast<std::size_t>(job % window); };
  const auto fail = [&] {
    if (!failure) failure = std::current_exception();
    stop = true;
    slot_freed.notify_all();
    job_ready.notify_all();
  };

  // Worker 0 alone consumes, between the jobs it produces: the statistics the jobs are folded
  // into then stay in its core's cache instead of moving from core to core.
  const auto work = [&](int worker) {
    std::unique_lock lock(mutex);
    for (;;) {
      while (worker == 0 && !stop && consumed < count && ready[slot_of(consumed)] == consumed) {
        const std::int64_t taken = consumed;
        lock.unlock();
        try {
          consume(taken, slot_of(taken));
        } catch (...) {
          lock.lock();
          fail();
          return;
        }
        lock.lock();
        ready[slot_of(taken)] = -1;
        ++consumed;
        if (producers_waiting > 0) slot_freed.notify_all();
      }
      if (stop || (worker == 0 && consumed == count) || (worker != 0 && next_job == count)) return;
      if (next_job < count && next_job - consumed < window) {
        const std::int64_t job = next_job++;
        lock.unlock();
        try {
          produce(worker, job, slot_of(job));
        } catch (...) {
          lock.lock();
          fail();
          return;
        }
        lock.lock();
        ready[slot_of(job)] = job;
        if (consumer_waiting && job == consumed) job_ready.notify_one();
      } else if (worker == 0) {
        consumer_waiting = true;
        job_ready.wait(lock);
        consumer_waiting = false;
      } else {
        ++producers_waiting;
        slot_freed.wait(lock);
        --producers_waiting;
      }
    }
  };

  pool.run(threads, work);
  if (failure) std::rethrow_exception(failure);
}
