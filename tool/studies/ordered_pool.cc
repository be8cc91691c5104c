// The ordered pool: a job counter, a window of slots and one consumer at a time.
#include "tool/studies/ordered_pool.h"

#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

std::size_t order_window(int threads) { return 4 * static_cast<std::size_t>(threads < 1 ? 1 : threads); }

void run_in_order(int threads, std::int64_t count,
                  const std::function<void(int worker, std::int64_t job, std::size_t slot)>& produce,
                  const std::function<void(std::int64_t job, std::size_t slot)>& consume) {
  if (threads < 1) threads = 1;
  const auto window = static_cast<std::int64_t>(order_window(threads));
  std::mutex mutex;
  std::condition_variable slot_freed;
  std::int64_t next_job = 0;
  std::int64_t consumed = 0;                      // every job before it has been consumed
  std::vector<std::int64_t> ready(static_cast<std::size_t>(window), -1);  // the job produced
  bool consuming = false;
  bool stop = false;
  std::exception_ptr failure;
  const auto fail = [&](std::unique_lock<std::mutex>& lock) {
    lock.lock();
    if (!failure) failure = std::current_exception();
    stop = true;
    slot_freed.notify_all();
  };

  const auto work = [&](int worker) {
    std::unique_lock lock(mutex);
    while (!stop && next_job < count) {
      if (next_job - consumed >= window) {
        slot_freed.wait(lock);
        continue;
      }
      const std::int64_t job = next_job++;
      const auto slot = static_cast<std::size_t>(job % window);
      lock.unlock();
      try {
        produce(worker, job, slot);
      } catch (...) {
        fail(lock);
        return;
      }
      lock.lock();
      ready[slot] = job;
      // Whoever finds the next job in order ready takes it, and all that follow it ready, while
      // the others go on producing; the lock is not held while a job is consumed.
      if (consuming) continue;
      consuming = true;
      while (!stop && ready[static_cast<std::size_t>(consumed % window)] == consumed) {
        const std::int64_t taken = consumed;
        lock.unlock();
        try {
          consume(taken, static_cast<std::size_t>(taken % window));
        } catch (...) {
          fail(lock);
          return;
        }
        lock.lock();
        ready[static_cast<std::size_t>(taken % window)] = -1;
        ++consumed;
        slot_freed.notify_all();
      }
      consuming = false;
    }
  };

  std::vector<std::thread> helpers;
  for (int w = 1; w < threads; ++w) helpers.emplace_back(work, w);
  work(0);
  for (std::thread& t : helpers) t.join();
  if (failure) std::rethrow_exception(failure);
}
