/*
 * Checks what the desktop backend takes from the machine around it: language, network state, the
 * link handler, the save folder and paths into the content. Each test replaces that surrounding
 * with its own, such as a lookup function, a hand-linked interface list, a clock it moves by hand,
 * or a temporary folder named in the environment. Environment variables have to be set before the
 * call that reads them. The link test starts a real process and therefore waits for its result,
 * while the others get their answers directly.
 */
#include <gtest/gtest.h>

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <map>
#include <thread>

#include "backends/sdl/content_path.h"
#include "backends/sdl/desktop_game.h"
#include "backends/sdl/sdl_platform.h"
#include "tests/sdl/sdl_test_support.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::Reachability;

TEST(DeviceLanguageTest, ReadsTheLocaleVariablesInOrderWithEnglishAsDefault) {
  struct Case {
    std::map<std::string, std::string> env;
    std::string language;
  };
  // LC_ALL goes before LC_MESSAGES, and that before LANG; an empty value is passed over. C and
  // POSIX name no language, so LANGUAGE can still decide: "::pt_BR:en" skips its empty entries and
  // gives "pt". Region, encoding and modifier are dropped and case is lowered, so "JA_jp" gives
  // "ja", and "12_34" falls back to English.
  const Case cases[] = {
      {{}, "en"},
      {{{"LANG", "ja_JP.UTF-8"}}, "ja"},
      {{{"LC_ALL", "fr_FR.UTF-8"}, {"LC_MESSAGES", "de_DE"}, {"LANG", "ja_JP"}}, "fr"},
      {{{"LC_ALL", ""}, {"LC_MESSAGES", "de_DE@euro"}, {"LANG", "ja_JP"}}, "de"},
      {{{"LANG", "C.UTF-8"}}, "en"},
      {{{"LC_ALL", "POSIX"}, {"LANG", "C"}, {"LANGUAGE", "ja:en"}}, "ja"},
      {{{"LANG", "C"}, {"LANGUAGE", "::pt_BR:en"}}, "pt"},
      {{{"LANG", "JA_jp"}}, "ja"},
      {{{"LANG", "12_34"}}, "en"},
  };
  for (const auto& c : cases) {
    // Answers like getenv: null for a variable that is not set, which differs from one set to "".
    // The pointer refers to the string in the case's map, which outlives the call.
    const auto get = [&](const char* name) -> const char* {
      auto it = c.env.find(name);
      return it == c.env.end() ? nullptr : it->second.c_str();
    };
    std::string shown;
    for (const auto& [k, v] : c.env) shown += k + "=" + v + " ";
    EXPECT_EQ(sdl::LanguageFromEnvironment(get), c.language) << shown;
  }
}

// A hand-made interface list for the reachability rule.
struct Interfaces {
  struct Entry {
    unsigned flags;
    int family;  // 0: no address
  };
  // Both vectors get their full size before any pointer is taken, because growing them later would
  // move the elements and leave the links dangling. The nodes point into this object's own
  // vectors, so a copy would still refer to the original; build one list per case instead.
  explicit Interfaces(std::vector<Entry> entries) : addresses(entries.size()), nodes(entries.size()) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
      addresses[i].ss_family = static_cast<sa_family_t>(entries[i].family);
      nodes[i].ifa_flags = entries[i].flags;
      // An interface may have no address at all, which the system reports as a null pointer;
      // family 0 produces that here.
      nodes[i].ifa_addr = entries[i].family ? reinterpret_cast<sockaddr*>(&addresses[i]) : nullptr;
      nodes[i].ifa_next = i + 1 < entries.size() ? &nodes[i + 1] : nullptr;
    }
  }
  // An empty list is a null pointer, as there is no first node to point to.
  const ifaddrs* List() const { return nodes.empty() ? nullptr : nodes.data(); }
  std::vector<sockaddr_storage> addresses;
  std::vector<ifaddrs> nodes;
};

