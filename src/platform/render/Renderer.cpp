#include "platform/render/Renderer.h"

#include "platform/render/CompilerCode.h"
#include "platform/render/Frustum.h"
#include "platform/render/HudLayer.h"
#include "platform/render/ParticleSimulation.h"
#include "platform/render/PostEffects.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/ShaderLibrary.h"
#include "platform/render/SkyDome.h"
#include "platform/render/SpriteBatch.h"
#include "platform/render/Terrain.h"
#include "platform/render/Texture.h"

#include <GLES3/gl3.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <thread>

namespace sky::render {
namespace {

struct InstanceData {
  glm::mat4 model;
  glm::vec4 tint;
};

constexpr GLuint kInstanceAttribute = 4;

// A terrain tree within drawing range this frame.
struct TreeCandidate {
  float distance;
  glm::mat4 model;
  const TreePrototype* proto;
  glm::vec4 colour;
  bool visible;
  bool caster;
};  // a_model0..a_model3, then a_tint

void SetVertexLayout() {
  const auto stride = GLsizei(sizeof(Vertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, colour)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
}

// Instance attributes that are not arrays read these constants: one identity instance, untinted.
void SetSingleInstanceDefaults() {
  glVertexAttrib4f(kInstanceAttribute + 0, 1, 0, 0, 0);
  glVertexAttrib4f(kInstanceAttribute + 1, 0, 1, 0, 0);
  glVertexAttrib4f(kInstanceAttribute + 2, 0, 0, 1, 0);
  glVertexAttrib4f(kInstanceAttribute + 3, 0, 0, 0, 1);
  glVertexAttrib4f(kInstanceAttribute + 4, 1, 1, 1, 1);
}

void Upload(const Mesh& mesh) {
  Mesh::Gpu& gpu = mesh.GpuState();
  if (!gpu.stale) return;
  if (!gpu.vao) {
    glGenVertexArrays(1, &gpu.vao);
    glGenBuffers(1, &gpu.vbo);
    glGenBuffers(1, &gpu.ibo);
    glGenBuffers(1, &gpu.instanceVbo);
  }
  glBindVertexArray(gpu.vao);
  glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(mesh.Vertices().size() * sizeof(Vertex)), mesh.Vertices().data(),
               GL_STATIC_DRAW);
  SetVertexLayout();
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.Indices().size() * 4), mesh.Indices().data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ARRAY_BUFFER, gpu.instanceVbo);
  for (GLuint i = 0; i < 5; ++i) {
    glEnableVertexAttribArray(kInstanceAttribute + i);
    glVertexAttribPointer(kInstanceAttribute + i, 4, GL_FLOAT, GL_FALSE, GLsizei(sizeof(InstanceData)),
                          reinterpret_cast<void*>(size_t(i) * sizeof(glm::vec4)));
    glVertexAttribDivisor(kInstanceAttribute + i, 1);
  }
  glBindVertexArray(0);
  gpu.stale = false;
  mesh.ReleaseMemoryCopy();
}

// The ground's vertices in 17 bytes instead of a mesh vertex's 48 (the island's took 14 MB as meshes): the
// position and the four layer weights as bytes, then after all of them the skirt marks (uv.x) as bytes. Its
// shader reads nothing else, so the normal is left out.
struct TerrainVertex {
  glm::vec3 position;
  std::uint8_t weights[4];
};
static_assert(sizeof(TerrainVertex) == 16);

void UploadTerrainVertices(const Terrain& terrain) {
  const std::vector<Vertex> full = terrain.BuildVertices();
  std::vector<TerrainVertex> v(full.size());
  std::vector<std::uint8_t> skirt(full.size());
  auto byte = [](float f) { return std::uint8_t(std::lround(std::clamp(f, 0.0f, 1.0f) * 255.0f)); };
  for (size_t i = 0; i < full.size(); ++i) {
    v[i].position = full[i].position;
    for (int k = 0; k < 4; ++k) v[i].weights[k] = byte(full[i].colour[k]);
    skirt[i] = byte(full[i].uv.x);
  }
  const GLsizeiptr main = GLsizeiptr(v.size() * sizeof(TerrainVertex));
  glBufferData(GL_ARRAY_BUFFER, main + GLsizeiptr(skirt.size()), nullptr, GL_STATIC_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, main, v.data());
  glBufferSubData(GL_ARRAY_BUFFER, main, GLsizeiptr(skirt.size()), skirt.data());
  const auto stride = GLsizei(sizeof(TerrainVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(TerrainVertex, position)));
  glDisableVertexAttribArray(1);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(TerrainVertex, weights)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 1, GL_UNSIGNED_BYTE, GL_TRUE, 1, reinterpret_cast<void*>(main));
}

glm::mat4 ViewMatrix(glm::vec3 position, glm::quat rotation) {
  // Our cameras look along +Z; GL's look along -Z, so flip Z after moving into the camera's space.
  glm::mat4 world = glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation);
  return glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)) * glm::inverse(world);
}

float MaxScale(const glm::mat4& m) {
  return std::sqrt(std::max({glm::dot(glm::vec3(m[0]), glm::vec3(m[0])), glm::dot(glm::vec3(m[1]), glm::vec3(m[1])),
                             glm::dot(glm::vec3(m[2]), glm::vec3(m[2]))}));
}

}  // namespace

