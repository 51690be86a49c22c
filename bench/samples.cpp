/*
 * Answers questions about the recorded timings, sorting them only when a percentile is asked for
 * after an addition.
 */
#include "bench/samples.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace bench {

double Samples::Percentile(double fraction) const {
  if (values.empty()) return 0;
  if (!sorted) {
    std::sort(values.begin(), values.end());
    sorted = true;
  }
  // Ranks count from 1: with 5 values and 0.5, ceil(2.5) = 3 gives index 2.
  const double rank = std::ceil(fraction * static_cast<double>(values.size()));
  const std::size_t index = rank < 1 ? 0 : static_cast<std::size_t>(rank) - 1;
  return values[std::min(index, values.size() - 1)];
}

double Samples::Sum() const { return std::accumulate(values.begin(), values.end(), 0.0); }

std::size_t Samples::CountAbove(double micros) const {
  return static_cast<std::size_t>(std::count_if(values.begin(), values.end(), [&](double v) { return v > micros; }));
}

}  // namespace bench
