#pragma once
#include <chrono>
#include <cstddef>
#include <vector>

namespace bench {

// Timings of single events in microseconds. Medians and tails come from every
// event, not from means over batches, so one stall stays visible.
class Samples {
 public:
  void Add(double micros) {
    values.push_back(micros);
    sorted = false;
  }
  std::size_t Count() const { return values.size(); }
  double Median() const { return Percentile(0.5); }
  // Nearest rank; 0 when empty.
  double Percentile(double fraction) const;
  double Max() const { return Percentile(1.0); }
  std::size_t CountAbove(double micros) const;
  double Sum() const;

 private:
  mutable std::vector<double> values;
  mutable bool sorted = true;
};

// Runs `work` and returns how long it took in microseconds.
template <typename F>
double TimeMicros(F&& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace bench
