#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ads/ad_sdk_double.h"

namespace headless {

// An advertisement SDK whose answers the test or the script decides. Loads
// are answered by `answer`, asked at the time of each load; the outcome is
// delivered at the start of the next frame like every other event, and a
// later load supersedes one still on its way. Shown advertisements stay on
// the "screen" until the control calls (Reward, Close, FailShow) act on them.
// Nothing is drawn.
//
// Every call the service makes is written to `calls`, one line each, so tests
// can compare what was asked and in which order.
class ScriptedAdSdk final : public engine::AdSdkDouble {
 public:
  enum class LoadAnswer { Fill, NoFill, Hold };  // Hold: stays loading until loaded again

  std::function<LoadAnswer(engine::AdKind)> answer = [](engine::AdKind) { return LoadAnswer::Fill; };
  std::vector<std::string> calls;
  // The calls that start with `prefix` ("LoadBanner", "ShowInterstitial", ...).
  int Count(std::string_view prefix) const;

 private:
  void Load(Ad& ad) override;
  void Called(const std::string& line) override { calls.push_back(line); }
};

}  // namespace headless
