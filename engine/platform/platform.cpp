/*
 * Gives the platform and reachability enumerations their fixed lower-case names.
 */
#include "engine/platform/platform.h"

namespace engine {

std::string PlatformKindName(PlatformKind kind) {
  switch (kind) {
    case PlatformKind::Android: return "android";
    case PlatformKind::IPhone: return "ios";
    case PlatformKind::Desktop: return "desktop";
  }
  // Reached only by a value outside the enumerators; without a default case, compilers can warn
  // about an unhandled one.
  return "desktop";
}

std::string ReachabilityName(Reachability reachability) {
  switch (reachability) {
    case Reachability::NotReachable: return "none";
    case Reachability::ViaCarrierDataNetwork: return "carrier";
    case Reachability::ViaLocalAreaNetwork: return "lan";
  }
  return "none";
}

}  // namespace engine
