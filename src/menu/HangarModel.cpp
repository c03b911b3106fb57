/*
 * Builds a display copy of a helicopter by walking its template and recreating the nodes that
 * draw, with their poses and render settings. Build throws away the previous copy, looks the
 * template up and keeps the number of renderers copied, which callers read to tell whether there
 * is anything to show.
 */
#include "menu/HangarModel.h"

#include <vector>

#include "platform/base/Log.h"
#include "platform/content/ContentError.h"
#include "platform/content/Template.h"
#include "platform/engine/Engine.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Node.h"

namespace sky {
namespace {

// Copies the drawn nodes of `from` (and the posed nodes leading to them) under `to`, leaving out the nodes
// named `leaveOut` and everything under them.
int CopyDrawn(Engine& engine, const Node& from, Node& to, const std::string& leaveOut) {
  int count = 0;
  if (const MeshRenderer* src = from.Get<MeshRenderer>()) {
    MeshRenderer* dst = to.Add<MeshRenderer>();
    dst->mesh = src->mesh;
    dst->lowMesh = src->lowMesh;
    dst->lodDistance = src->lodDistance;
    dst->cullDistance = src->cullDistance;
    dst->shading = src->shading;
    dst->color = src->color;
    dst->emission = src->emission;
    dst->castShadows = src->castShadows;
    dst->doubleSided = src->doubleSided;
    // A mesh that fails to load is logged but still counted, so the total is of renderers copied,
    // not of meshes loaded.
    if (!dst->Resolve()) Log::Error("HangarModel: mesh '{}' of {} does not load", src->mesh, from.Path());
    ++count;
  }
  for (Node* child : from.Children()) {
    if (!child->ActiveSelf() || (!leaveOut.empty() && child->Name() == leaveOut)) continue;
    Node& copy = engine.CreateNode(child->Name(), &to);
    const Transform& t = child->GetTransform();
    copy.GetTransform().SetLocal(t.LocalPosition(), t.LocalRotation(), t.LocalScale());
    const int inside = CopyDrawn(engine, *child, copy, leaveOut);
    // The copy must exist before its children can hang under it; if none of them draws, the count
    // is 0 and the empty branch goes again.
    if (inside == 0) engine.Destroy(copy);
    count += inside;
  }
  return count;
}

}  // namespace

void HangarModel::OnWake() {
  if (!jetName.empty()) Build();
}

bool HangarModel::Build() {
  Engine& engine = GetEngine();
  for (Node* child : GetNode().Children())
    if (child->Name() == "Model") engine.Destroy(*child);
  parts_ = 0;
  // Raised before the lookup, so a failed build also reads as a change to HangarFraming.
  ++builds_;
  const Template* tmpl = nullptr;
  try {
    tmpl = &engine.GetTemplate(templateFolder + jetName);
  } catch (const ContentError& e) {
    Log::Error("HangarModel on {}: no template '{}{}': {}", GetNode().Path(), templateFolder, jetName, e.what());
    return false;
  }
  Node& model = engine.CreateNode("Model", &GetNode());
  // The root's own pose is not copied: its renderer, if it has one, goes on the Model node itself.
  parts_ = CopyDrawn(engine, tmpl->Root(), model, leaveOut);
  if (parts_ == 0) Log::Warn("HangarModel on {}: template '{}{}' draws nothing", GetNode().Path(), templateFolder, jetName);
  return parts_ > 0;
}

}  // namespace sky
