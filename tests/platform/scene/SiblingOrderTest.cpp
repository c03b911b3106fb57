// Sibling order: moving a node among its siblings (children of one parent, or a scene's roots), with the
// out-of-range indices clamped; the order is what draws and hit tests walk.
#include <gtest/gtest.h>

#include <string>

#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "support/Sim.h"

namespace sky {
namespace {

std::string Order(std::span<Node* const> nodes) {
  std::string names;
  for (const Node* n : nodes) names += n->Name();
  return names;
}

TEST(SiblingOrder, MovesAChildAndShiftsTheOthers) {
  struct Case {
    const char* node;
    int index;
    const char* order;
  } cases[] = {
      {"C", 0, "CABD"},   // to the front
      {"A", 2, "BCAD"},   // forwards: the others shift down
      {"D", 1, "ADBC"},   // backwards
      {"B", 1, "ABCD"},   // where it is already
      {"A", 99, "BCDA"},  // past the end: last
      {"D", -5, "DABC"},  // below zero: first
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.node) + " to " + std::to_string(c.index));
    Sim sim;
    sim.LoadJson(R"({"nodes": [{"name": "P", "children": [{"name": "A"}, {"name": "B"}, {"name": "C"}, {"name": "D"}]}]})");
    Node* node = sim.Find(std::string("P/") + c.node);
    node->SetSiblingIndex(c.index);
    EXPECT_EQ(Order(sim.Find("P")->Children()), c.order);
    EXPECT_EQ(node->SiblingIndex(), std::string(c.order).find(c.node));
    EXPECT_EQ(node->Parent(), sim.Find("P"));
  }
}

TEST(SiblingOrder, FirstAndLastAlsoOrderTheScenesRoots) {
  Sim sim;
  Scene& scene = sim.LoadJson(R"({"nodes": [{"name": "A"}, {"name": "B"}, {"name": "C"}]})");
  sim.Find("C")->SetAsFirstSibling();
  EXPECT_EQ(Order(scene.Roots()), "CAB");
  sim.Find("C")->SetAsLastSibling();
  EXPECT_EQ(Order(scene.Roots()), "ABC");
  EXPECT_EQ(sim.Find("B")->SiblingIndex(), 1);
}

}  // namespace
}  // namespace sky
