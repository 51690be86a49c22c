// Durable writes: the save store against the physical floor (pwrite +
// fdatasync of the same bytes, in the same folder, interleaved in the same
// run) and against the alternatives a developer would pick.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "bench/durable_files.h"
#include "bench/figures.h"
#include "bench/guarded.h"
#include "bench/samples.h"
#include "bench/save_probe.h"
#include "engine/save/save_codec.h"
#include "engine/save/save_store.h"

namespace {

using bench::Guarded;
using bench::Samples;
using ListCodec = engine::SaveCodec<std::vector<std::int32_t>>;
using Writes = bench::PlainSqlite::Writes;

constexpr const char* kProgressFile = "progress";
constexpr int kWarmupPairs = 20;
constexpr double kUpkeepMicros = 20;

// The game's progress file with its lists at their real lengths (six slots,
// 100 items, 200 flags; the keys DataManager saves them under). Each call
// makes the change one tap makes, so no two consecutive writes are equal.
class Progress {
 public:
  // A puzzle cleared or reset: one flag changes and the flag list is saved.
  Writes NextFlagChange() {
    flags[next % flags.size()] ^= 1;
    ++next;
    return {{"flag_status", ListCodec::Encode(flags)}};
  }
  // An item picked up into a slot: the slot list and the item list are saved.
  Writes NextPickUp() {
    const std::size_t item = 1 + next % (items.size() - 1);
    slots[next % slots.size()] = static_cast<std::int32_t>(item);
    items[item] = items[item] == 1 ? 2 : 1;
    ++next;
    return {{"item_belonging", ListCodec::Encode(slots)}, {"item_status", ListCodec::Encode(items)}};
  }
  Writes All() const {
    return {{"item_belonging", ListCodec::Encode(slots)},
            {"item_status", ListCodec::Encode(items)},
            {"flag_status", ListCodec::Encode(flags)}};
  }
  // The whole save file as one JSON document, which is what a file per save
  // file rewrites on every save.
  std::string Json() const {
    return nlohmann::json{{"item_belonging", slots}, {"item_status", items}, {"flag_status", flags}}.dump();
  }

