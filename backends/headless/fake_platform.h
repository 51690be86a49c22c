/*
 * Answers the engine's platform queries from public fields that can be changed at any time, and
 * records OpenUrl and Quit calls instead of acting on them.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/platform/platform.h"

namespace headless {

// A platform whose answers are set by the test or the automation script.
class FakePlatform final : public engine::Platform {
 public:
  engine::PlatformKind kind = engine::PlatformKind::Android;
  std::string language = "en";
  engine::Reachability reachability = engine::Reachability::ViaLocalAreaNetwork;
  std::string applicationIdentifier = "com.moonbay.escape";
  // Kept in call order, repeats included.
  std::vector<std::string> openedUrls;
  // Nothing in this class clears it, so it stays set after the first Quit.
  bool quitRequested = false;

  engine::PlatformKind Kind() const override { return kind; }
  std::string Language() const override { return language; }
  engine::Reachability NetworkReachability() const override { return reachability; }
  std::string ApplicationIdentifier() const override { return applicationIdentifier; }
  void OpenUrl(const std::string& url) override { openedUrls.push_back(url); }
  void Quit() override { quitRequested = true; }
};

}  // namespace headless
