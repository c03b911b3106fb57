// The writer's record choices beyond what the reference saves show: null runs, boxed primitives, strings met
// twice, structs in place, and the dictionary's bucket counts.
#include <gtest/gtest.h>

#include "core/nrbf/NrbfReader.h"
#include "core/nrbf/NrbfWriter.h"
#include "core/nrbf/StringIntDictionary.h"

namespace sky::nrbf {
namespace {

// The arrays hold nothing but nulls, so the bytes between the fixed front and the end record are
// the run alone. The count 256 no longer fits one byte and is written low byte first as 0, 1, 0,
// 0. Reading back checks that the run expands to as many elements as went in.
TEST(Writer, NullRunsUseTheShortestRecords) {
  struct Case {
    std::size_t nulls;
    std::vector<std::uint8_t> records;
  };
  const Case cases[] = {
      {1, {10}},                   // one null record
      {2, {13, 2}},                // null-multiple-256
      {255, {13, 255}},            // still fits the one-byte count
      {256, {14, 0, 1, 0, 0}},     // null-multiple with an Int32 count
  };
  for (const Case& c : cases) {
    Graph g;
    g.root = g.AddArray(MemberType{}, std::vector<Value>(c.nulls, Null{}));
    WriteResult w = Write(g);
    ASSERT_TRUE(w);
    // header (17) + ArraySingleObject (9) + the run + end
    const std::vector<std::uint8_t> run(w.bytes.begin() + 26, w.bytes.end() - 1);
    EXPECT_EQ(run, c.records) << c.nulls;
    ReadResult back = Read(w.bytes);
    ASSERT_TRUE(back) << back.error.ToString();
    EXPECT_EQ(back.graph.AsArray(back.graph.root)->elements.size(), c.nulls);
  }
}

// The stream ends with the second member: a kind byte, four id bytes and the one-byte end record,
// so the kind sits six from the back. After reading, both members must name the same object.
TEST(Writer, StringMetTwiceIsWrittenOnceThenReferenced) {
  Graph g;
  const std::uint32_t s = g.AddString("Heli01");
  const std::uint32_t layout = g.AddLayout({"J", "Lib", {"a", "b"}, {MemberType::String(), MemberType::String()}});
  g.root = g.AddClass(layout, {ObjectRef{s}, ObjectRef{s}});
  WriteResult w = Write(g);
  ASSERT_TRUE(w);
  ReadResult back = Read(w.bytes);
  ASSERT_TRUE(back);
  const ClassObject* c = back.graph.AsClass(back.graph.root);
  EXPECT_EQ(std::get<ObjectRef>(c->members[0]), std::get<ObjectRef>(c->members[1]));
  // a member reference (9) to the string's id, right before the end record
  EXPECT_EQ(w.bytes[w.bytes.size() - 6], 9);
}

TEST(Writer, BoxedPrimitiveGoesWhereAnObjectIsDeclared) {
  Graph g;
  // A default MemberType declares a plain object, so the value has to carry its own type in the
  // stream to come back as an Int32.
  const std::uint32_t layout = g.AddLayout({"B", "Lib", {"o"}, {MemberType{}}});
  g.root = g.AddClass(layout, {Primitive::Int32(7)});
  WriteResult w = Write(g);
  ASSERT_TRUE(w);
  ReadResult back = Read(w.bytes);
  ASSERT_TRUE(back) << back.error.ToString();
  EXPECT_EQ(std::get<Primitive>(back.graph.AsClass(back.graph.root)->members[0]), Primitive::Int32(7));
}

// The writer refuses this itself, so no stream is made whose bytes disagree with its declared
// types.
TEST(Writer, MismatchedPrimitiveIsRefused) {
  Graph g;
  const std::uint32_t layout = g.AddLayout({"B", "Lib", {"x"}, {MemberType::Of(PrimitiveType::Int32)}});
  g.root = g.AddClass(layout, {Primitive::Single(1.0f)});
  WriteResult w = Write(g);
  EXPECT_FALSE(w);
  EXPECT_NE(w.error.message.find("x holds a Single where a Int32 is declared"), std::string::npos);
}

// A size holds until the count passes it: 7 entries fit in 7, and the eighth moves on to 17. Each
// step more than doubles the last, so 90 entries, one past 89, give 197.
TEST(Dictionary, HashSizeFollowsTheGrowthOfATableFilledOneByOne) {
  const std::pair<std::size_t, std::int32_t> cases[] = {{0, 0}, {1, 3},  {3, 3},   {4, 7},   {7, 7},
                                                        {8, 17}, {18, 37}, {38, 89}, {90, 197}, {198, 431}};
  for (auto [count, size] : cases) EXPECT_EQ(DictionaryHashSize(count), size) << count;
}

// Three members instead of four: the pairs array, member 3 in a filled table, is left out. The
// reader must take this as empty and not as damage.
TEST(Dictionary, EmptyNeverFilledTableHasNoPairsMember) {
  Graph g;
  g.root = AddStringIntDictionary(g, {});
  const ClassObject* d = g.AsClass(g.root);
  EXPECT_EQ(g.LayoutOf(*d).memberNames.size(), 3u);
  StringIntPairs back;
  Error e;
  ReadResult r = Read(Write(g).bytes);
  ASSERT_TRUE(r);
  EXPECT_TRUE(ReadStringIntDictionary(r.graph, r.graph.root, back, e)) << e.ToString();
  EXPECT_TRUE(back.pairs.empty());
}

}  // namespace
}  // namespace sky::nrbf
