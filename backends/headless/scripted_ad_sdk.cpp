/*
 * Answers each advertisement load by asking the script's callback, then posting the outcome with
 * the number of the load it belongs to; Hold posts nothing.
 */
#include "backends/headless/scripted_ad_sdk.h"

#include <algorithm>

namespace headless {

int ScriptedAdSdk::Count(std::string_view prefix) const {
  return static_cast<int>(
      std::count_if(calls.begin(), calls.end(), [&](const std::string& c) { return c.starts_with(prefix); }));
}

void ScriptedAdSdk::Load(Ad& ad) {
  const LoadAnswer given = answer(ad.kind);
  if (given == LoadAnswer::Hold) return;
  ad.Post([this, &ad, load = ad.load, filled = given == LoadAnswer::Fill] { FinishLoad(ad, load, filled); });
}

}  // namespace headless
