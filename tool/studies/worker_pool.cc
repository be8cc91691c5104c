// The pool: a generation counter that the helpers wait on, and a count of those still working.
#include "tool/studies/worker_pool.h"

#include <algorithm>

WorkerPool::WorkerPool(int threads) : threads_(std::max(threads, 1)) {
  if (threads_ < 2) return;
  starter_ = std::thread([this] {
    helpers_.reserve(static_cast<std::size_t>(threads_ - 2));
    for (int w = 2; w < threads_; ++w) {
      // A pool ended meanwhile (a small run) starts no more.
      {
        std::lock_guard lock(mutex_);
        if (closing_) break;
      }
      helpers_.emplace_back([this, w] { serve(w); });
    }
    serve(1);
  });
}

WorkerPool::~WorkerPool() {
  {
    std::lock_guard lock(mutex_);
    closing_ = true;
  }
  work_given_.notify_all();
  // Once the starter has ended, every helper it started is in helpers_.
  if (starter_.joinable()) starter_.join();
  for (std::thread& t : helpers_) t.join();
}

void WorkerPool::serve(int worker) {
  std::int64_t seen = 0;
  std::unique_lock lock(mutex_);
  for (;;) {
    work_given_.wait(lock, [&] { return closing_ || generation_ != seen; });
    if (closing_) return;
    seen = generation_;
    if (worker >= workers_) continue;
    const std::function<void(int)>& work = *work_;
    lock.unlock();
    work(worker);
    lock.lock();
    if (--running_ == 0) work_done_.notify_one();
  }
}

void WorkerPool::run(int workers, const std::function<void(int worker)>& work) {
  workers = std::clamp(workers, 1, threads_);
  {
    std::lock_guard lock(mutex_);
    work_ = &work;
    workers_ = workers;
    running_ = workers - 1;
    ++generation_;
  }
  if (workers > 1) work_given_.notify_all();
  work(0);
  std::unique_lock lock(mutex_);
  work_done_.wait(lock, [&] { return running_ == 0; });
  work_ = nullptr;
}
