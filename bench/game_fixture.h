#pragma once
#include <filesystem>

namespace bench {

// The content the core figures run on: the richest game scene there is until
// the stage's own lands, the stage fixture when it is there, else the small
// game screen fixture.
std::filesystem::path GameFixture();

}  // namespace bench
