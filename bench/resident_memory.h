#pragma once
#include <cstddef>
#include <string>

namespace bench {

// This process's resident size (Linux /proc/self/status), in bytes.
std::size_t ResidentBytes();      // VmRSS: now
std::size_t PeakResidentBytes();  // VmHWM: the most since start or the last reset
// Starts the peak afresh from the current size, so that a figure measured
// after it does not carry the peaks of the benchmarks before. False when the
// kernel does not allow it (the peak then counts from the process start).
bool ResetPeakResident();

std::string Megabytes(std::size_t bytes);  // "83.2 MB" (10^6 bytes: the goals' unit)

}  // namespace bench
