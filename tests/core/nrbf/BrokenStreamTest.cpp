// The reader refuses damaged and hostile streams with the place and the reason, never crashing, hanging or
// allocating what the bytes did not pay for.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "../save/TestFiles.h"
#include "StreamBuilder.h"
#include "core/nrbf/NrbfReader.h"
#include "core/nrbf/NrbfWriter.h"
#include "core/nrbf/StringIntDictionary.h"
#include "core/save/GameDataCodec.h"

namespace sky {
namespace {

using test::StreamBuilder;

// LinkClass leaves the value of "next" open and the following record fills it, so each LinkById
// opens one more level and the single Null closes the innermost. Depth 2 gives class 1, then
// records -10 and -11 inside it, then the null.
std::vector<std::uint8_t> DeepInline(int depth) {
  // Each level is a struct of class N written in place inside the previous one.
  StreamBuilder b;
  b.Header().Library().LinkClass(1);
  for (int i = 0; i < depth; ++i) b.LinkById(-(i + 10), 1);
  b.Null().End();
  return b.bytes;
}

// The records lie side by side, so the depth shows only when the references are followed. Depth 3
// links 1 to 100, 101 and 102, which holds null. Each reference comes before the object it names,
// so the reader has to resolve ids it has not met yet.
std::vector<std::uint8_t> DeepChain(int depth) {
  // Object i refers to object i+1: a long chain of references, each record at top level.
  StreamBuilder b;
  b.Header().Library().LinkClass(1).Ref(100);
  for (int i = 0; i < depth; ++i) {
    b.LinkById(100 + i, 1);
    if (i + 1 < depth) {
      b.Ref(101 + i);
    } else {
      b.Null();
    }
  }
  b.End();
  return b.bytes;
}

struct BrokenCase {
  // Becomes the end of the test's name, so it must be unique and hold only letters, digits and
  // underscores.
  const char* name;
  // A function, so the bytes are built when the case runs and not when the table is initialised.
  std::function<std::vector<std::uint8_t>()> make;
  const char* reason;  // part of the message
  const char* field;   // the field named, or "" when any
};

// Unless a case is about them, the root is object 1 and classes belong to library 2, the defaults
// of StreamBuilder. Many cases claim far more than they supply: HugeStringLength announces
// 2147483647 bytes and is followed by two. StringLengthPrefixTooLong sends five groups of 7 bits,
// 35 in all, where a length may have 31. In InvalidUtf8 the byte C3 opens a two-byte character,
// but 28 cannot continue one. TwoObjectCycle goes from 1 to 3 and back to 1.
const BrokenCase kBroken[] = {
    {"Empty", [] { return std::vector<std::uint8_t>{}; }, "empty stream", ""},
    {"NoHeader", [] { return StreamBuilder().Library().End().bytes; }, "does not start with", "RecordTypeEnum"},
    {"WrongVersion", [] { return StreamBuilder().U8(0).I32(1).I32(-1).I32(2).I32(0).End().bytes; },
     "major version 2", "MajorVersion"},
    {"NoEnd", [] { return StreamBuilder().Header().Library().IntClass(1, 5).bytes; }, "without a MessageEnd", ""},
    {"DataAfterEnd", [] { return StreamBuilder().Header().Library().IntClass(1, 5).End().U8(0).bytes; },
     "1 bytes follow the MessageEnd", ""},
    {"UnknownRecord", [] { return StreamBuilder().Header().U8(0x20).bytes; }, "unknown record kind 32",
     "RecordTypeEnum"},
    {"MethodCallRecord", [] { return StreamBuilder().Header().U8(21).bytes; }, "not supported", "RecordTypeEnum"},
    {"UnknownPrimitive",
     [] { return StreamBuilder().Header().Library().U8(5).I32(1).Str("A").I32(1).Str("x").U8(0).U8(4).bytes; },
     "unknown primitive type 4", "AdditionalInfos[0]"},
    {"UnknownMemberKind",
     [] { return StreamBuilder().Header().Library().U8(5).I32(1).Str("A").I32(1).Str("x").U8(9).bytes; },
     "unknown member type kind 9", "BinaryTypeEnums[0]"},
    {"HugeStringLength", [] { return StreamBuilder().Header().U8(6).I32(1).Length(0x7FFFFFFF).Str("x").bytes; },
     "string of 2147483647 bytes", "Value"},
    {"StringLengthPrefixTooLong",
     [] { return StreamBuilder().Header().U8(6).I32(1).U8(0xFF).U8(0xFF).U8(0xFF).U8(0xFF).U8(0x7F).bytes; },
     "exceeds 31 bits", "Value"},
    {"HugeMemberCount", [] { return StreamBuilder().Header().Library().U8(5).I32(1).Str("A").I32(1 << 30).bytes; },
     "member count", "MemberCount"},
    {"HugePrimitiveArray", [] { return StreamBuilder().Header().U8(15).I32(1).I32(0x7FFFFFFF).U8(8).End().bytes; },
     "elements need", "Length"},
    {"HugeObjectArray", [] { return StreamBuilder().Header().U8(16).I32(1).I32(0x7FFFFFFF).End().bytes; },
     "more than a stream", "Length"},
    {"NegativeArrayLength", [] { return StreamBuilder().Header().U8(16).I32(1).I32(-5).End().bytes; },
     "negative array length", "Length"},
    {"NullRunOverrunsArray", [] { return StreamBuilder().Header().U8(16).I32(1).I32(3).U8(14).I32(1000).End().bytes; },
     "does not fit", "NullCount"},
    {"NullRunAsMember",
     [] { return StreamBuilder().Header().Library().LinkClass(1).U8(13).U8(2).End().bytes; },
     "cannot stand for next", "RecordTypeEnum"},
    {"RankTwoArray",
     [] { return StreamBuilder().Header().U8(7).I32(1).U8(2).I32(2).I32(1).I32(1).U8(1).End().bytes; },
     "rank 2", "Rank"},
    {"DanglingReference", [] { return StreamBuilder().Header().Library().LinkClass(1).Ref(7).End().bytes; },
     "no object has id 7", "IdRef"},
    {"DuplicateId",
     [] { return StreamBuilder().Header().Library().IntClass(1, 5).U8(1).I32(1).I32(1).I32(6).End().bytes; },
     "id 1 is used twice", "ObjectId"},
    {"ZeroId", [] { return StreamBuilder().Header().U8(6).I32(0).Str("x").End().bytes; }, "id 0", "ObjectId"},
    {"UnknownMetadataId", [] { return StreamBuilder().Header().U8(1).I32(1).I32(9).I32(5).End().bytes; },
     "no class record with id 9", "MetadataId"},
    {"UnknownLibrary", [] { return StreamBuilder().Header().IntClass(1, 5, 3).End().bytes; },
     "no library record with id 3", "LibraryId"},
    {"DuplicateLibrary", [] { return StreamBuilder().Header().Library().Library().End().bytes; },
     "library id 2 is used twice", "LibraryId"},
    {"MissingRoot", [] { return StreamBuilder().Header(4).Library().IntClass(1, 5).End().bytes; },
     "root id 4 names no object", "RootId"},
    {"SelfCycle", [] { return StreamBuilder().Header().Library().LinkClass(1).Ref(1).End().bytes; },
     "reference cycle", ""},
    {"TwoObjectCycle",
     [] { return StreamBuilder().Header().Library().LinkClass(1).Ref(3).LinkById(3, 1).Ref(1).End().bytes; },
     "reference cycle", ""},
    {"DeepInlineNesting", [] { return DeepInline(200); }, "nested deeper than 64", ""},
    {"DeepReferenceChain", [] { return DeepChain(200); }, "nested deeper than 64", ""},
    {"InvalidUtf8", [] { return StreamBuilder().Header().U8(6).I32(1).Str("\xC3\x28").End().bytes; },
     "not valid UTF-8", "Value"},
    {"BoxedPrimitiveWhereAClassIsDeclared",
     [] { return StreamBuilder().Header().Library().LinkClass(1).U8(8).U8(8).I32(5).End().bytes; },
     "MemberPrimitiveTyped record cannot stand for next", "RecordTypeEnum"},
    {"EndRecordAsMember", [] { return StreamBuilder().Header().Library().LinkClass(1).End().End().bytes; },
     "MessageEnd record cannot stand", ""},
};

// The cases are registered under "Streams/BrokenStream", so the plain TEST(BrokenStream, ...)
// tests form a suite of their own and do not mix fixtures with this one.
class BrokenStream : public testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenStream, IsRefusedWithItsReason) {
  const BrokenCase& c = GetParam();
  const std::vector<std::uint8_t> bytes = c.make();
  nrbf::ReadResult r = nrbf::Read(bytes);
  ASSERT_FALSE(r) << "accepted";
  EXPECT_NE(r.error.message.find(c.reason), std::string::npos) << r.error.ToString();
  // Tests the first character: an empty field name leaves the field unchecked.
  if (*c.field) {
    EXPECT_EQ(r.error.field, c.field) << r.error.ToString();
  }
  // Equality is allowed because a fault can lie at the very end of the bytes; for the empty
  // stream, 0 is the only offset that fits.
  EXPECT_LE(r.error.offset, bytes.size());
}

INSTANTIATE_TEST_SUITE_P(Streams, BrokenStream, testing::ValuesIn(kBroken),
                         [](const testing::TestParamInfo<BrokenCase>& p) { return std::string(p.param.name); });

// The counterpart of the two cases of depth 200: the same builders at 60 levels, plus the root
// object, stay under the limit of 64. This shows that those cases are refused for their depth and
// not because negative ids or forward references are wrong in themselves.
TEST(BrokenStream, NestingJustWithinTheLimitIsAccepted) {
  EXPECT_TRUE(nrbf::Read(DeepInline(60)));
  EXPECT_TRUE(nrbf::Read(DeepChain(60)));
}

TEST(BrokenStream, EveryTruncationOfASaveIsRefused) {
  const auto bytes = test::ReadBytes(test::NrbfFixture("default.bin"));
  // The whole file must read first, or the refusals below would prove nothing about the cuts.
  ASSERT_TRUE(nrbf::Read(bytes));
  // Stops one short of the full size, since the uncut file is valid. The last cut drops only the
  // one-byte end record.
  for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
    const std::span<const std::uint8_t> part(bytes.data(), cut);
    nrbf::ReadResult r = nrbf::Read(part);
    ASSERT_FALSE(r) << "accepted when cut at " << cut;
    const std::string& m = r.error.message;
    // Which message comes depends on where the cut falls: nothing left at 0, inside a record, or
    // cleanly between two records. Asserting stops at the first bad cut instead of reporting
    // thousands.
    ASSERT_TRUE(m.find("truncated") != std::string::npos || m.find("without a MessageEnd") != std::string::npos ||
                m == "empty stream")
        << cut << ": " << r.error.ToString();
    ASSERT_LE(r.error.offset, cut);
  }
}

