// The reference save files written by a standard writer: each reads to its dump, and the dumps that fix
// every byte encode back to the same file.
#include <gtest/gtest.h>

#include <functional>

#include "JsonCompare.h"
#include "TestFiles.h"
#include "core/save/GameDataCodec.h"
#include "core/save/GameDataJson.h"

namespace sky {
namespace {

struct Fixture {
  const char* name;
  bool bytesFixedByJson;  // the others share string instances, which the JSON form cannot show
};

constexpr Fixture kFixtures[] = {
    {"default", true},        // fresh state: first objects of a class in full, the rest by id
    {"shared_ref", false},    // selectedJet is jets[2]; ID and jetName one string instance
    {"empty_values", false},  // empty strings and arrays, int extremes, -0.0 and NaN
    {"unicode", true},        // multi-byte UTF-8, escapes, length prefixes at 127/128/360 bytes
};

class FixtureRoundTrip : public testing::TestWithParam<Fixture> {};

TEST_P(FixtureRoundTrip, DecodesToItsDump) {
  const Fixture f = GetParam();
  const auto bytes = test::ReadBytes(test::NrbfFixture(std::string(f.name) + ".bin"));
  GameDataDecodeResult r = DecodeGameData(bytes);
  ASSERT_TRUE(r) << r.error.ToString();
  const std::string expected = test::ReadText(test::NrbfFixture(std::string(f.name) + ".json"));
  EXPECT_EQ(test::JsonDataDifference(expected, GameDataToJson(r.data)), "");
}

TEST_P(FixtureRoundTrip, EncodesBackToTheSameData) {
  const Fixture f = GetParam();
  const auto bytes = test::ReadBytes(test::NrbfFixture(std::string(f.name) + ".bin"));
  GameDataDecodeResult first = DecodeGameData(bytes);
  ASSERT_TRUE(first) << first.error.ToString();
  const std::vector<std::uint8_t> again = EncodeGameData(first.data);
  GameDataDecodeResult second = DecodeGameData(again);
  ASSERT_TRUE(second) << second.error.ToString();
  EXPECT_EQ(test::JsonDataDifference(GameDataToJson(first.data), GameDataToJson(second.data)), "");
  if (f.bytesFixedByJson) {
    EXPECT_EQ(again, bytes);
  }
}

TEST_P(FixtureRoundTrip, JsonEncodesToTheReferenceBytes) {
  const Fixture f = GetParam();
  GameDataJsonResult parsed = GameDataFromJson(test::ReadText(test::NrbfFixture(std::string(f.name) + ".json")));
  ASSERT_TRUE(parsed) << parsed.error;
  const auto bytes = test::ReadBytes(test::NrbfFixture(std::string(f.name) + ".bin"));
  const std::vector<std::uint8_t> encoded = EncodeGameData(parsed.data);
  if (f.bytesFixedByJson) {
    ASSERT_EQ(encoded.size(), bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) ASSERT_EQ(encoded[i], bytes[i]) << "first difference at " << i;
  } else {
    GameDataDecodeResult back = DecodeGameData(encoded);
    ASSERT_TRUE(back) << back.error.ToString();
    EXPECT_EQ(test::JsonDataDifference(GameDataToJson(parsed.data), GameDataToJson(back.data)), "");
  }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, FixtureRoundTrip, testing::ValuesIn(kFixtures),
                         [](const testing::TestParamInfo<Fixture>& p) { return std::string(p.param.name); });

TEST(GameDataIdentity, SharedSelectedJetStaysOneObject) {
  const auto bytes = test::ReadBytes(test::NrbfFixture("shared_ref.bin"));
  GameDataDecodeResult r = DecodeGameData(bytes);
  ASSERT_TRUE(r) << r.error.ToString();
  ASSERT_TRUE(r.data.jets && r.data.jets->size() > 2);
  EXPECT_EQ(r.data.selectedJet, (*r.data.jets)[2]);
  // written and read back, the two places still hold one record
  GameDataDecodeResult back = DecodeGameData(EncodeGameData(r.data));
  ASSERT_TRUE(back);
  back.data.selectedJet->bought = !back.data.selectedJet->bought;
  EXPECT_EQ((*back.data.jets)[2]->bought, back.data.selectedJet->bought);
}

TEST(CurrencyTable, BucketCountGrowsLikeTheDictionaryAndSurvivesAReadBack) {
  StringIntTable t;
  const std::pair<const char*, std::int32_t> adds[] = {{"a", 3}, {"b", 3}, {"c", 3}, {"d", 7}, {"e", 7},
                                                       {"f", 7}, {"g", 7}, {"h", 17}};
  for (auto [key, buckets] : adds) {
    t.Set(key, 1);
    EXPECT_EQ(t.HashSize(), buckets) << key;
  }
  t.Set("a", 2);  // a change, not an insert
  EXPECT_EQ(t.HashSize(), 17);
  EXPECT_EQ(t.Version(), 9);

  GameData d = DecodeGameData(test::ReadBytes(test::NrbfFixture("default.bin"))).data;
  d.player->playerData = StringIntTable({{"cash", 1}, {"gold", 2}}, 5, 37);  // as another file may hold it
  GameDataDecodeResult back = DecodeGameData(EncodeGameData(d));
  ASSERT_TRUE(back) << back.error.ToString();
  EXPECT_EQ(back.data.player->playerData->HashSize(), 37);
  EXPECT_EQ(back.data.player->playerData->Version(), 5);
}

TEST(GameDataIdentity, GetJetByIdTakesTheFirstExactMatch) {
  GameData d;
  auto a = std::make_shared<JetData>();
  a->jetName = "Heli02";
  auto b = std::make_shared<JetData>();
  b->jetName = "Heli02";
  d.jets = std::vector{a, b};
  EXPECT_EQ(d.GetJetByID("Heli02"), a);
  EXPECT_EQ(d.GetJetByID("heli02"), nullptr);
  EXPECT_EQ(d.GetJetByID("Heli09"), nullptr);
}

}  // namespace
}  // namespace sky

