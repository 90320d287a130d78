/*
 * Reports a failed invariant check on stderr and ends the program.
 */
#include "XBase/ZymBase.h"

#include <cstdio>
#include <cstdlib>

void ZymAssertFailed(const char* expr, const char* file, int line) {
  std::fprintf(stderr, "Assertion failed: %s (%s:%d)\n", expr, file, line);
  std::fflush(stdout);
  std::abort();
}
