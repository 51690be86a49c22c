#pragma once

namespace engine {

// Reports a broken contract (what was expected, why, where) on stderr and
// aborts. It does not go through the log sink: a sink that a test replaced
// must not swallow the last line of a dying program.
[[noreturn]] void ContractBroken(const char* condition, const char* why, const char* file, int line);

}  // namespace engine

// A contract of the engine that a caller broke: a bug in the calling code,
// never an expected failure (those are values, see ErrorOr). It holds in every
// build, the everyday one included, which compiles with NDEBUG.
#define MOONBAY_CHECK(condition, why) \
  ((condition) ? static_cast<void>(0) : ::engine::ContractBroken(#condition, why, __FILE__, __LINE__))