// ---- streams that are well formed but are not a save --------------------------------------------------------

GameData DefaultState() {
  GameDataDecodeResult r = DecodeGameData(test::ReadBytes(test::NrbfFixture("default.bin")));
  // EXPECT and not ASSERT, because a fatal assertion can only be used in a function returning
  // void.
  EXPECT_TRUE(r) << r.error.ToString();
  return std::move(r.data);
}

// Returns a reference into g.objects, so adding objects to the graph afterwards may leave it
// dangling. Take it after such calls, or call this again.
nrbf::ClassObject& Dictionary(nrbf::Graph& g) {
  for (nrbf::Object& o : g.objects) {
    if (auto* c = std::get_if<nrbf::ClassObject>(&o.body);
        c != nullptr && nrbf::IsStringIntDictionaryClass(g.LayoutOf(*c).name)) {
      return *c;
    }
  }
  // Nothing can be returned by reference here, so the exception fails the test at once.
  throw std::runtime_error("no dictionary");
}

// Goes through real bytes and not straight from the graph, so the error carries the offset and
// record of a stream. An accepted graph gives an empty string, in which no expected reason can be
// found, so the callers' checks fail.
std::string DecodeError(const nrbf::Graph& g) {
  GameDataDecodeResult r = DecodeGameData(nrbf::Write(g).bytes);
  return r ? std::string() : r.error.ToString();
}