TEST(ReachabilityTest, ALocalNetworkIsAnUpInterfaceOtherThanLoopbackWithAnAddress) {
  struct Case {
    const char* what;
    std::vector<Interfaces::Entry> entries;
    Reachability expected;
  };
  // IFF_UP and an IPv4 or IPv6 address are enough, and both must be on the same interface.
  // AF_PACKET is a link-level address and does not count, so the fifth and sixth cases turn on
  // their second entry.
  const Case cases[] = {
      {"no interfaces", {}, Reachability::NotReachable},
      {"loopback only", {{IFF_UP | IFF_LOOPBACK, AF_INET}, {IFF_UP | IFF_LOOPBACK, AF_INET6}}, Reachability::NotReachable},
      {"ethernet down", {{IFF_LOOPBACK | IFF_UP, AF_INET}, {0, AF_INET}}, Reachability::NotReachable},
      {"up without an address", {{IFF_UP, AF_PACKET}, {IFF_UP, 0}}, Reachability::NotReachable},
      {"up with IPv4", {{IFF_UP | IFF_LOOPBACK, AF_INET}, {IFF_UP, AF_INET}}, Reachability::ViaLocalAreaNetwork},
      {"up with IPv6 only", {{IFF_UP, AF_PACKET}, {IFF_UP, AF_INET6}}, Reachability::ViaLocalAreaNetwork},
  };
  for (const auto& c : cases) {
    Interfaces list(c.entries);
    EXPECT_EQ(sdl::ReachabilityOf(list.List()), c.expected) << c.what;
  }
}

TEST(ReachabilityTest, IsScannedAtMostOnceASecondAndNotAtAllWhenFixed) {
  // The lambdas below capture these variables by reference, so changing one here changes what the
  // platform sees on its next query.
  auto now = std::chrono::steady_clock::time_point{};
  int scans = 0;
  Reachability machine = Reachability::ViaLocalAreaNetwork;
  // nullopt leaves the reachability open, so the platform asks the scan function; passing a value,
  // as further down, fixes it.
  sdl::SdlPlatform platform(engine::PlatformKind::Desktop, "en", std::nullopt,
                            [&] { ++scans; return machine; }, [&] { return now; });
  EXPECT_EQ(platform.NetworkReachability(), Reachability::ViaLocalAreaNetwork);
  machine = Reachability::NotReachable;
  // One millisecond short of the limit: the machine is already offline, but the earlier answer
  // still stands.
  now += std::chrono::milliseconds(999);
  EXPECT_EQ(platform.NetworkReachability(), Reachability::ViaLocalAreaNetwork) << "cached";
  EXPECT_EQ(scans, 1);
  ASSERT_TRUE(platform.ReachabilityRefreshIn());
  // 1 s minus the 0.999 s gone by leaves 0.001 s.
  EXPECT_NEAR(*platform.ReachabilityRefreshIn(), 0.001, 1e-6) << "what follows the network asks again then";
  // Exactly one second after the first scan, which is already enough for a new one.
  now += std::chrono::milliseconds(1);
  EXPECT_EQ(platform.NetworkReachability(), Reachability::NotReachable);
  EXPECT_EQ(scans, 2);

  sdl::SdlPlatform fixed(engine::PlatformKind::Desktop, "en", Reachability::ViaCarrierDataNetwork,
                         [&] { ++scans; return machine; }, [&] { return now; });
  EXPECT_EQ(fixed.NetworkReachability(), Reachability::ViaCarrierDataNetwork);
  // Still 2, although the second platform was given the same counting function: a fixed value is
  // returned without a scan.
  EXPECT_EQ(scans, 2);
  EXPECT_EQ(fixed.ReachabilityRefreshIn(), std::nullopt) << "never changes: nothing to poll";
}

