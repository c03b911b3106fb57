#include "HeliPortrait.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "core/RuntimeResources.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ModelFile.h"
#include "platform/scene/EulerAngles.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"

namespace sky::portrait {
namespace {

// Every level's start point holds a helicopter's root this high over the ground (see the templates).
constexpr float kStandingHeight = 1.3f;
// From the front (+Z), to its right and a little above.
const Vec3 kFromFrontRight = glm::normalize(Vec3(0.72f, 0.32f, 1.0f));

Node* FindNode(Engine& engine, std::string_view name) {
  for (Scene* s : engine.Scenes())
    if (Node* n = s->Find(name)) return n;
  return nullptr;
}

// The model's extent over all its drawn nodes, in its own space (origin on the ground).
bool ModelBounds(const std::filesystem::path& file, Vec3& low, Vec3& high, std::string* error) {
  render::Model model;
  if (!render::LoadModel(file, model, error)) return false;
  bool any = false;
  for (size_t i = 0; i < model.nodes.size(); ++i) {
    if (model.nodes[i].mesh < 0) continue;
    const auto& bounds = model.meshes[size_t(model.nodes[i].mesh)]->LocalBounds();
    const glm::mat4 toModel = model.NodeToModel(int(i));
    for (int c = 0; c < 8; ++c) {
      const Vec3 corner((c & 1) ? bounds.max.x : bounds.min.x, (c & 2) ? bounds.max.y : bounds.min.y,
                        (c & 4) ? bounds.max.z : bounds.min.z);
      const Vec3 p = Vec3(toModel * glm::vec4(corner, 1));
      low = any ? glm::min(low, p) : p;
      high = any ? glm::max(high, p) : p;
      any = true;
    }
  }
  if (!any && error) *error = file.string() + " has nothing to draw";
  return any;
}

}  // namespace

std::vector<std::string> HelicopterTemplates() {
  std::vector<std::string> names;
  if (const auto catalogue = RuntimeResources::Instance())
    for (const auto& jet : catalogue->jets) names.push_back("heli/" + jet.jetName);
  return names;
}

Node* Pose(Engine& engine, const std::string& templateName, float aspect, float fill, std::string* error) {
  Node* cameraNode = FindNode(engine, "PortraitCamera");
  Camera* camera = cameraNode ? cameraNode->Get<Camera>() : nullptr;
  if (!camera) {
    *error = "the HeliPortrait scene has no PortraitCamera";
    return nullptr;
  }
  Node* heli = engine.Spawn(engine.GetTemplate(templateName), nullptr);
  if (!heli) {
    *error = "cannot make " + templateName;
    return nullptr;
  }
  heli->GetTransform().SetPosition({0, kStandingHeight, 0});
  // The model is the one its Body draws ("heli03.glb#Body").
  const Node* body = heli->FindChild("Body");
  const MeshRenderer* drawn = body ? body->Get<MeshRenderer>() : nullptr;
  if (!drawn) {
    *error = templateName + " has no Body with a MeshRenderer";
    return heli;
  }
  Vec3 low{0}, high{0};
  const std::string file = drawn->mesh.substr(0, drawn->mesh.find('#'));
  if (!ModelBounds(engine.ContentDir() / "models" / file, low, high, error)) return heli;
  // Aim at the middle of the model and step back until its bounding sphere fills `fill` of the view.
  const Vec3 centre = (low + high) * 0.5f;
  const float radius = glm::length(high - low) * 0.5f;
  const float halfFov = glm::radians(camera->fieldOfView) * 0.5f;
  const float halfView = std::min(std::tan(halfFov), std::tan(halfFov) * aspect);
  const float distance = radius / (halfView * fill);
  const Vec3 eye = centre + kFromFrontRight * distance;
  cameraNode->GetTransform().SetPosition(eye);
  cameraNode->GetTransform().SetRotation(LookRotation(centre - eye));
  return heli;
}

}  // namespace sky::portrait
