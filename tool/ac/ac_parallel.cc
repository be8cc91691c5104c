// Chunks of the sweep and pieces of text through the studies' ordered pool.
#include "tool/ac/ac_parallel.h"

#include <algorithm>
#include <memory>

#include "tool/studies/ordered_pool.h"

std::size_t piece_size(std::size_t count, int threads, std::size_t minimum) {
  // Two pieces a thread, so that a thread held up does not hold up the end for long, and few
  // enough that writing them one by one costs little.
  const std::size_t pieces = 2 * static_cast<std::size_t>(std::max(threads, 1));
  return std::max(minimum, (count + pieces - 1) / pieces);
}

void solve_on_threads(AcEngine& engine, const AcCircuit& circuit, const std::vector<Probe>& probes,
                      const std::vector<double>& f, std::vector<ProbeValue>& values, int threads) {
  const std::size_t count = f.size();
  // Whole groups of lanes from the first frequency, as the single solve groups them.
  const std::size_t groups = (count + SOLVE_LANES - 1) / SOLVE_LANES;
  const std::size_t chunk = SOLVE_LANES * piece_size(groups, threads, 2);
  const std::size_t chunks = (count + chunk - 1) / chunk;
  threads = static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(std::max(threads, 1)),
                                                   std::max<std::size_t>(chunks, 1)));
  values.assign(probes.size() * count, ProbeValue{});
  // Each worker prepares its own engine, on its own thread, when it takes its first chunk.
  std::vector<std::unique_ptr<AcEngine>> engines(static_cast<std::size_t>(threads));
  run_in_order(
      threads, static_cast<std::int64_t>(chunks), order_window(threads, 1),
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

void write_pieces(int threads, std::size_t count,
                  const std::function<void(std::size_t piece, std::string& text)>& write,
                  std::vector<std::string>& pieces) {
  threads = static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(std::max(threads, 1)),
                                                   std::max<std::size_t>(count, 1)));
  const std::size_t first = pieces.size();
  pieces.resize(first + count);
  // Every piece keeps its own text: the window spans them all and nothing waits to be taken.
  run_in_order(
      threads, static_cast<std::int64_t>(count), std::max<std::size_t>(count, 1),
      [&](int, std::int64_t piece, std::size_t) {
        write(static_cast<std::size_t>(piece), pieces[first + static_cast<std::size_t>(piece)]);
      },
      [](std::int64_t, std::size_t) {});
}

std::string joined(const std::vector<std::string>& pieces) {
  std::size_t size = 0;
  for (const std::string& p : pieces) size += p.size();
  std::string out;
  out.reserve(size);
  for (const std::string& p : pieces) out += p;
  return out;
}
