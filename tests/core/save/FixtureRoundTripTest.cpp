// The reference save files written by a standard writer: each reads to its dump, and the dumps that fix
// every byte encode back to the same file.
#include <gtest/gtest.h>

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
