/*
 * Puts itself between SQLite, the disk and their callers by defining sqlite3_step and fdatasync,
 * and forwards each call to the next definition the dynamic linker finds. The time around the
 * forwarded call goes to the living probe, if there is one. The fdatasync time is also summed per
 * thread, with or without a probe.
 */
#include "bench/save_probe.h"

#include <dlfcn.h>
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <stdexcept>
#include <thread>

namespace {

// Set and cleared by SaveProbe's constructor and destructor; while it is null, statements are
// forwarded untimed.
bench::SaveProbe* probe = nullptr;
// Per thread: a frame asks what its own thread waited, not the save store's
// writer thread.
thread_local std::int64_t syncNanos = 0;
std::atomic<long> syncDelayMillis{0};

template <typename F>
F Next(const char* name) {
  // RTLD_NEXT skips this program's own definition; a plain lookup could find the wrapper again,
  // which would then call itself without end.
  void* found = dlsym(RTLD_NEXT, name);
  if (!found) throw std::runtime_error(std::string("no ") + name + " to pass calls on to");
  return reinterpret_cast<F>(found);
}

bool StartsWith(const char* text, const char* prefix) {
  return text && strncasecmp(text, prefix, std::strlen(prefix)) == 0;
}

// A statement whose success makes a change durable: COMMIT ends a
// transaction; a change made in autocommit mode is its own transaction.
bool Durable(sqlite3_stmt* stmt, bool wasAutocommit) {
  const char* sql = sqlite3_sql(stmt);
  if (!wasAutocommit) return StartsWith(sql, "COMMIT") || StartsWith(sql, "END");
  return StartsWith(sql, "INSERT") || StartsWith(sql, "UPDATE") || StartsWith(sql, "DELETE") ||
         StartsWith(sql, "REPLACE");
}

}  // namespace

extern "C" int sqlite3_step(sqlite3_stmt* stmt) {
  using Step = int (*)(sqlite3_stmt*);
  static const Step real = Next<Step>("sqlite3_step");
  if (!probe || !stmt) return real(stmt);
  // Must be read before the step: a successful COMMIT turns autocommit back on, so afterwards it
  // would look like a statement outside a transaction.
  const bool wasAutocommit = sqlite3_get_autocommit(sqlite3_db_handle(stmt)) != 0;
  const auto start = std::chrono::steady_clock::now();
  const int rc = real(stmt);
  if (rc == SQLITE_DONE && Durable(stmt, wasAutocommit))
    probe->writes.Add(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
  return rc;
}

extern "C" int fdatasync(int fd) {
  using Sync = int (*)(int);
  static const Sync real = Next<Sync>("fdatasync");
  const auto start = std::chrono::steady_clock::now();
  // The sleep lies inside the timed span, so an artificial delay counts as disk time in both
  // figures below.
  if (const long delay = syncDelayMillis.load()) std::this_thread::sleep_for(std::chrono::milliseconds(delay));
  const int rc = real(fd);
  const auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start);
  syncNanos += nanos.count();
  if (probe) probe->syncs.Add(nanos.count() / 1000.0);
  return rc;
}

namespace bench {

SaveProbe::SaveProbe() {
  if (probe) throw std::logic_error("one save probe at a time");
  probe = this;
}

SaveProbe::~SaveProbe() { probe = nullptr; }

double SyncMicrosSoFar() { return static_cast<double>(syncNanos) / 1000.0; }

void SetSyncDelay(std::chrono::milliseconds delay) { syncDelayMillis = static_cast<long>(delay.count()); }

}  // namespace bench
