#pragma once
#include <benchmark/benchmark.h>

#include <exception>
#include <string>

#include "bench/figures.h"

namespace bench {

// Runs a benchmark's body; what a failing disk, store or program throws ends
// only this figure, which the table then shows as failed with the reason.
template <typename F>
void Guarded(benchmark::State& state, const std::string& key, F&& body) {
  try {
    body();
  } catch (const std::exception& e) {
    RecordFailure(key, e.what());
    state.SkipWithError(e.what());
  }
}

}  // namespace bench