TEST(NotASave, RootOfAnotherClassIsRefused) {
  GameData d = DefaultState();
  nrbf::Graph g = GameDataToGraph(d);
  // make a JetData the root
  for (std::uint32_t i = 0; i < g.objects.size(); ++i) {
    // AsClass gives null for objects that are not classes, such as strings and arrays, so the
    // check must come before LayoutOf.
    if (const auto* c = g.AsClass(i); c != nullptr && g.LayoutOf(*c).name == "JetData") {
      g.root = i;
      break;
    }
  }
  EXPECT_NE(DecodeError(g).find("the root object is a JetData, not a GameData"), std::string::npos);
}

TEST(NotASave, MemberOfTheWrongKindNamesTheField) {
  nrbf::Graph g = GameDataToGraph(DefaultState());
  // The value and its declared type must change together. With the value alone changed, the writer
  // itself would refuse the graph and the decoder would never see the fault.
  std::get<nrbf::ClassObject>(g.objects[g.root].body).members[2] = nrbf::Primitive::Single(1.0f);
  auto& root = std::get<nrbf::ClassObject>(g.objects[g.root].body);
  // A copy, added back as a new layout, so that only the root uses the changed declaration and the
  // existing layout stays as it was.
  nrbf::ClassLayout changed = g.LayoutOf(root);
  changed.memberTypes[2] = nrbf::MemberType::Of(nrbf::PrimitiveType::Single);
  root.layout = g.AddLayout(std::move(changed));
  const std::string e = DecodeError(g);
  EXPECT_NE(e.find("field selectedHeliIndex: member declared as Single, the save has Int32"), std::string::npos) << e;
}

