// Chunks of the sweep and pieces of text through the studies' ordered pool.
#include "tool/ac/ac_parallel.h"

#include <algorithm>
#include <memory>

#include "tool/studies/ordered_pool.h"

namespace {

// No more threads than jobs, and at least one.
int used_threads(int threads, std::size_t jobs) {
  return static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(std::max(threads, 1)),
                                                std::max<std::size_t>(jobs, 1)));
}

}  // namespace

int threads_worth(const WorkerPool& pool, std::size_t items, std::size_t minimum) {
  const std::size_t worth = (items + minimum - 1) / std::max<std::size_t>(minimum, 1);
  return used_threads(pool.threads(), worth);
}

std::size_t piece_size(std::size_t count, int threads, std::size_t minimum, std::size_t maximum) {
  // Two pieces a thread at least, so that a thread held up does not hold up the end for long.
  const std::size_t pieces = 2 * static_cast<std::size_t>(std::max(threads, 1));
  return std::max(minimum, std::min(maximum, (count + pieces - 1) / pieces));
}

void solve_on_threads(AcEngine& engine, const AcCircuit& circuit, const std::vector<Probe>& probes,
                      const std::vector<double>& f, SweepValues& values,
                      WorkerPool& pool) {
  // The derivatives by parts are the engine's own: such a sweep stays on the calling thread.
  if (engine.has_parts()) return engine.solve(f, values);
  const std::size_t count = f.size();
  // Whole groups of lanes from the first frequency, as the single solve groups them; eight
  // groups a thread at least.
  const std::size_t groups = (count + SOLVE_LANES - 1) / SOLVE_LANES;
  int threads = threads_worth(pool, groups, 8);
  const std::size_t chunk = SOLVE_LANES * piece_size(groups, threads, 2);
  const std::size_t chunks = (count + chunk - 1) / chunk;
  threads = used_threads(threads, chunks);
  values = unsolved_values(probes.size() * count);
  // Each worker prepares its own engine, on its own thread, when it takes its first chunk.
  std::vector<std::unique_ptr<AcEngine>> engines(static_cast<std::size_t>(threads));
  run_in_order(
      pool, threads, static_cast<std::int64_t>(chunks), order_window(threads, 1),
      [&](int worker, std::int64_t job, std::size_t) {
        AcEngine* e = &engine;
        if (worker > 0) {
          auto& own = engines[static_cast<std::size_t>(worker)];
          if (!own) {
            own = std::make_unique<AcEngine>(circuit, probes);
            if (!engine.derivatives()) {
              own->set_derivatives(false);
              own->prepare();
            }
          }
          e = own.get();
        }
        const std::size_t begin = static_cast<std::size_t>(job) * chunk;
        e->solve_part(f, begin, std::min(count, begin + chunk), values);
      },
      [](std::int64_t, std::size_t) {});
}

void write_in_order(WorkerPool& pool, int threads, std::size_t count,
                    const std::function<void(std::size_t piece, std::string& text)>& write,
                    const std::function<void(std::string_view text)>& take) {
  threads = used_threads(std::min(threads, pool.threads()), count);
  // Two texts a thread: one being built while the one before waits its turn. A text is used
  // again once taken, so that the memory written stays in the caches. Each on a cache line of
  // its own: a text's length changes with every character, and texts side by side made their
  // threads take turns at the line (two threads wrote no faster than one).
  struct alignas(64) Slot {
    std::string text;
  };
  std::vector<Slot> slots(2 * static_cast<std::size_t>(threads));
  run_in_order(
      pool, threads, static_cast<std::int64_t>(count), slots.size(),
      [&](int, std::int64_t piece, std::size_t slot) {
        slots[slot].text.clear();
        write(static_cast<std::size_t>(piece), slots[slot].text);
      },
      [&](std::int64_t, std::size_t slot) { take(slots[slot].text); });
}
