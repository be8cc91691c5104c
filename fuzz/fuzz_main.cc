// libFuzzer entry: the target named by CIRQ_FUZZ_TARGET.
#include <cstring>

#include "fuzz/fuzz_targets.h"

// Hands each input to one target, looked up by name on the first call and kept in a static for
// later calls.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const FuzzTarget* target = [] {
    for (const FuzzTarget& t : fuzz_targets()) {
      if (std::strcmp(t.name, CIRQ_FUZZ_TARGET) == 0) return &t;
    }
    return static_cast<const FuzzTarget*>(nullptr);
  }();
  return target->run(data, size);
}
