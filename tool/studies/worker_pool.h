// Threads started once and given one piece of work after another: a batch run solves, then
// writes, on the same threads, and does not pay for starting them twice (about 50 us a thread
// here, a millisecond for a machine's worth).
#ifndef CIRQ_TOOL_STUDIES_WORKER_POOL_H
#define CIRQ_TOOL_STUDIES_WORKER_POOL_H

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class WorkerPool {
 public:
  // threads workers in all, the calling thread being worker 0. The others are started by a
  // thread of their own, so that the caller goes on meanwhile.
  explicit WorkerPool(int threads);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  int threads() const { return threads_; }
  // Calls work(w) for each worker w of the first workers (at most threads()), worker 0 on the
  // calling thread, and returns once every call has returned. work must not throw.
  void run(int workers, const std::function<void(int worker)>& work);

 private:
  void serve(int worker);
  int threads_;
  std::mutex mutex_;
  std::condition_variable work_given_;
  std::condition_variable work_done_;
  const std::function<void(int)>* work_ = nullptr;
  int workers_ = 0;             // of the work given
  std::int64_t generation_ = 0;  // of the work given
  int running_ = 0;             // helpers still at it
  bool closing_ = false;
  std::thread starter_;          // starts the helpers, then serves as worker 1
  std::vector<std::thread> helpers_;  // workers 2 ..
};

#endif  // CIRQ_TOOL_STUDIES_WORKER_POOL_H