glm::quat LookRotation(glm::vec3 forward, glm::vec3 up) {
  glm::vec3 f = glm::normalize(forward);
  glm::vec3 r = glm::cross(up, f);
  if (glm::dot(r, r) < 1e-10f) r = glm::cross(std::abs(f.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0), f);
  r = glm::normalize(r);
  glm::vec3 u = glm::cross(f, r);
  return glm::quat_cast(glm::mat3(r, u, f));
}

struct Renderer::Impl {
  Impl(std::filesystem::path folder, ErrorSink sink)
      : onError(std::move(sink)),
        shaders(std::move(folder), [this](const std::string& e) { Report(e); }),
        effects(shaders, EmptyVao()),
        hud(shaders) {}

  ~Impl() {
    if (compilerRelease.joinable()) compilerRelease.join();
    GLuint arrays[] = {emptyVao, dynamicVao};
    glDeleteVertexArrays(2, arrays);
    if (dynamicVbo) glDeleteBuffers(1, &dynamicVbo);
    if (whiteTexture) glDeleteTextures(1, &whiteTexture);
  }

  void Report(const std::string& error) {
    if (reported.insert(error).second && onError) onError(error);
  }

  GLuint EmptyVao() {
    glGenVertexArrays(1, &emptyVao);
    return emptyVao;
  }

  void EnsureDynamic() {
    if (dynamicVao) return;
    glGenVertexArrays(1, &dynamicVao);
    glGenBuffers(1, &dynamicVbo);
    glBindVertexArray(dynamicVao);
    glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo);
    SetVertexLayout();
    glBindVertexArray(0);
    glGenTextures(1, &whiteTexture);
    glBindTexture(GL_TEXTURE_2D, whiteTexture);
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  }

  void DrawDynamic(const std::vector<Vertex>& vertices, GLenum mode) {
    if (vertices.empty()) return;
    glBindVertexArray(dynamicVao);
    glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(Vertex)), vertices.data(), GL_STREAM_DRAW);
    SetSingleInstanceDefaults();
    glDrawArrays(mode, 0, GLsizei(vertices.size()));
    glBindVertexArray(0);
  }

  RenderTarget* SceneTarget(int w, int h) {
    if (!scene || scene->Width() != w || scene->Height() != h) {
      scene = RenderTarget::Create(w, h, RenderTarget::Kind::ColourAndDepth);
      if (!scene) Report("cannot create the scene picture of " + std::to_string(w) + "x" + std::to_string(h));
    }
    return scene.get();
  }

  // The output framebuffer as a picture the last effect can draw into.
  RenderTarget& OutputTarget(std::uint32_t framebuffer, int w, int h) {
    if (!output || output->Framebuffer() != framebuffer || output->Width() != w || output->Height() != h)
      output = RenderTarget::Wrap(framebuffer, w, h);
    return *output;
  }

  RenderTarget* ShadowTarget(int size) {
    if (!shadow || shadow->Width() != size) {
      shadow = RenderTarget::Create(size, size, RenderTarget::Kind::DepthOnly);
      if (!shadow) Report("cannot create a shadow map of " + std::to_string(size));
    }
    return shadow.get();
  }

  ErrorSink onError;
  std::set<std::string> reported;
  GLuint emptyVao = 0, dynamicVao = 0, dynamicVbo = 0, whiteTexture = 0;
  ShaderLibrary shaders;
  PostContext effects;
  HudLayer hud;
  CompilerCodeReleaser compilerCode;
  std::thread compilerRelease;
  std::unique_ptr<RenderTarget> scene, shadow, output;
  std::vector<InstanceData> scratch;
  std::vector<Vertex> vertices;
  std::vector<std::uint32_t> terrainIndices;
  std::vector<TreeCandidate> treeCandidates;
  std::vector<size_t> treeOrder;
  std::vector<bool> treeNear;
};

Renderer::Renderer(std::filesystem::path shaderFolder, ErrorSink onError)
    : impl_(std::make_unique<Impl>(std::move(shaderFolder), std::move(onError))) {
  SetQuality(2);
}

Renderer::~Renderer() = default;

void Renderer::SetQuality(int level) {
  const int index = std::clamp(level, 0, kQualityLevelCount - 1);
  if (index != qualityIndex_) impl_->compilerCode.Rearm();  // the driver compiles new states of the programs
  qualityIndex_ = index;
  quality_ = QualityLevel(qualityIndex_);
}

PostContext& Renderer::Effects() { return impl_->effects; }

void Renderer::SetReleaseCompilerCode(bool release) { impl_->compilerCode.SetEnabled(release); }

RenderStats Renderer::Render(const DrawList& list, RenderTarget& target) {
  return Draw(list, target.Framebuffer(), target.Width(), target.Height());
}

RenderStats Renderer::RenderToScreen(const DrawList& list, int width, int height) {
  return Draw(list, 0, width, height);
}

namespace {

// The per-frame values every world shader shares.
struct FrameUniforms {
  glm::mat4 viewProjection{1.0f};
  glm::mat4 lightViewProjection{1.0f};
  glm::vec3 cameraPosition;
  bool shadows = false;
  GLuint shadowTexture = 0;
};

struct Bucket {
  const Mesh* mesh;
  const Material* material;
  std::vector<InstanceData> instances;
  std::vector<float> distances;  // of each instance from the camera, to draw near to far
  float nearest = std::numeric_limits<float>::infinity();
};

// Near to far, buckets by their nearest instance and the instances of each: the near world fills the depth
// buffer first, so the rasteriser skips shading what it hides.
void SortNearToFar(std::vector<Bucket>& buckets) {
  std::vector<size_t> order;
  std::vector<InstanceData> sorted;
  for (Bucket& b : buckets) {
    order.resize(b.instances.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t x, size_t y) { return b.distances[x] < b.distances[y]; });
    sorted.clear();
    for (size_t i : order) sorted.push_back(b.instances[i]);
    b.instances.swap(sorted);
  }
  std::stable_sort(buckets.begin(), buckets.end(), [](const Bucket& a, const Bucket& b) { return a.nearest < b.nearest; });
}