TEST(OpenUrlTest, HandsTheLinkToTheDesktopHandlerVerbatimAndNeverThroughAShell) {
  testing_support::TempDir dir;
  const auto received = dir.path / "received";
  const auto injected = dir.path / "injected";
  // Stands in for the desktop's link handler and appends each argument on its own line, so a link
  // split into several arguments would show up as extra lines.
  dir.Write("bin/xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" + received.string() + "'\n");
  std::filesystem::permissions(dir.path / "bin/xdg-open", std::filesystem::perms::owner_all);
  sdl_testing::EnvGuard env;
  // The folder goes in front of the existing PATH, so this xdg-open is found before an installed
  // one while sh stays reachable.
  env.Set("PATH", (dir.path / "bin").string() + ":" + std::getenv("PATH"));
  sdl_testing::LogCapture log;

  sdl::SdlPlatform platform(engine::PlatformKind::Desktop, "en", std::nullopt);
  // These three must be refused: two for their scheme, the third for the space in it. They account
  // for the three log entries counted at the end.
  platform.OpenUrl("file:///etc/passwd");
  platform.OpenUrl("javascript:alert(1)");
  platform.OpenUrl("https://example.com/a b");
  // If a shell evaluated this link, the $(...) part would create the `injected` file; ${IFS}
  // yields the blank that a link may not contain.
  const std::string link = "https://example.com/?q=$(touch${IFS}" + injected.string() + ")&x=`id`;echo";
  platform.OpenUrl(link);
  platform.OpenUrl("market://details?id=com.moonbay.escape");

  std::vector<std::string> lines;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // The handler runs in its own process and may finish after OpenUrl returns, so the file is read
  // afresh every 20 ms until both lines are there or ten seconds have passed.
  while (lines.size() < 2 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    lines.clear();
    std::ifstream in(received);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
  }
  EXPECT_EQ(lines, (std::vector<std::string>{link, "market://details?id=com.moonbay.escape"}));
  EXPECT_FALSE(std::filesystem::exists(injected));
  EXPECT_EQ(log.Count("link not opened"), 3);
}

TEST(SaveFolderTest, TheOptionThenTheVariableThenSdlsPerUserFolder) {
  testing_support::TempDir dir;
  sdl_testing::EnvGuard env;
  // Points the per-user locations into the temporary folder, so the test does not create anything
  // in the real home.
  env.Set("HOME", dir.path.string());
  env.Set("MOONBAY_SAVE_DIR", std::nullopt);
  env.Set("XDG_DATA_HOME", (dir.path / "data").string());

  EXPECT_EQ(sdl::DesktopGame::SaveFolder("/chosen"), "/chosen");
  const auto pref = sdl::DesktopGame::SaveFolder({});
  // Path comparison goes by elements, so the trailing slash matters: "moonbay/" and "moonbay" are
  // different. This result ends in a slash, the one under .local/share below does not.
  EXPECT_EQ(pref, dir.path / "data/moonbay/");
  struct stat st {};
  // The folder exists by now, so asking for its path has also created it.
  ASSERT_EQ(stat(pref.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u) << "readable by the user alone";

  env.Set("XDG_DATA_HOME", "");
  EXPECT_EQ(sdl::DesktopGame::SaveFolder({}), dir.path / ".local/share/moonbay") << "empty counts as unset";
  // XDG_DATA_HOME is still empty and HOME still set, so this shows that the variable wins over the
  // per-user folder.
  env.Set("MOONBAY_SAVE_DIR", (dir.path / "explicit").string());
  EXPECT_EQ(sdl::DesktopGame::SaveFolder({}), dir.path / "explicit");
}

TEST(ContentFileTest, AnAssetIdNamesAFileInsideTheContentFolderOnly) {
  EXPECT_EQ(sdl::ContentFile("content", "art/a.svg"), std::filesystem::path("content/art/a.svg"));
  // Refused are the empty id, an absolute path, climbing out directly or after entering a folder,
  // and backslashes as separators.
  for (const char* id : {"", "/etc/passwd", "../x.png", "art/../../x.png", "art\\..\\x.png"})
    EXPECT_FALSE(sdl::ContentFile("content", id)) << id;
  // The length is given explicitly because a plain literal would end at the NUL and arrive as the
  // harmless id "a".
  EXPECT_FALSE(sdl::ContentFile("content", std::string_view("a\0b", 3)));
}

}  // namespace
