// The mesh builder's solids: each face once, closed where asked, every face turned outwards (the renderer culls
// back faces, so a face turned inwards is a hole and a face written twice is drawn twice every frame).
#include "platform/render/Mesh.h"
#include "platform/render/ModelFile.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <map>
#include <set>
#include <utility>

namespace sky::render {
namespace {

using Face = std::array<glm::vec3, 3>;

std::vector<Face> Faces(const std::vector<Vertex>& v, const std::vector<std::uint32_t>& idx) {
  std::vector<Face> faces;
  for (size_t i = 0; i + 2 < idx.size(); i += 3) faces.push_back({v[idx[i]].position, v[idx[i + 1]].position, v[idx[i + 2]].position});
  return faces;
}

// Corners by position. With a tolerance, positions within it are one corner: the ring's last corner is worked out
// from an angle of a full turn, a hair away from its first.
class Corners {
 public:
  explicit Corners(float tolerance = 0) : tolerance_(tolerance) {}
  int Id(glm::vec3 p) {
    const std::array<float, 3> key{p.x, p.y, p.z};
    if (auto it = exact_.find(key); it != exact_.end()) return it->second;
    int id = -1;
    for (size_t i = 0; tolerance_ > 0 && i < points_.size() && id < 0; ++i)
      if (glm::distance(points_[i], p) < tolerance_) id = int(i);
    if (id < 0) {
      points_.push_back(p);
      id = int(points_.size() - 1);
    }
    exact_.emplace(key, id);
    return id;
  }

 private:
  float tolerance_;
  std::vector<glm::vec3> points_;
  std::map<std::array<float, 3>, int> exact_;
};

// The same face (same corners, same turn) twice; a face and its back (a two-sided blade) are two faces.
std::vector<std::pair<size_t, size_t>> RepeatedFaces(const std::vector<Face>& faces, float tolerance = 0) {
  Corners corners(tolerance);
  std::map<std::array<int, 3>, size_t> seen;
  std::vector<std::pair<size_t, size_t>> repeats;
  for (size_t f = 0; f < faces.size(); ++f) {
    std::array<int, 3> key{corners.Id(faces[f][0]), corners.Id(faces[f][1]), corners.Id(faces[f][2])};
    // Start at the smallest corner, keeping the turn.
    while (key[0] > key[1] || key[0] > key[2]) key = {key[1], key[2], key[0]};
    auto [it, inserted] = seen.emplace(key, f);
    if (!inserted) repeats.emplace_back(it->second, f);
  }
  return repeats;
}

TEST(MeshBuilderTest, CylindersAndConesHaveEachFaceOnceClosedAndTurnedOutwards) {
  constexpr int kSides = 7;
  constexpr float kHeight = 3;
  const glm::vec3 base{1, 2, -4};
  const struct {
    const char* what;
    float bottom, top;
    bool capped;
    int sideFaces, topCap, bottomCap;  // faces on the slope and in each end's plane
  } cases[] = {
      {"cylinder, capped", 1.5f, 1.5f, true, 2 * kSides, kSides, kSides},
      {"cylinder, open", 1.5f, 1.5f, false, 2 * kSides, 0, 0},
      {"tapered cylinder, capped", 2.0f, 0.5f, true, 2 * kSides, kSides, kSides},
      {"cone, point at the top", 2.0f, 0, true, kSides, 0, kSides},
      {"cone, point at the top, open", 2.0f, 0, false, kSides, 0, 0},
      {"cone, point at the bottom", 0, 2.0f, true, kSides, kSides, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MeshBuilder b;
    b.Cylinder(base, kHeight, c.bottom, c.top, kSides, {1, 1, 1, 1}, c.capped);
    const std::vector<Face> faces = Faces(b.Vertices(), b.Indices());
    EXPECT_EQ(int(faces.size()), c.sideFaces + c.topCap + c.bottomCap);

    int topCap = 0, bottomCap = 0;
    const glm::vec3 inside = base + glm::vec3(0, kHeight / 2, 0);  // on the axis half way up: inside every one
    for (size_t f = 0; f < faces.size(); ++f) {
      const Face& t = faces[f];
      auto atHeight = [&](float y) {
        return std::abs(t[0].y - y) < 1e-5f && std::abs(t[1].y - y) < 1e-5f && std::abs(t[2].y - y) < 1e-5f;
      };
      topCap += atHeight(base.y + kHeight);
      bottomCap += atHeight(base.y);
      // The solid is convex, so a face turned outwards has the inside point behind it.
      const glm::vec3 n = glm::cross(t[1] - t[0], t[2] - t[0]);
      EXPECT_GT(glm::dot(n, (t[0] + t[1] + t[2]) / 3.0f - inside), 0.0f) << "face " << f << " is turned inwards";
    }
    EXPECT_EQ(topCap, c.topCap);
    EXPECT_EQ(bottomCap, c.bottomCap);
    for (auto [first, again] : RepeatedFaces(faces, 1e-4f)) ADD_FAILURE() << "face " << again << " repeats face " << first;

    // Closed and turned one way throughout: every edge is walked once each way, by the faces either side of it.
    if (!c.capped) continue;
    Corners corners(1e-4f);
    std::map<std::pair<int, int>, int> edges;
    for (const Face& t : faces)
      for (int k = 0; k < 3; ++k) ++edges[{corners.Id(t[k]), corners.Id(t[(k + 1) % 3])}];
    for (const auto& [edge, count] : edges) {
      EXPECT_EQ(count, 1) << "edge " << edge.first << "-" << edge.second;
      EXPECT_EQ(edges.count({edge.second, edge.first}), 1u) << "an open edge " << edge.first << "-" << edge.second;
    }
  }
}

// What the mesh tool wrote: no model draws the same face twice.
TEST(MeshBuilderTest, NoGameModelHasAFaceTwice) {
  int models = 0;
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(SKYHOOK_CONTENT_DIR) / "models")) {
    if (entry.path().extension() != ".glb") continue;
    SCOPED_TRACE(entry.path().filename().string());
    Model model;
    std::string error;
    ASSERT_TRUE(LoadModel(entry.path(), model, &error)) << error;
    for (const auto& mesh : model.meshes) {
      const auto repeats = RepeatedFaces(Faces(mesh->Vertices(), mesh->Indices()));
      EXPECT_TRUE(repeats.empty()) << mesh->Name() << ": " << repeats.size() << " faces twice, the first is face "
                                   << (repeats.empty() ? 0 : repeats[0].second);
    }
    ++models;
  }
  EXPECT_GE(models, 12);
}

}  // namespace
}  // namespace sky::render