namespace sky {
namespace {

// The direct encoder and the graph writer give the same bytes for every shape a state can take.
TEST(DirectEncoder, MatchesTheGraphWriter) {
  const GameData base = DecodeGameData(test::ReadBytes(test::NrbfFixture("default.bin"))).data;
  struct Case {
    const char* name;
    std::function<GameData()> make;
  };
  auto with = [&](std::function<void(GameData&)> change) {
    return [&base, change] {
      GameData d = CloneGameData(base);
      change(d);
      return d;
    };
  };
  const Case cases[] = {
      {"default", with([](GameData&) {})},
      {"shared selected jet", with([](GameData& d) { d.selectedJet = (*d.jets)[2]; })},
      {"nulls in arrays",
       with([](GameData& d) {
         (*d.jets)[1] = nullptr;                    // one null
         (*d.jets)[3] = (*d.jets)[4] = nullptr;     // a run
         (*d.jets)[5] = nullptr;
         (*d.chapters)[2]->c_levels->assign(300, nullptr);  // a run longer than 255
       })},
      {"null members",
       with([](GameData& d) {
         d.wheelPrizes.reset();
         d.settings = nullptr;
         (*d.chapters)[0]->c_levels.reset();
         (*(*d.chapters)[1]->c_levels)[0]->l_stars.reset();
         d.player->playerName.reset();
       })},
      {"player extras",
       with([](GameData& d) {
         d.player->playerName = "";
         d.player->playerLevel = std::make_shared<LevelSystem>(LevelSystem{3, 40, 100});
         auto c = std::make_shared<Character>();
         c->name = "Pilot";
         c->fakeStats = std::vector<float>{0.5f, -0.0f, 3.25f};
         d.player->characters = std::vector<std::shared_ptr<Character>>{c, nullptr, c};
       })},
      {"table never filled", with([](GameData& d) { d.player->playerData = StringIntTable(); })},
      {"table emptied", with([](GameData& d) { d.player->playerData = StringIntTable({}, 6); })},
      {"table with history", with([](GameData& d) { d.player->playerData = StringIntTable({{"cash", 1}}, 9, 17); })},
      {"null table", with([](GameData& d) { d.player->playerData.reset(); })},
      {"null player", with([](GameData& d) { d.player = nullptr; })},
      {"empty state", [] { return GameData{}; }},
  };
  for (const Case& c : cases) {
    const GameData d = c.make();
    std::vector<std::uint8_t> direct, graph;
    ASSERT_TRUE(EncodeGameData(d, direct, nullptr)) << c.name;
    ASSERT_TRUE(EncodeGameDataThroughGraph(d, graph, nullptr)) << c.name;
    EXPECT_EQ(direct, graph) << c.name;
    GameDataDecodeResult back = DecodeGameData(direct);
    EXPECT_TRUE(back) << c.name << ": " << back.error.ToString();
    // and the direct reader takes every shape the writer makes, back to the same bytes
    GameData fast;
    ASSERT_TRUE(DecodeGameDataDirect(direct, fast)) << c.name;
    EXPECT_EQ(EncodeGameData(fast), direct) << c.name;
  }
  for (const char* f : {"shared_ref", "empty_values", "unicode"}) {
    const GameData d = DecodeGameData(test::ReadBytes(test::NrbfFixture(std::string(f) + ".bin"))).data;
    std::vector<std::uint8_t> direct, graph;
    EncodeGameData(d, direct, nullptr);
    EncodeGameDataThroughGraph(d, graph, nullptr);
    EXPECT_EQ(direct, graph) << f;
  }
}

}  // namespace
}  // namespace sky
