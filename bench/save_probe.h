#pragma once
#include <chrono>
#include <cstdint>

#include "bench/samples.h"

namespace bench {

// What the save store asks of the disk while a probe lives: each durable
// write (a COMMIT that succeeded, or a change made outside a transaction,
// which commits at once), timed from the call to its return, and each
// fdatasync. This program defines sqlite3_step and fdatasync and passes every
// call on unchanged, so the store and SQLite run as in the game.
class SaveProbe {
 public:
  SaveProbe();
  ~SaveProbe();
  SaveProbe(const SaveProbe&) = delete;
  SaveProbe& operator=(const SaveProbe&) = delete;

  Samples writes;
  Samples syncs;
};

// Microseconds the calling thread has spent in fdatasync so far, probe or
// not: a frame that took long can say how much of it was the disk.
double SyncMicrosSoFar();

// Every fdatasync of this process waits this long first: a slow flash disk.
void SetSyncDelay(std::chrono::milliseconds delay);

}  // namespace bench