TEST(NotASave, DictionaryFaultsAreRefused) {
  struct Case {
    const char* name;
    // The dictionary's members are addressed by position: 1 is the comparer, 2 the HashSize and 3
    // the array of pairs.
    std::function<void(nrbf::Graph&, nrbf::ClassObject&)> damage;
    const char* reason;
  };
  const Case cases[] = {
      {"negative HashSize", [](nrbf::Graph&, nrbf::ClassObject& d) { d.members[2] = nrbf::Primitive::Int32(-1); },
       "HashSize -1 is negative"},
      {"repeated key",
       [](nrbf::Graph& g, nrbf::ClassObject& d) {
         // point the second pair's key at the first pair's key string
         const auto& pairs = std::get<nrbf::ArrayObject>(g.objects[std::get<nrbf::ObjectRef>(d.members[3]).index].body);
         // Each element of the array refers to a pair object, whose member 0 is the key.
         const auto first = std::get<nrbf::ObjectRef>(pairs.elements[0]).index;
         const auto second = std::get<nrbf::ObjectRef>(pairs.elements[1]).index;
         std::get<nrbf::ClassObject>(g.objects[second].body).members[0] =
             std::get<nrbf::ClassObject>(g.objects[first].body).members[0];
       },
       "key \"cash\" is repeated"},
      {"pairs missing", [](nrbf::Graph&, nrbf::ClassObject& d) { d.members[3] = nrbf::Null{}; },
       "no KeyValuePairs array"},
  };
  for (const Case& c : cases) {
    // A fresh graph for each case, so the damage does not add up.
    nrbf::Graph g = GameDataToGraph(DefaultState());
    c.damage(g, Dictionary(g));
    const std::string e = DecodeError(g);
    EXPECT_NE(e.find(c.reason), std::string::npos) << c.name << ": " << e;
    // The fault lies inside the dictionary, but the error must still name the field of the save
    // that holds it.
    EXPECT_NE(e.find("field playerData"), std::string::npos) << c.name << ": " << e;
  }
}

