// A failed property stops the fuzzer with the condition in its report.
#pragma once

#include <cstdio>
#include <cstdlib>

// The do/while wrapper makes the macro one statement, so it can follow an unbraced if or for and
// still take a semicolon. The condition is evaluated once, so callers may put side effects in it.
#define FUZZ_CHECK(condition)                                                               \
  do {                                                                                      \
    if (!(condition)) {                                                                     \
      std::fprintf(stderr, "%s:%d: property failed: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                         \
    }                                                                                       \
  } while (0)
