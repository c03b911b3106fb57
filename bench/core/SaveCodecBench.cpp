// Save file costs: decode and encode of the default state and of a large one (10 chapters of 30 levels, 30
// helicopters, grown 4x and 16x), and a whole save round trip on this disk (encode, atomic write, re-read) with
// its 99th percentile. Goals: default decode+encode under 10.6 us and the 4x state under 500 us (30 times the
// standard reader and writer, 318 us for the default state); growth near linear; the round trip under 2 ms at p99.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

#include "core/save/GameDataCodec.h"
#include "core/save/SaveLoadManager.h"

namespace sky {
namespace {

std::vector<std::uint8_t> DefaultBytes() {
  std::ifstream in(std::string(SKYHOOK_TEST_DATA) + "/nrbf/default.bin", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

GameData LargeState(int chapters = 10) {
  GameData d = DecodeGameData(DefaultBytes()).data;
  d.jets->clear();
  for (int i = 0; i < 30; ++i) {
    auto j = std::make_shared<JetData>();
    j->ID = j->jetName = "Heli" + std::to_string(i + 1);
    j->unlocked = j->bought = i % 3 == 0;
    j->jetNumber = i;
    d.jets->push_back(j);
  }
  d.selectedJet = (*d.jets)[3];
  d.chapters->clear();
  for (int c = 0; c < chapters; ++c) {
    auto ch = std::make_shared<ChapterData>();
    ch->c_chapterName = "Chapter" + std::to_string(c + 1);
    ch->c_sceneName = *ch->c_chapterName + "_Scene";
    ch->c_id = c;
    ch->c_levels.emplace();
    for (int l = 0; l < 30; ++l) {
      auto lv = std::make_shared<LevelData>();
      lv->l_name = "Level" + std::to_string(l + 1);
      lv->l_id = l;
      lv->stars = l % 4;
      lv->l_stars = std::vector<std::int32_t>{0, 0, 0};
      ch->c_levels->push_back(lv);
    }
    d.chapters->push_back(ch);
  }
  return d;
}

void BM_DecodeDefault(benchmark::State& state) {
  const auto bytes = DefaultBytes();
  for (auto _ : state) benchmark::DoNotOptimize(DecodeGameData(bytes));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_DecodeDefault);

void BM_EncodeDefault(benchmark::State& state) {
  const GameData d = DecodeGameData(DefaultBytes()).data;
  std::vector<std::uint8_t> out;
  for (auto _ : state) {
    EncodeGameData(d, out, nullptr);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_EncodeDefault);

// How decode+encode grows with the state: 1x is the large state (10 chapters of 30 levels), then 4x and 16x
// the chapters. Counter: the file's bytes.
void BM_DecodeEncodeScaled(benchmark::State& state) {
  std::vector<std::uint8_t> bytes;
  EncodeGameData(LargeState(10 * int(state.range(0))), bytes, nullptr);
  std::vector<std::uint8_t> out;
  for (auto _ : state) {
    GameDataDecodeResult r = DecodeGameData(bytes);
    EncodeGameData(r.data, out, nullptr);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = double(bytes.size());
}
BENCHMARK(BM_DecodeEncodeScaled)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMicrosecond);

void BM_DecodeEncodeDefault(benchmark::State& state) {
  const auto bytes = DefaultBytes();
  std::vector<std::uint8_t> out;
  for (auto _ : state) {
    GameDataDecodeResult r = DecodeGameData(bytes);
    EncodeGameData(r.data, out, nullptr);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_DecodeEncodeDefault);

void BM_DecodeLarge(benchmark::State& state) {
  const auto bytes = EncodeGameData(LargeState());
  for (auto _ : state) benchmark::DoNotOptimize(DecodeGameData(bytes));
  state.counters["file_bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_DecodeLarge);

void BM_EncodeLarge(benchmark::State& state) {
  const GameData d = LargeState();
  std::vector<std::uint8_t> out;
  for (auto _ : state) {
    EncodeGameData(d, out, nullptr);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_EncodeLarge);

// A currency change as the game does it: set, encode, write atomically, read back. Each iteration is timed
// on its own so the 99th percentile can be reported.
void BM_SaveRoundTrip(benchmark::State& state) {
  const auto folder = std::filesystem::temp_directory_path() / ("skyhook-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  SaveLoadManager::SetFolder(folder);
  GameData live = state.range(0) ? LargeState() : DecodeGameData(DefaultBytes()).data;
  SaveLoadManager::SaveDefualtData(live);
  std::vector<double> us;
  std::int32_t cash = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    live.player->playerData->Set("cash", ++cash);
    if (SaveLoadManager::SaveDate(live)) {
      if (std::optional<GameData> back = SaveLoadManager::LoadData()) live = std::move(*back);
    }
    us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
  }
  std::sort(us.begin(), us.end());
  if (!us.empty()) {
    state.counters["p50_us"] = us[us.size() / 2];
    state.counters["p99_us"] = us[std::min(us.size() - 1, us.size() * 99 / 100)];
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SaveRoundTrip)->Arg(0)->Arg(1)->Iterations(500)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sky

#include "core/nrbf/NrbfReader.h"
#include "core/nrbf/NrbfWriter.h"

namespace sky {
namespace {

// The generic path, which reads streams laid out otherwise and explains refusals, in its two halves (the record
// layer alone, the GameData mapping alone), and the graph form of an encode (tests hold it to the direct one).
void BM_ReadGraphDefault(benchmark::State& state) {
  const auto bytes = DefaultBytes();
  for (auto _ : state) benchmark::DoNotOptimize(nrbf::Read(bytes));
}
BENCHMARK(BM_ReadGraphDefault);

void BM_MapGraphDefault(benchmark::State& state) {
  const nrbf::ReadResult r = nrbf::Read(DefaultBytes());
  for (auto _ : state) benchmark::DoNotOptimize(GameDataFromGraph(r.graph));
}
BENCHMARK(BM_MapGraphDefault);

void BM_BuildGraphDefault(benchmark::State& state) {
  const GameData d = DecodeGameData(DefaultBytes()).data;
  for (auto _ : state) benchmark::DoNotOptimize(GameDataToGraph(d));
}
BENCHMARK(BM_BuildGraphDefault);

void BM_WriteGraphDefault(benchmark::State& state) {
  const nrbf::Graph g = GameDataToGraph(DecodeGameData(DefaultBytes()).data);
  std::vector<std::uint8_t> out;
  for (auto _ : state) {
    nrbf::Write(g, out, nullptr);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_WriteGraphDefault);

}  // namespace
}  // namespace sky