// Sends a bucket's instances and draws them all in one call; the caller has set the program and its values.
void DrawInstances(const Bucket& bucket) {
  Upload(*bucket.mesh);
  Mesh::Gpu& gpu = bucket.mesh->GpuState();
  glBindVertexArray(gpu.vao);
  glBindBuffer(GL_ARRAY_BUFFER, gpu.instanceVbo);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(bucket.instances.size() * sizeof(InstanceData)), bucket.instances.data(),
               GL_STREAM_DRAW);
  glDrawElementsInstanced(GL_TRIANGLES, GLsizei(bucket.mesh->IndexCount()), GL_UNSIGNED_INT, nullptr,
                          GLsizei(bucket.instances.size()));
}

}  // namespace

RenderStats Renderer::Draw(const DrawList& list, std::uint32_t framebuffer, int width, int height) {
  RenderStats stats;
  Impl& im = *impl_;
  if (width <= 0 || height <= 0) return stats;
  im.EnsureDynamic();
  const QualitySettings& q = quality_;
  const int sw = std::max(1, int(std::lround(float(width) * std::clamp(q.resolutionScale, 0.25f, 1.0f))));
  const int sh = std::max(1, int(std::lround(float(height) * std::clamp(q.resolutionScale, 0.25f, 1.0f))));
  RenderTarget* scene = im.SceneTarget(sw, sh);
  if (!scene) return stats;

  const CameraView& cam = list.camera;
  const float aspect = float(sw) / float(sh);
  const float nearPlane = std::max(0.01f, cam.nearPlane);
  const float farPlane = std::max(nearPlane * 2, cam.farPlane);
  const glm::mat4 view = ViewMatrix(cam.position, cam.rotation);
  const glm::mat4 projection = glm::perspective(glm::radians(std::clamp(cam.fieldOfView, 1.0f, 179.0f)), aspect,
                                                nearPlane, farPlane);
  FrameUniforms frame;
  frame.viewProjection = projection * view;
  frame.cameraPosition = cam.position;
  const Frustum frustum(frame.viewProjection);
  const float drawDistance = std::min(farPlane, q.drawDistance);
  const glm::vec3 camForward = cam.rotation * glm::vec3(0, 0, 1);
  const glm::vec3 camRight = cam.rotation * glm::vec3(1, 0, 0);
  const glm::vec3 camUp = cam.rotation * glm::vec3(0, 1, 0);
  // Pixels per metre at one metre: turns world errors into screen errors.
  const float pixelsPerRadian = float(sh) / (2 * std::tan(glm::radians(cam.fieldOfView) * 0.5f));

  // The sun's shadow map covers a square around a point ahead of the camera; only what stands in that box (and
  // the column of air towards the sun above it) casts into it.
  const glm::vec3 toSun = -glm::normalize(list.sun.direction);
  const bool shadowsOn = q.shadowMapSize > 0 && list.sun.shadows && q.shadowDistance > 0;
  if (shadowsOn) {
    const float r = q.shadowDistance * 0.5f;
    glm::vec3 centre = cam.position + camForward * r;
    // Snap the centre to whole texels so shadows do not shimmer as the camera moves.
    const glm::quat lightRotation = LookRotation(-toSun);
    const float texel = 2 * r / float(q.shadowMapSize);
    glm::vec3 local = glm::inverse(lightRotation) * centre;
    local = glm::floor(local / texel) * texel;
    centre = lightRotation * local;
    const glm::mat4 lightView = ViewMatrix(centre + toSun * 500.0f, lightRotation);
    frame.lightViewProjection = glm::ortho(-r, r, -r, r, 1.0f, 1000.0f) * lightView;
  }
  const Frustum lightBox(frame.lightViewProjection);

  // Opaque and transparent buckets from the meshes and the terrains' trees, and the shadow casters' buckets.
  std::vector<Bucket> opaque, casters;
  std::map<std::pair<const Mesh*, const Material*>, size_t> opaqueIndex, casterIndex;
  struct Blended {
    float distance;
    const Mesh* mesh;
    const Material* material;
    InstanceData instance;
  };
  std::vector<Blended> blended;
  // One bucket per mesh and material, however the instances interleave.
  auto addTo = [](std::vector<Bucket>& target, std::map<std::pair<const Mesh*, const Material*>, size_t>& index,
                  const Mesh* mesh, const Material& material, const InstanceData& data, float distance) {
    auto [it, added] = index.emplace(std::make_pair(mesh, &material), target.size());
    if (added) target.push_back({mesh, &material, {}, {}});
    Bucket& b = target[it->second];
    b.instances.push_back(data);
    b.distances.push_back(distance);
    b.nearest = std::min(b.nearest, distance);
  };
  auto place = [&](const Mesh* mesh, const Material& material, const InstanceData& data, float distance,
                   bool visible, bool caster) {
    if (material.shading == Shading::Transparent) {
      if (visible) blended.push_back({glm::distance(glm::vec3(data.model[3]), cam.position), mesh, &material, data});
      return;
    }
    if (visible) addTo(opaque, opaqueIndex, mesh, material, data, distance);
    if (caster) addTo(casters, casterIndex, mesh, material, data, distance);
  };
  // Whether an instance throws a shadow into the map: near enough, and inside the sun's box.
  auto castsShadow = [&](const Material& material, glm::vec3 centre, float radius, float distance) {
    return shadowsOn && material.castShadows && distance < q.shadowDistance + radius &&
           lightBox.SphereVisible(centre, radius);
  };
  for (const MeshDraw& draw : list.meshes) {
    if (draw.lods.empty()) continue;
    for (const Instance& inst : draw.instances) {
      const MeshLod* chosen = nullptr;
      const Mesh* first = draw.lods[0].mesh.get();
      if (!first) continue;
      const Bounds& b = first->LocalBounds();
      const glm::vec3 centre = glm::vec3(inst.model * glm::vec4(b.Centre(), 1));
      const float radius = b.Radius() * MaxScale(inst.model);
      const float distance = glm::distance(centre, cam.position);
      for (const MeshLod& lod : draw.lods)
        if (distance <= lod.maxDistance * q.lodBias) {
          chosen = &lod;
          break;
        }
      const bool inRange = chosen && chosen->mesh && distance - radius <= drawDistance;
      const bool visible = inRange && frustum.SphereVisible(centre, radius);
      if (!visible) ++stats.instancesCulled;
      // Casters just outside the view still throw shadows into it.
      const bool caster = inRange && castsShadow(draw.material, centre, radius, distance);
      if (visible || caster)
        place(chosen->mesh.get(), draw.material, {inst.model, inst.tint}, distance, visible, caster);
    }
  }
  for (const TerrainDraw& td : list.terrains) {
    if (!td.terrain) continue;
    const Terrain& t = *td.terrain;
    const TerrainSettings& ts = t.settings;
    // First the trees in range, then the nearest visible ones (up to the full-detail count) get the near mesh.
    auto& candidates = im.treeCandidates;
    candidates.clear();
    for (const TreeInstance& tree : t.trees) {
      if (tree.prototype < 0 || size_t(tree.prototype) >= t.treePrototypes.size()) continue;
      const TreePrototype& proto = t.treePrototypes[size_t(tree.prototype)];
      if (!proto.mesh) continue;
      const glm::vec3 pos = td.position + tree.position * t.Size();
      const float distance = glm::distance(pos, cam.position);
      const Bounds& b = proto.mesh->LocalBounds();
      const float radius = b.Radius() * std::max(tree.widthScale, tree.heightScale);
      if (distance > std::min(ts.treeDistance, drawDistance) + radius) {
        ++stats.instancesCulled;
        continue;
      }
      glm::mat4 model = glm::translate(glm::mat4(1.0f), pos) *
                        glm::rotate(glm::mat4(1.0f), glm::radians(tree.rotation), glm::vec3(0, 1, 0)) *
                        glm::scale(glm::mat4(1.0f), glm::vec3(tree.widthScale, tree.heightScale, tree.widthScale));
      const glm::vec3 centre = glm::vec3(model * glm::vec4(b.Centre(), 1));
      const bool visible = frustum.SphereVisible(centre, radius);
      const bool caster = castsShadow(proto.material, centre, radius, distance);
      if (!visible) {
        ++stats.instancesCulled;
        if (!caster) continue;
      }
      candidates.push_back({distance, model, &proto, tree.colour, visible, caster});
    }
    const float nearDistance = ts.treeBillboardDistance * q.lodBias;
    const float distantDistance = std::max(kTreeDistantMeshDistance, nearDistance);
    std::vector<size_t>& nearest = im.treeOrder;
    nearest.clear();
    for (size_t i = 0; i < candidates.size(); ++i)
      if (candidates[i].visible && candidates[i].distance < nearDistance && candidates[i].proto->lowMesh)
        nearest.push_back(i);
    const size_t full = std::min(nearest.size(), size_t(std::max(0, ts.treeMaximumFullLODCount)));
    std::partial_sort(nearest.begin(), nearest.begin() + std::ptrdiff_t(full), nearest.end(), [&](size_t a, size_t b) {
      return candidates[a].distance < candidates[b].distance || (candidates[a].distance == candidates[b].distance && a < b);
    });
    std::vector<bool>& useNear = im.treeNear;
    useNear.assign(candidates.size(), false);
    for (size_t k = 0; k < full; ++k) useNear[nearest[k]] = true;
    for (size_t i = 0; i < candidates.size(); ++i) {
      const TreeCandidate& c = candidates[i];
      // Prototypes without a far mesh use the near mesh; a tree's shadow is always its far mesh's (the shadow
      // map is too coarse to show the difference, and the near mesh costs several times as much to fill).
      // Distant trees take their distant mesh: thousands of them, and the driver keeps every triangle a frame.
      const Mesh* drawn = c.proto->mesh.get();
      if (c.proto->distantMesh && c.distance >= distantDistance) drawn = c.proto->distantMesh.get();
      else if (!useNear[i] && c.proto->lowMesh) drawn = c.proto->lowMesh.get();
      const Mesh* shadow = c.proto->lowMesh ? c.proto->lowMesh.get() : c.proto->mesh.get();
      const InstanceData data{c.model, c.colour};
      if (c.visible) place(drawn, c.proto->material, data, c.distance, true, false);
      if (c.caster) place(shadow, c.proto->material, data, c.distance, false, true);
    }
  }

  SortNearToFar(opaque);

  // Shadow map from the sun, covering the near part of the view.
  if (shadowsOn) {
    RenderTarget* shadowMap = im.ShadowTarget(q.shadowMapSize);
    ShaderProgram* sp = im.shaders.Get("shadow");
    if (shadowMap && sp) {
      frame.shadows = true;
      frame.shadowTexture = shadowMap->DepthTexture();
      // One comparison per pixel reads the nearest texel (a filtered one costs the rasteriser four reads and
      // the blend); the four-tap levels filter each of theirs for soft edges.
      const GLint filter = q.shadowTaps > 1 ? GL_LINEAR : GL_NEAREST;
      glBindTexture(GL_TEXTURE_2D, frame.shadowTexture);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
      glBindTexture(GL_TEXTURE_2D, 0);
      stats.shadowPixels = long(shadowMap->Width()) * shadowMap->Height();
      glBindFramebuffer(GL_FRAMEBUFFER, shadowMap->Framebuffer());
      glViewport(0, 0, shadowMap->Width(), shadowMap->Height());
      glDepthMask(GL_TRUE);
      glClear(GL_DEPTH_BUFFER_BIT);
      glEnable(GL_DEPTH_TEST);
      glDepthFunc(GL_LEQUAL);
      glDisable(GL_CULL_FACE);
      glEnable(GL_POLYGON_OFFSET_FILL);
      glPolygonOffset(1.5f, 2.0f);
      glUseProgram(sp->Handle());
      glUniformMatrix4fv(sp->Location("u_viewProjection"), 1, GL_FALSE, glm::value_ptr(frame.lightViewProjection));
      for (const Bucket& bucket : casters) {
        DrawInstances(bucket);
        stats.shadowCasters += int(bucket.instances.size());
        ++stats.drawCalls;
      }
      glDisable(GL_POLYGON_OFFSET_FILL);
      glBindVertexArray(0);
    }
  }

  // The world.
  glBindFramebuffer(GL_FRAMEBUFFER, scene->Framebuffer());
  glViewport(0, 0, sw, sh);
  glDepthMask(GL_TRUE);
  glClearColor(cam.clearColour.r, cam.clearColour.g, cam.clearColour.b, cam.clearColour.a);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glDisable(GL_BLEND);
  const Environment& env = list.environment;

  auto setWorldUniforms = [&](ShaderProgram& p) {
    glUseProgram(p.Handle());
    glUniformMatrix4fv(p.Location("u_viewProjection"), 1, GL_FALSE, glm::value_ptr(frame.viewProjection));
    glUniformMatrix4fv(p.Location("u_lightViewProjection"), 1, GL_FALSE, glm::value_ptr(frame.lightViewProjection));
    glUniform3fv(p.Location("u_cameraPosition"), 1, glm::value_ptr(frame.cameraPosition));
    glUniform3fv(p.Location("u_toSun"), 1, glm::value_ptr(toSun));
    const glm::vec3 sun = list.sun.colour * list.sun.intensity;
    glUniform3fv(p.Location("u_sunColour"), 1, glm::value_ptr(sun));
    const glm::vec3 sky = env.ambientSky * env.ambientIntensity, ground = env.groundColour * env.ambientIntensity;
    glUniform3fv(p.Location("u_ambientSky"), 1, glm::value_ptr(sky));
    glUniform3fv(p.Location("u_ambientGround"), 1, glm::value_ptr(ground));
    glUniform1i(p.Location("u_shadows"), frame.shadows ? 1 : 0);
    glUniform1f(p.Location("u_shadowStrength"), list.sun.shadowStrength);
    glUniform1i(p.Location("u_shadowTaps"), q.shadowTaps > 1 ? 4 : 1);
    glUniform3fv(p.Location("u_fogColour"), 1, glm::value_ptr(env.fogColour));
    glUniform2f(p.Location("u_fog"), env.fog ? env.fogStart : 1e9f, env.fog ? std::max(env.fogEnd, env.fogStart + 1) : 2e9f);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, frame.shadowTexture);
    glUniform1i(p.Location("u_shadowMap"), 2);
    glActiveTexture(GL_TEXTURE0);
  };

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);  // see MeshBuilder: our fronts are clockwise on screen

  // After the opaque world, so the sky is shaded only where nothing covers it (depth still at the clear value).
  auto drawSky = [&] {
    if (!cam.clearWithSky) return;
    if (ShaderProgram* p = im.shaders.Get("sky")) {
      glEnable(GL_DEPTH_TEST);
      glDepthFunc(GL_LEQUAL);
      glDepthMask(GL_FALSE);
      glDisable(GL_CULL_FACE);
      glUseProgram(p->Handle());
      BuildSky(env, toSun, list.sun.colour, projection * glm::mat4(glm::mat3(view)), im.vertices);
      im.DrawDynamic(im.vertices, GL_TRIANGLES);
      ++stats.drawCalls;
      glDepthMask(GL_TRUE);
      glEnable(GL_CULL_FACE);
    }
  };

  // The sea and lakes, opaque, after the ground (whose wholly drowned chunks are left out): the land hides most
  // of the water's plane, which runs on under the island.
  auto drawWater = [&] {
    if (list.waters.empty()) return;
    ShaderProgram* p = im.shaders.Get("water", q.pixelShading ? "#define PER_PIXEL 1\n" : "");
    if (!p) return;
    setWorldUniforms(*p);
    glUniform3fv(p->Location("u_zenith"), 1, glm::value_ptr(env.skyZenith));
    glUniform3fv(p->Location("u_horizon"), 1, glm::value_ptr(env.skyHorizon));
    glUniform1i(p->Location("u_depth"), 1);
    glDisable(GL_CULL_FACE);
    for (const WaterDraw& w : list.waters) {
      if (!w.mesh) continue;
      Upload(*w.mesh);
      Mesh::Gpu& gpu = w.mesh->GpuState();
      glBindVertexArray(gpu.vao);
      const InstanceData one{glm::mat4(1.0f), glm::vec4(1.0f)};
      glBindBuffer(GL_ARRAY_BUFFER, gpu.instanceVbo);
      glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(sizeof(InstanceData)), &one, GL_STREAM_DRAW);
      glUniform3fv(p->Location("u_centre"), 1, glm::value_ptr(w.centre));
      glUniform1f(p->Location("u_time"), w.time);
      glUniform2f(p->Location("u_wave"), w.waveHeight, w.waveSpeed);
      glUniform3fv(p->Location("u_deep"), 1, glm::value_ptr(w.deepColour));
      glUniform3fv(p->Location("u_shallow"), 1, glm::value_ptr(w.shallowColour));
      glUniform3fv(p->Location("u_foam"), 1, glm::value_ptr(w.foamColour));
      glUniform4fv(p->Location("u_shore"), 1, glm::value_ptr(w.shoreArea));
      glUniform1f(p->Location("u_shallowDepth"), std::max(w.shallowDepth, 0.1f));
      glUniform1f(p->Location("u_mapDepth"), std::max(w.mapDepth, 0.1f));
      glUniform3fv(p->Location("u_seabed"), 1, glm::value_ptr(w.seabedColour));
      glActiveTexture(GL_TEXTURE1);
      glBindTexture(GL_TEXTURE_2D, w.depth ? w.depth->Handle() : im.whiteTexture);  // white: deep
      glActiveTexture(GL_TEXTURE0);
      glDrawElementsInstanced(GL_TRIANGLES, GLsizei(w.mesh->IndexCount()), GL_UNSIGNED_INT, nullptr, 1);
      stats.triangles += long(w.mesh->TriangleCount());
      ++stats.drawCalls;
    }
    glEnable(GL_CULL_FACE);
    glBindVertexArray(0);
  };

  // Ground wholly under the water's lowest wave is never seen (the water is opaque).
  float seaFloorHidden = -std::numeric_limits<float>::infinity();
  for (const WaterDraw& w : list.waters) {
    const float trough = w.centre.y - w.waveHeight * 1.2f - 0.1f;
    seaFloorHidden = seaFloorHidden == -std::numeric_limits<float>::infinity() ? trough : std::min(seaFloorHidden, trough);
  }

  // Terrain chunks, after the meshes: the ground is most of the picture, and what stands on it hides some.
  auto drawTerrain = [&] {
    if (!list.terrains.empty()) {
      if (ShaderProgram* p = im.shaders.Get("terrain", q.pixelShading ? "#define PER_PIXEL 1\n" : "")) {
        setWorldUniforms(*p);
        for (const TerrainDraw& td : list.terrains) {
          if (!td.terrain) continue;
          const Terrain& t = *td.terrain;
          Terrain::Gpu& gpu = t.GpuState();
          if (gpu.stale) {
            if (!gpu.vao) {
              glGenVertexArrays(1, &gpu.vao);
              glGenBuffers(1, &gpu.vbo);
              glGenBuffers(1, &gpu.ibo);
            }
            glBindVertexArray(gpu.vao);
            glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
            UploadTerrainVertices(t);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);  // filled per frame with the chosen levels
            if (!gpu.detail) {
              // A tiling noise texture, one pattern per layer, varies the ground near the camera; filtered when
              // magnified, and read from the nearest smaller level far off (one level is cheaper than two).
              const int n = 256;
              const std::vector<std::uint8_t> noise = Terrain::DetailPattern(n);
              glGenTextures(1, &gpu.detail);
              glBindTexture(GL_TEXTURE_2D, gpu.detail);
              glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, n, n, 0, GL_RGBA, GL_UNSIGNED_BYTE, noise.data());
              glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
              glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
              glGenerateMipmap(GL_TEXTURE_2D);
            }
            gpu.stale = false;
          }
          glBindVertexArray(gpu.vao);
          SetSingleInstanceDefaults();
          glVertexAttrib3f(1, 0, 1, 0);  // the ground's vertices carry no normal
          glUniform3fv(p->Location("u_terrainOrigin"), 1, glm::value_ptr(td.position));
          for (int i = 0; i < 4; ++i) {
            const std::string layer = "u_layers[" + std::to_string(i) + "]";
            glUniform4f(p->Location(layer), t.layers[size_t(i)].colour.r, t.layers[size_t(i)].colour.g,
                        t.layers[size_t(i)].colour.b, t.layers[size_t(i)].detailStrength);
          }
          glUniform1f(p->Location("u_basemapDistance"), t.settings.basemapDistance);
          glActiveTexture(GL_TEXTURE1);
          glBindTexture(GL_TEXTURE_2D, gpu.detail);
          glUniform1i(p->Location("u_detail"), 1);
          glActiveTexture(GL_TEXTURE0);
          const float pixelError = std::max({0.5f, t.settings.heightmapPixelError, q.terrainPixelError});
          const int finest = std::clamp(t.settings.heightmapMaximumLOD, 0, Terrain::kLevels - 1);
          // The visible chunks' chosen levels go out as one draw: each call costs the software renderer
          // more than a chunk's few triangles do.
          auto& indices = im.terrainIndices;
          indices.clear();
          for (const Terrain::Chunk& c : t.Chunks()) {
            const glm::vec3 lo = td.position + c.min, hi = td.position + c.max;
            const glm::vec3 nearest = glm::clamp(cam.position, lo, hi);
            const float distance = glm::distance(nearest, cam.position);
            if (distance > drawDistance || hi.y < seaFloorHidden || !frustum.BoxVisible(lo, hi)) continue;
            int level = finest;
            while (level + 1 < Terrain::kLevels &&
                   c.error[size_t(level + 1)] * pixelsPerRadian / std::max(distance, 1.0f) <= pixelError)
              ++level;
            t.AppendIndices(c, level, indices);
          }
          if (!indices.empty()) {
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * 4), indices.data(), GL_STREAM_DRAW);
            glDrawElements(GL_TRIANGLES, GLsizei(indices.size()), GL_UNSIGNED_INT, nullptr);
            stats.terrainTriangles += long(indices.size() / 3);
            ++stats.drawCalls;
          }
        }
        glBindVertexArray(0);
      }
    }
  };

  // Meshes, instanced.
  auto setMaterial = [&](ShaderProgram& p, const Material& m) {
    glUniform4fv(p.Location("u_colour"), 1, glm::value_ptr(m.colour));
    glUniform1i(p.Location("u_lit"), m.shading == Shading::Unlit ? 0 : 1);
    glUniform1f(p.Location("u_vertexColourAmount"), m.shading == Shading::Lit ? 0.0f : 1.0f);
    glUniform1f(p.Location("u_emission"), m.emission);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, m.texture ? m.texture->Handle() : im.whiteTexture);
    glUniform1i(p.Location("u_texture"), 1);
    glActiveTexture(GL_TEXTURE0);
    if (m.doubleSided) glDisable(GL_CULL_FACE);
    else glEnable(GL_CULL_FACE);
  };
  ShaderProgram* lit = im.shaders.Get("lit");
  if (lit && (!opaque.empty() || !blended.empty())) {
    setWorldUniforms(*lit);
    for (const Bucket& bucket : opaque) {
      setMaterial(*lit, *bucket.material);
      DrawInstances(bucket);
      stats.instancesDrawn += int(bucket.instances.size());
      stats.triangles += long(bucket.mesh->TriangleCount() * bucket.instances.size());
      ++stats.drawCalls;
    }
    drawTerrain();
    drawWater();
    drawSky();
    if (!blended.empty()) {
      setWorldUniforms(*lit);  // the sky took the program
      std::stable_sort(blended.begin(), blended.end(),
                       [](const Blended& a, const Blended& b) { return a.distance > b.distance; });
      glEnable(GL_BLEND);
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      glDepthMask(GL_FALSE);
      for (const Blended& b : blended) {
        Upload(*b.mesh);
        setMaterial(*lit, *b.material);
        Mesh::Gpu& gpu = b.mesh->GpuState();
        glBindVertexArray(gpu.vao);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.instanceVbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(sizeof(InstanceData)), &b.instance, GL_STREAM_DRAW);
        glDrawElementsInstanced(GL_TRIANGLES, GLsizei(b.mesh->IndexCount()), GL_UNSIGNED_INT, nullptr, 1);
        stats.instancesDrawn += 1;
        stats.triangles += long(b.mesh->TriangleCount());
        ++stats.drawCalls;
      }
      glDepthMask(GL_TRUE);
      glDisable(GL_BLEND);
    }
    glBindVertexArray(0);
  } else {
    drawTerrain();
    drawWater();
    drawSky();
  }
  stats.triangles += stats.terrainTriangles;

  // Lines and particles: camera-facing quads built here, drawn with depth test but no depth write.
  ShaderProgram* billboard = im.shaders.Get("billboard");
  if (billboard && (!list.lines.empty() || !list.particles.empty())) {
    glUseProgram(billboard->Handle());
    glUniformMatrix4fv(billboard->Location("u_viewProjection"), 1, GL_FALSE, glm::value_ptr(frame.viewProjection));
    glUniform3fv(billboard->Location("u_cameraPosition"), 1, glm::value_ptr(cam.position));
    glUniform3fv(billboard->Location("u_fogColour"), 1, glm::value_ptr(env.fogColour));
    glUniform2f(billboard->Location("u_fog"), env.fog ? env.fogStart : 1e9f,
                env.fog ? std::max(env.fogEnd, env.fogStart + 1) : 2e9f);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    auto& v = im.vertices;
    auto quad = [&](glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec4 colour, float shape) {
      // uv carries the corner (for round particles) and the shape: 0 solid, 1 soft round, 2 square.
      const glm::vec2 uvs[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
      const glm::vec3 corners[4] = {a, b, c, d};
      for (int i : {0, 1, 2, 0, 2, 3}) {
        Vertex vert;
        vert.position = corners[i];
        vert.normal = glm::vec3(uvs[i], shape);
        vert.colour = colour;
        v.push_back(vert);
      }
    };
    auto segment = [&](glm::vec3 a, glm::vec3 b, float lineWidth, glm::vec4 colour, float shape) {
      glm::vec3 dir = b - a;
      glm::vec3 toCamera = cam.position - (a + b) * 0.5f;
      glm::vec3 side = glm::cross(dir, toCamera);
      if (glm::dot(side, side) < 1e-12f) side = camRight;
      side = glm::normalize(side) * (lineWidth * 0.5f);
      quad(a - side, a + side, b + side, b - side, colour, shape);
    };
    v.clear();
    for (const LineDraw& line : list.lines) segment(line.start, line.end, line.width, line.colour, 0);
    if (!v.empty()) {
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      im.DrawDynamic(v, GL_TRIANGLES);
      stats.drawCalls++;
      stats.triangles += long(v.size() / 3);
    }
    glDepthMask(GL_FALSE);
    // Over budget, every system is thinned evenly (every n-th particle) rather than the last ones starved.
    long total = 0;
    for (const ParticleSimulation* ps : list.particles) total += ps ? long(ps->Particles().size()) : 0;
    const long budget = std::min(total, long(std::max(0, q.particleBudget)));
    long seen = 0;
    for (int pass = 0; pass < 2; ++pass) {  // blended systems first, then the additive ones over them
      v.clear();
      for (const ParticleSimulation* ps : list.particles) {
        if (!ps || ps->settings.additive != (pass == 1)) continue;
        const float shape = ps->settings.square ? 2.0f : 1.0f;
        for (const Particle& p : ps->Particles()) {
          const long index = seen++;
          if ((index + 1) * budget / total == index * budget / total) continue;
          ++stats.particlesDrawn;
          if (ps->settings.stretch > 0) {
            segment(p.position - p.velocity * ps->settings.stretch, p.position, p.size, p.shade, 1);
            continue;
          }
          const float angle = glm::radians(p.rotation), h = p.size * 0.5f;
          const glm::vec3 r = (camRight * std::cos(angle) + camUp * std::sin(angle)) * h;
          const glm::vec3 u = (camUp * std::cos(angle) - camRight * std::sin(angle)) * h;
          quad(p.position - r - u, p.position + r - u, p.position + r + u, p.position - r + u, p.shade, shape);
        }
      }
      if (v.empty()) continue;
      if (pass == 0) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
      im.DrawDynamic(v, GL_TRIANGLES);
      stats.drawCalls++;
      stats.triangles += long(v.size() / 3);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }

  // Image effects, each from the last one's picture; the last one draws straight onto the output (scaling the
  // picture up when the world was drawn smaller), which saves a full-screen copy.
  PostContext& fx = im.effects;
  fx.SetSceneDepth(scene, nearPlane, farPlane);
  fx.SetBloomLevelLimit(q.bloomLevels);
  fx.TakeWork();
  const RenderTarget* current = scene;
  RenderTarget* owned = nullptr;
  std::vector<PostEffect*> active;
  for (PostEffect* effect : list.effects)
    if (effect && effect->Active()) active.push_back(effect);
  RenderTarget& output = im.OutputTarget(framebuffer, width, height);
  bool onOutput = false;
  for (size_t i = 0; i < active.size();) {
    // Effects after this one that it draws together with are skipped; those after them that only move its read
    // or change each pixel's colour ride on its last pass.
    const std::span<PostEffect* const> after = std::span<PostEffect* const>(active).subspan(i + 1);
    const size_t merged = std::min(active[i]->Merges(after), after.size());
    std::vector<FoldedEffect> folds;
    size_t end = i + 1 + merged;
    for (; end < active.size(); ++end) {
      FoldedEffect f;
      f.material = active[end]->Fold(f.kind);
      if (!f.material || !fx.CanFold(*f.material)) break;
      folds.push_back(f);
    }
    const bool last = end == active.size();
    RenderTarget* next = last ? &output : fx.Temporary(sw, sh);
    if (!next) break;
    fx.SetFolds(next, std::move(folds));
    if (merged > 0 || active[i]->MergesAlone()) active[i]->RenderMerged(fx, after.first(merged), *current, *next);
    else active[i]->Render(fx, *current, *next);
    fx.SetFolds(nullptr, {});
    if (owned) fx.Release(owned);
    if (last) {
      onOutput = true;
      owned = nullptr;
      break;
    }
    owned = next;
    current = next;
    i = end;
  }
  // A world drawn smaller and left by the effects is scaled up in the same pass that lays the screen sprites on.
  const bool scaled = current->Width() != width || current->Height() != height;
  const RenderTarget* upscale = !onOutput && scaled && list.overlay ? current : nullptr;
  if (!onOutput && !upscale) fx.Blit(*current, output, nullptr);  // onto the output at full size
  if (owned) fx.Release(owned);
  fx.EndFrame();
  const PostContext::Work work = fx.TakeWork();
  stats.effectPasses = work.passes;
  stats.effectPixels = work.pixels;
  stats.drawCalls += work.passes;
  stats.scenePixels = long(sw) * sh;
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glDepthMask(GL_FALSE);

  // Screen sprites and text, from their cached layer.
  if (list.overlay) {
    const HudLayer::Work hud = im.hud.Draw(*list.overlay, framebuffer, width, height, im.whiteTexture, upscale);
    if (upscale) {  // the final copy, done by the sprites' pass
      ++stats.effectPasses;
      stats.effectPixels += long(width) * height;
    }
    stats.hudSprites = hud.sprites;
    stats.hudRedrawnPixels = hud.redrawnPixels;
    stats.hudCompositePixels = hud.compositePixels;
    stats.drawCalls += hud.drawCalls;
  }
  glBindVertexArray(0);
  glUseProgram(0);
  glDepthMask(GL_TRUE);
  if (im.compilerCode.FrameDrawn(im.shaders.ProgramCount())) {
    // Off the drawing thread: the kernel takes tens of milliseconds to take the pages back.
    if (im.compilerRelease.joinable()) im.compilerRelease.join();
    im.compilerRelease = std::thread([] { ReleaseCompilerCode(); });
  }
  return stats;
}

}  // namespace sky::render
