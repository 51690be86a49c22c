#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <random>
#include <sstream>

#include "app/app.h"
#include "backends/headless/ad_commands.h"
#include "backends/headless/automation.h"
#include "backends/headless/headless_game.h"
#include "engine/core/log.h"
#include "engine/data/enum_traits.h"
#include "engine/save/save_codec.h"
#include "engine/save/save_store.h"
#include "game/state/data_manager.h"
#include "tests/crash/playthrough_script.h"
#include "tests/support/real_content_game.h"
#include "tests/support/run_program.h"

namespace {

using nlohmann::json;
using testing_support::SourcePath;
using testing_support::TempDir;
namespace fs = std::filesystem;

int EnvInt(const char* name, int fallback) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return fallback;
  return std::atoi(value);
}

long ResidentKiB() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Walks every scene file of the content for a DataManager's filePath and for
// the longest frame animation (a list of AnimeParameter records: each frame
// lasts its Duration, 0.7 s when unset).
struct ContentFacts {
  std::string progressFile;
  double longestAnimation = 0;
};
ContentFacts ReadContentFacts() {
  ContentFacts facts;
  auto walk = [&](auto& self, const json& node) -> void {
    if (node.is_array()) {
      const bool frames = !node.empty() && std::all_of(node.begin(), node.end(), [](const json& e) {
        return e.is_object() && e.contains("AnimeSprite");
      });
      if (frames) {
        double total = 0;
        for (const auto& frame : node) total += frame.value("Duration", 0.7);
        facts.longestAnimation = std::max(facts.longestAnimation, total);
      }
      for (const auto& child : node) self(self, child);
    } else if (node.is_object()) {
      if (node.value("type", "") == "DataManager" && node.contains("filePath")) facts.progressFile = node["filePath"];
      for (const auto& [key, child] : node.items()) self(self, child);
    }
  };
  for (const auto& entry : fs::recursive_directory_iterator(SourcePath("content/scenes")))
    if (entry.path().extension() == ".json") walk(walk, json::parse(std::ifstream(entry.path()), nullptr, false, true));
  return facts;
}

// A seeded monkey on the real stage, in this process: taps on whatever
// `state` lists as tappable, the back key, language, network and
// advertisement changes, waits and restarts. Each episode starts on a fresh
// save with the playthrough played to a random command, so that the monkey
// meets every part of the house with the inventory, dialogs and animations
// the play has there.
class Monkey {
 public:
  Monkey(std::uint32_t seed, ContentFacts facts)
      : rng(seed), facts(std::move(facts)), blocks(playthrough::ReadBlocks()) {}

  // A fresh save, played to a random command; false with the reason.
  bool StartEpisode(std::string& error) {
    real.automation.reset();
    real.game.reset();
    saves = std::make_unique<TempDir>();
    if (engine::ErrorOr<void> started = real.Start(saves->path); started.IsError()) {
      error = started.ErrorText();
      return false;
    }
    recent.clear();
    queued.clear();
    lockedSince.reset();

    // Anywhere in the play: mid-step, mid-animation, with a dialog open.
    std::vector<std::pair<const playthrough::Block*, const playthrough::Command*>> play;
    for (const auto& b : blocks)
      if (b.title == "start" || b.title.rfind("step ", 0) == 0)
        for (const auto& c : b.commands) play.push_back({&b, &c});
    const std::size_t until = rng() % (play.size() + 1);
    for (std::size_t i = 0; i < until; ++i) {
      const auto& [block, c] = play[i];
      if (const json answer = automation->Execute(c->line); !playthrough::AnswerHolds(*c, answer)) {
        error = block->title + ": " + c->line + ": " + answer.dump();
        return false;
      }
    }
    state = automation->State();
    prefix = until == 0 ? "a fresh start"
                        : "the playthrough to \"" + play[until - 1].second->line + "\" in \"" +
                              play[until - 1].first->title + "\"";
    return true;
  }

