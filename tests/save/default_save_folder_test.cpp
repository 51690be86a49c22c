/*
 * Checks which folder the save code picks from three environment variables and, failing those,
 * from the account's home directory. A guard object sets the variables for each row of a table and
 * restores the process's own values when the test ends.
 */
#include <pwd.h>
#include <stdlib.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>

#include "engine/save/save_store.h"

namespace {

namespace fs = std::filesystem;

// The order is shared with the arrays in Environment, where index i refers to the same variable.
constexpr std::array<const char*, 3> kVariables{"MOONBAY_SAVE_DIR", "XDG_DATA_HOME", "HOME"};

// Sets the three variables for one case and puts the process's own back after.
class Environment {
 public:
  Environment() {
    for (std::size_t i = 0; i < kVariables.size(); ++i) {
      const char* value = getenv(kVariables[i]);
      // The text is copied because a later setenv or unsetenv can invalidate the pointer from
      // getenv.
      saved[i] = value ? std::optional<std::string>(value) : std::nullopt;
    }
  }
  ~Environment() { Apply(saved); }
  // An absent value removes the variable, while an empty string sets it to empty. The table needs
  // both.
  void Apply(const std::array<std::optional<std::string>, 3>& values) {
    for (std::size_t i = 0; i < kVariables.size(); ++i) {
      if (values[i])
        setenv(kVariables[i], values[i]->c_str(), 1);
      else
        unsetenv(kVariables[i]);
    }
  }

 private:
  std::array<std::optional<std::string>, 3> saved;
};

TEST(DefaultSaveFolder, PrefersTheOverrideThenXdgThenHomeAndTreatsEmptyAsUnset) {
  // Read from the account database, so it does not depend on HOME.
  const std::string accountHome = getpwuid(getuid())->pw_dir;
  struct Case {
    std::optional<std::string> saveDir, dataHome, home;
    fs::path expected;
  };
  const std::vector<Case> cases{
      {"/srv/saves", "/data", "/home/mio", "/srv/saves"},
      {"", "/data", "/home/mio", "/data/moonbay"},
      {std::nullopt, "/data", "/home/mio", "/data/moonbay"},
      {std::nullopt, "", "/home/mio", "/home/mio/.local/share/moonbay"},
      {"", std::nullopt, "/home/mio", "/home/mio/.local/share/moonbay"},
      {std::nullopt, std::nullopt, std::nullopt, fs::path(accountHome) / ".local/share/moonbay"},
      {std::nullopt, std::nullopt, "", fs::path(accountHome) / ".local/share/moonbay"},
  };
  Environment environment;
  for (const Case& c : cases) {
    environment.Apply({c.saveDir, c.dataHome, c.home});
    EXPECT_EQ(engine::DefaultSaveFolder(), c.expected)
        << "MOONBAY_SAVE_DIR=" << c.saveDir.value_or("(unset)") << " XDG_DATA_HOME=" << c.dataHome.value_or("(unset)")
        << " HOME=" << c.home.value_or("(unset)");
  }
}

}  // namespace
