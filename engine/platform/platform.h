#pragma once
#include <optional>
#include <string>

namespace engine {

enum class PlatformKind { Android, IPhone, Desktop };
enum class Reachability { NotReachable, ViaCarrierDataNetwork, ViaLocalAreaNetwork };

// What the game asks of the device it runs on.
class Platform {
 public:
  virtual ~Platform() = default;
  virtual PlatformKind Kind() const = 0;
  // The device language as a lower-case ISO 639-1 code ("ja", "en", ...).
  virtual std::string Language() const = 0;
  virtual Reachability NetworkReachability() const = 0;
  // Seconds until NetworkReachability may answer differently, for code that
  // follows the connection: it asks again then. Empty when the answer only
  // changes by a setting (a fixed network, a script's command).
  virtual std::optional<double> ReachabilityRefreshIn() const { return std::nullopt; }
  virtual std::string ApplicationIdentifier() const = 0;
  // Opens a link with the system's handler, never through a shell.
  virtual void OpenUrl(const std::string& url) = 0;
  virtual void Quit() = 0;
};

std::string PlatformKindName(PlatformKind kind);
std::string ReachabilityName(Reachability reachability);

}  // namespace engine
