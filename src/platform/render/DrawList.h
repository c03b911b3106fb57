// What one picture shows, as plain data: camera, sun, sky and fog, meshes with materials and instances, terrains,
// lines, particles, screen sprites and the image-effect chain. Filled each frame by the render system from the
// scene (or directly by tests and benchmarks) and drawn by Renderer::Render; it owns nothing it points to.
#pragma once

#include "platform/render/Mesh.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <limits>
#include <memory>
#include <vector>

namespace sky::render {

class Texture;
class Terrain;
class ParticleSimulation;
class PostEffect;
class SpriteBatch;

struct CameraView {
  glm::vec3 position{0.0f};
  glm::quat rotation{1, 0, 0, 0};  // looks along its +Z, up is its +Y
  float fieldOfView = 60;          // vertical, degrees
  float nearPlane = 0.3f;          // metres
  float farPlane = 1000;
  bool clearWithSky = true;        // false: clear to clearColour
  glm::vec4 clearColour{0.19f, 0.3f, 0.47f, 1};
};

struct SunLight {
  glm::vec3 direction = glm::normalize(glm::vec3(-0.4f, -0.8f, 0.45f));  // the way the light travels
  glm::vec3 colour{1.0f, 0.96f, 0.88f};
  float intensity = 1;
  bool shadows = true;          // drawn only when the quality level has a shadow map
  float shadowStrength = 0.55f; // 0 = no darkening, 1 = black shadows
};

struct Environment {
  glm::vec3 skyZenith{0.28f, 0.55f, 0.92f};
  glm::vec3 skyHorizon{0.72f, 0.86f, 0.97f};
  glm::vec3 groundColour{0.42f, 0.47f, 0.38f};   // below the horizon, and the ambient from below
  glm::vec3 ambientSky{0.50f, 0.58f, 0.70f};
  float ambientIntensity = 1;
  bool fog = true;
  glm::vec3 fogColour{0.72f, 0.86f, 0.97f};
  float fogStart = 150;  // metres
  float fogEnd = 900;
};

enum class Shading {
  Lit,             // sun, ambient, shadows and fog on the material colour (and texture)
  Unlit,           // colour × vertex colour × texture, with fog only
  Transparent,     // lit, blended by alpha, drawn after the opaque world, far to near, no depth write
  VertexColoured,  // lit, the material colour times the mesh's vertex colours (the game's flat-shaded models)
};

struct Material {
  Shading shading = Shading::VertexColoured;
  glm::vec4 colour{1.0f};
  std::shared_ptr<const Texture> texture;  // optional; sampled with the mesh's uv
  float emission = 0;                      // 0..1: how much of the colour shows regardless of light
  bool castShadows = true;
  bool doubleSided = false;
};

struct Instance {
  glm::mat4 model{1.0f};
  glm::vec4 tint{1.0f};
};

// One mesh to draw, at one level of detail, up to `maxDistance` metres from the camera (times the lod bias).
struct MeshLod {
  std::shared_ptr<const Mesh> mesh;
  float maxDistance = std::numeric_limits<float>::infinity();
};

// A mesh with its material, drawn once per instance; instances sharing one draw are sent to the GPU together.
// Each instance is culled against the view and picks its level of detail by distance on its own.
struct MeshDraw {
  std::vector<MeshLod> lods;  // nearest first
  Material material;
  std::vector<Instance> instances;
};

struct TerrainDraw {
  const Terrain* terrain = nullptr;
  glm::vec3 position{0.0f};  // the corner with the smallest x and z
};

// The sea or a lake: rings of facets around `centre` (on the water's level) that the water shader moves in waves
// and colours by the depth under it. Opaque: the ground wholly under its lowest wave is not drawn.
struct WaterDraw {
  std::shared_ptr<const Mesh> mesh;  // positions relative to the centre, y = 0
  glm::vec3 centre{0.0f};
  float time = 0;                    // game seconds
  float waveHeight = 0.35f, waveSpeed = 1.2f;
  glm::vec3 deepColour{0.07f, 0.27f, 0.45f}, shallowColour{0.2f, 0.62f, 0.66f}, foamColour{0.93f, 0.96f, 0.97f};
  // Depth under the surface per texel (red, 0..1 of mapDepth metres) over shoreArea (corner x, z; size x, z).
  // Null: deep everywhere.
  std::shared_ptr<const Texture> depth;
  glm::vec4 shoreArea{0.0f, 0.0f, 1.0f, 1.0f};
  float mapDepth = 12;
  float shallowDepth = 6;                  // metres of water under which the colour is the deep one
  glm::vec3 seabedColour{0.86f, 0.8f, 0.58f};  // sand showing through the shallows
};

struct LineDraw {
  glm::vec3 start{0.0f}, end{0.0f};
  float width = 0.05f;  // metres, facing the camera
  glm::vec4 colour{1.0f};
};

struct DrawList {
  CameraView camera;
  SunLight sun;
  Environment environment;
  std::vector<MeshDraw> meshes;
  std::vector<TerrainDraw> terrains;
  std::vector<WaterDraw> waters;
  std::vector<LineDraw> lines;
  std::vector<const ParticleSimulation*> particles;
  std::vector<PostEffect*> effects;      // in order, each from the previous one's picture
  const SpriteBatch* overlay = nullptr;  // screen sprites and text, drawn last at full resolution
};

// What a frame cost, for benchmarks and the debug overlay.
struct RenderStats {
  int drawCalls = 0;
  long triangles = 0;
  long terrainTriangles = 0;
  int instancesDrawn = 0;
  int instancesCulled = 0;
  int particlesDrawn = 0;
  int shadowCasters = 0;
  // Full-screen passes after the world (image effects and the final copy) and the pixels they wrote.
  int effectPasses = 0;
  long effectPixels = 0;
  // Pixels of the world's picture and of the shadow map this frame (what the rasteriser clears and fills).
  long scenePixels = 0;
  long shadowPixels = 0;
  // Screen sprites: how many, the pixels of their cached layer drawn again this frame and the pixels of the
  // picture the layer was laid over.
  int hudSprites = 0;
  long hudRedrawnPixels = 0;
  long hudCompositePixels = 0;
};

}  // namespace sky::render
