/*
 * Gathers the live scenes into one draw list per frame and hands it to the attached renderer,
 * which draws into a target or to the screen. The camera is read first, then one walk over the
 * nodes collects sun, environment, meshes, terrain, lines, water and particles, and the overlay
 * painters run last. Mesh parts that agree in mesh, material values and distances are merged into
 * one instanced draw. The quality level is kept here, so it can be chosen before a renderer is
 * attached.
 */
#include "platform/render/RenderSystem.h"

#include "platform/base/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/PostEffects.h"
#include "platform/render/Quality.h"
#include "platform/render/RenderEnvironment.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Renderer.h"
#include "platform/render/TerrainRenderer.h"
#include "platform/render/WaterSurface.h"
#include "platform/engine/Engine.h"

#include <algorithm>
#include <limits>
#include <map>
#include <tuple>

namespace sky {
namespace {

glm::vec3 Rgb(const Color& c) { return {c.r, c.g, c.b}; }

// Renderers that can share one instanced draw.
using DrawKey = std::tuple<const render::Mesh*, const render::Mesh*, int, float, float, float, float, float, float,
                           float, bool, bool>;

}  // namespace

RenderSystem::RenderSystem(Engine& engine) : engine_(engine), assets_(engine.ContentDir() / "models") {}

void RenderSystem::Attach(render::Renderer* renderer, render::RenderTarget* target) {
  renderer_ = renderer;
  target_ = target;
  // The overlay painters get this size. With a null target the previous size stays.
  if (target) width_ = target->Width(), height_ = target->Height();
  if (renderer_) renderer_->SetQuality(quality_);
}

void RenderSystem::AttachScreen(render::Renderer* renderer, int width, int height) {
  renderer_ = renderer;
  target_ = nullptr;
  width_ = width, height_ = height;
  if (renderer_) renderer_->SetQuality(quality_);
}

void RenderSystem::Detach() {
  renderer_ = nullptr;
  target_ = nullptr;
}

void RenderSystem::SetQualityLevel(int level, bool /*applyExpensiveChanges*/) {
  // Every change here is cheap to apply at once (the shadow map is remade at the next draw).
  quality_ = std::clamp(level, 0, render::kQualityLevelCount - 1);
  // With no renderer attached the level is only stored; Attach and AttachScreen pass it on later.
  if (renderer_) renderer_->SetQuality(quality_);
}

int RenderSystem::QualityLevelCount() { return render::kQualityLevelCount; }
std::string RenderSystem::QualityLevelName(int level) { return render::QualityLevel(level).name; }

int RenderSystem::AddOverlayPainter(OverlayPainter painter) {
  // Ids come from a counter and are not reused after a removal, so an old id cannot remove a newer
  // painter. Painters run in the order they were added.
  painters_.emplace_back(nextPainter_, std::move(painter));
  return nextPainter_++;
}

void RenderSystem::RemoveOverlayPainter(int id) {
  std::erase_if(painters_, [id](const auto& p) { return p.first == id; });
}

void RenderSystem::OnRender() {
  // Without a renderer nothing is gathered, and stats_ keeps the values of the last drawn frame.
  if (!renderer_) return;
  BuildDrawList(list_);
  // Said once each time the scene loses its camera, so a level without one is easy to spot.
  const bool haveCamera = Camera::Main(engine_) != nullptr;
  if (!haveCamera && !warnedNoCamera_)
    Log::Info("render: no enabled Camera in the live scenes; only the screen overlay is drawn");
  warnedNoCamera_ = !haveCamera;
  stats_ = target_ ? renderer_->Render(list_, *target_) : renderer_->RenderToScreen(list_, width_, height_);
}

void RenderSystem::BuildDrawList(render::DrawList& list) {
  // Starts from an empty list each frame, because it holds raw pointers to components that may be
  // gone by the next one.
  list = render::DrawList{};
  render::CameraView& view = list.camera;
  if (Camera* cam = Camera::Main(engine_)) {
    const Transform& t = cam->GetTransform();
    view.position = t.Position();
    view.rotation = t.Rotation();
    view.fieldOfView = cam->fieldOfView;
    view.nearPlane = cam->nearClipPlane;
    // Keeps the far plane beyond the near one: near 0.3 and far 0.2 give a far plane of 0.6.
    view.farPlane = std::max(cam->farClipPlane, cam->nearClipPlane * 2);
    view.clearWithSky = cam->clearFlags == Camera::ClearFlags::Skybox;
    view.clearColour = {cam->backgroundColor.r, cam->backgroundColor.g, cam->backgroundColor.b,
                        cam->backgroundColor.a};
    // Keeps the camera's order, which becomes the order of the effect chain. Empty references,
    // disabled components and those that are not a PostEffect are skipped.
    for (const Ref<Component>& ref : cam->Effects())
      if (Component* c = ref.Get(); c && c->IsActiveAndEnabled())
        if (auto* effect = dynamic_cast<render::PostEffect*>(c)) list.effects.push_back(effect);
  } else {
    // No camera: an empty sky-coloured picture, with the overlay still drawn.
    view.clearWithSky = false;
    view.clearColour = {0.1f, 0.12f, 0.15f, 1};
  }

  bool haveSun = false, haveEnvironment = false;
  // Maps a key to an index in list.meshes rather than to a pointer, since push_back may move the
  // elements.
  std::map<DrawKey, size_t> groups;
  engine_.ForEachNode(
      [&](Node& node) {
        // The first enabled light in walk order becomes the sun and later ones are ignored. A
        // disabled light does not take the place.
        if (!haveSun)
          if (Light* light = node.Get<Light>(); light && light->IsActiveAndEnabled()) {
            haveSun = true;
            list.sun.direction = glm::normalize(light->GetTransform().Forward());
            list.sun.colour = Rgb(light->color);
            list.sun.intensity = light->intensity;
            list.sun.shadows = light->shadows != Light::Shadows::None;
            list.sun.shadowStrength = light->shadowStrength;
          }
        if (!haveEnvironment)
          if (auto* env = node.Get<RenderEnvironment>(); env && env->IsActiveAndEnabled()) {
            haveEnvironment = true;
            render::Environment& e = list.environment;
            e.skyZenith = Rgb(env->skyColor), e.skyHorizon = Rgb(env->horizonColor);
            e.groundColour = Rgb(env->groundColor), e.ambientSky = Rgb(env->ambientColor);
            e.ambientIntensity = env->ambientIntensity;
            e.fog = env->fog, e.fogColour = Rgb(env->fogColor);
            // Fog never ends before it starts: start 150 with end 100 gives 150 for both.
            e.fogStart = env->fogStartDistance, e.fogEnd = std::max(env->fogEndDistance, env->fogStartDistance);
          }
        for (MeshRenderer* mr : node.GetAll<MeshRenderer>()) {
          if (!mr->IsActiveAndEnabled() || mr->Parts().empty()) continue;
          const Mat4 world = node.GetTransform().LocalToWorld();
          // A cull distance of zero or less means no limit of its own.
          const float far = mr->cullDistance > 0 ? mr->cullDistance : std::numeric_limits<float>::infinity();
          const render::Material m = mr->MakeMaterial();
          for (const MeshRenderer::Part& part : mr->Parts()) {
            // The low mesh stands in for the whole object, so it is used only when there is a
            // single part; with several, each would draw it again.
            const render::Mesh* low = mr->Parts().size() == 1 ? mr->Low().get() : nullptr;
            const DrawKey key{part.mesh.get(), low,         int(m.shading), m.colour.r, m.colour.g,
                              m.colour.b,      m.colour.a,  m.emission,     mr->lodDistance, far,
                              m.castShadows,   m.doubleSided};
            // emplace leaves an existing key alone and returns its index. If the keys arrive as A,
            // B, A, they get indices 0, 1, 0, and the third part only adds an instance to draw 0.
            auto [it, added] = groups.emplace(key, list.meshes.size());
            if (added) {
              render::MeshDraw d;
              d.material = m;
              // Each entry pairs a mesh with the distance it serves up to: lodDistance 80 and
              // cullDistance 300 give the full mesh to 80 and the low one to 300.
              if (low) d.lods = {{part.mesh, mr->lodDistance}, {mr->Low(), far}};
              else d.lods = {{part.mesh, far}};
              list.meshes.push_back(std::move(d));
            }
            list.meshes[it->second].instances.push_back({world * part.pose, glm::vec4(1.0f)});
          }
        }
        if (auto* tr = node.Get<TerrainRenderer>(); tr && tr->IsActiveAndEnabled() && tr->Data()) {
          tr->ApplySettings();
          list.terrains.push_back({tr->Data(), node.GetTransform().Position()});
        }
        for (LineRenderer* lr : node.GetAll<LineRenderer>()) {
          if (!lr->IsActiveAndEnabled()) continue;
          const glm::vec4 c(lr->color.r, lr->color.g, lr->color.b, lr->color.a);
          // Four positions give three segments. Writing i + 1 < size() also handles an empty list,
          // where size() - 1 would wrap around.
          for (size_t i = 0; i + 1 < lr->positions.size(); ++i) {
            Vec3 a = lr->positions[i], b = lr->positions[i + 1];
            if (!lr->useWorldSpace) a = node.GetTransform().TransformPoint(a), b = node.GetTransform().TransformPoint(b);
            list.lines.push_back({a, b, lr->width, c});
          }
        }
        // Needs view.position, so the camera block has to run before this walk.
        if (auto* water = node.Get<WaterSurface>(); water && water->IsActiveAndEnabled())
          water->AddTo(list, view.position, engine_.GetTime().GameTime());
        for (ParticleSystem* ps : node.GetAll<ParticleSystem>())
          if (ps->IsActiveAndEnabled() && ps->Simulation()) list.particles.push_back(ps->Simulation());
        return true;
      },
      false);

  overlay_.Clear();
  // Painters draw into an overlay emptied just before, so each must paint its content again every
  // frame. They must not add or remove painters here, as that would invalidate the loop.
  for (auto& [id, painter] : painters_) painter(overlay_, width_, height_);
  // The list only points at overlay_, which must stay unchanged until the renderer has drawn it.
  list.overlay = &overlay_;
}

}  // namespace sky