  // One event; its command is kept for the report.
  void Event() {
    std::string command;
    if (game->Platform().quitRequested) {
      // The back key on the title ended the program; the player starts it again.
      game->Platform().quitRequested = false;
      queued.clear();
      command = Relaunch();
    } else if (!queued.empty()) {
      command = queued.front();
      queued.pop_front();
    } else {
      command = Choose();
    }
    recent.push_back(command);
    if (recent.size() > 40) recent.pop_front();
    ++verbs[command.substr(0, command.find(' '))];
    lastAnswer = automation->Execute(command);
  }

  // What is wrong after the last event; empty when nothing is.
  std::string Check() {
    if (automation->Failed()) return "the game stopped: " + lastAnswer.dump();
    if (!warning.empty()) return "the game logged: " + warning;
    state = automation->State();
    const bool onGame = state["screen"] == "game";
    if (state["slots"].is_array()) {
      int selected = 0, zoomed = 0;
      std::vector<std::string> held;
      for (const auto& slot : state["slots"]) {
        selected += slot["status"] == "Selected";
        zoomed += slot["status"] == "Zoomed";
        if (slot["item"].is_string()) held.push_back(slot["item"]);
      }
      if (selected > 1 || zoomed > 1) return "slots " + state["slots"].dump();
      std::sort(held.begin(), held.end());
      if (std::adjacent_find(held.begin(), held.end()) != held.end())
        return "an item in two slots: " + state["slots"].dump();
      if (onGame) {
        const auto stored = StoredSlots();
        for (std::size_t i = 0; i < state["slots"].size(); ++i) {
          const json& item = state["slots"][i]["item"];
          const json want =
              i < stored.size() && stored[i] != ItemTypes::None ? json(engine::EnumName(stored[i])) : json();
          if (item != want) return "the bar does not mirror the stored slots: " + state["slots"].dump();
        }
      }
    }
    const double now = game->GetRuntime().Time().time;
    if (onGame && state["locked"] == true && state["ads"]["shown"].is_null()) {
      if (!lockedSince) lockedSince = now;
      if (now - *lockedSince > facts.longestAnimation + 1)
        return "the game screen stays locked after every animation would have ended (" +
               std::to_string(now - *lockedSince) + " s)";
    } else {
      lockedSince.reset();
    }
    return "";
  }

  // How many events of each kind ran, by their command's first word.
  std::string Counts() const {
    std::ostringstream out;
    for (const auto& [verb, n] : verbs) out << (out.tellp() ? ", " : "") << n << " " << verb;
    return out.str();
  }

  std::string Report() const {
    std::ostringstream out;
    out << "after " << prefix << ", the last commands:";
    for (const auto& c : recent) out << "\n  " << c;
    out << "\nlast answer: " << lastAnswer.dump();
    return out.str();
  }

 private:
  // Chooses from the state that the last check saw.
  std::string Choose() {
    const auto pick = [&](std::initializer_list<const char*> options) {
      return std::string(*(options.begin() + rng() % options.size()));
    };
    const json& shown = state["ads"]["shown"];
    if (!shown.is_null() && rng() % 100 < 60)
      return shown == "rewarded" ? pick({"ad reward", "ad close", "ad fail"}) : pick({"ad close", "ad fail"});

    // Mostly taps; the rest changes the world around them. The back key and
    // the home button leave the game screen, so they come rarely there; a
    // confirmed reset throws the episode's progress away, so it comes rarely.
    const bool onGame = state["screen"] == "game";
    std::vector<std::string> taps;
    for (const auto& t : state["tappable"]) {
      const std::string path = t["path"];
      if ((path == "/Game/UI/Home" || path == "/Title/ResetDialog/Panel/Yes") && rng() % 5) continue;
      taps.push_back(path);
    }
    enum Kind { Tap, Back, Wait, Frames, Lang, Net, Ads, AdFail, TapXY, Restart };
    std::discrete_distribution<int> kind({taps.empty() ? 0.0 : 70.0, onGame ? 3.0 : 1.0, 8, 5, 2, 3, 1, 1, 2, 1});
    switch (kind(rng)) {
      case Tap: {
        // A player on the title mostly goes on playing.
        if (std::find(taps.begin(), taps.end(), "/Title/Continue") != taps.end() && rng() % 2)
          return "tap /Title/Continue";
        return "tap " + taps[rng() % taps.size()];
      }
      case Back:
        return "back";
      case Wait:
        return "wait " + std::to_string(std::uniform_real_distribution<double>(0.05, 3)(rng));
      case Frames:
        return "frames " + std::to_string(1 + rng() % 30);
      case Lang:
        return "set lang " + pick({"en", "ja", "fr", "de"});
      case Net:
        return "set net " + pick({"none", "carrier", "lan"});
      case Ads:
        return "set ads " + pick({"fill", "nofill"});
      case AdFail:
        return "ad fail";
      case TapXY:
        return "tapxy " + std::to_string(rng() % 720) + " " + std::to_string(rng() % 1280);
      default:
        return Relaunch();
    }
  }

