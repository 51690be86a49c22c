/*
 * Prints the failed condition with its place and reason, flushing first because abort need not
 * flush streams.
 */
#include "engine/core/check.h"

#include <cstdio>
#include <cstdlib>

namespace engine {

void ContractBroken(const char* condition, const char* why, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: contract broken: %s (%s)\n", file, line, why, condition);
  std::fflush(stderr);
  std::abort();
}

}  // namespace engine
