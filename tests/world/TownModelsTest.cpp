// The town's models as the mesh tool writes them into content/models: how their parts sit on one another.
#include <algorithm>
#include <filesystem>

#include <gtest/gtest.h>

#include "platform/render/ModelFile.h"

namespace sky::test {
namespace {

bool Near(glm::vec4 a, glm::vec4 b) { return glm::length(glm::vec3(a - b)) < 0.03f; }

// The spire stands square on the church tower: its base is inside the tower's top, its sides run along the
// tower's (its corners on the top's diagonals) and it covers the top nearly to the edges.
TEST(TownModels, TheChurchSpireSitsSquareOnItsTower) {
  render::Model model;
  std::string error;
  ASSERT_TRUE(render::LoadModel(std::filesystem::path(SKYHOOK_CONTENT_DIR) / "models" / "church.glb", model, &error))
      << error;
  ASSERT_EQ(model.meshes.size(), 1u);
  const auto& v = model.meshes[0]->Vertices();
  const glm::vec4 wall{0.95f, 0.93f, 0.88f, 1}, slate{0.36f, 0.38f, 0.44f, 1};
  // The tower is the tallest of the walls; its top is the walls' highest corners.
  float top = 0;
  for (const auto& p : v)
    if (Near(p.colour, wall)) top = std::max(top, p.position.y);
  glm::vec2 low{1e9f}, high{-1e9f};
  for (const auto& p : v)
    if (Near(p.colour, wall) && p.position.y > top - 0.01f) {
      low = glm::min(low, glm::vec2(p.position.x, p.position.z));
      high = glm::max(high, glm::vec2(p.position.x, p.position.z));
    }
  ASSERT_GT(top, 10.0f);
  const glm::vec2 centre = (low + high) * 0.5f, half = (high - low) * 0.5f;
  EXPECT_NEAR(half.x, half.y, 0.01f);  // a square tower
  int spire = 0;
  float reach = 0;
  for (const auto& p : v) {
    if (!Near(p.colour, slate) || p.position.y < top - 0.01f) continue;
    ++spire;
    const glm::vec2 off = glm::vec2(p.position.x, p.position.z) - centre;
    EXPECT_LE(std::abs(off.x), half.x + 0.01f) << "overhangs the tower at " << p.position.x << " " << p.position.z;
    EXPECT_LE(std::abs(off.y), half.y + 0.01f) << "overhangs the tower at " << p.position.x << " " << p.position.z;
    if (p.position.y < top + 0.01f) {  // a corner of the base
      EXPECT_NEAR(std::abs(off.x), std::abs(off.y), 0.01f) << "base corner off the diagonals";
      reach = std::max(reach, std::abs(off.x));
    }
  }
  EXPECT_GT(spire, 0);
  EXPECT_GT(reach, 0.9f * half.x);
}

}  // namespace
}  // namespace sky::test