 private:
  std::vector<std::int32_t> slots = std::vector<std::int32_t>(6, 0);
  std::vector<std::int32_t> items = std::vector<std::int32_t>(100, 0);
  std::vector<std::int32_t> flags = std::vector<std::int32_t>(200, 0);
  std::size_t next = 0;
};

std::string Concatenated(const Writes& writes) {
  std::string bytes;
  for (const auto& w : writes) bytes += w.second;
  return bytes;
}

struct OpenedStore {
  std::unique_ptr<engine::SaveStore> store;
  double firstIdleMicros = 0;  // the idle frame that makes room for the WAL, once per session
};

OpenedStore OpenStore(const std::filesystem::path& folder, const Progress& progress) {
  OpenedStore opened{engine::SaveStore::Open(folder)};
  if (!opened.store) throw std::runtime_error("the save store did not open in " + folder.string());
  for (const auto& [key, payload] : progress.All())
    if (opened.store->Write(kProgressFile, key, ListCodec::Tag(), payload) != engine::WriteResult::Written)
      throw std::runtime_error("priming the store failed");
  opened.firstIdleMicros = bench::TimeMicros([&] { opened.store->Idle(); });
  return opened;
}

struct FrameTimes {
  double save = 0;          // the frame that writes, from its first write to the end of its commit
  double saveSync = 0;      // of that, waiting in fdatasync: the disk's part
  double beforeCommit = 0;  // of that, the writes: SQLite's work, before any I/O
  double idle = 0;          // the store's upkeep on the idle frame after it
};

// One frame that writes, as the runtime runs it; then an idle frame, as a tap
// is followed by frames without writes, which is where the store checkpoints.
FrameTimes StoreFrame(engine::SaveStore& store, const Writes& writes) {
  FrameTimes times;
  const double syncedBefore = bench::SyncMicrosSoFar();
  times.save = bench::TimeMicros([&] {
    times.beforeCommit = bench::TimeMicros([&] {
      store.BeginFrame();
      for (const auto& [key, payload] : writes)
        if (store.Write(kProgressFile, key, ListCodec::Tag(), payload) != engine::WriteResult::Queued)
          throw std::runtime_error("a frame write failed");
    });
    if (!store.CommitFrame()) throw std::runtime_error("a frame commit failed");
  });
  times.saveSync = bench::SyncMicrosSoFar() - syncedBefore;
  times.idle = bench::TimeMicros([&] {
    store.BeginFrame();
    store.CommitFrame();
    store.Idle();
  });
  return times;
}

struct Pairs {
  Samples bare;
  Samples candidate;
};

// Alternates the bare write and the candidate, each with the same bytes, so
// that both meet the same disk at the same moments of the run; which of the
// two goes first alternates too.
Pairs RunPairs(benchmark::State& state, const std::function<Writes()>& next,
               const std::function<std::string(const Writes&)>& bareBytes,
               const std::function<double(const Writes&, bool measured)>& candidate, bench::BareFile& bare) {
  Pairs pairs;
  bool bareFirst = true;
  auto once = [&](Pairs* into) {
    const Writes writes = next();
    const std::string bytes = bareBytes(writes);
    double bareMicros = 0;
    double candidateMicros = 0;
    if (bareFirst) bareMicros = bench::TimeMicros([&] { bare.Write(bytes); });
    candidateMicros = candidate(writes, into != nullptr);
    if (!bareFirst) bareMicros = bench::TimeMicros([&] { bare.Write(bytes); });
    bareFirst = !bareFirst;
    if (into) {
      into->bare.Add(bareMicros);
      into->candidate.Add(candidateMicros);
    }
    return candidateMicros;
  };
  for (int i = 0; i < kWarmupPairs; ++i) once(nullptr);
  for (auto _ : state) state.SetIterationTime(once(&pairs) / 1e6);
  return pairs;
}

void RecordRatio(benchmark::State& state, const std::string& key, const Pairs& pairs, const std::string& candidate,
                 std::optional<double> goal, const std::string& note = "") {
  const double ratio = pairs.candidate.Median() / pairs.bare.Median();
  state.counters["candidate_median_us"] = pairs.candidate.Median();
  state.counters["bare_median_us"] = pairs.bare.Median();
  state.counters["ratio"] = ratio;
  const bench::Verdict verdict =
      !goal ? bench::Verdict::SideBySide : ratio <= *goal ? bench::Verdict::Met : bench::Verdict::Missed;
  bench::Record(key, bench::Times(ratio),
                candidate + " " + bench::Micros(pairs.candidate.Median()) + " vs bare pwrite+fdatasync " +
                    bench::Micros(pairs.bare.Median()) + " (medians of " + std::to_string(pairs.bare.Count()) +
                    " pairs; " + bench::Micros(pairs.candidate.Median() - pairs.bare.Median()) + " more per save)" +
                    note,
                verdict);
}

// The page size in a database file's header (big-endian at byte 16; 1 means 65536).
long PageSize(const std::filesystem::path& database) {
  std::ifstream in(database, std::ios::binary);
  unsigned char header[18] = {};
  if (!in.read(reinterpret_cast<char*>(header), sizeof header)) throw std::runtime_error("no header in " + database.string());
  const long size = header[16] << 8 | header[17];
  return size == 1 ? 65536 : size;
}

// Besides the pair, where the difference goes: SQLite's own work before the
// commit's I/O, and a bare write shaped like the WAL frames a commit appends
// (a 24-byte header and a page each, laid end to end after the WAL's 32-byte
// header, so a frame often spans two 4 KiB blocks of the file where the bare
// write covers one).
void BM_DurableWriteFlagList(benchmark::State& state) {
  Guarded(state, "durable_write", [&] {
    bench::ScratchFolder folder("durable-write");
    Progress progress;
    bench::BareFile bare(folder.Path() / "bare.bin");
    OpenedStore opened = OpenStore(folder.Path(), progress);
    const long pageBytes = PageSize(opened.store->Info().databasePath);
    const long frameBytes = 24 + pageBytes;
    constexpr int kFrames = 100;
    bench::BareFile frameShaped(folder.Path() / "frame-shaped.bin", 32 + kFrames * frameBytes);
    const std::string header(24, 'h');
    std::string page(static_cast<std::size_t>(pageBytes), 'p');
    Samples beforeCommit, shaped;
    int frame = 0;
    const Pairs pairs = RunPairs(
        state, [&] { return progress.NextFlagChange(); }, Concatenated,
        [&](const Writes& w, bool measured) {
          const FrameTimes times = StoreFrame(*opened.store, w);
          page.replace(0, w.front().second.size(), w.front().second);
          const long offset = 32 + (frame++ % kFrames) * frameBytes;
          const double shapedMicros = bench::TimeMicros([&] { frameShaped.Write({header, page}, offset); });
          if (measured) {
            beforeCommit.Add(times.beforeCommit);
            shaped.Add(shapedMicros);
          }
          return times.save;
        },
        bare);
    state.counters["frame_shaped_bare_median_us"] = shaped.Median();
    const double more = pairs.candidate.Median() - pairs.bare.Median();
    const double shape = shaped.Median() - pairs.bare.Median();
    const double sqliteWork = beforeCommit.Median();
    RecordRatio(state, "durable_write", pairs, "save store", 1.3,
                "; of the " + bench::Micros(more) + ": " + bench::Micros(shape) +
                    " the shape of a WAL frame (24 + " + std::to_string(pageBytes) +
                    " bytes, end to end from byte 32; a bare write of that shape took " +
                    bench::Micros(shaped.Median()) + "), " + bench::Micros(sqliteWork) +
                    " SQLite's work before the commit's I/O, " + bench::Micros(more - shape - sqliteWork) +
                    " the rest of the commit (writing the frame, its checksums, the WAL index); the session's first idle frame made room for "
                    "the WAL in " +
                    bench::Millis(opened.firstIdleMicros));
  });
}
BENCHMARK(BM_DurableWriteFlagList)->Iterations(1000)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_DurableWritePickUp(benchmark::State& state) {
  Guarded(state, "pickup_tap", [&] {
    bench::ScratchFolder folder("pick-up");
    Progress progress;
    bench::BareFile bare(folder.Path() / "bare.bin");
    OpenedStore opened = OpenStore(folder.Path(), progress);
    const Pairs pairs = RunPairs(
        state, [&] { return progress.NextPickUp(); }, Concatenated,
        [&](const Writes& w, bool) { return StoreFrame(*opened.store, w).save; }, bare);
    RecordRatio(state, "pickup_tap", pairs, "save store", 1.3);
  });
}
BENCHMARK(BM_DurableWritePickUp)->Iterations(1000)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_DurableWriteJsonFile(benchmark::State& state) {
  Guarded(state, "json_file", [&] {
    bench::ScratchFolder folder("json-file");
    Progress progress;
    bench::BareFile bare(folder.Path() / "bare.bin");
    bench::JsonFileWriter json(folder.Path() / "progress.json");
    json.Write(progress.Json());
    const Pairs pairs = RunPairs(
        state,
        [&] {
          progress.NextFlagChange();
          return Writes{{"progress.json", progress.Json()}};
        },
        Concatenated,
        [&](const Writes& w, bool) { return bench::TimeMicros([&] { json.Write(w.front().second); }); }, bare);
    RecordRatio(state, "json_file", pairs, "JSON file", std::nullopt);
  });
}
BENCHMARK(BM_DurableWriteJsonFile)->Iterations(500)->UseManualTime()->Unit(benchmark::kMicrosecond);

void PlainSqlitePairs(benchmark::State& state, const std::string& key, const char* journalMode,
                      const std::string& name) {
  Guarded(state, key, [&] {
    bench::ScratchFolder folder(key);
    Progress progress;
    bench::BareFile bare(folder.Path() / "bare.bin");
    bench::PlainSqlite db(folder.Path() / "plain.db", journalMode);
    db.CommitFrame(progress.All());
    const Pairs pairs = RunPairs(
        state, [&] { return progress.NextFlagChange(); }, Concatenated,
        [&](const Writes& w, bool) { return bench::TimeMicros([&] { db.CommitFrame(w); }); }, bare);
    RecordRatio(state, key, pairs, name, std::nullopt);
  });
}

void BM_DurableWriteRollbackJournal(benchmark::State& state) {
  PlainSqlitePairs(state, "rollback_journal", "DELETE", "rollback journal");
}
BENCHMARK(BM_DurableWriteRollbackJournal)->Iterations(300)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_DurableWriteUntunedWal(benchmark::State& state) {
  PlainSqlitePairs(state, "untuned_wal", "WAL", "untuned WAL");
}
BENCHMARK(BM_DurableWriteUntunedWal)->Iterations(1000)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The bare write's tail in the same run is the disk's own: other programs on
// the machine share it, and their bursts hit the bare write alike.
// The goal is the tail the store adds: its p99.9 against the bare write's
// p99.9. The slowest write against the median is kept as the older figure.
void RecordStall(benchmark::State& state, const std::string& key, const Samples& writes, const Samples& bare,
                 const std::string& note, bool hasGoal) {
  const double ratio = writes.Max() / writes.Median();
  const double tail = writes.Percentile(0.999) / bare.Percentile(0.999);
  state.counters["p999_over_bare_p999"] = tail;
  state.counters["median_us"] = writes.Median();
  state.counters["max_us"] = writes.Max();
  state.counters["max_over_median"] = ratio;
  state.counters["bare_max_over_median"] = bare.Max() / bare.Median();
  auto over4 = [](const Samples& samples) {
    return std::to_string(samples.CountAbove(4 * samples.Median())) + " of " + std::to_string(samples.Count());
  };
  const bench::Verdict verdict =
      !hasGoal ? bench::Verdict::SideBySide : tail <= 1.3 ? bench::Verdict::Met : bench::Verdict::Missed;
  bench::Record(key,
                "p99.9 " + bench::Micros(writes.Percentile(0.999)) + " = " + bench::Times(tail) + " bare p99.9 " +
                    bench::Micros(bare.Percentile(0.999)),
                "older figure: slowest " + bench::Micros(writes.Max()) + " = " + bench::Times(ratio) + " median; median " + bench::Micros(writes.Median()) + ", p99 " + bench::Micros(writes.Percentile(0.99)) +
                    ", p99.9 " + bench::Micros(writes.Percentile(0.999)) + ", over 4× median " + over4(writes) +
                    "; bare pwrite+fdatasync between them: slowest " + bench::Micros(bare.Max()) + " = " +
                    bench::Times(bare.Max() / bare.Median()) + " its median " + bench::Micros(bare.Median()) +
                    ", over 4× median " + over4(bare) + note,
                verdict);
}

// 5,000 consecutive saves, each followed by an idle frame, with a bare write
// of the same bytes between each save and the next.
void BM_NoCheckpointStall(benchmark::State& state) {
  Guarded(state, "no_stall", [&] {
    bench::ScratchFolder folder("stall");
    Progress progress;
    bench::BareFile bareFile(folder.Path() / "bare.bin");
    OpenedStore opened = OpenStore(folder.Path(), progress);
    Samples writes, bare, upkeep, afterUpkeep, besideSync;
    double slowest = 0, slowestSync = 0;
    bool upkeepBefore = false;
    for (auto _ : state) {
      const Writes w = progress.NextFlagChange();
      const FrameTimes times = StoreFrame(*opened.store, w);
      writes.Add(times.save);
      besideSync.Add(times.save - times.saveSync);
      if (times.save > slowest) slowest = times.save, slowestSync = times.saveSync;
      if (upkeepBefore) afterUpkeep.Add(times.save);
      // An idle frame with nothing to do takes about a microsecond; one that
      // checkpoints does disk I/O.
      upkeepBefore = times.idle > kUpkeepMicros;
      if (upkeepBefore) upkeep.Add(times.idle);
      bare.Add(bench::TimeMicros([&] { bareFile.Write(Concatenated(w)); }));
      state.SetIterationTime(times.save / 1e6);
    }
    RecordStall(state, "no_stall", writes, bare,
                "; " + std::to_string(upkeep.Count()) + " idle frames checkpointed (median " +
                    bench::Micros(upkeep.Median()) + ", slowest " + bench::Micros(upkeep.Max()) +
                    "), the saves right after them: median " + bench::Micros(afterUpkeep.Median()) + ", slowest " +
                    bench::Micros(afterUpkeep.Max()) + "; the slowest save waited " + bench::Micros(slowestSync) +
                    " of its time in fdatasync; beside fdatasync the saves took median " +
                    bench::Micros(besideSync.Median()) + ", slowest " + bench::Micros(besideSync.Max()),
                true);
  });
}
BENCHMARK(BM_NoCheckpointStall)->Iterations(5000)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_UntunedCheckpointStall(benchmark::State& state) {
  Guarded(state, "untuned_stall", [&] {
    bench::ScratchFolder folder("untuned-stall");
    Progress progress;
    bench::BareFile bareFile(folder.Path() / "bare.bin");
    bench::PlainSqlite db(folder.Path() / "plain.db", "WAL");
    db.CommitFrame(progress.All());
    Samples writes, bare;
    for (auto _ : state) {
      const Writes w = progress.NextFlagChange();
      const double micros = bench::TimeMicros([&] { db.CommitFrame(w); });
      writes.Add(micros);
      bare.Add(bench::TimeMicros([&] { bareFile.Write(Concatenated(w)); }));
      state.SetIterationTime(micros / 1e6);
    }
    RecordStall(state, "untuned_stall", writes, bare, "", false);
  });
}
BENCHMARK(BM_UntunedCheckpointStall)->Iterations(5000)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
