// Preloaded into the game by the kill harness (LD_PRELOAD): the Nth fdatasync
// or fsync call of the process (MOONBAY_FAIL_SYNC_AT=N) fails with EIO, as a
// flash disk's failed flush would, and says so on standard error. Every other
// call goes through to the C library, after MOONBAY_SYNC_DELAY_MS milliseconds
// when that is set: a slow flash disk, for runs of the harness and the monkey
// by hand (LD_PRELOAD on the test program reaches the games it starts too).
#include <dlfcn.h>
#include <errno.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

using SyncCall = int (*)(int);

std::atomic<long> calls{0};

long FailAt() {
  static const long nth = [] {
    const char* value = std::getenv("MOONBAY_FAIL_SYNC_AT");
    return value != nullptr ? std::atol(value) : 0L;
  }();
  return nth;
}

long DelayMs() {
  static const long ms = [] {
    const char* value = std::getenv("MOONBAY_SYNC_DELAY_MS");
    return value != nullptr ? std::atol(value) : 0L;
  }();
  return ms;
}

int Forward(const char* name, int fd) {
  const long call = ++calls;
  if (call == FailAt()) {
    std::fprintf(stderr, "sync fault: call %ld (%s) failed with EIO\n", call, name);
    errno = EIO;
    return -1;
  }
  if (DelayMs() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(DelayMs()));
  auto real = reinterpret_cast<SyncCall>(dlsym(RTLD_NEXT, name));
  return real != nullptr ? real(fd) : (errno = ENOSYS, -1);
}

}  // namespace

extern "C" int fdatasync(int fd) { return Forward("fdatasync", fd); }
extern "C" int fsync(int fd) { return Forward("fsync", fd); }
