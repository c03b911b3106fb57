// The direct reader against the generic path (stream reader, then the graph mapping): what the direct one takes,
// the generic one takes to the same state; whatever it declines, DecodeGameData still reads or refuses exactly
// as the generic path does.
#include <gtest/gtest.h>

#include <functional>

#include "JsonCompare.h"
#include "TestFiles.h"
#include "core/nrbf/NrbfReader.h"
#include "core/nrbf/NrbfWriter.h"
#include "core/save/GameDataCodec.h"
#include "core/save/GameDataJson.h"

namespace sky {
namespace {

GameDataDecodeResult Generic(std::span<const std::uint8_t> bytes) {
  nrbf::ReadResult read = nrbf::Read(bytes);
  if (!read) {
    GameDataDecodeResult r;
    r.error = read.error;
    return r;
  }
  return GameDataFromGraph(read.graph);
}

// Empty when DecodeGameData and the direct reader agree with the generic path on `bytes`, else what differs.
// `direct` tells whether the direct reader took them.
std::string Disagreement(std::span<const std::uint8_t> bytes, bool* direct = nullptr) {
  GameData fast;
  const bool took = DecodeGameDataDirect(bytes, fast);
  if (direct) *direct = took;
  const GameDataDecodeResult slow = Generic(bytes);
  const GameDataDecodeResult decoded = DecodeGameData(bytes);
  if (took && !slow) return "the direct reader took what the generic path refuses: " + slow.error.ToString();
  if (decoded.ok != slow.ok) return "DecodeGameData and the generic path differ in accepting";
  if (!slow) {
    return decoded.error.ToString() == slow.error.ToString()
               ? ""
               : "errors differ: " + decoded.error.ToString() + " / " + slow.error.ToString();
  }
  // The encoding holds every value, the bits of each Single and which records are shared.
  const std::vector<std::uint8_t> expected = EncodeGameData(slow.data);
  if (took && EncodeGameData(fast) != expected) return "the direct reader read another state";
  if (EncodeGameData(decoded.data) != expected) return "DecodeGameData read another state";
  return "";
}

TEST(DirectReader, TakesEveryReferenceFileToItsDump) {
  for (const char* f : {"default", "shared_ref", "empty_values", "unicode"}) {
    const auto bytes = test::ReadBytes(test::NrbfFixture(std::string(f) + ".bin"));
    GameData d;
    ASSERT_TRUE(DecodeGameDataDirect(bytes, d)) << f;
    EXPECT_EQ(test::JsonDataDifference(test::ReadText(test::NrbfFixture(std::string(f) + ".json")), GameDataToJson(d)),
              "")
        << f;
    bool direct = false;
    EXPECT_EQ(Disagreement(bytes, &direct), "") << f;
  }
  GameData d;
  ASSERT_TRUE(DecodeGameDataDirect(test::ReadBytes(test::NrbfFixture("shared_ref.bin")), d));
  EXPECT_EQ(d.selectedJet, (*d.jets)[2]) << "a record met twice stays one object";
}

// Every byte of a save changed, and every cut of it: the direct reader never takes what the generic path
// refuses, never reads another state, and the refusals DecodeGameData gives are the generic path's.
TEST(DirectReader, AgreesWithTheGenericPathOnEveryDamagedCopy) {
  const auto original = test::ReadBytes(test::NrbfFixture("shared_ref.bin"));
  std::size_t taken = 0, tried = 0;
  for (std::size_t at = 0; at < original.size(); ++at) {
    for (std::uint8_t change : {std::uint8_t{0x01}, std::uint8_t{0xFF}}) {
      std::vector<std::uint8_t> bytes = original;
      bytes[at] ^= change;
      bool direct = false;
      ASSERT_EQ(Disagreement(bytes, &direct), "") << "byte " << at << " ^ " << int(change);
      taken += direct;
      ++tried;
    }
    if (at % 11 == 0) {
      ASSERT_EQ(Disagreement(std::span(original.data(), at)), "") << "cut at " << at;
    }
  }
  // values changed in place still read directly; the rest falls to the generic path
  EXPECT_GT(taken, tried / 10);
  EXPECT_LT(taken, tried);
}

// Streams the standard writer does not make but the standard reader takes: laid out otherwise, they are read
// through the generic reader to the same state.
TEST(DirectReader, StreamsLaidOutOtherwiseAreReadThroughTheGenericReader) {
  const GameData base = DecodeGameData(test::ReadBytes(test::NrbfFixture("default.bin"))).data;
  auto classNamed = [](nrbf::Graph& g, std::string_view name, int nth = 0) -> nrbf::ClassObject& {
    for (nrbf::Object& o : g.objects) {
      if (auto* c = std::get_if<nrbf::ClassObject>(&o.body); c != nullptr && g.LayoutOf(*c).name == name && nth-- == 0) {
        return *c;
      }
    }
    throw std::runtime_error("no such class");
  };
  struct Case {
    const char* name;
    std::function<void(nrbf::Graph&)> change;
  };
  const Case cases[] = {
      {"two levels share one l_stars array",
       [&](nrbf::Graph& g) { classNamed(g, "LevelData", 1).members[5] = classNamed(g, "LevelData", 0).members[5]; }},
      {"members in another order",
       [&](nrbf::Graph& g) {
         nrbf::ClassObject& settings = classNamed(g, "GameSettings");
         nrbf::ClassLayout swapped = g.LayoutOf(settings);
         std::swap(swapped.memberNames[0], swapped.memberNames[1]);
         std::swap(settings.members[0], settings.members[1]);
         settings.layout = g.AddLayout(std::move(swapped));
       }},
      {"a jet array of another element class",
       [&](nrbf::Graph& g) {
         for (nrbf::Object& o : g.objects) {
           if (auto* a = std::get_if<nrbf::ArrayObject>(&o.body); a && a->element.className == "JetData") {
             a->element = nrbf::MemberType{nrbf::BinaryType::Object, nrbf::PrimitiveType::Null, {}, {}};
           }
         }
       }},
  };
  for (const Case& c : cases) {
    nrbf::Graph g = GameDataToGraph(base);
    c.change(g);
    const nrbf::WriteResult written = nrbf::Write(g);
    ASSERT_TRUE(written) << c.name;
    bool direct = true;
    EXPECT_EQ(Disagreement(written.bytes, &direct), "") << c.name;
    EXPECT_FALSE(direct) << c.name;
    EXPECT_TRUE(DecodeGameData(written.bytes)) << c.name;
  }
}

}  // namespace
}  // namespace sky