  // The program starts again; most times the player goes straight back into
  // the game, as the script's resume block does.
  std::string Relaunch() {
    if (rng() % 5 == 0) return "restart";
    for (const auto& b : blocks)
      if (b.title == "resume")
        for (const auto& c : b.commands) queued.push_back(c.line);
    const std::string first = queued.front();
    queued.pop_front();
    return first;
  }

  std::vector<ItemTypes> StoredSlots() const {
    engine::SaveStore* store = game->Store();
    const auto value = store ? store->Read(facts.progressFile, DataManager::SAVE_KEY_ITEM_BELONGING) : std::nullopt;
    if (!value) return {};
    return engine::SaveCodec<std::vector<ItemTypes>>::Decode(value->payload).value_or(std::vector<ItemTypes>{});
  }

  std::mt19937 rng;
  ContentFacts facts;
  std::vector<playthrough::Block> blocks;
  std::unique_ptr<TempDir> saves;
  testing_support::RealContentGame real;
  std::unique_ptr<headless::HeadlessGame>& game = real.game;
  std::unique_ptr<headless::Automation>& automation = real.automation;
  std::deque<std::string> recent;
  std::deque<std::string> queued;  // commands of a relaunch still to come
  std::map<std::string, int> verbs;
  json lastAnswer;
  json state;  // the `state` answer after the last event
  std::string prefix;
  std::optional<double> lockedSince;  // game time since when the game screen is locked
  std::string warning;                // the first warning or error logged
};

TEST(Soak, AMonkeyOnTheWholeStageBreaksNoRuleOfTheGameScreen) {
  const int events = EnvInt("MOONBAY_SOAK_EVENTS", 20000);
  const auto seed = static_cast<std::uint32_t>(EnvInt("MOONBAY_SOAK_SEED", 7));
  const ContentFacts facts = ReadContentFacts();
  ASSERT_FALSE(facts.progressFile.empty());
  ASSERT_GT(facts.longestAnimation, 0);
  constexpr int kEpisode = 500;

  std::cout << "soak (seed " << seed << "): " << events << " events, a fresh episode every " << kEpisode << std::endl;
  Monkey monkey(seed, facts);
  std::string error;
  ASSERT_TRUE(monkey.StartEpisode(error)) << error;
  const long startKiB = ResidentKiB();
  const auto start = std::chrono::steady_clock::now();
  for (int n = 1; n <= events; ++n) {
    monkey.Event();
    if (const std::string problem = monkey.Check(); !problem.empty())
      FAIL() << "seed " << seed << ", event " << n << ": " << problem << "\n" << monkey.Report();
    if (n % kEpisode == 0 && n < events) {
      ASSERT_TRUE(monkey.StartEpisode(error)) << error;
    }
  }
  const long endKiB = ResidentKiB();
  std::cout << "soak (seed " << seed << "): " << events << " events in "
            << std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() << " s ("
            << monkey.Counts() << "); resident " << startKiB << " KiB at the start, " << endKiB << " KiB at the end\n";
}

}  // namespace
