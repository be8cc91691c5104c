// The pool's threads take one piece of work after another, each worker once a piece.
#include "tool/studies/worker_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

TEST(WorkerPool, EveryWorkerAskedForOnceARunAndNoOther) {
  for (const int threads : {1, 2, 7}) {
    WorkerPool pool(threads);
    EXPECT_EQ(pool.threads(), threads);
    const std::thread::id caller = std::this_thread::get_id();
    // Runs straight after one another, on all, some and more workers than there are.
    for (const int workers : {threads, 1, threads / 2 + 1, threads + 3, threads}) {
      std::vector<std::atomic<int>> calls(static_cast<std::size_t>(threads) + 3);
      std::atomic<bool> zero_on_caller{false};
      pool.run(workers, [&](int w) {
        ++calls[static_cast<std::size_t>(w)];
        if (w == 0) zero_on_caller = std::this_thread::get_id() == caller;
      });
      const int expected = std::min(workers, threads);
      for (int w = 0; w < threads + 3; ++w) {
        EXPECT_EQ(calls[static_cast<std::size_t>(w)], w < expected ? 1 : 0)
            << "worker " << w << " of " << threads << " threads, " << workers << " asked";
      }
      EXPECT_TRUE(zero_on_caller);
    }
  }
}

// A pool ended before it was given work, or while its threads are still being started.
TEST(WorkerPool, EndsAtOnceWithoutWork) {
  for (int k = 0; k < 20; ++k) WorkerPool pool(8);
}

}  // namespace