// Only the save's own classes and layouts are read: anything else in their place is refused with the offset,
// the record and the field, whether a writer made it by mistake or on purpose.
TEST(NotASave, TypesAndLayoutsOutsideTheSaveAreRefused) {
  // Gives an index and not a reference: it can be wrapped in an ObjectRef as it is, and it still
  // names the same object after others are appended.
  auto classNamed = [](nrbf::Graph& g, std::string_view name) -> std::uint32_t {
    for (std::uint32_t i = 0; i < g.objects.size(); ++i) {
      if (const auto* c = g.AsClass(i); c != nullptr && g.LayoutOf(*c).name == name) return i;
    }
    throw std::runtime_error("no such class");
  };
  struct Case {
    const char* name;
    std::function<void(nrbf::Graph&)> damage;
    const char* reason;
    const char* field;
  };
  const Case cases[] = {
      {"another system class as the comparer",
       [](nrbf::Graph& g) {
         const std::uint32_t other = g.AddLayout(nrbf::ClassLayout{"System.Collections.Hashtable", {}, {}, {}});
         // The right side of an assignment is evaluated first, so AddClass has already grown the
         // graph when Dictionary takes its reference. Storing that reference before the call could
         // leave it dangling.
         Dictionary(g).members[1] = nrbf::ObjectRef{g.AddClass(other, {})};
       },
       "Comparer must be the default string comparer, found a System.Collections.Hashtable", "playerData"},
      {"a null comparer", [](nrbf::Graph& g) { Dictionary(g).members[1] = nrbf::Null{}; },
       "Comparer must be the default string comparer, found null", "playerData"},
      {"a member the class does not have",
       [&](nrbf::Graph& g) {
         auto& settings = std::get<nrbf::ClassObject>(g.objects[classNamed(g, "GameSettings")].body);
         nrbf::ClassLayout more = g.LayoutOf(settings);
         // Name, type and value are appended together, keeping the three lists the same length;
         // the stream is then well formed and only the unknown name is at fault.
         more.memberNames.push_back("cheat");
         more.memberTypes.push_back(nrbf::MemberType::Of(nrbf::PrimitiveType::Int32));
         settings.layout = g.AddLayout(std::move(more));
         settings.members.push_back(nrbf::Primitive::Int32(1));
       },
       "class GameSettings has no member cheat", "cheat"},
      {"a class the save has no place for",
       [&](nrbf::Graph& g) {
         auto& settings = std::get<nrbf::ClassObject>(g.objects[classNamed(g, "GameSettings")].body);
         nrbf::ClassLayout renamed = g.LayoutOf(settings);
         // The members stay as they are, so the class name alone causes the refusal.
         renamed.name = "Exploit";
         settings.layout = g.AddLayout(std::move(renamed));
       },
       "expected a GameSettings, found a Exploit", "settings"},
      {"a string member holding a class record",
       [&](nrbf::Graph& g) {
         auto& jet = std::get<nrbf::ClassObject>(g.objects[classNamed(g, "JetData")].body);
         // Points at an object already in the graph, so the reference resolves and the fault is
         // purely one of kind. The layout still declares member 1 as a string.
         jet.members[1] = nrbf::ObjectRef{classNamed(g, "GameSettings")};  // jetName
       },
       "jetName is declared as a string, but it holds a GameSettings record", "jetName"},
      {"a string key of the currency table holding a class record",
       [&](nrbf::Graph& g) {
         // The way to a key: dictionary member 3, the pairs array, its first pair, and that pair's
         // member 0.
         const auto& pairs = std::get<nrbf::ArrayObject>(g.objects[std::get<nrbf::ObjectRef>(Dictionary(g).members[3]).index].body);
         const auto first = std::get<nrbf::ObjectRef>(pairs.elements[0]).index;
         std::get<nrbf::ClassObject>(g.objects[first].body).members[0] = nrbf::ObjectRef{classNamed(g, "GameSettings")};
       },
       "key is declared as a string, but it holds a GameSettings record", "key"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    nrbf::Graph g = GameDataToGraph(DefaultState());
    c.damage(g);
    const std::string e = DecodeError(g);
    EXPECT_NE(e.find(c.reason), std::string::npos) << e;
    EXPECT_NE(e.find(std::string("field ") + c.field), std::string::npos) << e;
    // Offset and record are checked in every case, so a refusal without its place fails even when
    // the reason is right.
    EXPECT_NE(e.find("offset "), std::string::npos) << e;
    EXPECT_NE(e.find("record "), std::string::npos) << e;
  }
}

TEST(NotASave, HashSizeZeroReadsAsAnEmptyTable) {
  // the standard reader ignores the pairs then; so do we
  nrbf::Graph g = GameDataToGraph(DefaultState());
  // The pairs array is left in place, so an empty result shows that it was skipped.
  Dictionary(g).members[2] = nrbf::Primitive::Int32(0);
  GameDataDecodeResult r = DecodeGameData(nrbf::Write(g).bytes);
  ASSERT_TRUE(r) << r.error.ToString();
  // The table must be present though empty.
  ASSERT_TRUE(r.data.player->playerData);
  EXPECT_EQ(r.data.player->playerData->Size(), 0u);
}

}  // namespace
}  // namespace sky

namespace sky {
namespace {

TEST(BrokenStream, SizeAndValueCapsHold) {
  // a file past the size cap is refused before any parsing
  std::vector<std::uint8_t> big(nrbf::ReadLimits{}.maxBytes + 1, 0);
  nrbf::ReadResult r = nrbf::Read(big);
  ASSERT_FALSE(r);
  EXPECT_NE(r.error.message.find("the limit is"), std::string::npos) << r.error.ToString();
  // runs of nulls cannot describe more values than the cap, however few bytes they take
  test::StreamBuilder b;
  // The array declares 2147483632 elements, and the eight runs of 268435454 nulls add up to
  // exactly that. No run overshoots the array, so the refusal has to come from the cap on values.
  // The runs take 5 bytes each, 40 in all.
  b.Header().U8(16).I32(1).I32(0x7FFFFFF0);
  for (int i = 0; i < 8; ++i) b.U8(14).I32(0x0FFFFFFE);
  r = nrbf::Read(b.End().bytes);
  ASSERT_FALSE(r);
  EXPECT_NE(r.error.message.find("more than a stream"), std::string::npos) << r.error.ToString();
}

}  // namespace
}  // namespace sky
