#pragma once
#include <benchmark/benchmark.h>

#include <exception>
#include <initializer_list>
#include <string>
#include <utility>

#include "bench/figures.h"

namespace bench {

// Runs a benchmark's body; what a failing disk, store or program throws ends
// only this benchmark, whose rows the table then shows as failed with the
// reason.
template <typename F>
void Guarded(benchmark::State& state, std::initializer_list<std::string> keys, F&& body) {
  try {
    body();
  } catch (const std::exception& e) {
    for (const std::string& key : keys) RecordFailure(key, e.what());
    state.SkipWithError(e.what());
  }
}

template <typename F>
void Guarded(benchmark::State& state, const std::string& key, F&& body) {
  Guarded(state, {key}, std::forward<F>(body));
}

}  // namespace bench
