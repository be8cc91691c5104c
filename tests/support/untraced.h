// Marks code that serves the fuzz targets without being under test (the harness, the memory
// files): the fuzzer's coverage instrumentation leaves it out, so that it costs no comparison
// tracing and adds no coverage features of its own. Product code it inlines is left out there
// only; its own copies stay traced. Without clang the marks are empty.
#ifndef CIRQ_TESTS_SUPPORT_UNTRACED_H
#define CIRQ_TESTS_SUPPORT_UNTRACED_H

#if defined(__clang__)
#define CIRQ_UNTRACED_BEGIN \
  _Pragma("clang attribute push (__attribute__((no_sanitize(\"coverage\"))), apply_to = function)")
#define CIRQ_UNTRACED_END _Pragma("clang attribute pop")
#else
#define CIRQ_UNTRACED_BEGIN
#define CIRQ_UNTRACED_END
#endif

#endif  // CIRQ_TESTS_SUPPORT_UNTRACED_H
