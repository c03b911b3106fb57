/*
 * Turns a button press into a blast. Explode spawns the effect, finds the terrain under the node,
 * has SelectBlastedTrees split its trees, spawns dead trees for the blown ones and writes the
 * survivors back to the terrain. The effect comes first, so it shows even when no terrain or tree
 * is hit.
 */
#include "objectives/TreeExplosion.h"

#include <vector>

#include "objectives/TerrainUnder.h"
#include "objectives/TreeBlast.h"
#include "platform/base/Log.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/TerrainRenderer.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Transform.h"

namespace sky {

void EnsureFireButton() {
  InputSystem* input = Input::System();
  if (!input || input->State().Map().FindButton(TreeExplosion::kButton)) return;
  // Edits a copy of the whole map and hands it back, so the other bindings are kept.
  InputMap map = input->State().Map();
  map.buttons.push_back({TreeExplosion::kButton, {Key::F}, {PadButton::X}});
  input->State().SetMap(std::move(map));
}

void TreeExplosion::OnWake() { EnsureFireButton(); }

void TreeExplosion::OnFrame() {
  if (Input::GetButtonDown(kButton)) Explode();
}

void TreeExplosion::Explode() {
  Engine& engine = GetEngine();
  const Vec3 centre = GetTransform().Position();
  if (Template* effect = Explosion.Get()) {
    if (Node* e = Spawn(*effect)) {
      e->GetTransform().SetPosition(centre);
      e->GetTransform().SetRotation(Quat(1, 0, 0, 0));
      Destroy(*e, kEffectSeconds);  // the burst is over by then; repeated blasts must not pile up effects
    }
  }

  // The trees blown are those of the terrain the blast stands on (a level's own wood, not the world's ground).
  bool sizeless = false;
  TerrainRenderer* terrain = TerrainUnder(engine, centre, &sizeless);
  if (!terrain) {
    if (sizeless) Log::Error("{}: the terrain under the blast has no size; its trees are left alone", GetNode().Path());
    else Log::Error("{}: no active terrain under the blast, so no trees to blow up", GetNode().Path());
    return;
  }
  const Vec3 size = terrain->size;
  const Vec3 origin = terrain->GetTransform().Position();
  std::vector<render::TreeInstance>& trees = terrain->TreeInstances();
  std::vector<Vec3> positions;
  positions.reserve(trees.size());
  // Same order as `trees`, because the kept indices returned below are used to look up that list.
  for (const render::TreeInstance& t : trees) positions.push_back(t.position);
  const TreeBlastResult blast = SelectBlastedTrees(positions, origin, size, centre, BlastRange);
  if (blast.blown.empty()) return;

  Template* dead = DeadReplace.Get();
  if (!dead) {
    Log::Error("{}: no dead-tree template; blown-up trees are removed without replacements", GetNode().Path());
  } else if (!dead->Root().Get<RigidBody>()) {
    Log::Error("{}: the dead-tree template '{}' has no rigid body; blown-up trees are removed without "
               "replacements", GetNode().Path(), dead->Name());
    // Clearing the pointer skips only the spawning; the blown trees are still removed below.
    dead = nullptr;
  }
  if (dead) {
    for (const Vec3& p : blast.blown) {
      Node* d = Spawn(*dead);
      if (!d) continue;
      d->GetTransform().SetPosition(p);
      d->GetTransform().SetRotation(Quat(1, 0, 0, 0));
      if (RigidBody* body = d->Get<RigidBody>()) {
        body->maxAngularVelocity = 1.0f;
        // At the default range the third argument is 30 × 5 + 20 = 170, well beyond the farthest
        // blown tree.
        body->AddExplosionForce(BlastForce, centre, BlastRange * 5.0f + 20.0f, -20.0f, ForceMode::Force);
      }
    }
  }

  std::vector<render::TreeInstance> kept;
  kept.reserve(blast.kept.size());
  for (std::size_t i : blast.kept) kept.push_back(trees[i]);
  // `trees` refers to the terrain's own list, so this assignment is what removes the blown trees.
  // It must follow the copying above, which still reads the old entries by index.
  trees = std::move(kept);
}

}  // namespace sky
